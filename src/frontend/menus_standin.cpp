// Stand-in for the screen runtime's menu symbols and stack until the screen
// runtime exists: the menus the roster prompts name have fixed ids; the
// stack is empty unless a test fills one entry.
#include <cstring>

#include "frontend/menus.h"

namespace {
const char* const MENUS[] = {
    "PreviousPage",           "Franchise_Schedule_Menu",   "Season_Schedule_Menu",
    "Trny_Ladder3_Menu",      "Franchise_GenManager_Menu", "Season_GenManager_Menu",
    "Franchise_Simulation_Menu",
};
// Set by tests only; never saved.
i32 sOffset = 0;
i32 sSymbol = 0;
}  // namespace

i32 Screen_FindMenuSymbol(const char* name) {
  for (u32 i = 0; i < sizeof MENUS / sizeof MENUS[0]; ++i)
    if (std::strcmp(MENUS[i], name) == 0) return static_cast<i32>(i) + 1;
  return 0;
}
i32 Screen_GetMenuStackEntry(i32 offset) { return offset == sOffset ? sSymbol : 0; }
void Screen_StandInSetMenuStackEntry(i32 offset, i32 symbol) {
  sOffset = offset;
  sSymbol = symbol;
}
