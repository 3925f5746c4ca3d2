// Stand-in for the roster's candidate search until the roster moves exist:
// no candidate unless a test names one.
#include "roster/lineup_neighbours.h"
#include "roster/roster_find_standin.h"

namespace {
PlayerRecord* sBest = nullptr;  // set by tests only
}  // namespace

void Roster_StandInSetBestForPosition(PlayerRecord* record) { sBest = record; }
PlayerRecord* Roster_FindBestForPosition(i32, i32, int) { return sBest; }
