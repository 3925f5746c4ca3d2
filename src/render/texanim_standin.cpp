// Stand-ins for the rendering layer's texture-animation services until the
// ballpark's animated textures exist: they keep the record as the frame
// step expects it.
#include <cstring>

#include "base/mem.h"
#include "platform/kit/kit_objects.h"
#include "render/texanim.h"
#include "resource/texanim.h"

TextureAnimation* TexAnim_Create(TextureAnimation* old) {
  if (old) TexAnim_Release(old);
  auto* anim = static_cast<TextureAnimation*>(Mem_Alloc("Texture Animation", sizeof(TextureAnimation), 0));
  TexPluginData saved = anim->savedRecord;
  std::memset(anim, 0, sizeof *anim);
  anim->savedRecord = saved;
  return anim;
}

// Frame i ends at time i + 1: with n = 3 the end times are 1, 2 and 3 and the duration is 3.
// Rasters start null and records zeroed until TexAnim_AddFrame fills them.
TextureAnimation* TexAnim_SetFrameCount(TextureAnimation* anim, u32 n) {
  anim->frameCount = n;
  // This path returns before the duration is written, so TexAnim_IsOutOfRange tests the count
  // before it looks at the times.
  if (n == 0) {
    anim->frameEndTimes = nullptr;
    anim->frameRasters = nullptr;
    anim->frameRecords = nullptr;
    return anim;
  }
  anim->frameEndTimes = static_cast<f32*>(Mem_Alloc("Texture Animation", n * sizeof(f32), 0));
  anim->frameRasters = static_cast<KitRaster**>(Mem_Alloc("Texture Animation", n * sizeof(KitRaster*), 0));
  anim->frameRecords = static_cast<TexPluginData*>(Mem_Alloc("Texture Animation", n * sizeof(TexPluginData), 0));
  std::memset(anim->frameRecords, 0, n * sizeof(TexPluginData));
  for (u32 i = 0; i < n; ++i) {
    anim->frameEndTimes[i] = static_cast<f32>(i + 1);
    anim->frameRasters[i] = nullptr;
  }
  anim->duration = static_cast<f32>(n);
  return anim;
}

// Call after TexAnim_SetFrameCount, whose arrays it indexes. A frame past the count or a texture
// that can't be read leaves the record unchanged.
TextureAnimation* TexAnim_AddFrame(TextureAnimation* anim, const char* textureName, u32 frame) {
  if (frame >= anim->frameCount) return anim;
  KitTexture* t = Kit_TextureRead(textureName, nullptr);
  if (!t) return anim;
  anim->frameRasters[frame] = Kit_TextureGetRaster(t);
  TexAnim_CopyRecord(&anim->frameRecords[frame], TexPlugin_GetData(t));
  if (frame == 0) {
    anim->firstFrameTexture = t;
    KitTexture* a = Kit_TextureCreate(Kit_TextureGetRaster(t));
    Kit_TextureSetFilterAddressing(a, Kit_TextureGetFilterAddressing(t));
    anim->animatedTexture = a;
    if (TexPluginData* own = TexPlugin_GetData(a)) {
      // The texture's own record is saved before frame 0's overwrites it; TexAnim_Release needs
      // that copy to put it back.
      TexAnim_CopyRecord(&anim->savedRecord, own);
      TexAnim_CopyRecord(own, &anim->frameRecords[0]);
    }
  }
  return anim;
}

void TexAnim_Release(TextureAnimation* anim) {
  // The animated texture doubles as the live mark: it is nulled at the end, so a second release
  // does nothing.
  if (!anim || !anim->animatedTexture) return;
  // The animated texture was created on the first frame texture's raster, so it gives up its
  // raster before it is destroyed.
  Kit_TextureSetRaster(anim->animatedTexture, nullptr);
  TexAnim_CopyRecord(TexPlugin_GetData(anim->animatedTexture), &anim->savedRecord);
  Kit_TextureDestroy(anim->animatedTexture);
  anim->animatedTexture = nullptr;
}

u32 TexAnim_SetTime(TextureAnimation* anim, f32 time) {
  // Stored first, since the step receives only the record.
  anim->time = time;
  return TexAnim_Step(anim);
}

KitClump* TexAnim_AttachToClump(TextureAnimation* anim, KitClump* clump) {
  if (clump) Kit_ClumpForAllAtomics(clump, TexAnim_SwapAtomicTextures, anim);
  return clump;
}

int TexAnim_IsOutOfRange(const TextureAnimation* anim) {
  if (anim->frameCount == 0) return 1;
  // The end itself is in range: with duration 3, 3.0 gives 0 and 3.5 gives 1. The negated
  // comparison also makes a NaN time out of range.
  return anim->time < 0.0f || !(anim->time <= anim->duration);
}
