// Stand-in for the push-buffer renderer's draw calls until it exists: the
// calls draw nothing and are counted.
#include "render/drawcalls.h"

namespace {
DrawCallCounts sCounts;  // set by draws, cleared by tests; never saved
}  // namespace

void PushBuf_SetHierarchyMatrices(const Mat4*, const i32*) { ++sCounts.hierarchyMatrices; }
void PushBuf_DrawAtomic(KitAtomic* atomic) {
  ++sCounts.atomicDraws;
  sCounts.lastAtomic = atomic;
}
const DrawCallCounts* DrawCalls_StandInGetCounts() { return &sCounts; }
void DrawCalls_StandInReset() { sCounts = DrawCallCounts{}; }
