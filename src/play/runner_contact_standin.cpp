// Stand-ins for the runners' forces at bat contact and their steal flags
// until the base runners exist; both are logged.
#include "base/standin_log.h"
#include "game/coll_neighbours.h"

void BaseRunner_SetForces() { StandIn_Log("BaseRunner_SetForces"); }
void BaseRunner_ClearStealFlags() { StandIn_Log("BaseRunner_ClearStealFlags"); }
