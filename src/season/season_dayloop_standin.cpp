// Stand-ins for the day loop's stop until the day loop exists: the calls
// are logged.
#include "base/standin_log.h"
#include "season/season_lineup.h"

void Season_SetSimContinue(i32 value) { StandIn_Log("Season_SetSimContinue", value); }
void Season_PauseDayLoop() { StandIn_Log("Season_PauseDayLoop"); }
