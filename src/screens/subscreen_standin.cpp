// Stand-in for the substitution screens' lineup-changed flag until the
// in-game substitution screens exist: the call is logged and the flag
// kept for the bullpen screens.
#include "base/standin_log.h"
#include "roster/lineup_neighbours.h"
#include "screens/subscreen_bullpen.h"

namespace {
int sLineupChanged = 0;
}  // namespace

void SubScreen_MarkLineupChanged() {
  sLineupChanged = 1;
  StandIn_Log("SubScreen_MarkLineupChanged");
}
int SubScreen_IsLineupChanged() { return sLineupChanged; }
void SubScreen_ClearLineupChanged() { sLineupChanged = 0; }
