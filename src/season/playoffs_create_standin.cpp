// Stand-in until the playoff brackets exist: creating a season's
// postseason keeps the eight seeds it is given where the playoff record
// holds them (bytes 12-107, logged) and builds no bracket; no seeded entry
// names a user.
#include <cstring>

#include "base/standin_log.h"
#include "season/playoffs.h"

namespace {
constexpr u32 kSeedsAt = 12;  // after the team count, a reserved word and the format
}  // namespace

void Playoffs_CreateFromSeason(u8* record, const u8* seeds) {
  StandIn_Log("Playoffs_CreateFromSeason");
  if (record && seeds) std::memcpy(record + kSeedsAt, seeds, PLAYOFFS_SEEDS_SIZE);
}

i32 Playoffs_GetSeededUserProfile(i32) { return -1; }
