// Stand-ins for what the bat contact asks of the batter until it exists:
// the swing power is what a test set (140 ft/s at the start) and the
// batting order's advance is logged.
#include "base/standin_log.h"
#include "game/coll_neighbours.h"

namespace {
f32 sSwingPower = 140.0f;
}

f32 Batter_GetSwingPower() { return sSwingPower; }
void Batter_AdvanceBattingOrder() { StandIn_Log("Batter_AdvanceBattingOrder"); }
void Batter_StandInSetSwingPower(f32 power) { sSwingPower = power; }
