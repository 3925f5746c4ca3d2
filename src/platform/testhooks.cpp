#include "platform/testhooks.h"

#include <cstdlib>
#include <cstring>

int Host_TestStartGame() {
  const char* value = std::getenv("VARDLE_TEST_START_GAME");
  return value && std::strcmp(value, "1") == 0;
}
