// A player's year: the points by age and coaching, the extra lost step,
// the aging draws against the ranges written out here, the marks' chances
// by age, the projection on a copy, the injury's cost, the scouted
// category and the average age of a club.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "../league/league_support.h"
#include "base/rand.h"
#include "franchise/franchise.h"
#include "franchise/staff.h"
#include "coach_table.h"
#include "roster/progress_local.h"
#include "roster/rating.h"

namespace progress_age_test {

i32 At(const PlayerRecord& r, u32 at) { return PR_GetI8(&r, at); }

// A major leaguer of team 4, every rating 50, category 6, archetype 0;
// peak-start 28, decline 33.
PlayerRecord Grown(i32 position, i32 age) {
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, position);
  PR_SetI8(&r, PR_TEAM, 4);
  PR_SetI8(&r, PR_MAJOR_ROSTER, 1);
  PR_SetI8(&r, PR_AGE, age);
  PR_SetI8(&r, PR_GROWTH_STOP_AGE, 28);
  PR_SetI8(&r, PR_DECLINE_AGE, 33);
  PR_SetI8(&r, PR_DEVELOPMENT_GRADE, 6);
  PR_SetI8(&r, PR_ARCHETYPE, position == 1 ? 30 : 0);
  for (u32 at = 57; at < 62; ++at) PR_SetI8(&r, at, 50);
  for (u32 at : {96u, 97u, 98u, 99u, 100u, 102u, 105u, 106u, 117u, 119u, 120u, 121u, 122u, 123u, 152u, 188u, 251u, 252u, 253u,
                 254u, 255u, 256u, 257u, 258u, 259u, 260u, 261u, 306u, 307u, 328u, 329u, 86u, 87u})
    PR_SetI8(&r, at, 50);
  PR_SetI16(&r, PR_PHYSICAL_MEASURE, 200);
  PR_SetI8(&r, PR_STAMINA, 80);
  for (const auto& slot : PLAYER_PITCH_SLOTS) PR_SetI8(&r, slot[PSF_TYPE], -1);
  if (position == 1) {
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][PSF_TYPE], 0);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][PSF_SPEED], 90);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][PSF_CONTROL], 60);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][PSF_MOVEMENT], 60);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][PSF_USAGE], 100);
  }
  Rating_RecomputeOverall(&r);
  return r;
}

// Puts club 4's coaches in the coach table: the batting coach, the pitching
// coach and, when given, the minor-league manager.
void SetClubCoaches(u8* batting, u8* pitching, u8* minors) {
  std::vector<const u8*> coaches;
  for (auto [coach, role] : {std::pair{batting, 'B'}, std::pair{pitching, 'P'}, std::pair{minors, 'M'}}) {
    if (!coach) continue;
    coach[COACH_TEAM] = 4;
    coach[COACH_ROLE] = static_cast<u8>(role);
    coaches.push_back(coach);
  }
  TestCoaches_Load(coaches);
}

class ProgressAgeTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    Rand_Seed(&gRandSecond, 108);
  }
  void TearDown() override {
    CoachDB_Clear();
    GMCareer_Detach();
    LeagueTest::TearDown();
  }
};

TEST_F(ProgressAgeTest, YearPointsByAgeClampedToTheTables) {
  struct Case {
    i32 age, peak, decline, points;
  } const cases[] = {
      // age peak decline points
      {28, 28, 33, 0},      // at the peak-start age: no growth
      {27, 28, 33, 500},    // one year younger
      {14, 28, 33, 1000},   // 14 years before
      {3, 28, 33, 1000},    // 25 years before: the table's last year
      {33, 28, 33, 0},      // at the decline age
      {40, 33, 33, -1000},  // 7 years past
      {47, 28, 30, -1500},  // 17 years past: the table's last year
      {30, 28, 33, 0},      // between the two
  };
  for (const Case& c : cases)
    EXPECT_EQ(Progress_YearPoints(c.age, c.peak, c.decline), c.points) << c.age << " " << c.peak << " " << c.decline;
}

TEST_F(ProgressAgeTest, CoachFactorByRosterAgeAndCoach) {
  u8 batting[COACH_RECORD_SIZE] = {}, pitching[COACH_RECORD_SIZE] = {}, minors[COACH_RECORD_SIZE] = {};
  batting[COACH_BATTING] = 80;
  pitching[COACH_PITCHING] = 60;
  minors[COACH_PITCHING] = 40;
  minors[COACH_BATTING] = 20;
  PlayerRecord hitter = Grown(2, 25);
  EXPECT_FLOAT_EQ(Progress_CoachFactor(&hitter), 1.0f);  // no coaches
  SetClubCoaches(batting, pitching, nullptr);
  EXPECT_FLOAT_EQ(Progress_CoachFactor(&hitter), 1.0f);  // a post still vacant
  SetClubCoaches(batting, pitching, minors);
  struct Case {
    i32 position, age, major;
    f32 factor;
  } const cases[] = {
      // pos age major factor
      {2, 25, 1, 1.0f + 0.15f * 0.8f},  // young: the batting coach
      {1, 28, 1, 1.0f + 0.15f * 0.6f},  // at the peak-start age: the pitching coach
      {2, 30, 1, 1.0f},                 // between
      {2, 33, 1, 0.9f + 0.1f * 0.8f},   // at the decline age
      {1, 36, 1, 0.9f + 0.1f * 0.6f},
      {1, 25, 0, 0.9f + 0.35f * 0.4f},  // minors: the manager's pitching rating
      {2, 36, 0, 0.9f + 0.35f * 0.2f},  // and his batting rating
  };
  for (const Case& c : cases) {
    PlayerRecord p = Grown(c.position, c.age);
    PR_SetI8(&p, PR_MAJOR_ROSTER, c.major);
    EXPECT_FLOAT_EQ(Progress_CoachFactor(&p), c.factor) << c.position << " " << c.age << " " << c.major;
  }
  // A career whose coaching option is on, in its first season: blank
  // coaches of zeros.
  std::vector<u8> career(52116, 0);
  career[GMCAREER_COACHING_OPTION] = 1;
  GMCareer_Attach(career.data());
  PlayerRecord minor = Grown(2, 25);
  PR_SetI8(&minor, PR_MAJOR_ROSTER, 0);
  EXPECT_FLOAT_EQ(Progress_CoachFactor(&minor), 0.9f);
  EXPECT_FLOAT_EQ(Progress_CoachFactor(&hitter), 1.0f);
}

TEST_F(ProgressAgeTest, YearlyPointsScaledByTheCoachAndStepsTaken) {
  u8 batting[COACH_RECORD_SIZE] = {}, pitching[COACH_RECORD_SIZE] = {}, minors[COACH_RECORD_SIZE] = {};
  batting[COACH_BATTING] = 100;
  SetClubCoaches(batting, pitching, minors);
  // One year before the peak: 500 x 1.15 = 575, no step crossed, nothing
  // else moves.
  PlayerRecord p = Grown(2, 27);
  PR_SetI16(&p, PR_DEVELOPMENT_POINTS, 1000);
  const PlayerRecord before = p;
  Progress_YearlyRatingChanges(&p);
  EXPECT_EQ(PR_GetI16(&p, PR_DEVELOPMENT_POINTS), 1575);
  PR_SetI16(&p, PR_DEVELOPMENT_POINTS, 1000);
  EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
  // At the peak: nothing at all.
  PlayerRecord peak = Grown(2, 28);
  PR_SetI16(&peak, PR_DEVELOPMENT_POINTS, 1999);
  const PlayerRecord peakBefore = peak;
  Progress_YearlyRatingChanges(&peak);
  EXPECT_EQ(std::memcmp(&peak, &peakBefore, sizeof peak), 0);
  // A crossed thousand takes a step: 5 x 1000 + 575 reaches the sixth.
  PlayerRecord grows = Grown(2, 27);
  PR_SetI16(&grows, PR_DEVELOPMENT_POINTS, 5500);
  Progress_YearlyRatingChanges(&grows);
  EXPECT_EQ(PR_GetI16(&grows, PR_DEVELOPMENT_POINTS), 6075);
  EXPECT_NE(std::memcmp(&grows, &before, sizeof grows), 0);
}

// A 40-year-old whose decline age is 33 loses 1000 points, crossing a
// thousand: one more step (and 1000 points) is lost by 5 % of pitchers and
// 2 % of hitters.
TEST_F(ProgressAgeTest, ALossMayCostAnExtraStep) {
  struct Case {
    i32 position;
    f32 share;
  } const cases[] = {{1, 0.05f}, {2, 0.02f}};
  for (const Case& c : cases) {
    const i32 n = 8000;
    i32 extra = 0;
    for (i32 k = 0; k < n; ++k) {
      PlayerRecord p = Grown(c.position, 40);
      PR_SetI8(&p, PR_GROWTH_STOP_AGE, 30);
      PR_SetI16(&p, PR_DEVELOPMENT_POINTS, 1500);
      Progress_YearlyRatingChanges(&p);
      const i32 points = PR_GetI16(&p, PR_DEVELOPMENT_POINTS);
      ASSERT_TRUE(points == 500 || points == -500) << points;
      extra += points == -500;
    }
    EXPECT_NEAR(static_cast<f32>(extra) / n, c.share, 0.01f) << c.position;
  }
}

// The ten draws in their order against the ranges of age 36 written out
// here, from a second generator with the same seed.
TEST_F(ProgressAgeTest, PhysicalAgingDrawsInOrder) {
  PlayerRecord p = Grown(2, 36);
  PR_SetI8(&p, PR_LOOK_ELBOW, 'Y');
  PR_SetI8(&p, PR_LOOK_SHIN_GUARD, 'B');
  PR_SetI8(&p, PR_RATING_306, 60);
  PR_SetI8(&p, PR_RATING_307, 80);
  Rand_Seed(&gRandSecond, 36);
  RandGen mirror{};
  Rand_Seed(&mirror, 36);
  auto draw = [&](f32 lo, f32 hi) { return PlayerGen_UniformFloatOf(lo, hi, Rand_Int(&mirror)); };
  const f32 speed = draw(0.98f, 1.0f), b261 = draw(0.8f, 1.0f), b96 = draw(0.0f, 2.0f), b97 = draw(0.0f, 1.0f);
  const f32 weight = draw(1.0f, 1.01f), b123 = draw(0.85f, 0.95f), b122 = draw(0.85f, 0.95f);
  const f32 b307 = draw(0.85f, 0.95f), b306 = draw(0.85f, 0.95f), b117 = draw(0.85f, 0.95f);
  const i32 drift = Rand_Int(&mirror) % 3 - 2;  // marks held: no mark draws
  Progress_AgePhysicalRatings(&p);
  EXPECT_EQ(At(p, PR_BAT_RATING_2), static_cast<i32>(50.0f * speed));
  EXPECT_EQ(At(p, PR_BAT_RATING_4), static_cast<i32>(50.0f * b261));
  EXPECT_EQ(At(p, PR_INJURY_PRONE_0), static_cast<i32>(50.0f + b96));
  EXPECT_EQ(At(p, PR_INJURY_PRONE_1), static_cast<i32>(50.0f + b97));
  EXPECT_EQ(PR_GetI16(&p, PR_PHYSICAL_MEASURE), static_cast<i32>(200.0f * weight));
  EXPECT_EQ(At(p, PR_FIELD_RATING_6), static_cast<i32>(50.0f * b123));
  EXPECT_EQ(At(p, PR_FIELD_RATING_2), static_cast<i32>(50.0f * b122));
  const i32 new307 = static_cast<i32>(80.0f * b307), new306 = static_cast<i32>(60.0f * b306);
  EXPECT_EQ(At(p, PR_RATING_307), new307);
  EXPECT_EQ(At(p, PR_RATING_306), new306);
  EXPECT_EQ(At(p, PR_STEAL_AGGRESSION), static_cast<i32>(50.0f * b117));
  EXPECT_EQ(At(p, PR_BAT_RATING_5), static_cast<i32>(static_cast<f32>(new307) / 5.5f));
  EXPECT_EQ(At(p, PR_COACHED_ATTR_A), 900 / new306);
  EXPECT_EQ(At(p, PR_COACHED_ATTR_B), 50 + drift);
  EXPECT_EQ(At(p, PR_COACHED_ATTR_C), 100 - 900 / new306 - (50 + drift));
  // Byte 306 below 19 gives 105 = 50.
  PlayerRecord low = Grown(2, 20);
  PR_SetI8(&low, PR_RATING_306, 18);
  Progress_AgePhysicalRatings(&low);
  EXPECT_EQ(At(low, PR_COACHED_ATTR_A), 50);
}

// The 'Y' and 'B' chances in per cent by age, written out.
TEST_F(ProgressAgeTest, AppearanceMarksByAge) {
  const i32 kY[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  const i32 kB[29] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  const i32 n = 3000;
  for (i32 age = 19; age <= 47; ++age) {
    i32 y = 0, b = 0;
    for (i32 k = 0; k < n; ++k) {
      PlayerRecord p = Grown(3, age);
      PR_SetI8(&p, PR_LOOK_ELBOW, 'N');
      PR_SetI8(&p, PR_LOOK_SHIN_GUARD, 'X');
      Progress_AgePhysicalRatings(&p);
      y += PR_GetChar(&p, PR_LOOK_ELBOW) == 'Y';
      b += PR_GetChar(&p, PR_LOOK_SHIN_GUARD) == 'B';
    }
    EXPECT_NEAR(100.0f * static_cast<f32>(y) / n, static_cast<f32>(kY[age - 19]), 2.5f) << "Y at " << age;
    EXPECT_NEAR(100.0f * static_cast<f32>(b) / n, static_cast<f32>(kB[age - 19]), 2.5f) << "B at " << age;
    if (kY[age - 19] == 0) {
      EXPECT_EQ(y, 0) << age;
    }
    if (kB[age - 19] == 0) {
      EXPECT_EQ(b, 0) << age;
    }
  }
}

TEST_F(ProgressAgeTest, PitcherAgingKeepsStaminaInItsRangeAndBackwardUndoes) {
  PlayerRecord old = Grown(1, 45);
  PR_SetI8(&old, PR_STAMINA, 31);
  for (i32 k = 0; k < 20; ++k) Progress_AgePitcherRatings(&old, 0);
  EXPECT_EQ(At(old, PR_STAMINA), 30);
  PlayerRecord young = Grown(1, 19);
  PR_SetI8(&young, PR_STAMINA, 120);
  for (i32 k = 0; k < 20; ++k) Progress_AgePitcherRatings(&young, 0);
  EXPECT_EQ(At(young, PR_STAMINA), 127);
  // The same seed forward and backward: every factor inverted, so the
  // speed comes back within a truncation.
  PlayerRecord p = Grown(1, 40);
  Rand_Seed(&gRandSecond, 7);
  Progress_AgePitcherRatings(&p, 0);
  const i32 slower = At(p, PLAYER_PITCH_SLOTS[0][PSF_SPEED]);
  EXPECT_LE(slower, 90);
  EXPECT_GE(slower, static_cast<i32>(90.0f * 0.97f));
  Rand_Seed(&gRandSecond, 7);
  Progress_AgePitcherRatings(&p, 1);
  EXPECT_GE(At(p, PLAYER_PITCH_SLOTS[0][PSF_SPEED]), slower);
  EXPECT_LE(At(p, PLAYER_PITCH_SLOTS[0][PSF_SPEED]), 90);
  EXPECT_EQ(At(p, PLAYER_PITCH_SLOTS[1][PSF_SPEED]), 0);  // an empty slot stays 0
}

TEST_F(ProgressAgeTest, ProjectionWorksOnACopy) {
  for (i32 position : {1, 6}) {
    PlayerRecord p = Grown(position, 24);
    PR_SetI16(&p, PR_DEVELOPMENT_POINTS, 1800);
    const PlayerRecord before = p;
    const RandGen stream = gRandSecond;
    EXPECT_EQ(Progress_ProjectOverall(&p, 0),
              position == 1 ? Rating_PitcherOverall(&p) : Rating_HitterOverall(&p));
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    // Four years of growth (800 + 700 + 600 + 500) cross two thousands:
    // the projection repeats and the record stays.
    const i32 ahead = Progress_ProjectOverall(&p, 4);
    EXPECT_EQ(Progress_ProjectOverall(&p, 4), ahead);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    EXPECT_EQ(std::memcmp(&gRandSecond, &stream, sizeof stream), 0) << "the caller's stream is put back";
    Progress_ComputePotential(&p);
    EXPECT_EQ(At(p, PR_POTENTIAL), ahead);
    EXPECT_EQ(Rating_GetPotential(&p), ahead);
  }
  // Past the peak-start age the potential is the overall.
  PlayerRecord grown = Grown(2, 30);
  PR_SetI8(&grown, PR_OVERALL, 77);
  Progress_ComputePotential(&grown);
  EXPECT_EQ(At(grown, PR_POTENTIAL), 77);
  i32 potential = 0;
  EXPECT_EQ(Progress_GetPotentialIfDeclining(&grown, &potential), 0);
  EXPECT_EQ(potential, 77);
  PR_SetI8(&grown, PR_AGE, 34);
  EXPECT_EQ(Progress_GetPotentialIfDeclining(&grown, &potential), 1);
  // Far outside the tables: a 47-year-old whose decline age is 30, and a
  // 16-year-old whose peak is 33, projected both ways.
  PlayerRecord far = Grown(1, 47);
  PR_SetI8(&far, PR_DECLINE_AGE, 30);
  PlayerRecord young = Grown(1, 16);
  PR_SetI8(&young, PR_GROWTH_STOP_AGE, 33);
  for (i32 years : {-20, -3, 3, 20}) {
    for (const PlayerRecord* r : {&far, &young}) {
      const i32 o = Progress_ProjectOverall(r, years);
      EXPECT_GE(o, 0);
      EXPECT_LE(o, 100);
    }
  }
}

TEST_F(ProgressAgeTest, InjuryLossBranches) {
  struct Case {
    i32 a, b, r;  // the draws
    i32 lost, categoryLoss;
  } const cases[] = {
      // a    b    r     lost  category
      {25, 40, 999, 999, 0},
      {25, 5, 0, 0, 1},
      {26, 30, 2000, 3000, 0},
      {26, 30, 2001, 1000, 0},  // r % 2001
      {99, 6, 17, 1017, 2},
      {99, 31, 555, 0, 0},
      {99, 7, 5, 1005, 0},
  };
  for (const Case& c : cases) {
    for (i32 category : {6, 1}) {
      PlayerRecord p = Grown(2, 25);
      PR_SetI8(&p, PR_DEVELOPMENT_GRADE, category);
      PR_SetI16(&p, PR_DEVELOPMENT_POINTS, 4000);
      const i32 chosen[3] = {c.a, c.b, c.r};
      PlayerGenDraws draws{chosen, 3};
      Progress_InjuryLossWith(&p, draws);
      EXPECT_EQ(PR_GetI16(&p, PR_DEVELOPMENT_POINTS), 4000 - c.lost) << c.a << " " << c.b << " " << c.r;
      const i32 expected = category - c.categoryLoss < 1 ? 1 : category - c.categoryLoss;
      EXPECT_EQ(At(p, PR_DEVELOPMENT_GRADE), expected) << c.a << " " << c.b << " " << category;
    }
  }
}

// "Abcdef": name bytes 3-8 add to 565; overall 60; category 6.
TEST_F(ProgressAgeTest, ScoutedCategoryBySkill) {
  PlayerRecord p = Grown(2, 25);
  PR_SetText(&p, PR_NAME, 24, "Abcdef Ghi");
  PR_SetI8(&p, PR_OVERALL, 60);
  struct Case {
    i32 skill, category, seen;
  } const cases[] = {
      // skill category seen   ((565 + k + 60 + 82734689) mod 101)
      {10, 6, 7},  // 63: 6 - 4 + 8 x 0.63
      {19, 6, 7},  // 72
      {20, 6, 7},  // 73: 6 - 3 + 6 x 0.73
      {49, 6, 3},  // 1
      {49, 1, 1},  // below 1: clamped
      {50, 6, 4},  // 2: 6 - 2 + 4 x 0.02
      {69, 6, 4},  // 21
      {70, 6, 5},  // 22: 6 - 1 + 2 x 0.22
      {89, 6, 5},  // 41
      {90, 6, 6},  // the true category
      {95, 6, 6},
      {95, 14, 12},  // a category from outside reads the nearest
      {95, 0, 1},
  };
  for (const Case& c : cases) {
    PR_SetI8(&p, PR_DEVELOPMENT_GRADE, c.category);
    EXPECT_EQ(Progress_ScoutedCategoryWith(&p, c.skill), c.seen) << c.skill << " " << c.category;
  }
  // Without scouting: the category within 1..12.
  PR_SetI8(&p, PR_DEVELOPMENT_GRADE, 13);
  EXPECT_EQ(Progress_GetScoutedCategory(&p), 12);
}

TEST_F(ProgressAgeTest, ProgressIsCurrentMinusLastYear) {
  // A hitter of 40 past his decline: a year back he had a step more.
  PlayerRecord p = Grown(7, 40);
  PR_SetI8(&p, PR_DECLINE_AGE, 30);
  PR_SetI16(&p, PR_DEVELOPMENT_POINTS, 100);
  Rating_RecomputeOverall(&p);
  const i32 past = Progress_ProjectOverall(&p, -1);
  EXPECT_EQ(Progress_GetPlayerProgress(&p, 0), At(p, PR_OVERALL) - past);
  EXPECT_EQ(Progress_GetPlayerProgress(&p, 35), At(p, PR_OVERALL) - past);
  EXPECT_LT(Progress_GetPlayerProgress(&p, 0), 0);
}

TEST_F(ProgressAgeTest, AverageAgeOfAClub) {
  PlayerTable t;
  PR_SetI8(&t.Add(1, 1, 4), PR_AGE, 25);
  PR_SetI8(&t.Add(2, 2, 4), PR_AGE, 30);
  PR_SetI8(&t.Add(3, 3, 5), PR_AGE, 40);
  Load(t);
  EXPECT_EQ(Roster_GetAverageAge(4), 27);
  EXPECT_EQ(Roster_GetAverageAge(5), 40);
  EXPECT_EQ(Roster_GetAverageAge(6), 0);
}

}  // namespace progress_age_test
