// The replay recorder: starting and stopping with the available flag, the
// ring of 1500 frames, the packing of positions, angles and rotations, the
// actor list and the frame's sections read back, Ziv Azuz's actors, the
// test hook's count-only frames and a frame recorded without allocating.
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "camera/replay.h"
#include "game/game_fixture.h"
#include "render/scene.h"

namespace {

// Operator new calls while armed (this test program's operator new is the
// one below).
bool gCountNew = false;
// Counts only while gCountNew is set. The throwing and the nothrow forms both add to it, so a
// nothrow call can't slip past the allocation test.
int gNewCalls = 0;

void* Allocate(size_t size) {
  if (gCountNew) ++gNewCalls;
  // A request of 0 bytes asks malloc for 1, because malloc(0) may answer null, which would be
  // taken for a failure and throw.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Replacement operators must stand at global scope, hence the break in the unnamed namespace. They
// take over for the whole program, so each new form here draws on malloc and each delete form
// hands back to free.
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// Must answer null on failure. It can't share Allocate, whose throw would leave a noexcept
// function and end the program.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (gCountNew) ++gNewCalls;
  return std::malloc(size ? size : 1);
}
// Forwards without counting, so an array request adds one call and not two.
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The sized forms ignore the size, since free finds the block's length by itself.
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr f32 kFoot = 1.0f / 64.0f;           // a packed position's step
// One step of a packed angle, about 0.0015 radians. Encoding truncates, so a value read back may
// be off by nearly a whole step, not half of one.
constexpr f32 kTurnStep = MATH_TWO_PI / 4096.0f;
constexpr i32 kGameModeZivAzuz = 3;

// Puts a bare scene around the recorder: no bench entry, no coaches, and a pointer to the
// recorder's buffer. Tests add the figures they need before they start recording, because the
// start copies the scene into the tracks.
class ReplayRecorderTest : public GameTest {
 protected:
  // Table tests also call this by hand for each row, with no TearDown between, so it has to give
  // the same starting scene whatever the row before left behind.
  void SetUp() override {
    GameTest::SetUp();
    Char_SetupFieldSlots(nullptr, nullptr, nullptr);  // no bench entry
    gGameBats[0] = BatObject{};
    gGameBats[1] = BatObject{};
    gGameBats[0].inHand = 1;
    coaches_[0] = coaches_[1] = Player{};
    BattingTeam->coaches[0] = BattingTeam->coaches[1] = nullptr;
    buffer_ = Replay_GetBuffer();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use buffer_ without
    // checking it again.
    ASSERT_NE(buffer_, nullptr) << "set-up step 0 took the fixture's buffer";
  }
  void TearDown() override {
    // Switched off here as well as in the test that sets it, so a test that ends early can't leave
    // later ones counting without writing.
    Replay_SetTestCountOnly(0);
    // These pointers lead into this fixture object, which gtest destroys after each test; the team
    // must not keep them.
    BattingTeam->coaches[0] = BattingTeam->coaches[1] = nullptr;
    Char_SetupFieldSlots(nullptr, nullptr, nullptr);
    GameTest::TearDown();
  }
  // The on-deck hitter seated in bench entry 0 (the entry keeps him after
  // the test: he is never freed).
  static Player* SeatOnDeck() {
    static Player onDeck;
    // The static object is reused, so whatever an earlier seating left in it is wiped first.
    onDeck = Player{};
    onDeck.character = CharTest_Create(0, 0, 0);
    // 168 is the motion id that the start test expects to find in characterTracks[0].
    const BenchSpot spot{0.0f, 0.0f, 168, 0};
    Char_PlaceOnBench(0, &onDeck, Char_GetBenchLine(0), &spot);
    return &onDeck;
  }
  // A figure in every actor of the list: the thirteen field slots (all
  // active), the batting side's coaches and the four umpires.
  void FillScene() {
    for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
      // The first argument becomes the figure's action state (the start test passes 12 and reads
      // 12 back). Adding 1 to the slot keeps it off 0, the state the actor list test uses to take
      // a runner out of play.
      CharBody* body = CharTest_Create(static_cast<u8>(slot + 1), 0, 0);
      body->position[0] = 10.0f * static_cast<f32>(slot);
      PlaceInSlot(slot, body);
    }
    for (int i = 0; i < 2; ++i) {
      coaches_[i].character = CharTest_Create(3, 0, 0);
      BattingTeam->coaches[i] = &coaches_[i];
    }
    gUmpires.count = UMP_COUNT;
    for (Umpire& u : gUmpires.umpires) u.character = CharTest_Create(27, 0, 0);
  }
  // Needs Replay_StartRecording first.
  static void Record(int frames) {
    for (int i = 0; i < frames; ++i) Replay_RecordFrame();
  }
  // Serves two checks: value 0 for a sample written as empty, and 0xA5 for memory the recorder
  // never touched.
  static bool AllBytes(const void* p, size_t n, u8 value) {
    const u8* b = static_cast<const u8*>(p);
    for (size_t i = 0; i < n; ++i)
      if (b[i] != value) return false;
    return true;
  }

  // A pointer of the fixture's own, so a test can still look into the buffer after taking it away
  // from the game's resources. The buffer isn't freed here.
  ReplayBuffer* buffer_ = nullptr;
  Player coaches_[2]{};
};

TEST_F(ReplayRecorderTest, StartingWhileRecordingChangesNothingAndStoppingWhileIdleAnswersNull) {
  CharBody* pitcher = CharTest_Create(12, 0, 0);
  pitcher->position[0] = 40.0f;
  PlaceInSlot(FIELDSLOT_PITCHER, pitcher);
  Player* onDeck = SeatOnDeck();
  Replay_StartRecording();
  ASSERT_EQ(Replay_IsRecording(), 1);
  EXPECT_EQ(buffer_->battingTeam, BattingTeam);
  EXPECT_EQ(buffer_->fieldingTeam, FieldingTeam);
  EXPECT_EQ(buffer_->firstCharacter, onDeck);
  EXPECT_EQ(buffer_->characterTracks[0].player, onDeck);
  EXPECT_EQ(buffer_->characterTracks[0].motionId, 168);
  EXPECT_EQ(buffer_->characterTracks[1].player, nullptr);
  EXPECT_EQ(buffer_->batBreakKind, REPLAY_NO_BAT_BREAK);
  EXPECT_EQ(buffer_->firstBrokenFrame, -1);
  EXPECT_EQ(buffer_->slotTracks[0].player, FieldSlot_GetPlayer(FIELDSLOT_PITCHER));
  EXPECT_EQ(buffer_->slotTracks[0].actionState, 12);
  // No one was placed in slot 1, so its track has no player.
  EXPECT_EQ(buffer_->slotTracks[1].player, nullptr);
  // Sets up three things a real restart would disturb: five frames, a bat-break kind of 3 and a
  // pitcher moved from 40 to 50 ft. The second start must leave the count at 5, the track at 40
  // and the kind at 3.
  Record(5);
  Replay_SetBatBreakKind(3);
  pitcher->position[0] = 50.0f;
  Replay_StartRecording();
  EXPECT_EQ(Replay_GetFrameCount(), 5);
  EXPECT_EQ(buffer_->slotTracks[0].position[0], 40.0f) << "the tracks keep the start's scene";
  EXPECT_EQ(buffer_->batBreakKind, 3);
  // Recording: nothing to replay yet, whatever the flag says.
  Replay_SetAvailable();
  EXPECT_EQ(Replay_IsAvailable(), 0);
  EXPECT_EQ(Replay_StopRecording(), buffer_);
  EXPECT_EQ(Replay_IsAvailable(), 1);

  // Stopping while idle answers null and leaves the flag as it was.
  for (int flag : {1, 0}) {
    if (flag)
      Replay_SetAvailable();
    else
      Replay_ClearAvailable();
    EXPECT_EQ(Replay_StopRecording(), nullptr) << flag;
    EXPECT_EQ(Replay_IsAvailable(), flag);
  }

  // A recording of no frames is not offered; the next start clears the
  // flag of the one before.
  Replay_SetAvailable();
  Replay_StartRecording();
  EXPECT_EQ(Replay_StopRecording(), buffer_);
  EXPECT_EQ(Replay_IsAvailable(), 0);
}

TEST_F(ReplayRecorderTest, TheRingHoldsTheLast1500Frames) {
  struct Case {
    int frames;
    i32 first, last;
    i32 nextSlot;
  };
  // Frame n lives in slot n mod 1500. After 1600 frames the last is 1599, the oldest kept is 1600
  // - 1500 = 100, and the next goes to slot 1600 mod 1500 = 100, over that oldest one. With no
  // frames, first and last both read 0.
  const Case cases[] = {
      // frames recorded | first, last frame numbers in the ring | slot of the next frame
      {0, 0, 0, 0},
      {1, 0, 0, 1},
      {2, 0, 1, 2},
      {1500, 0, 1499, 0},
      {1600, 100, 1599, 100},
  };
  for (const Case& c : cases) {
    SetUp();
    Replay_StartRecording();
    Record(c.frames);
    EXPECT_EQ(Replay_GetFrameCount(), c.frames);
    EXPECT_EQ(Replay_GetFirstFrame(), c.first) << c.frames;
    EXPECT_EQ(Replay_GetLastFrame(), c.last) << c.frames;
    EXPECT_EQ(Replay_GetCurrentFrameSlot(), &buffer_->frames[c.nextSlot]) << c.frames;
  }
  // Reads what the table's last row left, so the 1600-frame row has to stay last. The newest
  // frame, 1599, sits in slot 99, right before the oldest, 100.
  EXPECT_EQ(buffer_->frames[99].frameNumber, 1599);
  EXPECT_EQ(buffer_->frames[100].frameNumber, 100);

  struct Clamp {
    i32 first, last, frame, slot;
  };
  // The frame is first held between first and last, then taken modulo 1500: 5000 becomes 1599,
  // slot 99. Negative frames count back from the ring's end, so -3 is slot 1497, and -9 is held to
  // -5, slot 1495. A plain C++ remainder would stay negative.
  const Clamp clamps[] = {
      // playback's first, last | frame asked | ring slot
      {100, 1599, 700, 700},  {100, 1599, 1550, 50}, {100, 1599, 5000, 99},
      {100, 1599, 20, 100},   {-5, 10, -3, 1497},    {-5, 10, -9, 1495},
  };
  for (const Clamp& c : clamps) {
    gReplayPlayback.firstFrame = c.first;
    gReplayPlayback.lastFrame = c.last;
    EXPECT_EQ(Replay_ClampFrameToRing(c.frame), c.slot) << c.frame;
  }
  // The playback state is global, so the made-up ranges are cleared before another test sees them.
  gReplayPlayback = ReplayPlayback{};
}

TEST_F(ReplayRecorderTest, PositionsAnglesAndRotationsPackAsTheTablesSay) {
  const f32 nan = std::numeric_limits<f32>::quiet_NaN();
  struct Position {
    f32 feet;
    i16 packed;
  };
  // 99.98 ft gives -0.02 x 64 = -1.28, cut to -1, while 99.99 gives -0.64, cut to 0. The top is
  // 32767 / 64 + 100 = 611.98 ft, so 612 already saturates; -412 ft is exactly -32768.
  // Not-a-number goes to the low end.
  const Position positions[] = {
      // ft | packed: (ft - 100) x 64 truncated toward zero, saturated
      {100.0f, 0}, {99.99f, 0}, {99.98f, -1}, {100.02f, 1}, {612.0f, 32767},
      {700.0f, 32767}, {-412.0f, -32768}, {-1000.0f, -32768}, {nan, -32768},
  };
  for (const Position& p : positions) {
    i16 out[3];
    // y stays at 100, which packs to 0, so a value written to the wrong axis would show.
    Replay_EncodePosition(out, Vec3{p.feet, 100.0f, p.feet});
    EXPECT_EQ(out[0], p.packed) << p.feet;
    EXPECT_EQ(out[1], 0) << p.feet;
    EXPECT_EQ(out[2], p.packed) << p.feet;
  }
  const i16 packed[3] = {-1, 0, 32767};
  const Vec3 back = Replay_DecodePosition(packed);
  EXPECT_EQ(back.x, 100.0f - kFoot);
  EXPECT_EQ(back.y, 100.0f);
  EXPECT_NEAR(back.z, 611.98f, 0.01f);

  struct Angle {
    f32 radians;
    u16 turn;  // 4096 a turn
    u8 spin;   // 256 a turn
  };
  // Negative angles wrap up a turn: -0.1 is 4096 - 65.2 = 4030.8, cut to 4030. The two encoders
  // differ at the edges: a full turn is 0 in 4096 steps but 255 in 256, and half a turn is 2048 in
  // the one and 127, not 128, in the other.
  const Angle angles[] = {
      // radians | 4096 steps | 256 steps (a full turn after rounding: 0)
      {0.0f, 0, 0},         {-0.1f, 4030, 251},   {1.0f, 651, 40}, {MATH_PI, 2048, 127},
      {MATH_TWO_PI, 0, 255}, {-1e-9f, 0, 255},     {7.0f, 467, 29}, {nan, 0, 0},
  };
  for (const Angle& a : angles) {
    EXPECT_EQ(Replay_EncodeTurn(a.radians), a.turn) << a.radians;
    EXPECT_EQ(Replay_EncodeSpin(a.radians), a.spin) << a.radians;
  }

  struct Rotation {
    Quat q;
    i8 packed[4];
  };
  const f32 h = std::sqrt(0.5f);
  // Components are truncated, not rounded: 0.7071 x 127 = 89.8 becomes 89. An all-zero quaternion
  // has no length to divide by and stays zero.
  const Rotation rotations[] = {
      // quaternion (x, y, z, w) | bytes x 127, normalised first
      {{0.0f, 0.0f, 0.0f, 1.0f}, {0, 0, 0, 127}},
      {{-1.0f, 0.0f, 0.0f, 0.0f}, {-127, 0, 0, 0}},
      {{0.0f, 0.0f, h, h}, {0, 0, 89, 89}},
      {{0.0f, 0.0f, 0.0f, 2.0f}, {0, 0, 0, 127}},
      {{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0}},
      {{nan, 0.0f, 0.0f, 1.0f}, {0, 0, 0, 127}},  // a component that is not a number: 0
  };
  for (const Rotation& r : rotations) {
    i8 out[4];
    Replay_EncodeQuat(out, r.q);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], r.packed[i]) << r.q.x << " " << r.q.w << " component " << i;
  }
  // 89 / 127 = 0.7008 is about 0.006 short of h, inside the tolerance of one step, 0.0079.
  const i8 quarter[4] = {0, 0, 89, 89};
  const Quat q = Replay_DecodeQuat(quarter);
  EXPECT_NEAR(q.z, h, 1.0f / 127.0f);
  EXPECT_NEAR(q.w, h, 1.0f / 127.0f);
}

TEST_F(ReplayRecorderTest, TheActorListFollowsItsTable) {
  FillScene();
  // Runner on second and the batter off the field.
  Char_SetState(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND)->character, 0);
  // One of the nine fielders checked next is now inactive; with all of them active the loop
  // couldn't show that a fielder is listed regardless of state.
  Char_SetState(FieldSlot_GetPlayer(FIELDSLOT_CATCHER)->character, 0);
  for (u8 i = 0; i < 9; ++i)
    EXPECT_EQ(Replay_GetActorBody(i), FieldSlot_GetPlayer(i)->character) << "fielders, even inactive: " << int(i);
  EXPECT_EQ(Replay_GetActorBody(9), FieldSlot_GetPlayer(9)->character);
  EXPECT_EQ(Replay_GetActorBody(11), nullptr) << "a runner only while active";
  EXPECT_EQ(Replay_GetActorBody(13), nullptr) << "no bench entry";
  const Player* onDeck = SeatOnDeck();
  EXPECT_EQ(Replay_GetActorBody(13), onDeck->character) << "the on-deck hitter, seated";
  EXPECT_EQ(Replay_GetActorBody(14), coaches_[0].character);
  EXPECT_EQ(Replay_GetActorBody(15), coaches_[1].character);
  for (u8 i = 16; i < 20; ++i) EXPECT_EQ(Replay_GetActorBody(i), gUmpires.umpires[i - 16].character) << int(i);
  // 20 is the first index past the list and 255 the largest a u8 can hold; both must answer null.
  EXPECT_EQ(Replay_GetActorBody(20), nullptr);
  EXPECT_EQ(Replay_GetActorBody(255), nullptr);
}

TEST_F(ReplayRecorderTest, AnActorSampleReadsBackWithinItsSteps) {
  struct Case {
    const char* what;
    f32 x, y, z, facing;
    u16 motion;
    f32 time;
    u8 mirrored, cameraHidden;
    f32 blendDuration, blendWeight;
    u8 shown;
    f32 blend;  // as read back
  };
  // Motion ids keep 12 bits, so 0x1FFF reads back as 0xFFF. With a blend duration of 0 the pose is
  // fully blended in (1.0) even though the weight is 0; otherwise the weight itself is stored.
  // Facings of -0.1 and 7.5 lie outside one turn and come back wrapped, so they are compared
  // through Angle_WrapPi.
  const Case cases[] = {
      // what | place and facing | motion, time | mirrored, hidden by the camera | blend | shown, blend back
      {"standing", 42.78f, 42.78f, 1.33f, 3.9269907f, 168, 0.25f, 0, 0, 0.0f, 0.0f, 1, 1.0f},
      {"blending in, mirrored", -3.3f, 250.4f, 0.0f, -0.1f, 0x1FFF, 1.0f, 1, 0, 0.2f, 0.4f, 1, 0.4f},
      {"hidden by the camera", 0.625f, 0.625f, 5.9f, 7.5f, 4095, 0.0f, 0, 1, 0.2f, 0.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    // Starts each row afresh, so its sample is always in frames[0].
    SetUp();
    CharBody* body = CharTest_Create(5, 0, 0);
    PlaceInSlot(FIELDSLOT_SHORTSTOP, body);
    const f32 at[3] = {c.x, c.y, c.z};
    Char_Teleport(body, at);
    body->facing = c.facing;
    body->motionId = c.motion;
    body->animTime = c.time;
    body->mirrored = c.mirrored;
    body->cameraHidden = c.cameraHidden;
    AnimSeq seq{};
    seq.blendDuration = c.blendDuration;
    seq.blendWeight = c.blendWeight;
    body->modelData.drawSkin.sequencer = &seq;
    Replay_StartRecording();
    Replay_RecordFrame();
    // seq is local to this pass of the loop, so the body must let go of it before it ends.
    body->modelData.drawSkin.sequencer = nullptr;
    const ReplayActorSample& s = buffer_->frames[0].actors[FIELDSLOT_SHORTSTOP];
    const ReplayActorPose pose = Replay_DecodeActorSample(s);
    EXPECT_NEAR(pose.position.x, c.x, kFoot) << c.what;
    EXPECT_NEAR(pose.position.y, c.y, kFoot) << c.what;
    EXPECT_NEAR(pose.position.z, c.z, kFoot) << c.what;
    EXPECT_NEAR(Angle_WrapPi(pose.facing - c.facing), 0.0f, kTurnStep) << c.what;
    EXPECT_EQ(pose.motionId, c.motion & 0xFFF) << c.what;
    EXPECT_NEAR(pose.animTime, c.time, 1.0f / 4095.0f) << c.what;
    EXPECT_NEAR(pose.blend, c.blend, 1.0f / 255.0f) << c.what;
    EXPECT_EQ(pose.shown, c.shown) << c.what;
    EXPECT_EQ(pose.mirrored, c.mirrored) << c.what;
    // Bits 13 and 14 stay clear in every row, also when the mirrored or hidden flag is set.
    EXPECT_EQ(s.facingAndFlags & 0x6000, 0) << c.what;
  }
}

TEST_F(ReplayRecorderTest, AnActorWithNoFigureIsTwelveZeroBytes) {
  PlaceInSlot(FIELDSLOT_PITCHER, CharTest_Create(12, 0, 0));
  Replay_StartRecording();
  // Filled with a non-zero pattern after the start, so zeros found later must have been written by
  // the recorder.
  std::memset(&buffer_->frames[0], 0xA5, sizeof(ReplayFrame));
  Replay_RecordFrame();
  // The pitcher's sample shows that the recorder didn't simply clear the whole frame.
  EXPECT_FALSE(AllBytes(&buffer_->frames[0].actors[0], sizeof(ReplayActorSample), 0));
  for (int i = 1; i < REPLAY_ACTORS; ++i)
    EXPECT_TRUE(AllBytes(&buffer_->frames[0].actors[i], sizeof(ReplayActorSample), 0)) << "actor " << i;
}

TEST_F(ReplayRecorderTest, InZivAzuzOnlyThePitcherCatcherBatterRunnersAndOnDeckAreWritten) {
  FillScene();
  settings->word[GAMESETTINGS_WORD_GAME_MODE] = kGameModeZivAzuz;
  Replay_StartRecording();
  std::memset(&buffer_->frames[0], 0xA5, sizeof(ReplayFrame));
  Replay_RecordFrame();
  for (int i = 0; i < REPLAY_ACTORS; ++i) {
    // By index: 0 and 1 are the pitcher and catcher, 9 the batter, 10 to 12 the runners, 13 the
    // on-deck hitter. The others must keep every byte of the fill.
    const bool recorded = i <= 1 || (i >= 9 && i <= 13);
    EXPECT_EQ(AllBytes(&buffer_->frames[0].actors[i], sizeof(ReplayActorSample), 0xA5), !recorded) << "actor " << i;
  }
  // An empty place that belongs to this mode is written as zeros, unlike a skipped actor, which
  // isn't written at all.
  EXPECT_TRUE(AllBytes(&buffer_->frames[0].actors[13], sizeof(ReplayActorSample), 0)) << "no on-deck figure";
}

TEST_F(ReplayRecorderTest, TheBallCameraBurstAndPlaySectionsReadBackWithinTheirSteps) {
  FillScene();
  // The ball, held by the shortstop.
  Player* shortstop = FieldSlot_GetPlayer(FIELDSLOT_SHORTSTOP);
  gBall.state = BALL_STATE_HELD;
  gBall.holder = shortstop;
  gBall.position = Vec3{120.3f, 75.9f, 4.1f};
  const f32 spin[3] = {-0.5f, 2.0f, 6.2f};
  for (int i = 0; i < 3; ++i) gBall.displayAngles[i] = spin[i];
  // The game camera.
  gGameCam.camera.target = Vec3{44.5f, 40.25f, 5.5f};
  gGameCam.camera.viewAngle = 0.8726646f;
  gGameCam.yaw = -2.4f;
  gGameCam.pitch = -0.26f;
  gGameCam.distance = 61.3f;
  // A burst of dust where the ball bounced.
  Particles_InitStep(1);
  gBall.speed = 25.0f;
  // Raised before recording starts, yet the first recorded frame must carry the burst.
  Particles_HandleEvent(EVT_BALL_ON_GROUND, 1, 0, nullptr);
  // The play: state 22 for 70000 steps, the batter 9 steps into action 7.
  gGame.playState = PLAYSTATE_BALL_HELD;
  // The recorded count has 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
  gGame.framesInState = 70000;
  CharBody* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER)->character;
  Char_SetState(batter, 7);
  // Set after Char_SetState, so the 9 stands whatever the state change does to the count.
  batter->framesInState = 9;

  Replay_StartRecording();
  Replay_RecordFrame();
  Particles_Release();
  const ReplayFrame& f = buffer_->frames[0];
  EXPECT_EQ(f.frameNumber, 0);

  EXPECT_EQ(f.ball.state, BALL_STATE_HELD);
  EXPECT_EQ(f.ball.holderSlot, FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(f.ball.holderStatus, shortstop->character->actionState);
  // Both copies start out equal. The contact fix later leaves recordedPosition as it was.
  for (const i16* p : {f.ball.position, f.ball.recordedPosition}) {
    const Vec3 b = Replay_DecodePosition(p);
    EXPECT_NEAR(b.x, 120.3f, kFoot);
    EXPECT_NEAR(b.y, 75.9f, kFoot);
    EXPECT_NEAR(b.z, 4.1f, kFoot);
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Angle_WrapPi(Replay_DecodeSpin(f.ball.spin[i]) - spin[i]), 0.0f, MATH_TWO_PI / 256.0f) << i;

  const Vec3 target = Replay_DecodePosition(f.camera.target);
  EXPECT_NEAR(target.x, 44.5f, kFoot);
  EXPECT_NEAR(target.y, 40.25f, kFoot);
  EXPECT_NEAR(target.z, 5.5f, kFoot);
  // Yaw is stored as a positive turn: -2.4 becomes 4096 - 1564.6 = 2531.4, cut to 2531, hence the
  // wrap here. Pitch keeps its sign and is compared directly.
  EXPECT_NEAR(Angle_WrapPi(Replay_DecodeAngle(f.camera.yaw) + 2.4f), 0.0f, kTurnStep);
  EXPECT_LT(f.camera.yaw, 4096);
  EXPECT_NEAR(Replay_DecodeAngle(f.camera.pitch), -0.26f, kTurnStep);
  EXPECT_NEAR(f.camera.distance / REPLAY_DISTANCE_SCALE, 61.3f, kFoot);
  EXPECT_NEAR(Replay_DecodeAngle(f.camera.viewAngle), 0.8726646f, kTurnStep);

  EXPECT_EQ(f.burst.kind, 0) << "the dust emitter";
  EXPECT_GT(f.burst.parameter, 0);
  const Vec3 burst = Replay_DecodePosition(f.burst.position);
  EXPECT_NEAR(burst.x, 120.3f, kFoot);
  EXPECT_NEAR(burst.y, 75.9f, kFoot);
  // The burst takes x and y from the ball but lies on the ground, though the ball is at 4.1 ft.
  EXPECT_NEAR(burst.z, 0.0f, kFoot);

  EXPECT_EQ(f.play.playState, PLAYSTATE_BALL_HELD);
  EXPECT_EQ(f.play.framesInPlayState, 70000 & 0xFFFF);
  EXPECT_EQ(f.play.batterAction, 7);
  EXPECT_EQ(f.play.batterFramesInAction, 9);

  // Without a batter the batter's fields are 0; without a holder the slot
  // is 255.
  PlaceInSlot(FIELDSLOT_BATTER, nullptr);
  gBall.holder = nullptr;
  Replay_RecordFrame();
  EXPECT_EQ(buffer_->frames[1].play.batterAction, 0);
  EXPECT_EQ(buffer_->frames[1].play.batterFramesInAction, 0);
  // The cast lets the check hold for a signed field too, where the same byte reads as -1.
  EXPECT_EQ(static_cast<u8>(buffer_->frames[1].ball.holderSlot), 255);
}

TEST_F(ReplayRecorderTest, TheCountOnlyHookNumbersFramesWithoutWritingThem) {
  FillScene();
  Replay_SetTestCountOnly(1);
  Replay_StartRecording();
  std::memset(&buffer_->frames[0], 0xA5, sizeof(ReplayFrame));
  Replay_RecordFrame();
  EXPECT_EQ(Replay_GetFrameCount(), 1);
  EXPECT_EQ(buffer_->frames[0].frameNumber, 0);
  // The 4 bytes left out are the frame number ahead of the actors; all the rest of the frame must
  // keep the fill.
  EXPECT_TRUE(AllBytes(&buffer_->frames[0].actors, sizeof(ReplayFrame) - 4, 0xA5));
  Replay_SetTestCountOnly(0);
  // The hook may change during a recording: this frame takes slot 1 and is written in full.
  Replay_RecordFrame();
  EXPECT_FALSE(AllBytes(&buffer_->frames[1].actors, sizeof(ReplayFrame::actors), 0));
}

TEST_F(ReplayRecorderTest, WithoutItsBufferTheRecorderDoesNothing) {
  // The game set released since the set-up's clear.
  Main_GetResources()->replayBuffer = nullptr;
  Replay_StartRecording();
  Replay_RecordFrame();
  Replay_SetBatBreakKind(2);
  EXPECT_EQ(Replay_IsRecording(), 0);
  EXPECT_EQ(Replay_GetFrameCount(), 0);
  EXPECT_EQ(Replay_GetCurrentFrameSlot(), nullptr);
  EXPECT_EQ(Replay_StopRecording(), nullptr);
  // The fixture's own pointer shows that none of the calls above reached the buffer through a
  // remembered address.
  EXPECT_EQ(buffer_->recording, 0);
  EXPECT_EQ(buffer_->batBreakKind, 0);
  // A clear with none keeps none.
  Replay_Clear();
  EXPECT_EQ(Replay_GetBuffer(), nullptr);
}

TEST_F(ReplayRecorderTest, RecordingAFrameAllocatesNothing) {
  FillScene();
  Replay_StartRecording();
  Replay_RecordFrame();  // anything made once is made now
  // Three meters cover different routes: gNewCalls counts operator new, this one sees bytes still
  // held from malloc, and the next sees the game's own memory pool.
  const size_t heapInUse = mallinfo2().uordblks;
  const u32 poolFree = Mem_GetFreeSize();
  gNewCalls = 0;
  gCountNew = true;
  // Ten frames more than the ring holds, so the wrap to slot 0 is measured too.
  Record(REPLAY_RING_FRAMES + 10);
  // Disarmed before the checks, since gtest may allocate on its own account.
  gCountNew = false;
  EXPECT_EQ(gNewCalls, 0);
  EXPECT_EQ(mallinfo2().uordblks, heapInUse);
  EXPECT_EQ(Mem_GetFreeSize(), poolFree);
  // The warm-up frame plus the ring's length plus 10.
  EXPECT_EQ(Replay_GetFrameCount(), REPLAY_RING_FRAMES + 11);
}

}  // namespace
