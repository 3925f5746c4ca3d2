// Stand-in for the substitution screens' lineup-changed flag until the
// screens exist: the call is logged.
#include "base/standin_log.h"
#include "roster/lineup_neighbours.h"

void SubScreen_MarkLineupChanged() { StandIn_Log("SubScreen_MarkLineupChanged"); }
