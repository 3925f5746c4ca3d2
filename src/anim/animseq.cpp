// The animation sequencer: two controllers cross-faded into one pose and
// walked into bone matrices.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "anim/animctrl_local.h"
#include "anim/animdata.h"
#include "anim/animseq.h"
#include "anim/animtables.h"
#include "base/mem.h"
#include "core/appdir.h"
#include "core/skeleton.h"
#include "platform/sys.h"

namespace {

// Whether a walk of the hierarchy would call a bone's hook (the look-at
// and bat hooks).
bool CallsHooks(const AnimHierarchy* h) {
  // A missing skeleton counts as calling no hook, so the caller can pass the reduced one untested.
  if (!h) return false;
  for (i32 i = 0; i < h->boneCount; ++i)
    if ((h->bones[i].flags & ANIM_BONE_CALLBACK) && h->bones[i].callback) return true;
  return false;
}

MemPool* Pool() {
  MemPool* p = Anim_GetInGamePool();
  return p ? p : Mem_GetCurrentPool();
}

// Takes 4-byte pads until the pool's next allocation is 16-byte aligned:
// the probe is taken under a mark and given back.
void AlignPool(MemPool* pool) {
  // The bound ends the search even if the pool never lands on a multiple of 16.
  for (int i = 0; i < 16; ++i) {
    Mem_PoolPushMark(pool);
    std::uintptr_t probe = reinterpret_cast<std::uintptr_t>(Mem_PoolAlloc(pool, "AnimSeqMatrix4x4Saved Align", 4, 0));
    Mem_PoolPopMark(pool);
    if ((probe & 15) == 0) return;
    Mem_PoolAlloc(pool, "AnimSeqMatrix4x4Saved Align", 4, 0);
  }
}

void InitPose(AnimPose* pose, AnimHierarchy* h, u32 n, const u32* mapList) {
  MemPool* pool = Pool();
  // Nothing may be allocated from the pool between this call and the next line, or the nodes lose
  // their alignment.
  AlignPool(pool);
  pose->nodes = static_cast<AnimPoseNode*>(Mem_PoolAlloc(pool, "Pose transform nodes", n * sizeof(AnimPoseNode), 0));
  pose->hierarchy = h;
  pose->nodeCount = static_cast<i32>(n);
  pose->mapList = mapList;
  for (u32 i = 0; i < n; ++i) {
    // With a node map, node i rests like the bone the map names; without one, node and bone
    // numbers agree.
    const AnimBone& b = h->bones[h->nodeToBone ? h->nodeToBone[i] : i];
    Quat q = b.restRotation;
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f) q.w = 1.0f;
    pose->nodes[i].rotation = q;
    pose->nodes[i].translation = b.restTranslation;
    pose->nodes[i].made = 0.0f;
  }
}

bool Updating() { return AppDir_IsUpdating(&gAppDirector) != 0; }

// A duration of zero never blends, and a blend is over as soon as the elapsed time equals the
// duration.
bool Blending(const AnimSeq* seq) { return seq->blendDuration > 0.0f && seq->blendElapsed < seq->blendDuration; }

// Resets pointers, counters and flags only: matrices, pose nodes and the controllers' motions
// stay, so AnimSeq_Reset releases the motions before calling this.
void StateReset(AnimSeq* seq) {
  seq->ctrlA = &seq->controllers[0];
  seq->ctrlB = &seq->controllers[1];
  seq->current = seq->ctrlA;
  seq->controllers[0].boneMap = seq->mapList;
  seq->controllers[1].boneMap = seq->mapList;
  seq->blendDuration = seq->blendElapsed = seq->blendWeight = 0.0f;
  seq->shownPose = seq->ctrlA->pose;
  seq->shownRoot = &seq->ctrlA->root;
  seq->advanceFlag = 0;
  seq->playPending = 0;
  seq->interrupted = AnimInterruptedBlend{-1, 0.0f, 0, 0.0f};
  // AnimSeq_Play sets this to -1, so the first update after a play makes it 0. AnimSeq_Update uses
  // that value to tell the first step of a blend.
  seq->updateCounter = -2;
  seq->flags = 0;
  seq->controllers[0].poseDirty = 0;
  seq->controllers[1].poseDirty = 0;
  seq->blendPending = 0;
}

// Ends a blend by making the incoming controller, ctrlB, the main one. The outgoing motion is
// released first, while ctrlA still names it. Only the pointers trade places; each controller
// keeps its own pose.
void Swap(AnimSeq* seq) {
  AnimCtrl_Release(seq->ctrlA);
  seq->ctrlA->poseDirty = 0;
  AnimCtrl* t = seq->ctrlA;
  seq->ctrlA = seq->ctrlB;
  seq->ctrlB = t;
  seq->current = seq->ctrlA;
  seq->blendDuration = seq->blendElapsed = seq->blendWeight = 0.0f;
  seq->shownRoot = &seq->ctrlA->root;
  seq->shownPose = seq->ctrlA->pose;
}

void ResetRoot(AnimRootMotion* r) {
  std::memset(r, 0, sizeof *r);
  // The cleared memory left these rotations all zero, which is not the identity.
  r->previousRotation = r->currentRotation = r->rotationDelta = Quat{0.0f, 0.0f, 0.0f, 1.0f};
}

// Re-samples channels 1 .. of both lists (channel 0 is the root's), but
// the rotations of the nodes `skip` marks.
void SamplePose(AnimCtrl* ctrl, const u8* skip, u32 skipCount) {
  AnimHeader* h = ctrl->header;
  const i32 nt = h->translationList ? h->translationList->count : 0;
  const i32 nr = h->rotationList ? h->rotationList->count : 0;
  AnimCtrl_SampleTranslations(ctrl, 1, nt);
  AnimPoseNode* nodes = ctrl->pose->nodes;
  const u32 n = static_cast<u32>(ctrl->pose->nodeCount);
  for (i32 i = 1; i < nt; ++i) {
    const AnimCacheRecord* r = ctrl->translationSlots[i];
    // An empty slot or a bone beyond the pose leaves the node's translation as it was.
    if (r && r->channel->boneId < n) nodes[r->channel->boneId].translation = AnimLerpKey(h, *r);
  }
  AnimBlendRotationChannels(ctrl, 1, nr, true, skip, skipCount);  // sampled and interpolated in one pass
}

// The body's nodes outside the reduced set (the fingers), marked.
const u8* FingerNodes() {
  // Built on the first call and kept, so the reduced skeleton must be in place by then. All nodes
  // start marked and those the reduced map names are cleared; of 61 bones, its 31 leave 30 marked.
  static const struct Fingers {
    u8 node[ANIM_BODY_BONE_COUNT];
    Fingers() {
      std::memset(node, 1, sizeof node);
      const AnimHierarchy* reduced = Anim_GetHierarchy(ANIM_HIER_REDUCED);
      if (!reduced || !reduced->nodeToBone) {
        // Without a reduced map nothing is marked, so every rotation gets sampled.
        std::memset(node, 0, sizeof node);
        return;
      }
      for (i32 i = 0; i < reduced->boneCount; ++i)
        if (reduced->nodeToBone[i] < ANIM_BODY_BONE_COUNT) node[reduced->nodeToBone[i]] = 0;
    }
  } kFingers;
  return kFingers.node;
}

}  // namespace

void AnimHierarchy_SetMatrixStack(AnimHierarchy* hierarchy, AnimMatrixStack* stack) { hierarchy->matrixStack = stack; }

void AnimHierarchy_ClearBoneControllers(AnimHierarchy* hierarchy) {
  for (u32 i = 0; i < hierarchy->boneCount; ++i) {
    AnimBone& b = hierarchy->bones[i];
    b.flags &= ~(ANIM_BONE_CONTROLLER | ANIM_BONE_CALLBACK);
    b.controllerValue = 0.0f;
    b.controllerData[0] = b.controllerData[1] = 0;
  }
}

void AnimSeq_Init(AnimSeq* seq, AnimHierarchy* hierarchy) {
  // Wipes the sequencer without releasing anything, so motions still held have to be released
  // beforehand.
  std::memset(seq, 0, sizeof *seq);
  const u32 n = hierarchy->boneCount;
  seq->hierarchy = hierarchy;
  seq->boneCount = n;
  MemPool* pool = Pool();
  seq->mapList = static_cast<u32*>(Mem_PoolAlloc(pool, "Animseq maplist", n * sizeof(u32), 0));
  // The identity map: unmirrored playback sends each channel to the bone it names.
  for (u32 i = 0; i < n; ++i) seq->mapList[i] = i;
  AlignPool(pool);
  seq->matrices = static_cast<Mat4*>(Mem_PoolAlloc(pool, "AnimSeqMatrix4x4Saved", n * sizeof(Mat4), 0));
  for (u32 i = 0; i < n; ++i) Mat4_Identity(&seq->matrices[i]);
  // Poses 0 and 1 belong to the two controllers; pose 2 receives their blend.
  for (AnimPose& pose : seq->poses) InitPose(&pose, hierarchy, n, seq->mapList);
  AnimCtrl_Init(&seq->controllers[0], &seq->poses[0]);
  AnimCtrl_Init(&seq->controllers[1], &seq->poses[1]);
  // Comes last because it copies the pose pointer out of a controller that must already be set up.
  StateReset(seq);
}

void AnimSeq_Reset(AnimSeq* seq) {
  AnimCtrl_ReleaseIfDecoded(&seq->controllers[0]);
  AnimCtrl_ReleaseIfDecoded(&seq->controllers[1]);
  StateReset(seq);
}

// Swaps pointers only. The matrices and nodes keep the sizes made in AnimSeq_Init, so the slots a
// walk of the new hierarchy uses must fit them.
void AnimSeq_SetHierarchy(AnimSeq* seq, AnimHierarchy* hierarchy) {
  seq->hierarchy = hierarchy;
  for (AnimPose& pose : seq->poses) pose.hierarchy = hierarchy;
}

i32 AnimSeq_Play(AnimSeq* seq, i32 motionId, AnimHeader* header, u32 playFlags, f32 blendSeconds, f32 speed) {
  seq->playPending = 1;
  seq->updateCounter = -1;
  seq->interrupted = AnimInterruptedBlend{-1, 0.0f, 0, 0.0f};
  // With nothing playing there is no pose to fade from: the blend is dropped, a motion left in
  // ctrlB is released and the new one starts at once in ctrlA.
  if (blendSeconds > 0.0f && !seq->ctrlA->header) {
    seq->blendDuration = 0.0f;
    if (seq->ctrlB->header) AnimCtrl_Release(seq->ctrlB);
  } else {
    if (Blending(seq)) {
      // The pose shown now becomes the start of the new blend.
      AnimPose* frozen = seq->ctrlB->pose;
      // The copy goes into ctrlB's pose because the swap below turns ctrlB into ctrlA, the side a
      // blend starts from. It must precede the swap, which points shownPose elsewhere.
      std::memcpy(frozen->nodes, seq->shownPose->nodes, sizeof(AnimPoseNode) * static_cast<u32>(frozen->nodeCount));
      // Saved before the swap, which releases this motion and zeroes the weight.
      seq->interrupted =
          AnimInterruptedBlend{seq->ctrlA->motionId, seq->ctrlA->time, seq->ctrlA->playFlags, seq->blendWeight};
      Swap(seq);
    }
    seq->blendDuration = blendSeconds;
  }
  seq->flags &= ~ANIMSEQ_SINCE_UPDATE_MASK;
  i32 result;
  if (seq->blendDuration > 0.0f) {
    seq->blendElapsed = seq->blendWeight = 0.0f;
    // A pause outlives the change of motion: it is read from the outgoing controller and set on
    // the incoming one after its play call, which is given flags of its own.
    const bool paused = (seq->ctrlA->playFlags & ANIM_PLAY_PAUSED) != 0;
    result = AnimCtrl_Play(seq->ctrlB, motionId, header, seq->mapList, playFlags, speed, 0.0f);
    if (paused) seq->ctrlB->playFlags |= ANIM_PLAY_PAUSED;
    // The special value ANIM_PLAY_HEADER_FLAGS is ruled out first, so that its bits are not read
    // as options.
    if (playFlags != ANIM_PLAY_HEADER_FLAGS && (playFlags & ANIM_PLAY_BLEND_KEEP))
      seq->ctrlA->updateFlags |= ANIMCTRL_UPDATE_KEEP_ADVANCING;
    seq->current = seq->ctrlB;
  } else {
    seq->blendElapsed = seq->blendWeight = 0.0f;
    result = AnimCtrl_Play(seq->ctrlA, motionId, header, seq->mapList, playFlags, speed, 0.0f);
    seq->shownPose = seq->ctrlA->pose;
    seq->shownRoot = &seq->ctrlA->root;
  }
  return result;
}

void AnimSeq_Update(AnimSeq* seq, i32 advanceWithRootMotion, f32 dt) {
  if (!Updating()) return;
  ++seq->updateCounter;
  seq->flags &= ~(ANIMSEQ_SINCE_UPDATE_MASK | ANIMSEQ_BLENDED_OUT_ADVANCED);
  AnimCtrl* a = seq->ctrlA;
  // With no motion the root motion flag is still raised, along with its shifted copy, and a
  // pending play is cleared.
  if (!a->header) {
    seq->playPending = 0;
    seq->flags |= ANIMSEQ_ROOT_MOTION | (ANIMSEQ_ROOT_MOTION << ANIMSEQ_COPIED_SHIFT);
    return;
  }
  u32 flags = (seq->flags & ~0xFu) + ANIMSEQ_UPDATED;
  if (advanceWithRootMotion)
    flags |= ANIMSEQ_ROOT_MOTION | ANIMSEQ_FIRST_EVALUATION;
  else
    flags &= ~(ANIMSEQ_ROOT_MOTION | ANIMSEQ_FIRST_EVALUATION);
  seq->advanceFlag = advanceWithRootMotion;
  flags |= ANIMSEQ_UPDATED_THIS_STEP;
  if (Blending(seq)) {
    // A paused outgoing motion also holds the blend where it is.
    if (!(a->playFlags & ANIM_PLAY_PAUSED)) seq->blendElapsed += dt;
    if (seq->blendElapsed >= seq->blendDuration) {
      // After the swap the local pointer still names the outgoing controller, so the lines below
      // go through seq->ctrlA to advance the motion that has taken over.
      Swap(seq);
      AnimCtrl_Update(seq->ctrlA, dt);
      AnimCtrl_ExtractRootMotion(seq->ctrlA, flags);
    } else {
      AnimCtrl* b = seq->ctrlB;
      seq->shownPose = &seq->poses[2];
      seq->shownRoot = &seq->blendRoot;
      // For example, 0.1 s into a blend of 0.4 s the weight is 0.25; it stays below 1 here,
      // because a finished blend took the branch above.
      seq->blendWeight = seq->blendElapsed / seq->blendDuration;
      // The outgoing motion moves on only in the first step after the play call, then holds its
      // time for the rest of the blend unless it was told to keep advancing.
      if (seq->updateCounter == 0 || (a->updateFlags & ANIMCTRL_UPDATE_KEEP_ADVANCING)) {
        AnimCtrl_Update(a, dt);
        AnimCtrl_ExtractRootMotion(a, flags);
        flags |= ANIMSEQ_BLENDED_OUT_ADVANCED;
      }
      AnimCtrl_Update(b, dt);
      AnimCtrl_ExtractRootMotion(b, flags);
      // The first step still shows the outgoing root; later steps follow the incoming one.
      seq->blendRoot = seq->updateCounter == 0 ? a->root : b->root;
      // Only a request: AnimSeq_Evaluate mixes the poses once both have been sampled.
      if (flags & ANIMSEQ_ROOT_MOTION) seq->blendPending = 1;
    }
  } else {
    AnimCtrl_Update(a, dt);
    AnimCtrl_ExtractRootMotion(a, flags);
  }
  flags &= ~(ANIMSEQ_SINCE_UPDATE_MASK);
  // The low seven flags are repeated in the shifted range after the old copies are cleared.
  // AnimSeq_Evaluate looks for bits of the since-update mask before it does any work.
  flags |= (flags & 0x7Fu) << ANIMSEQ_COPIED_SHIFT;
  seq->flags = flags;
  seq->playPending = 0;
}

void AnimSeq_Evaluate(AnimSeq* seq, const Mat4& root, const Vec3* scales, const Vec3* modelScale) {
  if (!Updating()) return;
  // Nothing is evaluated between a play call and the next update, since AnimSeq_Play clears these
  // bits; a second evaluation after the same update ends here too.
  if (!(seq->flags & ANIMSEQ_SINCE_UPDATE_MASK) || (seq->flags & ANIMSEQ_MATRICES_MADE)) return;
  AnimHierarchy* h = seq->hierarchy;
  // The skeletons' records stay where they are for the program's life.
  static const AnimHierarchy* const reduced = Anim_GetHierarchy(ANIM_HIER_REDUCED);
  // These lookups run once, in the first evaluation that gets this far, and serve all sequencers,
  // so the skeletons must be set before it.
  static const AnimHierarchy* const body = Anim_GetHierarchy(ANIM_HIER_BODY);
  static const AnimHierarchy* const bat = Anim_GetHierarchy(ANIM_HIER_BAT);
  // The body and the bat are normally walked with their own bones; any other hierarchy goes by the
  // reduced set where one with a map exists.
  const bool own = h == body || h == bat;
  // The fingers of the full body are only ever drawn: a run that can never
  // draw a frame (headless, writing no pictures) walks the reduced set for
  // it too. The reduced walk gives its bones the full walk's matrices bit
  // for bit (each takes its parent's matrix the same way, along the chain
  // or back from a pop) and leaves the fingers' matrices as they were;
  // only a walk that calls no bone hook may be changed so.
  const bool fingersUnseen = h == body && !Main_GetFramesDrawnLater() && !CallsHooks(h) && !CallsHooks(reduced);
  bool useReduced = (!own || fingersUnseen) && reduced && reduced->nodeToBone;
  if (useReduced) {
    // The reduced walk writes the slots its map names: only for poses that
    // hold them all. Its map, like the record, never changes once loaded:
    // the highest slot it names is found once.
    static const i32 highest = [] {
      const u8* map = reduced->nodeToBone;
      i32 h = -1;
      for (u32 i = 0; i < reduced->boneCount; ++i) h = map[i] > h ? map[i] : h;
      return h;
    }();
    // A map that names slot 60 does not fit a sequencer of 31 bones; such a one walks its own
    // hierarchy instead.
    if (highest >= 0 && static_cast<u32>(highest) >= seq->boneCount) useReduced = false;
  }
  const AnimHierarchy* walk = useReduced ? reduced : h;
  const u8* slotMap = useReduced ? reduced->nodeToBone : nullptr;
  // Nor are the fingers' rotations sampled then: no walk that anything
  // reads uses them.
  const bool bodyPose = (h == body || h == reduced) && seq->ctrlA->pose &&
                        seq->ctrlA->pose->nodeCount == ANIM_BODY_BONE_COUNT;
  // The marks are indexed by body node, so they are used only for a pose of exactly that many
  // nodes.
  const u8* skip = bodyPose && !Main_GetFramesDrawnLater() ? FingerNodes() : nullptr;
  const u32 skipCount = skip ? ANIM_BODY_BONE_COUNT : 0;
  // Both values are taken before the sampling below, which clears the dirty and pending flags they
  // depend on.
  const bool eligible = AnimRepeat_Eligible(seq);
  const bool sampled = seq->ctrlA->poseDirty != 0;
  if (eligible && AnimRepeat_Matches(seq, walk, slotMap, root, scales, modelScale, skip != nullptr)) {
    seq->ctrlA->poseDirty = 0;
    // The matrices are already right, but the hierarchy may still point at another sequencer's
    // arrays, so its current pointers are set as after a real walk.
    h->currentMatrices = seq->matrices;
    h->currentNodes = seq->shownPose->nodes;
    seq->flags |= ANIMSEQ_MATRICES_MADE;
    return;
  }
  for (AnimCtrl* c : {seq->ctrlA, seq->ctrlB}) {
    if (!c->poseDirty) continue;
    if (c->header) {
      SamplePose(c, skip, skipCount);
      c->poseDirty = 0;
    } else {
      // A dirty controller without a motion has nothing to sample, so the blend is called off and
      // the third pose keeps its content.
      seq->blendPending = 0;
    }
  }
  if (seq->blendPending) {
    AnimSeq_BlendPoses(seq->ctrlA->pose, seq->ctrlB->pose, &seq->poses[2], seq->blendWeight);
    seq->blendPending = 0;
  }
  AnimPoseNode* nodes = seq->shownPose->nodes;
  // Set before the walk, so that they already name this sequencer's arrays while bone hooks run.
  h->currentMatrices = seq->matrices;
  h->currentNodes = nodes;
  const bool pure = AnimWalk_Make(walk, slotMap, nodes, seq->matrices, root, scales, modelScale);
  // Also called for evaluations that cannot be repeated: it then marks the kept record as not
  // whole, so a later match cannot use outdated state.
  AnimRepeat_Made(seq, eligible && pure, sampled, walk, slotMap, root, scales, modelScale, skip, skipCount);
  seq->flags |= ANIMSEQ_MATRICES_MADE;
}

void AnimSeq_GetBonePosition(const AnimSeq* seq, i32 bone, Vec3* out) {
  // A bone out of range gives the origin, so the caller cannot tell it from a bone that lies
  // there.
  if (bone < 0 || static_cast<u32>(bone) >= seq->boneCount) {
    *out = Vec3{0.0f, 0.0f, 0.0f};
    return;
  }
  Mat4_GetTranslation(out, seq->matrices[bone]);
}

i32 AnimSeq_IsDone(const AnimSeq* seq, f32 dt) {
  const AnimCtrl* c = seq->current;
  // Looks one step ahead: with a duration of 1.0, 0.98 elapsed and a dt of 0.033, the 0.02 left is
  // less than the step and the motion counts as done.
  return c->playDuration - AnimCtrl_GetElapsed(c) <= dt ? 1 : 0;
}

i32 AnimSeq_HasWrapped(const AnimSeq* seq) {
  // During a blend the incoming motion is the one asked about.
  const AnimCtrl* c = Blending(seq) ? seq->ctrlB : seq->ctrlA;
  return (c->playFlags & ANIM_PLAY_WRAPPED) ? 1 : 0;
}

void AnimSeq_RestoreState(AnimSeq* seq, i32 motionA, AnimHeader* headerA, u32 flagsA, i32 motionB,
                          AnimHeader* headerB, u32 flagsB, f32 timeA, f32 timeB, f32 weight, f32 blendDuration) {
  // Two different motions are restored as a running blend; otherwise a single motion is restored
  // at one merged time.
  if (headerB && headerB != headerA) {
    AnimCtrl* a = seq->ctrlA;
    AnimCtrl* b = seq->ctrlB;
    AnimCtrl_Play(a, motionA, headerA, seq->mapList, flagsA, 1.0f, 0.0f);
    // The time and the fresh mark are set after the play call, so that nothing it writes can
    // replace them.
    a->time = timeA;
    a->fresh = 1;
    AnimCtrl_Update(a, 0.0f);
    AnimCtrl_ExtractRootMotion(a, ANIMCTRL_UPDATE_OWNER_ADVANCES | ANIMCTRL_UPDATE_FORCE);
    AnimCtrl_Play(b, motionB, headerB, seq->mapList, flagsB, 1.0f, 0.0f);
    b->time = timeB;
    b->fresh = 1;
    seq->blendWeight = weight;
    // Worked back from the weight, so that AnimSeq_Update carries on from it: a weight of 0.25 in
    // a blend of 0.4 s gives 0.1 s elapsed.
    seq->blendElapsed = blendDuration * weight;
    seq->blendDuration = blendDuration;
    seq->current = b;
    seq->shownPose = &seq->poses[2];
    seq->shownRoot = &seq->blendRoot;
    ResetRoot(&seq->blendRoot);
  } else {
    f32 t;
    if (timeB < timeA) {
      // Times here run from 0 to 1. A smaller timeB means the motion wrapped, so the way leads
      // through the end: from 0.9 to 0.1 at weight 0.75 gives 0.9 + 0.75 * 0.2 = 1.05, which
      // becomes 0.05.
      t = timeA + weight * (1.0f - timeA + timeB);
      if (t > 1.0f) t -= 1.0f;
    } else {
      t = timeA + weight * (timeB - timeA);
    }
    AnimCtrl* a = seq->ctrlA;
    AnimCtrl_Play(a, motionA, headerA, seq->mapList, flagsA, 1.0f, 0.0f);
    a->time = t;
    a->fresh = 1;
    // No blend is left over: the merged time stands for both sides, and later updates advance
    // ctrlA alone.
    seq->blendDuration = seq->blendElapsed = seq->blendWeight = 0.0f;
    seq->current = a;
    seq->shownPose = a->pose;
    seq->shownRoot = &a->root;
    ResetRoot(&a->root);
  }
}
