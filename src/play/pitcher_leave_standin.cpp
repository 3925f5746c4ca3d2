// Stand-in for the pitcher's resident delivery motions until the pitcher
// exists: their release is logged.
#include "base/standin_log.h"
#include "game/onfield_neighbours.h"

void Pitcher_ReleaseDeliveryMotions(Player*) { StandIn_Log("Pitcher_ReleaseDeliveryMotions"); }
