// Stand-in until the All-Star teams exist: the side is assembled as the
// team select assembles it.
#include "season/allstar.h"
#include "season/allstar_team_standin.h"

void AllStar_BuildTeam(i32 side, i32 code) { AllStar_BuildSide(side, code); }
