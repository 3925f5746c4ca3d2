// What the scouts make of players: the spread, the bonuses, who sees true
// values.
#include <gtest/gtest.h>

#include <algorithm>

#include "coach_fixture.h"
#include "franchise/scout_estimate.h"
#include "money_fixture.h"

namespace {

// The text goes in first and the first byte after it, since PR_SetText would otherwise overwrite
// that byte. The rest of the record stays zero.
PlayerRecord Named(i32 firstByte, i32 position = 5) {
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, position);
  PR_SetText(&r, PR_NAME, 24, "Abcdef Ghi");
  PR_SetI8(&r, PR_NAME, firstByte);
  return r;
}

// The lowest and highest estimate over names that meet every residue.
std::pair<i32, i32> Range(i32 skill, i32 value, i32 age, f32 factor = 1.0f) {
  i32 lo = 1000, hi = -1000;
  // These 102 consecutive bytes cover the residues of any modulus up to 102, while the widest
  // spread expected below, 16 either way, has just 33 outcomes.
  for (i32 b = 0; b <= 101; ++b) {
    const PlayerRecord r = Named(b);
    const i32 e = Scout_Distort(skill, value, age, &r, factor);
    lo = std::min(lo, e);
    hi = std::max(hi, e);
  }
  return {lo, hi};
}

TEST(ScoutDistort, TheSpreadTable) {
  const i32 skills[] = {0, 25, 50, 75, 90};
  const i32 ages[] = {20, 24, 27, 30, 31};  // a = 1.0, 0.7, 0.5, 0.3, 0.2
  // The entries fit 16 * (100 - skill) / 100 * a with the fraction dropped: skill 25 at age 24
  // gives 16 * 0.75 * 0.7 = 8.4, so 8.
  const i32 spread[5][5] = {{16, 11, 8, 4, 3}, {12, 8, 6, 3, 2}, {8, 5, 4, 2, 1}, {4, 2, 2, 1, 0}, {1, 1, 0, 0, 0}};
  for (i32 s = 0; s < 5; ++s)
    for (i32 a = 0; a < 5; ++a) {
      // A true value of 50 keeps both ends clear of the limits 0 and 100. Both ends must be met
      // exactly, so a spread that is too narrow fails as well.
      const auto [lo, hi] = Range(skills[s], 50, ages[a]);
      EXPECT_EQ(lo, 50 - spread[s][a]) << "skill " << skills[s] << " age " << ages[a];
      EXPECT_EQ(hi, 50 + spread[s][a]) << "skill " << skills[s] << " age " << ages[a];
    }
  const auto [lo, hi] = Range(0, 70, 20);
  EXPECT_EQ(lo, 54);
  EXPECT_EQ(hi, 86);
  EXPECT_EQ(Range(0, 98, 20).second, 100) << "capped";
  EXPECT_EQ(Range(0, 5, 20).first, 0);
  EXPECT_EQ(Range(100, 70, 20), std::make_pair(70, 70)) << "skill 100 sees true values";
  EXPECT_EQ(Range(0, 70, 20, 0.0f), std::make_pair(70, 70)) << "a bonus of 50";
  const PlayerRecord r = Named(40);
  EXPECT_EQ(Scout_Distort(0, 70, 20, &r, 1.0f), Scout_Distort(0, 70, 20, &r, 1.0f)) << "the same every time";
}

class ScoutTest : public MoneyTest {
 protected:
  void SetUp() override {
    MoneyTest::SetUp();
    ASSERT_EQ(CoachFixture_Load(), 1);
    record_[GMC_OPTIONS + FOPT_SCOUTING] = 1;
    PlayerTable t;
    for (i32 i = 0; i < 40; ++i) {
      PlayerRecord& r = t.Add(1 + i, i % 2 ? 1 : 5, i % 2 ? 5 : 6);  // pitchers of the user's club 5, hitters of 6
      PR_SetI8(&r, PR_NAME, 'A' + i);
      PR_SetI8(&r, PR_AGE, 20);
      PR_SetI8(&r, PR_OVERALL, 70);
      // Player id 2 (i = 1) therefore has a true potential of 71, one above his overall, which
      // tells the two apart in the tests.
      PR_SetI8(&r, PR_POTENTIAL, 70 + i);
      PR_SetI16(&r, PR_DEVELOPMENT_POINTS, 5000);
    }
    Load(t);
    scout_ = Staff_GetTeamCoach(5, STAFF_SCOUT);
    ASSERT_NE(scout_, nullptr);
    // With no bonuses and skill 0 the factor is 1 and the spread at age 20 is 16, hence the bounds
    // 54 and 86 around the true 70.
    std::fill(scout_ + COACH_BONUSES, scout_ + COACH_BONUSES + 14, 0);
    scout_[COACH_PITCHING] = 0;
    scout_[COACH_BATTING] = 0;
  }

 public:
  // Public because the case lambdas reach it through a ScoutTest*, which C++ does not let a
  // derived test class do with a protected member.
  u8* scout_ = nullptr;
};

TEST_F(ScoutTest, WhoSeesTrueValues) {
  // Without this flag the bounds would also pass if each estimate were simply the true 70.
  bool moved = false;
  for (i32 id = 1; id <= 40; ++id) {
    const PlayerRecord* p = ById(id);
    const i32 o = Scout_GetUserOverall(p);
    EXPECT_GE(o, 54);
    EXPECT_LE(o, 86);
    moved |= o != 70;
    EXPECT_EQ(Scout_GetOverall(5, p), o) << "the user's club's scout";
    EXPECT_GE(Scout_GetUserPotential(p), o) << "never below the estimated overall";
    EXPECT_GE(Scout_GetPotential(5, p), Scout_GetOverall(5, p));
  }
  EXPECT_TRUE(moved);
  const PlayerRecord* p = ById(2);  // a pitcher
  // What changes the view -> every estimate is true
  // (single ratings use no bonus)
  const struct { const char* what; void (*change)(ScoutTest*); bool ratings; } cases[] = {
      {"skill 100", [](ScoutTest* t) { t->scout_[COACH_PITCHING] = 100; }, true},
      {"own-team bonus 50", [](ScoutTest* t) { t->scout_[COACH_SCOUT_BONUS_A] = 50; }, false},
      {"scouting off", [](ScoutTest* t) { t->record_[GMC_OPTIONS + FOPT_SCOUTING] = 0; }, true},
      {"no scout", [](ScoutTest* t) { t->scout_[COACH_TEAM] = static_cast<u8>(-1); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases change different bytes of the scout, so the whole record is saved and put back.
    // The scouting option lies in record_ and is reset separately; otherwise a later case could
    // pass on an earlier one's change.
    const std::vector<u8> saved(scout_, scout_ + COACH_RECORD_SIZE);
    c.change(this);
    EXPECT_EQ(Scout_GetUserOverall(p), 70);
    EXPECT_EQ(Scout_GetOverall(5, p), 70);
    EXPECT_EQ(Scout_GetPotential(5, p), 71);
    if (c.ratings) {
      EXPECT_EQ(Scout_EstimateForUser(44, 20, 1, p), 44);
    }
    std::copy(saved.begin(), saved.end(), scout_);
    record_[GMC_OPTIONS + FOPT_SCOUTING] = 1;
  }
  Plain();
  EXPECT_EQ(Scout_GetPotential(5, p), 70) << "outside franchise mode the overall";
}

TEST_F(ScoutTest, BonusesByKindOfPlayer) {
  PlayerRecord* p = ById(1);  // a hitter of club 6, another club's to the user's scout
  scout_[COACH_SCOUT_BONUS_A + 1] = 50;  // other teams
  EXPECT_EQ(Scout_GetAccuracyFactor(scout_, p), 0.0f);
  EXPECT_EQ(Scout_GetUserOverall(p), 70);
  PR_SetI16(p, PR_DEVELOPMENT_POINTS, 100);  // a rookie: the rookie bonus applies
  scout_[COACH_SCOUT_BONUS_A + 2] = static_cast<u8>(-25);
  // The factor is 1 - bonus / 50, so -25 gives 1.5 and 10 gives 0.8. The other-teams bonus is
  // still 50 here: added together the two would give 0.5, so the rookie bonus replaces it.
  EXPECT_EQ(Scout_GetAccuracyFactor(scout_, p), 1.5f);
  scout_[COACH_SCOUT_BONUS_A + 2] = 10;
  EXPECT_FLOAT_EQ(Scout_GetAccuracyFactor(scout_, p), 0.8f);
}

}  // namespace
