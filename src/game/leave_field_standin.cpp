// Stand-in for leaving the field until the catcher's and leaving code
// exists: logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/fielder_neighbours.h"

void Player_LeaveField(Player* player) { StandIn_Log("Player_LeaveField", player ? player->fieldSlot : -1); }
