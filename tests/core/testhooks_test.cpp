// The test hooks' watch over a game's step counter: frames that run on
// while the counter stays put end the game as stalled.
#include <gtest/gtest.h>

#include <vector>

#include "core/testhooks_local.h"

namespace {

TEST(TestHooksStepWatch, StoppedOnlyAfterMoreThanTheLimitOfFramesWithoutANewStep) {
  struct Case {
    const char* what;
    std::vector<i32> steps;  // the counter seen on each frame
    int stopped;             // the answer on the last frame
  };
  constexpr i32 kLimit = 3;
  const Case cases[] = {
      {"advancing every frame", {1, 2, 3, 4, 5, 6, 7}, 0},
      // Slow motion: a new step every few frames.
      {"a step every fourth frame", {5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7}, 0},
      {"the limit reached", {9, 9, 9, 9}, 0},
      {"past the limit", {9, 9, 9, 9, 9}, 1},
      // The counter set back (slow motion's start re-bases it) is a new
      // value, so the count starts again.
      {"set back, then stopped for the limit", {20, 20, 20, 18, 18, 18, 18}, 0},
      {"stopped from the first frame", {0, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    TestStepWatch watch;
    int stopped = 0;
    for (i32 step : c.steps) stopped = TestHooks_StepsStopped(&watch, step, kLimit);
    EXPECT_EQ(stopped, c.stopped) << c.what;
  }
}

}  // namespace
