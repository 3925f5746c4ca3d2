/*
 * Drives the head look-at controller one frame at a time on a small rig and checks its timing, aim
 * and release. Char_StartLookAt takes a reference on the body and hooks the skin's update
 * callback; each Build then moves the state from blend-in to hold, and a stop or a target that
 * jumps too far moves it to blend-out. The controller keeps the target's address, so moving
 * rig.target steers a running look. Starting and stopping only change state, and the bone matrices
 * follow at the next Build.
 */
#include "anim/lookat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBones = 61;

// A 61-bone chain (each bone a child of the one before) whose head bone
// has an animated rotation of its own; each frame the pose is sampled
// again (as the controllers do), the draw-skin's update callback runs and
// the matrices are walked.
struct LookRig {
  std::vector<AnimBone> bones = std::vector<AnimBone>(kBones);
  std::vector<AnimPoseNode> nodes = std::vector<AnimPoseNode>(kBones);
  std::vector<Mat4> matrices = std::vector<Mat4>(kBones);
  AnimHierarchy hierarchy{};
  AnimSeq seq{};
  std::unique_ptr<CharBody> body = std::make_unique<CharBody>();
  Quat animated{0.0f, 0.25881904f, 0.0f, 0.9659258f};  // 30 degrees about y
  f32 target[3] = {4.0f, 9.0f, 3.0f};

  // The hierarchy, sequencer and body are linked by address to members of this rig, so a rig must
  // stay where it was constructed.
  LookRig() {
    for (int i = 0; i < kBones; ++i) {
      bones[i].nodeId = static_cast<u32>(i);
      bones[i].flags = ANIM_BONE_TRANSFORM;
    }
    hierarchy.boneCount = kBones;
    hierarchy.bones = bones.data();
    seq.hierarchy = &hierarchy;
    body->model = &body->modelData;
    body->modelData.drawSkin.sequencer = &seq;
  }
  DrawSkin* skin() { return &body->model->drawSkin; }
  void Sample() {
    for (int i = 0; i < kBones; ++i) {
      nodes[i].rotation = i == LOOKAT_HEAD_BONE ? animated : Quat{0.0f, 0.0f, 0.0f, 1.0f};
      nodes[i].translation = Vec3{0.01f, 0.1f, 0.02f};
    }
  }
  void Build() {
    // The pose is written afresh each frame, wiping the head rotation the controller left in the
    // node. A blend therefore has to remember its own progress.
    Sample();
    hierarchy.currentMatrices = matrices.data();
    hierarchy.currentNodes = nodes.data();
    // Read before the callback runs, because the last frame of a blend-out removes the callback.
    // Testing the pointer again afterwards would skip the clearing of bone controllers on that
    // frame.
    const bool hooked = skin()->updateCallback != nullptr;
    if (hooked) skin()->updateCallback(skin());
    Mat4 root;
    Mat4_Identity(&root);
    // The callback has to come before this walk, since what it sets up for the head takes effect
    // as the matrices are made.
    AnimSeq_MakeMatrices(&hierarchy, nullptr, nodes.data(), matrices.data(), root, nullptr, nullptr);
    if (hooked) AnimHierarchy_ClearBoneControllers(&hierarchy);
  }
  const LookAtController& c() const { return body->lookAt; }
  // The head's world matrix with its animated rotation.
  Mat4 AnimatedHead() const {
    // Rebuilds the head from its parent's current matrix and the unmodified pose. The look turns
    // just the head bone, so the parent is good for comparison in any state.
    Mat4 local, world;
    Mat4_FromQuatTranslation(&local, animated, Vec3{0.01f, 0.1f, 0.02f});
    Mat4_Multiply(&world, matrices[LOOKAT_HEAD_BONE - 1], local);
    return world;
  }
};

void ExpectMatrixNear(const Mat4& a, const Mat4& b, const char* what, int frame) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << what << " frame " << frame << " word " << i;
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. The expected value must come from the same slerp sequence as the controller's.
void ExpectQuatNear(const Quat& a, const Quat& b, const char* what, int frame) {
  EXPECT_NEAR(a.x, b.x, 1e-6f) << what << " frame " << frame;
  EXPECT_NEAR(a.y, b.y, 1e-6f) << what << " frame " << frame;
  EXPECT_NEAR(a.z, b.z, 1e-6f) << what << " frame " << frame;
  EXPECT_NEAR(a.w, b.w, 1e-6f) << what << " frame " << frame;
}

// Each frame covers one step of the time that remains. With a step of 1/60 s, frame 1 has 0.0933 s
// left and moves 0.179 of the way, and frame 5 has 0.0267 s left and moves 0.625. At frame 6 the
// remaining 0.01 s is less than a step, so the goal is taken whole.
TEST(LookAtTest, BlendInOverElevenHundredthsFollowsTheScheduleFrameByFrame) {
  LookRig rig;
  Char_StartLookAt(rig.body.get(), rig.target, 0.11f);
  EXPECT_EQ(rig.body->matrixRefs, 1);
  EXPECT_EQ(rig.body->held, 1);
  rig.Build();  // the start frame
  EXPECT_EQ(rig.c().state, LOOKAT_STATE_BLEND_IN);
  ExpectMatrixNear(rig.matrices[LOOKAT_HEAD_BONE], rig.AnimatedHead(), "start frame leaves the bone animated", 0);
  // The goal is worked out on the start frame. Pose and target stand still here, so one copy
  // serves all six frames.
  const Quat goal = rig.c().goal;
  Quat expected = rig.animated;
  for (int frame = 1; frame <= 6; ++frame) {
    rig.Build();
    const f32 left = 0.11f - static_cast<f32>(frame) * LOOKAT_STEP;
    if (frame < 6) {
      EXPECT_EQ(rig.c().state, LOOKAT_STATE_BLEND_IN) << frame;
      EXPECT_NEAR(rig.c().fraction, LOOKAT_STEP / left, 1e-4f) << frame;
      Quat next;
      // Starts from the previous blended rotation and not from the animated one, as the fraction
      // is a share of what remains.
      Quat_Slerp(&next, expected, goal, LOOKAT_STEP / left);
      expected = next;
    } else {
      EXPECT_EQ(rig.c().state, LOOKAT_STATE_HOLD) << "0.01 s left: the goal is taken";
      EXPECT_EQ(rig.c().fraction, 1.0f);
      expected = goal;
    }
    ExpectQuatNear(rig.nodes[LOOKAT_HEAD_BONE].rotation, expected, "head rotation", frame);
  }
  Char_StopLookAt(rig.body.get(), 0.0f);
}

// Targets on different sides, one of them behind, are each looked at from a fresh rig. Six builds
// are the start frame and five more, enough to finish a 0.05 s blend.
TEST(LookAtTest, HoldingTurnsTheHeadZAxisAtTheTarget) {
  struct Case {
    f32 target[3];
  };
  const Case cases[] = {{{4.0f, 9.0f, 3.0f}}, {{-6.0f, 2.0f, 1.5f}}, {{0.8f, 7.0f, -3.0f}}};
  for (const Case& k : cases) {
    LookRig rig;
    for (int i = 0; i < 3; ++i) rig.target[i] = k.target[i];
    Char_StartLookAt(rig.body.get(), rig.target, 0.05f);
    for (int frame = 0; frame < 6; ++frame) rig.Build();
    ASSERT_EQ(rig.c().state, LOOKAT_STATE_HOLD);
    const Mat4& m = rig.matrices[LOOKAT_HEAD_BONE];
    // Words 8 to 10 are the head's z axis and 12 to 14 its position. Comparing the cosine with
    // that of half a degree also rejects a head facing directly away.
    Vec3 z{m.m[8], m.m[9], m.m[10]};
    Vec3 to{rig.target[0] - m.m[12], rig.target[1] - m.m[13], rig.target[2] - m.m[14]};
    Vec3_Normalize(&z);
    Vec3_Normalize(&to);
    const f32 cosine = z.x * to.x + z.y * to.y + z.z * to.z;
    EXPECT_GT(cosine, std::cos(0.5f * 0.017453292f)) << "target " << k.target[0] << ", " << k.target[1];
    Char_StopLookAt(rig.body.get(), 0.0f);
  }
}

// A stop of zero seconds needs no further frame: the reference, the callback and the bone's flag
// are gone when the call returns. The Build after it runs without a hook and shows the plain
// animation.
TEST(LookAtTest, StopWithZeroDuringTheBlendInDropsTheReferenceAtOnce) {
  LookRig rig;
  Char_StartLookAt(rig.body.get(), rig.target, 0.5f);
  rig.Build();
  rig.Build();
  rig.Build();
  ASSERT_EQ(rig.c().state, LOOKAT_STATE_BLEND_IN);
  Char_StopLookAt(rig.body.get(), 0.0f);
  EXPECT_EQ(rig.body->matrixRefs, 0);
  EXPECT_EQ(rig.body->held, 0);
  EXPECT_EQ(rig.c().owner, nullptr);
  EXPECT_EQ(rig.skin()->updateCallback, nullptr);
  EXPECT_EQ(rig.bones[LOOKAT_HEAD_BONE].flags & ANIM_BONE_CALLBACK, 0u);
  rig.Build();
  ExpectMatrixNear(rig.matrices[LOOKAT_HEAD_BONE], rig.AnimatedHead(), "the animation is back", 0);
}

TEST(LookAtTest, ATargetMovingTwoPointSixFeetAFrameIsFollowedTwoPointSevenEndsTheLook) {
  struct Case {
    f32 step;
    u8 state;
  };
  const Case cases[] = {{2.6f, LOOKAT_STATE_HOLD}, {2.7f, LOOKAT_STATE_BLEND_OUT}};
  for (const Case& k : cases) {
    LookRig rig;
    // 0.02 s less one step leaves about 0.003 s, so the second build already reaches the hold
    // state.
    Char_StartLookAt(rig.body.get(), rig.target, 0.02f);
    rig.Build();
    rig.Build();
    ASSERT_EQ(rig.c().state, LOOKAT_STATE_HOLD);
    for (int frame = 0; frame < 3; ++frame) {
      rig.target[0] += k.step;
      rig.Build();
    }
    EXPECT_EQ(rig.c().state, k.state) << k.step << " ft a frame";
    if (k.state == LOOKAT_STATE_BLEND_OUT) {
      // The controller chose this one-second blend-out itself. It is long enough to be still
      // running after the three frames.
      EXPECT_EQ(rig.c().duration, 1.0f);
    }
    Char_StopLookAt(rig.body.get(), 0.0f);
  }
}

// A second start neither replaces the target nor adds a reference, so one release is enough to
// bring both counts to zero.
TEST(LookAtTest, ASecondStartIsIgnoredAndABlendOutReleasesAtItsEnd) {
  LookRig rig;
  Char_StartLookAt(rig.body.get(), rig.target, 0.05f);
  f32 other[3] = {0.0f, 0.0f, 0.0f};
  Char_StartLookAt(rig.body.get(), other, 0.05f);
  EXPECT_EQ(rig.c().target, rig.target) << "the first target stays";
  EXPECT_EQ(rig.body->matrixRefs, 1);
  for (int frame = 0; frame < 5; ++frame) rig.Build();
  Char_StopLookAt(rig.body.get(), 0.11f);
  EXPECT_EQ(rig.c().state, LOOKAT_STATE_BLEND_OUT);
  Char_StopLookAt(rig.body.get(), 0.3f);
  EXPECT_EQ(rig.c().duration, 0.11f) << "a blend-out already running is kept";
  int frames = 0;
  // The owner becomes null when the look is released. The limit of 20 stops the loop if that does
  // not happen.
  while (rig.c().owner && frames < 20) {
    rig.Build();
    ++frames;
  }
  EXPECT_EQ(frames, 6) << "0.11 s: five blended frames, the sixth (0.01 s left) ends it";
  EXPECT_EQ(rig.body->matrixRefs, 0);
  EXPECT_EQ(rig.body->held, 0);
  EXPECT_EQ(rig.skin()->updateCallback, nullptr);
  // The releasing frame itself must already show the animated head, so there is no extra frame
  // stuck on the old rotation.
  ExpectMatrixNear(rig.matrices[LOOKAT_HEAD_BONE], rig.AnimatedHead(), "released on the animation", frames);
}

}  // namespace
