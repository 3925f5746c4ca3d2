#include "base/standin_log.h"
#include "season/allstar.h"

// Stand-in until the season code assembles its teams: logged, no player is
// added (the side then has no roster).
void AllStar_BuildSide(i32 side, i32 team) { StandIn_Log("AllStar_BuildSide", side, team); }
