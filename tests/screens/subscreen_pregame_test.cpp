// The pre-game lineup screen over the substitution tests' two clubs: the
// visitors' controller against the computer (or two controllers), driven
// by the screen's messages.
#include <gtest/gtest.h>

#include <cstring>

#include "subs_pregame_fixture.h"

namespace {

using PregameLineupTest = LineupScreensTest;

TEST_F(PregameLineupTest, AgainstTheComputerOnlyItsStartingPitcherCanChange) {
  Enter();
  EXPECT_EQ(SubScreen_GetPregameState()->ready & PREGAME_READY_SIDE1, PREGAME_READY_SIDE1);  // no human: ready
  EXPECT_EQ(SubScreen_GetLineupFocus(), 0);
  Pregame(SYM_XButton, 0);
  ASSERT_EQ(SubScreen_GetLineupFocus(), 2) << "the visitors work on the home list";
  EXPECT_EQ(ListView_GetCursorRow(1), 1);

  // The home list's short form: today's pitcher, then the rotation.
  const char* heading = nullptr;
  EXPECT_EQ(ListView_GetRowItem(1, 0, &heading), nullptr);
  EXPECT_STREQ(heading, "Today's Pitcher");
  for (i32 row = 3; row < 8; ++row)
    EXPECT_EQ(Id(reinterpret_cast<const PlayerRecord*>(ListView_GetRowItem(1, row, nullptr))), home_.Starter(row - 2));
  ListView_MoveCursor(1, -1, 0);
  EXPECT_EQ(ListView_GetCursorRow(1), 1) << "the first heading steps down to the pitcher";
  // Row bars: the visitors' follows nobody now, the home list's the visitors.
  EXPECT_EQ(**static_cast<i32* const*>(PregameInt(SYM_StatLineBackrnd1_Pix)), -1);
  EXPECT_EQ(**static_cast<i32* const*>(PregameInt(SYM_StatLineBackrnd2_Pix)), 2);

  // Today's pitcher's row changes nothing; row 4 names rotation slot 2.
  MarkRow(1, 1, 0);
  EXPECT_EQ(IdAtPosition(1, 1), home_.Starter(1));
  MarkRow(1, 4, 0);
  EXPECT_EQ(IdAtPosition(1, 1), home_.Starter(2));
  EXPECT_EQ(Marks(1), 0);

  // The computer's side presses nothing; a controller of no side neither.
  Pregame(SYM_XButton, 2);
  EXPECT_EQ(SubScreen_GetLineupFocus(), 2);
  Pregame(SYM_XButton, 0);
  EXPECT_EQ(SubScreen_GetLineupFocus(), 0);
  EXPECT_EQ(ListView_GetCursorRow(1), 0);
}

TEST_F(PregameLineupTest, TwoHumansMayNotEditTheOtherSide) {
  Sides(PREGAME_GAME_MODE_EXHIBITION, 0, 1);
  Enter();
  EXPECT_EQ(SubScreen_GetPregameState()->ready & PREGAME_MAY_EDIT_OTHER, 0);
  Pregame(SYM_XButton, 1);
  EXPECT_EQ(SubScreen_GetLineupFocus(), 0);
}

TEST_F(PregameLineupTest, ButtonsWaitForTheInputDelay) {
  Pregame(SYM_firstOfScreen);
  Pregame(SYM_startOfScreen);
  Pregame(SYM_advanceButton, 0);
  EXPECT_EQ(SubScreen_GetPregameState()->ready & PREGAME_READY_SIDE0, 0);
  for (i32 i = 0; i < PREGAME_INPUT_DELAY; ++i) Pregame(SYM_startOfFrame);
  Pregame(SYM_advanceButton, 0);
  EXPECT_EQ(SubScreen_GetPregameState()->ready & PREGAME_READY_SIDE0, PREGAME_READY_SIDE0);
}

TEST_F(PregameLineupTest, PitcherAndBatterWithoutDesignatedHitterExchangeBattingOrdersOnly) {
  Enter();
  const i32 catcher = visitor_.Fielder(2);
  const u32 pitcherOrder = OrderAt(0, 1), catcherOrder = OrderAt(0, 2);
  MarkRow(0, RowOf(0, visitor_.Starter(1)), 0);
  MarkRow(0, RowOf(0, catcher), 0);
  EXPECT_EQ(IdAtPosition(0, 1), visitor_.Starter(1));
  EXPECT_EQ(IdAtPosition(0, 2), catcher);
  EXPECT_EQ(OrderAt(0, 1), catcherOrder);
  EXPECT_EQ(OrderAt(0, 2), pitcherOrder);
  EXPECT_EQ(Marks(0), 0);
  EXPECT_FALSE(DMV_IsDialogOpen());
}

TEST_F(PregameLineupTest, TwoBattersAskAndTheAnswerActs) {
  Enter();
  // line: 0 batting orders, 1 positions, 2 the second mark back.
  struct Case {
    i32 line;
    bool ordersSwapped, positionsSwapped;
    i32 marksLeft;
  };
  for (const Case& c : {Case{0, true, false, 0}, Case{1, false, true, 0}, Case{2, false, false, 1}}) {
    SCOPED_TRACE(c.line);
    Lineup_SetTeams(3, 4);
    for (i32 p = 2; p <= 9; ++p) Put(0, p, visitor_.Fielder(p), static_cast<u32>(p - 1));
    ListView_ClearMarks(0);
    MarkRow(0, RowOf(0, visitor_.Fielder(3)), 0);
    MarkRow(0, RowOf(0, visitor_.Fielder(6)), 0);
    ASSERT_TRUE(DMV_IsDialogOpen());
    Answer(c.line);
    // The first baseman batted second, the shortstop fifth.
    const PlayerRecord* first = Rec(0, visitor_.Fielder(3));
    EXPECT_EQ(Lineup_GetBattingOrderOfPlayer(0, first), c.ordersSwapped ? 4 : 1);
    EXPECT_EQ(Lineup_GetPositionOfPlayer(0, first), c.positionsSwapped ? 6 : 3);
    EXPECT_EQ(Marks(0), c.marksLeft);
    *Dialog_GetBox() = DialogBox{};
  }
}

TEST_F(PregameLineupTest, ForbiddenPairsTakeTheSecondMarkBack) {
  Enter();
  // first and second marked player: two bench players; a bench pitcher
  // with a lineup batter.
  const std::pair<i32, i32> cases[] = {{visitor_.Bench(0), visitor_.Bench(1)},
                                       {visitor_.Fielder(4), visitor_.Starter(3)}};
  for (auto [first, second] : cases) {
    SCOPED_TRACE(second);
    ListView_ClearMarks(0);
    const i32 firstRow = RowOf(0, first), secondRow = RowOf(0, second);
    ASSERT_GE(firstRow, 0);
    ASSERT_GE(secondRow, 0);
    MarkRow(0, firstRow, 0);
    MarkRow(0, secondRow, 0);
    EXPECT_EQ(Marks(0), 1);
    EXPECT_TRUE(ListView_IsRowMarked(0, firstRow));
    EXPECT_EQ(IdAtPosition(0, 4), visitor_.Fielder(4));
  }
}

TEST_F(PregameLineupTest, BenchPlayerTakesTheLineupPlayersPositionUnlessInjured) {
  Enter();
  PR_SetI8(Rec(0, visitor_.Bench(1)), PR_INJURY_DAYS, 5);
  MarkRow(0, RowOf(0, visitor_.Fielder(7)), 0);
  MarkRow(0, RowOf(0, visitor_.Bench(1)), 0);
  EXPECT_EQ(IdAtPosition(0, 7), visitor_.Fielder(7)) << "injured";
  EXPECT_TRUE(DMV_IsDialogOpen());
  EXPECT_EQ(Marks(0), 0);
  *Dialog_GetBox() = DialogBox{};
  MarkRow(0, RowOf(0, visitor_.Bench(0)), 0);
  MarkRow(0, RowOf(0, visitor_.Fielder(7)), 0);
  EXPECT_EQ(IdAtPosition(0, 7), visitor_.Bench(0));
  EXPECT_EQ(Marks(0), 0);
}

// Clubs whose lineup cards reach row 28: nine batters, the "Bench" heading
// with ten players, the "Bullpen" heading with eight pitchers.
class LegendsLineupTest : public LineupScreensTest {
 protected:
  i32 BenchPlayers() const override { return 9; }
};

// The starting pitcher (row 8) marked with the pitcher listed at row 28: on
// the legends team the two whole records are exchanged through a copy, so
// both are kept; on another team the reliever takes the pitcher's place.
TEST_F(LegendsLineupTest, TheLegendsTeamExchangesWholeRecordsAndKeepsBoth) {
  for (i32 team : {3, 32}) {
    SCOPED_TRACE(team);
    Put(0, 1, visitor_.Starter(1), 9);
    WriteLE32(pregame_ + PREGAME_OFFSET_AWAY_TEAM, static_cast<u32>(team));
    Enter();
    ASSERT_GE(ListView_GetRowCount(0), 29);
    PlayerRecord* starter = Rec(0, visitor_.Starter(1));
    ASSERT_EQ(RowOf(0, visitor_.Starter(1)), 8);
    PlayerRecord* reliever = const_cast<PlayerRecord*>(reinterpret_cast<const PlayerRecord*>(ListView_GetRowItem(0, 28, nullptr)));
    ASSERT_NE(reliever, nullptr);
    ASSERT_TRUE(PR_IsPitcher(reliever));
    ASSERT_EQ(Lineup_GetPositionOfPlayer(0, reliever), 0);
    const PlayerRecord starterBefore = *starter, relieverBefore = *reliever;
    const i32 relieverId = Id(reliever);

    MarkRow(0, 8, 0);
    MarkRow(0, 28, 0);
    EXPECT_EQ(Marks(0), 0);
    if (team == 32) {
      EXPECT_EQ(std::memcmp(starter, &relieverBefore, sizeof(PlayerRecord)), 0) << "the reliever's record in full";
      EXPECT_EQ(std::memcmp(reliever, &starterBefore, sizeof(PlayerRecord)), 0) << "the starter's record kept";
      EXPECT_EQ(IdAtPosition(0, 1), relieverId);
      EXPECT_NE(StatsDB_FindGamePlayerById(visitor_.Starter(1), 0), nullptr) << "the starter is not lost";
      *reliever = relieverBefore;  // the records back for the next case
      *starter = starterBefore;
    } else {
      EXPECT_EQ(std::memcmp(starter, &starterBefore, sizeof(PlayerRecord)), 0);
      EXPECT_EQ(std::memcmp(reliever, &relieverBefore, sizeof(PlayerRecord)), 0);
      EXPECT_EQ(IdAtPosition(0, 1), relieverId) << "he takes the starter's position";
      EXPECT_EQ(Lineup_GetPositionOfPlayer(0, starter), 0);
    }
    Pregame(SYM_endOfScreen);
  }
}

TEST_F(PregameLineupTest, BackAfterTheStartRequestDoesNothing) {
  Sides(PREGAME_GAME_MODE_EXHIBITION, 0, 1);
  WriteLE32(pregame_ + PREGAME_OFFSET_BALLPARK, 7);
  Enter();
  Pregame(SYM_advanceButton, 0);
  Pregame(SYM_BackButton, 0);  // withdrawn before the start
  EXPECT_EQ(SubScreen_GetPregameState()->ready & PREGAME_READY_SIDE0, 0);
  Pregame(SYM_advanceButton, 0);
  Pregame(SYM_advanceButton, 1);
  EXPECT_EQ(SubScreen_GetPregameState()->starting, 1);
  EXPECT_EQ(ReadLE32(pregame_ + PREGAME_OFFSET_HOME_BALLPARK), 7u);
  for (i32 pad : {0, 1}) EXPECT_NE(Pregame(SYM_BackButton, pad), nullptr);
  EXPECT_EQ(SubScreen_GetPregameState()->ready & (PREGAME_READY_SIDE0 | PREGAME_READY_SIDE1),
            PREGAME_READY_SIDE0 | PREGAME_READY_SIDE1);
}

TEST_F(PregameLineupTest, DisconnectedControllerRaisesTheReconnectDialogOnce) {
  Enter();
  Plug(0b0010);
  Pregame(SYM_startOfFrame);
  ASSERT_TRUE(DMV_IsDialogOpen());
  EXPECT_EQ(HUD_GetRemovedControllerPort(), 0);
  *Dialog_GetBox() = DialogBox{};
  for (i32 i = 0; i < 5; ++i) Pregame(SYM_startOfFrame);
  EXPECT_FALSE(DMV_IsDialogOpen()) << "raised once while the port stays out";
  Plug(0b0011);
  Pregame(SYM_startOfFrame);
  EXPECT_EQ(SubScreen_GetPregameState()->removedController, 0);
  Plug(0b0010);
  Pregame(SYM_startOfFrame);
  EXPECT_TRUE(DMV_IsDialogOpen()) << "a second removal asks again";
}

TEST_F(PregameLineupTest, PadsAndActiveSideFollowTheReadyBits) {
  Sides(PREGAME_GAME_MODE_EXHIBITION, 2, 3);
  Plug(0b1111);
  Enter();
  // ready side 0, ready side 1 -> controlling pad, Subst_GetActiveSide.
  struct Case {
    bool ready0, ready1;
    i32 pad, active;
  };
  for (const Case& c : {Case{false, false, 100, 1}, Case{true, false, 4, 1}, Case{false, true, 3, 2},
                        Case{true, true, 100, 0}}) {
    SCOPED_TRACE(c.pad);
    Pregame(SYM_BackButton, 2);
    Pregame(SYM_BackButton, 3);
    if (c.ready0) Pregame(SYM_advanceButton, 2);
    if (c.ready1 && !c.ready0) Pregame(SYM_advanceButton, 3);
    if (c.ready1 && c.ready0) {
      // Both ready starts the game; only the bits are checked here.
      Pregame(SYM_advanceButton, 3);
    }
    SubScreen_SetPregamePads();
    EXPECT_EQ(screen_->controllingPad, c.pad);
    EXPECT_EQ(Subst_GetActiveSide(), c.active);
  }
}

}  // namespace
