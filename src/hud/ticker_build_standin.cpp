#include "base/standin_log.h"
#include "hud/hud_shell.h"

// Stand-in of the score ticker's set-up until the in-game HUD exists: the
// call is logged, no entry is built.
void Ticker_BuildEntries(i32 teamA, i32 teamB) { StandIn_Log("Ticker_BuildEntries", teamA, teamB); }
