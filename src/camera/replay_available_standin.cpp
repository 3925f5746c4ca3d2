// Stand-in for the replay buffer's availability until the replays exist:
// the call is logged.
#include "base/standin_log.h"
#include "roster/lineup_neighbours.h"

void Replay_ClearAvailable() { StandIn_Log("Replay_ClearAvailable"); }
