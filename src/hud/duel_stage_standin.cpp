// Stand-in for the duel's stage value until the hitting duel exists: what a
// test sets, else 1.
#include "hud/hud.h"

namespace {
i32 sStage = 0;
}  // namespace

i32 Duel_GetStageValue() { return sStage > 0 ? sStage : 1; }
void Duel_StandInSetStageValue(i32 value) { sStage = value; }
