#include "base/standin_log.h"
#include "season/sim.h"

// Stand-in until simulated games exist: the quick simulation of a game's
// rest does nothing yet (logged): the game left from the pause stays
// unfinished.
void Sim_FinishGame(i32 kind, i32 visitor, i32 home, i32, i32, i32) {
  StandIn_Log("Sim_FinishGame", kind, visitor, home);
}
