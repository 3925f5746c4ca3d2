// Stand-ins for the fielding rules until they exist: no tag, no force out
// and no fielding error. Every call is logged.
#include "base/standin_log.h"
#include "game/coll.h"
#include "game/onfield.h"

void Coll_CheckTags() { StandIn_Log("Coll_CheckTags"); }
void Coll_CheckForceOuts() { StandIn_Log("Coll_CheckForceOuts"); }
void Coll_CheckFieldingError(Player* fielder) {
  StandIn_Log("Coll_CheckFieldingError", fielder ? fielder->fieldSlot : -1);
}
