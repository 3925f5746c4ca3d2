// The bats: the break rule, the hand and grip hooks per side, the holder's
// matrix reference, the draw's saved bone positions, the replay hooks and
// the grip renormalisation.
#include <cmath>
#include <memory>
#include <vector>

#include "anim/anim.h"
#include "anim/bat.h"
#include "anim/look.h"
#include "animseq_support.h"
#include "core/appdir.h"
#include "render/drawskin.h"
#include "render/pushbuf.h"

namespace {

// One 60 Hz frame, the time step Update hands to Bat_Update.
constexpr f32 STEP = 1.0f / 60.0f;
// The list is passed without a count, so the trailing 0 marks its end.
constexpr u8 kBreakEvent[] = {BAT_EVENT_BROKEN, 0};

// A holder whose bone matrices the test sets: a figure with a sequencer
// that only carries matrices, a current controller and a blend time.
struct Holder {
  // Held on the heap, so its address stays fixed for the character list and for the bats that
  // store it as holderChar.
  std::unique_ptr<CharBody> body = std::make_unique<CharBody>();
  // seq.matrices points into this storage, so the vector must not be resized after construction.
  std::vector<Mat4> matrices = std::vector<Mat4>(61);
  AnimSeq seq{};
  explicit Holder(f32 shift) {
    body->model = &body->modelData;
    seq.matrices = matrices.data();
    seq.boneCount = 61;
    seq.current = &seq.controllers[0];
    seq.controllers[0].speed = 1.0f;
    body->model->drawSkin.sequencer = &seq;
    Char_AddToList(body.get());
    for (int i = 0; i < 61; ++i) {
      Mat4 r;
      // Every bone gets its own position and rotation, so a bat that follows the wrong bone or the
      // wrong holder fails the matrix checks. With shift 5, bone 10 sits at (6, 1.5, 8); with
      // shift 0 it sits at (1, 1.5, 3).
      Mat4_FromEulerTranslation(&r, Vec3{shift + 0.1f * i, 2.0f - 0.05f * i, 3.0f + shift}, 0.1f * i, -0.2f, shift);
      matrices[i] = r;
    }
  }
  DrawSkin* skin() { return &body->model->drawSkin; }
};

// Fixture with two bats that share one hierarchy and one bank but have a draw skin each. A test
// poses a Holder, attaches a bat through Swing, steps it with Update and then reads the result
// from the bat's own sequencer through Bone. Break events are counted in breaks_, and the
// director's modes are saved here because they are global and tests change them.
class BatTest : public AnimSeqTest {
 protected:
  void SetUp() override {
    AnimSeqTest::SetUp();
    Anim_InitMatrixStack();
    // The bat bank: every motion turns the barrel a little; 206 turns the
    // tip a quarter turn, so the broken piece shows which motion it plays.
    std::vector<AnimBuildMotion> motions;
    // Motions are looked up by index, so the bank has to reach past 217, the highest number the
    // tests swing.
    for (u32 i = 0; i < 220; ++i) {
      AnimBuildMotion m = AnimTest_Motion(12, 0.2f);
      AnimTest_AddRotation(&m, 2, {{0, AnimTest_ZRotation(0.0f)}, {11, AnimTest_ZRotation(10.0f)}});
      // Both keys hold 90 degrees, so bone 4 shows the same quarter turn at whatever frame the
      // motion is sampled.
      if (i == 206) AnimTest_AddRotation(&m, 4, {{0, AnimTest_ZRotation(90.0f)}, {11, AnimTest_ZRotation(90.0f)}});
      motions.push_back(m);
    }
    // The bank must be encoded before the skins are created below, since they take the hierarchy
    // and the bank from it.
    Encode(motions, ANIM_BANK_BAT);
    Bat_Init();
    for (int i = 0; i < 2; ++i) {
      DrawSkin_Create(&skins_[i], Anim_GetHierarchy(ANIM_HIER_BAT), Anim_GetBatBank());
      bats_[i] = BatObject{};
      Bat_Create(&bats_[i], &skins_[i]);
    }
    breaks_ = 0;
    // The listener lambda captures nothing, so it reaches this test's counter through a static
    // pointer.
    sBreaks = &breaks_;
    Event_RegisterListener(&breakListener_, "BatTest", [](const EventMessage*) { ++*sBreaks; }, kBreakEvent);
    savedMode_ = gAppDirector.current;
    savedPrevious_ = gAppDirector.previous;
    gAppDirector.current = APPDIR_MODE_GAME;
  }
  void TearDown() override {
    // The listener is a member of the fixture, which gtest destroys after each test, so the event
    // system must not keep its address.
    Event_RegisterListener(&breakListener_, nullptr, nullptr, nullptr);
    Char_ClearList();
    gAppDirector.current = savedMode_;
    gAppDirector.previous = savedPrevious_;
    AnimSeqTest::TearDown();
  }
  // The motion has to be set before the attach: Bat_AttachToCharacter gets no motion argument and
  // picks the bat's motion from the holder's current one.
  void Swing(BatObject* bat, Holder* holder, u16 motion, i32 mirrored) {
    holder->body->model->currentMotion = motion;
    Bat_AttachToCharacter(bat, holder->body.get(), mirrored);
  }
  static void Update(BatObject* bat) {
    AnimTestUpdate u;
    Bat_Update(bat, STEP);
  }
  // Returns a reference into the live matrices, so a later update changes what it shows.
  static const Mat4& Bone(const BatObject& bat, int i) { return bat.drawSkin->sequencer->matrices[i]; }

  static inline int* sBreaks = nullptr;
  int breaks_ = 0;
  EventListener breakListener_{};
  DrawSkin skins_[2]{};
  BatObject bats_[2]{};
  u8 savedMode_ = 0;
  u8 savedPrevious_ = 0;
};

void ExpectMatrixNear(const Mat4& a, const Mat4& b, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 2e-5f) << what << " word " << i;
}

// The matrix bone 1 gets from the hand and the side's grip.
Mat4 Gripped(const Mat4& hand, i32 mirrored) {
  // The grip is read through the same getter on each call, so the expected matrix follows the
  // table instead of repeating its numbers. The local pose is applied in the hand's space: world =
  // hand * local.
  Quat q;
  Vec3 t;
  Bat_GetGripPose(mirrored, &q, &t);
  Mat4 local, world;
  Mat4_FromQuatTranslation(&local, q, t);
  Mat4_Multiply(&world, hand, local);
  return world;
}

TEST_F(BatTest, ASwingBreaksOnlyOnTheContactKindOfItsBatMotion) {
  struct Case {
    u16 motion;
    i32 contact;
    bool breaks;
  };
  const Case cases[] = {
      {205, 4, true},  {205, 2, false}, {205, 3, false}, {201, 2, true},  {201, 4, false},
      {203, 3, true},  {211, 4, true},  {217, 4, true},  {215, 3, true},  {213, 2, true},
      {202, 2, false}, {200, 2, false},  // 202 is a broken motion, 200 no swing of the table
  };
  Holder holder(0.0f);
  for (const Case& c : cases) {
    // A broken bat ignores further contacts, so it is made whole before each case.
    Bat_Reset(&bats_[0]);
    // Cleared by hand so that one case's kind cannot leak into the next: the first row leaves 4,
    // and the second expects 0.
    bats_[0].breakKind = 0;
    breaks_ = 0;
    Swing(&bats_[0], &holder, c.motion, 0);
    // Without this check, a swing that never started would pass every row that expects no break.
    ASSERT_EQ(bats_[0].batMotion, c.motion);
    Bat_OnContact(&bats_[0], c.contact);
    EXPECT_EQ(Bat_IsBroken(&bats_[0]), c.breaks ? 1 : 0) << c.motion << " kind " << c.contact;
    EXPECT_EQ(breaks_, c.breaks ? 1 : 0) << c.motion << " kind " << c.contact;
    EXPECT_EQ(Bat_GetBreakKind(&bats_[0]), c.breaks ? c.contact : 0) << c.motion << " kind " << c.contact;
  }
}

TEST_F(BatTest, Motion205BreaksAtTheTipOncePlays206AndASecondContactPostsNothing) {
  Holder holder(0.0f);
  Swing(&bats_[0], &holder, 205, 0);
  Update(&bats_[0]);
  Bat_OnContact(&bats_[0], 4);
  EXPECT_EQ(breaks_, 1);
  EXPECT_EQ(Bat_GetBreakKind(&bats_[0]), 4);
  EXPECT_GE(Users(H(206)), 1) << "the broken piece plays motion 206";
  Bat_OnContact(&bats_[0], 4);
  Bat_OnContact(&bats_[0], 2);
  EXPECT_EQ(breaks_, 1) << "a broken bat does not break again";
  // The contact marks the bat broken at once, but the piece becomes active only with the next
  // update.
  EXPECT_EQ(Bat_IsBrokenPieceActive(), 0);
  Update(&bats_[0]);
  EXPECT_EQ(Bat_IsBrokenPieceActive(), 1);
  // Bone 4 flies with the broken-bat animation: its matrix is the broken
  // sequencer's, with motion 206's quarter turn in it.
  Mat4 piece;
  Bat_GetBrokenPieceMatrix(4, &piece);
  ExpectMatrixNear(Bone(bats_[0], 4), piece, "broken bone");
  Mat4 three;
  Bat_GetBrokenPieceMatrix(3, &three);
  // The first three words of each matrix are its x axis. The dot product of two unit axes is the
  // cosine of the angle between them, so 90 degrees gives 0; the 3e-3 tolerance allows about 0.17
  // degrees of error.
  Vec3 x3{three.m[0], three.m[1], three.m[2]}, x4{piece.m[0], piece.m[1], piece.m[2]};
  EXPECT_NEAR(x3.x * x4.x + x3.y * x4.y + x3.z * x4.z, 0.0f, 3e-3f) << "a quarter turn from its parent";
  Bat_Reset(&bats_[0]);
  EXPECT_EQ(Bat_IsBroken(&bats_[0]), 0);
  EXPECT_EQ(Bat_IsBrokenPieceActive(), 0);
}

TEST_F(BatTest, EachBatFollowsItsOwnHoldersHandWithItsOwnSidesGrip) {
  Holder batter(0.0f), onDeck(5.0f);
  Swing(&bats_[0], &batter, 205, 0);
  Swing(&bats_[1], &onDeck, 5, 1);  // an on-deck batter who bats left, in his stance
  // In either update order each bat keeps to its own side.
  for (int order = 0; order < 2; ++order) {
    Update(&bats_[order]);
    Update(&bats_[1 - order]);
    ExpectMatrixNear(Bone(bats_[0], 0), batter.matrices[BAT_HAND_BONE], "batter's bat root");
    ExpectMatrixNear(Bone(bats_[0], 1), Gripped(batter.matrices[BAT_HAND_BONE], 0), "batter's grip");
    ExpectMatrixNear(Bone(bats_[1], 0), onDeck.matrices[BAT_HAND_BONE_MIRRORED], "on-deck bat root");
    ExpectMatrixNear(Bone(bats_[1], 1), Gripped(onDeck.matrices[BAT_HAND_BONE_MIRRORED], 1), "on-deck grip");
  }
  // Hooks are gone after the build: no bone of the bat skeleton keeps one.
  const AnimHierarchy* h = Anim_GetHierarchy(ANIM_HIER_BAT);
  for (int i = 0; i < h->boneCount; ++i) EXPECT_EQ(h->bones[i].flags & ANIM_BONE_CALLBACK, 0u) << i;
  // Out of the hand the bat no longer follows the hand.
  Bat_ClearInHand(&bats_[0]);
  // The hand moves 10 units in x, so a bat still following it would show a difference of 0 and
  // fail the check for more than 1.
  batter.matrices[BAT_HAND_BONE].m[12] += 10.0f;
  Update(&bats_[0]);
  EXPECT_GT(std::fabs(Bone(bats_[0], 0).m[12] - batter.matrices[BAT_HAND_BONE].m[12]), 1.0f);
}

TEST_F(BatTest, ReattachingToTheHolderAddsNoSecondReference) {
  Holder a(0.0f), b(1.0f);
  Swing(&bats_[0], &a, 205, 0);
  // The same holder with a new motion: the count must stay at 1, or a single release would leave a
  // reference behind.
  Swing(&bats_[0], &a, 201, 0);
  EXPECT_EQ(a.body->matrixRefs, 1);
  EXPECT_EQ(a.body->held, 1);
  Swing(&bats_[0], &b, 201, 0);
  EXPECT_EQ(a.body->matrixRefs, 0) << "the old holder lets go";
  EXPECT_EQ(a.body->held, 0);
  EXPECT_EQ(b.body->matrixRefs, 1);
  EXPECT_EQ(bats_[0].holderChar, b.body.get());
  EXPECT_EQ(bats_[0].holderDrawSkin, b.skin());
}

TEST_F(BatTest, TheDrawSavesBonePositionsButDrawsNothingInTheReviewModes) {
  Holder holder(0.0f);
  PlayerLook look{};
  look.side = -1;
  const PushBufProcessFn savedProcess = PushBuf_Get()->process;
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  PushBuf_Get()->process = [](CPushBuffer*) {};  // the draw's commands are not played
  Swing(&bats_[0], &holder, 205, 0);
  // This look is the marker for drawing: Look_GetCurrent returns it only once the draw has applied
  // it.
  Bat_SetHolderLook(&bats_[0], &look);
  Update(&bats_[0]);
  struct Case {
    u8 mode, previous;
    bool saves, draws;
  };
  // Saving and drawing are decided separately, and the previous mode matters too. Swipe entered
  // from Traxa saves without drawing, pause entered from the last pitch does neither, and the game
  // after a pause does both.
  const Case cases[] = {
      {APPDIR_MODE_TRAXA, APPDIR_MODE_GAME, true, false},
      {APPDIR_MODE_LASTPITCH, APPDIR_MODE_GAME, true, false},
      {APPDIR_MODE_SWIPE, APPDIR_MODE_TRAXA, true, false},
      {APPDIR_MODE_PAUSE, APPDIR_MODE_LASTPITCH, false, false},
      {APPDIR_MODE_GAME, APPDIR_MODE_PAUSE, true, true},
  };
  PlayerLook other{};
  other.side = -1;
  for (const Case& c : cases) {
    // Puts another look in place, so that a look applied in an earlier case cannot pass for a draw
    // in this one.
    Look_ApplyTextures(&other);
    // A marker value: bone 3's x matches its matrix afterwards only if this call saved it.
    for (Vec3& p : bats_[0].bonePositions) p = Vec3{-1.0f, -1.0f, -1.0f};
    skins_[0].ownerFlag = 0;
    gAppDirector.current = c.mode;
    gAppDirector.previous = c.previous;
    Bat_DrawSwingTrail(&bats_[0]);
    Vec3 t;
    Mat4_GetTranslation(&t, Bone(bats_[0], 3));
    EXPECT_EQ(bats_[0].bonePositions[3].x == t.x, c.saves) << int(c.mode);
    EXPECT_EQ(Look_GetCurrent() == &look, c.draws) << int(c.mode);
    EXPECT_EQ(skins_[0].ownerFlag, c.draws ? 1u : 0u) << int(c.mode);
  }
  PushBuf_Get()->process = savedProcess;
  // The restore puts the saved translations back.
  bats_[0].drawSkin->sequencer->matrices[2].m[13] = 999.0f;
  Bat_SetBonePositions(&bats_[0]);
  EXPECT_EQ(Bone(bats_[0], 2).m[13], bats_[0].bonePositions[2].y);
}

TEST_F(BatTest, ReplayFramesRebuildFromRecordedMatricesOrTheHand) {
  Holder holder(0.0f);
  Swing(&bats_[0], &holder, 205, 0);
  Mat4 root, piece;
  Mat4_FromEulerTranslation(&root, Vec3{1.0f, 2.0f, 3.0f}, 0.3f, 0.0f, 1.0f);
  Mat4_FromEulerTranslation(&piece, Vec3{-4.0f, 7.0f, 9.0f}, 0.0f, 1.2f, 0.5f);
  {
    AnimTestUpdate u;
    // With the last argument 0, the recorded root lands on bone 1 and the recorded piece on bone
    // 3, the bone number passed in.
    Bat_UpdateForReplay(&bats_[0], &root, &piece, 1, 3, 0);
  }
  ExpectMatrixNear(Bone(bats_[0], 1), root, "recorded root on bone 1");
  ExpectMatrixNear(Bone(bats_[0], 3), piece, "recorded piece");
  {
    AnimTestUpdate u;
    // With the last argument 1, the same recorded root is passed but the holder's hand wins: bone
    // 0 takes the hand's matrix and bone 1 the grip.
    Bat_UpdateForReplay(&bats_[0], &root, nullptr, 0, 3, 1);
  }
  ExpectMatrixNear(Bone(bats_[0], 0), holder.matrices[BAT_HAND_BONE], "in hand");
  ExpectMatrixNear(Bone(bats_[0], 1), Gripped(holder.matrices[BAT_HAND_BONE], 0), "grip");
  const AnimHierarchy* h = Anim_GetHierarchy(ANIM_HIER_BAT);
  for (int i = 0; i < h->boneCount; ++i) EXPECT_EQ(h->bones[i].flags & ANIM_BONE_CALLBACK, 0u) << i;
}

TEST_F(BatTest, TheGripIsRenormalisedOnlyWhenOffUnitLength) {
  // The plain grip's table value is 2.3e-7 off unit length: renormalised;
  // the mirrored one is within 1e-7 and stays as written.
  Quat q;
  Vec3 t;
  Bat_GetGripPose(0, &q, &t);
  const f32 len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  EXPECT_NEAR(len2, 1.0f, 1e-7f);
  // Renormalising moves x by only a step or so of float precision, about 6e-8 each here, so the
  // test asks for an inexact match and then for closeness within 1e-6.
  EXPECT_NE(q.x, 0.864424f);
  EXPECT_NEAR(q.x, 0.864424f, 1e-6f);
  EXPECT_EQ(t.x, 0.0947899f);
  Quat again;
  Bat_GetGripPose(0, &again, &t);
  EXPECT_EQ(again.x, q.x) << "once unit length it is not touched again";
  Bat_GetGripPose(1, &q, &t);
  // Exact comparison is intended: any rescaling of this side's grip could change the last bits.
  EXPECT_EQ(q.x, 0.444885f);
  EXPECT_EQ(q.w, 0.270788f);
  EXPECT_EQ(t.z, 0.193626f);
}

TEST_F(BatTest, ABatWithoutADrawSkinIgnoresPlayUpdateAndDraw) {
  BatObject bat{};
  Bat_Create(&bat, nullptr);
  Holder holder(0.0f);
  Swing(&bat, &holder, 205, 0);
  // batMotion keeps the 0 it was initialised with, because without a skin no motion is started.
  EXPECT_EQ(bat.batMotion, 0);
  Update(&bat);
  Bat_DrawSwingTrail(&bat);
  // Kind 4 is the one that breaks motion 205, so this contact would break a bat that was really
  // swinging.
  Bat_OnContact(&bat, 4);
  EXPECT_EQ(Bat_IsBroken(&bat), 0);
  EXPECT_EQ(breaks_, 0);
}

}  // namespace
