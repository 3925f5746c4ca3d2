// Stand-in until the roster rules exist: fixing a roster changes nothing
// (logged with the club and the ask flag).
#include "base/standin_log.h"
#include "roster/roster_check.h"

void Roster_CheckAndFix(i32 club, int ask) { StandIn_Log("Roster_CheckAndFix", club, ask); }
