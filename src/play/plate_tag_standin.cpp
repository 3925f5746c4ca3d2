// Stand-in for the end of a tag attempt at the plate until the cover
// logic exists: logged.
#include "base/standin_log.h"
#include "game/catcher_neighbours.h"

void Fielder_EndPlateTag(Player*) { StandIn_Log("Fielder_EndPlateTag"); }
