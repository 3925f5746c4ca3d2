// Stand-in for the in-game cards' statistics notes until the in-game list
// pages exist: appends nothing; logged.
#include "base/standin_log.h"
#include "league/playerrecord.h"
#include "screens/leader_stats.h"

void StatTable_AppendLeaderStats(char*, i32, const PlayerRecord* player, const i32*, i32) {
  StandIn_Log("StatTable_AppendLeaderStats", player ? PR_GetI16(player, PR_PLAYER_ID) : -1);
}
