// Stand-ins for league operations whose own code comes with the rating
// ranges and the box score: no ranges to compute, no box-score lines yet.
#include "league/statsdb_local.h"

void StatsDB_ComputeRatingRanges() {}
const u8* GStats_FindPlayerLine(i32, const PlayerRecord*) { return nullptr; }
