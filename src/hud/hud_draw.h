// What the in-game picture calls of the HUD.
#pragma once

#include "platform/types.h"

// The HUD's draw in its own camera update, after the scene's and before
// the flip.
void HUD_Draw(u32 step, u32 frame, f32 dt);
// 1 while the pause menu is open (the game block's paused word).
int HUD_IsGamePaused();
// Draws the overlay's screen and, on the menus of live play, the on-field
// markers over it.
void HUD_Render(i32 argument);
