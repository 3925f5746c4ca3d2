// Stand-in of the simulated batter's injury roll until injuries in
// simulated games exist: nobody is hurt, nothing is logged or drawn; the
// calls are only counted.
#include "roster/injury.h"

namespace {
i32 sCalls = 0;
}

void Injury_SimRoll(PlayerRecord*, i32, f32) { ++sCalls; }
i32 Injury_SimRollCallCount() { return sCalls; }
