// The screen runtime's menu stack, as the prompts of the roster use it
// (Screen_GotoMenu is in frontend/shell.h; menu ids are the symbol ids of
// frontend/flash_symbol_ids.h).
#pragma once

#include "platform/types.h"

// The menu symbol at (stack depth + offset) of the current screen's menu
// stack (-4: four entries down); 0 when none.
i32 Screen_GetMenuStackEntry(i32 offset);

// Test control of the stand-in (removed with it): the entry a given offset
// answers (every other offset answers 0).
void Screen_StandInSetMenuStackEntry(i32 offset, i32 symbol);
