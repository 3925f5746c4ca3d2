/*
 * Mode handlers that load and release nothing; their updates return 1 without requesting a
 * following mode.
 */
#include "core/gameinit.h"

#include "render/render.h"

// Stand-ins until the in-game initialisation exists.
int PreGameInit_Update(u32, u8, f32) { return 1; }
void GameInit_Enter(u8) {}
int GameInit_Update(u32, u8, f32) { return 1; }
// Draws nothing itself before the flip, the only call any handler here makes.
void GameInit_Render(u32, u32, u8, f32) { Render_FlipOnVBlank(nullptr); }
void GameInit_Exit(u8) {}
void GameToShell_Enter(u8) {}
int GameToShell_Update(u32, u8, f32) { return 1; }
void GameToShell_Exit(u8) {}
