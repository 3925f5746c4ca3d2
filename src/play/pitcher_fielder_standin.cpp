// Stand-ins for the fielder behaviours the pitcher hands over to until the
// fielder record, tasks and catching exist: the after-catch and wall
// behaviours and the task change are logged.
#include "base/standin_log.h"
#include "play/pitcher_neighbours.h"

void Fielder_UpdateAfterCatch(Player*) { StandIn_Log("Fielder_UpdateAfterCatch"); }
void Fielder_UpdateAtWall(Player*) { StandIn_Log("Fielder_UpdateAtWall"); }
void Fielder_SetTask(Player*, i32 task) { StandIn_Log("Fielder_SetTask", task); }
