// Stand-in for the wind's in-game initialisation step until the wind
// exists: logged, done in one call.
#include "base/standin_log.h"
#include "game/game.h"

i32 Wind_Init(i32 state, GameSettings*) {
  StandIn_Log("Wind_Init", state);
  return 0;
}
