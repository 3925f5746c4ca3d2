// The dialog tests' host: the dialog fixture movie (tests/frontend/movies/
// dialog.movie.txt) answered by the dialog handler (or a test's own
// handler), dialog and ticker files compiled from texts by the tests, a
// callback that records its events, and the menu effects played.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "frontend/dialog.h"
#include "frontend/filmloop.h"
#include "frontend/shell_chain.h"
#include "frontend/text.h"
#include "menu_host.h"

class DialogTest : public MenuTest {
 protected:
  struct Event {
    int event, value;
  };
  static inline std::vector<Event>* sEvents = nullptr;
  static inline std::vector<i32>* sEffects = nullptr;
  static inline std::string sFillWith;
  std::vector<Event> events;
  std::vector<i32> effects;
  std::vector<u8> dialogBytes, tickerBytes;
  DialogFile dialogs{}, tickers{};

  void SetUp() override {
    MenuTest::SetUp();
    sEvents = &events;
    sEffects = &effects;
    sFillWith.clear();
    Shell_SetMenuEffectObserver([](i32 id) { sEffects->push_back(id); });
    *Dialog_GetBox() = DialogBox{};
    Ticker_Reset();
    FilmLoop_SetTables(FilmLoopHook{nullptr}, FilmLoop_DialogLoops(), FilmLoop_DialogTransitions());
    host.answer = [](const ScreenMessage& m) { return DMV_DialogHandler(m); };
  }
  void TearDown() override {
    Dialog_InstallFiles(nullptr, nullptr);
    *Dialog_GetBox() = DialogBox{};
    FilmLoop_SetTables(FilmLoopHook{nullptr}, nullptr, nullptr);
    Shell_SetMenuEffectObserver(nullptr);
    sEvents = nullptr;
    sEffects = nullptr;
    MenuTest::TearDown();
  }

  // Compiles and installs the files, then loads the movie.
  void Load(const std::string& dialogSource, const std::string& tickerSource = "") {
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("test.dlg.txt", dialogSource, &dialogBytes, &error)) << error;
    ASSERT_TRUE(MovieBuild_Dialogs("tickers.dlg.txt", tickerSource, &tickerBytes, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs, dialogBytes.data(), static_cast<u32>(dialogBytes.size()), 509), nullptr);
    ASSERT_EQ(DialogFile_Bind(&tickers, tickerBytes.data(), static_cast<u32>(tickerBytes.size()), 399), nullptr);
    Dialog_InstallFiles(&dialogs, &tickers);
    host.Request("dialog");
    ASSERT_TRUE(StepUntilHeld());
  }

  // The callback: events other than 6 are recorded; event 4 writes
  // sFillWith.
  static int Record(int event, int value, char* text) {
    if (event == 4 && text) {
      std::snprintf(text, DIALOG_CUSTOM_TEXT, "%s", sFillWith.c_str());
      return 0;
    }
    if (event != 6 && sEvents) sEvents->push_back({event, value});
    return 0;
  }

  // A key as the runtime sends it, from controller pad (1-4).
  static void* Key(u16 button, i32 pad = 1) {
    Screen_SetActivePad(pad);
    ScreenMessage m{button, 0, Screen_GetCurrentMenu(), 0, 1.0f / 60.0f, 0, nullptr};
    return DMV_DialogHandler(m);
  }
  // Steps until the box is shown (at most 10 frames).
  bool StepUntilShown() {
    for (int i = 0; i < 10 && !DMV_IsDialogShown(); ++i) host.Step();
    return DMV_IsDialogShown() == 1;
  }
  // The laid-out text of the current page as shown: the layout codes left
  // out, lines joined by '|'.
  static std::string Shown() {
    Dialog_LayoutPass();
    const DialogLayout* l = Dialog_GetLayout();
    std::string s;
    for (u32 i = 0; i < l->outLength; ++i) {
      const u8 c = static_cast<u8>(l->out[i]);
      if (c == '\n') {
        s += '|';
      } else if (c < TEXT_FIRST_CHARACTER) {
        ++i;
      } else {
        s += static_cast<char>(c);
      }
    }
    return s;
  }
  static std::vector<i32> Icons() {
    std::vector<i32> icons;
    const DialogLayout* l = Dialog_GetLayout();
    for (u32 i = 0; i < l->lineRecords; ++i)
      if (l->lines[i].hasIcon) icons.push_back(l->lines[i].icon);
    return icons;
  }
};
