// The screen runtime's menu symbols and menu stack, as the prompts of the
// roster use them (Screen_GotoMenu is in frontend/shell.h).
#pragma once

#include "platform/types.h"

// The symbol id of a menu name; 0 for an unknown name.
i32 Screen_FindMenuSymbol(const char* name);
// The menu symbol at (stack depth + offset) of the current screen's menu
// stack (-4: four entries down); 0 when none.
i32 Screen_GetMenuStackEntry(i32 offset);

// Test control of the stand-in (removed with it): the entry a given offset
// answers (every other offset answers 0).
void Screen_StandInSetMenuStackEntry(i32 offset, i32 symbol);
