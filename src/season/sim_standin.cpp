#include "base/standin_log.h"
#include "season/sim.h"

// Stand-ins until the quick simulation exists: nothing to load or clear.
i32 Sim_LoadInGameData(i32 state, GameSettings*) {
  StandIn_Log("Sim_LoadInGameData", state);
  return 0;
}
void Sim_ClearDataPointer() { StandIn_Log("Sim_ClearDataPointer"); }
void Sim_EndGameHook() { StandIn_Log("Sim_EndGameHook"); }
// The quick simulation of a game's rest does nothing yet (logged): the game
// left from the pause stays unfinished.
void Sim_FinishGame(i32 kind, i32 visitor, i32 home, i32, i32, i32) {
  StandIn_Log("Sim_FinishGame", kind, visitor, home);
}
