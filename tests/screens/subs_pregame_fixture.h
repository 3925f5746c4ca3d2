// The lineup screens' world beside the substitution tests' clubs: a movie
// screen whose last acting pad the tests set, the dialogs the screens open,
// connected pads and the pre-game record's sides; and, for the season
// screens, the league view with the lists of the Sub menus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "input/pad.h"
#include "moviebuild/moviebuild.h"
#include "roster/lineup_variant.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen_pregame.h"
#include "season/day_state.h"
#include "subs_fixture.h"

inline constexpr const char* kLineupDialogs = R"(
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog Subchoice_Menu dialog_choice
  F
  Z "Batting Order"
  Z "Position"
  Z "Cancel"
end
dialog InGame_ContRemoved_Dialog dialog_vmu
  F
  Z "OK"
end
)";

class LineupScreensTest : public SubsTest {
 protected:
  void SetUp() override {
    SubsTest::SetUp();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("lineups.dlg.txt", kLineupDialogs, &dialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    screen_ = std::make_unique<FlashScreen>();
    Screen_SetCurrent(screen_.get());
    Plug(0b0011);
    Sides(PREGAME_GAME_MODE_EXHIBITION, 0, PREGAME_NO_HOME_CONTROLLER);
  }
  void TearDown() override {
    Pregame(SYM_endOfScreen);
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    Screen_SetCurrent(nullptr);
    Plug(0);
    SubsTest::TearDown();
  }
  static void Plug(u32 pads) {
    for (int slot = 0; slot < 4; ++slot) Pad_GetSlot(slot)->flags = (pads >> slot) & 1 ? PAD_FLAG_CONNECTED : 0;
  }
  // The game mode and the sides' controllers (4 / 5: no human on that side).
  void Sides(u8 mode, i32 away, i32 home) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = mode;
    WriteLE32(pregame_ + PREGAME_OFFSET_AWAY_TEAM, 3);
    WriteLE32(pregame_ + PREGAME_OFFSET_HOME_TEAM, 4);
    WriteLE32(pregame_ + PREGAME_OFFSET_AWAY_CONTROLLER, static_cast<u32>(away));
    WriteLE32(pregame_ + PREGAME_OFFSET_HOME_CONTROLLER, static_cast<u32>(home));
    WriteLE32(pregame_ + PREGAME_OFFSET_AWAY_USER, static_cast<u32>(away < 4 ? 0 : -1));
    WriteLE32(pregame_ + PREGAME_OFFSET_HOME_USER, static_cast<u32>(home < 4 ? 0 : -1));
  }
  // A message of the pre-game screen from a controller (-1: no press).
  void* Pregame(u16 kind, i32 pad = -1) {
    if (pad >= 0) screen_->lastActingPad = pad + 1;
    ScreenMessage m{};
    m.kind = kind;
    m.menu = SYM_PreGameSub2_Menu;
    return SubScreen_PregameHandler(m);
  }
  void* PregameInt(u16 object) {
    ScreenMessage m{};
    m.kind = SYM_intDataRequest;
    m.object = object;
    m.menu = SYM_PreGameSub2_Menu;
    return SubScreen_PregameHandler(m);
  }
  // Enters the screen and lets its input delay run out.
  void Enter() {
    Pregame(SYM_firstOfScreen);
    Pregame(SYM_startOfScreen);
    for (i32 i = 0; i < PREGAME_INPUT_DELAY; ++i) Pregame(SYM_startOfFrame);
  }
  // The list row of a player on a side's list (-1 when it is not listed).
  static i32 RowOf(i32 slot, i32 id) {
    const i32 rows = ListView_GetRowCount(slot) > 0 ? ListView_GetRowCount(slot) : 64;
    for (i32 r = 0; r < rows; ++r) {
      const u8* item = ListView_GetRowItem(slot, r, nullptr);
      if (item && PR_GetI16(reinterpret_cast<const PlayerRecord*>(item), PR_PLAYER_ID) == id) return r;
    }
    return -1;
  }
  // Marks a side's row with that side's controller.
  void MarkRow(i32 slot, i32 row, i32 pad) {
    ListView_GetSlot(slot)->firstRow = 0;
    ListView_GetSlot(slot)->cursorRow = static_cast<i16>(row);
    Pregame(SYM_actionButton, pad);
  }
  static i32 Marks(i32 slot) {
    const i16* marks = nullptr;
    return ListView_GetMarks(slot, &marks);
  }
  static void Answer(i32 line) {
    ASSERT_NE(DMV_GetDialogCallback(), nullptr);
    DMV_GetDialogCallback()(3, line, nullptr);
  }

  std::unique_ptr<FlashScreen> screen_;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

// The season screens: the visitors' club in the league view, its stored
// lineup of the variant in force as list 0 and its bench, as the Sub menus'
// lists give them, in list 1 (Sub1, Sub2) or list 2 (Sub3-Sub5).
class SeasonLineupTest : public LineupScreensTest {
 protected:
  void SetUp() override {
    LineupScreensTest::SetUp();
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    UseVariant(0, 1);
  }
  // The variant the screens edit (designated hitter, right-handed starter).
  void UseVariant(int dh, int right) {
    dh_ = dh;
    right_ = right;
    gSeasonDay.lineupVariantSelector = static_cast<u32>(2 * dh + right);
  }
  PlayerRecord* League(i32 id) { return StatsDB_FindPlayerById(id); }
  // Opens the menu's lists on the visitors' club.
  void Open(u16 menu) {
    menu_ = menu;
    const bool three = MenuNumber(menu) >= 3;
    for (i32 slot = 0; slot < (three ? 3 : 2); ++slot) {
      ListView_Open(slot, menu, 0);
      ListSlot* s = ListView_GetSlot(slot);
      s->team = 3;
      s->firstRow = 0;
      s->cursorRow = 0;
      ListView_ClearMarks(slot);
    }
  }
  static i32 MenuNumber(u16 menu) {
    switch (menu) {
      case SYM_Season_Sub3_Menu:
      case SYM_Franchise_Sub3_Menu: return 3;
      case SYM_Season_Sub4_Menu:
      case SYM_Franchise_Sub4_Menu: return 4;
      case SYM_Season_Sub5_Menu:
      case SYM_Franchise_Sub5_Menu: return 5;
      case SYM_Season_Sub2_Menu:
      case SYM_Franchise_Sub2_Menu:
      case SYM_Trny_Sub2_Menu: return 2;
      default: return 1;
    }
  }
  void* Season(u16 kind, u16 menu = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu ? menu : menu_;
    return SubScreen_SeasonLineupHandler(m);
  }
  // Puts the cursor of a list on a row and presses the action button on the
  // menu of that list.
  void Act(u16 menu, i32 slot, i32 row) {
    ListView_GetSlot(slot)->cursorRow = static_cast<i16>(row);
    Season(SYM_actionButton, menu);
  }
  // Sets a mark directly (as an earlier visit of the other menu left it).
  static void PreMark(i32 slot, i32 row) {
    ListSlot* s = ListView_GetSlot(slot);
    for (i16& m : s->marks)
      if (m < 0) {
        m = static_cast<i16>(row);
        return;
      }
  }
  // A list's first mark (-1 none).
  static i32 MarkRow(i32 slot) {
    const i16* marks = nullptr;
    ListView_GetMarks(slot, &marks);
    for (i32 i = 0; marks && i < LIST_MARKS; ++i)
      if (marks[i] >= 0) return marks[i];
    return -1;
  }
  // The bench list's row of a player.
  static i32 BenchRowOf(i32 slot, i32 id) {
    for (i32 r = 0; r < 64; ++r) {
      const u8* item = ListView_GetRowItem(slot, r, nullptr);
      if (!item) return -1;
      if (PR_GetI16(reinterpret_cast<const PlayerRecord*>(item), PR_PLAYER_ID) == id) return r;
    }
    return -1;
  }
  i32 Order(i32 id) { return LineupVariant_GetOrder(League(id), dh_, right_); }
  i32 Position(i32 id) { return LineupVariant_GetPosition(League(id), dh_, right_); }
  i32 Share(i32 id) { return LineupVariant_GetShare(League(id), dh_, right_); }
  i32 Backup(i32 id) { return LineupVariant_GetBackup(League(id), dh_, right_); }
  void Plan(i32 id, i32 backup, i32 share) {
    const LineupVariantFields& f = LineupVariant_Fields(dh_, right_);
    PR_SetI16(League(id), f.backup, backup);
    PR_SetI8(League(id), f.startShare, share);
  }
  void Place(i32 id, i32 position, i32 order) {
    const LineupVariantFields& f = LineupVariant_Fields(dh_, right_);
    PR_SetI8(League(id), f.position, position);
    PR_SetI8(League(id), f.battingOrder, order);
  }

  int dh_ = 0, right_ = 1;
  u16 menu_ = SYM_Season_Sub1_Menu;
};
