// Stand-ins for the roster moves the playoffs' between-game rest makes,
// until the roster moves exist: the exchange is logged and moves nobody,
// and no player is found to send down.
#include "base/standin_log.h"
#include "league/playerrecord.h"
#include "season/playoffs_neighbours.h"

void Roster_SwapPlaces(PlayerRecord* a, PlayerRecord* b, int swapRoles) {
  StandIn_Log("Roster_SwapPlaces", a ? PR_GetI16(a, PR_PLAYER_ID) : 0, b ? PR_GetI16(b, PR_PLAYER_ID) : 0, swapRoles);
}

PlayerRecord* Roster_FindDemotionCandidate(i32 club, i32 position) {
  StandIn_Log("Roster_FindDemotionCandidate", club, position);
  return nullptr;
}
