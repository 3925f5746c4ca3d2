// Bone hierarchies of skinned models.
#include "platform/kit/kit_local.h"

struct KitHierarchy {
  i32 numNodes;
  u32 flags;
  KitFrame* frame;
  KitAnimation* animation;
  f32 time;
  i32 standardKeyFrames;
  std::vector<f32> matrices;
};

KitHierarchy* Kit_HierarchyCreate(i32 numNodes) {
  KitHierarchy* h = new KitHierarchy{};
  h->numNodes = numNodes < 0 ? 0 : numNodes;
  h->matrices.assign(static_cast<size_t>(h->numNodes) * 16, 0.0f);
  for (i32 i = 0; i < h->numNodes; ++i)
    for (int k = 0; k < 4; ++k) h->matrices[static_cast<size_t>(i) * 16 + 5 * k] = 1.0f;
  return h;
}
f32* Kit_HierarchyGetMatrices(KitHierarchy* h) { return h->matrices.empty() ? nullptr : h->matrices.data(); }
void Kit_HierarchyDestroy(KitHierarchy* h) { delete h; }
i32 Kit_HierarchyGetNumNodes(const KitHierarchy* h) { return h->numNodes; }
u32 Kit_HierarchyGetFlags(const KitHierarchy* h) { return h->flags; }
void Kit_HierarchySetFlags(KitHierarchy* h, u32 flags) { h->flags = flags; }
void Kit_HierarchyAttach(KitHierarchy* h, KitFrame* frame) { h->frame = frame; }
KitFrame* Kit_HierarchyGetFrame(const KitHierarchy* h) { return h->frame; }
void Kit_HierarchySetStandardKeyFrames(KitHierarchy* h) { h->standardKeyFrames = 1; }
int Kit_HierarchyHasStandardKeyFrames(const KitHierarchy* h) { return h->standardKeyFrames; }
void Kit_HierarchySetCurrentAnim(KitHierarchy* h, KitAnimation* animation) {
  h->animation = animation;
  h->time = 0.0f;
}
KitAnimation* Kit_HierarchyGetCurrentAnim(const KitHierarchy* h) { return h->animation; }
f32 Kit_HierarchyGetCurrentTime(const KitHierarchy* h) { return h->time; }
void Kit_FrameSetHierarchy(KitFrame* frame, KitHierarchy* h) { frame->hierarchy = h; }
KitHierarchy* Kit_FrameGetHierarchy(const KitFrame* frame) { return frame->hierarchy; }
void Kit_AtomicSetSkinHierarchy(KitAtomic* atomic, KitHierarchy* h) { atomic->skinHierarchy = h; }
KitHierarchy* Kit_AtomicGetSkinHierarchy(const KitAtomic* atomic) { return atomic->skinHierarchy; }

namespace {
KitHierarchy* FindBelow(const KitFrame* frame) {
  for (const KitFrame* f = frame; f; f = f->next) {
    if (f->hierarchy) return f->hierarchy;
    if (KitHierarchy* h = FindBelow(f->child)) return h;
  }
  return nullptr;
}
}  // namespace

KitHierarchy* Kit_ClumpFindHierarchy(KitClump* clump) {
  if (!clump || !clump->frame) return nullptr;
  if (clump->frame->hierarchy) return clump->frame->hierarchy;
  return FindBelow(clump->frame->child);
}
