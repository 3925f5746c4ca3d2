// What only the controller, the mirroring and the sequencer share: the
// per-channel sampling and the interpolation kernels. The kernels work on
// per-bone arrays so that the compiler can run them across bones at once;
// every operation is a plain IEEE one in a fixed order, so the vector and
// the scalar forms give the same bits.
#pragma once

#include <cmath>

#include "anim/animseq.h"

// Brings a cache record to time t: the key interval and the fraction.
void AnimCtrl_SampleRecord(AnimCacheRecord* record, const AnimHeader* header, f32 t);

// Rotations per block of the interpolation kernel.
inline constexpr int ANIM_KERNEL_BLOCK = 64;

// Per-bone arrays of one kernel pass: q0, q1, fraction in; result out.
struct AnimRotationBlock {
  f32 ax[ANIM_KERNEL_BLOCK], ay[ANIM_KERNEL_BLOCK], az[ANIM_KERNEL_BLOCK], aw[ANIM_KERNEL_BLOCK];
  f32 bx[ANIM_KERNEL_BLOCK], by[ANIM_KERNEL_BLOCK], bz[ANIM_KERNEL_BLOCK], bw[ANIM_KERNEL_BLOCK];
  f32 f[ANIM_KERNEL_BLOCK];
  f32 rx[ANIM_KERNEL_BLOCK], ry[ANIM_KERNEL_BLOCK], rz[ANIM_KERNEL_BLOCK], rw[ANIM_KERNEL_BLOCK];
};

// The polynomial sine of the codec, for [0, pi / 2].
inline f32 AnimFastSin(f32 x) {
  f32 x2 = x * x;
  return x * (1.0f + (0.00761f * x2 - 0.16605f) * x2);
}

// The rotation interpolation of one lane: q1 when x, y and z are equal;
// otherwise on the short arc (q1 negated when the dot product is negative)
// with the polynomial arccos and sine while d < 0.999, linear above; the
// result normalised. Written without branches so that loops over lanes
// vectorise; the unused form is computed and dropped.
inline void AnimInterpLane(f32 ax, f32 ay, f32 az, f32 aw, f32 bx, f32 by, f32 bz, f32 bw, f32 f, f32* rx, f32* ry,
                           f32* rz, f32* rw) {
  const bool same = (ax == bx) & (ay == by) & (az == bz);
  f32 d = ax * bx + ay * by + az * bz + aw * bw;
  const f32 sign = d < 0.0f ? -1.0f : 1.0f;
  const f32 cx = bx * sign, cy = by * sign, cz = bz * sign, cw = bw * sign;
  d = d * sign;
  const bool slerp = d < 0.999f;
  const f32 dc = slerp ? d : 0.0f;  // keeps the unused arccos finite
  const f32 a = std::sqrt(1.0f - dc) * (1.5707288f + dc * (-0.2121144f + dc * (0.074261f - 0.0187293f * dc)));
  const f32 w0 = AnimFastSin(a - a * f);
  const f32 w1 = AnimFastSin(a * f);
  const f32 x = slerp ? ax * w0 + cx * w1 : ax + (cx - ax) * f;
  const f32 y = slerp ? ay * w0 + cy * w1 : ay + (cy - ay) * f;
  const f32 z = slerp ? az * w0 + cz * w1 : az + (cz - az) * f;
  const f32 w = slerp ? aw * w0 + cw * w1 : aw + (cw - aw) * f;
  const f32 len2 = x * x + y * y + z * z + w * w;
  const f32 inv = 1.0f / std::sqrt(len2 > 0.0f ? len2 : 1.0f);
  *rx = same ? bx : x * inv;
  *ry = same ? by : y * inv;
  *rz = same ? bz : z * inv;
  *rw = same ? bw : w * inv;
}

// Lanes 0 .. n-1 of the block.
void AnimInterpBlock(AnimRotationBlock* block, int n);

inline Quat AnimInterp(const Quat& q0, const Quat& q1, f32 f) {
  Quat r;
  AnimInterpLane(q0.x, q0.y, q0.z, q0.w, q1.x, q1.y, q1.z, q1.w, f, &r.x, &r.y, &r.z, &r.w);
  return r;
}

// The record's interpolated key: the next key is the current one past the
// last key.
inline Quat AnimSlerpKey(const AnimHeader* h, const AnimCacheRecord& r) {
  const Quat* keys = AnimHeader_RotationKeys(h, *r.channel);
  const i32 next = r.key + 1 < r.channel->keyCount ? r.key + 1 : r.key;
  const Quat& a = keys[r.key];
  const Quat& b = keys[next];
  // Keys equal in x, y and z interpolate to the next key as it stands (the
  // lane's own rule): taken without the arithmetic.
  if ((a.x == b.x) & (a.y == b.y) & (a.z == b.z)) return b;
  return AnimInterp(a, b, r.fraction);
}
inline Vec3 AnimLerpKey(const AnimHeader* h, const AnimCacheRecord& r) {
  const Vec3* keys = AnimHeader_TranslationKeys(h, *r.channel);
  const i32 next = r.key + 1 < r.channel->keyCount ? r.key + 1 : r.key;
  const Vec3& a = keys[r.key];
  const Vec3& b = keys[next];
  const f32 f = r.fraction;
  return Vec3{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

// Rotation channels first .. last - 1 into the pose, each sampled at the
// controller's time first when asked (one pass over the records). The
// channels of the nodes `skip` marks (skip[node] != 0, for nodes below
// skipCount) are passed over whole: neither their records nor their nodes
// change.
void AnimBlendRotationChannels(AnimCtrl* ctrl, i32 first, i32 last, bool sample, const u8* skip = nullptr,
                               u32 skipCount = 0);

// out = blend of a and b by the weight: translations linear, rotations by
// the controller's interpolation from a toward b.
void AnimSeq_BlendPoses(const AnimPose* a, const AnimPose* b, AnimPose* out, f32 weight);

// The bone walk of AnimSeq_MakeMatrices; -> false when a bone callback ran.
bool AnimWalk_Make(const AnimHierarchy* walk, const u8* slotMap, AnimPoseNode* nodes, Mat4* matrices,
                   const Mat4& root, const Vec3* scales, const Vec3* modelScale);

// ---- evaluation repeats (animrepeat.cpp) ----
// Whether the sequencer's evaluation may be remembered and skipped: the
// shown pose is controller A's (no blend) and controller B has nothing to
// sample.
bool AnimRepeat_Eligible(const AnimSeq* seq);
// The evaluation repeats the last one of the sequencer: same controller,
// motion and time, the records, pose and matrices as it left them, the same
// walk (its bones without callbacks), root, scales and model scale. Then the
// matrix stack has been left as the walk leaves it; nothing else is to be
// done.
// `skipping`: this evaluation's sampling passes over marked nodes; only an
// evaluation remembered the same way repeats.
bool AnimRepeat_Matches(const AnimSeq* seq, const AnimHierarchy* walk, const u8* slotMap, const Mat4& root,
                        const Vec3* scales, const Vec3* modelScale, bool skipping = false);
// Remembers the evaluation just made (`repeatable`: eligible, and its walk
// ran no callback; `sampled`: it sampled controller A's pose, but for the
// rotations of the nodes `skip` marks, below skipCount).
void AnimRepeat_Made(const AnimSeq* seq, bool repeatable, bool sampled, const AnimHierarchy* walk, const u8* slotMap,
                     const Mat4& root, const Vec3* scales, const Vec3* modelScale, const u8* skip = nullptr,
                     u32 skipCount = 0);
// Forgets the sequencer's last evaluation: the next is made in full.
void AnimRepeat_Forget(const AnimSeq* seq);
// Evaluations skipped as repeats since the program started.
u32 AnimRepeat_Skipped();
