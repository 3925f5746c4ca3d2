// Texture animation frames: the per-step choice of frame of an animated
// texture of the ballpark, and the walk callbacks that point a model's
// materials at the animated texture. The rendering layer creates, fills
// and releases the records (render/scene.h).
#pragma once

#include "platform/types.h"
#include "render/texture.h"

struct KitAtomic;
struct KitMaterial;
struct KitRaster;

// One sequence of an animated texture. Made by the rendering layer's texture
// sequences (render/scene.h); the arrays come from the current memory pool.
struct TextureAnimation {
  u32 frameCount;            // n
  f32 duration;              // end time of the last frame (n after creation)
  f32 rate;                  // time units per second, used by the dynamic objects
  f32 time;                  // written by the caller before each step
  u32 currentFrame;          // 0 .. n - 1
  f32* frameEndTimes;        // n rising end times; frame i spans [end(i-1), end(i)]
  KitTexture* animatedTexture;
  KitTexture* firstFrameTexture;
  KitRaster** frameRasters;  // n; null for a frame not added
  TexPluginData* frameRecords;
  TexPluginData savedRecord;
};

// Chooses the frame for the record's time and switches the animated
// texture to it. -> 1 when the time lay outside 0 .. duration (frame set
// to 0 or n - 1, texture untouched; also every time for a record without
// frames), 0 when the frame stayed, 2 when it changed.
u32 TexAnim_Step(TextureAnimation* anim);
// Kit walk callbacks with the animation as data; they return their object
// so the walk goes on.
KitAtomic* TexAnim_SwapAtomicTextures(KitAtomic* atomic, void* anim);
KitMaterial* TexAnim_SwapMaterialTexture(KitMaterial* material, void* anim);
// Copies every field of the record except the texture number, which stays
// dst's own.
void TexAnim_CopyRecord(TexPluginData* dst, const TexPluginData* src);
