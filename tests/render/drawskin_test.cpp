// Draw skins: advancing and root motion, matrix builds and bone queries,
// the callbacks, the body-scale tables and the two drawing paths.
#include <cmath>
#include <memory>
#include <vector>

#include "anim/animseq_support.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/databody.h"
#include "render/drawcalls.h"
#include "render/meshblob.h"
#include "render/drawskin.h"
#include "render/pushbuf.h"

namespace {

constexpr f32 STEP = 1.0f / 60.0f;

// The kit's clump renders since the test began.
u64 gClumpRenderBase = 0;
// The kit's counter runs on across tests, so the value taken in SetUp is subtracted.
i32 ClumpRenders() { return static_cast<i32>(Kit_GetDrawStats()->clumpRenders - gClumpRenderBase); }

// Push-buffer batches finished (their streams processed) since the test began.
i32 gBatches = 0;
void CountBatch(CPushBuffer*) { ++gBatches; }

// The fixture counts what the drawing paths produce instead of showing it: finished batches
// through CountBatch, kit clump renders through ClumpRenders, and mesh draws as the difference
// from draws_.
class DrawSkinTest : public AnimSeqTest {
 protected:
  void SetUp() override {
    AnimSeqTest::SetUp();
    Anim_InitMatrixStack();
    // A copy by value, since the live counters go on rising while the test draws.
    draws_ = *PushBuf_GetMeshDrawStats();
    PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
    // The counter takes the place of the stream processing, so a finished batch is counted and its
    // contents are not interpreted.
    PushBuf_Get()->process = CountBatch;
    gBatches = 0;
    gClumpRenderBase = Kit_GetDrawStats()->clumpRenders;
    // A global switch that one test turns on. It is cleared here and again in TearDown so that it
    // cannot leak into another test.
    DrawSkin_SetUpdateOnQuery(0);
  }
  void TearDown() override {
    for (KitClump* c : clumps_) Kit_ClumpDestroy(c);
    // These are the atomics' frames of clumps made without a frame; no clump's frame tree takes
    // them along.
    for (KitFrame* f : frames_) Kit_FrameDestroy(f);
    DrawSkin_SetUpdateOnQuery(0);
    AnimSeqTest::TearDown();
  }
  // Motion 0: the root turns 30 degrees about z and moves 2 ft along x over
  // 1 s; motion 1 holds still.
  void EncodeRootMotions() {
    // 61 frames over 1 s put the last key at index 60, which is where the full 30 degrees and 2 ft
    // are reached.
    AnimBuildMotion turn = AnimTest_Motion(61, 1.0f);
    AnimTest_AddRotation(&turn, 0, {{0, AnimTest_ZRotation(0.0f)}, {60, AnimTest_ZRotation(30.0f)}});
    AnimTest_AddTranslation(&turn, 0, {{0, Vec3{0.0f, 0.0f, 0.0f}}, {60, Vec3{2.0f, 0.0f, 0.0f}}});
    AnimTest_AddRotation(&turn, 1, {{0, AnimTest_ZRotation(0.0f)}, {60, AnimTest_ZRotation(10.0f)}});
    AnimBuildMotion still = AnimBuild_SyntheticMotion(5, 61, 61, 1);
    // The order fixes the motion numbers that Skinned() takes: the turn is 0 and the still one is
    // 1.
    Encode({turn, still});
  }
  DrawSkin* Skinned(i32 motion) {
    // Each skin is allocated on its own, so the pointers handed to a test stay valid when the
    // vector grows.
    skins_.push_back(std::make_unique<DrawSkin>());
    DrawSkin* s = skins_.back().get();
    *s = DrawSkin{};
    DrawSkin_Create(s, Anim_GetHierarchy(ANIM_HIER_BODY), Anim_GetBodyBank());
    AnimSeq_Play(s->sequencer, motion, H(static_cast<size_t>(motion)), ANIM_PLAY_HEADER_FLAGS, 0.0f, 1.0f);
    return s;
  }
  // With frame false the clump has no frame of its own, which is the case that rigid rendering has
  // to refuse.
  KitClump* Clump(int atomics, bool frame) {
    KitClump* c = Kit_ClumpCreate();
    if (frame) Kit_ClumpSetFrame(c, Kit_FrameCreate());
    for (int i = 0; i < atomics; ++i) {
      KitAtomic* a = Kit_AtomicCreate();
      KitFrame* f = Kit_FrameCreate();
      Kit_AtomicSetFrame(a, f);
      Kit_ClumpAddAtomic(c, a);
      // Under the clump's frame the clump's destruction takes it along.
      if (frame)
        Kit_FrameAddChild(Kit_ClumpGetFrame(c), f);
      else
        frames_.push_back(f);
    }
    clumps_.push_back(c);
    return c;
  }
  std::vector<std::unique_ptr<DrawSkin>> skins_;
  std::vector<KitClump*> clumps_;
  MeshDrawStats draws_{};
  std::vector<KitFrame*> frames_;
};

TEST_F(DrawSkinTest, ARigidDrawSkinNeverAdvances) {
  DrawSkin s{};
  // The null bank is what makes the skin rigid: there are no motions to play.
  DrawSkin_Create(&s, Anim_GetHierarchy(ANIM_HIER_SINGLE), nullptr);
  DrawSkin_SetPositionXYZ(&s, 1.0f, 2.0f, 3.0f);
  // Puts the test inside the update handler for as long as u lives. Without it an advance does
  // nothing for any skin, and this test would pass for the wrong reason.
  AnimTestUpdate u;
  DrawSkin_Advance(&s, STEP);
  EXPECT_EQ(DrawSkin_IsAdvanced(&s), 0);
  EXPECT_EQ(s.sequencer->updateCounter, -2) << "never updated";
  EXPECT_EQ(s.position.x, 1.0f);
  EXPECT_EQ(s.rotation.z, 0.0f);
}

TEST_F(DrawSkinTest, InitialisationKeepsTheModelBinding) {
  DrawSkin s{};
  KitClump* clump = Clump(1, true);
  // Bound before the creation, as a skin is when a load step has already given it a model. The
  // creation must keep the clump and frame but clear ownerFlag, which is why that is set to 1.
  s.clump = clump;
  s.hierarchyFrame = Kit_ClumpGetFrame(clump);
  s.ownerFlag = 1;
  DrawSkin_Create(&s, Anim_GetHierarchy(ANIM_HIER_SINGLE), nullptr);
  EXPECT_EQ(s.clump, clump);
  EXPECT_EQ(s.hierarchyFrame, Kit_ClumpGetFrame(clump));
  EXPECT_EQ(s.ownerFlag, 0u);
  EXPECT_EQ(s.rootScale.y, 1.0f);
  EXPECT_EQ(s.bodyScale.z, 1.0f);
  // A new skin is marked dirty because its matrices have not been built yet.
  EXPECT_EQ(s.dirty, 1u);
  DrawSkin_Init(nullptr, nullptr, nullptr, 1.0f, 1.0f);  // ignored
}

TEST_F(DrawSkinTest, ARootTurnTurnsTheSkinAndMovesItByTheRotatedDelta) {
  EncodeRootMotions();
  DrawSkin* s = Skinned(0);
  DrawSkin_SetPositionXYZ(s, 5.0f, 6.0f, 0.0f);
  const f32 start = 0.5f;
  // The x and y angles are not zero, so finding them at 0 later shows that the advance keeps the
  // turn about z alone.
  DrawSkin_SetRotation(s, 0.1f, 0.2f, start);
  AnimTestUpdate u;
  DrawSkin_Advance(s, STEP);  // the first update takes the motion's start
  const Vec3 p0 = s->position;
  const f32 r0 = s->rotation.z;
  // A skin that has advanced ignores further calls. Marking it moved with 1 lets the next advance
  // run and lets time go on.
  DrawSkin_MarkMoved(s, 1);
  DrawSkin_Advance(s, 1.0f - STEP);
  const AnimRootMotion* root = s->sequencer->shownRoot;
  const f32 turn = root->currentYaw - root->previousYaw;
  // The second advance covers 59 of the 60 steps of the motion, so the root turns by 30 * 59/60 =
  // 29.5 degrees. The factor turns radians into degrees.
  EXPECT_NEAR(turn * 57.29578f, 30.0f * (1.0f - STEP), 0.2f);
  EXPECT_NEAR(s->rotation.z - r0, turn, 1e-5f);
  EXPECT_EQ(s->rotation.x, 0.0f);
  EXPECT_EQ(s->rotation.y, 0.0f);
  // The root's delta is in the motion's own axes, so it is turned by the skin's heading less the
  // root's former yaw. With a heading of 0.5 and a yaw of 0, a delta of (2, 0) would move the skin
  // by (1.755, 0.959).
  const f32 a = r0 - root->previousYaw;
  const Vec3 d = root->positionDelta;
  EXPECT_NEAR(s->position.x - p0.x, d.x * std::cos(a) - d.y * std::sin(a), 1e-4f);
  EXPECT_NEAR(s->position.y - p0.y, d.x * std::sin(a) + d.y * std::cos(a), 1e-4f);
  // Without this the two position checks would also hold for a root that never moved.
  EXPECT_GT(std::fabs(d.x) + std::fabs(d.y), 1.0f) << "the root moved";
}

TEST_F(DrawSkinTest, APositionSetAfterTheAdvanceReEvaluatesWithoutMovingTime) {
  EncodeRootMotions();
  // The still motion is used, so that a change of the bone's place comes from the new position and
  // not from the animation.
  DrawSkin* s = Skinned(1);
  AnimTestUpdate u;
  DrawSkin_Advance(s, STEP);
  DrawSkin_Advance(s, STEP);  // already advanced: nothing
  DrawSkin_UpdateMatrices(s, 1);
  const f32 time = s->sequencer->current->time;
  Vec3 before;
  DrawSkin_GetBonePosition(s, 0, &before);
  // A new position clears the advanced latch and also sets timeAdvance to 0, so the next
  // evaluation runs at the same motion time.
  DrawSkin_SetPositionXYZ(s, 10.0f, 0.0f, 0.0f);
  EXPECT_EQ(s->timeAdvance, 0u);
  // From here a bone query itself re-evaluates a skin whose matrices are out of date.
  DrawSkin_SetUpdateOnQuery(1);
  const i32 updates = s->sequencer->updateCounter;
  Vec3 after;
  DrawSkin_GetBonePosition(s, 0, &after);
  EXPECT_EQ(s->sequencer->current->time, time) << "time kept";
  EXPECT_EQ(s->sequencer->updateCounter, updates + 1) << "re-evaluated once";
  EXPECT_NE(s->sequencer->flags & ANIMSEQ_MATRICES_MADE, 0u);
  // The skin moved 10 ft along x; the limit of 9 leaves some room.
  EXPECT_GT(after.x - before.x, 9.0f) << "at the new place";
  Vec3 again;
  // The first query left the matrices made, so the second reads them and the counter stays.
  DrawSkin_GetBonePosition(s, 0, &again);
  EXPECT_EQ(s->sequencer->updateCounter, updates + 1) << "once only";
  EXPECT_EQ(again.x, after.x);
}

TEST_F(DrawSkinTest, WithoutUpdateOnQueryStaleMatricesComeBack) {
  EncodeRootMotions();
  DrawSkin* s = Skinned(1);
  AnimTestUpdate u;
  DrawSkin_Advance(s, STEP);
  DrawSkin_UpdateMatrices(s, 1);
  Vec3 before, after;
  DrawSkin_GetBonePosition(s, 0, &before);
  DrawSkin_SetPositionXYZ(s, 10.0f, 0.0f, 0.0f);
  DrawSkin_GetBonePosition(s, 0, &after);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(DrawSkin_IsAdvanced(s), 0) << "the move cleared the latch";
  Mat4 m;
  DrawSkin_GetBoneMatrix(s, 0, &m);
  // Elements 12 to 14 hold the translation, so the matrix query returns the same old place as the
  // position query.
  EXPECT_EQ(m.m[12], before.x);
}

TEST_F(DrawSkinTest, TheRootScaleScalesTheWorldPosition) {
  EncodeRootMotions();
  Vec3 at[2];
  for (int k = 0; k < 2; ++k) {
    DrawSkin* s = Skinned(1);
    DrawSkin_SetPositionXYZ(s, 10.0f, 4.0f, 0.0f);
    // The scale acts on the placed result and not just on the bone offsets: the second skin also
    // stands at (10, 4), yet its bone comes out at twice the first one's x and y.
    s->rootScale = k == 0 ? Vec3{1.0f, 1.0f, 1.0f} : Vec3{2.0f, 2.0f, 2.0f};
    AnimTestUpdate u;
    DrawSkin_UpdateMatrices(s, 1);
    DrawSkin_GetBonePosition(s, 0, &at[k]);
  }
  EXPECT_NEAR(at[1].x, 2.0f * at[0].x, 1e-4f);
  EXPECT_NEAR(at[1].y, 2.0f * at[0].y, 1e-4f);
}

TEST_F(DrawSkinTest, OutsideTheUpdateHandlerNothingAdvancesOrBuilds) {
  EncodeRootMotions();
  DrawSkin* s = Skinned(1);
  // No AnimTestUpdate is declared here on purpose. Both calls must return without effect and leave
  // the skin dirty, so that the build is still due.
  DrawSkin_Advance(s, STEP);
  DrawSkin_UpdateMatrices(s, 1);
  EXPECT_EQ(DrawSkin_IsAdvanced(s), 0);
  EXPECT_EQ(s->sequencer->flags & ANIMSEQ_MATRICES_MADE, 0u);
  EXPECT_EQ(s->dirty, 1u);
}

TEST_F(DrawSkinTest, TheUpdateCallbackRunsAroundTheBuild) {
  EncodeRootMotions();
  DrawSkin* s = Skinned(1);
  // A lambda without captures can still reach a static local, and the reset below keeps the count
  // right when the test is repeated in one process.
  static int calls;
  calls = 0;
  DrawSkin_SetCallback(s, [](DrawSkin*) { ++calls; }, nullptr, nullptr);
  // The bone flags sit in a hierarchy shared by the body skins. The build has to clear this one
  // afterwards, or it would carry over to the next skin that uses the hierarchy.
  Anim_GetHierarchy(ANIM_HIER_BODY)->bones[3].flags |= ANIM_BONE_CONTROLLER;
  AnimTestUpdate u;
  DrawSkin_UpdateMatrices(s, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Anim_GetHierarchy(ANIM_HIER_BODY)->bones[3].flags & ANIM_BONE_CONTROLLER, 0u);
}

TEST_F(DrawSkinTest, ASecondClearDoesNotReleaseAgain) {
  DrawSkin s{};
  static int released;
  released = 0;
  int data = 7;
  // Each release adds 7, so a second one would show as 14.
  DrawSkin_SetCallback(&s, nullptr, &data, [](void* d) { released += *static_cast<int*>(d); });
  EXPECT_EQ(DrawSkin_GetCallbackData(&s), &data);
  DrawSkin_ClearCallback(&s);
  EXPECT_EQ(released, 7);
  DrawSkin_ClearCallback(&s);
  EXPECT_EQ(released, 7);
  EXPECT_EQ(DrawSkin_GetCallbackData(&s), nullptr);
}

TEST_F(DrawSkinTest, ResetAnimationClearsTheStepsState) {
  EncodeRootMotions();
  DrawSkin* s = Skinned(1);
  {
    // The scope ends the update before the reset, which therefore runs outside the handler.
    AnimTestUpdate u;
    DrawSkin_Advance(s, STEP);
  }
  const u32 updateFlags = s->sequencer->ctrlA->updateFlags;
  DrawSkin_ResetAnimation(s);
  EXPECT_EQ(s->sequencer->flags, 0u);
  EXPECT_EQ(s->dirty, 0u);
  EXPECT_EQ(s->timeAdvance, 1u);
  EXPECT_EQ(s->sequencer->ctrlA->updateFlags, 0u);
  // The reset moves the old update flags into the previous ones and does not drop them.
  EXPECT_EQ(s->sequencer->ctrlA->previousUpdateFlags, updateFlags);
  DrawSkin_ResetAnimation(nullptr);  // ignored
}

TEST_F(DrawSkinTest, BodyScaleTables) {
  struct Case {
    i32 type, bone;
    Vec3 scale;
  };
  // Each row gives one bone's scale in a body type's table. Type 1, bone 13 is 10 percent larger
  // in x and 17 percent larger in z, with y unchanged. The zero rows are table contents too, so a
  // reader of the tables has to expect a scale of 0.
  for (const Case& c : {Case{1, 1, {1.1f, 1.0f, 1.1f}}, Case{1, 13, {1.1f, 1.0f, 1.17f}}, Case{2, 3, {1.15f, 1.0f, 1.15f}},
                        Case{3, 12, {0.85f, 1.0f, 0.75f}}, Case{3, 41, {1.0f, 1.0f, 0.9f}}, Case{1, 0, {0.0f, 0.0f, 0.0f}},
                        Case{2, 14, {0.0f, 0.0f, 0.0f}}}) {
    const Vec3* t = DrawSkin_GetBodyScaleTable(c.type);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[c.bone].x, c.scale.x) << c.type << " " << c.bone;
    EXPECT_EQ(t[c.bone].y, c.scale.y) << c.type << " " << c.bone;
    EXPECT_EQ(t[c.bone].z, c.scale.z) << c.type << " " << c.bone;
  }
  // The types with a table are 1 to 4; the values on either side give null.
  EXPECT_EQ(DrawSkin_GetBodyScaleTable(0), nullptr);
  EXPECT_EQ(DrawSkin_GetBodyScaleTable(5), nullptr);
  const Vec3* four = DrawSkin_GetBodyScaleTable(4);
  for (int b = 0; b < DRAWSKIN_BODY_SCALE_BONES; ++b) {
    EXPECT_GT(four[b].y, 0.0f);
    for (f32 v : {four[b].x, four[b].z}) {
      EXPECT_GE(v, 0.7f);
      EXPECT_LE(v, 2.0f);
    }
  }
}

TEST_F(DrawSkinTest, RigidRenderingPlacesTheClumpFrame) {
  DrawSkin s{};
  DrawSkin_Create(&s, Anim_GetHierarchy(ANIM_HIER_SINGLE), nullptr);
  // The result tells how far the drawing got: 2 without a clump, 3 for a clump without a frame and
  // 5 once it is drawn.
  EXPECT_EQ(DrawSkin_RenderRigid(&s), 2);
  s.clump = Clump(1, false);
  EXPECT_EQ(DrawSkin_RenderRigid(&s), 3);
  EXPECT_EQ(ClumpRenders(), 0);
  s.clump = Clump(2, true);
  DrawSkin_SetPositionXYZ(&s, 7.0f, 8.0f, 9.0f);
  // Three different factors, so that swapped axes would show: the game's z scale, 4, ends up on
  // the kit's up axis and its y scale, 3, on the at axis.
  s.rootScale = Vec3{2.0f, 3.0f, 4.0f};
  EXPECT_EQ(DrawSkin_RenderRigid(&s), 5);
  EXPECT_EQ(ClumpRenders(), 1);
  const KitMatrix* m = Kit_FrameGetMatrix(Kit_ClumpGetFrame(s.clump));
  // Placed at (7, 8, 9) ft in the kit's space: centimetres, y up.
  EXPECT_NEAR(m->pos.x, 7.0f * 30.48f, 1e-3f);
  EXPECT_NEAR(m->pos.y, 9.0f * 30.48f, 1e-3f);
  EXPECT_NEAR(m->pos.z, -8.0f * 30.48f, 1e-3f);
  // Scale (x, z, y) and 90 degrees about x into game space, then back to
  // the kit's axes: the model's own axes keep their scales (centimetres
  // to centimetres) and its y stays up.
  EXPECT_NEAR(m->right.x, 2.0f, 1e-4f);
  EXPECT_NEAR(m->up.y, 4.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(m->at.z), 3.0f, 1e-4f);
}

TEST_F(DrawSkinTest, RenderOpensOneBatchAndPicksThePath) {
  EncodeRootMotions();
  DrawSkin* skinned = Skinned(1);
  skinned->clump = Clump(3, true);
  // The skinned path hands over the bone matrices once and sends the three atomics as mesh draws,
  // while the kit's own clump render stays unused.
  DrawSkin_Render(skinned);
  const MeshDrawStats* n = PushBuf_GetMeshDrawStats();
  EXPECT_EQ(gBatches, 1);
  EXPECT_EQ(PushBuf_IsBatchOpen(), 0);
  EXPECT_EQ(n->hierarchyMatrices - draws_.hierarchyMatrices, 1u);
  EXPECT_EQ(n->atomics - draws_.atomics, 3u);
  EXPECT_EQ(ClumpRenders(), 0);
  DrawSkin rigid{};
  DrawSkin_Create(&rigid, Anim_GetHierarchy(ANIM_HIER_SINGLE), nullptr);
  rigid.clump = Clump(1, true);
  // The rigid path goes through the kit's clump render instead, but it too runs in a batch of its
  // own and gives 5 for drawn.
  EXPECT_EQ(DrawSkin_PlaceAndRender(&rigid, Vec3{1.0f, 2.0f, 3.0f}, 1.0f, 1.0f, 1.0f), 5);
  EXPECT_EQ(ClumpRenders(), 1);
  EXPECT_EQ(gBatches, 2);
  EXPECT_EQ(DrawSkin_PlaceAndRender(nullptr, Vec3{}, 1.0f, 1.0f, 1.0f), 0);
}

TEST_F(DrawSkinTest, DrawSlotModelDrawsTheFirstAtomicOnly) {
  DataBody_CreateDrawSkinList();
  KitClump* clump = Clump(3, true);
  DataBody_GetDrawSkin(9)->clump = clump;
  DrawSkin_DrawSlotModel(9, Vec3{4.0f, 5.0f, 6.0f}, 2.0f);
  const MeshDrawStats* n = PushBuf_GetMeshDrawStats();
  EXPECT_EQ(n->atomics - draws_.atomics, 1u);
  EXPECT_EQ(n->lastAtomic, Kit_ClumpGetAtomic(clump, 0));
  EXPECT_EQ(gBatches, 0) << "no batch opened here";
  const KitMatrix* m = Kit_FrameGetMatrix(Kit_AtomicGetFrame(Kit_ClumpGetAtomic(clump, 0)));
  // This path stays in feet: the scale carries the centimetre-to-feet factor and the position is
  // stored unconverted, unlike in RigidRenderingPlacesTheClumpFrame.
  EXPECT_NEAR(m->right.x, 2.0f * DRAWSKIN_CM_TO_FT, 1e-6f);
  EXPECT_FLOAT_EQ(m->pos.z, 6.0f);
  // This fixture's TearDown does not release the draw skin list, so the test does it, while the
  // clump bound to slot 9 still exists.
  DataBody_Release();
}

TEST_F(DrawSkinTest, SetClumpBindsTheHierarchyToEveryAtomic) {
  DrawSkin s{};
  KitHierarchy* h = Kit_HierarchyCreate(3);
  // The skin was never created; the hierarchy field is all that the binding takes from it here.
  s.hierarchy = h;
  KitClump* clump = Clump(2, true);
  DrawSkin_SetClump(&s, clump);
  EXPECT_EQ(s.clump, clump);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Kit_AtomicGetSkinHierarchy(Kit_ClumpGetAtomic(clump, i)), h);
  Kit_HierarchyDestroy(h);
}

}  // namespace
