// Stand-in for the catcher's per-step update until it exists: logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "game/onfield_neighbours.h"

void Catcher_Update(Player*) { StandIn_Log("Catcher_Update"); }
