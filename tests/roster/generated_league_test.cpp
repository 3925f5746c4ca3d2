// A league made by the generated league's per-record step: final ages as
// the larger of the generated age (18-23) and the drawn target (20-44, by a
// real league's ages), every rating in its clamp and every potential the
// projection's at the final age.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../fuzz/playerdev_body.h"
#include "../league/league_support.h"
#include "base/mem.h"
#include "league/names.h"
#include "roster/playergen.h"
#include "roster/progress.h"

namespace generated_league_test {

// Players of each age 20-44 in a real league (1551 in all).
constexpr i32 kAgeCounts[25] = {1, 9, 25, 86, 108, 108, 148, 126, 135, 120, 113, 98, 99,
                                73, 85, 57, 45, 43, 29, 20, 8, 6, 3, 4, 2};
// The chi-square's 99th percentile by degrees of freedom 10-30.
constexpr f64 kChi99[21] = {23.209, 24.725, 26.217, 27.688, 29.141, 30.578, 32.000, 33.409, 34.805, 36.191, 37.566,
                            38.932, 40.289, 41.638, 42.980, 44.314, 45.642, 46.963, 48.278, 49.588, 50.892};

class GeneratedLeagueTest : public LeagueTest {};

TEST_F(GeneratedLeagueTest, AgesClampsAndPotentials) {
  const LeagueTables tables = ::SampleLeague();
  Mem_PushMark();
  NameDB_LoadListsFromMemory(tables.firstNames.data(), static_cast<u32>(tables.firstNames.size()),
                             tables.lastNames.data(), static_cast<u32>(tables.lastNames.size()));
  Rand_Seed(&gRandSecond, 102);
  const i32 n = 1500;
  i32 seen[45] = {};
  for (i32 k = 0; k < n; ++k) {
    PlayerRecord p{};
    std::memcpy(p.bytes,
                tables.players.data() + STATS_FILE_HEADER_SIZE + static_cast<u32>(k % 1000) * PLAYER_RECORD_SIZE,
                PLAYER_RECORD_SIZE);
    PR_SetI8(&p, PR_POSITION, 1 + k % 9);
    PlayerGen_MakeGeneratedLeaguePlayer(&p);
    const i32 age = PR_GetI8(&p, PR_AGE);
    ASSERT_GE(age, 18);
    ASSERT_LE(age, 44);
    ++seen[age];
    ASSERT_EQ(PlayerDev_OutOfClamp(&p, true), 0) << k;
    ASSERT_EQ(PR_GetI8(&p, PR_GENERATED), 1);
    ASSERT_NE(PR_GetText(&p, PR_NAME)[0], 0) << "a generated name";
    PlayerRecord again = p;
    Progress_ComputePotential(&again);
    ASSERT_EQ(PR_GetI8(&p, PR_POTENTIAL), PR_GetI8(&again, PR_POTENTIAL)) << k;
  }
  NameDB_Free();
  Mem_PopMark(0);
  // P(final <= a) = P(generated <= a) x P(target <= a); bins merged until
  // each expects at least 5.
  auto generatedCdf = [](i32 a) { return a < 18 ? 0.0 : a >= 23 ? 1.0 : (a - 17) / 6.0; };
  auto targetCdf = [](i32 a) {
    i32 sum = 0;
    for (i32 x = 20; x <= a && x <= 44; ++x) sum += kAgeCounts[x - 20];
    return sum / 1551.0;
  };
  std::vector<f64> expected(1, 0.0), observed(1, 0.0);
  for (i32 a = 18; a <= 44; ++a) {
    if (expected.back() >= 5.0) {
      expected.push_back(0.0);
      observed.push_back(0.0);
    }
    expected.back() += n * (generatedCdf(a) * targetCdf(a) - generatedCdf(a - 1) * targetCdf(a - 1));
    observed.back() += seen[a];
  }
  if (expected.back() < 5.0) {  // the thin tail joins the bin before it
    expected[expected.size() - 2] += expected.back();
    observed[observed.size() - 2] += observed.back();
    expected.pop_back();
    observed.pop_back();
  }
  f64 chi = 0.0;
  for (size_t b = 0; b < expected.size(); ++b)
    chi += (observed[b] - expected[b]) * (observed[b] - expected[b]) / expected[b];
  const i32 df = static_cast<i32>(expected.size()) - 1;
  ASSERT_GE(df, 10);
  ASSERT_LE(df, 30);
  EXPECT_LT(chi, kChi99[df - 10]) << "df " << df;
}

}  // namespace generated_league_test
