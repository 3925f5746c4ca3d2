// Stand-in for loading a substitute's head during a game until the head
// loading of the resource sets is wired to the lineups: the call is logged
// with the record's player id.
#include "base/standin_log.h"
#include "league/playerrecord.h"
#include "roster/lineup_neighbours.h"

void Resources_LoadPlayerHead(const PlayerRecord* record, CharModel*) {
  StandIn_Log("Resources_LoadPlayerHead", record ? PR_GetI16(record, PR_PLAYER_ID) : -1);
}
