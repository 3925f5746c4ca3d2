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

void AnimBlendRotationChannels(AnimCtrl* ctrl, i32 first, i32 last, bool sample) {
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
    if (sample) {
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
      nodes[node].rotation = AnimInterp(a, b, r->fraction);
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
    for (int k = 0; k < n; ++k) {
      block.ax[k] = na[k].rotation.x, block.ay[k] = na[k].rotation.y;
      block.az[k] = na[k].rotation.z, block.aw[k] = na[k].rotation.w;
      block.bx[k] = nb[k].rotation.x, block.by[k] = nb[k].rotation.y;
      block.bz[k] = nb[k].rotation.z, block.bw[k] = nb[k].rotation.w;
      block.f[k] = weight;
    }
    AnimInterpBlock(&block, n);
    for (int k = 0; k < n; ++k) {
      no[k].rotation = Quat{block.rx[k], block.ry[k], block.rz[k], block.rw[k]};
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
// row's four weights on the rows of current, summed in the order of
// Mat4_Multiply.
inline V4 MulRow(f32 l0, f32 l1, f32 l2, f32 l3, const Rows4& cur) {
  return Splat(l0) * cur.r0 + Splat(l1) * cur.r1 + Splat(l2) * cur.r2 + Splat(l3) * cur.r3;
}

constexpr int MAX_WALK = 256;

}  // namespace

void AnimSeq_MakeMatrices(const AnimHierarchy* walk, const u8* slotMap, AnimPoseNode* nodes, Mat4* matrices,
                          const Mat4& root, const Vec3* scales, const Vec3* modelScale) {
  const int count = walk->boneCount;
  // The local matrices of every step first (rotation rows as
  // Mat4_FromQuatTranslation makes them), gathered into per-bone arrays so
  // that the rows are worked out across bones.
  alignas(16) f32 qx[MAX_WALK], qy[MAX_WALK], qz[MAX_WALK], qw[MAX_WALK];
  alignas(16) f32 rows[9][MAX_WALK];
  for (int i = 0; i < count; ++i) {
    const AnimPoseNode& n = nodes[slotMap ? slotMap[i] : i];
    qx[i] = n.rotation.x, qy[i] = n.rotation.y, qz[i] = n.rotation.z, qw[i] = n.rotation.w;
  }
  for (int i = 0; i < count; ++i) {
    const f32 x2 = qx[i] + qx[i], y2 = qy[i] + qy[i], z2 = qz[i] + qz[i];
    const f32 xx = qx[i] * x2, xy = qx[i] * y2, xz = qx[i] * z2;
    const f32 yy = qy[i] * y2, yz = qy[i] * z2, zz = qz[i] * z2;
    const f32 wx = qw[i] * x2, wy = qw[i] * y2, wz = qw[i] * z2;
    rows[0][i] = 1.0f - (yy + zz), rows[1][i] = xy + wz, rows[2][i] = xz - wy;
    rows[3][i] = xy - wz, rows[4][i] = 1.0f - (xx + zz), rows[5][i] = yz + wx;
    rows[6][i] = xz + wy, rows[7][i] = yz - wx, rows[8][i] = 1.0f - (xx + yy);
  }
  AnimMatrixStack local_stack;
  AnimMatrixStack* stack = walk->matrixStack ? walk->matrixStack : &local_stack;
  i8 localParents[MAX_WALK];
  i8* parents = walk->matrixStack && walk->matrixStack->parents ? walk->matrixStack->parents : localParents;
  const i32 capacity = walk->matrixStack && walk->matrixStack->parents ? ANIM_MATRIX_STACK_DEPTH : MAX_WALK;
  stack->depth = 0;
  stack->outputBase = matrices;
  stack->output = matrices;
  // The walk's current matrix stays in registers; the stack's copy is
  // written for the bone callbacks (which may read and replace it) and at
  // the end.
  const Rows4 rootRows = LoadRows(root.m);
  Rows4 current = rootRows;
  i32 parent = -1;
  i32 transforms = 0;
  for (int i = 0; i < count; ++i) {
    const AnimBone& bone = walk->bones[i];
    const int slot = slotMap ? slotMap[i] : i;
    if (bone.flags & ANIM_BONE_PUSH) {
      if (stack->depth < capacity) parents[stack->depth] = static_cast<i8>(parent);
      ++stack->depth;
    }
    if (bone.flags & ANIM_BONE_TRANSFORM) {
      if (++transforms == 2 && modelScale) current = ScaleRows(current, modelScale->x, modelScale->y, modelScale->z);
      const Vec3& t = nodes[slot].translation;
      const Rows4 m{MulRow(rows[0][i], rows[1][i], rows[2][i], 0.0f, current),
                    MulRow(rows[3][i], rows[4][i], rows[5][i], 0.0f, current),
                    MulRow(rows[6][i], rows[7][i], rows[8][i], 0.0f, current), MulRow(t.x, t.y, t.z, 1.0f, current)};
      current = m;
      nodes[slot].made = 1.0f;
      if (scales && scales[slot].y > 0.0f)
        StoreRows(matrices[slot].m, ScaleRows(m, scales[slot].x, scales[slot].y, scales[slot].z));
      else
        StoreRows(matrices[slot].m, m);
      stack->output = &matrices[slot];
    }
    if ((bone.flags & ANIM_BONE_CALLBACK) && bone.callback) {
      StoreRows(stack->current.m, current);
      bone.callback(const_cast<AnimBone*>(&bone), i);
      current = LoadRows(stack->current.m);
    }
    if (bone.flags & ANIM_BONE_POP) {
      i32 p = -1;
      if (stack->depth > 0) {
        --stack->depth;
        if (stack->depth < capacity) p = parents[stack->depth];
      }
      if (p >= 0) {
        const int ps = slotMap ? slotMap[p] : p;
        current = LoadRows(matrices[ps].m);
        if (scales && scales[ps].y > 0.0f)
          current = ScaleRows(current, 1.0f / scales[ps].x, 1.0f / scales[ps].y, 1.0f / scales[ps].z);
      } else {
        current = rootRows;
      }
      parent = p;
    } else {
      parent = i;
    }
  }
  StoreRows(stack->current.m, current);
}
