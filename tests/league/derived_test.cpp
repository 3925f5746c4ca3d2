// Derived statistics that the award races, lists and qualification read.
#include "stats_fixtures.h"

namespace {

// Checks computed fields against small tables of inputs and expected results. Each test loads a
// PlayerTable, rewrites a few raw counters of one record per case and reads the derived field at
// once, so nothing has to be recalculated in between. Some results also depend on state outside
// the record, such as the attached season's length, the loaded team games or
// gSeasonDay.lineupVariantSelector, which has to be set before the read.
class DerivedTest : public StatsTest {};

TEST_F(DerivedTest, SaveRatiosAndStaffRoleOrder) {
  PlayerTable t;
  t.Add(1, 1, 0);
  Load(t);
  PlayerRecord* r = ById(1);
  // svo, sv -> blown saves (269), blown-save rate (271)
  const struct { i32 svo, sv, blown; f32 rate; } saves[] = {{5, 3, 2, 0.4f}, {0, 0, 0, 0.0f}, {4, 4, 0, 0.0f}};
  // Blown saves are opportunities minus saves: 5 - 3 = 2, a rate of 2 / 5 = 0.4. With no
  // opportunities the rate is 0 and nothing is divided.
  for (const auto& c : saves) {
    PR_SetI8(r, PR_SAVE_OPPORTUNITIES, c.svo);
    PR_SetI8(r, PR_SAVES, c.sv);
    EXPECT_EQ(StatsDB_GetPlayerField(r, StatField::BLOWN_SAVES), c.blown) << c.svo << "/" << c.sv;
    EXPECT_FLOAT_EQ(StatsDB_GetPlayerFieldFloat(r, StatField::BLOWN_SAVE_RATE), c.rate) << c.svo << "/" << c.sv;
  }
  // role, rotation slot -> field 193
  const struct { char role; i32 slot, order; } roles[] = {
      {'S', 1, 15}, {'S', 5, 11}, {'S', 0, 10}, {'S', 6, 10}, {'L', 0, 9}, {'M', 0, 8},
      {'U', 0, 7},  {'R', 0, 6},  {'C', 0, 1},  {'X', 0, 0}};
  // Rotation slots 1 to 5 give 16 minus the slot, so the first starter gets 15 and the fifth 11. A
  // starter with a slot outside that range gets 10, still ahead of the 9 for 'L', and an unknown
  // role gets 0.
  for (const auto& c : roles) {
    PR_SetI8(r, PR_STAFF_ROLE, c.role);
    PR_SetI8(r, PR_ROTATION_SLOT, c.slot);
    EXPECT_EQ(StatsDB_GetPlayerField(r, StatField::STAFF_ROLE_ORDER), c.order) << c.role << c.slot;
  }
}

TEST_F(DerivedTest, QualifiedAverageNeedsThreePointOnePlateAppearancesPerTeamGame) {
  PlayerTable t;
  t.Add(1, 5, 3);
  Load(t, 100);
  AttachSeason(162, true);
  PlayerRecord* r = ById(1);
  // at-bats, walks, hit by pitch -> qualified average (hits 90)
  const struct { i32 ab, bb, hbp, expected; } cases[] = {
      {300, 9, 0, 0}, {300, 9, 1, 300}, {300, 10, 0, 300}, {310, 0, 0, 290}, {0, 400, 0, 0}};
  // With 100 team games the limit is 310 plate appearances. 300 + 9 falls one short and gives 0,
  // while one more walk or hit by pitch reaches it and gives 90 / 300. 310 at-bats alone give 90 /
  // 310, cut to 290, and 400 walks without an at-bat give 0.
  for (const auto& c : cases) {
    PR_SetI16(r, PR_HITS, 90);
    PR_SetI16(r, PR_AT_BATS, c.ab);
    PR_SetI16(r, PR_WALKS, c.bb);
    PR_SetI8(r, PR_HIT_BY_PITCH, c.hbp);
    EXPECT_EQ(StatsDB_GetPlayerField(r, StatField::QUALIFIED_AVERAGE), c.expected) << c.ab << "+" << c.bb << "+" << c.hbp;
  }
}

TEST_F(DerivedTest, ActualPerformanceScalesWithPlayingTimeOfTheSeason) {
  PlayerTable t;
  t.Add(1, 5, 3);
  Load(t);
  PlayerRecord* r = ById(1);
  // season games (0: no season record), at-bats, hits -> field 249. The
  // hits give 7 points; 1.2 makes 8, 1.1 keeps 7, 0.85 gives 5.
  const struct { i32 games, ab, hits, expected; } cases[] = {
      {162, 650, 200, 8}, {162, 520, 160, 7}, {162, 310, 95, 5}, {40, 161, 50, 8}, {40, 147, 46, 7},
      {0, 650, 200, 8},   {162, 650, 0, 0}};
  // The averages all lie near .310, so playing time alone separates the results; fractions are
  // dropped, as in 7 x 1.1 = 7.7 giving 7. In a 40-game season 161 at-bats are the same share as
  // about 652 in 162 games, so they earn the full 1.2.
  for (const auto& c : cases) {
    if (c.games) AttachSeason(c.games, true);
    else Season_Detach();
    SetHistory(r, 7, 2004, {c.ab, c.hits});
    EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(249)), c.expected) << c.games << " " << c.ab;
  }
  // A head of 0 means no history entry, so there is no season to rate.
  PR_SetI16(r, PR_HISTORY_HEAD, 0);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(249)), 0);
}

TEST_F(DerivedTest, PartnerAndShareFollowTheLineupVariant) {
  PlayerTable t;
  t.Add(1, 5, 3);
  t.Add(2, 6, 3);
  t.Add(3, 1, 3);
  Load(t);
  PlayerRecord* r = ById(1);
  // Variant v (designated hitter + 2 x right-handed pitcher) has its own
  // partner and share: only one variant names player 2 at a time.
  // dh, rhp -> variant
  const struct { i32 dh, rhp; u32 v; } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};
  for (const auto& c : cases) {
    for (u32 v = 0; v < 4; ++v) {
      // Partner ids are 16 bits and two bytes apart, while the shares are single bytes side by
      // side.
      PR_SetI16(r, PR_PARTNER + 2 * v, v == c.v ? 2 : -1);
      PR_SetI8(r, PR_PARTNER_SHARE + v, v == c.v ? 30 : 100);
    }
    for (const auto& d : cases) {
      // The selector keeps its two bits in the opposite order from the variant number: a
      // designated hitter without a right-handed pitcher is selector 2 but variant 1.
      gSeasonDay.lineupVariantSelector = static_cast<u32>(2 * d.dh + d.rhp);
      const bool match = d.v == c.v;
      EXPECT_STREQ(StatsDB_GetPlayerFieldText(r, StatField(246)), match ? "F. Last2" : " - ") << c.v << " " << d.v;
      // The field is what the player's own share leaves over: 100 - 30 = 70 for the matching
      // variant and 100 - 100 = 0 for the others.
      EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(247)), match ? 70 : 0) << c.v << " " << d.v;
    }
  }
  // The selector is a global, so it is put back before it can affect other tests.
  gSeasonDay.lineupVariantSelector = 0;
  EXPECT_STREQ(StatsDB_GetPlayerFieldText(ById(3), StatField(246)), " - ");
  EXPECT_EQ(StatsDB_GetPlayerField(ById(3), StatField(247)), 0);
}

TEST_F(DerivedTest, ReliefAndRookieScores) {
  PlayerTable t;
  t.Add(1, 1, 3);
  Load(t);
  PlayerRecord* r = ById(1);
  PR_SetI8(r, PR_STAFF_ROLE, 'C');
  PR_SetI8(r, PR_WINS, 3);
  PR_SetI8(r, PR_LOSSES, 2);
  PR_SetI8(r, PR_SAVES, 20);
  PR_SetI8(r, PR_SAVE_OPPORTUNITIES, 24);
  PR_SetI8(r, PR_OVERALL, 80);
  // 2 x 3 + 80 / 20 + 3 x 20 - 2 x 4 - 2 x 2
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(289)), 58);
  PR_SetI8(r, PR_STAFF_ROLE, 'S');
  // The same wins and saves count for nothing here once the role is 'S'.
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(289)), 0);
  // Without innings the pitcher score is overall / 50; a veteran is no rookie.
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(288)), 1);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(253)), 1);
  // Archived seasons alone turn the rookie score from 1 to 0; the overall rating is unchanged.
  PR_SetI8(r, PR_ARCHIVED_SEASONS, 4);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(253)), 0);
}

}  // namespace
