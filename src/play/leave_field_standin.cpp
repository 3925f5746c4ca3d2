// Stand-in for leaving the field until the catcher and leaving-the-field
// behaviours exist: the call is logged.
#include "base/standin_log.h"
#include "play/pitcher_neighbours.h"

void Player_LeaveField(Player*) { StandIn_Log("Player_LeaveField"); }
