// Stand-in for the scouts' estimates until scouting exists: scouting is
// off, so every club sees the true overall, and the potential is the
// overall outside franchise mode and the true potential in it.
#include "franchise/scout_estimate.h"
#include "league/franchise_state.h"

i32 Scout_EstimateOverallForTeam(i32, const PlayerRecord* player) { return PR_GetI8(player, PR_OVERALL); }
i32 Scout_GetOverall(i32 team, const PlayerRecord* player) { return Scout_EstimateOverallForTeam(team, player); }
i32 Scout_GetPotential(i32, const PlayerRecord* player) {
  return Franchise_IsActive() ? PR_GetI8(player, PR_POTENTIAL) : PR_GetI8(player, PR_OVERALL);
}
