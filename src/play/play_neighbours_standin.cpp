// Stand-ins for what the batter and the play estimates ask of the
// play-base logic until it exists: nobody is a cut-off man; the planners
// are logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/batter_neighbours.h"
#include "play/roles.h"

void PlayBase_PlanIntercepts() { StandIn_Log("PlayBase_PlanIntercepts"); }
void PlayBase_RechooseBallFielder() { StandIn_Log("PlayBase_RechooseBallFielder"); }
void PlayBase_ReplanAssignments() { StandIn_Log("PlayBase_ReplanAssignments"); }
Player* PlayBase_GetCutoffFor(i32) { return nullptr; }

