/*
 * Moves an animated texture through its frames. The caller writes the time, and the step searches
 * from the current frame through the rising end times, then puts the new frame's raster and record
 * on the shared texture. Materials reach that texture through the atomic walk, which hands each
 * one to the material callback, so a frame change needs no further work on the model.
 */
#include "resource/texanim.h"

#include <cstddef>
#include <cstring>

#include "platform/kit/kit_objects.h"

void TexAnim_CopyRecord(TexPluginData* dst, const TexPluginData* src) {
  if (!dst || !src || dst == src) return;
  const u16 number = dst->textureNumber;
  std::memcpy(static_cast<void*>(dst), src, sizeof(TexPluginData));
  dst->textureNumber = number;
}

u32 TexAnim_Step(TextureAnimation* anim) {
  // A record without frames has nothing to read: every time is outside.
  if (anim->frameCount == 0) {
    anim->currentFrame = 0;
    return 1;
  }
  const u32 n = anim->frameCount;
  const f32 t = anim->time;
  // The negated test also catches a time that is not a number, which then counts as past the end.
  if (t < 0.0f || !(t <= anim->duration)) {
    anim->currentFrame = t < 0.0f ? 0 : n - 1;
    return 1;
  }
  u32 f = anim->currentFrame < n ? anim->currentFrame : n - 1;
  const f32 start = f == 0 ? 0.0f : anim->frameEndTimes[f - 1];
  // Both borders belong to the frame: with ends 1, 2, 3 a time of 2 keeps frame 1 or frame 2,
  // whichever is current.
  const f32 end = anim->frameEndTimes[f];
  if (t < start) {
    while (f > 0 && anim->frameEndTimes[f - 1] > t) --f;
  } else if (t > end) {
    while (f < n - 1 && anim->frameEndTimes[f] < t) ++f;
  } else {
    return 0;
  }
  anim->currentFrame = f;
  // A frame that was never added has no raster and no filled record: the
  // texture keeps what it shows.
  KitRaster* raster = anim->frameRasters ? anim->frameRasters[f] : nullptr;
  if (raster && anim->animatedTexture) {
    Kit_TextureSetRaster(anim->animatedTexture, raster);
    TexAnim_CopyRecord(TexPlugin_GetData(anim->animatedTexture), &anim->frameRecords[f]);
  }
  return 2;
}

KitMaterial* TexAnim_SwapMaterialTexture(KitMaterial* material, void* data) {
  auto* anim = static_cast<TextureAnimation*>(data);
  if (anim->firstFrameTexture && Kit_MaterialGetTexture(material) == anim->firstFrameTexture)
    Kit_MaterialSetTexture(material, anim->animatedTexture);
  return material;
}

KitAtomic* TexAnim_SwapAtomicTextures(KitAtomic* atomic, void* data) {
  if (atomic) {
    KitGeometry* g = Kit_AtomicGetGeometry(atomic);
    if (g) Kit_GeometryForAllMaterials(g, TexAnim_SwapMaterialTexture, data);
  }
  return atomic;
}
