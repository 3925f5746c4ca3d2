// Pad ownership of the movie screens, as the front end's set-up reads it.
#pragma once

#include "platform/types.h"

// The claiming pad of the screen (null: the current one) - 1: the
// controller 0-3 that made the last claiming press, -1 when none.
i32 Screen_GetActivePadIndex(void* screen);
// Test control of the stand-in: the controller that claims the screen.
void Screen_StandInSetClaimingPad(i32 controller);

// The controller that steers the current screen, 1-4 (0 none): pad
// Screen_GetControllingPad () - 1.
i32 Screen_GetControllingPad();
