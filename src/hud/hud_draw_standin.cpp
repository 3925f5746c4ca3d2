// Stand-in for the HUD's per-frame draw until the overlay draws: nothing
// is drawn. The game-paused flag is the game block's paused word.
#include "game/gameblock.h"
#include "hud/hud_draw.h"

void HUD_Draw(u32, u32, f32) {}
int HUD_IsGamePaused() { return gGame.paused; }
