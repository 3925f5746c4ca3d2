#include "base/standin_log.h"
#include "season/sim.h"

// Stand-ins until the quick simulation exists: nothing to load or clear.
i32 Sim_LoadInGameData(i32 state, GameSettings*) {
  StandIn_Log("Sim_LoadInGameData", state);
  return 0;
}
void Sim_ClearDataPointer() { StandIn_Log("Sim_ClearDataPointer"); }
void Sim_EndGameHook() { StandIn_Log("Sim_EndGameHook"); }
