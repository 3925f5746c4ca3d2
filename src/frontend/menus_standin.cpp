// Stand-in for the screen runtime's menu stack until the menus on movies
// exist: the stack is empty unless a test fills one entry.
#include "frontend/menus.h"

namespace {
// Set by tests only; never saved.
i32 sOffset = 0;
i32 sSymbol = 0;
}  // namespace

i32 Screen_GetMenuStackEntry(i32 offset) { return offset == sOffset ? sSymbol : 0; }
void Screen_StandInSetMenuStackEntry(i32 offset, i32 symbol) {
  sOffset = offset;
  sSymbol = symbol;
}
