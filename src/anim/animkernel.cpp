// The per-bone work of every animated figure in every step: rotation
// interpolation, pose blending and the bone-matrix walk. Built at -O3 so
// that the compiler runs the lanes of a block side by side; contraction and
// fast-math stay off, so every lane rounds exactly as the scalar code does.
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "anim/animctrl_local.h"
#include "anim/animseq.h"

void AnimInterpBlock(AnimRotationBlock* b, int n) {
  for (int i = 0; i < n; ++i)
    AnimInterpLane(b->ax[i], b->ay[i], b->az[i], b->aw[i], b->bx[i], b->by[i], b->bz[i], b->bw[i], b->f[i], &b->rx[i],
                   &b->ry[i], &b->rz[i], &b->rw[i]);
}

namespace {

// x, y and z equal, as == compares them (a NaN equals nothing, -0 equals
// 0): one four-wide comparison where the machine has one.
inline bool SameXYZ(const Quat& a, const Quat& b) {
#if defined(__SSE2__)
  return (_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(&a.x), _mm_loadu_ps(&b.x))) & 7) == 7;
#else
  return (a.x == b.x) & (a.y == b.y) & (a.z == b.z);
#endif
}

}  // namespace

namespace {

// The interpolated rotation, kept out of the channel loop (few intervals
// need it) so that the loop's values stay in registers.
__attribute__((noinline)) void Interpolate(Quat* out, const Quat& a, const Quat& b, f32 f) {
  *out = AnimInterp(a, b, f);
}

template <bool kSample, bool kSkip>
void BlendChannels(AnimCtrl* ctrl, i32 first, i32 last, const u8* skip, u32 skipCount) {
  const AnimHeader* h = ctrl->header;
  const u8* decoded = h->decoded;
  AnimPoseNode* nodes = ctrl->pose->nodes;
  const u32 nodeCount = static_cast<u32>(ctrl->pose->nodeCount);
  const f32 t = ctrl->time;
  AnimCacheRecord* const* slots = ctrl->rotationSlots;
  // One channel at a time, its node written at once (so the writes keep
  // channel order). Nearly every interval the sampling meets has two keys
  // equal in x, y and z: its node takes the next key as it stands, which is
  // what the interpolation gives for it; only the others are interpolated,
  // with the scalar form of the kernel's lane.
  for (i32 i = first; i < last; ++i) {
    AnimCacheRecord* r = slots[i];
    if (!r) continue;
    const AnimChannel& c = *r->channel;
    if (kSkip && c.boneId < skipCount && skip[c.boneId]) continue;
    if (kSample) {
      // As AnimCtrl_SampleRecord, whose every other case it is left to.
      const f32* times = reinterpret_cast<const f32*>(decoded + c.times);
      const i32 j = r->key;
      if (!r->searchFromStart && j + 1 < c.keyCount && t >= times[j] && t <= times[j + 1]) {
        r->changed = 0;
        r->fraction = (t - times[j]) / (times[j + 1] - times[j]);
      } else {
        AnimCtrl_SampleRecord(r, h, t);
      }
    }
    const u32 node = c.boneId;
    if (node >= nodeCount) continue;
    const Quat* keys = reinterpret_cast<const Quat*>(decoded + c.values);
    const i32 key = r->key;
    const Quat& a = keys[key];
    const Quat& b = keys[key + 1 < c.keyCount ? key + 1 : key];
    if (SameXYZ(a, b))
      nodes[node].rotation = b;
    else
      Interpolate(&nodes[node].rotation, a, b, r->fraction);
  }
}

}  // namespace

void AnimBlendRotationChannels(AnimCtrl* ctrl, i32 first, i32 last, bool sample, const u8* skip, u32 skipCount) {
  if (skip && skipCount) {
    if (sample)
      BlendChannels<true, true>(ctrl, first, last, skip, skipCount);
    else
      BlendChannels<false, true>(ctrl, first, last, skip, skipCount);
  } else if (sample) {
    BlendChannels<true, false>(ctrl, first, last, nullptr, 0);
  } else {
    BlendChannels<false, false>(ctrl, first, last, nullptr, 0);
  }
}

void AnimSeq_BlendPoses(const AnimPose* a, const AnimPose* b, AnimPose* out, f32 weight) {
  const i32 count = out->nodeCount;
  AnimRotationBlock block;
  for (i32 base = 0; base < count; base += ANIM_KERNEL_BLOCK) {
    const int n = count - base < ANIM_KERNEL_BLOCK ? count - base : ANIM_KERNEL_BLOCK;
    const AnimPoseNode* na = a->nodes + base;
    const AnimPoseNode* nb = b->nodes + base;
    AnimPoseNode* no = out->nodes + base;
    int k = 0;
#if defined(__SSE2__)
    // Four nodes' rotations turned into the block's per-bone rows at once.
    for (; k + 4 <= n; k += 4) {
      __m128 x = _mm_loadu_ps(&na[k].rotation.x), y = _mm_loadu_ps(&na[k + 1].rotation.x);
      __m128 z = _mm_loadu_ps(&na[k + 2].rotation.x), w = _mm_loadu_ps(&na[k + 3].rotation.x);
      _MM_TRANSPOSE4_PS(x, y, z, w);
      _mm_storeu_ps(&block.ax[k], x), _mm_storeu_ps(&block.ay[k], y);
      _mm_storeu_ps(&block.az[k], z), _mm_storeu_ps(&block.aw[k], w);
      x = _mm_loadu_ps(&nb[k].rotation.x), y = _mm_loadu_ps(&nb[k + 1].rotation.x);
      z = _mm_loadu_ps(&nb[k + 2].rotation.x), w = _mm_loadu_ps(&nb[k + 3].rotation.x);
      _MM_TRANSPOSE4_PS(x, y, z, w);
      _mm_storeu_ps(&block.bx[k], x), _mm_storeu_ps(&block.by[k], y);
      _mm_storeu_ps(&block.bz[k], z), _mm_storeu_ps(&block.bw[k], w);
      _mm_storeu_ps(&block.f[k], _mm_set1_ps(weight));
    }
#endif
    for (; k < n; ++k) {
      block.ax[k] = na[k].rotation.x, block.ay[k] = na[k].rotation.y;
      block.az[k] = na[k].rotation.z, block.aw[k] = na[k].rotation.w;
      block.bx[k] = nb[k].rotation.x, block.by[k] = nb[k].rotation.y;
      block.bz[k] = nb[k].rotation.z, block.bw[k] = nb[k].rotation.w;
      block.f[k] = weight;
    }
    AnimInterpBlock(&block, n);
    k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= n; k += 4) {
      __m128 x = _mm_loadu_ps(&block.rx[k]), y = _mm_loadu_ps(&block.ry[k]);
      __m128 z = _mm_loadu_ps(&block.rz[k]), w = _mm_loadu_ps(&block.rw[k]);
      _MM_TRANSPOSE4_PS(x, y, z, w);
      _mm_storeu_ps(&no[k].rotation.x, x), _mm_storeu_ps(&no[k + 1].rotation.x, y);
      _mm_storeu_ps(&no[k + 2].rotation.x, z), _mm_storeu_ps(&no[k + 3].rotation.x, w);
    }
#endif
    for (; k < n; ++k) no[k].rotation = Quat{block.rx[k], block.ry[k], block.rz[k], block.rw[k]};
    for (k = 0; k < n; ++k) {
      const Vec3& ta = na[k].translation;
      const Vec3& tb = nb[k].translation;
      no[k].translation = Vec3{ta.x + (tb.x - ta.x) * weight, ta.y + (tb.y - ta.y) * weight,
                               ta.z + (tb.z - ta.z) * weight};
    }
  }
}

namespace {

// Four floats worked as one: the compiler's generic vectors, which map to
// the machine's four-wide registers. Each lane does the IEEE operation the
// scalar code would, in the same order.
typedef f32 V4 __attribute__((vector_size(16)));

inline V4 Load(const f32* p) {
  V4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(f32* p, V4 v) { std::memcpy(p, &v, sizeof v); }
inline V4 Splat(f32 s) { return V4{s, s, s, s}; }

// A matrix as its four rows.
struct Rows4 {
  V4 r0, r1, r2, r3;
};
inline Rows4 LoadRows(const f32* m) { return Rows4{Load(m), Load(m + 4), Load(m + 8), Load(m + 12)}; }
inline void StoreRows(f32* m, const Rows4& a) {
  Store(m, a.r0);
  Store(m + 4, a.r1);
  Store(m + 8, a.r2);
  Store(m + 12, a.r3);
}
// Rows 0-2 times the scale's x, y, z: scale(s) x m.
inline Rows4 ScaleRows(const Rows4& m, f32 sx, f32 sy, f32 sz) {
  return Rows4{m.r0 * Splat(sx), m.r1 * Splat(sy), m.r2 * Splat(sz), m.r3};
}
// One row of local x current (row vectors: local applies first): the
// row's four weights (each splatted) on the rows of current, summed in the
// order of Mat4_Multiply.
inline V4 MulRow(V4 l0, V4 l1, V4 l2, V4 l3, const Rows4& cur) {
  return l0 * cur.r0 + l1 * cur.r1 + l2 * cur.r2 + l3 * cur.r3;
}
template <int K>
inline V4 Lane(V4 v) {
  return __builtin_shufflevector(v, v, K, K, K, K);
}

// A node's local matrix as Mat4_FromQuatTranslation makes it: the rotation
// rows' nine entries three to a vector, each worked out in its lane with
// the scalar formula's operations in its order; and the translation.
//   d = (r00, r11, r22) = (1 - (yy + zz), 1 - (xx + zz), 1 - (xx + yy))
//   p = (r01, r12, r20) = (xy + wz, yz + wx, xz + wy)
//   m = (r10, r21, r02) = (xy - wz, yz - wx, xz - wy)
// with x2 = x + x, xx = x * x2, xy = x * y2 and so on.
struct LocalRows {
  V4 d, p, m, t;
};
inline LocalRows LocalOf(const AnimPoseNode& n) {
  const V4 q = Load(&n.rotation.x);
  const V4 q2 = q + q;
  const V4 sq = q * q2;                                                       // xx yy zz ww
  const V4 a = __builtin_shufflevector(q, q, 0, 1, 0, 3) * __builtin_shufflevector(q2, q2, 1, 2, 2, 3);  // xy yz xz
  const V4 b = Lane<3>(q) * __builtin_shufflevector(q2, q2, 2, 0, 1, 3);     // wz wx wy
  const V4 s = __builtin_shufflevector(sq, sq, 1, 0, 0, 3) + __builtin_shufflevector(sq, sq, 2, 2, 1, 3);
  return LocalRows{Splat(1.0f) - s, a + b, a - b, Load(&n.translation.x)};  // t: x, y, z and the node's made flag
}

constexpr int MAX_WALK = 256;

// The walk for one combination of a slot map and per-bone scales (so that
// the per-bone work tests neither).
template <bool kMapped, bool kScaled>
bool Walk(const AnimHierarchy* walk, const u8* slotMap, AnimPoseNode* nodes, Mat4* matrices, const Mat4& root,
          const Vec3* scales, const Vec3* modelScale) {
  static_assert(offsetof(AnimPoseNode, translation) + sizeof(Vec3) + sizeof(f32) == sizeof(AnimPoseNode));
  const int count = walk->boneCount;
  auto slotOf = [slotMap](int i) { return kMapped ? slotMap[i] : i; };
  AnimMatrixStack localStack;
  AnimMatrixStack* stack = walk->matrixStack ? walk->matrixStack : &localStack;
  i8 localParents[MAX_WALK];
  i8* parents = walk->matrixStack && walk->matrixStack->parents ? walk->matrixStack->parents : localParents;
  const i32 capacity = walk->matrixStack && walk->matrixStack->parents ? ANIM_MATRIX_STACK_DEPTH : MAX_WALK;
  // The stack's depth and output live in registers, written back for the
  // bone callbacks (which read the stack and may replace its current
  // matrix) and at the end; so does the current matrix.
  i32 depth = 0;
  Mat4* output = matrices;
  stack->depth = 0;
  stack->outputBase = matrices;
  stack->output = matrices;
  const Rows4 rootRows = LoadRows(root.m);
  Rows4 current = rootRows;
  const V4 zero = Splat(0.0f), one = Splat(1.0f);
  i32 parent = -1;
  i32 transforms = 0;
  bool called = false;
  for (int i = 0; i < count; ++i) {
    const AnimBone& bone = walk->bones[i];
    const u32 flags = bone.flags;
    const int slot = slotOf(i);
    if (flags & ANIM_BONE_PUSH) {
      if (depth < capacity) parents[depth] = static_cast<i8>(parent);
      ++depth;
    }
    if (flags & ANIM_BONE_TRANSFORM) {
      if (++transforms == 2 && modelScale) current = ScaleRows(current, modelScale->x, modelScale->y, modelScale->z);
      const LocalRows l = LocalOf(nodes[slot]);
      const Rows4 m{MulRow(Lane<0>(l.d), Lane<0>(l.p), Lane<2>(l.m), zero, current),
                    MulRow(Lane<0>(l.m), Lane<1>(l.d), Lane<1>(l.p), zero, current),
                    MulRow(Lane<2>(l.p), Lane<1>(l.m), Lane<2>(l.d), zero, current),
                    MulRow(Lane<0>(l.t), Lane<1>(l.t), Lane<2>(l.t), one, current)};
      current = m;
      nodes[slot].made = 1.0f;
      if (kScaled && scales[slot].y > 0.0f)
        StoreRows(matrices[slot].m, ScaleRows(m, scales[slot].x, scales[slot].y, scales[slot].z));
      else
        StoreRows(matrices[slot].m, m);
      output = &matrices[slot];
    }
    if ((flags & ANIM_BONE_CALLBACK) && bone.callback) {
      stack->depth = depth;
      stack->output = output;
      StoreRows(stack->current.m, current);
      bone.callback(const_cast<AnimBone*>(&bone), i);
      called = true;
      current = LoadRows(stack->current.m);
      depth = stack->depth;
      output = stack->output;
    }
    if (flags & ANIM_BONE_POP) {
      i32 p = -1;
      if (depth > 0) {
        --depth;
        if (depth < capacity) p = parents[depth];
      }
      if (p >= 0) {
        const int ps = slotOf(p);
        current = LoadRows(matrices[ps].m);
        if (kScaled && scales[ps].y > 0.0f)
          current = ScaleRows(current, 1.0f / scales[ps].x, 1.0f / scales[ps].y, 1.0f / scales[ps].z);
      } else {
        current = rootRows;
      }
      parent = p;
    } else {
      parent = i;
    }
  }
  stack->depth = depth;
  stack->output = output;
  StoreRows(stack->current.m, current);
  return !called;
}

}  // namespace

bool AnimWalk_Make(const AnimHierarchy* walk, const u8* slotMap, AnimPoseNode* nodes, Mat4* matrices,
                   const Mat4& root, const Vec3* scales, const Vec3* modelScale) {
  if (slotMap)
    return scales ? Walk<true, true>(walk, slotMap, nodes, matrices, root, scales, modelScale)
                  : Walk<true, false>(walk, slotMap, nodes, matrices, root, scales, modelScale);
  return scales ? Walk<false, true>(walk, slotMap, nodes, matrices, root, scales, modelScale)
                : Walk<false, false>(walk, slotMap, nodes, matrices, root, scales, modelScale);
}

void AnimSeq_MakeMatrices(const AnimHierarchy* walk, const u8* slotMap, AnimPoseNode* nodes, Mat4* matrices,
                          const Mat4& root, const Vec3* scales, const Vec3* modelScale) {
  AnimWalk_Make(walk, slotMap, nodes, matrices, root, scales, modelScale);
}
