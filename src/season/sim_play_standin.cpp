// Stand-in of the quick simulation's whole game until the simulation
// exists: the call is logged and the game is left unplayed, an empty box
// score that is not over (so nothing of an earlier game is taken for it).
#include <cstring>

#include "base/standin_log.h"
#include "league/gstats.h"
#include "season/sim.h"

void Sim_PlayGame(i32 away, i32 home) {
  StandIn_Log("Sim_PlayGame", away, home);
  std::memset(&gGameStats, 0, sizeof gGameStats);
}
