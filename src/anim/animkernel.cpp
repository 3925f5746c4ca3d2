// The per-bone work of every animated figure in every step: rotation
// interpolation, pose blending and the bone-matrix walk. Built at -O3 so
// that the compiler runs the lanes of a block side by side; contraction and
// fast-math stay off, so every lane rounds exactly as the scalar code does.
#include <cstring>

#include "anim/animctrl_local.h"
#include "anim/animseq.h"

void AnimInterpBlock(AnimRotationBlock* b, int n) {
  for (int i = 0; i < n; ++i)
    AnimInterpLane(b->ax[i], b->ay[i], b->az[i], b->aw[i], b->bx[i], b->by[i], b->bz[i], b->bw[i], b->f[i], &b->rx[i],
                   &b->ry[i], &b->rz[i], &b->rw[i]);
}

void AnimBlendRotationChannels(AnimCtrl* ctrl, i32 first, i32 last, bool sample) {
  const AnimHeader* h = ctrl->header;
  AnimPoseNode* nodes = ctrl->pose->nodes;
  const u32 nodeCount = static_cast<u32>(ctrl->pose->nodeCount);
  AnimRotationBlock block;
  u32 target[ANIM_KERNEL_BLOCK];
  i32 i = first;
  while (i < last) {
    int n = 0;
    for (; i < last && n < ANIM_KERNEL_BLOCK; ++i) {
      AnimCacheRecord* r = ctrl->rotationSlots[i];
      if (!r) continue;
      if (sample) AnimCtrl_SampleRecord(r, h, ctrl->time);
      if (r->channel->boneId >= nodeCount) continue;
      const Quat* keys = AnimHeader_RotationKeys(h, *r->channel);
      const i32 next = r->key + 1 < r->channel->keyCount ? r->key + 1 : r->key;
      const Quat& a = keys[r->key];
      const Quat& b = keys[next];
      block.ax[n] = a.x, block.ay[n] = a.y, block.az[n] = a.z, block.aw[n] = a.w;
      block.bx[n] = b.x, block.by[n] = b.y, block.bz[n] = b.z, block.bw[n] = b.w;
      block.f[n] = r->fraction;
      target[n] = r->channel->boneId;
      ++n;
    }
    AnimInterpBlock(&block, n);
    for (int k = 0; k < n; ++k) nodes[target[k]].rotation = Quat{block.rx[k], block.ry[k], block.rz[k], block.rw[k]};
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

// out = local x current (row vectors: local applies first). Each output
// row is one four-wide chain, summed in the order of Mat4_Multiply.
inline void MulLocal(f32* out, const f32* local, const f32* cur) {
  for (int r = 0; r < 4; ++r) {
    const f32* l = local + 4 * r;
    for (int c = 0; c < 4; ++c) out[4 * r + c] = l[0] * cur[c] + l[1] * cur[4 + c] + l[2] * cur[8 + c] + l[3] * cur[12 + c];
  }
}
// Rows 0-2 times the scale's x, y, z: scale(s) x m.
inline void ScaleRows(f32* out, const f32* m, f32 sx, f32 sy, f32 sz) {
  for (int c = 0; c < 4; ++c) {
    out[c] = m[c] * sx;
    out[4 + c] = m[4 + c] * sy;
    out[8 + c] = m[8 + c] * sz;
    out[12 + c] = m[12 + c];
  }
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
  f32* current = stack->current.m;
  std::memcpy(current, root.m, sizeof root.m);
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
      if (++transforms == 2 && modelScale) {
        alignas(16) f32 scaled[16];
        ScaleRows(scaled, current, modelScale->x, modelScale->y, modelScale->z);
        std::memcpy(current, scaled, sizeof scaled);
      }
      const Vec3& t = nodes[slot].translation;
      alignas(16) const f32 local[16] = {rows[0][i], rows[1][i], rows[2][i], 0.0f, rows[3][i], rows[4][i], rows[5][i], 0.0f,
                                         rows[6][i], rows[7][i], rows[8][i], 0.0f, t.x,        t.y,        t.z,        1.0f};
      f32* m = matrices[slot].m;
      MulLocal(m, local, current);
      std::memcpy(current, m, 16 * sizeof(f32));
      nodes[slot].made = 1.0f;
      if (scales && scales[slot].y > 0.0f) {
        alignas(16) f32 scaled[16];
        ScaleRows(scaled, m, scales[slot].x, scales[slot].y, scales[slot].z);
        std::memcpy(m, scaled, sizeof scaled);
      }
      stack->output = &matrices[slot];
    }
    if ((bone.flags & ANIM_BONE_CALLBACK) && bone.callback) bone.callback(const_cast<AnimBone*>(&bone), i);
    if (bone.flags & ANIM_BONE_POP) {
      i32 p = -1;
      if (stack->depth > 0) {
        --stack->depth;
        if (stack->depth < capacity) p = parents[stack->depth];
      }
      if (p >= 0) {
        const int ps = slotMap ? slotMap[p] : p;
        std::memcpy(current, matrices[ps].m, 16 * sizeof(f32));
        if (scales && scales[ps].y > 0.0f) {
          alignas(16) f32 scaled[16];
          ScaleRows(scaled, current, 1.0f / scales[ps].x, 1.0f / scales[ps].y, 1.0f / scales[ps].z);
          std::memcpy(current, scaled, sizeof scaled);
        }
      } else {
        std::memcpy(current, root.m, sizeof root.m);
      }
      parent = p;
    } else {
      parent = i;
    }
  }
}
