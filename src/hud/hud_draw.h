// What the in-game picture calls of the HUD.
#pragma once

#include "platform/types.h"

// The HUD's pass in the in-game picture, after the scene's camera update
// and before the flip: inside the HUD camera's update (HUD_SetCamera), the
// overlay and its markers (nothing when the update cannot begin).
void HUD_RenderWithHudCamera();
// 1 while the pause menu is open (the game block's paused word).
int HUD_IsGamePaused();
// Draws the overlay's screen and, on the menus of live play, the on-field
// markers over it.
void HUD_Render(i32 argument);
