// The draw calls the model drawing paths end in: the push buffer's
// hierarchy matrices and atomic draw (its batches are render/pushbuf.h),
// the skinned-clump render, the light set selection. Headless they draw nothing (render/drawcalls_standin.cpp
// counts them); the kit's clump render is the kit's (platform/kit/kit_draw.h).
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct KitAtomic;
struct KitClump;

// The bone matrices and the skin's matrix-index map for the next atomics.
void PushBuf_SetHierarchyMatrices(const Mat4* matrices, const i32* matrixIndexMap);
void PushBuf_DrawAtomic(KitAtomic* atomic);
// Every atomic of the clump with the bone matrices and the map
// (render/frame.cpp).
void Render_SkinnedClump(KitClump* clump, const Mat4* matrices, const i32* matrixIndexMap);

// Test controls of the stand-in (removed with it): calls counted since the
// last reset, and the last atomic sent to the push buffer.
struct DrawCallCounts {
  i32 hierarchyMatrices;
  i32 atomicDraws;
  i32 skinnedClumps;
  i32 lightSets;
  i32 lastLightSet;
  KitAtomic* lastAtomic;
  KitClump* lastClump;
};
const DrawCallCounts* DrawCalls_StandInGetCounts();
void DrawCalls_StandInReset();
