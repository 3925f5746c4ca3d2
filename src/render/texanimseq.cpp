// Texture sequences (a model texture flipping through frame textures) and
// the hierarchy controller (a key-frame animation played on a scenery
// model at any time, forward or backward).
#include <cstring>

#include "base/mem.h"
#include "platform/kit/kit_objects.h"
#include "render/scene.h"

namespace {

// Wipes the sequence but carries savedRecord over the memset. The zero frame count and null
// pointers left behind make a second TexAnimSeq_Destroy harmless, make SetFrame ignore calls, and
// make IsFinished answer 1.
void ClearSeq(TexAnimSeq* seq) {
  TexPluginData saved = seq->anim.savedRecord;
  std::memset(static_cast<void*>(seq), 0, sizeof *seq);
  seq->anim.savedRecord = saved;
}

}  // namespace

// The old sequence is destroyed before the new block is allocated, so go on with the returned
// pointer. Zeroing matters: SetFrame and Destroy take a null pointer to mean that nothing is held
// yet.
TexAnimSeq* TexAnimSeq_Create(TexAnimSeq* old) {
  if (old) TexAnimSeq_Destroy(old);
  auto* seq = static_cast<TexAnimSeq*>(Mem_Alloc("Texture Animation", sizeof(TexAnimSeq), 0));
  std::memset(static_cast<void*>(seq), 0, sizeof *seq);
  return seq;
}

// Sets the capacity of the sequence and must come before SetFrame, which drops any index at or
// above frameCount. A count over TEXANIMSEQ_MAX_FRAMES is cut to it, and zero leaves no arrays at
// all.
void TexAnimSeq_SetFrameCount(TexAnimSeq* seq, u32 n) {
  if (!seq) return;
  if (n > TEXANIMSEQ_MAX_FRAMES) n = TEXANIMSEQ_MAX_FRAMES;
  TextureAnimation* a = &seq->anim;
  a->frameCount = n;
  a->duration = static_cast<f32>(n);
  if (n == 0) {
    a->frameEndTimes = nullptr;
    a->frameRasters = nullptr;
    a->frameRecords = nullptr;
    seq->frameTextures = nullptr;
    return;
  }
  a->frameEndTimes = static_cast<f32*>(Mem_Alloc("Texture Animation", n * sizeof(f32), 0));
  a->frameRasters = static_cast<KitRaster**>(Mem_Alloc("Texture Animation", n * sizeof(KitRaster*), 0));
  a->frameRecords = static_cast<TexPluginData*>(Mem_Alloc("Texture Animation", n * sizeof(TexPluginData), 0));
  seq->frameTextures = static_cast<KitTexture**>(Mem_Alloc("Texture Animation", n * sizeof(KitTexture*), 0));
  std::memset(static_cast<void*>(a->frameRecords), 0, n * sizeof(TexPluginData));
  for (u32 i = 0; i < n; ++i) {
    // Each frame lasts one unit of time: with n = 4 the end times are 1, 2, 3 and 4, and the last
    // equals the duration of 4 set above.
    a->frameEndTimes[i] = static_cast<f32>(i + 1);
    a->frameRasters[i] = nullptr;
    seq->frameTextures[i] = nullptr;
  }
}

// Fills slot k with a texture looked up by name in the current dictionary, so that dictionary must
// be set first. An unknown name leaves the slot as it was. Setting frame 0 also builds the
// animated texture, which BindModel needs.
void TexAnimSeq_SetFrame(TexAnimSeq* seq, const char* textureName, u32 k) {
  if (!seq || !textureName || k >= seq->anim.frameCount) return;
  TextureAnimation* a = &seq->anim;
  KitTexture* t = nullptr;
  if (KitTexDictionary* dict = Kit_TexDictGetCurrent()) t = Kit_TexDictFindTexture(dict, textureName);
  if (!t) return;
  // The new reference is taken before the old one is dropped, so setting the same texture again in
  // the same slot cannot free it in between.
  Kit_TextureAddRef(t);
  if (seq->frameTextures[k]) Kit_TextureDestroy(seq->frameTextures[k]);
  seq->frameTextures[k] = t;
  a->frameRasters[k] = Kit_TextureGetRaster(t);
  if (const TexPluginData* d = TexPlugin_GetData(static_cast<const KitTexture*>(t)))
    std::memcpy(static_cast<void*>(&a->frameRecords[k]), d, sizeof(TexPluginData));
  if (k != 0) return;
  if (a->animatedTexture) {
    // A second frame 0: the first animated texture goes as on destroy.
    Kit_TextureSetRaster(a->animatedTexture, nullptr);
    // The borrowed raster and frame record are taken off before the texture is destroyed.
    // ExtDestroy in the texture plugin destroys the rasters in the record's slots, and those
    // belong to the frame texture.
    TexAnim_CopyRecord(TexPlugin_GetData(a->animatedTexture), &a->savedRecord);
    Kit_TextureDestroy(a->animatedTexture);
  }
  a->firstFrameTexture = t;
  // The animated texture is a separate texture sharing frame 0's raster and filtering, so flipping
  // it leaves the dictionary's own textures unchanged.
  KitTexture* animated = Kit_TextureCreate(Kit_TextureGetRaster(t));
  Kit_TextureSetFilterAddressing(animated, Kit_TextureGetFilterAddressing(t));
  a->animatedTexture = animated;
  if (TexPluginData* own = TexPlugin_GetData(animated)) {
    // Its own fresh record is kept in savedRecord before frame 0's record covers it; destruction
    // needs it back.
    std::memcpy(static_cast<void*>(&a->savedRecord), own, sizeof(TexPluginData));
    TexAnim_CopyRecord(own, &a->frameRecords[0]);
  }
}

void TexAnimSeq_BindModel(TexAnimSeq* seq, KitClump* model) {
  if (!seq || !model || !seq->anim.firstFrameTexture) return;
  Kit_ClumpForAllAtomics(model, TexAnim_SwapAtomicTextures, &seq->anim);
}

// Takes an absolute time and steps the animation at once. The time is stored unclamped, which is
// how IsFinished can see that it left the range.
void TexAnimSeq_SetTime(TexAnimSeq* seq, f32 t) {
  if (!seq) return;
  seq->anim.time = t;
  TexAnim_Step(&seq->anim);
}

i32 TexAnimSeq_IsFinished(const TexAnimSeq* seq) {
  if (!seq || seq->anim.frameCount == 0) return 1;
  // Both ends count as still playing: with a duration of 4, times 0 and 4 give 0, while 4.1 and
  // -0.1 give 1.
  return seq->anim.time < 0.0f || seq->anim.time > seq->anim.duration;
}

void TexAnimSeq_Destroy(TexAnimSeq* seq) {
  if (!seq) return;
  TextureAnimation* a = &seq->anim;
  if (a->animatedTexture) {
    // Same order as in SetFrame: detach the shared raster, put the texture's own record back, then
    // destroy. Otherwise rasters still used by the frame textures would go with it.
    Kit_TextureSetRaster(a->animatedTexture, nullptr);
    TexAnim_CopyRecord(TexPlugin_GetData(a->animatedTexture), &a->savedRecord);
    Kit_TextureDestroy(a->animatedTexture);
  }
  // The frame textures' references go with the sequence, so none outlives
  // the dictionary it came from.
  for (u32 k = 0; seq->frameTextures && k < a->frameCount; ++k)
    if (seq->frameTextures[k]) Kit_TextureDestroy(seq->frameTextures[k]);
  ClearSeq(seq);
}

// ---------------------------------------------------------------------------
// Hierarchy controller
// ---------------------------------------------------------------------------

namespace {

}  // namespace

// Depth-first search for the first frame carrying a hierarchy, starting with the frame itself;
// null when the whole subtree has none.
KitFrame* HAnimCtrl_FindHierarchyFrame(KitFrame* frame) {
  if (!frame) return nullptr;
  if (Kit_FrameGetHierarchy(frame)) return frame;
  KitFrame* found = nullptr;
  Kit_FrameForAllChildren(
      frame,
      [](KitFrame* child, void* data) -> KitFrame* {
        auto* out = static_cast<KitFrame**>(data);
        *out = HAnimCtrl_FindHierarchyFrame(child);
        // Returning null ends the walk over the children. Without that stop, the next sibling's
        // result would overwrite the one found.
        return *out ? nullptr : child;
      },
      &found);
  return found;
}

HAnimCtrl* HAnimCtrl_Create(HAnimCtrl* old) {
  if (old) HAnimCtrl_Release(old);
  auto* c = static_cast<HAnimCtrl*>(Mem_Alloc("Hierarchical Animation", sizeof(HAnimCtrl), 0));
  std::memset(static_cast<void*>(c), 0, sizeof *c);
  c->speed = 1.0f;
  c->flags = 1;
  return c;
}

void HAnimCtrl_Release(HAnimCtrl*) {}

f32 HAnimCtrl_GetLength(const HAnimCtrl* ctrl) {
  return ctrl && ctrl->animation ? Kit_AnimationGetDuration(ctrl->animation) : 0.0f;
}

// Needs model and animation set beforehand, and does nothing if no frame of the model carries a
// hierarchy. The hierarchy starts at time 0, the time a fresh controller also holds, because
// SetTime moves it by differences from ctrl->time.
void HAnimCtrl_Bind(HAnimCtrl* ctrl) {
  if (!ctrl || !ctrl->model || !ctrl->animation) return;
  KitFrame* carrier = HAnimCtrl_FindHierarchyFrame(Kit_ClumpGetFrame(ctrl->model));
  if (!carrier) return;
  KitHierarchy* h = Kit_FrameGetHierarchy(carrier);
  ctrl->hierarchy = h;
  Kit_HierarchySetFlags(h, 0x7000);
  Kit_HierarchySetCurrentAnim(h, ctrl->animation);
  Kit_HierarchySetCurrentTime(h, 0.0f);
  Kit_HierarchyAttach(h, carrier);
}

void HAnimCtrl_SetTime(HAnimCtrl* ctrl, f32 t) {
  if (!ctrl || !ctrl->hierarchy || !ctrl->animation) return;
  KitHierarchy* h = ctrl->hierarchy;
  const f32 len = HAnimCtrl_GetLength(ctrl);
  if (t == 0.0f) {
    ctrl->time = 0.0f;
    Kit_HierarchySetCurrentTime(h, 0.0f);
  } else {
    const f32 d = t - ctrl->time;
    // Short moves are applied as a step and longer ones as a jump. With a length of 10 and the
    // time at 8, a target of 3 gives d = -5 and steps back by 5, while a target of 2 gives d = -6
    // and sets the time outright.
    if (-len / 2.0f <= d && d <= len / 2.0f) {
      ctrl->time += d;
      if (d >= 0.0f) Kit_HierarchyAddTime(h, d);
      else Kit_HierarchySubTime(h, -d);
    } else {
      ctrl->time = t;
      Kit_HierarchySetCurrentTime(h, t);
    }
  }
  Kit_HierarchyUpdateMatrices(h);
}

void HAnimCtrl_Advance(HAnimCtrl* ctrl, f32 dt) {
  if (!ctrl || !ctrl->hierarchy) return;
  const f32 len = HAnimCtrl_GetLength(ctrl);
  f32 t = ctrl->time + dt;
  if (t < 0.0f) t = 0.0f;
  // The time stops at either end instead of looping. Without an animation the length is 0, so t
  // becomes 0 and SetTime returns early, leaving the matrix update below to do the work.
  if (t > len) t = len;
  // Setting the time poses the hierarchy when the controller has its
  // animation; posing it twice at one time gives the same matrices.
  HAnimCtrl_SetTime(ctrl, t);
  if (!ctrl->animation) Kit_HierarchyUpdateMatrices(ctrl->hierarchy);
}
