// Stand-in for the injury listener until player development exists:
// logged only.
#include "base/standin_log.h"
#include "roster/lineup.h"

void Injury_RegisterListener() { StandIn_Log("Injury_RegisterListener"); }
