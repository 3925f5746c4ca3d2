// Stand-ins until injuries in the season and the computer general manager
// exist: each call is logged (the team by index) and changes nothing.
#include "base/standin_log.h"
#include "league/teamdb.h"
#include "roster/season_games_roster.h"

void Injury_DailyTick() { StandIn_Log("Injury_DailyTick"); }

void Injury_AfterGameSide(i32 side, u8* team, const u8*, int played) {
  StandIn_Log("Injury_AfterGameSide", side, team ? static_cast<i8>(team[TR_INDEX]) : -1, played);
}

void CpuGM_AfterGame(i32 team, i32 margin) { StandIn_Log("CpuGM_AfterGame", team, margin); }
