// The season lineup and substitute-plan screens over the visitors' club in
// the league view: its stored lineup of the variant in force, its bench
// and the starters' substitutes, driven by the Sub menus' buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/shell.h"

#include "subs_pregame_fixture.h"

namespace {

// The handler answers the Sub menus of the season, the franchise and the
// tournament and nothing else: the menu sound of Sub2, Sub4 and Sub5, the
// action button, and left / right where those menus use them.
TEST_F(SeasonLineupTest, TheHandlerAnswersEverySubMenuThroughItsEntry) {
  struct Case {
    u16 menu;
    i32 number;  // Sub1-Sub5
  };
  const Case cases[] = {
      {SYM_Season_Sub1_Menu, 1},    {SYM_Season_Sub2_Menu, 2},    {SYM_Season_Sub3_Menu, 3},
      {SYM_Season_Sub4_Menu, 4},    {SYM_Season_Sub5_Menu, 5},    {SYM_Franchise_Sub1_Menu, 1},
      {SYM_Franchise_Sub2_Menu, 2}, {SYM_Franchise_Sub3_Menu, 3}, {SYM_Franchise_Sub4_Menu, 4},
      {SYM_Franchise_Sub5_Menu, 5}, {SYM_Trny_Sub1_Menu, 1},      {SYM_Trny_Sub2_Menu, 2},
  };
  auto reply = [](const void* answer) { return answer ? **static_cast<i32* const*>(answer) : -99; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "menu " << c.menu);
    Open(c.menu);
    Shell_SetMenuSoundMask(0);
    EXPECT_EQ(Season(SYM_startOfScreen), nullptr);
    EXPECT_EQ(Shell_GetMenuSoundMask(), c.number == 2 || c.number >= 4 ? 2u : 0u);
    EXPECT_EQ(reply(Season(SYM_actionButton)), -1);
    const bool sides = c.number <= 2 || c.number == 4;
    EXPECT_EQ(reply(Season(SYM_rightButton)), sides ? -1 : -99);
    EXPECT_EQ(reply(Season(SYM_leftButton)), sides ? -1 : -99);
    *Dialog_GetBox() = DialogBox{};
  }
  for (u16 other : {SYM_Bench_Menu, SYM_PreGameSub_Menu, SYM_Season_Main_Menu}) {
    EXPECT_EQ(Season(SYM_actionButton, other), nullptr) << other;
    EXPECT_EQ(Season(SYM_rightButton, other), nullptr) << other;
  }
}

// The lineup lists of the Sub menus show the variant's starters in batting
// order (row r bats r + 1), the rows the handler acts on: list 0, and list 1
// on the Sub3-Sub5 menus.
TEST_F(SeasonLineupTest, LineupListsShowTheVariantInBattingOrder) {
  const i32 catcher = visitor_.Fielder(2), shortstop = visitor_.Fielder(6);
  Place(catcher, 2, 5);
  Place(shortstop, 6, 1);
  for (u16 menu : {SYM_Season_Sub1_Menu, SYM_Season_Sub2_Menu, SYM_Season_Sub3_Menu, SYM_Season_Sub5_Menu}) {
    SCOPED_TRACE(menu);
    Open(menu);
    for (i32 slot = 0; slot < (MenuNumber(menu) >= 3 ? 2 : 1); ++slot) {
      EXPECT_EQ(ListView_CountRows(slot), std::min(9, ListView_GetVisibleRows(slot))) << slot;
      EXPECT_EQ(ListView_GetRowCount(slot), 9) << slot;
      // Without a designated hitter the ninth row, the pitcher's, holds no
      // stored starter.
      for (i32 row = 0; row < 8; ++row) {
        const PlayerRecord* r = reinterpret_cast<const PlayerRecord*>(ListView_GetRowItem(slot, row, nullptr));
        ASSERT_NE(r, nullptr) << slot << " " << row;
        EXPECT_EQ(Order(Id(r)), row + 1) << slot << " " << row;
      }
      EXPECT_EQ(ListView_GetRowItem(slot, 8, nullptr), nullptr);
      EXPECT_EQ(Id(reinterpret_cast<const PlayerRecord*>(ListView_GetRowItem(slot, 0, nullptr))), shortstop);
      EXPECT_EQ(Id(reinterpret_cast<const PlayerRecord*>(ListView_GetRowItem(slot, 4, nullptr))), catcher);
      EXPECT_EQ(ListView_GetRowItem(slot, 9, nullptr), nullptr);
    }
  }
}

TEST_F(SeasonLineupTest, SubstitutePercentageRisesOnlyOnceAssignedAndStopsAtFifty) {
  Open(SYM_Season_Sub4_Menu);
  const i32 catcher = visitor_.Fielder(2), bench = visitor_.Bench(0);
  ASSERT_EQ(Order(catcher), 1);
  ListView_GetSlot(1)->cursorRow = 0;  // the catcher's starter row
  Season(SYM_rightButton);
  EXPECT_EQ(Share(catcher), SUBSTITUTE_NONE) << "no substitute yet";
  Season(SYM_leftButton);
  EXPECT_EQ(Share(catcher), SUBSTITUTE_NONE);

  // Sub5: the starter marked in list 1, then the bench player in list 2.
  PreMark(1, 0);
  Act(SYM_Season_Sub5_Menu, 2, BenchRowOf(2, bench));
  EXPECT_EQ(Backup(catcher), bench);
  EXPECT_EQ(Share(catcher), SUBSTITUTE_ONE_PERCENT);
  for (i32 i = 0; i < 60; ++i) Season(SYM_rightButton);
  EXPECT_EQ(Share(catcher), SUBSTITUTE_MOST) << "at most 50 percent";
  for (i32 i = 0; i < 49; ++i) Season(SYM_leftButton);
  EXPECT_EQ(Share(catcher), SUBSTITUTE_ONE_PERCENT);
  EXPECT_EQ(Backup(catcher), bench);
  Season(SYM_leftButton);
  EXPECT_EQ(Share(catcher), SUBSTITUTE_NONE);
  EXPECT_EQ(Backup(catcher), -1) << "no percentage left: no substitute";
}

TEST_F(SeasonLineupTest, OwnSubstituteFromTheBenchLeavesNoneThroughTheStartersTheRolesSwap) {
  const i32 catcher = visitor_.Fielder(2), bench = visitor_.Bench(0);
  // bench form (Sub1 then Sub2); designated form (Sub3, Sub4).
  struct Case {
    const char* how;
    bool swapped;
  };
  for (const Case& c : {Case{"Sub2", false}, Case{"Sub3", true}, Case{"Sub4", true}}) {
    SCOPED_TRACE(c.how);
    Place(catcher, 2, 1);
    Place(bench, 0, 0);
    Plan(catcher, bench, 80);  // the bench player plays 20 percent
    Plan(bench, -1, 0);
    const std::string how = c.how;
    if (how == "Sub2") {
      Open(SYM_Season_Sub2_Menu);
      PreMark(0, 0);
      Act(SYM_Season_Sub2_Menu, 1, BenchRowOf(1, bench));
    } else if (how == "Sub3") {
      Open(SYM_Season_Sub3_Menu);
      PreMark(1, 0);
      Act(SYM_Season_Sub3_Menu, 0, 0);
    } else {
      Open(SYM_Season_Sub4_Menu);
      PreMark(0, 0);
      Act(SYM_Season_Sub4_Menu, 1, 0);
    }
    EXPECT_EQ(Order(bench), 1);
    EXPECT_EQ(Position(bench), 2);
    EXPECT_EQ(Order(catcher), 0);
    EXPECT_EQ(Backup(bench), c.swapped ? catcher : -1);
    EXPECT_EQ(Share(bench), c.swapped ? 80 : SUBSTITUTE_NONE);
    EXPECT_EQ(MarkRow(0), -1);
  }
}

TEST_F(SeasonLineupTest, OtherStartersLoseTheNewStarterAsTheirSubstitute) {
  const i32 catcher = visitor_.Fielder(2), second = visitor_.Fielder(4), bench = visitor_.Bench(0);
  Plan(second, bench, 90);
  Open(SYM_Season_Sub2_Menu);
  PreMark(0, 0);
  Act(SYM_Season_Sub2_Menu, 1, BenchRowOf(1, bench));
  EXPECT_EQ(Order(bench), 1);
  EXPECT_EQ(Order(catcher), 0);
  EXPECT_EQ(Backup(second), -1);
  EXPECT_EQ(Share(second), SUBSTITUTE_NONE);
}

TEST_F(SeasonLineupTest, NinthRowWithoutDesignatedHitterTakesNoReplacement) {
  const i32 bench = visitor_.Bench(0);
  Open(SYM_Season_Sub1_Menu);
  PreMark(1, BenchRowOf(1, bench));
  Act(SYM_Season_Sub1_Menu, 0, 8);
  EXPECT_EQ(Order(bench), 0);
  UseVariant(1, 1);
  Open(SYM_Season_Sub1_Menu);
  PreMark(1, BenchRowOf(1, bench));
  const i32 hitter = visitor_.Hitter();
  ASSERT_EQ(Order(hitter), 9);
  Act(SYM_Season_Sub1_Menu, 0, 8);
  EXPECT_EQ(Order(bench), 9) << "with a designated hitter the ninth row is open";
  EXPECT_EQ(Order(hitter), 0);
}

TEST_F(SeasonLineupTest, PlacingGoesToTheBestFreePosition) {
  const i32 player = visitor_.Bench(2);
  // freed positions (-1 none), proficiency by position 2-9, DH variant ->
  // the position he gets.
  struct Case {
    std::vector<i32> freed;
    std::vector<std::pair<i32, i32>> proficiency;
    int dh;
    i32 expected;
  };
  const Case cases[] = {
      {{4, 6}, {{4, 70}, {6, 70}}, 0, 4},  // a tie: the lower position
      {{4, 6}, {{4, 60}, {6, 70}}, 0, 6},
      {{5}, {{5, -1}}, 0, 0},              // never a position he cannot play
      {{}, {}, 1, 10},                     // every position held: designated hitter
      {{}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    UseVariant(c.dh, 1);
    for (i32 p = 2; p <= 9; ++p) Place(visitor_.Fielder(p), p, p - 1);
    for (i32 p = 2; p <= 9; ++p) PR_SetI8(League(player), PR_PROFICIENCY + static_cast<u32>(p - 2), 20);
    for (i32 p : c.freed) Place(visitor_.Fielder(p), 0, 0);
    for (auto [p, value] : c.proficiency) PR_SetI8(League(player), PR_PROFICIENCY + static_cast<u32>(p - 2), value);
    SubScreen_PlaceInVariant(League(player), 8);
    EXPECT_EQ(Position(player), c.expected);
    EXPECT_EQ(Order(player), 9);
    EXPECT_EQ(Backup(player), -1);
  }
}

// The bench lists of every Sub menu hold the club's healthy major-league
// position players who do not bat in the variant in force: no pitcher, no
// starter, nobody injured, on the disabled list or in the minors, and no
// player of another club.
TEST_F(SeasonLineupTest, BenchListsHoldHealthyPositionPlayersOutsideTheVariant) {
  const ClubIds& c = visitor_;
  PR_SetI8(League(c.Bench(1)), PR_INJURY_DAYS, 4);
  PR_SetI8(League(c.Bench(2)), PR_DL_DAYS, 15);
  PR_SetI8(League(c.Bench(3)), PR_MAJOR_ROSTER, 0);
  const u16 menus[] = {SYM_Season_Sub1_Menu,    SYM_Season_Sub2_Menu,    SYM_Season_Sub3_Menu,    SYM_Season_Sub4_Menu,
                       SYM_Season_Sub5_Menu,    SYM_Franchise_Sub1_Menu, SYM_Franchise_Sub2_Menu, SYM_Franchise_Sub3_Menu,
                       SYM_Franchise_Sub4_Menu, SYM_Franchise_Sub5_Menu, SYM_Trny_Sub1_Menu,      SYM_Trny_Sub2_Menu};
  // variant (designated hitter, right-handed) -> the bench by id
  struct Case {
    int dh, right;
    std::vector<i32> bench;
  };
  const Case cases[] = {
      {0, 1, {c.Hitter(), c.Bench(0), c.Bench(4), c.Bench(5)}},  // the designated hitter sits without one
      {1, 0, {c.Bench(0), c.Bench(4), c.Bench(5)}},
  };
  for (const Case& v : cases) {
    UseVariant(v.dh, v.right);
    for (u16 menu : menus) {
      SCOPED_TRACE(testing::Message() << "menu " << menu << " dh " << v.dh);
      Open(menu);
      const i32 slot = MenuNumber(menu) >= 3 ? 2 : 1;
      ListView_CountRows(slot);
      EXPECT_EQ(ListView_GetRowCount(slot), static_cast<i32>(v.bench.size()));
      std::vector<i32> listed;
      for (i32 r = 0; r < 64; ++r) {
        const u8* item = ListView_GetRowItem(slot, r, nullptr);
        if (!item) break;
        listed.push_back(Id(reinterpret_cast<const PlayerRecord*>(item)));
      }
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(listed, v.bench);
    }
  }
}

// The refusal table: on each menu, the lineup player a pitcher, the ninth
// row of a variant without a designated hitter, the replacement injured.
// An injured player is on no bench list, so on the menus that take the
// replacement from the bench he cannot be chosen at all; a designated
// substitute (Sub3 and Sub4 through the starters' list) is not tested and
// goes in.
TEST_F(SeasonLineupTest, RefusalTable) {
  enum Condition { PITCHER, NINTH_ROW, INJURED };
  // menu, condition -> offered on its list, replaced, lineup marks left,
  // source marks left.
  struct Case {
    u16 menu;
    Condition condition;
    bool offered;
    bool replaced;
    bool lineupMarked, sourceMarked;
  };
  const Case cases[] = {
      {SYM_Season_Sub1_Menu, PITCHER, true, true, false, false},
      {SYM_Season_Sub1_Menu, NINTH_ROW, true, false, false, true},
      {SYM_Season_Sub1_Menu, INJURED, false, false, false, false},
      {SYM_Season_Sub2_Menu, PITCHER, true, true, false, false},
      {SYM_Season_Sub2_Menu, NINTH_ROW, true, false, true, false},
      {SYM_Season_Sub2_Menu, INJURED, false, false, false, false},
      {SYM_Season_Sub3_Menu, PITCHER, true, false, false, false},
      {SYM_Season_Sub3_Menu, NINTH_ROW, true, false, false, false},
      {SYM_Season_Sub3_Menu, INJURED, true, true, false, false},
      {SYM_Season_Sub4_Menu, PITCHER, true, false, false, false},
      {SYM_Season_Sub4_Menu, NINTH_ROW, true, false, false, false},
      {SYM_Season_Sub4_Menu, INJURED, true, true, false, false},
      {SYM_Season_Sub5_Menu, PITCHER, true, false, false, false},
      {SYM_Season_Sub5_Menu, NINTH_ROW, true, false, false, false},
      {SYM_Season_Sub5_Menu, INJURED, false, false, false, false},
  };
  const i32 pitcher = visitor_.Starter(1), bench = visitor_.Bench(0), hitter = visitor_.Hitter();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "menu " << c.menu << " condition " << c.condition);
    // The no-DH variant for the ninth row, else the DH variant with the
    // pitcher batting sixth in the second baseman's place.
    UseVariant(c.condition == NINTH_ROW ? 0 : 1, 1);
    for (i32 p = 2; p <= 9; ++p) Place(visitor_.Fielder(p), p, p - 1);
    Place(hitter, dh_ ? 10 : 0, dh_ ? 9 : 0);
    Place(pitcher, 0, 0);
    Place(bench, 0, 0);
    Plan(bench, -1, 0);
    PR_SetI8(League(bench), PR_INJURY_DAYS, c.condition == INJURED ? 9 : 0);
    if (c.condition == PITCHER) {
      Place(visitor_.Fielder(4), 0, 0);
      Place(pitcher, 4, 3);
    }
    const i32 row = c.condition == PITCHER ? 2 : c.condition == NINTH_ROW ? 8 : 0;
    const i32 target = c.condition == PITCHER ? pitcher : c.condition == NINTH_ROW ? -1 : visitor_.Fielder(2);
    if (target >= 0) Plan(target, -1, SUBSTITUTE_NONE);
    *Dialog_GetBox() = DialogBox{};
    Open(c.menu);
    const i32 menu = MenuNumber(c.menu);
    // Sub3 takes the injured man as the first starter's (the catcher's)
    // designated substitute, through the starters' list.
    const bool designated = menu == 4 || (menu == 3 && c.condition == INJURED);
    const i32 source = menu <= 2 || designated ? 1 : 2;
    if (!c.offered) {
      EXPECT_EQ(BenchRowOf(source, bench), -1);
      continue;
    }
    if (designated) Plan(visitor_.Fielder(2), bench, 90);
    switch (menu) {
      case 1:
        PreMark(1, BenchRowOf(1, bench));
        Act(c.menu, 0, row);
        break;
      case 2:
        PreMark(0, row);
        Act(c.menu, 1, BenchRowOf(1, bench));
        break;
      case 3:
        PreMark(source, designated ? 0 : BenchRowOf(2, bench));
        Act(c.menu, 0, row);
        break;
      case 4:
        PreMark(0, row);
        Act(c.menu, 1, 0);
        break;
      default:
        PreMark(0, row);
        Act(c.menu, 2, BenchRowOf(2, bench));
        break;
    }
    EXPECT_EQ(Order(bench) == row + 1, c.replaced);
    EXPECT_EQ(MarkRow(0) >= 0, c.lineupMarked);
    EXPECT_EQ(MarkRow(source) >= 0, c.sourceMarked);
  }
}

TEST_F(SeasonLineupTest, TwoLineupRowsAskAndExchangeTheVariantsBytes) {
  const i32 catcher = visitor_.Fielder(2), shortstop = visitor_.Fielder(6);
  // line: 0 batting orders, 1 positions, 2 the second mark back.
  for (i32 line : {0, 1, 2}) {
    SCOPED_TRACE(line);
    for (i32 p = 2; p <= 9; ++p) Place(visitor_.Fielder(p), p, p - 1);
    Open(SYM_Season_Sub1_Menu);
    Act(SYM_Season_Sub1_Menu, 0, 0);
    Act(SYM_Season_Sub1_Menu, 0, 4);
    ASSERT_TRUE(DMV_IsDialogOpen());
    Answer(line);
    EXPECT_EQ(Order(catcher), line == 0 ? 5 : 1);
    EXPECT_EQ(Position(catcher), line == 1 ? 6 : 2);
    EXPECT_EQ(Order(shortstop), line == 0 ? 1 : 5);
    EXPECT_EQ(MarkRow(0), line == 2 ? 0 : -1);
    *Dialog_GetBox() = DialogBox{};
  }
}

TEST_F(SeasonLineupTest, RotationPitcherPairExchangesTheGamesAndTheVariantsOrders) {
  const i32 pitcher = visitor_.Starter(1), right = visitor_.Fielder(9);
  UseVariant(1, 1);
  Place(visitor_.Fielder(4), 0, 0);
  Place(pitcher, 4, 3);  // a starter of the rotation bats third
  Open(SYM_Season_Sub1_Menu);
  Act(SYM_Season_Sub1_Menu, 0, 2);
  Act(SYM_Season_Sub1_Menu, 0, 7);
  EXPECT_FALSE(DMV_IsDialogOpen());
  EXPECT_EQ(Order(pitcher), 8);
  EXPECT_EQ(Order(right), 3);
  // The visitors' game lineup: rows 2 and 7 bat at the other's turn.
  EXPECT_EQ(OrderAt(0, 4), 8u);
  EXPECT_EQ(OrderAt(0, 9), 3u);
  EXPECT_EQ(MarkRow(0), -1);
}

}  // namespace
