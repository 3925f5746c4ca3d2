#include "base/standin_log.h"
#include "game/game.h"

// Stand-ins until the game simulation exists.
int Game_Step(u32, u8, f32) { return 1; }
int Game_StepSlowMotion(u32, u8, f32) { return 1; }
void Game_Release() {
  StandIn_Log("Game_Release", 0, 0, 0);
  Game_SetActive(0);
}
