// Stand-in of the team table's refresh of every team's derived fields,
// until the league database builds it: the call is logged.
#include "base/standin_log.h"
#include "league/teamdb.h"

void TeamDB_RefreshAllTeams() { StandIn_Log("TeamDB_RefreshAllTeams"); }
