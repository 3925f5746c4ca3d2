// The draws behind player generation: the uniform and normal draws with
// chosen draws, the normal draw's moments over a seeded run, the bounded
// setters with the batting hand's shift, the percent setters, and every
// row of the generators' tables.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/rand.h"
#include "roster/playergen.h"
#include "roster/playergen_local.h"

namespace {

TEST(PlayerGenDrawTest, ClampsAndTheUniformDrawAtItsEnds) {
  EXPECT_EQ(PlayerGen_ClampRating(-1), 0);
  EXPECT_EQ(PlayerGen_ClampRating(101), 100);
  EXPECT_EQ(PlayerGen_ClampRating(57), 57);
  EXPECT_EQ(PlayerGen_Clamp(29, 30, 127), 30);
  EXPECT_EQ(PlayerGen_Clamp(128, 30, 127), 127);
  EXPECT_EQ(PlayerGen_Clamp(64, 30, 127), 64);
  EXPECT_EQ(PlayerGen_UniformFloatOf(2.0f, 5.0f, 0), 2.0f);
  EXPECT_EQ(PlayerGen_UniformFloatOf(2.0f, 5.0f, RAND_INT_MAX), 5.0f);
  EXPECT_EQ(PlayerGen_UniformFloatOf(-1.0f, 2.0f, 65536), 0.5f);
}

TEST(PlayerGenDrawTest, ThePolarMethodRefusesPairsOutsideTheCircleAndTheCentre) {
  f32 value = 123.0f;
  // u = v = 0: s = 0 is drawn again like s >= 1.
  EXPECT_EQ(PlayerGen_GaussianOf(65536, 65536, &value), 0);
  EXPECT_EQ(PlayerGen_GaussianOf(RAND_INT_MAX, 65536, &value), 0);  // s = 1
  EXPECT_EQ(PlayerGen_GaussianOf(0, 0, &value), 0);                 // s = 2
  EXPECT_EQ(value, 123.0f);
  // u = 0.5, v = 0: 0.5 x sqrt(-2 ln 0.25 / 0.25) = 1.66511.
  ASSERT_EQ(PlayerGen_GaussianOf(98304, 65536, &value), 1);
  EXPECT_NEAR(value, 1.66511f, 1e-5f);
  // Only the value of u is returned.
  ASSERT_EQ(PlayerGen_GaussianOf(65536, 98304, &value), 1);
  EXPECT_EQ(value, 0.0f);
}

TEST(PlayerGenDrawTest, NormalDrawsHaveMeanZeroAndDeviationOne) {
  Rand_Seed(&gRandSecond, 20240611);
  constexpr int kDraws = 100000;
  f64 sum = 0, squares = 0;
  for (int i = 0; i < kDraws; ++i) {
    const f64 x = PlayerGen_Gaussian();
    sum += x;
    squares += x * x;
  }
  const f64 mean = sum / kDraws;
  EXPECT_NEAR(mean, 0.0, 0.01);
  EXPECT_NEAR(std::sqrt(squares / kDraws - mean * mean), 1.0, 0.01);
}

TEST(PlayerGenDrawTest, ABoundedDrawStoresOnlyValuesWithinItsBounds) {
  Rand_Seed(&gRandSecond, 7);
  PlayerRecord r{};
  std::set<i32> seen;
  for (int i = 0; i < 5000; ++i) {
    PlayerGen_DrawField102(&r, 1, 2, 3, 1);
    seen.insert(PR_GetI8(&r, PR_BUNT_FOR_HIT));
  }
  EXPECT_EQ(seen, (std::set<i32>{1, 2, 3}));
  // The weight is a 16-bit field.
  PlayerGen_DrawWeight(&r, 230, 240, 250, 5);
  EXPECT_GE(PR_GetI16(&r, PR_PHYSICAL_MEASURE), 230);
  EXPECT_LE(PR_GetI16(&r, PR_PHYSICAL_MEASURE), 250);
  for (int i = 0; i < 500; ++i) {
    PlayerGen_DrawField96(&r, 10, 20);
    PlayerGen_DrawField97(&r, 10, 20);
    EXPECT_GE(PR_GetI8(&r, PR_INJURY_PRONE_0), 0);
    EXPECT_LE(PR_GetI8(&r, PR_INJURY_PRONE_0), 25);
    EXPECT_GE(PR_GetI8(&r, PR_INJURY_PRONE_1), 0);
    EXPECT_LE(PR_GetI8(&r, PR_INJURY_PRONE_1), 25);
  }
  PlayerGen_DrawField107(&r);
  EXPECT_GE(PR_GetI8(&r, PR_BAT_RATING_5), 5);
  EXPECT_LE(PR_GetI8(&r, PR_BAT_RATING_5), 16);
}

// Each hitting setter shifts its mean by the batting hand: drawn around the
// shifted mean with sd 1, the truncated values average it less one half.
TEST(PlayerGenDrawTest, TheBattingHandShiftsTheHittingMeans) {
  using Setter = void (*)(PlayerRecord*, i32, i32, i32, i32);
  struct Field {
    Setter set;
    u16 offset;
    bool vsLeft;
  };
  const Field fields[] = {
      {PlayerGen_DrawField98, PR_CONTACT_VS_L, true},   {PlayerGen_DrawField61, PR_CONTACT_VS_R, false},
      {PlayerGen_DrawField251, PR_BAT_8_VS_L, true},    {PlayerGen_DrawField252, PR_BAT_8_VS_R, false},
      {PlayerGen_DrawField253, PR_BAT_9_VS_L, true},    {PlayerGen_DrawField254, PR_BAT_9_VS_R, false},
      {PlayerGen_DrawField255, PR_BAT_10_VS_L, true},   {PlayerGen_DrawField256, PR_BAT_10_VS_R, false},
  };
  struct Hand {
    char bats;
    i32 vsLeft, vsRight;  // the means for mean 65
  };
  const Hand hands[] = {{'R', 70, 62}, {'L', 60, 68}, {'S', 65, 65}};
  Rand_Seed(&gRandSecond, 99);
  for (const Hand& h : hands) {
    EXPECT_EQ(PlayerGen_ShiftedMean(h.bats, HS_VS_LEFT, 65), h.vsLeft);
    EXPECT_EQ(PlayerGen_ShiftedMean(h.bats, HS_VS_RIGHT, 65), h.vsRight);
    EXPECT_EQ(PlayerGen_ShiftedMean(h.bats, HS_NONE, 65), 65);
    for (const Field& f : fields) {
      SCOPED_TRACE(testing::Message() << h.bats << " byte " << f.offset);
      PlayerRecord r{};
      r.bytes[PR_BATS] = static_cast<u8>(h.bats);
      f64 sum = 0;
      for (int i = 0; i < 400; ++i) {
        f.set(&r, 0, 65, 100, 1);
        sum += PR_GetI8(&r, f.offset);
      }
      EXPECT_NEAR(sum / 400, (f.vsLeft ? h.vsLeft : h.vsRight) - 0.5, 0.25);
    }
  }
}

TEST(PlayerGenDrawTest, PercentSettersByTheirDraw) {
  for (i32 p = 1; p <= 100; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(PlayerGen_ThrowingHandFor(p, 0), 'R');
    EXPECT_EQ(PlayerGen_ThrowingHandFor(p, 33), p <= 33 ? 'L' : 'R');
    EXPECT_EQ(PlayerGen_AppearanceMarkFor(p, 18), p <= 17 ? 'X' : 'B');
    EXPECT_EQ(PlayerGen_BattingHandFor(p, 10, 80), p <= 10 ? 'L' : p <= 90 ? 'R' : 'S');
  }
  Rand_Seed(&gRandSecond, 3);
  PlayerRecord r{};
  int left = 0, rightOnly = 0;
  for (int i = 0; i < 20000; ++i) {
    PlayerGen_DrawThrowingHand(&r, 33);
    left += PR_GetChar(&r, PR_THROWS) == 'L' ? 1 : 0;
    PlayerGen_DrawThrowingHand(&r, 0);
    rightOnly += PR_GetChar(&r, PR_THROWS) == 'R' ? 1 : 0;
  }
  EXPECT_NEAR(left / 200.0, 33.0, 1.5);
  EXPECT_EQ(rightOnly, 20000);
  PR_SetI8(&r, PR_COACHED_ATTR_A, 40);
  PR_SetI8(&r, PR_COACHED_ATTR_B, 45);
  PlayerGen_DeriveField152(&r);
  EXPECT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_C), 15);
  PR_SetI8(&r, PR_COACHED_ATTR_B, 70);
  PlayerGen_DeriveField152(&r);
  EXPECT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_C), -10);  // not clamped
}

// Every bounded draw of the tables ends: min <= mean <= max, sd >= 1, and
// the batting hand's shifted means of the hitting pairs stay inside.
TEST(PlayerGenDrawTest, EveryTableRowCanBeDrawn) {
  auto check = [](const BodyRow& row, const char* what) {
    EXPECT_LE(row.throwsLeft, 100) << what;
    for (i32 k = 0; k < BODY_DRAW_COUNT; ++k) {
      const RatingDraw& d = row.draw[k];
      SCOPED_TRACE(testing::Message() << what << ", draw " << k);
      EXPECT_LE(d.min, d.mean);
      EXPECT_LE(d.mean, d.max);
      EXPECT_GE(d.sd, 1);
      for (char bats : {'R', 'L'}) {
        const i32 mean = PlayerGen_ShiftedMean(bats, PLAYERGEN_BODY_FIELDS[k].shift, d.mean);
        EXPECT_LE(d.min, mean) << bats;
        EXPECT_LE(mean, d.max) << bats;
      }
      if (k != BD_WEIGHT) {
        EXPECT_LE(d.max, 127);  // a signed byte
      }
    }
  };
  for (i32 a = 0; a < PLAYERGEN_HITTER_ARCHETYPES; ++a) check(PLAYERGEN_HITTER_BODIES[a], "archetype");
  check(PLAYERGEN_PITCHER_BODY, "pitcher");
  for (const PitcherArchetypeRow& row : PLAYERGEN_PITCHER_ARCHETYPES)
    for (const RatingDraw& d : {row.velocity, row.movement, row.control, row.field329, row.field328}) {
      EXPECT_LE(d.min, d.mean);
      EXPECT_LE(d.mean, d.max);
      EXPECT_GE(d.sd, 1);
    }
}

}  // namespace
