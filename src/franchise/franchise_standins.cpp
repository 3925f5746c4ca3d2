// Stand-ins for the franchise subsystem until it exists: scouting changes
// nothing and an acquired player is only counted.
#include "franchise/franchise.h"
#include "franchise/franchise_standin.h"

#include "league/playerrecord.h"

namespace {
int sAcquired = 0;
}  // namespace

void GMCareer_OnPlayerAcquired(PlayerRecord*) { ++sAcquired; }
i32 Scout_EstimateForUser(i32 value, i32, i32, const PlayerRecord*) { return value; }
i32 Scout_GetScoutedOverall(const PlayerRecord* record) { return PR_GetI8(record, PR_OVERALL); }

int GMCareer_StandinAcquiredCount() { return sAcquired; }
