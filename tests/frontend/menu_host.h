// The menu tests' host: the menus fixture (tests/frontend/movies/
// menus.movie.txt) on a scripted host, four controllers set by the test,
// the screen log, and one step as the program runs it: the menu input step,
// then the screen's frame.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontend/menus.h"
#include "input/pad.h"
#include "screen_host.h"

class MenuTest : public ::testing::Test {
 protected:
  TestHost host;
  std::vector<std::string> screenLog;
  // (kind, object) -> the integer the host answers; others unanswered.
  std::map<std::pair<u16, u16>, i32> replies;
  // The same by the object's name (for names a movie binds as it loads).
  std::map<std::pair<u16, std::string>, i32> namedReplies;

  void SetUp() override {
    ClearPads();
    Connect(1, true);
    Screen_SetPendingFocus(nullptr, 0);
    sLog = &screenLog;
    Screen_SetLogSink(Sink);
    host.answer = [this](const ScreenMessage& m) -> void* {
      auto it = replies.find({m.kind, m.object});
      if (it != replies.end()) return Screen_ReplyInt(it->second);
      auto named = namedReplies.find({m.kind, Flash_GetSymbolName(nullptr, m.object)});
      return named == namedReplies.end() ? nullptr : Screen_ReplyInt(named->second);
    };
  }
  void TearDown() override {
    Screen_SetLogSink(nullptr);
    sLog = nullptr;
    ClearPads();
  }
  static void ClearPads() {
    for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) *Pad_GetSlot(slot) = PadSlot{};
  }

  // Loads the menus fixture and plays until menu A holds.
  void LoadMenus() {
    host.Request("menus");
    ASSERT_TRUE(StepUntilHeld());
    ASSERT_EQ(Current(), Id("Menu_A"));
  }

  static u16 Id(const char* name) { return Flash_LookupSymbolId(name); }
  static FlashScreen* S() { return Screen_GetCurrent(); }
  static u16 Current() { return Screen_GetCurrentMenu(); }
  static u16 Focused() { return Screen_GetFocusedButtonName(nullptr); }
  static FlashSprite* Button(const char* name) {
    for (FlashSprite* sp = S()->sprites; sp; sp = sp->next)
      if ((sp->flags & SPRITE_BUTTON) && sp->holder && sp->holder->name == Id(name)) return sp;
    return nullptr;
  }

  static void Connect(i32 pad, bool on) {
    PadSlot* slot = Pad_GetSlot(pad - 1);
    slot->flags = on ? slot->flags | PAD_FLAG_CONNECTED : slot->flags & ~PAD_FLAG_CONNECTED;
  }
  // The buttons pad 1-4 holds from the next step on (pressed in the step
  // they go down), and its stick.
  void Hold(i32 pad, std::initializer_list<i32> buttons) {
    want_[pad - 1].fill(false);
    for (i32 b : buttons) want_[pad - 1][b] = true;
  }
  void Stick(i32 pad, f32 x, f32 y) {
    PadSlot* slot = Pad_GetSlot(pad - 1);
    slot->current.analog[PAD_ANALOG_LX] = x;
    slot->current.analog[PAD_ANALOG_LY] = y;
  }
  // Holds the buttons for one step, then lets go.
  void Press(i32 pad, std::initializer_list<i32> buttons, int steps = 1) {
    Hold(pad, buttons);
    Step(steps);
    Hold(pad, {});
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      for (i32 pad = 0; pad < 4; ++pad) {
        PadInput& in = Pad_GetSlot(pad)->current;
        for (i32 b = 0; b < PAD_BUTTON_COUNT; ++b) {
          in.pressed[b] = want_[pad][b] && !in.held[b];
          in.held[b] = want_[pad][b];
        }
      }
      Screen_ProcessMenuInput(nullptr);
      host.Step();
    }
  }
  // Steps (letting go of everything) until no transition runs.
  bool StepUntilHeld(int limit = 60) {
    for (int i = 0; i < limit; ++i) {
      Step();
      if (S() && !S()->transitionBusy && Current()) return true;
    }
    return false;
  }
  // The host messages of a kind since the mark.
  size_t Count(u16 kind, size_t from = 0) const {
    size_t n = 0;
    for (size_t i = from; i < host.log.size(); ++i) n += host.log[i].kind == kind;
    return n;
  }

 private:
  std::array<std::array<bool, PAD_BUTTON_COUNT>, 4> want_{};
  static inline std::vector<std::string>* sLog = nullptr;
  static void Sink(const char* line) {
    if (sLog) sLog->push_back(line);
  }
};
