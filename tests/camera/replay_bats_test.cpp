// The replay recorder's bats, on the bat model with its own motions: the
// batter's bat in hand is the marker without a position, the on-deck bat
// and a bat out of the hand are their root bone, and a broken bat's piece
// is the broken-bat animation's bone from its first frame on.
#include <memory>
#include <vector>

#include "anim/animseq_support.h"
#include "anim/bat.h"
#include "camera/replay.h"
#include "core/appdir.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "render/drawskin.h"
#include "resource/resource.h"

namespace {

constexpr f32 kStep = 1.0f / 60.0f;
constexpr f32 kFoot = 1.0f / 64.0f;
constexpr f32 kQuatStep = 1.0f / 127.0f + 1e-6f;

// A holder whose bone matrices the test sets: a figure with a sequencer
// that only carries matrices and a current controller.
struct Holder {
  std::unique_ptr<CharBody> body = std::make_unique<CharBody>();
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
    for (int i = 0; i < 61; ++i)
      Mat4_FromEulerTranslation(&matrices[i], Vec3{shift + 0.1f * i, 2.0f - 0.05f * i, 3.0f + shift}, 0.1f * i,
                                -0.2f, shift);
  }
};

class ReplayBatsTest : public AnimSeqTest {
 protected:
  void SetUp() override {
    AnimSeqTest::SetUp();
    Anim_InitMatrixStack();
    // Every bat motion turns the barrel a little; 206, the broken motion of
    // 205, turns the tip a quarter turn.
    std::vector<AnimBuildMotion> motions;
    for (u32 i = 0; i < 220; ++i) {
      AnimBuildMotion m = AnimTest_Motion(12, 0.2f);
      AnimTest_AddRotation(&m, 2, {{0, AnimTest_ZRotation(0.0f)}, {11, AnimTest_ZRotation(10.0f)}});
      if (i == 206) AnimTest_AddRotation(&m, 4, {{0, AnimTest_ZRotation(90.0f)}, {11, AnimTest_ZRotation(90.0f)}});
      motions.push_back(m);
    }
    Encode(motions, ANIM_BANK_BAT);
    // An empty field: only the bats are of interest.
    FieldSlot_ClearAll();
    gUmpires = UmpireBlock{};
    savedBatting_ = BattingTeam;
    BattingTeam = nullptr;
    Char_SetupFieldSlots(nullptr, nullptr, nullptr);
    Bat_Init();
    for (int i = 0; i < 2; ++i) {
      DrawSkin_Create(&skins_[i], Anim_GetHierarchy(ANIM_HIER_BAT), Anim_GetBatBank());
      gGameBats[i] = BatObject{};
      Bat_Create(&gGameBats[i], &skins_[i]);
    }
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_GAME;
    Main_GetResources()->replayBuffer = buffer();
    Replay_Clear();
  }
  void TearDown() override {
    Main_GetResources()->replayBuffer = nullptr;
    for (BatObject& bat : gGameBats) bat = BatObject{};
    Char_ClearList();
    BattingTeam = savedBatting_;
    gAppDirector.current = savedMode_;
    AnimSeqTest::TearDown();
  }
  static void Swing(BatObject* bat, Holder* holder, u16 motion, i32 mirrored) {
    holder->body->model->currentMotion = motion;
    Bat_AttachToCharacter(bat, holder->body.get(), mirrored);
  }
  static void Update(BatObject* bat) {
    AnimTestUpdate u;
    Bat_Update(bat, kStep);
  }
  // Records the next frame into a slot filled with 0xA5 first.
  static ReplayFrame& RecordFrame() {
    ReplayFrame* f = Replay_GetCurrentFrameSlot();
    std::memset(static_cast<void*>(f), 0xA5, sizeof *f);
    Replay_RecordFrame();
    return *f;
  }
  static bool Untouched(const void* p, size_t n) {
    const u8* b = static_cast<const u8*>(p);
    for (size_t i = 0; i < n; ++i)
      if (b[i] != 0xA5) return false;
    return true;
  }
  // The packed position and rotation read back match the world matrix.
  static void ExpectMatrix(const i16 position[3], const i8 rotation[4], const Mat4& m, const char* what) {
    Vec3 want;
    Mat4_GetTranslation(&want, m);
    const Vec3 got = Replay_DecodePosition(position);
    EXPECT_NEAR(got.x, want.x, kFoot) << what;
    EXPECT_NEAR(got.y, want.y, kFoot) << what;
    EXPECT_NEAR(got.z, want.z, kFoot) << what;
    Quat q;
    Quat_FromMat4(&q, m);
    const Quat r = Replay_DecodeQuat(rotation);
    EXPECT_NEAR(r.x, q.x, kQuatStep) << what;
    EXPECT_NEAR(r.y, q.y, kQuatStep) << what;
    EXPECT_NEAR(r.z, q.z, kQuatStep) << what;
    EXPECT_NEAR(r.w, q.w, kQuatStep) << what;
  }
  static const Mat4& Root(const BatObject& bat) { return bat.drawSkin->sequencer->matrices[1]; }
  static void* buffer() {
    alignas(16) static u8 b[REPLAY_BUFFER_SIZE];
    return b;
  }

  DrawSkin skins_[2]{};
  GameTeam* savedBatting_ = nullptr;
  u8 savedMode_ = 0;
};

TEST_F(ReplayBatsTest, TheBatsAndTheBrokenPieceAreRecordedFromTheirBones) {
  Holder batter(0.0f), onDeck(5.0f);
  Swing(&gGameBats[0], &batter, 205, 0);
  Swing(&gGameBats[1], &onDeck, 5, 1);
  Update(&gGameBats[0]);
  Update(&gGameBats[1]);
  Replay_StartRecording();
  ReplayBuffer* b = Replay_GetBuffer();
  ASSERT_NE(b, nullptr);

  // Frames 0-2, the bat whole and in the batter's hands.
  for (int n = 0; n < 3; ++n) {
    const ReplayFrame& f = RecordFrame();
    EXPECT_EQ(Replay_IsBatInHand(&f.bats), 1) << n;
    const u8 marker[4] = {0xEF, 0xBE, 0xAD, 0xDE};
    EXPECT_EQ(std::memcmp(f.bats.bat1Rotation, marker, 4), 0) << "little-endian marker, frame " << n;
    EXPECT_TRUE(Untouched(f.bats.bat1Position, sizeof f.bats.bat1Position)) << "no position in hand, frame " << n;
    EXPECT_TRUE(Untouched(f.bats.piecePosition, sizeof f.bats.piecePosition)) << n;
    ExpectMatrix(f.bats.bat2Position, f.bats.bat2Rotation, Root(gGameBats[1]), "the on-deck bat");
  }
  EXPECT_EQ(b->firstBrokenFrame, -1);
  EXPECT_EQ(b->batFlags, 0);

  // The bat breaks at its tip before frame 3: from then on the piece is the
  // broken-bat animation's bone 4, and the first broken frame + 1 is kept.
  Bat_OnContact(&gGameBats[0], 4);
  Update(&gGameBats[0]);
  ASSERT_EQ(Bat_IsBrokenPieceActive(), 1);
  for (int n = 3; n < 5; ++n) {
    const ReplayFrame& f = RecordFrame();
    Mat4 piece;
    Bat_GetBrokenPieceMatrix(4, &piece);
    ExpectMatrix(f.bats.piecePosition, f.bats.pieceRotation, piece, "the broken piece");
    EXPECT_EQ(b->firstBrokenFrame, 4) << n;
    EXPECT_EQ(b->batFlags, 4 | 0x10) << n;
  }

  // Out of the hand the first bat is its root bone too.
  Bat_ClearInHand(&gGameBats[0]);
  Update(&gGameBats[0]);
  const ReplayFrame& f = RecordFrame();
  EXPECT_EQ(Replay_IsBatInHand(&f.bats), 0);
  ExpectMatrix(f.bats.bat1Position, f.bats.bat1Rotation, Root(gGameBats[0]), "the batter's bat, let go");
  EXPECT_EQ(f.frameNumber, 5);
}

}  // namespace
