// Stand-in until the computer general manager exists: each call is logged
// (the team by index) and changes nothing.
#include "base/standin_log.h"
#include "roster/season_games_roster.h"

void CpuGM_AfterGame(i32 team, i32 margin) { StandIn_Log("CpuGM_AfterGame", team, margin); }
