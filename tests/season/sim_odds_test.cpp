// Plate-appearance odds over two fixture lineups and the built tables, some
// replaced by tables of their own.
#include "sim_play_support.h"

#include "base/rand.h"
#include "league/ratings.h"

namespace {

// Checks how a lineup slot's chances are built from player bytes, team terms and the installed
// tables. Most tests plant their inputs first, then set up the opposing pitcher and the batter,
// and where hits or fielders matter run Sim_ComputeBattedBallOdds. Results are read from the slot
// or from the shared data_, which holds the fielder picked. Replace swaps one built table for a
// simple one, so the expected sums can be worked out by hand.
class SimOdds : public SimPlayTest {
 protected:
  // A table of rows rows, every column of row r holding value(r, column).
  template <typename F>
  void Replace(u32 table, u32 rows, F value) {
    const u32 size = SIM_TABLES[table].rowSize;
    // The bytes live in the fixture, one buffer per table, so the pointer given to
    // Sim_InstallTable outlasts this call. A second Replace of the same table may move the buffer,
    // which is why the install comes last.
    std::vector<u8>& t = own_[table];
    t.assign(STATS_FILE_HEADER_SIZE + size * rows, 0);
    WriteLE32(t.data() + STATS_FILE_COUNT_OFFSET, rows);
    for (u32 r = 0; r < rows; ++r)
      for (u32 c = 0; c < size / 4; ++c)
        WriteLEF32(t.data() + STATS_FILE_HEADER_SIZE + r * size + 4 * c, value(static_cast<i32>(r), static_cast<i32>(c)));
    Sim_InstallTable(table, t.data());
  }
  // Positions count from 1 and slots from 0, so position 3 is slots[2]. The pitcher set up is the
  // one on the other side, and he comes before the batter because the batter's chances draw on his
  // bytes.
  SimLineupSlot& Bat(i32 side, i32 position) {
    SimLineupSlot& slot = data_.side[side].slots[position - 1];
    Sim_SetupPitcher(side == 0 ? 1 : 0);
    Sim_SetupBatter(&slot, side, position - 1);
    return slot;
  }
  std::vector<u8> own_[SIM_TABLE_COUNT];
};

// The winning column plus one is the fielder's position, so row 1's column 3 gives position 4. The
// table has two rows only, which puts both -128 and 127 out of range.
TEST_F(SimOdds, TheFieldersDrawFollowsTheHitLocationRow) {
  // Row 0 gives nothing to anyone (the draw passes every share: position 9),
  // row 1 everything to the second baseman.
  Replace(SIM_TABLE_BATTERS_HITS, 2, [](i32 r, i32 c) { return r == 1 && c == 3 ? 1.0f : 0.0f; });
  struct Case {
    i32 profile, position;
  };
  const Case cases[] = {{0, 9}, {1, 4}, {-128, 9}, {127, 9}};  // outside the table: row 0
  for (const Case& c : cases) {
    PR_SetI8(Player(0, 3), PR_HIT_LOCATION, c.profile);
    SimLineupSlot& slot = Bat(0, 3);
    // The same seed gives each profile the same draw, so only the row can change the fielder.
    Rand_Seed(&gRandSecond, 7);
    Sim_ComputeBattedBallOdds(&slot, 0);
    EXPECT_EQ(data_.fielderPosition, c.position) << "profile " << c.profile;
    EXPECT_EQ(data_.fielder, Player(1, c.position)) << "profile " << c.profile;
    EXPECT_FLOAT_EQ(data_.airChance, SIM_AIR_OUT_CHANCE[c.position - 1]);
  }
}

// The chance is the attribute in hundredths, held to 0.42, times the pitcher's byte over 9. The
// cap comes first: 60 with byte 18 gives 0.42 x 2 = 0.84, where capping last would leave 0.42.
// Attribute 30 with byte 3 gives 0.30 / 3 = 0.10.
TEST_F(SimOdds, StrikeoutsAreCappedThenScaledByThePitcher) {
  struct Case {
    i32 attribute, factor;
    f32 chance;
  };
  const Case cases[] = {
      // byte 105  pitcher byte 221  chance (a neutral pitcher's byte is 9)
      {60, 9, 0.42f},
      {60, 18, 0.84f},
      {30, 9, 0.30f},
      {30, 3, 0.10f},
  };
  for (const Case& c : cases) {
    PR_SetI8(Player(0, 5), PR_COACHED_ATTR_A, c.attribute);
    PR_SetI8(Player(1, 1), PR_STRIKEOUT_FACTOR, c.factor);
    // The expected chances are worked from the raw byte, so they hold only while coaching adds
    // nothing to it.
    ASSERT_EQ(StatsDB_GetCoachAdjustedAttribute(Player(0, 5), 0), c.attribute) << "no coaches here";
    SimLineupSlot& slot = Bat(0, 5);
    Sim_ComputeBattedBallOdds(&slot, 0);
    EXPECT_NEAR(slot.strikeout, c.chance, 1e-6f) << c.attribute << " " << c.factor;
  }
}

// 9 x 11 = 99, and 99 / 8.9 is about 11.12 percent, a chance of 0.1112. Both this and the
// hit-by-pitch chance are ready after the batter's setup, with no batted-ball step.
TEST_F(SimOdds, TheWalkChanceIsTheIntegerProductOverEightPointNine) {
  PR_SetI8(Player(0, 2), PR_BAT_RATING_5, 9);
  PR_SetI8(Player(1, 1), PR_WALK_FACTOR, 11);
  SimLineupSlot& slot = Bat(0, 2);
  EXPECT_EQ(slot.player, Player(0, 2));
  EXPECT_FLOAT_EQ(slot.walk, 99.0f / 8.9f / 100.0f);
  EXPECT_FLOAT_EQ(slot.hitByPitch, 0.01137f);
}

TEST_F(SimOdds, HitChancesAddTheTeamsAndDropTheFieldersShare) {
  // A chart of 0.25 for batters and 0 for pitchers, no defensive drop.
  Replace(SIM_TABLE_RATING_CHART, 101, [](i32, i32 c) { return c == SIM_CHART_BATTER_COLUMN ? 0.25f : 0.0f; });
  Replace(SIM_TABLE_DEFENSIVE_ADJ, 101, [](i32, i32) { return 0.0f; });
  u8* visitors = TeamDB_GetTeam(0);
  u8* home = TeamDB_GetTeam(1);
  // The four terms are chosen so that each pair has its own sum; taking the wrong team's or the
  // wrong venue's field would show in the total.
  WriteLEF32(home + TR_SIM_HOME_BATTING, 0.01f);
  WriteLEF32(visitors + TR_SIM_AWAY_FIELDING, 0.02f);
  WriteLEF32(visitors + TR_SIM_AWAY_BATTING, 0.04f);
  WriteLEF32(home + TR_SIM_HOME_FIELDING, 0.08f);
  struct Case {
    i32 side;
    f32 terms;
  };
  // The visitors bat with their away batting and the home side's home fielding, 0.04 + 0.08. The
  // home side bats with 0.01 + 0.02.
  for (const Case& c : {Case{0, 0.04f + 0.08f}, Case{1, 0.01f + 0.02f}}) {
    SimLineupSlot& slot = Bat(c.side, 4);
    Sim_ComputeBattedBallOdds(&slot, c.side);
    // The four kinds of hit share out one total, so only their sum is compared with it.
    const f32 h = 0.25f + c.terms - SIM_BASE_HIT_REDUCTION;
    EXPECT_NEAR(slot.single + slot.double_ + slot.triple + slot.homeRun, h, 1e-6f) << "side " << c.side;
  }
  // No hit chance left: the extra-base chances stay at their floors and the
  // single gets none.
  for (u32 at : {TR_SIM_HOME_BATTING, TR_SIM_HOME_FIELDING, TR_SIM_AWAY_BATTING, TR_SIM_AWAY_FIELDING}) {
    WriteLEF32(home + at, 0.0f);
    WriteLEF32(visitors + at, 0.0f);
  }
  Replace(SIM_TABLE_RATING_CHART, 101, [](i32, i32) { return 0.0f; });
  SimLineupSlot& slot = Bat(0, 4);
  Sim_ComputeBattedBallOdds(&slot, 0);
  // With the chart at zero the reduction alone would take the total below zero; the single must
  // stop at exactly 0.
  EXPECT_EQ(slot.single, 0.0f);
  EXPECT_GE(slot.double_, 0.0166f);
}

// With a walk chance of 0.4 the hits would sum to 0.25 x 0.6 - 0.035 = 0.115. The pitcher's walk
// byte has no part in it, unlike in Sim_SetupBatter.
TEST_F(SimOdds, ALineupChangesSlotTakesItsWalkFromTheRatingAndNoFielderOrTeams) {
  Replace(SIM_TABLE_RATING_CHART, 101, [](i32, i32 c) { return c == SIM_CHART_BATTER_COLUMN ? 0.25f : 0.0f; });
  // Planted to be ignored: were the team's term added, the sum below would be off by about 0.05.
  WriteLEF32(TeamDB_GetTeam(0) + TR_SIM_AWAY_BATTING, 0.05f);
  PR_SetI8(Player(0, 3), PR_BAT_RATING_5, 40);
  Sim_SetupPitcher(1);
  SimLineupSlot& slot = data_.side[0].slots[2];
  // A marker value, to show that this setup does not write the strikeout chance.
  slot.strikeout = 0.123f;
  Sim_SetupBatterSlot(&slot, 0, 2);
  EXPECT_EQ(slot.player, Player(0, 3));
  const f32 walk = static_cast<f32>(StatsDB_GetAdjustedRating(Player(0, 3), 5, 0, 1, 1)) * 0.01f;
  // A walk chance near zero would make the factor 1 - walk too close to 1 to prove that it is
  // applied.
  ASSERT_GT(walk, 0.1f);
  EXPECT_FLOAT_EQ(slot.walk, walk);
  EXPECT_NEAR(slot.single + slot.double_ + slot.triple + slot.homeRun, 0.25f * (1.0f - walk) - 0.035f, 1e-6f);
  EXPECT_EQ(slot.strikeout, 0.123f) << "left as it was";
}

TEST_F(SimOdds, ASwitchHitterUsesThePitchersRowForLeftHanders) {
  // Pitcher column: the row number / 1000, so the two rows tell apart.
  Replace(SIM_TABLE_RATING_CHART, 101, [](i32 r, i32 c) {
    return c == SIM_CHART_PITCHER_COLUMN ? static_cast<f32>(r) / 1000.0f : c == SIM_CHART_BATTER_COLUMN ? 0.25f : 0.0f;
  });
  Replace(SIM_TABLE_DEFENSIVE_ADJ, 101, [](i32, i32) { return 0.0f; });
  Sim_SetupPitcher(1);
  // Sim_SetupPitcher fills both rows itself, so they are overwritten only after it has run.
  data_.side[1].pitcher.rowRight = static_cast<const RatingChartRow*>(Sim_GetTableRow(SIM_TABLE_RATING_CHART, 100));
  data_.side[1].pitcher.rowOther = static_cast<const RatingChartRow*>(Sim_GetTableRow(SIM_TABLE_RATING_CHART, 50));
  f32 total[3] = {};
  const char hands[3] = {'R', 'L', 'S'};
  for (i32 i = 0; i < 3; ++i) {
    Player(0, 6)->bytes[PR_BATS] = static_cast<u8>(hands[i]);
    SimLineupSlot& slot = data_.side[0].slots[5];
    // Bat is not used here, since it would set up the pitcher again and lose the two rows chosen
    // above.
    Sim_SetupBatter(&slot, 0, 5);
    Sim_ComputeBattedBallOdds(&slot, 0);
    total[i] = slot.single + slot.double_ + slot.triple + slot.homeRun;
  }
  // Row 100 holds 0.100 and row 50 holds 0.050 in the pitcher column; the batter's 0.25 is the
  // same for both and cancels out.
  EXPECT_NEAR(total[0] - total[1], 0.05f, 1e-4f) << "right-handers read row 100, the others row 50";
  EXPECT_FLOAT_EQ(total[1], total[2]);
}

TEST_F(SimOdds, ThePitchersRowsComeFromHisClampedSimulationRatings) {
  Sim_SetupPitcher(0);
  const SimPitcherBlock& b = data_.side[0].pitcher;
  EXPECT_EQ(b.pitcher, Player(0, 1));
  EXPECT_FLOAT_EQ(b.energy, 1.0f);
  EXPECT_FLOAT_EQ(b.entryEnergy, 1.0f);
  // Rating 1 picks the row for right-handers and rating 0 the other, both taken at full energy.
  // The chart's rows run from 0 to 100, hence the clamp.
  const i32 r1 = StatsDB_GetSimRating(Player(0, 1), 1, 1.0f);
  const i32 r0 = StatsDB_GetSimRating(Player(0, 1), 0, 1.0f);
  EXPECT_EQ(b.rowRight, Sim_GetTableRow(SIM_TABLE_RATING_CHART, r1 < 0 ? 0 : r1 > 100 ? 100 : r1));
  EXPECT_EQ(b.rowOther, Sim_GetTableRow(SIM_TABLE_RATING_CHART, r0 < 0 ? 0 : r0 > 100 ? 100 : r0));
}

TEST_F(SimOdds, AnEmptyPositionReadsAsABlankRecord) {
  Lineup_GetState()->sides[1].slots[6].player = 0;  // nobody at shortstop
  // The single row gives everything to column 5, position 6, so the draw must land on the empty
  // place.
  Replace(SIM_TABLE_BATTERS_HITS, 1, [](i32, i32 c) { return c == 5 ? 1.0f : 0.0f; });
  SimLineupSlot& slot = Bat(0, 7);
  Sim_ComputeBattedBallOdds(&slot, 0);
  EXPECT_EQ(data_.fielderPosition, 6);
  EXPECT_EQ(data_.fielder, nullptr);
  // The column is the fielder's position less one, and a missing player counts as rating 0, which
  // reads row 0.
  EXPECT_FLOAT_EQ(data_.cleanChance, SimRow_Get(Sim_GetTableRow(SIM_TABLE_FIELD_ACC, 0), 5)) << "rating 0";
}

TEST_F(SimOdds, EstimatesByKind) {
  PlayerRecord* p = Player(0, 8);
  // The last three arguments differ from those of the first two expected kinds, which read their
  // ratings with 0, 1, 1.
  auto rating = [p](i32 k) { return static_cast<f32>(StatsDB_GetAdjustedRating(p, k, 1, 0, 0)); };
  auto clamp = [](f32 v, f32 lo, f32 hi) { return v < lo ? lo : v > hi ? hi : v; };
  const f32 a10 = rating(10);
  // Kinds 3 to 5 are held between a floor and a ceiling. For kind 3 a rating of 24 gives about
  // 0.0164 and is raised to 0.0166, while 25 gives about 0.0173 and stands.
  const f32 expected[6] = {
      static_cast<f32>(StatsDB_GetAdjustedRating(p, 2, 0, 1, 1)) / 100.0f,
      static_cast<f32>(StatsDB_GetAdjustedRating(p, 5, 0, 1, 1)) / 100.0f,
      SimRow_Get(Sim_GetTableRow(SIM_TABLE_RATING_CHART, static_cast<i32>(rating(0))), 2) - 0.035f,
      clamp(55.0f * 19.042f * (rating(8) - 5.0f) / 1210000.0f, 0.0166f, 0.166f),
      clamp(0.7718727f * (rating(9) - 5.0f) / 5000.0f, 0.001f, 0.025f),
      clamp(a10 * a10 / 36.0f / 2951.0f, 0.00166f, 0.25f),
  };
  for (i32 k = 0; k < 6; ++k) EXPECT_NEAR(Sim_EstimateRate(p, k), expected[k], 1e-6f) << "kind " << k;
  EXPECT_EQ(Sim_EstimateRate(p, 6), 0.0f);
  // Last in the test, because the kind 2 estimate above needs the chart that this drops.
  Sim_ForgetTables();
  EXPECT_EQ(Sim_EstimateRate(p, 2), 0.0f) << "no chart, no estimate";
}

}  // namespace
