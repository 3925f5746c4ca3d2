// Stand-in for the replay's record of a broken bat until the replays
// exist; logged.
#include "base/standin_log.h"
#include "game/coll_neighbours.h"

void Replay_SetBatBreakKind(i32 kind) { StandIn_Log("Replay_SetBatBreakKind", kind); }
