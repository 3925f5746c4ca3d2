// Texture animation services of the rendering layer: the creation, filling
// and release of a texture animation (the frame step itself is the engine core's, core/texanim.h).
#pragma once

#include "platform/types.h"
#include "render/texture.h"

struct KitTexture;
struct KitClump;
struct TextureAnimation;

// Releases the old record when given and makes a cleared one (memory tag
// "Texture Animation", current pool).
TextureAnimation* TexAnim_Create(TextureAnimation* old);
// n frames ending at 1, 2, ... n; duration n. n = 0 makes no arrays.
TextureAnimation* TexAnim_SetFrameCount(TextureAnimation* anim, u32 n);
// Reads the frame's texture by name and records its raster and extension
// record; frame 0 also makes the animated texture on its raster.
TextureAnimation* TexAnim_AddFrame(TextureAnimation* anim, const char* textureName, u32 frame);
// Takes the raster off the animated texture, restores its own record and
// destroys it.
void TexAnim_Release(TextureAnimation* anim);
// Writes the time and runs the frame step. -> the step's result.
u32 TexAnim_SetTime(TextureAnimation* anim, f32 time);
// Points every material of the clump that uses the first-frame texture at
// the animated texture. -> clump.
KitClump* TexAnim_AttachToClump(TextureAnimation* anim, KitClump* clump);
// 1 when the time is below 0 or not at most the duration (and for a record
// without frames).
int TexAnim_IsOutOfRange(const TextureAnimation* anim);
