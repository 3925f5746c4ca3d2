// The C library's generator: one 64-bit state for the whole program.
#include "base/rand.h"

namespace {
u64 sState = 0;
}  // namespace

i32 Lib_Rand() {
  sState = sState * 6364136223846793005ull + 1ull;
  return static_cast<i32>((sState >> 32) & 0x7FFFFFFFull);
}

void Lib_RandSetState(u64 state) { sState = state; }
u64 Lib_RandGetState() { return sState; }
