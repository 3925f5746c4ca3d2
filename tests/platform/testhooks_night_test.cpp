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

}  // namespace
