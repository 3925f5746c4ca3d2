#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testhooks.h"

namespace {

TEST(TestHooksNight, OnlyOneMakesANightGame) {
  struct Case {
    const char* value;  // null: unset
    int night;
  };
  const Case cases[] = {{"1", 1}, {"0", 0}, {"yes", 0}, {"11", 0}, {"", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    if (c.value)
      setenv("VARDLE_TEST_NIGHT", c.value, 1);
    else
      unsetenv("VARDLE_TEST_NIGHT");
    EXPECT_EQ(Host_TestNight(), c.night) << (c.value ? c.value : "unset");
  }
  unsetenv("VARDLE_TEST_NIGHT");
}

// The front end's own demo starts after 30 s (1,800 frames) on the title,
// so a longer wait is refused like a malformed one.
TEST(TestHooksStartDelay, WaitsOnlyBelowTheTitlesIdle) {
  struct Case {
    const char* value;  // null: unset
    int frames;
  };
  const Case cases[] = {{"300", 300}, {"1799", 1799}, {"1800", 0}, {"600000", 0}, {"-5", 0}, {"x", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    if (c.value)
      setenv("VARDLE_TEST_START_DELAY", c.value, 1);
    else
      unsetenv("VARDLE_TEST_START_DELAY");
    EXPECT_EQ(Host_TestStartDelay(), c.frames) << (c.value ? c.value : "unset");
  }
  unsetenv("VARDLE_TEST_START_DELAY");
}

}  // namespace
