// The draw calls the model drawing paths end in: the push buffer's
// hierarchy matrices and atomic draw (render/meshblob.h; its batches are
// render/pushbuf.h), the skinned-clump render, the light set selection.
// The kit's clump render is the kit's (platform/kit/kit_draw.h).
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct KitAtomic;
struct KitClump;

// The bone matrices and the skin's matrix-index map for the next atomics.
void RpSkinSetHierarchyMatrices(const Mat4* matrices, const i32* matrixIndexMap);
void PushBuf_DrawAtomic(KitAtomic* atomic);
// Every atomic of the clump with the bone matrices and the map
// (render/frame.cpp).
// Carries bone matrices from game space (feet, z up) into the kit's
// (centimetres, y up): out[k] for every k that map[0..bones) names below
// capacity. -> the number of matrices written.
int Render_GameToKitMatrices(const Mat4* matrices, const i32* map, u32 bones, Mat4* out, u32 capacity);
void Render_SkinnedClump(KitClump* clump, const Mat4* matrices, const i32* matrixIndexMap);
