// Contract prices: years, demands, asking factors and offer values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/rand.h"
#include "franchise/contract.h"
#include "base/mem.h"
#include "franchise/contracts.h"

namespace {

// Starts from a zeroed record, so a field not set here, such as loyalty, reads 0 in the tests
// below. The position is fixed at 5; speed and games matter only to the cases that pass them.
PlayerRecord Player(i32 age, i32 overall, i32 worth, i32 speed = 50, i32 games = 0) {
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, 5);
  PR_SetI8(&r, PR_AGE, age);
  PR_SetI8(&r, PR_OVERALL, overall);
  PR_SetI16(&r, PR_WORTH, worth);
  PR_SetI8(&r, PR_BAT_RATING_2, speed);
  PR_SetI16(&r, PR_GAMES, games);
  return r;
}

// The table has 6 overall classes by 5 age classes. The largest of a row's seven entries must be
// exactly 100.
TEST(Contract, EveryYearsRowReachesAHundred) {
  for (i32 o = 0; o < 6; ++o)
    for (i32 a = 0; a < 5; ++a) {
      const u8* row = Contract_GetYearsRow(o, a);
      ASSERT_NE(row, nullptr);
      i32 top = 0;
      for (i32 k = 0; k < 7; ++k) top = row[k] > top ? row[k] : top;
      EXPECT_EQ(top, 100) << o << " " << a;
    }
  // overall, age -> classes
  const struct { i32 overall, age, overallClass, ageClass; } cases[] = {
      {50, 24, 0, 0}, {51, 25, 1, 1}, {80, 33, 2, 2}, {81, 34, 3, 3}, {95, 44, 4, 4}, {100, 45, 5, 0}, {101, 20, 0, 0}};
  // Each row checks two separate lookups at their edges, such as overall 50 against 51 and age 33
  // against 34. Values past the last class fall back to class 0: overall 101 and age 45.
  for (const auto& c : cases) {
    const PlayerRecord r = Player(c.age, c.overall, 10);
    EXPECT_EQ(Contract_GetOverallClass(&r), c.overallClass) << c.overall;
    EXPECT_EQ(Contract_GetAgeClass(&r), c.ageClass) << c.age;
    const i32 years = Contract_GetDesiredYears(&r);
    EXPECT_GE(years, 1);
    EXPECT_LE(years, 7);
  }
}

TEST(Contract, TheDemandRepeatsAndTheDrawsAfterItDoNot) {
  const PlayerRecord r = Player(27, 75, 100);
  const i32 demand = Contract_GetDemand(&r);
  // This draw follows the demand's own use of the generator. Had the demand left the player's seed
  // behind, both draws would be equal.
  const u32 after1 = Rand_Next(&gRandSecond);
  EXPECT_EQ(Contract_GetDemand(&r), demand);
  const u32 after2 = Rand_Next(&gRandSecond);
  EXPECT_NE(after1, after2) << "each reseed takes a fresh seed";
  EXPECT_GE(demand, 90);
  EXPECT_LE(demand, 105);
  EXPECT_GE(Contract_GetAskingFactor(&r), 1.05f);
  EXPECT_EQ(Contract_GetAskingFactor(&r), Contract_GetAskingFactor(&r));
  // A game played changes the seed; the off-season (no games) does not.
  const PlayerRecord played = Player(27, 75, 100, 50, 1);
  // With a worth of 100 the demand has only 16 whole values, 90 to 105, so other numbers here
  // could make two different seeds agree.
  EXPECT_NE(Contract_GetDemand(&played), demand);
  // A 45-year-old is priced as age class 0: 0.8-1.0 of his worth.
  const PlayerRecord old = Player(45, 75, 100);
  EXPECT_GE(Contract_GetDemand(&old), 80);
  EXPECT_LE(Contract_GetDemand(&old), 100);
  const PlayerRecord nothing = Player(27, 75, 0);
  EXPECT_EQ(Contract_GetDemand(&nothing), 1) << "at least 1";
}

TEST(Contract, LoyaltyOnlyWhileReSigning) {
  // The negotiation record lives in the game heap.
  std::vector<u8> heap(1 << 16);
  MemPool pool{};
  // The pool and its buffer are locals, so the previous pool has to be current again before they
  // go out of scope.
  MemPool* const saved = Mem_GetCurrentPool();
  Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  PlayerRecord r = Player(27, 75, 150);
  const i32 plain = Contract_GetDemand(&r);
  // loyalty -> re-signing demand
  const struct { i32 loyalty; double factor; } cases[] = {{99, 0.7525}, {-99, 1.495}, {0, 1.0}};
  for (const auto& c : cases) {
    PR_SetI8(&r, PR_TEAM_MOOD_B, c.loyalty);
    EXPECT_EQ(Contract_GetDemand(&r), plain) << "not re-signing";
    Contract_OpenNegotiation(1);
    // Loyalty takes off 0.25% a point and disloyalty adds 0.5%: 1 - 99 * 0.0025 = 0.7525 and 1 +
    // 99 * 0.005 = 1.495. The result is truncated, so a plain demand of 150 becomes 112 or 224.
    EXPECT_EQ(Contract_GetDemand(&r), static_cast<i32>(plain * c.factor)) << c.loyalty;
    Contract_CloseNegotiation();
    Contract_OpenNegotiation(0);
    EXPECT_EQ(Contract_GetDemand(&r), plain) << "signing a free agent";
    Contract_CloseNegotiation();
  }
  EXPECT_EQ(pool.markDepth, 0) << "the record went with its mark";
  Mem_SetCurrentPool(saved);
}

TEST(Contract, OfferValues) {
  const PlayerRecord young = Player(22, 75, 50), prime = Player(31, 75, 50);
  // offered years, BP, desired, player -> value
  const struct { i32 years, bp, desired; const PlayerRecord* p; i32 value; } cases[] = {
      {3, 40, 3, &young, 40},  {7, 40, 1, &prime, 40},  // discount 0 at d = 6
      {4, 40, 3, &young, 29},  {1, 40, 3, &prime, 26},   // 40 / 1.35, 40 / 1.5
      {8, 40, 1, &prime, 0},   {1, 40, 8, &prime, 0},
  };
  // Values are truncated: 40 / 1.35 = 29.6 gives 29. Eight years, offered or desired, is worth 0.
  for (const auto& c : cases)
    EXPECT_EQ(Contract_ValueOffer(c.years, c.bp, c.desired, c.p), c.value) << c.years << " for " << c.desired;
  EXPECT_EQ(Contract_ValueCoachOffer(2, 10, 12), 0);
  EXPECT_EQ(Contract_ValueCoachOffer(1, 10, 3), 8);
  EXPECT_EQ(Contract_ValueCoachOffer(5, 10, 3), 10);
}

TEST(Contract, TheNormalDrawIsFinite) {
  Rand_Seed(&gRandSecond, 7);
  double sum = 0.0;
  // The fixed seed makes the sum repeatable. The finite check stops at the first bad draw, before
  // it can spoil the mean.
  for (i32 i = 0; i < 20000; ++i) {
    const f32 v = FreeAgent_DrawNormal();
    ASSERT_TRUE(std::isfinite(v));
    ASSERT_LT(std::fabs(v), 8.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 20000.0, 0.0, 0.05);
}

}  // namespace
