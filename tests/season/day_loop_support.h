// Fixture of the day loop and season prompt tests: a new season of the
// sample league made by the headless driver (tools/seasonsim, 10 games a
// club unless a test asks for another length), the disc's dialog boxes
// (data/dialogs/helpscreen.dlg.txt) in the real dialog runtime, a screen
// whose menu changes the tests read, and the dialogs opened, as the
// runtime logs them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/moviebuild/moviebuild.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/screen_host.h"
#include "season/day_loop.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_record.h"
#include "season/season_calendar.h"
#include "season_driver.h"

class DayLoopTest : public ::testing::Test {
 protected:
  static inline std::vector<std::string>* sLog = nullptr;

  void SetUp() override {
    std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/dialogs/helpscreen.dlg.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("helpscreen.dlg.txt", text.str(), &dialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    sLog = &log_;
    Screen_SetLogSink([](const char* line) {
      if (sLog && std::string(line).rfind("dialog open ", 0) == 0) sLog->push_back(std::string(line).substr(12));
    });
    NewSeason(0);
  }
  void TearDown() override {
    Screen_SetLogSink(nullptr);
    sLog = nullptr;
    Dialog_InstallFiles(nullptr, nullptr);
    *Dialog_GetBox() = DialogBox{};
    host_.reset();
    gSeasonDay = SeasonDayState{};
    gSeasonKeptState = 0;
  }

  // A new season of the length (0-5), team 0 the one user team.
  void NewSeason(i32 length) {
    record_ = SeasonDriver_NewSeason(1, length);
    log_.clear();
  }
  // The user-run teams: slots 0..n-1 run teams 0..n-1.
  void Users(i32 n) { record_[SEASON_SETTINGS] = static_cast<u8>(n); }

  // A screen on one menu, whose menu changes the tests read.
  void Screen() {
    host_.reset();
    host_ = std::make_unique<TestHost>();
    host_->RequestSource(
        "movie ATTRACT\nshape Box 0 0 10 10\nbutton Btn\n  record up,over,down,hit Box 1\nend\nroot\n"
        "  menu Prompt_Test_Menu\n    place 1 Btn name=Prompt_Button\n  end\nend\n");
    for (int i = 0; i < 20 && !Screen_GetCurrentMenu(); ++i) host_->Step();
    ASSERT_NE(Screen_GetCurrentMenu(), 0);
    for (int i = 0; i < 40 && Screen_GetCurrent()->transitionBusy; ++i) host_->Step();
  }
  // The menu the last Screen_GotoMenu asked for (0 none).
  static u16 MenuAsked() {
    const FlashScreen* s = Screen_GetCurrent();
    if (!s) return 0;
    if (s->queuedMenu) return s->queuedMenu;
    return s->transitionBusy && s->menuDepth > 0 ? static_cast<u16>(s->menuStack[s->menuDepth - 1]) : 0;
  }

  // One frame: the dialog runtime's frame, the box's text asked as its
  // drawing asks it, then the simulation screen's frame step.
  static void Frame() {
    ScreenMessage m{SYM_startOfFrame, 0, Screen_GetCurrentMenu(), 0, 1.0f / 60.0f, 0, nullptr};
    DMV_DialogHandler(m);
    if (DMV_IsDialogShown()) Dialog_LayoutPass();
    Season_SimulationFrameStep();
  }
  // Frames until the box is shown (at most 60) -> its dialog symbol, 0 none.
  static u16 FramesToBox() {
    for (int i = 0; i < 60 && !DMV_IsDialogShown(); ++i) Frame();
    return DMV_IsDialogShown() ? Dialog_GetBox()->dialog : 0;
  }
  // Answers the shown box with the line, as a press would, and runs the
  // frames of its closing.
  static void Answer(i32 line) {
    ASSERT_TRUE(DMV_IsDialogShown());
    DialogBox* box = Dialog_GetBox();
    box->selected = line;
    box->pendingKey = SYM_actionButton;
    for (int i = 0; i < 60 && box->record && box->state != DIALOG_OPENING; ++i) {
      ScreenMessage m{SYM_startOfFrame, 0, Screen_GetCurrentMenu(), 0, 1.0f / 60.0f, 0, nullptr};
      DMV_DialogHandler(m);
    }
  }
  // The number of times the dialog was opened.
  i32 Opened(const char* dialog) const {
    i32 n = 0;
    for (const std::string& line : log_) n += line.rfind(std::string(dialog) + " ", 0) == 0;
    return n;
  }

  u8* Entry(i32 k) { return Season_ScheduleEntry(record_, k); }
  i32 Entries() const { return Season_EntryCount(record_); }
  i32 Played() const {
    i32 n = 0;
    for (i32 k = 0; k < Entries(); ++k) n += ScheduleEntry_IsPlayed(Season_ScheduleEntry(record_, k));
    return n;
  }
  static bool Involves(const u8* e, i32 team) {
    return e[SCHEDULE_VISITOR_TEAM] == team || e[SCHEDULE_HOME_TEAM] == team;
  }
  // The first entry of the team (from entry k on), null when none.
  u8* GameOf(i32 team, i32 from = 0) {
    for (i32 k = from; k < Entries(); ++k)
      if (Involves(Entry(k), team)) return Entry(k);
    return nullptr;
  }
  void Select(const u8* entry) {
    WriteLE32(record_ + SEASON_SELECTED_GAME, entry ? Season_ReferenceOfEntry(record_, entry) : 0);
  }
  // Loop state, target date, simContinue set: as a choice box leaves them.
  void Start(u8 state, const u8* target) {
    std::memcpy(gSeasonDay.targetDate, target, sizeof gSeasonDay.targetDate);
    gSeasonDay.loopState = state;
    Season_SetSimContinue(1);
  }

  u8* record_ = nullptr;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
  std::vector<std::string> log_;
  std::unique_ptr<TestHost> host_;
};
