// Stand-in for the throw to a base until the throws exist: logged, the
// base and the relay aim.
#include "base/standin_log.h"
#include "game/catcher_neighbours.h"

void Fielder_ThrowToBase(Player*, i32 base, i32 relayAim) { StandIn_Log("Fielder_ThrowToBase", base, relayAim); }
