// Stand-in for the walk off the field until it exists: logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/fielder_neighbours.h"

void Player_LeaveField(Player*) { StandIn_Log("Player_LeaveField"); }
