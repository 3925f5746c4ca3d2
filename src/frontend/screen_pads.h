// Pad ownership of the movie screens, as the front end's set-up and the
// game's views read it (the rest of the menu input: frontend/menus.h).
#pragma once

#include "platform/types.h"

struct FlashScreen;

// The claiming pad of the screen (null: the current one) - 1: the
// controller 0-3 that made the last claiming press, -1 when none.
i32 Screen_GetActivePadIndex(void* screen);

// The screen's controlling pad (null: the current one): 0 nobody yet, 1-4
// that pad, 100 any; a pad no longer connected is released to 0 first.
i32 Screen_GetControllingPad(FlashScreen* screen);
