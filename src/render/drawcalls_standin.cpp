// Stand-in for the skinned-clump render and the light-set selection until
// the scene lights exist: the calls draw nothing and are counted.
#include "render/drawcalls.h"

namespace {
DrawCallCounts sCounts;  // set by draws, cleared by tests; never saved
}  // namespace

void Render_SkinnedClump(KitClump* clump, const Mat4*, const i32*) {
  ++sCounts.skinnedClumps;
  sCounts.lastClump = clump;
}
void Light_SelectLightSet(i32 index) {
  ++sCounts.lightSets;
  sCounts.lastLightSet = index;
}
const DrawCallCounts* DrawCalls_StandInGetCounts() { return &sCounts; }
void DrawCalls_StandInReset() { sCounts = DrawCallCounts{}; }
