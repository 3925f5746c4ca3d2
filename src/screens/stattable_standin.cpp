// Stand-in for the in-game list pages' inning text until those pages
// exist: the inning is its ordinal.
#include <cstdio>

#include "screens/stattable.h"

namespace {
char sInning[8];
}  // namespace

const char* StatTable_FormatInning(i32 inning) {
  if (inning < 0 || inning > 99) inning = 0;
  const i32 tens = inning % 100 / 10;
  const i32 ones = inning % 10;
  const char* suffix = tens == 1 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  std::snprintf(sInning, sizeof sInning, "%d%s", static_cast<int>(inning), suffix);
  return sInning;
}
