// The runner configurations, the batting side's lead and the pitch band,
// over a box score set by direct writes.
#include <gtest/gtest.h>

#include <cstring>

#include "commentary/runners.h"
#include "game/gameblock.h"
#include "league/gstats.h"

namespace {

// Keeps a whole copy of the box score and the half inning, since the tests overwrite both in
// place, and starts each test with the bases empty.
class RunnersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gGameStats;
    savedHalf_ = gGame.half;
    Bases(0);
  }
  void TearDown() override {
    gGameStats = saved_;
    gGame.half = savedHalf_;
  }
  // Bit n - 1 of mask: base n occupied.
  static void Bases(u32 mask) {
    // Base 5 stands for a slot with nobody on first to third. Occupied bases are then packed from
    // slot 0, so mask 5 gives base 1 in slot 0 and base 3 in slot 1; a slot's index is not its
    // base.
    for (GStatsBaseSlot& s : gGameStats.bases) s = GStatsBaseSlot{5, {}, 0, 0};
    i32 used = 0;
    for (u8 base = 1; base <= 3; ++base)
      if (mask & (1u << (base - 1))) gGameStats.bases[used++].base = base;
  }
  GameStats saved_{};
  i32 savedHalf_ = 0;
};

TEST_F(RunnersTest, EachConfigurationAnswersForItsBasesOnly) {
  using Test = bool (*)();
  // The order matters, because the cases below name a test by its index here.
  const Test tests[] = {Comment_RunnerOnFirstOnly,      Comment_RunnersOnFirstAndSecond, Comment_RunnersOnFirstAndThird,
                        Comment_RunnerOnSecondOnly,     Comment_RunnersOnSecondAndThird, Comment_RunnerOnThirdOnly,
                        Comment_BasesLoaded};
  // bases (bit 0 first), the test that answers (-1 none), runners
  const struct { u32 bases; i32 test, runners; } cases[] = {
      {0, -1, 0}, {1, 0, 1}, {3, 1, 2}, {5, 2, 2}, {2, 3, 1}, {6, 4, 2}, {4, 5, 1}, {7, 6, 3}};
  for (const auto& c : cases) {
    Bases(c.bases);
    // All seven are asked for each mask, so a test that also answers for a larger set fails: with
    // mask 3, first only must say no.
    for (i32 t = 0; t < 7; ++t) EXPECT_EQ(tests[t](), t == c.test) << "bases " << c.bases << " test " << t;
    EXPECT_EQ(Comment_CountRunners(), c.runners) << c.bases;
  }
}

TEST_F(RunnersTest, TheLeadIsTheBattingSidesWhole) {
  GameStatsTeam* visitors = GStats_GetTeamBlock(0);
  GameStatsTeam* home = GStats_GetTeamBlock(1);
  std::memset(visitors->innings, 0, sizeof visitors->innings);
  std::memset(home->innings, 0, sizeof home->innings);
  // With inning at 3 only entries 0 to 2 count: the visitors have 2 + 1 = 3 and the home side 1,
  // so the lead is 2, or -2 once the home side bats.
  visitors->inning = home->inning = 3;
  visitors->innings[0].c[IL_RUNS] = 2;
  visitors->innings[2].c[IL_RUNS] = 1;
  home->innings[1].c[IL_RUNS] = 1;
  home->innings[3].c[IL_RUNS] = 5;  // not played yet
  gGame.half = 0;
  EXPECT_EQ(Comment_BattingTeamLead(), 2);
  gGame.half = 1;
  EXPECT_EQ(Comment_BattingTeamLead(), -2);
}

TEST_F(RunnersTest, PitchBandsOfTheFineGrid) {
  // Cells run from 0 to 80, so 81 and -1 test both ends and get band 0, the same answer as the
  // middle cell 40.
  const struct { i32 cell, band; } cases[] = {{8, 2},  {17, 4}, {40, 0}, {20, 5}, {81, 0}, {-1, 0},
                                               {0, 1},  {2, 0},  {65, 3}, {71, 4}, {30, 0}, {24, 5}};
  for (const auto& c : cases) EXPECT_EQ(Comment_Zone9x9Band(c.cell), c.band) << c.cell;
  EXPECT_EQ(Comment_PlayerLineHitBatsmen(0, nullptr), 0);
}

}  // namespace
