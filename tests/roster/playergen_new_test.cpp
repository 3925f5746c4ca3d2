// New players in place: what a regenerated slot keeps and clears (its
// history chain, even a damaged one), the development profile's ranges and
// shares over seeded players, the youth steps by age, the pitchers' roles
// and stamina, the uniform digits and a regenerated coach.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "../league/league_support.h"
#include "base/rand.h"
#include "franchise/payroll.h"
#include "franchise/staff.h"
#include "league/statsdb.h"
#include "roster/playergen.h"
#include "roster/playergen_local.h"
#include "roster/progress.h"

namespace playergen_new_test {

i32 At(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }

// A slot of the league as it was: a hitter or pitcher of team 7 with a
// past, lineup places, marks and appearance codes.
PlayerRecord Slot(i32 position, char role) {
  PlayerRecord r{};
  for (u32 k = 0; k < PLAYER_RECORD_SIZE; ++k) r.bytes[k] = static_cast<u8>(k * 7 + 3);
  PR_SetI8(&r, PR_POSITION, position);
  PR_SetI8(&r, PR_TEAM, 7);
  PR_SetText(&r, PR_NAME, 24, "Old Name");
  PR_SetI8(&r, PR_STAFF_ROLE, role);
  PR_SetI8(&r, PR_PITCHER_TYPE, role);
  PR_SetI16(&r, PR_HISTORY_HEAD, 0);
  return r;
}

class PlayerGenNewTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    Rand_Seed(&gRandSecond, 120);
  }
};

TEST_F(PlayerGenNewTest, YouthStepsAndUniformDigits) {
  struct Case {
    i32 age, p, steps;
  } const cases[] = {
      // age p steps   (a = age - 17: 2a >= p gives -4, 7a >= p -5, else -6)
      {18, 2, -4}, {18, 3, -5}, {18, 7, -5}, {18, 8, -6},  {23, 12, -4},
      {23, 13, -5}, {23, 42, -5}, {23, 43, -6}, {20, 100, -6},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerGen_YouthStepsFor(c.age, c.p), c.steps) << c.age << " " << c.p;
  struct Uniform {
    i32 n;
    char tens, ones;
  } const uniforms[] = {{7, '0', '7'}, {60, '6', '0'}, {1, '0', '1'}, {10, '1', '0'}};
  for (const Uniform& u : uniforms) {
    PlayerRecord r{};
    PlayerGen_SetUniformNumber(&r, u.n);
    EXPECT_EQ(PR_GetChar(&r, PR_UNIFORM), u.tens) << u.n;
    EXPECT_EQ(PR_GetChar(&r, PR_UNIFORM + 1), u.ones) << u.n;
  }
}

TEST_F(PlayerGenNewTest, ClearsThePastAndKeepsTheSlot) {
  PlayerTable t;
  t.Add(1, 6, 7);
  Load(t);
  PlayerRecord* p = ById(1);
  *p = Slot(6, 'R');
  PR_SetI16(p, PR_PLAYER_ID, 1);
  // A damaged chain: 5 -> 9 -> 5 ..., each entry dated.
  u8* area = StatsDB_GetHistoryArea();
  ASSERT_NE(area, nullptr);
  for (i32 index : {5, 9, 11}) std::memset(area + index * STATS_HISTORY_ENTRY_SIZE, 0x5A, STATS_HISTORY_ENTRY_SIZE);
  WriteLE16(area + 5 * STATS_HISTORY_ENTRY_SIZE, 9);
  WriteLE16(area + 9 * STATS_HISTORY_ENTRY_SIZE, 5);
  PR_SetI16(p, PR_HISTORY_HEAD, 5);
  const PlayerRecord before = *p;
  PlayerGen_NewPlayer(p, 0, 0);
  for (i32 index : {5, 9}) {
    for (u32 k = 0; k < STATS_HISTORY_ENTRY_SIZE; ++k)
      ASSERT_EQ(area[index * STATS_HISTORY_ENTRY_SIZE + k], 0) << index << " " << k;
  }
  EXPECT_EQ(area[11 * STATS_HISTORY_ENTRY_SIZE], 0x5A) << "another chain's entry stays";
  EXPECT_EQ(PR_GetI16(p, PR_HISTORY_HEAD), 0);
  for (u32 at = PR_ARCH_GAMES; at <= PR_ARCH_SB_OR_INNINGS; at += 2) EXPECT_EQ(PR_GetI16(p, at), 0) << at;
  for (u32 at : {PR_ARCHIVED_SEASONS, PR_STREAK, PR_TEAM_MOOD_A, PR_TEAM_MOOD_B}) EXPECT_EQ(At(p, at), 0) << at;
  EXPECT_EQ(PR_GetI16(p, PR_SALARY), 0);
  EXPECT_EQ(PR_GetI16(p, PR_ALLSTAR_VOTES), 0);
  for (u32 v = 0; v < 4; ++v) {
    EXPECT_EQ(PR_GetI16(p, PR_PARTNER + 2 * v), -1);
    EXPECT_EQ(At(p, PR_PARTNER_SHARE + v), 0);
  }
  EXPECT_EQ(At(p, PR_GENERATED), 1);
  EXPECT_EQ(At(p, PR_MAJOR_ROSTER), 1);
  EXPECT_GE(At(p, PR_AGE), 18);
  EXPECT_LE(At(p, PR_AGE), 23);
  EXPECT_EQ(At(p, PR_POTENTIAL), Progress_ProjectOverall(p, At(p, PR_GROWTH_STOP_AGE) - At(p, PR_AGE)));
  EXPECT_EQ(PR_GetI16(p, PR_WORTH),
            static_cast<i32>(PR_IsPitcher(p) ? Payroll_ComputePitcherWorth(p) : Payroll_ComputeHitterWorth(p)))
      << "the finances' worth";
  // What the slot keeps: position, team, name without the flag, id, the
  // season's statistics, contract, role letters, the appearance codes the
  // generators leave and the head.
  for (u32 at : {u32{PR_POSITION}, u32{PR_TEAM}, u32{PR_PLAYER_ID}, u32{PR_PLAYER_ID} + 1, u32{PR_CONTRACT_YEARS},
                 u32{PR_STAFF_ROLE}, u32{PR_PITCHER_TYPE}, u32{PR_HEAD_INDEX}, u32{PR_HEAD_INDEX} + 1,
                 u32{PR_LOOK_SKIN_TONE}, u32{PR_LOOK_GLOVE}, u32{PR_LOOK_MASK}, u32{PR_SELECTABLE_HEAD},
                 u32{PR_RESIGN_ATTITUDE}, u32{PR_CONFIDENCE}})
    EXPECT_EQ(p->bytes[at], before.bytes[at]) << at;
  for (u32 at = PR_GAMES; at <= PR_SACRIFICES; ++at) EXPECT_EQ(p->bytes[at], before.bytes[at]) << at;
  EXPECT_STREQ(PR_GetText(p, PR_NAME), "Old Name");
}

TEST_F(PlayerGenNewTest, MinorLeaguePitcherAndStaminaByRole) {
  PlayerRecord p = Slot(1, 'M');
  PlayerGen_NewPlayer(&p, 1, 0);
  EXPECT_EQ(PR_GetChar(&p, PR_STAFF_ROLE), 'R');
  EXPECT_EQ(At(&p, PR_MAJOR_ROSTER), 0);
  EXPECT_EQ(PR_GetChar(&p, PR_PITCHER_TYPE), 'M');
  // Drawn by the 'M' at byte 242 (40..60); the youth steps then move it by
  // at most 6 either way.
  EXPECT_GE(At(&p, PR_STAMINA), 40 - 6);
  EXPECT_LE(At(&p, PR_STAMINA), 60 + 6);
  // Stamina by the natural role before the youth steps, then at most a
  // step's worth either way; a starter can pass 100, never 127.
  struct Case {
    char role;
    i32 lo, hi;
  } const cases[] = {{'S', 80, 127}, {'L', 50, 70}, {'M', 40, 60}, {'U', 30, 50}};
  for (const Case& c : cases) {
    i32 most = 0, least = 200;
    for (i32 k = 0; k < 400; ++k) {
      PlayerRecord q = Slot(1, c.role);
      PlayerGen_NewPlayer(&q, 0, 0);
      most = std::max(most, At(&q, PR_STAMINA));
      least = std::min(least, At(&q, PR_STAMINA));
    }
    EXPECT_GE(least, std::max(30, c.lo - 6)) << c.role;
    EXPECT_LE(most, std::min(127, c.hi + 6)) << c.role;
    if (c.role == 'S') {
      EXPECT_GT(most, 100);
    }
  }
}

// Over 10,000 seeded players: the development profile within its ranges,
// the categories' shares and the youth steps' shares by age.
TEST_F(PlayerGenNewTest, ProfileSharesOverManyPlayers) {
  const i32 n = 10000;
  i32 categories[13] = {};
  i32 byAge[6][3] = {}, ages[6] = {};
  for (i32 k = 0; k < n; ++k) {
    PlayerRecord p = Slot(2 + k % 8, 'R');
    PlayerGen_NewPlayer(&p, 0, 0);
    const i32 category = At(&p, PR_DEVELOPMENT_GRADE), peak = At(&p, PR_GROWTH_STOP_AGE);
    const i32 decline = At(&p, PR_DECLINE_AGE), age = At(&p, PR_AGE);
    ASSERT_TRUE(category >= 1 && category <= 12) << category;
    ASSERT_TRUE(peak >= 28 && peak <= 33) << peak;
    ASSERT_TRUE(decline >= 30 && decline <= 36 && decline >= peak) << peak << " " << decline;
    ASSERT_TRUE(age >= 18 && age <= 23) << age;
    const i32 points = PR_GetI16(&p, PR_DEVELOPMENT_POINTS);
    ASSERT_TRUE(points == 1000 || points == 2000 || points == 3000) << points;
    ++categories[category];
    ++ages[age - 18];
    ++byAge[age - 18][3 - points / 1000];
  }
  const f32 kShares[12] = {11, 11, 10, 10, 9, 9, 8, 8, 7, 6, 6, 5};
  for (i32 c = 1; c <= 12; ++c)
    EXPECT_NEAR(100.0f * static_cast<f32>(categories[c]) / n, kShares[c - 1], 1.5f) << "category " << c;
  // Steps -4, -5, -6 (points 3000, 2000, 1000) by age.
  const f32 kYouth[6][3] = {{2, 5, 93}, {4, 10, 86}, {6, 15, 79}, {8, 20, 72}, {10, 25, 65}, {12, 30, 58}};
  for (i32 a = 0; a < 6; ++a) {
    ASSERT_GT(ages[a], 1200) << "age " << a + 18;
    for (i32 s = 0; s < 3; ++s)
      EXPECT_NEAR(100.0f * static_cast<f32>(byAge[a][s]) / static_cast<f32>(ages[a]), kYouth[a][s], 2.5f)
          << "age " << a + 18 << " steps " << -4 - s;
  }
}

TEST_F(PlayerGenNewTest, ACategoryTableOfDraws) {
  struct Case {
    i32 q, category;
  } const cases[] = {{0, 1},  {10, 1}, {11, 2}, {21, 2},  {22, 3},  {31, 3},  {32, 4},  {42, 5},
                     {51, 6}, {60, 7}, {68, 8}, {76, 9},  {82, 9},  {83, 10}, {89, 11}, {94, 11}, {95, 12}, {99, 12}};
  for (const Case& c : cases) EXPECT_EQ(PlayerGen_CategoryFor(c.q), c.category) << c.q;
}

TEST_F(PlayerGenNewTest, RegeneratedCoach) {
  u8 coach[COACH_RECORD_SIZE];
  for (u32 k = 0; k < COACH_RECORD_SIZE; ++k) coach[k] = static_cast<u8>(k + 1);
  coach[COACH_TEAM] = 12;
  coach[COACH_PITCHING] = 70;
  coach[COACH_BATTING] = 55;
  coach[COACH_SEASONS_FREE] = 4;
  u8 before[COACH_RECORD_SIZE];
  std::memcpy(before, coach, sizeof coach);
  PlayerGen_RegenerateCoach(coach);
  EXPECT_EQ(static_cast<i8>(coach[COACH_TEAM]), -1);
  EXPECT_EQ(coach[COACH_PITCHING], 49);
  EXPECT_EQ(coach[COACH_BATTING], 38);
  EXPECT_EQ(coach[COACH_SEASONS_FREE], 0);
  EXPECT_GE(coach[COACH_AGE], 30);
  EXPECT_LE(coach[COACH_AGE], 44);
  EXPECT_LE(std::strlen(reinterpret_cast<const char*>(coach)), 17u);
  for (u32 k = 19; k < COACH_RECORD_SIZE; ++k) {
    if (k == COACH_PITCHING || k == COACH_BATTING || k == COACH_AGE || k == COACH_SEASONS_FREE) continue;
    EXPECT_EQ(coach[k], before[k]) << k;
  }
}

}  // namespace playergen_new_test
