#include "game/game.h"

// Stand-ins until the game simulation exists.
int Game_Step(u32, u8, f32) { return 1; }
int Game_StepSlowMotion(u32, u8, f32) { return 1; }
void Game_Release() {}
