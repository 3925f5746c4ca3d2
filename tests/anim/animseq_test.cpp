// The animation sequencer: blends, evaluations, the hierarchy walk and
// the restore of a recorded state.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/animctrl_local.h"
#include "core/skeleton.h"
#include "animseq_support.h"

namespace {

// Drives sequencers through play, update and evaluate and checks blends, bone matrices, restored
// states and skipped evaluations. Most tests encode synthetic motions, build a sequencer on a
// small or a full skeleton, and advance it with Step, so time moves only by the dt they pass. The
// walk tests call AnimSeq_MakeMatrices directly and compare it byte for byte with WalkByHand, a
// scalar version of the same walk. The last test runs two sequencers side by side on one skeleton
// and one matrix stack, forcing one of them to evaluate in full.
constexpr f32 STEP = 1.0f / 60.0f;

// MakeSeq relies on the in-game pool that the base fixture's SetUp creates, so it can't be used
// before that.
class AnimSeqBlendTest : public AnimSeqTest {
 protected:
  std::unique_ptr<AnimSeq> MakeSeq(AnimHierarchy* h) {
    auto s = std::make_unique<AnimSeq>();
    AnimSeq_Init(s.get(), h);
    return s;
  }
  // Three looping motions over bones 0 .. n-1 (bones 0 and 1 move).
  void EncodeSynthetic(u32 bones) {
    std::vector<AnimBuildMotion> motions;
    for (u32 i = 0; i < 3; ++i) {
      AnimBuildMotion m = AnimBuild_SyntheticMotion(11 + i, bones, 61, 1);
      m.flags = ANIM_PLAY_LOOP;
      motions.push_back(m);
    }
    Encode(motions);
  }
  // The marker object has to live through both calls, because an update outside the update handler
  // is ignored. Its destructor puts the old flag back on return.
  static void Step(AnimSeq* s, f32 dt) {
    AnimTestUpdate u;
    AnimSeq_Update(s, 1, dt);
    Mat4 root;
    Mat4_Identity(&root);
    AnimSeq_Evaluate(s, root, nullptr, nullptr);
  }
};

TEST_F(AnimSeqBlendTest, BlendedPlayWithNothingPlayingStartsAtOnce) {
  EncodeSynthetic(4);
  AnimTestSkeleton skel(4);
  auto s = MakeSeq(&skel.hierarchy);
  // The counter reads -2 after init or reset, and -1 once something has been played but no update
  // has run.
  EXPECT_EQ(s->updateCounter, -2);
  EXPECT_EQ(AnimSeq_Play(s.get(), 0, H(0), ANIM_PLAY_HEADER_FLAGS, 0.5f, 1.0f), 1);
  // A blend of 0.5 s was asked for, but there is no old motion to blend from. The duration drops
  // to 0 and the motion goes straight to ctrlA, whose pose is shown directly.
  EXPECT_EQ(s->blendDuration, 0.0f);
  EXPECT_EQ(s->ctrlA->header, H(0));
  EXPECT_EQ(s->ctrlB->header, nullptr);
  EXPECT_EQ(s->current, s->ctrlA);
  EXPECT_EQ(s->shownPose, s->ctrlA->pose);
  EXPECT_EQ(s->updateCounter, -1);
  EXPECT_EQ(s->playPending, 1);
}

TEST_F(AnimSeqBlendTest, BlendRunsThenSwaps) {
  EncodeSynthetic(4);
  AnimTestSkeleton skel(4);
  auto s = MakeSeq(&skel.hierarchy);
  AnimSeq_Play(s.get(), 0, H(0), ANIM_PLAY_HEADER_FLAGS, 0.0f, 1.0f);
  Step(s.get(), STEP);
  // While the blend runs, ctrlA keeps the old motion and ctrlB takes the new one.
  AnimSeq_Play(s.get(), 1, H(1), ANIM_PLAY_HEADER_FLAGS, 0.2f, 1.0f);
  EXPECT_EQ(s->current, s->ctrlB);
  Step(s.get(), 0.05f);
  EXPECT_EQ(s->shownPose, &s->poses[2]);
  EXPECT_EQ(s->shownRoot, &s->blendRoot);
  // 0.05 s of a 0.2 s blend gives 0.25.
  EXPECT_FLOAT_EQ(s->blendWeight, 0.25f);
  EXPECT_TRUE(s->flags & ANIMSEQ_BLENDED_OUT_ADVANCED);  // the first update moves both
  Step(s.get(), 0.05f);
  EXPECT_FALSE(s->flags & ANIMSEQ_BLENDED_OUT_ADVANCED);  // without 0x100 the old motion stands
  EXPECT_FLOAT_EQ(s->blendWeight, 0.5f);
  // This brings the blend to 0.25 s, past its 0.2 s, so it ends here: motion 1 moves over to ctrlA
  // and ctrlB is emptied.
  Step(s.get(), 0.15f);
  EXPECT_EQ(s->blendDuration, 0.0f);
  EXPECT_EQ(s->ctrlA->motionId, 1);
  EXPECT_EQ(s->ctrlB->header, nullptr);
  EXPECT_EQ(s->shownPose, s->ctrlA->pose);
  // The count is 0 and not -1: motion 0 has lost its last user, but its channels are still
  // decoded.
  EXPECT_EQ(Users(H(0)), 0);
}

TEST_F(AnimSeqBlendTest, SecondPlayDuringABlendFreezesTheShownPose) {
  EncodeSynthetic(4);
  AnimTestSkeleton skel(4);
  auto s = MakeSeq(&skel.hierarchy);
  AnimSeq_Play(s.get(), 0, H(0), ANIM_PLAY_LOOP, 0.0f, 1.0f);
  Step(s.get(), STEP);
  Step(s.get(), STEP);
  AnimSeq_Play(s.get(), 1, H(1), ANIM_PLAY_HEADER_FLAGS, 0.5f, 1.0f);
  Step(s.get(), 0.1f);
  ASSERT_EQ(s->shownPose, &s->poses[2]);
  // The blended pose, and motion 0's time and flags below, are copied now because the third play
  // overwrites them.
  std::vector<AnimPoseNode> shown(s->poses[2].nodes, s->poses[2].nodes + 4);
  const f32 timeA = s->ctrlA->time;
  const u32 flagsA = s->ctrlA->playFlags;
  const f32 weight = s->blendWeight;
  EXPECT_FLOAT_EQ(weight, 0.2f);
  AnimSeq_Play(s.get(), 2, H(2), ANIM_PLAY_HEADER_FLAGS, 0.5f, 1.0f);
  // The motion that was blending out is dropped, but its id, time, flags and blend weight are kept
  // in this record.
  EXPECT_EQ(s->interrupted.motionId, 0);
  EXPECT_EQ(s->interrupted.time, timeA);
  EXPECT_EQ(s->interrupted.playFlags, flagsA);
  EXPECT_EQ(s->interrupted.weight, weight);
  EXPECT_EQ(s->ctrlA->motionId, 1);
  // ctrlA now carries motion 1's id, yet its pose holds the blend as it was last shown. The new
  // blend thus starts from that picture and does not jump.
  EXPECT_EQ(std::memcmp(s->ctrlA->pose->nodes, shown.data(), sizeof(AnimPoseNode) * 4), 0);
  EXPECT_EQ(s->ctrlB->motionId, 2);
  EXPECT_EQ(s->blendDuration, 0.5f);
  EXPECT_EQ(Users(H(0)), 0);
}

TEST_F(AnimSeqBlendTest, PausedAPausesTheMotionBlendingIn) {
  EncodeSynthetic(4);
  AnimTestSkeleton skel(4);
  auto s = MakeSeq(&skel.hierarchy);
  AnimSeq_Play(s.get(), 0, H(0), ANIM_PLAY_PAUSED, 0.0f, 1.0f);
  Step(s.get(), STEP);
  AnimSeq_Play(s.get(), 1, H(1), 0, 0.5f, 1.0f);
  // The play was made with flags 0, so the pause comes from ctrlA.
  EXPECT_TRUE(s->ctrlB->playFlags & ANIM_PLAY_PAUSED);
  Step(s.get(), 0.1f);
  // While paused, neither the blend clock nor the new motion's time takes up the 0.1 s.
  EXPECT_EQ(s->blendElapsed, 0.0f);
  EXPECT_EQ(s->ctrlB->time, 0.0f);
}

TEST_F(AnimSeqBlendTest, MatricesAreMadeOncePerUpdateAndOnlyInsideIt) {
  EncodeSynthetic(4);
  AnimTestSkeleton skel(4);
  auto s = MakeSeq(&skel.hierarchy);
  AnimSeq_Play(s.get(), 0, H(0), ANIM_PLAY_LOOP, 0.0f, 1.0f);
  Mat4 root;
  Mat4_Identity(&root);
  AnimSeq_Update(s.get(), 1, STEP);  // outside the update handler: nothing
  EXPECT_EQ(s->updateCounter, -1);
  Step(s.get(), STEP);
  EXPECT_TRUE(s->flags & ANIMSEQ_MATRICES_MADE);
  Mat4 made = s->matrices[2];
  Mat4 junk;
  for (f32& v : junk.m) v = 7.0f;
  // Junk in one matrix shows whether a later evaluation writes it.
  s->matrices[2] = junk;
  {
    AnimTestUpdate u;
    AnimSeq_Evaluate(s.get(), root, nullptr, nullptr);
  }
  // There was no update since the matrices were made, so this evaluation must leave the junk
  // standing.
  EXPECT_EQ(std::memcmp(&s->matrices[2], &junk, sizeof junk), 0);
  // A new update lets the matrices be made again, which replaces the junk.
  Step(s.get(), STEP);
  EXPECT_NE(std::memcmp(&s->matrices[2], &junk, sizeof junk), 0);
  EXPECT_NE(std::memcmp(&s->matrices[2], &made, sizeof made), 0);  // the time moved
}

TEST_F(AnimSeqBlendTest, SameCallsGiveTheSameMatricesBitForBit) {
  EncodeSynthetic(8);
  AnimTestSkeleton skel(8);
  auto a = MakeSeq(&skel.hierarchy);
  auto b = MakeSeq(&skel.hierarchy);
  for (AnimSeq* s : {a.get(), b.get()}) {
    AnimSeq_Play(s, 0, H(0), ANIM_PLAY_LOOP, 0.0f, 1.3f);
    for (int i = 0; i < 20; ++i) Step(s, STEP);
    AnimSeq_Play(s, 1, H(1), ANIM_PLAY_LOOP | ANIM_PLAY_BLEND_KEEP, 0.2f, 0.8f);
    // Seven steps make about 0.117 s of the 0.2 s blend, so the comparison below is made while
    // both motions still contribute.
    for (int i = 0; i < 7; ++i) Step(s, STEP);
  }
  EXPECT_EQ(std::memcmp(a->matrices, b->matrices, sizeof(Mat4) * 8), 0);
  EXPECT_EQ(std::memcmp(a->shownRoot, b->shownRoot, sizeof(AnimRootMotion)), 0);
}

TEST_F(AnimSeqBlendTest, ReducedWalkLeavesUncoveredBonesAlone) {
  EncodeSynthetic(61);
  const AnimHierarchy* reduced = Anim_GetHierarchy(ANIM_HIER_REDUCED);
  ASSERT_EQ(reduced->boneCount, 31);
  bool covered[61] = {};
  // nodeToBone lists the full skeleton's slots that the reduced walk visits.
  for (u32 i = 0; i < 31; ++i) covered[reduced->nodeToBone[i]] = true;
  // The body skeleton walks all its bones; its copy walks the reduced set.
  auto full = MakeSeq(Anim_GetHierarchy(ANIM_HIER_BODY));
  auto part = MakeSeq(Anim_GetHierarchy(ANIM_HIER_BODY_COPY));
  Mat4 sentinel;
  // The same sentinel goes in each slot beforehand, so a matrix that still equals it was not
  // written.
  for (f32& v : sentinel.m) v = -3.0f;
  for (AnimSeq* s : {full.get(), part.get()}) {
    for (u32 i = 0; i < 61; ++i) s->matrices[i] = sentinel;
    AnimSeq_Play(s, 0, H(0), ANIM_PLAY_LOOP, 0.0f, 1.0f);
    Step(s, STEP);
    Step(s, STEP);
  }
  for (u32 i = 0; i < 61; ++i) {
    EXPECT_NE(std::memcmp(&full->matrices[i], &sentinel, sizeof sentinel), 0) << i;
    // Checks both directions: a covered bone must have been written and an uncovered one must not.
    EXPECT_EQ(std::memcmp(&part->matrices[i], &sentinel, sizeof sentinel) != 0, covered[i]) << i;
  }
}

// The reduced walk gives each of its bones the full walk's matrix bit for
// bit, whatever the pose, the root, the bone scales and the model scale:
// its bones take their parents' matrices as the full walk does.
TEST_F(AnimSeqBlendTest, TheReducedWalkGivesItsBonesTheFullWalksMatrices) {
  EncodeSynthetic(61);
  AnimHierarchy* body = Anim_GetHierarchy(ANIM_HIER_BODY);
  const AnimHierarchy* reduced = Anim_GetHierarchy(ANIM_HIER_REDUCED);
  ASSERT_EQ(body->boneCount, 61);
  ASSERT_EQ(reduced->boneCount, 31);
  u32 seed = 105;
  auto next = [&seed] {
    // A fixed seed with wrapping 32-bit arithmetic repeats the same poses on each run. The result
    // lies in [-0.5, 0.5).
    seed = seed * 1103515245u + 12345u;
    return static_cast<f32>((seed >> 8) & 0xFFFF) / 65536.0f - 0.5f;
  };
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    std::vector<AnimPoseNode> nodes(61), reducedNodes;
    std::vector<Vec3> scales(61);
    for (int i = 0; i < 61; ++i) {
      // Adding 0.6 keeps w at about 0.1 or more, so the length divided by below can't be zero.
      Quat q{next(), next(), next(), next() + 0.6f};
      const f32 len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
      nodes[i].rotation = Quat{q.x / len, q.y / len, q.z / len, q.w / len};
      nodes[i].translation = Vec3{next() * 3.0f, next() * 3.0f, next() * 3.0f};
      // Every third bone keeps a zero scale, which the walk takes as no scale. Adding the round
      // shifts which bones those are.
      if ((i + round) % 3 != 0) scales[i] = Vec3{1.0f + next(), 1.0f + 0.5f * next(), 1.0f + next()};
    }
    // The walk marks the nodes it has used, so each walk gets its own copy.
    reducedNodes = nodes;
    Mat4 root;
    Mat4_FromQuatTranslation(&root, AnimTest_ZRotation(static_cast<f32>(round * 37)), Vec3{next() * 90, next() * 90, 0});
    const Vec3 model{1.0f + 0.2f * next(), 1.0f + 0.2f * next(), 1.0f + 0.2f * next()};
    // Four successive rounds cover the combinations: both scales, model only, bones only, neither.
    const bool scaled = round % 2 == 0, modelled = round % 4 < 2;
    std::vector<Mat4> full(61), part(61);
    AnimSeq_MakeMatrices(body, nullptr, nodes.data(), full.data(), root, scaled ? scales.data() : nullptr,
                         modelled ? &model : nullptr);
    // With the slot map, bone i reads and writes slot nodeToBone[i] of the 61-entry arrays. The
    // results can therefore be compared slot by slot with the full walk's.
    AnimSeq_MakeMatrices(reduced, reduced->nodeToBone, reducedNodes.data(), part.data(), root,
                         scaled ? scales.data() : nullptr, modelled ? &model : nullptr);
    for (i32 i = 0; i < reduced->boneCount; ++i) {
      const u8 slot = reduced->nodeToBone[i];
      EXPECT_EQ(std::memcmp(&full[slot], &part[slot], sizeof(Mat4)), 0) << "slot " << static_cast<int>(slot);
    }
  }
}

// A run that can never draw a frame walks a full body's reduced set: the
// same matrices for its bones, and the fingers' matrices left alone.
TEST_F(AnimSeqBlendTest, ARunThatCannotDrawLeavesTheFingersAlone) {
  EncodeSynthetic(61);
  const AnimHierarchy* reduced = Anim_GetHierarchy(ANIM_HIER_REDUCED);
  bool covered[61] = {};
  for (i32 i = 0; i < reduced->boneCount; ++i) covered[reduced->nodeToBone[i]] = true;
  auto drawn = MakeSeq(Anim_GetHierarchy(ANIM_HIER_BODY));
  auto unseen = MakeSeq(Anim_GetHierarchy(ANIM_HIER_BODY));
  Mat4 sentinel;
  for (f32& v : sentinel.m) v = -3.0f;
  // A recognisable pose value: a node that still has this rotation after the steps was never
  // sampled.
  const AnimPoseNode unsampled{Quat{0.5f, 0.5f, 0.5f, 0.5f}, Vec3{-3.0f, -3.0f, -3.0f}, 0.0f};
  for (AnimSeq* s : {drawn.get(), unseen.get()}) {
    for (u32 i = 0; i < 61; ++i) s->matrices[i] = sentinel;
    AnimSeq_Play(s, 0, H(0), ANIM_PLAY_LOOP, 0.0f, 1.0f);
    // This has to follow the play, which sets the nodes itself.
    for (i32 i = 0; i < s->ctrlA->pose->nodeCount; ++i) s->ctrlA->pose->nodes[i] = unsampled;
    // A global switch: 1 while the first sequencer steps and 0 for the second.
    Main_SetFramesDrawnLater(s == drawn.get());
    Step(s, STEP);
    Step(s, STEP);
  }
  // Set back to 1, or later evaluations would pass over the fingers as well.
  Main_SetFramesDrawnLater(1);
  for (u32 i = 0; i < 61; ++i) {
    const bool left = std::memcmp(&unseen->matrices[i], &sentinel, sizeof sentinel) == 0;
    // Matrices are left alone exactly where the reduced set has no bone; the same must hold for
    // the sampled rotations below.
    EXPECT_EQ(left, !covered[i]) << i;
    const bool unsampledLeft =
        std::memcmp(&unseen->ctrlA->pose->nodes[i].rotation, &unsampled.rotation, sizeof(Quat)) == 0;
    EXPECT_EQ(unsampledLeft, !covered[i]) << "the rotation of node " << i;
    if (covered[i]) {
      EXPECT_EQ(std::memcmp(&unseen->matrices[i], &drawn->matrices[i], sizeof(Mat4)), 0) << i;
    }
  }
}

// Passing over the fingers keeps a standing figure's evaluations
// recognised as repeats.
TEST_F(AnimSeqBlendTest, ARunThatCannotDrawStillSkipsRepeatedEvaluations) {
  EncodeSynthetic(61);
  auto s = MakeSeq(Anim_GetHierarchy(ANIM_HIER_BODY));
  // Paused, so nothing changes from one step to the next and evaluations can repeat.
  AnimSeq_Play(s.get(), 0, H(0), ANIM_PLAY_LOOP | ANIM_PLAY_PAUSED, 0.0f, 1.0f);
  Main_SetFramesDrawnLater(0);
  const u32 before = AnimRepeat_Skipped();
  for (int i = 0; i < 5; ++i) Step(s.get(), STEP);
  Main_SetFramesDrawnLater(1);
  EXPECT_EQ(AnimRepeat_Skipped() - before, 3u) << "all but the first two";
}

// A bone callback receives just the bone and its index, so the captureless lambda below reaches
// the test's list through this pointer. It must be set before an evaluation runs the callback.
std::vector<i32>* sCallbacks = nullptr;

TEST_F(AnimSeqBlendTest, HandBuiltHierarchyWithPushPopAndScales) {
  AnimTestSkeleton skel(4);
  const Quat rest[4] = {AnimTest_ZRotation(30), Quat{0.2f, 0.1f, 0.0f, 0.9746794f}, AnimTest_ZRotation(-45),
                        Quat{0.0f, 0.0f, 0.0f, 0.0f}};  // four zeros read as identity
  for (int i = 0; i < 4; ++i) skel.bones[i].restRotation = rest[i];
  // Bone 2 pushes its parent, bone 1, and pops back to it at once, so bone 3 becomes a child of
  // bone 1 and not of bone 2.
  skel.bones[2].flags |= ANIM_BONE_PUSH | ANIM_BONE_POP;
  std::vector<i32> calls;
  sCallbacks = &calls;
  skel.bones[3].flags |= ANIM_BONE_CALLBACK;
  skel.bones[3].callback = [](AnimBone*, i32 index) { sCallbacks->push_back(index); };
  auto s = MakeSeq(&skel.hierarchy);
  // A zero entry means no scale, so only bone 1 is scaled.
  const Vec3 scales[4] = {{0, 0, 0}, {1.5f, 2.0f, 0.5f}, {0, 0, 0}, {0, 0, 0}};
  const Vec3 model{1.25f, 1.25f, 1.25f};
  Mat4 root;
  Mat4_FromQuatTranslation(&root, AnimTest_ZRotation(10), Vec3{3, -2, 1});
  {
    AnimTestUpdate u;
    AnimSeq_Update(s.get(), 1, STEP);  // nothing plays: the rest pose is shown
    AnimSeq_Evaluate(s.get(), root, scales, &model);
  }
  EXPECT_EQ(calls, (std::vector<i32>{3}));
  EXPECT_EQ(skel.hierarchy.currentMatrices, s->matrices);
  Mat4 l[4];
  for (int i = 0; i < 4; ++i) {
    Quat q = i == 3 ? Quat{0, 0, 0, 1} : rest[i];
    Mat4_FromQuatTranslation(&l[i], q, skel.bones[i].restTranslation);
  }
  auto scale = [](const Mat4& m, Vec3 v) {
    Mat4 s, out;
    Mat4_Scale(&s, v.x, v.y, v.z);
    Mat4_Multiply(&out, m, s);
    return out;
  };
  // Takes the local matrix first but multiplies with the parent on the left, as the walk does.
  auto mul = [](const Mat4& local, const Mat4& current) {
    Mat4 out;
    Mat4_Multiply(&out, current, local);
    return out;
  };
  Mat4 e[4];
  e[0] = mul(l[0], root);
  Mat4 current = scale(e[0], model);  // the model scale at the second transforming bone
  // Kept apart from the scaled e[1]: a bone's scale goes into its own matrix only, and its child,
  // bone 2, is built from the unscaled one.
  Mat4 m1 = mul(l[1], current);
  e[1] = scale(m1, scales[1]);
  e[2] = mul(l[2], m1);
  current = scale(e[1], Vec3{1.0f / 1.5f, 1.0f / 2.0f, 1.0f / 0.5f});  // pop back to bone 1, unscaled
  e[3] = mul(l[3], current);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(s->matrices[i].m[k], e[i].m[k], 1e-5f) << "bone " << i << " word " << k;
  Vec3 p;
  AnimSeq_GetBonePosition(s.get(), 3, &p);
  EXPECT_EQ(p.x, s->matrices[3].m[12]);
  AnimHierarchy_ClearBoneControllers(&skel.hierarchy);
  EXPECT_EQ(skel.bones[3].flags & ANIM_BONE_CALLBACK, 0u);
  sCallbacks = nullptr;
}

TEST_F(AnimSeqBlendTest, RestoreStateBothWays) {
  EncodeSynthetic(4);
  AnimTestSkeleton skel(4);
  auto s = MakeSeq(&skel.hierarchy);
  // timeA, timeB, weight, expected time (no blend: one header)
  const struct {
    f32 a, b, w, t;
  } cases[] = {{0.2f, 0.6f, 0.5f, 0.4f}, {0.8f, 0.2f, 0.25f, 0.9f}, {0.8f, 0.2f, 0.75f, 0.1f}};
  // Both sides name the same motion, so the state becomes one time, taken the short way round the
  // 1 s loop. 0.2 to 0.6 at 0.5 gives 0.4. From 0.8 to 0.2 the way leads 0.4 forward over the end:
  // a quarter of it gives 0.9, and three quarters give 1.1, which wraps to 0.1.
  for (const auto& c : cases) {
    AnimSeq_RestoreState(s.get(), 0, H(0), ANIM_PLAY_LOOP, 0, H(0), ANIM_PLAY_LOOP, c.a, c.b, c.w, 0.5f);
    EXPECT_NEAR(s->ctrlA->time, c.t, 1e-6f) << c.a << " " << c.b << " " << c.w;
    EXPECT_EQ(s->ctrlA->fresh, 1);
    EXPECT_EQ(s->blendDuration, 0.0f);
    EXPECT_EQ(s->shownPose, s->ctrlA->pose);
    EXPECT_EQ(s->shownRoot, &s->ctrlA->root);
    EXPECT_EQ(s->shownRoot->currentPosition.x, 0.0f);
  }
  // Two different motions can't be merged into one time, so a running blend is restored.
  AnimSeq_RestoreState(s.get(), 0, H(0), ANIM_PLAY_LOOP, 1, H(1), ANIM_PLAY_LOOP, 0.3f, 0.6f, 0.25f, 0.5f);
  EXPECT_EQ(s->ctrlA->motionId, 0);
  EXPECT_EQ(s->ctrlA->time, 0.3f);
  EXPECT_EQ(s->ctrlA->previousTime, 0.3f);  // updated with dt 0, root motion taken
  EXPECT_EQ(s->ctrlB->motionId, 1);
  EXPECT_EQ(s->ctrlB->time, 0.6f);
  EXPECT_EQ(s->ctrlB->fresh, 1);
  EXPECT_EQ(s->blendWeight, 0.25f);
  // The elapsed time follows from the weight: 0.25 of 0.5 s.
  EXPECT_EQ(s->blendElapsed, 0.125f);
  EXPECT_EQ(s->blendDuration, 0.5f);
  EXPECT_EQ(s->shownPose, &s->poses[2]);
  EXPECT_EQ(s->shownRoot, &s->blendRoot);
  EXPECT_EQ(s->blendRoot.currentRotation.w, 1.0f);
  Step(s.get(), STEP);
  // The restored blend carries on from where it stood: 0.25 + 0.0333 = 0.2833.
  EXPECT_NEAR(s->blendWeight, 0.25f + STEP / 0.5f, 1e-6f);
  AnimSeq_Reset(s.get());
  EXPECT_EQ(s->ctrlA->header, nullptr);
  EXPECT_EQ(s->ctrlB->header, nullptr);
  EXPECT_EQ(s->updateCounter, -2);
}

TEST_F(AnimSeqBlendTest, DoneAndWrapped) {
  EncodeSynthetic(4);
  AnimTestSkeleton skel(4);
  auto s = MakeSeq(&skel.hierarchy);
  AnimSeq_Play(s.get(), 0, H(0), ANIM_PLAY_LOOP, 0.0f, 1.0f);  // 1 s
  Step(s.get(), STEP);
  Step(s.get(), 0.5f);
  // About 0.517 s have passed, which leaves 0.483 s. That is more than a margin of 0.25 but within
  // one of 0.5.
  EXPECT_EQ(AnimSeq_IsDone(s.get(), 0.25f), 0);
  EXPECT_EQ(AnimSeq_IsDone(s.get(), 0.5f), 1);
  EXPECT_EQ(AnimSeq_HasWrapped(s.get()), 0);
  // The time passes 1.267 s here, beyond the end of the 1 s loop.
  Step(s.get(), 0.75f);
  EXPECT_EQ(AnimSeq_HasWrapped(s.get()), 1);
}

// A whole game's sequencers in the in-game pool: 58 characters, the two
// bats and one-bone draw skins for every slot of the draw-skin list.
TEST_F(AnimSeqBlendTest, AFullGameFitsTheInGamePool) {
  MemPool* pool = Anim_GetInGamePool();
  ASSERT_NE(pool, nullptr);
  const u32 before = Mem_PoolGetFreeSize(pool);
  // At most 128 bytes of the pool may be gone before the first sequencer is made.
  ASSERT_GE(before, ANIM_GAME_HEAP_SIZE - 128);
  AnimTestSkeleton body(61), bat(5), rigid(1);
  std::vector<std::unique_ptr<AnimSeq>> seqs;
  for (int i = 0; i < 58; ++i) seqs.push_back(MakeSeq(&body.hierarchy));
  for (int i = 0; i < 2; ++i) seqs.push_back(MakeSeq(&bat.hierarchy));
  for (int i = 0; i < 27; ++i) seqs.push_back(MakeSeq(&rigid.hierarchy));
  // Measured while the sequencers are still held in the vector, so it is the cost of having them
  // all at once.
  const u32 used = before - Mem_PoolGetFreeSize(pool);
  std::printf("AnimationHeapInGame: %u of %u bytes for 58 characters, 2 bats, 27 rigid skins\n", used,
              ANIM_GAME_HEAP_SIZE);
  EXPECT_LE(used, ANIM_GAME_HEAP_SIZE);
  for (auto& s : seqs) {
    // The low four address bits must be zero: matrices and pose nodes start on 16-byte boundaries.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s->matrices) & 15, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s->poses[0].nodes) & 15, 0u);
  }
}

// The walk against the plain scalar form of every step (local matrix from
// the quaternion, local x current summed term by term, scale rows, the
// parent's matrix unscaled at a pop), bit for bit: a tree with pushes and
// pops, bone scales, the model scale and a callback that replaces the
// walk's current matrix.
AnimMatrixStack* sWalkStack = nullptr;

// The walk the straightforward way, for the walk tests: every matrix from
// Mat4_FromQuatTranslation's entries and Mat4_Multiply's sums, one scalar
// at a time. `matrices` holds the slots' matrices before the walk and gets
// those it makes; `current` the current matrix it ends with. A callback
// bone scales the current matrix's rows 0-2 by 0.75, as the tests'
// callback does.
void WalkByHand(const AnimHierarchy& h, const u8* slotMap, const AnimPoseNode* nodes, Mat4* matrices,
                const Mat4& root, const Vec3* scales, const Vec3* model, f32 current[16]) {
  f32* cur = current;
  std::memcpy(cur, root.m, 16 * sizeof(f32));
  auto scaleRows = [](f32* m, f32 sx, f32 sy, f32 sz) {
    for (int c = 0; c < 4; ++c) m[c] *= sx, m[4 + c] *= sy, m[8 + c] *= sz;
  };
  std::vector<i32> stackOfParents;
  // A parent of -1 stands for the root matrix.
  i32 parent = -1, transforms = 0;
  for (int i = 0; i < h.boneCount; ++i) {
    const u32 flags = h.bones[i].flags;
    const int slot = slotMap ? slotMap[i] : i;
    // What is pushed is the parent this bone hangs from, not the bone itself, so the matching pop
    // returns to that parent.
    if (flags & ANIM_BONE_PUSH) stackOfParents.push_back(parent);
    if (flags & ANIM_BONE_TRANSFORM) {
      // The model scale enters at the second transforming bone. The first bone's own matrix is
      // already stored and stays free of it.
      if (++transforms == 2 && model) scaleRows(cur, model->x, model->y, model->z);
      const Quat& q = nodes[slot].rotation;
      const f32 x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
      const f32 xx = q.x * x2, xy = q.x * y2, xz = q.x * z2, yy = q.y * y2, yz = q.y * z2, zz = q.z * z2;
      const f32 wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
      const Vec3& t = nodes[slot].translation;
      const f32 l[16] = {1.0f - (yy + zz), xy + wz, xz - wy, 0.0f, xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f,
                         xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f, t.x, t.y, t.z, 1.0f};
      f32* m = matrices[slot].m;
      // The order of the sums and the products with l's zero column must stay as they are. Adding
      // a 0.0 can turn -0.0 into 0.0, so a shortened form could differ in its bits.
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
          m[4 * r + c] =
              l[4 * r] * cur[c] + l[4 * r + 1] * cur[4 + c] + l[4 * r + 2] * cur[8 + c] + l[4 * r + 3] * cur[12 + c];
      // Copied before the bone's scale is applied, so the bones that follow inherit the unscaled
      // matrix.
      std::memcpy(cur, m, 16 * sizeof(f32));
      // The y component alone decides whether there is a scale: zero or negative means none, so
      // (2, -1, 2) is ignored.
      if (scales && scales[slot].y > 0.0f) scaleRows(m, scales[slot].x, scales[slot].y, scales[slot].z);
    }
    // Runs after the bone's matrix is stored, so it changes only what later bones build on.
    if ((flags & ANIM_BONE_CALLBACK) && h.bones[i].callback)
      for (int k = 0; k < 12; ++k) cur[k] *= 0.75f;
    if (flags & ANIM_BONE_POP) {
      // A pop with nothing pushed falls back to the root.
      const i32 p = stackOfParents.empty() ? -1 : stackOfParents.back();
      if (!stackOfParents.empty()) stackOfParents.pop_back();
      if (p >= 0) {
        const int ps = slotMap ? slotMap[p] : p;
        // The parent's matrix was stored with its scale, so the reciprocals take it out again.
        // This may not round back to the exact unscaled values, and the compared walk shows the
        // same rounding, so a saved unscaled copy would not do here.
        std::memcpy(cur, matrices[ps].m, 16 * sizeof(f32));
        if (scales && scales[ps].y > 0.0f) scaleRows(cur, 1.0f / scales[ps].x, 1.0f / scales[ps].y, 1.0f / scales[ps].z);
      } else {
        std::memcpy(cur, root.m, 16 * sizeof(f32));
      }
      // The next bone becomes a sibling of the one that pushed.
      parent = p;
    } else {
      // A bone that makes no matrix of its own still counts as the parent of the next one.
      parent = i;
    }
  }
}

TEST_F(AnimSeqBlendTest, WalkMatchesTheScalarFormBitForBit) {
  constexpr int N = 12;
  AnimTestSkeleton skel(N);
  // Leaves at 5, 8 and 9 (each pushed and popped, so the next bone is its
  // sibling); bone 1 pushed and popped at the last bone.
  for (int i : {1, 5, 8, 9}) skel.bones[i].flags |= ANIM_BONE_PUSH;
  // Bone 5 pushes 4 and pops it at once, so bone 6 hangs from bone 4. The pop at bone 11 takes the
  // entry bone 1 pushed, which is bone 0, and leaves the stack empty.
  for (int i : {5, 8, 9, N - 1}) skel.bones[i].flags |= ANIM_BONE_POP;
  skel.bones[4].flags |= ANIM_BONE_CALLBACK;
  // The pop at bone 5 reloads bone 4's stored matrix, so this change reaches bone 5 but not bone
  // 6.
  skel.bones[4].callback = [](AnimBone*, i32) {
    // As the look-at and bat hooks do: a new current matrix for what follows.
    for (int k = 0; k < 12; ++k) sWalkStack->current.m[k] *= 0.75f;
  };
  AnimMatrixStack stack{};
  i8 parents[ANIM_MATRIX_STACK_DEPTH] = {};
  stack.parents = parents;
  // The walk keeps its current matrix on this stack, where the callback can change it through
  // sWalkStack.
  skel.hierarchy.matrixStack = &stack;
  sWalkStack = &stack;
  AnimPoseNode nodes[N] = {};
  Vec3 scales[N] = {};
  u32 seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<f32>((seed >> 8) & 0xFFFF) / 65536.0f - 0.5f;
  };
  for (int i = 0; i < N; ++i) {
    // With 1 added, w is at least 0.5, so the length is never zero.
    Quat q{next(), next(), next(), next() + 1.0f};
    const f32 len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    nodes[i].rotation = Quat{q.x / len, q.y / len, q.z / len, q.w / len};
    nodes[i].translation = Vec3{next() * 4.0f, next() * 4.0f, next() * 4.0f};
    // Bones 1, 4, 7 and 10 are scaled. Bones 4 and 7 are also popped back to, so the undoing of a
    // scale is tested too.
    if (i % 3 == 1) scales[i] = Vec3{1.0f + next(), 1.0f + next(), 1.0f + next()};
  }
  Mat4 root;
  Mat4_FromQuatTranslation(&root, AnimTest_ZRotation(25), Vec3{3, -2, 1});
  const Vec3 model{1.1f, 0.9f, 1.05f};
  Mat4 matrices[N];
  AnimSeq_MakeMatrices(&skel.hierarchy, nullptr, nodes, matrices, root, scales, &model);

  Mat4 expect[N];
  f32 cur[16];
  WalkByHand(skel.hierarchy, nullptr, nodes, expect, root, scales, &model, cur);
  for (int i = 0; i < N; ++i) EXPECT_EQ(std::memcmp(&matrices[i], &expect[i], sizeof(Mat4)), 0) << "bone " << i;
  EXPECT_EQ(std::memcmp(&stack.current, cur, sizeof cur), 0) << "the stack keeps the walk's last current matrix";
  // Four pushes and four pops cancel out.
  EXPECT_EQ(stack.depth, 0);
  EXPECT_EQ(stack.output, &matrices[N - 1]);
  // The walk sets this mark on the nodes it has turned into matrices.
  for (int i = 0; i < N; ++i) EXPECT_EQ(nodes[i].made, 1.0f) << i;
  sWalkStack = nullptr;
}

// The same on poses a game seldom or never makes, and walks through a slot
// map: every matrix and the stack's last current matrix as the scalar form
// gives them, bit for bit.
TEST_F(AnimSeqBlendTest, WalkMatchesTheScalarFormOnAwkwardPoses) {
  constexpr int N = 9;
  const f32 tiny = 3.0e-39f, huge = 1.0e30f;  // a denormal, and far beyond a ballpark
  // pose kind, slot map (0 none, 1 reversed, 2 every other slot of 2N), scales, model scale
  const struct {
    const char* name;
    int map;
    bool scaled, model;
  } cases[] = {
      {"identity", 0, false, false},      {"identity", 1, true, true},     {"half turns", 0, true, true},
      {"half turns", 2, false, true},     {"near half turns", 0, true, false}, {"near half turns", 1, true, true},
      {"signed zeros", 0, true, true},    {"signed zeros", 2, true, false},    {"tiny and huge", 0, true, true},
      {"not unit", 1, false, false},      {"not unit", 2, true, true},
  };
  AnimTestSkeleton skel(N);
  // Bones 2 and 5 both push bone 1, and the pops at 4 and 7 return to it, so bones 5 and 8 hang
  // from bone 1.
  for (int i : {2, 5}) skel.bones[i].flags |= ANIM_BONE_PUSH;
  for (int i : {4, 7}) skel.bones[i].flags |= ANIM_BONE_POP;
  skel.bones[6].flags &= ~ANIM_BONE_TRANSFORM;  // a bone that only pushes and pops
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " map " + std::to_string(c.map));
    const std::string kind = c.name;
    // Twice as many slots as bones, so the widest map (slots 0, 2, ... 16) fits and the slots
    // between can be checked for stray writes.
    constexpr int SLOTS = 2 * N;
    std::vector<AnimPoseNode> nodes(SLOTS);
    std::vector<Vec3> scales(SLOTS);
    for (int i = 0; i < SLOTS; ++i) {
      const f32 k = static_cast<f32>(i);
      Quat q{0.0f, 0.0f, 0.0f, 1.0f};
      Vec3 t{0.1f * k, -0.2f, 0.3f};
      if (kind == "half turns") {
        const Quat turns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.70710677f, 0.70710677f, 0, 0}};
        q = turns[i % 4];
      } else if (kind == "near half turns") {
        q = Quat{0.99999994f, 1.0e-4f * k, -2.0e-4f, 3.0e-5f};
      } else if (kind == "signed zeros") {
        q = Quat{-0.0f, i % 2 ? -0.0f : 0.0f, -0.0f, i % 3 ? 1.0f : -1.0f};
        t = Vec3{-0.0f, 0.0f, -0.0f};
      } else if (kind == "tiny and huge") {
        q = Quat{tiny, -tiny, 0.5f, 0.8660254f};
        t = Vec3{huge, -tiny, i % 2 ? huge : -huge};
      } else if (kind == "not unit") {
        q = Quat{2.0f, -3.0f, 0.5f + k, 4.0f};
      }
      nodes[i].rotation = q;
      nodes[i].translation = t;
      // Cycles through a real scale, one whose negative y switches it off, and a zero one.
      if (c.scaled) scales[i] = i % 3 == 0 ? Vec3{1.5f, 2.0f, 0.5f} : (i % 3 == 1 ? Vec3{2.0f, -1.0f, 2.0f} : Vec3{});
    }
    u8 map[N];
    // Map 1 sends bone 0 to slot 8 and bone 8 to slot 0; map 2 sends bone 3 to slot 6.
    for (int i = 0; i < N; ++i) map[i] = static_cast<u8>(c.map == 1 ? N - 1 - i : 2 * i);
    const u8* slotMap = c.map ? map : nullptr;
    Mat4 root;
    Mat4_FromQuatTranslation(&root, kind == "signed zeros" ? Quat{-0.0f, 0.0f, -0.0f, 1.0f} : AnimTest_ZRotation(170),
                             Vec3{-0.0f, 2.0f, 1.0f});
    // The -0.0 flattens one row to zeros whose signs must also agree.
    const Vec3 model{1.25f, -0.0f, 0.75f};
    std::vector<Mat4> made(SLOTS), expect(SLOTS);
    // Both arrays start with the same distinct numbers, so a slot no bone maps to must still match
    // afterwards.
    for (int i = 0; i < SLOTS; ++i)
      for (int k = 0; k < 16; ++k) made[i].m[k] = expect[i].m[k] = static_cast<f32>(i * 16 + k);
    // Copied before the walk, which writes its marks into the nodes it is given.
    std::vector<AnimPoseNode> handNodes = nodes;
    AnimMatrixStack stack{};
    i8 parents[ANIM_MATRIX_STACK_DEPTH] = {};
    stack.parents = parents;
    skel.hierarchy.matrixStack = &stack;
    AnimSeq_MakeMatrices(&skel.hierarchy, slotMap, nodes.data(), made.data(), root, c.scaled ? scales.data() : nullptr,
                         c.model ? &model : nullptr);
    f32 cur[16];
    WalkByHand(skel.hierarchy, slotMap, handNodes.data(), expect.data(), root, c.scaled ? scales.data() : nullptr,
               c.model ? &model : nullptr, cur);
    for (int i = 0; i < SLOTS; ++i) EXPECT_EQ(std::memcmp(&made[i], &expect[i], sizeof(Mat4)), 0) << "slot " << i;
    EXPECT_EQ(std::memcmp(&stack.current, cur, sizeof cur), 0);
    // The stack lives only for this round, so the hierarchy must not keep pointing to it.
    skel.hierarchy.matrixStack = nullptr;
  }
}

// A blend of two poses: each node's rotation as the scalar interpolation
// gives it and its translation as the straight line does, bit for bit, for
// node counts around the kernel's block of four and of 64, and weights at
// and near the ends.
TEST_F(AnimSeqBlendTest, PoseBlendMatchesTheScalarFormBitForBit) {
  u32 seed = 777;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The result lies in [-1, 1).
    return static_cast<f32>((seed >> 8) & 0xFFFF) / 32768.0f - 1.0f;
  };
  auto unit = [](Quat q) {
    const f32 n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quat{q.x / n, q.y / n, q.z / n, q.w / n};
  };
  for (i32 count : {1, 3, 4, 5, 61, 64, 67, 130}) {
    std::vector<AnimPoseNode> a(static_cast<size_t>(count)), b(a.size()), out(a.size());
    for (i32 i = 0; i < count; ++i) {
      const Quat q = unit(Quat{next(), next(), next(), next()});
      Quat r;
      // Nodes cycle through five relations between the two rotations, so blocks of four meet them
      // in changing positions and mixtures.
      switch (i % 5) {
        case 0: r = unit(Quat{next(), next(), next(), next()}); break;                 // any
        case 1: r = Quat{-q.x, -q.y, -q.z, -q.w}; break;                                // the same turn, negated
        case 2: r = unit(Quat{-q.x, -q.y, -q.z + 1.0e-3f, -q.w}); break;               // nearly a half turn away
        case 3: r = Quat{q.x, q.y, q.z, -q.w}; break;                                   // equal x, y, z
        default: r = i % 2 ? Quat{0, 0, 0, 1} : unit(Quat{q.x + 1.0e-4f, q.y, q.z, q.w});  // identity, nearly equal
      }
      a[static_cast<size_t>(i)].rotation = q;
      b[static_cast<size_t>(i)].rotation = r;
      // Blending z from -0.0 to 0.0 by the formula gives +0.0 even at weight 0. A shortcut that
      // copied the first pose there would fail the byte compare.
      a[static_cast<size_t>(i)].translation = Vec3{next() * 5.0f, next(), -0.0f};
      b[static_cast<size_t>(i)].translation = Vec3{next(), next() * 5.0f, 0.0f};
      a[static_cast<size_t>(i)].made = 1.0f;
      // A marker that differs from the input's 1.0, so a blend that copies or sets the flag is
      // noticed.
      out[static_cast<size_t>(i)].made = 7.0f;
    }
    // 0.99999994 is the largest float below 1.
    for (f32 w : {0.0f, 1.0f, 0.5f, 1.0e-7f, 0.99999994f}) {
      // The hierarchy and map are null, so the blend has to manage with the nodes and their count.
      AnimPose pa{nullptr, a.data(), count, nullptr}, pb{nullptr, b.data(), count, nullptr};
      AnimPose po{nullptr, out.data(), count, nullptr};
      AnimSeq_BlendPoses(&pa, &pb, &po, w);
      for (i32 i = 0; i < count; ++i) {
        const AnimPoseNode& na = a[static_cast<size_t>(i)];
        const AnimPoseNode& nb = b[static_cast<size_t>(i)];
        const Quat want = AnimCtrl_InterpolateRotation(na.rotation, nb.rotation, w);
        const Vec3 t{na.translation.x + (nb.translation.x - na.translation.x) * w,
                     na.translation.y + (nb.translation.y - na.translation.y) * w,
                     na.translation.z + (nb.translation.z - na.translation.z) * w};
        const AnimPoseNode& got = out[static_cast<size_t>(i)];
        EXPECT_EQ(std::memcmp(&got.rotation, &want, sizeof want), 0) << count << " nodes, weight " << w << ", node " << i;
        EXPECT_EQ(std::memcmp(&got.translation, &t, sizeof t), 0) << count << " nodes, weight " << w << ", node " << i;
        EXPECT_EQ(got.made, 7.0f) << "the blend leaves the made flag alone";
      }
    }
  }
}

// An evaluation that repeats the last one of its sequencer is skipped, and
// only then: a figure standing still (a paused motion) is evaluated after
// each kind of change, beside a twin sequencer evaluated in full every time;
// both leave the same matrices, pose, cache records and matrix stack.
TEST_F(AnimSeqBlendTest, RepeatedEvaluationsLeaveWhatFullOnesLeave) {
  EncodeSynthetic(8);
  AnimTestSkeleton skel(8);
  skel.bones[2].flags |= ANIM_BONE_PUSH;
  skel.bones[4].flags |= ANIM_BONE_POP;
  AnimMatrixStack stack{};
  i8 parents[ANIM_MATRIX_STACK_DEPTH] = {};
  stack.parents = parents;
  // Both sequencers share this hierarchy and its stack, so each evaluation overwrites what the
  // other left there.
  skel.hierarchy.matrixStack = &stack;
  sWalkStack = &stack;
  auto s = MakeSeq(&skel.hierarchy);  // evaluated as the game does
  auto r = MakeSeq(&skel.hierarchy);  // the reference, made in full
  Vec3 scales[8] = {{}, {1.5f, 2.0f, 0.5f}, {}, {}, {0.9f, 1.1f, 1.0f}, {}, {}, {}};
  Vec3 model{1.25f, 1.0f, 0.8f};
  Mat4 root;
  Mat4_FromQuatTranslation(&root, AnimTest_ZRotation(30), Vec3{3, -2, 1});
  for (AnimSeq* q : {s.get(), r.get()}) AnimSeq_Play(q, 0, H(0), ANIM_PLAY_LOOP | ANIM_PLAY_PAUSED, 0.0f, 1.0f);
  struct Stack {
    Mat4 current;
    i32 depth;
    // Stored as an offset into the sequencer's own matrices, since the raw pointers of the two
    // differ.
    std::ptrdiff_t output;
    i8 parents[4];
  };
  auto keep = [&stack](const AnimSeq* q) {
    Stack k{stack.current, stack.depth, stack.output - q->matrices, {}};
    std::memcpy(k.parents, stack.parents, sizeof k.parents);
    return k;
  };
  // change made to both sequencers before the evaluation, evaluation skipped
  const struct {
    const char* what;
    std::function<void(AnimSeq*)> change;
    // Whether the evaluation after this change is expected to be skipped.
    bool skipped;
  } steps[] = {
      {"first", [](AnimSeq*) {}, false},
      {"second at the same time", [](AnimSeq*) {}, false},
      {"nothing", [](AnimSeq*) {}, true},
      {"nothing again", [](AnimSeq*) {}, true},
      {"root moved", [&root](AnimSeq* q) { if (q->ctrlA == nullptr) return; root.m[12] += 0.5f; }, false},
      {"nothing", [](AnimSeq*) {}, true},
      {"a node turned (as the look-at does)", [](AnimSeq* q) { q->shownPose->nodes[3].rotation = AnimTest_ZRotation(40); }, false},
      {"nothing", [](AnimSeq*) {}, true},
      {"a matrix written (as a replay's bat does)", [](AnimSeq* q) { q->matrices[5].m[13] += 1.0f; }, false},
      {"nothing", [](AnimSeq*) {}, true},
      {"a scale changed in its table", [&scales](AnimSeq*) { scales[1].x = 1.75f; }, false},
      {"the model scale changed", [&model](AnimSeq*) { model.y = 1.5f; }, false},
      {"nothing", [](AnimSeq*) {}, true},
      {"the stack's parents overwritten", [](AnimSeq*) { sWalkStack->parents[0] = 99; sWalkStack->current.m[0] = 5.0f; }, true},
      {"a bone flagged for a callback it has not got", [&skel](AnimSeq*) { skel.bones[6].flags |= ANIM_BONE_CALLBACK; },
       false},
      {"nothing", [](AnimSeq*) {}, true},
      {"the flagged bone's callback set",
       [&skel](AnimSeq*) {
         // While a bone has a callback, an evaluation is never expected to be skipped, even with
         // nothing else changed, because the callback must run.
         skel.bones[6].callback = [](AnimBone*, i32) {
           for (int k = 0; k < 12; ++k) sWalkStack->current.m[k] *= 0.75f;
         };
       },
       false},
      {"the callback still set", [](AnimSeq*) {}, false},
      {"the callback cleared", [&skel](AnimSeq*) { AnimHierarchy_ClearBoneControllers(&skel.hierarchy); }, false},
      {"nothing", [](AnimSeq*) {}, true},
      {"the motion played again from its start",
       [this](AnimSeq* q) { AnimSeq_Play(q, 0, H(0), ANIM_PLAY_LOOP | ANIM_PLAY_PAUSED, 0.0f, 1.0f); }, false},
      {"second at that time", [](AnimSeq*) {}, false},
      {"nothing", [](AnimSeq*) {}, true},
      {"the time set elsewhere", [](AnimSeq* q) { AnimCtrl_SetStartTime(q->ctrlA, 0.37f * q->ctrlA->playDuration); }, false},
      {"second at that time", [](AnimSeq*) {}, false},
      {"nothing", [](AnimSeq*) {}, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // A change runs once for each sequencer, but root, model and scales are shared. Putting them
    // back before the second call means "root moved" adds 0.5 once and not twice.
    const Mat4 rootBefore = root;
    const Vec3 modelBefore = model;
    const Vec3 scaleBefore = scales[1];
    step.change(s.get());
    const Mat4 rootForR = root;
    root = rootBefore, model = modelBefore, scales[1] = scaleBefore;
    step.change(r.get());
    // Confirms that both calls left the same root, so the two evaluations get equal input.
    ASSERT_EQ(std::memcmp(&root, &rootForR, sizeof root), 0);
    AnimTestUpdate u;
    AnimSeq_Update(s.get(), 1, STEP);
    AnimSeq_Update(r.get(), 1, STEP);
    const u32 skippedBefore = AnimRepeat_Skipped();
    AnimSeq_Evaluate(s.get(), root, scales, &model);
    EXPECT_EQ(AnimRepeat_Skipped() - skippedBefore, step.skipped ? 1u : 0u);
    // Taken before the second evaluation overwrites the shared stack. A skipped evaluation must
    // still leave the stack as a full one would, which the step that spoils the stack puts to the
    // test.
    const Stack afterS = keep(s.get());
    // Dropping what is remembered of the last evaluation forces the reference to be made in full.
    AnimRepeat_Forget(r.get());
    AnimSeq_Evaluate(r.get(), root, scales, &model);
    // The count since before both evaluations is unchanged, which proves the reference was not
    // skipped.
    EXPECT_EQ(AnimRepeat_Skipped() - skippedBefore, step.skipped ? 1u : 0u);
    const Stack afterR = keep(r.get());
    EXPECT_EQ(std::memcmp(s->matrices, r->matrices, 8 * sizeof(Mat4)), 0);
    EXPECT_EQ(std::memcmp(s->shownPose->nodes, r->shownPose->nodes, 8 * sizeof(AnimPoseNode)), 0);
    // The counts must agree first, because they set how many record bytes are compared.
    ASSERT_EQ(s->ctrlA->rotationCount, r->ctrlA->rotationCount);
    ASSERT_EQ(s->ctrlA->translationCount, r->ctrlA->translationCount);
    EXPECT_EQ(std::memcmp(s->ctrlA->rotationRecords, r->ctrlA->rotationRecords,
                          sizeof(AnimCacheRecord) * static_cast<size_t>(s->ctrlA->rotationCount)),
              0);
    EXPECT_EQ(std::memcmp(s->ctrlA->translationRecords, r->ctrlA->translationRecords,
                          sizeof(AnimCacheRecord) * static_cast<size_t>(s->ctrlA->translationCount)),
              0);
    // Field by field: the record has padding.
    EXPECT_EQ(std::memcmp(&afterS.current, &afterR.current, sizeof(Mat4)), 0) << "the stack's current matrix";
    EXPECT_EQ(afterS.depth, afterR.depth);
    EXPECT_EQ(afterS.output, afterR.output);
    EXPECT_EQ(std::memcmp(afterS.parents, afterR.parents, sizeof afterS.parents), 0) << "the stack's parents";
  }
  AnimHierarchy_ClearBoneControllers(&skel.hierarchy);
  // The stack is local to this test, so the global pointer to it is cleared.
  sWalkStack = nullptr;
}

}  // namespace
