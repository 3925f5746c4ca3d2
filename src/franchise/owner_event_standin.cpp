// Stand-in for the owner's events until the owner's temper exists: the
// event is logged and changes nothing.
#include "base/standin_log.h"
#include "season/playoffs_neighbours.h"

void GMCareer_OnOwnerEvent(i32 event, const char*) { StandIn_Log("GMCareer_OnOwnerEvent", event); }
