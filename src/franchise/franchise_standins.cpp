// Stand-in for the owner goals until they exist: an acquired player is
// only counted.
#include "franchise/franchise.h"
#include "franchise/franchise_standin.h"

#include "league/playerrecord.h"

namespace {
int sAcquired = 0;
}  // namespace

void GMCareer_OnPlayerAcquired(PlayerRecord*) { ++sAcquired; }

int GMCareer_StandinAcquiredCount() { return sAcquired; }
