// The game generator and its draw log.
#include "base/rand.h"
#include "game_fixture.h"
#include "platform/sys.h"

namespace {

// Checks that the game generator repeats its draws for a seed, logs the callers of draws, and
// reports draws made outside a step. Game_SeedRandom starts both the game and the play generator;
// tests replay a seed or compare with a RandGen seeded the same way. The step flag, the log and
// its count live in gGame, so SetUp marks a step as running and empties the log before each test.
// The log stops at 21 entries, so the long loops reset drawCount as they go.
class GameRandomTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gGame.stepInProgress = 1;  // draws belong inside a step
    gGame.drawCount = 0;
  }
};

TEST_F(GameRandomTest, SameSeedSameDrawsAndPositions) {
  const i32 seeds[] = {0, 1, 12345, 86399999, -7};
  for (i32 seed : seeds) {
    std::vector<i32> first, second;
    std::vector<i32> positions;
    for (int run = 0; run < 2; ++run) {
      // Seeding again for the second run must also take the position back to 0, from wherever the
      // first run's 400 draws left it.
      Game_SeedRandom(seed);
      EXPECT_EQ(Game_GetRandomPosition(), 0) << "seed " << seed;
      for (int i = 0; i < 400; ++i) {  // past one block of 351 outputs
        gGame.drawCount = 0;
        (run == 0 ? first : second).push_back(Game_RandomInt("Test", i));
        if (run == 0) {
          positions.push_back(Game_GetRandomPosition());
        } else {
          EXPECT_EQ(Game_GetRandomPosition(), positions[static_cast<size_t>(i)]) << "seed " << seed << " draw " << i;
        }
      }
    }
    EXPECT_EQ(first, second) << "seed " << seed;
    for (i32 v : first) ASSERT_TRUE(v >= 0 && v <= RAND_INT_MAX) << v;
  }
  // The same draws as the generator itself gives.
  RandGen reference;
  Rand_Seed(&reference, 99);
  Game_SeedRandom(99);
  // Taking an integer and a float in turn also shows that both wrappers use up the generator
  // exactly as the plain functions do: one extra output consumed by either would shift the next
  // comparison.
  for (int i = 0; i < 10; ++i) {
    gGame.drawCount = 0;
    EXPECT_EQ(Game_RandomInt("Test", 1), Rand_Int(&reference));
    gGame.drawCount = 0;
    EXPECT_EQ(Game_RandomFloat("Test", 2), Rand_Float(&reference));
  }
}

TEST_F(GameRandomTest, SeededFlagFollowsTheFirstStateWord) {
  struct Case {
    u32 seed;
    int seeded;
  };
  // seed x 29943829 - 1 is the first word: 0 only for the seed that makes
  // the product 1 (the multiplicative inverse of 29943829 mod 2^32).
  u32 inverse = 1;
  // Unsigned arithmetic wraps modulo 2^32, as the inverse needs. The start value 1 is right modulo
  // 4, since 29943829 leaves 1 there; each pass doubles the correct low bits to 4, 8, 16 and 32,
  // so the fifth changes nothing.
  for (int i = 0; i < 5; ++i) inverse *= 2 - 29943829u * inverse;  // Newton's iteration
  // Seed 0 still counts as seeded: 0 - 1 wraps to 0xFFFFFFFF, which is not 0.
  const Case cases[] = {{12345, 1}, {0, 1}, {inverse, 0}};
  for (const Case& c : cases) {
    Game_SeedRandom(static_cast<i32>(c.seed));
    EXPECT_EQ(Game_IsRandomSeeded(), c.seeded) << c.seed;
  }
}

TEST_F(GameRandomTest, CenteredLogsFiveDrawsAsGame4438AndStaysWithinOne) {
  Game_SeedRandom(2024);
  f32 low = 2.0f, high = -2.0f, sum = 0.0f;
  const int n = 2000;
  for (int i = 0; i < n; ++i) {
    gGame.drawCount = 0;
    f32 v = Game_RandomCentered();
    ASSERT_EQ(gGame.drawCount, 5);
    for (int d = 0; d < 5; ++d) {
      EXPECT_STREQ(gGame.drawFile[d], "Game");
      EXPECT_EQ(gGame.drawLine[d], 4438);
    }
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    low = v < low ? v : low;
    high = v > high ? v : high;
    sum += v;
  }
  // Bell-shaped around 0: the mean near 0, the extremes rarely reached.
  EXPECT_NEAR(sum / n, 0.0f, 0.05f);
  EXPECT_GT(low, -0.95f);
  EXPECT_LT(high, 0.95f);
}

TEST_F(GameRandomTest, LogKeepsNamesAndLinesOfTheFirst21DrawsOfAStep) {
  struct Case {
    int draws;
    int kept;
  };
  // Row {22, 21} is the edge: the draw with i = 21 leaves both the count and the earlier entries
  // alone.
  const Case cases[] = {{0, 0}, {1, 1}, {21, 21}, {22, 21}, {40, 21}};
  static const char* const kFiles[] = {"Fielder", "BattingAI", "Ball"};
  for (const Case& c : cases) {
    gGame.drawCount = 0;
    for (int i = 0; i < c.draws; ++i) {
      if (i % 2) Game_RandomInt(kFiles[i % 3], 100 + i);
      else Game_RandomFloat(kFiles[i % 3], 100 + i);
    }
    ASSERT_EQ(gGame.drawCount, c.kept) << c.draws << " draws";
    for (int i = 0; i < c.kept; ++i) {
      EXPECT_STREQ(gGame.drawFile[i], kFiles[i % 3]) << "entry " << i;
      EXPECT_EQ(gGame.drawLine[i], 100 + i) << "entry " << i;
    }
  }
}

TEST_F(GameRandomTest, EveryStepEmptiesTheLogAndKeepsItsStartPosition) {
  Game_SeedRandom(5);
  for (int i = 0; i < 7; ++i) Game_RandomInt("Test", i);
  EXPECT_EQ(gGame.drawCount, 7);
  gGame.stepInProgress = 0;
  struct Case {
    const char* what;
    bool slowMotion;
  };
  const Case cases[] = {{"a simulation step", false}, {"a slow-motion step", true}};
  for (const Case& c : cases) {
    // Refilled by hand because the first step emptied the log; otherwise the slow-motion case
    // would pass without clearing anything.
    gGame.drawCount = 7;
    // Read before the step, since draws inside it could move the position on.
    i32 position = Game_GetRandomPosition();
    if (c.slowMotion) {
      gGame.timeScale = gGame.targetTimeScale = 0.5f;
      Game_StepSlowMotion(0, APPDIR_MODE_SLOMO, APPDIR_STEP_SECONDS);
    } else {
      Game_Step(0, APPDIR_MODE_GAME, APPDIR_STEP_SECONDS);
    }
    EXPECT_EQ(gGame.drawCount, 0) << c.what;
    EXPECT_EQ(gGame.stepRandomPosition, position) << c.what;
    EXPECT_EQ(gGame.stepInProgress, 0) << c.what;
  }
}

TEST_F(GameRandomTest, ADrawOutsideAStepIsCountedAndReported) {
  struct Case {
    int inStep;
    int counted;
  };
  const Case cases[] = {{1, 0}, {0, 1}, {1, 0}, {0, 1}};
  Sys_SetTraceEnabled(true);
  for (const Case& c : cases) {
    gGame.stepInProgress = c.inStep;
    // Only the difference is compared, so faults counted earlier do not matter.
    i32 before = Game_GetOutsideStepDrawCount();
    testing::internal::CaptureStderr();  // the host's trace
    Game_RandomInt("BattingAI", 321);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Game_GetOutsideStepDrawCount() - before, c.counted) << "in step " << c.inStep;
    // The trace names the caller.
    EXPECT_EQ(out.find("determinism fault: game draw outside a step at BattingAI line 321") != std::string::npos,
              c.counted == 1)
        << out;
  }
  Sys_SetTraceEnabled(false);
}

TEST_F(GameRandomTest, ThePlayGeneratorIsSeededWithTheGameAndDrawsUnlogged) {
  for (i32 seed : {0, 12345, -7}) {
    Game_SeedRandom(seed);
    RandGen reference;
    // For seed -7 the cast gives 0xFFFFFFF9 before the exclusive or; for seed 0 the constant alone
    // is the seed.
    Rand_Seed(&reference, static_cast<u32>(seed) ^ 0x9E3779B9u);
    // The second generator drawing in between changes nothing.
    (void)Rand_Float(&gRandSecond);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Game_PlayRandomFloat(), Rand_Float(&reference)) << seed;
    // Its draws are not the game generator's and are not logged, in a step
    // or outside one.
    EXPECT_EQ(Game_GetRandomPosition(), 0) << seed;
  }
  const i32 faults = Game_GetOutsideStepDrawCount();
  gGame.stepInProgress = 0;
  (void)Game_PlayRandomFloat();
  // Nothing has reset the count since SetUp, so this 0 covers the draws made inside the step as
  // well.
  EXPECT_EQ(gGame.drawCount, 0);
  EXPECT_EQ(Game_GetOutsideStepDrawCount(), faults);
}

}  // namespace
