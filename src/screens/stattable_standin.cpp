// Stand-ins for the statistics tables' text formatters until the list
// views exist: no font is measured (texts come back whole), the inning is
// its ordinal, and opening a statistics list does nothing.
#include <cstdio>

#include "screens/stattable.h"

namespace {
char sText[512];  // the formatters' shared buffer; never saved
char sInning[8];
}  // namespace

const char* StatTable_FitText(const char* text, i32) {
  std::snprintf(sText, sizeof sText, "%s", text ? text : "");
  return sText;
}

const char* StatTable_WrapText(const char* text, i32) {
  std::snprintf(sText, sizeof sText, "%s", text ? text : "");
  return sText;
}

const char* StatTable_FormatInning(i32 inning) {
  if (inning < 0 || inning > 99) inning = 0;
  const i32 tens = inning % 100 / 10;
  const i32 ones = inning % 10;
  const char* suffix = tens == 1 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  std::snprintf(sInning, sizeof sInning, "%d%s", static_cast<int>(inning), suffix);
  return sInning;
}

void ListView_OpenStatList(i32, u16, i32) {}
