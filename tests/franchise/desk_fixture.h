// The general manager's desk pages under test: a screen whose menu changes
// wait in its queue, the sample disc's dialogs, and messages sent to a
// page's handler as the movie runtime sends them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "coach_fixture.h"
#include "frontend/dialog.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "moviebuild/moviebuild.h"

class DeskScreen {
 public:
  void Open() {
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("helpscreen.dlg.txt", CoachFixture_Read("../dialogs/helpscreen.dlg.txt"),
                                   &dialogBytes_, &error))
        << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    screen_ = std::make_unique<FlashScreen>();
    screen_->transitionBusy = 1;  // the menus asked for wait in the queue
    Screen_SetCurrent(screen_.get());
  }
  void Close() {
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    Screen_SetCurrent(nullptr);
  }
  // A message of the menu: screen events name the menu, the others are
  // about their object.
  static ScreenMessage Message(u16 kind, u16 menu, u16 object = 0, void* reply = nullptr, i32 argument = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu;
    m.object = object ? object : menu;
    m.reply = reply;
    m.argument = argument;
    m.frameTime = 1.0f / 60.0f;
    return m;
  }
  static std::string TextOf(void* answer) {
    const char* t = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
    return t ? t : "(none)";
  }
  // An integer answer through the reference it addresses; -999 unanswered.
  static i32 IntOf(void* answer) {
    if (!answer) return -999;
    i32* ref;
    std::memcpy(&ref, answer, sizeof ref);
    return ref ? *ref : -999;
  }
  // The open dialog's text ("(no dialog)" without one).
  static std::string DialogText() {
    char text[256] = {};
    if (!DMV_GetDialogCallback()) return "(no dialog)";
    DMV_GetDialogCallback()(4, 0, text);
    return text;
  }
  u16 Queued() const { return screen_->queuedMenu; }
  void ClearQueue() { screen_->queuedMenu = 0; }
  FlashScreen* screen() { return screen_.get(); }

 private:
  std::unique_ptr<FlashScreen> screen_;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};
