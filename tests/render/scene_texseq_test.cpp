// Texture sequences, the hierarchy controller and the kit's key-frame
// player.
#include <cmath>

#include "scene_support.h"

namespace {

using scene_support::Key;

class TexSeqTest : public scene_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    dict_ = MakeDict({"sign0", "sign1", "sign2", "sign3", "other"});
    seq_ = TexAnimSeq_Create(nullptr);
    TexAnimSeq_SetFrameCount(seq_, 4);
    TexAnimSeq_SetTime(seq_, 0.0f);  // as the loader does, before the frames
    for (u32 k = 0; k < 4; ++k) TexAnimSeq_SetFrame(seq_, ("sign" + std::to_string(k)).c_str(), k);
  }
  void TearDown() override {
    TexAnimSeq_Destroy(seq_);
    SceneTest::TearDown();
  }
  // The frame the animated texture shows (by raster), -1 for another.
  int Shown() const {
    for (int k = 0; k < 4; ++k)
      if (Kit_TextureGetRaster(seq_->anim.animatedTexture) ==
          Kit_TextureGetRaster(Find(dict_, ("sign" + std::to_string(k)).c_str())))
        return k;
    return -1;
  }
  KitTexDictionary* dict_ = nullptr;
  TexAnimSeq* seq_ = nullptr;
};

TEST_F(TexSeqTest, FramesFollowTheTime) {
  struct Step {
    f32 time;
    u32 frame;
    int shown;
    int finished;
  };
  const Step kSteps[] = {
      {2.5f, 2, 2, 0},  // a 4-frame sequence at 2.5 shows frame 2
      {4.5f, 3, 2, 1},  // past the end: frame 3, the texture keeps frame 2
      {3.2f, 3, 2, 0},  // inside the last frame: nothing changes
      {0.5f, 0, 0, 0},  // back from 3.2 to 0.5 steps down to frame 0
      {-0.1f, 0, 0, 1},
  };
  for (const Step& s : kSteps) {
    TexAnimSeq_SetTime(seq_, s.time);
    EXPECT_EQ(seq_->anim.currentFrame, s.frame) << s.time;
    EXPECT_EQ(Shown(), s.shown) << s.time;
    EXPECT_EQ(TexAnimSeq_IsFinished(seq_), s.finished) << s.time;
  }
  // The record of the frame shown, the texture number the animated
  // texture's own.
  TexAnimSeq_SetTime(seq_, 1.5f);
  const TexPluginData* own = TexPlugin_GetData(seq_->anim.animatedTexture);
  EXPECT_EQ(own->flags, 0x101);
  EXPECT_EQ(own->textureNumber, seq_->anim.savedRecord.textureNumber);
}

TEST_F(TexSeqTest, BindingRedirectsOnlyTheBaseTexture) {
  KitClump* model = MakeModel(1, Find(dict_, "sign0"));
  KitMaterial* m = Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(model, 0)), 0);
  KitClump* other = MakeModel(1, Find(dict_, "other"));
  KitMaterial* o = Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(other, 0)), 0);
  TexAnimSeq_BindModel(seq_, model);
  TexAnimSeq_BindModel(seq_, other);
  EXPECT_EQ(Kit_MaterialGetTexture(m), seq_->anim.animatedTexture);
  EXPECT_EQ(Kit_MaterialGetTexture(o), Find(dict_, "other"));
}

TEST_F(TexSeqTest, DestroyRestoresAndLetsGo) {
  KitTexture* sign1 = Find(dict_, "sign1");
  EXPECT_EQ(Kit_TextureGetRefCount(sign1), 2);  // the dictionary's and the sequence's
  TexAnimSeq_Destroy(seq_);
  EXPECT_EQ(Kit_TextureGetRefCount(sign1), 1);
  EXPECT_EQ(seq_->anim.animatedTexture, nullptr);
  // A missing frame texture leaves the frame unset; an index past the
  // count is ignored.
  TexAnimSeq_SetFrameCount(seq_, 2);
  TexAnimSeq_SetFrame(seq_, "missing", 0);
  TexAnimSeq_SetFrame(seq_, "sign0", 7);
  EXPECT_EQ(seq_->anim.frameRasters[0], nullptr);
  EXPECT_EQ(seq_->anim.animatedTexture, nullptr);
  TexAnimSeq_SetTime(seq_, 1.5f);  // reads no frame
}

// Two nodes: node 0 turns 90 degrees about y and moves 10 cm along x in
// 1 s; node 1 has three key frames along its chain (interleaved with node
// 0's in the file).
class KeyFrameTest : public scene_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    model_ = MakeModel(2, nullptr, &hierarchy_);
    animation_ = MakeAnimation(2.0f, {
                                         Key(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1),  // 0: node 0 first
                                         Key(0.0f, 0.0f, 0.0f, 5.0f, 0.0f, -1),  // 1: node 1 first
                                         Key(1.0f, 90.0f, 10.0f, 0.0f, 0.0f, 0),  // 2: node 0
                                         Key(1.0f, 0.0f, 0.0f, 7.0f, 0.0f, 1),   // 3: node 1
                                         Key(2.0f, 90.0f, 10.0f, 0.0f, 0.0f, 2),  // 4: node 0
                                         Key(2.0f, 0.0f, 0.0f, 9.0f, 0.0f, 3),   // 5: node 1
                                     });
  }
  KitClump* model_ = nullptr;
  KitHierarchy* hierarchy_ = nullptr;
  KitAnimation* animation_ = nullptr;
};

TEST_F(KeyFrameTest, NodesArePosedBetweenTheirKeyFrames) {
  HAnimCtrl* c = HAnimCtrl_Create(nullptr);
  c->model = model_;
  c->animation = animation_;
  HAnimCtrl_Bind(c);
  ASSERT_EQ(c->hierarchy, hierarchy_);
  EXPECT_EQ(Kit_HierarchyGetFlags(hierarchy_), 0x7000u);
  struct Pose {
    f32 time;
    f32 degrees;  // node 0's turn about y
    f32 x;        // node 0's translation
    f32 y1;       // node 1's translation
  };
  const Pose kPoses[] = {{0.5f, 45.0f, 5.0f, 6.0f}, {0.25f, 22.5f, 2.5f, 5.5f}, {1.5f, 90.0f, 10.0f, 8.0f},
                         {2.0f, 90.0f, 10.0f, 9.0f}};
  for (const Pose& p : kPoses) {
    HAnimCtrl_SetTime(c, p.time);
    KitFrame* f0 = Kit_AtomicGetFrame(Kit_ClumpGetAtomic(model_, 0));
    KitFrame* f1 = Kit_AtomicGetFrame(Kit_ClumpGetAtomic(model_, 1));
    EXPECT_EQ(Kit_HierarchyGetNodeFrame(hierarchy_, 0), f0);
    const KitMatrix* m = Kit_FrameGetLTM(f0);  // the root frame is the identity
    const f32 r = p.degrees * 3.14159265f / 180.0f;
    // A turn about y takes the x axis to (cos, 0, -sin).
    EXPECT_NEAR(m->right.x, std::cos(r), 1e-4f) << p.time;
    EXPECT_NEAR(m->right.z, -std::sin(r), 1e-4f) << p.time;
    EXPECT_NEAR(m->at.x, std::sin(r), 1e-4f) << p.time;
    EXPECT_NEAR(m->pos.x, p.x, 1e-4f) << p.time;
    EXPECT_NEAR(Kit_FrameGetLTM(f1)->pos.y, p.y1, 1e-4f) << p.time;
  }
  // Moved root: the atomics follow their nodes under it.
  Kit_FrameTranslate(Kit_ClumpGetFrame(model_), KitV3{0.0f, 100.0f, 0.0f}, KIT_COMBINE_REPLACE);
  EXPECT_NEAR(Kit_FrameGetLTM(Kit_AtomicGetFrame(Kit_ClumpGetAtomic(model_, 1)))->pos.y, 109.0f, 1e-3f);
}

TEST_F(KeyFrameTest, SetTimeJumpsOrSteps) {
  HAnimCtrl* c = HAnimCtrl_Create(nullptr);
  c->model = model_;
  c->animation = animation_;
  HAnimCtrl_Bind(c);
  const f32 len = HAnimCtrl_GetLength(c);
  // The kit's clock is put off the controller's before each move, so a step
  // (relative) and a jump (absolute) leave it in different places.
  struct Move {
    f32 from;
    f32 kitFrom;
    f32 to;
    f32 kitAfter;
  };
  const Move kMoves[] = {
      {0.1f, 0.3f, len - 0.1f, len - 0.1f},  // longer than half the length: jumps
      {len - 0.1f, 1.5f, len - 0.2f, 1.4f},  // a short move back: steps backward
      {0.5f, 0.7f, 0.9f, 1.1f},              // a short move on: steps forward
      {0.5f, 0.7f, 0.0f, 0.0f},              // time 0 always sets 0
  };
  for (const Move& m : kMoves) {
    c->time = m.from;
    Kit_HierarchySetCurrentTime(hierarchy_, m.kitFrom);
    HAnimCtrl_SetTime(c, m.to);
    EXPECT_NEAR(c->time, m.to, 1e-5f) << m.to;
    EXPECT_NEAR(Kit_HierarchyGetCurrentTime(hierarchy_), m.kitAfter, 1e-5f) << m.to;
  }
  // Advance holds the time to 0 .. len; without a hierarchy nothing moves.
  c->time = len - 0.05f;
  HAnimCtrl_Advance(c, 0.5f);
  EXPECT_FLOAT_EQ(c->time, len);
  HAnimCtrl* loose = HAnimCtrl_Create(nullptr);
  loose->animation = animation_;
  HAnimCtrl_Bind(loose);
  HAnimCtrl_Advance(loose, 0.5f);
  EXPECT_EQ(loose->time, 0.0f);
}

TEST_F(KeyFrameTest, TheKitClockWraps) {
  KitHierarchy* h = hierarchy_;
  Kit_HierarchySetCurrentAnim(h, animation_);
  Kit_HierarchySetCurrentTime(h, 1.5f);
  Kit_HierarchyAddTime(h, 1.0f);
  EXPECT_NEAR(Kit_HierarchyGetCurrentTime(h), 0.5f, 1e-5f);
  Kit_HierarchySubTime(h, 1.0f);
  EXPECT_NEAR(Kit_HierarchyGetCurrentTime(h), 1.5f, 1e-5f);
  Kit_HierarchySetCurrentTime(h, 9.0f);
  EXPECT_FLOAT_EQ(Kit_HierarchyGetCurrentTime(h), 2.0f);
}

}  // namespace
