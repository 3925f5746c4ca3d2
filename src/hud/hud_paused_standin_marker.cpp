// Stand-in for the HUD's game-paused flag until the pause menu exists: the
// game is never paused unless a test says so.
#include "render/ballpass.h"

namespace {
int sPaused = 0;  // set by tests; never saved
}  // namespace

int HUD_IsGamePaused() { return sPaused; }
void HUD_StandInSetGamePaused(int paused) { sPaused = paused; }
