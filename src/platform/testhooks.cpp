#include "platform/testhooks.h"

#include <cstdlib>
#include <cstring>

namespace {
// A whole number 1..1000000 from the environment, else the fallback.
int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  long n = 0;
  for (const char* p = value; *p; ++p) {
    if (*p < '0' || *p > '9') return fallback;
    n = n * 10 + (*p - '0');
    if (n > 1000000) return fallback;
  }
  return n >= 1 ? static_cast<int>(n) : fallback;
}
}  // namespace

int Host_TestStartGame() {
  const char* value = std::getenv("VARDLE_TEST_START_GAME");
  return value && std::strcmp(value, "1") == 0;
}

int Host_TestGameSteps() { return EnvNumber("VARDLE_TEST_GAME_STEPS", 600); }
int Host_TestGameDigestInterval() { return EnvNumber("VARDLE_TEST_GAME_DIGEST", 0); }
int Host_TestWindowQuitFrame() { return EnvNumber("VARDLE_TEST_WINDOW_QUIT", 0); }
