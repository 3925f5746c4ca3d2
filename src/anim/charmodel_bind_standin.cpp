// Stand-in for binding a record to a character model until the characters
// exist: the call is logged with the record's player id.
#include "base/standin_log.h"
#include "league/playerrecord.h"
#include "roster/lineup_neighbours.h"

void CharModel_BindPlayer(CharModel*, const PlayerRecord* record) {
  StandIn_Log("CharModel_BindPlayer", record ? PR_GetI16(record, PR_PLAYER_ID) : -1);
}
