// Bone hierarchies of skinned models, and the key-frame player of the
// standard key frames (docs/formats/anm.md).
#include <cmath>
#include <vector>

#include "platform/kit/kit_local.h"

struct KitHierarchy {
  i32 numNodes;
  u32 flags;
  KitFrame* frame;
  KitAnimation* animation;
  f32 time;
  i32 standardKeyFrames;
  // The player: each node's key frames in chain order, the segment it was
  // last found in, its frame (attached hierarchies) and its matrix.
  std::vector<std::vector<i32>> nodeKeys;
  std::vector<i32> cursor;
  std::vector<KitFrame*> nodeFrames;
  std::vector<KitMatrix> matrices;
};

namespace {
void KitHanim_MapNodes(KitHierarchy* h);
void KitHanim_BuildChains(KitHierarchy* h);
}  // namespace

KitHierarchy* Kit_HierarchyCreate(i32 numNodes) {
  KitHierarchy* h = new KitHierarchy{};
  h->numNodes = numNodes < 0 ? 0 : numNodes;
  KitMatrix identity;
  Kit_MatrixIdentity(&identity);
  h->matrices.assign(static_cast<size_t>(h->numNodes), identity);
  return h;
}
void Kit_HierarchyDestroy(KitHierarchy* h) { delete h; }
i32 Kit_HierarchyGetNumNodes(const KitHierarchy* h) { return h->numNodes; }
u32 Kit_HierarchyGetFlags(const KitHierarchy* h) { return h->flags; }
void Kit_HierarchySetFlags(KitHierarchy* h, u32 flags) { h->flags = flags; }
void Kit_HierarchyAttach(KitHierarchy* h, KitFrame* frame) {
  h->frame = frame;
  KitHanim_MapNodes(h);
}
KitFrame* Kit_HierarchyGetFrame(const KitHierarchy* h) { return h->frame; }
void Kit_HierarchySetStandardKeyFrames(KitHierarchy* h) { h->standardKeyFrames = 1; }
int Kit_HierarchyHasStandardKeyFrames(const KitHierarchy* h) { return h->standardKeyFrames; }
void Kit_HierarchySetCurrentAnim(KitHierarchy* h, KitAnimation* animation) {
  h->animation = animation;
  h->time = 0.0f;
  KitHanim_BuildChains(h);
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

// ---------------------------------------------------------------------------
// Key-frame player
// ---------------------------------------------------------------------------

namespace {

// Node frames: the frames below the attach frame, depth first (a frame,
// its children, then its siblings), one per node; the attach frame itself
// keeps the placement its owner gives it.
void CollectBelow(KitFrame* frame, std::vector<KitFrame*>* out, size_t limit) {
  for (KitFrame* f = frame; f && out->size() < limit; f = f->next) {
    out->push_back(f);
    CollectBelow(f->child, out, limit);
  }
}

void KitHanim_MapNodes(KitHierarchy* h) {
  h->nodeFrames.clear();
  if (h->frame) CollectBelow(h->frame->child, &h->nodeFrames, static_cast<size_t>(h->numNodes));
  h->nodeFrames.resize(static_cast<size_t>(h->numNodes), nullptr);
}

// The key frames whose previous is -1 start the nodes' chains, in node
// order; each chain goes on through the first later key frame naming the
// last one as its previous. Key frames of chains beyond the node count are
// not played.
void KitHanim_BuildChains(KitHierarchy* h) {
  const size_t nodes = static_cast<size_t>(h->numNodes);
  h->nodeKeys.assign(nodes, {});
  h->cursor.assign(nodes, 0);
  KitMatrix identity;
  Kit_MatrixIdentity(&identity);
  h->matrices.assign(nodes, identity);
  if (!h->animation) return;
  const std::vector<KitAnimKeyFrame>& keys = h->animation->frames;
  std::vector<i32> next(keys.size(), -1);
  for (size_t k = 0; k < keys.size(); ++k) {
    const i32 p = keys[k].previous;
    if (p >= 0 && static_cast<size_t>(p) < k && next[static_cast<size_t>(p)] < 0) next[static_cast<size_t>(p)] = static_cast<i32>(k);
  }
  size_t node = 0;
  for (size_t k = 0; k < keys.size() && node < nodes; ++k) {
    if (keys[k].previous != -1) continue;
    std::vector<i32>& chain = h->nodeKeys[node++];
    for (i32 at = static_cast<i32>(k); at >= 0 && chain.size() <= keys.size(); at = next[static_cast<size_t>(at)])
      chain.push_back(at);
  }
}

void Slerp(const f32 a[4], const f32 b[4], f32 u, f32 out[4]) {
  f32 bb[4] = {b[0], b[1], b[2], b[3]};
  f32 dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  if (dot < 0.0f) {
    dot = -dot;
    for (f32& c : bb) c = -c;
  }
  f32 wa = 1.0f - u;
  f32 wb = u;
  if (dot < 0.9995f) {
    const f32 theta = std::acos(dot);
    const f32 s = std::sin(theta);
    wa = std::sin((1.0f - u) * theta) / s;
    wb = std::sin(u * theta) / s;
  }
  f32 len = 0.0f;
  for (int i = 0; i < 4; ++i) {
    out[i] = wa * a[i] + wb * bb[i];
    len += out[i] * out[i];
  }
  len = std::sqrt(len);
  if (len > 0.0f)
    for (int i = 0; i < 4; ++i) out[i] /= len;
}

// Rotation (unit quaternion x, y, z, w) and translation as a row-vector
// matrix.
void PoseMatrix(const f32 q[4], const f32 t[3], KitMatrix* m) {
  const f32 x = q[0], y = q[1], z = q[2], w = q[3];
  m->right = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
  m->up = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
  m->at = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
  m->pos = {t[0], t[1], t[2]};
}

// The node's pose at time t: between the two key frames of its chain that
// hold t (the first or last held outside them). The search starts at the
// segment found last, so a steady clock moves a step at a time.
void NodePose(KitHierarchy* h, size_t node, f32 t, KitMatrix* out) {
  const std::vector<i32>& chain = h->nodeKeys[node];
  const KitAnimKeyFrame* keys = h->animation->frames.data();
  if (chain.empty()) return;
  const i32 last = static_cast<i32>(chain.size()) - 1;
  i32 c = h->cursor[node];
  if (c > last) c = last;
  if (c < 0) c = 0;
  while (c > 0 && keys[chain[static_cast<size_t>(c)]].time > t) --c;
  while (c < last && keys[chain[static_cast<size_t>(c) + 1]].time <= t) ++c;
  h->cursor[node] = c;
  const KitAnimKeyFrame& a = keys[chain[static_cast<size_t>(c)]];
  if (c == last || t <= a.time) {
    PoseMatrix(a.rotation, a.translation, out);
    return;
  }
  const KitAnimKeyFrame& b = keys[chain[static_cast<size_t>(c) + 1]];
  const f32 span = b.time - a.time;
  f32 u = span > 0.0f ? (t - a.time) / span : 1.0f;
  if (u > 1.0f) u = 1.0f;
  f32 q[4];
  Slerp(a.rotation, b.rotation, u, q);
  const f32 tr[3] = {a.translation[0] + u * (b.translation[0] - a.translation[0]),
                     a.translation[1] + u * (b.translation[1] - a.translation[1]),
                     a.translation[2] + u * (b.translation[2] - a.translation[2])};
  PoseMatrix(q, tr, out);
}

f32 Duration(const KitHierarchy* h) { return h->animation ? h->animation->duration : 0.0f; }

}  // namespace

void Kit_HierarchySetCurrentTime(KitHierarchy* h, f32 time) {
  if (!h || !h->animation) return;
  const f32 d = Duration(h);
  if (!(time > 0.0f)) time = 0.0f;
  if (time > d) time = d;
  h->time = time;
}

void Kit_HierarchyAddTime(KitHierarchy* h, f32 dt) {
  if (!h || !h->animation || !(dt >= 0.0f)) return;
  const f32 d = Duration(h);
  f32 t = h->time + dt;
  if (d > 0.0f && t > d) t = std::fmod(t, d);
  Kit_HierarchySetCurrentTime(h, t);
}

void Kit_HierarchySubTime(KitHierarchy* h, f32 dt) {
  if (!h || !h->animation || !(dt >= 0.0f)) return;
  const f32 d = Duration(h);
  f32 t = h->time - dt;
  if (d > 0.0f && t < 0.0f) t = d - std::fmod(-t, d);
  Kit_HierarchySetCurrentTime(h, t);
}

void Kit_HierarchyUpdateMatrices(KitHierarchy* h) {
  if (!h || !h->animation) return;
  for (size_t n = 0; n < h->nodeKeys.size(); ++n) {
    NodePose(h, n, h->time, &h->matrices[n]);
    KitFrame* f = n < h->nodeFrames.size() ? h->nodeFrames[n] : nullptr;
    if (f && h->frame) {
      f->matrix = h->matrices[n];
      Kit_FrameUpdateObjects(f);
    }
  }
}

const KitMatrix* Kit_HierarchyGetMatrices(const KitHierarchy* h) { return h->matrices.data(); }

KitFrame* Kit_HierarchyGetNodeFrame(const KitHierarchy* h, i32 node) {
  if (!h || node < 0 || static_cast<size_t>(node) >= h->nodeFrames.size()) return nullptr;
  return h->nodeFrames[static_cast<size_t>(node)];
}
