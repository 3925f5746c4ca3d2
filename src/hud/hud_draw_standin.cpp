// Stand-ins for the HUD's per-frame draw and its game-paused flag until
// the HUD movie exists: nothing is drawn; the flag is what a test sets
// (0 at start).
#include "hud/hud_draw.h"

namespace {
int sGamePaused = 0;
}  // namespace

void HUD_Draw(u32, u32, f32) {}
int HUD_IsGamePaused() { return sGamePaused; }
void HUD_StandInSetGamePaused(int paused) { sGamePaused = paused; }
