// Stand-ins until yearly development exists: a year changes nothing (logged
// with the player's id).
#include "base/standin_log.h"
#include "league/playerrecord.h"
#include "roster/progress.h"

void Progress_AgePhysicalRatings(PlayerRecord* player) {
  StandIn_Log("Progress_AgePhysicalRatings", player ? PR_GetI16(player, PR_PLAYER_ID) : -1);
}
void Progress_YearlyRatingChanges(PlayerRecord* player) {
  StandIn_Log("Progress_YearlyRatingChanges", player ? PR_GetI16(player, PR_PLAYER_ID) : -1);
}
