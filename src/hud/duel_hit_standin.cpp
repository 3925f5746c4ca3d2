// Stand-in for the duel's hit distance until the hitting duel exists: what
// a test sets, else 0.
#include "hud/hud.h"

namespace {
f32 sDistance = 0.0f;
}  // namespace

f32 Duel_GetHitDistance() { return sDistance; }
void Duel_StandInSetHitDistance(f32 feet) { sDistance = feet; }
