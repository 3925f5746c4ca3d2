// Stand-ins until injuries in the season exist: each call is logged (the
// team by index) and changes nothing.
#include "base/standin_log.h"
#include "league/teamdb.h"
#include "roster/season_games_roster.h"

void Injury_DailyTick() { StandIn_Log("Injury_DailyTick"); }

void Injury_AfterGameSide(i32 side, u8* team, const u8*, int played) {
  StandIn_Log("Injury_AfterGameSide", side, team ? static_cast<i8>(team[TR_INDEX]) : -1, played);
}
