#include "base/rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <vector>

#include "base/staticinit.h"

namespace {

// An independent MT11213A written the textbook way (two twist loops with
// the wrap folded into the index), used only to check the generator over
// long stretches.
std::vector<u32> ReferenceOutputs(u32 seed, int count) {
  constexpr int n = 351, m = 175;
  u32 mt[n];
  u32 x = seed;
  for (u32& w : mt) w = x = x * 29943829u - 1u;
  auto mix = [](u32 a, u32 b, u32 c) {
    const u32 y = (a & 0xFFF80000u) | (b & 0x0007FFFFu);
    return c ^ (y >> 1) ^ ((0u - (y & 1u)) & 0xE4BD75F5u);
  };
  std::vector<u32> out;
  int i = 0;
  while (static_cast<int>(out.size()) < count) {
    if (i == n) {
      int k = 0;
      for (; k < n - m; ++k) mt[k] = mix(mt[k], mt[k + 1], mt[k + m]);
      for (; k < n - 1; ++k) mt[k] = mix(mt[k], mt[k + 1], mt[k + m - n]);
      mt[n - 1] = mix(mt[n - 1], mt[0], mt[m - 1]);
      i = 0;
    }
    u32 y = mt[i++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x655E5280u;
    y ^= (y << 15) & 0xFFD58000u;
    y ^= y >> 17;
    out.push_back(y);
  }
  return out;
}

// Puts a generator where its next output is the given tempered value: the
// untempered words below were worked out by hand from the tempering.
void ForceNextOutput(RandGen* g, u32 untempered) {
  Rand_Seed(g, 1);
  g->state[0] = untempered;
  g->index = 0;
}
constexpr u32 UNTEMPERED_FFFFFFFF = 0x7AB0D61Au;
constexpr u32 UNTEMPERED_FFFFFF80 = 0x9EF18CCEu;
constexpr u32 UNTEMPERED_FFFFFF7F = 0x5AF49E13u;
constexpr u32 UNTEMPERED_80000000 = 0xA0144288u;

TEST(Rand, SeedRuleFillsTheState) {
  RandGen g;
  Rand_Seed(&g, 12345);
  EXPECT_EQ(g.state[0], 12345u * 29943829u - 1u);
  EXPECT_EQ(g.state[1], g.state[0] * 29943829u - 1u);
  EXPECT_EQ(g.seed, 12345u);
  EXPECT_EQ(Rand_GetIndex(&g), 0);
  EXPECT_EQ(Rand_IsSeeded(&g), 1);
  RandGen zero{};
  EXPECT_EQ(Rand_IsSeeded(&zero), 0);
  EXPECT_EQ(Rand_Construct(&zero, 7), &zero);
  EXPECT_EQ(zero.seed, 7u);
}

TEST(Rand, Seed12345GivesTheReferenceSequence) {
  // draw number (1-based) -> output, computed outside this code base from
  // the generator's definition. Draw 351 is the last from the seeded state,
  // 352 the first after the regeneration.
  struct Row {
    int draw;
    u32 value;
  } const rows[] = {
      {1, 0xC9A45D0Du},   {2, 0x9ED7B507u},   {3, 0x495A93CCu},   {4, 0x3305C9A3u},
      {5, 0x2501D266u},   {6, 0xAD3BC0B2u},   {350, 0x0EE439E8u}, {351, 0x14882F07u},
      {352, 0x012268F6u}, {353, 0x9D61958Cu}, {354, 0x799E6C8Fu}, {701, 0x0B7E7200u},
  };
  RandGen g;
  Rand_Seed(&g, 12345);
  int draw = 0;
  for (const Row& row : rows) {
    u32 v = 0;
    while (draw < row.draw) {
      v = Rand_Next(&g);
      ++draw;
      if (draw == 351) {
        EXPECT_EQ(Rand_GetIndex(&g), 351);
      }
      if (draw == 352) {
        EXPECT_EQ(Rand_GetIndex(&g), 1);
      }
    }
    EXPECT_EQ(v, row.value) << "draw " << row.draw;
  }
}

TEST(Rand, MatchesTheReferenceOverSeveralBlocks) {
  for (u32 seed : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x80000000u}) {
    const std::vector<u32> want = ReferenceOutputs(seed, 351 * 4 + 10);
    RandGen g;
    Rand_Seed(&g, seed);
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(Rand_Next(&g), want[i]) << "seed " << seed << " draw " << i + 1;
    }
  }
}

TEST(Rand, FloatOfTheFirstDraws) {
  // Bit patterns of output x 2^-32 rounded to float, for the first draws.
  RandGen g;
  Rand_Seed(&g, 12345);
  EXPECT_EQ(std::bit_cast<u32>(Rand_Float(&g)), 0x3F49A45Du);
  EXPECT_EQ(std::bit_cast<u32>(Rand_Float(&g)), 0x3F1ED7B5u);
  EXPECT_EQ(std::bit_cast<u32>(Rand_Float(&g)), 0x3E92B528u);
}

TEST(Rand, FloatAtTheTopEnd) {
  struct Row {
    u32 untempered;
    f32 want;
  } const rows[] = {
      {UNTEMPERED_FFFFFFFF, 1.0f},
      {UNTEMPERED_FFFFFF80, 1.0f},        // the smallest output that rounds up to 1.0
      {UNTEMPERED_FFFFFF7F, 0x1.fffffep-1f},
      {UNTEMPERED_80000000, 0.5f},
  };
  for (const Row& row : rows) {
    RandGen g;
    ForceNextOutput(&g, row.untempered);
    EXPECT_EQ(Rand_Float(&g), row.want) << std::hex << row.untempered;
  }
}

TEST(Rand, RangeKeepsToMaxWhenTheFloatIsOne) {
  RandGen g;
  ForceNextOutput(&g, UNTEMPERED_FFFFFFFF);
  EXPECT_EQ(Rand_Range(&g, 0, 9), 9);
  ForceNextOutput(&g, UNTEMPERED_FFFFFFFF);
  EXPECT_EQ(Rand_Int(&g), RAND_INT_MAX);
  ForceNextOutput(&g, UNTEMPERED_FFFFFFFF);
  EXPECT_EQ(Rand_Range(&g, INT_MIN, INT_MAX), INT_MAX);
  ForceNextOutput(&g, UNTEMPERED_80000000);
  EXPECT_EQ(Rand_Range(&g, -10, 9), 0);
}

TEST(Rand, RangeEdges) {
  RandGen g;
  Rand_Seed(&g, 12345);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Rand_Range(&g, 5, 5), 5);
  const i32 index = Rand_GetIndex(&g);
  EXPECT_EQ(Rand_Range(&g, 5, 4), INT_MIN);
  EXPECT_EQ(static_cast<u32>(Rand_Range(&g, 5, 4)), 0x80000000u);
  EXPECT_EQ(Rand_GetIndex(&g), index);  // an empty range draws nothing
}

TEST(Rand, IntOfTheFirstDraws) {
  RandGen g;
  Rand_Seed(&g, 12345);
  for (i32 want : {103241, 81328, 37557, 26123, 18947}) EXPECT_EQ(Rand_Int(&g), want);
}

TEST(Rand, IntReaches131072) {
  // From seed 12345 the first 131072 comes at draw 412574 (output
  // 0xFFFFE905, worked out from the definition), and nothing goes above.
  RandGen g;
  Rand_Seed(&g, 12345);
  for (int draw = 1; draw < 412574; ++draw) {
    const i32 v = Rand_Int(&g);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, RAND_INT_MAX) << "draw " << draw;
  }
  EXPECT_EQ(Rand_Int(&g), RAND_INT_MAX);
}

TEST(Rand, StaticInitialisersSeedAllThreeWith12345) {
  Rand_Seed(&gRandGame, 1);
  Rand_Seed(&gRandSecond, 2);
  Rand_Seed(&gRandParticle, 3);
  StaticInit_RunAll();
  int order[64];
  const int n = StaticInit_GetRunOrder(order, 64);
  for (int want : {9, 18, 31}) EXPECT_NE(std::find(order, order + n, want), order + n) << want;
  for (RandGen* g : {&gRandGame, &gRandSecond, &gRandParticle}) {
    EXPECT_EQ(g->seed, 12345u);
    EXPECT_EQ(Rand_Next(g), 0xC9A45D0Du);
  }
}

}  // namespace

// The C library's generator from state 0: state 1 gives 0, then
// 6364136223846793006 = 0x5851F42D'4C957F2E gives 0x5851F42D, and so on;
// the top bit of the high word never shows.
TEST(LibRandTest, FirstOutputsFromStateZeroAndTheTopBitDropped) {
  Lib_RandSetState(0);
  const i32 expected[] = {0, 1481765933, 1085377743, 1270216262, 1191391529};
  for (i32 e : expected) EXPECT_EQ(Lib_Rand(), e);
  Lib_RandSetState(0x123456789ABCDEF0ull);
  EXPECT_EQ(Lib_Rand(), 232462915);  // state 0x8DDB1A43'E77C4031: bit 63 set, dropped
  EXPECT_EQ(Lib_RandGetState(), 0x8DDB1A43E77C4031ull);
  Lib_RandSetState(0);
}
