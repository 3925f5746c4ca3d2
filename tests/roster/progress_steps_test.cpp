// The rating development steps: chosen outcomes against the gains worked
// out by hand, the growth factor with the minor-league manager's term,
// the clamps of speeds, stamina and ratings over seeded runs, the
// overall's recomputation, and records from outside whose bytes lie
// outside the tables.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/staff.h"
#include "frontend/pregame.h"
#include "play/pitcher.h"
#include "roster/progress_local.h"
#include "roster/rating.h"
#include "coach_table.h"

namespace {

i32 Field(const PlayerRecord& r, u32 at) { return PR_GetI8(&r, at); }

// Every rating 50, development points 0 (factor 1.2), a major leaguer of
// team 3; a pitcher throws a fastball (90 mph) and a curveball (75 mph).
PlayerRecord DevPlayer(i32 position, i32 archetype, i32 category) {
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, position);
  PR_SetI8(&r, PR_ARCHETYPE, archetype);
  PR_SetI8(&r, PR_DEVELOPMENT_GRADE, category);
  PR_SetI8(&r, PR_TEAM, 3);
  PR_SetI8(&r, PR_MAJOR_ROSTER, 1);
  for (u16 at : {PR_FIELD_RATING_3, PR_FIELD_RATING_5, PR_FIELD_RATING_6, PR_FIELD_RATING_2, PR_CONTACT_VS_L,
                 PR_CONTACT_VS_R, PR_BAT_RATING_6, PR_BAT_8_VS_L, PR_BAT_8_VS_R, PR_BAT_9_VS_L, PR_BAT_9_VS_R,
                 PR_BAT_10_VS_L, PR_BAT_10_VS_R, PR_FIELD_RATING_1, PR_PITCH_RATING_0, PR_PITCH_RATING_1,
                 PR_PITCH_RATING_2, PR_PITCH_RATING_3, PR_PITCH_RATING_4, PR_PITCH_RATING_5, PR_PITCH_RATING_6,
                 PR_PITCH_RATING_7})
    PR_SetI8(&r, at, 50);
  PR_SetI8(&r, PR_STAMINA, 80);
  for (const auto& slot : PLAYER_PITCH_SLOTS) PR_SetI8(&r, slot[PSF_TYPE], -1);
  if (position == 1) {
    const i32 kinds[2] = {PK_FASTBALL, PK_CURVEBALL}, speeds[2] = {90, 75};
    for (i32 k = 0; k < 2; ++k) {
      const auto& slot = PLAYER_PITCH_SLOTS[k];
      PR_SetI8(&r, slot[PSF_TYPE], kinds[k]);
      PR_SetI8(&r, slot[PSF_SPEED], speeds[k]);
      PR_SetI8(&r, slot[PSF_MOVEMENT], 50);
      PR_SetI8(&r, slot[PSF_CONTROL], 50);
      PR_SetI8(&r, slot[PSF_USAGE], 50);
    }
  }
  return r;
}

void Hitter(PlayerRecord* r, i32 steps, std::initializer_list<i32> chosen) {
  const std::vector<i32> d(chosen);
  PlayerGenDraws draws{d.data(), static_cast<u32>(d.size())};
  Progress_HitterStepWith(r, steps, draws);
}
void Pitcher(PlayerRecord* r, i32 steps, std::initializer_list<i32> chosen) {
  const std::vector<i32> d(chosen);
  PlayerGenDraws draws{d.data(), static_cast<u32>(d.size())};
  Progress_PitcherStepWith(r, steps, draws);
}

class ProgressStepsTest : public ::testing::Test {
 protected:
  void SetUp() override { Rand_Seed(&gRandSecond, 124); }
  void TearDown() override {
    CoachDB_Clear();
    GMCareer_Detach();
    Pregame_SetRecord(nullptr);
  }
  // Franchise mode with a career whose coaching option is `on`.
  void Coaching(int on) {
    pregame_.assign(PREGAME_SIZE, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    Pregame_SetRecord(pregame_.data());
    career_.assign(GMCAREER_RECORD_SIZE, 0);
    career_[GMC_OPTIONS + FOPT_COACHING] = static_cast<u8>(on);
    GMCareer_Attach(career_.data());
  }
  std::vector<u8> pregame_, career_;
};

// Chosen outcomes: p = 30 is category 1's poor year (s1 = 40), p = 100 is
// category 12's double year (s5 = 88). F = 1.2 (no points).
TEST_F(ProgressStepsTest, OutcomesGiveTheGainsOfTheirArchetype) {
  // Poor, 2 steps: 59 (lo -1) by 2 x -1 x 1.2 = -2.4; 98 and 61 of
  // archetype 0 (lo 1) by 2 x 1 x 1.2 = 2.4; 188 (lo 0) stays.
  PlayerRecord poor = DevPlayer(2, 0, 1);
  Hitter(&poor, 2, {29});
  EXPECT_EQ(Field(poor, PR_FIELD_RATING_3), 47);
  EXPECT_EQ(Field(poor, PR_CONTACT_VS_L), 52);
  EXPECT_EQ(Field(poor, PR_CONTACT_VS_R), 52);
  EXPECT_EQ(Field(poor, PR_FIELD_RATING_5), 50);
  // Double, 1 step: 251 of archetype 1 (hi 5) by 2 x 5 x 1.2 = 12; 188
  // (hi 1) by 2.4; 59 (hi 2) by 4.8.
  PlayerRecord best = DevPlayer(3, 1, 12);
  Hitter(&best, 1, {99});
  EXPECT_EQ(Field(best, PR_BAT_8_VS_L), 62);
  EXPECT_EQ(Field(best, PR_FIELD_RATING_5), 52);
  EXPECT_EQ(Field(best, PR_FIELD_RATING_3), 54);
  // Uniform + 1 (category 12, p = 50: s2 = 35 < p <= s3 = 56): the first
  // uniform draw (table H0, 59) at its top gives 2 + 1, x 1.2 = 3.6.
  PlayerRecord plus = DevPlayer(3, 1, 12);
  Hitter(&plus, 1, {49, 131072});
  EXPECT_EQ(Field(plus, PR_FIELD_RATING_3), 53);
  // A negative number of steps takes the uniform outcome whatever p is:
  // -6 x U(-1, 2) at the draw's bottom is +6, at its top -12.
  for (const auto& [draw, want] : {std::pair{0, 56}, std::pair{131072, 38}}) {
    PlayerRecord young = DevPlayer(3, 1, 12);
    Hitter(&young, -6, {99, draw});
    EXPECT_EQ(Field(young, PR_FIELD_RATING_3), want) << draw;
  }
}

TEST_F(ProgressStepsTest, StepsOfMinusSixMoveByte59WithinMinus12ToPlus6) {
  i32 low = 99, high = -99;
  for (int i = 0; i < 4000; ++i) {
    PlayerRecord r = DevPlayer(6, i % 31, 1 + i % 12);
    Progress_HitterDevelopmentStep(&r, -6);
    const i32 change = Field(r, PR_FIELD_RATING_3) - 50;
    ASSERT_GE(change, -12);
    ASSERT_LE(change, 6);
    low = std::min(low, change);
    high = std::max(high, change);
  }
  EXPECT_LE(low, -11);
  EXPECT_GE(high, 5);
}

// F by development points, and the minor-league manager's term
// -c / 400 + (c / 200) x category / 12 for a minor leaguer, within 0..2.
TEST_F(ProgressStepsTest, GrowthFactor) {
  u8 coach[COACH_RECORD_SIZE] = {};
  coach[COACH_ROLE] = 'M';
  coach[COACH_TEAM] = 3;
  struct Case {
    i32 points, c, category, major, coaching, steps;
    f32 factor;
  };
  const Case cases[] = {
      {0, 0, 6, 1, 0, 1, 1.2f},         {-500, 0, 6, 1, 0, 1, 1.2f},        {2999, 0, 6, 1, 0, 1, 1.2f},
      {3000, 0, 6, 1, 0, 1, 1.15f},     {6500, 0, 6, 1, 0, 1, 1.0f},        {10999, 0, 6, 1, 0, 1, 0.25f},
      {11000, 0, 6, 1, 0, 1, 0.0f},     {30000, 0, 6, 1, 0, 1, 0.0f},       {11000, 0, 6, 1, 0, -3, 1.0f},
      {0, 40, 12, 0, 1, 1, 1.3f},       {0, 40, 6, 0, 1, 1, 1.2f},          {0, 40, 1, 0, 1, 1, 1.1166667f},
      {0, -100, 12, 0, 1, 1, 0.95f},    {0, 127, 12, 0, 1, 1, 1.5175f},     {0, -128, 1, 0, 1, 1, 1.4666667f},
      {10000, -128, 12, 0, 1, 1, 0.0f},  // 0.25 + 0.32 - 0.64, held at 0
      {0, 40, 12, 1, 1, 1, 1.2f},        // a major leaguer
      {0, 40, 12, 0, 0, 1, 1.2f},        // coaching off
      {0, 40, 12, 0, 1, 0, 1.0f},        // no growth
  };
  for (const Case& c : cases) {
    PlayerRecord r = DevPlayer(4, 6, c.category);
    PR_SetI16(&r, PR_DEVELOPMENT_POINTS, c.points);
    PR_SetI8(&r, PR_MAJOR_ROSTER, c.major);
    coach[37] = static_cast<u8>(static_cast<i8>(c.c));
    TestCoaches_Load({coach});
    Coaching(c.coaching);
    EXPECT_NEAR(Progress_GrowthFactor(&r, c.steps), c.factor, 1e-5f)
        << c.points << " points, c " << c.c << ", category " << c.category;
  }
}

// With 11,000 points F = 0: the scaled ratings stay while stamina, 257-260,
// 86, 87, 328 and 329 still move (a double year, archetype 28).
TEST_F(ProgressStepsTest, WithoutGrowthTheUnscaledPitchingRatingsStillMove) {
  PlayerRecord r = DevPlayer(1, 28, 12);
  PR_SetI16(&r, PR_DEVELOPMENT_POINTS, 11000);
  const PlayerRecord before = r;
  // p = 100; 328 + (0 + 2 % 3), 329 + (0 + 2 % 3), 86 + (-1 + 4 % 5), 87 + (-1 + 0 % 5).
  Pitcher(&r, 1, {99, 2, 2, 4, 0});
  EXPECT_EQ(Field(r, PR_STAMINA), 82);  // 2 x 1 x 1
  for (u16 at : {PR_PITCH_RATING_2, PR_PITCH_RATING_3, PR_PITCH_RATING_4, PR_PITCH_RATING_5}) EXPECT_EQ(Field(r, at), 52);
  EXPECT_EQ(Field(r, PR_PITCH_RATING_6), 52);
  EXPECT_EQ(Field(r, PR_PITCH_RATING_7), 52);
  EXPECT_EQ(Field(r, PR_PITCH_RATING_0), 53);
  EXPECT_EQ(Field(r, PR_PITCH_RATING_1), 49);
  for (const auto& slot : PLAYER_PITCH_SLOTS)
    for (i32 field : {PSF_SPEED, PSF_MOVEMENT, PSF_CONTROL}) EXPECT_EQ(Field(r, slot[field]), Field(before, slot[field]));
}

// Over seeded runs of growth and decline: speeds inside their types'
// ranges (one outside is clamped back), stamina within 30..127, every
// rating within 0..100.
TEST_F(ProgressStepsTest, StepsKeepSpeedsStaminaAndRatingsInTheirRanges) {
  for (int i = 0; i < 3000; ++i) {
    PlayerRecord r = DevPlayer(1, 28 + i % 3, 1 + i % 12);
    const auto& fast = PLAYER_PITCH_SLOTS[0];
    if (i % 3 == 0) PR_SetI8(&r, fast[PSF_SPEED], 120);  // outside its range
    PR_SetI8(&r, PR_STAMINA, i % 2 ? 127 : 30);
    for (u16 at : {PR_PITCH_RATING_0, PR_PITCH_RATING_6, PR_PITCH_RATING_7}) PR_SetI8(&r, at, i % 2 ? 100 : 0);
    const i32 steps = i % 13 - 6;
    Progress_PitcherDevelopmentStep(&r, steps);
    ASSERT_GE(Field(r, PR_STAMINA), 30);
    ASSERT_LE(Field(r, PR_STAMINA), 127);
    for (const auto& slot : PLAYER_PITCH_SLOTS) {
      const i32 type = Field(r, slot[PSF_TYPE]);
      if (type < 0) continue;
      f32 lo = 0.0f, hi = 0.0f;
      Pitcher_GetPitchSpeedRange(type, &lo, &hi);
      ASSERT_GE(Field(r, slot[PSF_SPEED]), static_cast<i32>(lo)) << "steps " << steps;
      ASSERT_LE(Field(r, slot[PSF_SPEED]), static_cast<i32>(hi)) << "steps " << steps;
      for (i32 field : {PSF_MOVEMENT, PSF_CONTROL}) {
        ASSERT_GE(Field(r, slot[field]), 0);
        ASSERT_LE(Field(r, slot[field]), 100);
      }
    }
    for (u16 at : {PR_PITCH_RATING_0, PR_PITCH_RATING_1, PR_PITCH_RATING_6, PR_PITCH_RATING_7}) {
      ASSERT_GE(Field(r, at), 0);
      ASSERT_LE(Field(r, at), 100);
    }
  }
}

TEST_F(ProgressStepsTest, TheStepsRecomputeTheOverallWhereTheyShould) {
  PlayerRecord pitcher = DevPlayer(1, 29, 7);
  PR_SetI8(&pitcher, PR_OVERALL, 7);
  Progress_HitterDevelopmentStep(&pitcher, 2);
  EXPECT_EQ(Field(pitcher, PR_OVERALL), 7);  // the hitter step leaves a pitcher's overall
  Progress_PitcherDevelopmentStep(&pitcher, 2);
  EXPECT_EQ(Field(pitcher, PR_OVERALL), Rating_PitcherOverall(&pitcher));
  PlayerRecord derived = pitcher;
  PlayerGen_DerivePitcherFields(&derived);
  EXPECT_EQ(Field(pitcher, PR_WALK_FACTOR), Field(derived, PR_WALK_FACTOR));
  EXPECT_EQ(Field(pitcher, PR_STRIKEOUT_FACTOR), Field(derived, PR_STRIKEOUT_FACTOR));

  PlayerRecord hitter = DevPlayer(8, 22, 7);
  PR_SetI8(&hitter, PR_OVERALL, 7);
  Progress_PitcherDevelopmentStep(&hitter, 2);  // not a pitcher: nothing
  EXPECT_EQ(Field(hitter, PR_OVERALL), 7);
  Progress_HitterDevelopmentStep(&hitter, 2);
  EXPECT_EQ(Field(hitter, PR_OVERALL), Rating_HitterOverall(&hitter));
}

// A record from outside: a category outside 1..12 reads the nearest, an
// archetype outside the tables the position's most common one, a pitch
// type outside 0..16 is an empty slot.
TEST_F(ProgressStepsTest, BytesOutsideTheTablesReadTheNearestRow) {
  struct Case {
    i32 position, archetype, category;
    i32 hitterArchetype, pitcherArchetype, categoryRead;
  };
  const Case cases[] = {
      {2, -5, 0, 2, 30, 1},     {3, 77, 99, 5, 30, 12},   {4, 31, -128, 6, 30, 1},  {5, -1, 13, 12, 30, 12},
      {6, 40, 6, 13, 30, 6},    {7, 99, 6, 20, 30, 6},    {8, -9, 6, 23, 30, 6},    {9, 127, 6, 24, 30, 6},
      {1, -3, 6, 30, 30, 6},    {1, 12, 6, 12, 30, 6},    {1, 28, 6, 28, 28, 6},    {0, -1, 6, 30, 30, 6},
      {-7, 50, 6, 30, 30, 6},
  };
  for (const Case& c : cases) {
    PlayerRecord r = DevPlayer(c.position, c.archetype, c.category);
    EXPECT_EQ(Progress_HitterArchetypeOf(&r), c.hitterArchetype) << c.position << "/" << c.archetype;
    EXPECT_EQ(Progress_PitcherArchetypeOf(&r), c.pitcherArchetype) << c.position << "/" << c.archetype;
    EXPECT_EQ(Progress_CategoryOf(&r), c.categoryRead) << c.category;
  }
  PlayerRecord r = DevPlayer(1, 99, 0);
  const auto& odd = PLAYER_PITCH_SLOTS[2];
  PR_SetI8(&r, odd[PSF_TYPE], 20);
  PR_SetI8(&r, odd[PSF_SPEED], -40);
  for (int i = 0; i < 50; ++i) {
    Progress_HitterDevelopmentStep(&r, 6);
    Progress_PitcherDevelopmentStep(&r, 6);
  }
  EXPECT_EQ(Field(r, odd[PSF_SPEED]), -40);  // skipped like an empty slot
}

}  // namespace
