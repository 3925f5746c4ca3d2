// Animation and characters: what the engine core calls.
#pragma once

// The global switch that makes bone queries bring a stale draw-skin up to
// date first; the mode director clears it around every update and render.
void DrawSkin_SetUpdateOnQuery(int flag);
int DrawSkin_GetUpdateOnQuery();
