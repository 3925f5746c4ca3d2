// The sample disc's body motions played plainly and mirrored: the mirrored
// pose is the plain one reflected across the body's x-z plane, bone for
// mirror bone. This ties the skeleton and the motions to the mirror rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <algorithm>
#include <cstdio>

#include "anim/animdata.h"
#include "anim/animseq.h"
#include "base/mem.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "platform/sys.h"
#include "resource/resource.h"
#include "sample_disc_anim.h"

namespace {

// Plays the sample disc's body motions side by side, plain and from their mirrored records, and
// compares the bone positions that result. SetUp loads the disc data first and then creates the
// in-game animation memory the sequencers need. For each motion and start time both sequencers go
// through play, set time, update and evaluate in that order. The largest difference is collected
// over the whole run and judged once at the end.
class AnimSeqDiscTest : public ::testing::Test {
 protected:
  static constexpr u32 HEAP_SIZE = 16u << 20;
  void SetUp() override {
    ASSERT_GE(disc_.Load(HEAP_SIZE), 0) << SampleDiscAnim::Path();
    ASSERT_EQ(Anim_IsSetUp(), 1);
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
  }
  void TearDown() override {
    disc_.Unload();
  }
  SampleDiscAnim disc_;
};

TEST_F(AnimSeqDiscTest, MirroredPlaysReflectThePlainOnesAcrossTheBody) {
  MotionBank* body = Anim_GetBodyBank();
  ASSERT_EQ(body->count, ANIM_BODY_MOTION_COUNT);
  AnimHierarchy* skeleton = Anim_GetHierarchy(ANIM_HIER_BODY);
  auto plain = std::make_unique<AnimSeq>();
  auto mirrored = std::make_unique<AnimSeq>();
  AnimSeq_Init(plain.get(), skeleton);
  AnimSeq_Init(mirrored.get(), skeleton);
  Mat4 root;
  Mat4_Identity(&root);
  const u32 saved = gAppDirector.updating;
  // An update does nothing unless this flag says the update handler is running.
  gAppDirector.updating = 1;
  f32 worst = 0.0f;
  i32 worstMotion = -1, worstBone = -1;
  for (i32 id = 0; id < ANIM_BODY_MOTION_COUNT; ++id) {
    Anim_MakeResident(id);
    AnimHeader* h = Anim_GetHeader(body, id, 0);
    AnimHeader* m = Anim_GetHeader(body, id, 1);
    ASSERT_NE(h, nullptr) << id;
    for (f32 at : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      AnimSeq* seqs[2] = {plain.get(), mirrored.get()};
      for (int k = 0; k < 2; ++k) {
        AnimSeq* s = seqs[k];
        AnimSeq_Play(s, id, k ? m : h, k ? ANIM_PLAY_MIRRORED : 0u, 0.0f, 1.0f);
        // The start time is a fraction of the play's own duration, so it can only be set after the
        // play: 0.25 of a 2 s play is 0.5 s.
        AnimCtrl_SetStartTime(s->ctrlA, at * s->ctrlA->playDuration);
        AnimSeq_Update(s, 1, 1.0f / 60.0f);
        AnimSeq_Evaluate(s, root, nullptr, nullptr);
      }
      for (i32 b = 1; b < ANIM_BODY_BONES; ++b) {
        Vec3 p, q;
        AnimSeq_GetBonePosition(plain.get(), static_cast<i32>(gAnimBodyMirror[b]), &p);
        AnimSeq_GetBonePosition(mirrored.get(), b, &q);
        // An exact reflection flips only y, so y is summed: (1, 2, 3) against (1, -2, 3) gives 0.
        const f32 d = std::max({std::fabs(q.x - p.x), std::fabs(q.y + p.y), std::fabs(q.z - p.z)});
        if (d > worst) worst = d, worstMotion = id, worstBone = b;
      }
    }
    // Both sequencers let go of the motion before its residency is released.
    AnimSeq_Reset(plain.get());
    AnimSeq_Reset(mirrored.get());
    Anim_ReleaseResident(id);
  }
  gAppDirector.updating = saved;
  std::printf("mirror: largest difference %.5f ft (motion %d, bone %d)\n", worst, worstMotion, worstBone);
  EXPECT_LE(worst, 0.01f) << "motion " << worstMotion << " bone " << worstBone;
}

}  // namespace
