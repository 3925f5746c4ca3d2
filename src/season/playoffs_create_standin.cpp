// Stand-in until the playoff brackets exist: creating a season's
// postseason keeps the eight seeds it is given (logged) and builds no
// bracket; no seeded entry names a user.
#include <cstring>

#include "base/standin_log.h"
#include "season/playoffs.h"

namespace {
// The last seeds given; never saved.
u8 sSeeds[PLAYOFFS_SEEDS_SIZE] = {};
}  // namespace

void Playoffs_CreateFromSeason(u8*, const u8* seeds) {
  StandIn_Log("Playoffs_CreateFromSeason");
  std::memcpy(sSeeds, seeds, sizeof sSeeds);
}

i32 Playoffs_GetSeededUserProfile(i32) { return -1; }

const u8* Playoffs_StandInGetSeeds() { return sSeeds; }
