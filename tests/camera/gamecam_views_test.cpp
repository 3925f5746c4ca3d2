// The game camera's views outside live play: the instant replay's free
// camera (its limits, the lock-on, the walls, the recorded camera), the
// cut-scene camera, the studio tour, the showcase and the action replay's
// scripted camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/mem.h"
#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "camera/replay.h"
#include "camera/replay_camera.h"
#include "camera/replay_script.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "resource/resource.h"
#include "input/pad.h"
#include "play/play_fixture.h"
#include "screens/trophy.h"

namespace {

// A field of the play fixture with the game camera at rest and no pad
// input; the views' world is chosen per test.
class ViewsTest : public PlayFieldTest {
 protected:
  // The trophy room's page, whose shelf the showcase turns to.
  static void RoomMessage(u16 kind) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = SYM_UR_TrophyRoom_Menu;
    TrophyRoom_MenuHandler(m);
  }
  void SetUp() override {
    PlayFieldTest::SetUp();
    gGameCam.snap = 0;
    // The screen up is steered by pad 1 (slot 0), plugged in.
    screen_ = FlashScreen{};
    screen_.controllingPad = 1;
    Screen_SetCurrent(&screen_);
    Pad_GetSlot(0)->flags |= PAD_FLAG_CONNECTED;
    *Pad() = PadInput{};
    gReplayPlayback.recordedCamera = 0;
    gBall.position = Vec3{400.0f, -400.0f, 0.0f};  // out of the lock-on's reach
  }
  void TearDown() override {
    *Pad() = PadInput{};
    gReplayPlayback.recordedCamera = 0;
    Main_GetResources()->replayBuffer = nullptr;
    RoomMessage(SYM_endOfScreen);
    *GameCam_GetReplayLock() = GameCamLock{};
    gGameCam.subject = nullptr;
    GameCam_SetMode(GAMECAM_NONE);
    Pad_GetSlot(0)->flags &= ~PAD_FLAG_CONNECTED;
    Screen_SetCurrent(nullptr);
    PlayFieldTest::TearDown();
  }
  static inline FlashScreen screen_{};
  // Slot 0, the screen's controlling pad.
  static PadInput* Pad() { return &Pad_GetSlot(0)->latched; }
  static void Updates(int n) {
    for (int i = 0; i < n; ++i) GameCam_Update();
  }
  static Camera& Cam() { return *GameCam_GetCamera(); }
  static void ExpectVec(const Vec3& v, const Vec3& want, const std::string& what, f32 tolerance = 1e-3f) {
    EXPECT_NEAR(v.x, want.x, tolerance) << what;
    EXPECT_NEAR(v.y, want.y, tolerance) << what;
    EXPECT_NEAR(v.z, want.z, tolerance) << what;
  }
  // yaw, pitch and distance describe the present eye and target.
  static void ExpectOrbitInSync(const std::string& what) {
    const Vec3 d = {Cam().target.x - Cam().eye.x, Cam().target.y - Cam().eye.y, Cam().target.z - Cam().eye.z};
    EXPECT_NEAR(GameCam_GetYaw(), std::atan2(d.y, d.x), 1e-4f) << what;
    EXPECT_NEAR(GameCam_GetPitch(), std::atan2(d.z, std::hypot(d.x, d.y)), 1e-4f) << what;
    EXPECT_NEAR(GameCam_GetDistance(), Vec3_Length(d), 1e-3f) << what;
  }
  // A world whose only triangle lies far off: nothing to push against.
  void UseOpenWorld() {
    UseWorld(MarkerWorld({{STADIUM_SURFACE_BRICK, {{400, 400, 0}, {401, 400, 0}, {400, 401, 0}}}}));
  }
  // Level ground with a 30 ft wall along x = -30 facing the field (+x).
  void UseWallWorld() {
    Polygons p = FlatGround();
    p.push_back({STADIUM_SURFACE_BRICK, {{-30, -300, 0}, {-30, 300, 0}, {-30, 300, 30}}});
    p.push_back({STADIUM_SURFACE_BRICK, {{-30, -300, 0}, {-30, 300, 30}, {-30, -300, 30}}});
    UseWorld(MarkerWorld(p));
  }
  static void StartFreeCamera() {
    GameCam_SetMode(GAMECAM_REPLAY_FREE);
    GameCam_Update();
  }
  // A ring of one frame whose game camera looked at (4.5, 4.5, 3.5) from
  // yaw -130 degrees (stored as 230), pitch -2 degrees, 100 ft away with a
  // 35-degree view, played at that frame.
  static void RecordOneCamera() {
    alignas(16) static u8 buffer[REPLAY_BUFFER_SIZE];
    Main_GetResources()->replayBuffer = buffer;
    Replay_Clear();
    ReplayCameraSample& c = Replay_GetBuffer()->frames[0].camera;
    Replay_EncodePosition(c.target, Vec3{4.5f, 4.5f, 3.5f});
    c.yaw = Replay_EncodeTurn(-130.0f * kDeg);
    c.pitch = static_cast<i16>(-2.0f * kDeg * REPLAY_STEPS_PER_RADIAN);
    c.distance = static_cast<u16>(100.0f * REPLAY_DISTANCE_SCALE);
    c.viewAngle = Replay_EncodeTurn(35.0f * kDeg);
    gReplayPlayback.firstFrame = gReplayPlayback.lastFrame = 0;
    gReplayPlayback.position = 0.0f;
  }
};

// ---- Mode 24: the instant replay's free camera ----

TEST_F(ViewsTest, TheFreeCameraStartsBehindSecondLookingAtThePlate) {
  UseOpenWorld();
  GameCamLock* lock = GameCam_GetReplayLock();
  *lock = GameCamLock{nullptr, -1, GAMECAM_LOCK_BALL, GAMECAM_LOCK_IDLE, 1.0f};
  StartFreeCamera();
  ExpectVec(Cam().target, {4.5f, 4.5f, 3.5f}, "target");
  EXPECT_NEAR(GameCam_GetYaw(), -130.0f * kDeg, 1e-6f);
  EXPECT_NEAR(GameCam_GetPitch(), -2.0f * kDeg, 1e-6f);
  EXPECT_FLOAT_EQ(GameCam_GetDistance(), 100.0f);
  EXPECT_NEAR(GameCam_GetViewAngle(), 35.0f * kDeg, 1e-6f);
  const f32 c = std::cos(-2.0f * kDeg);
  ExpectVec(Cam().eye,
            {4.5f - 100.0f * std::cos(-130.0f * kDeg) * c, 4.5f - 100.0f * std::sin(-130.0f * kDeg) * c,
             3.5f + 100.0f * std::sin(2.0f * kDeg)},
            "eye");
  EXPECT_EQ(lock->kind, GAMECAM_LOCK_NONE);
  EXPECT_EQ(lock->state, GAMECAM_LOCK_FREE);
}

TEST_F(ViewsTest, TheFreeCameraKeepsItsPitchDistanceAndAngleInRange) {
  UseOpenWorld();
  struct Case {
    const char* what;
    int button;      // held, -1 none
    int axis;        // moved fully, -1 none
    f32 value;
    f32 pitch;       // degrees, after 200 updates
    f32 distance;
    f32 viewAngle;   // degrees
  };
  const Case cases[] = {
      {"pitch up", -1, PAD_ANALOG_LY, 1.0f, 0.0f, 100.0f, 35.0f},
      {"pitch down", -1, PAD_ANALOG_LY, -1.0f, -89.9f, 100.0f, 35.0f},
      {"closer", PAD_BUTTON_L2, -1, 0.0f, -2.0f, 12.0f, 35.0f},
      {"farther", PAD_BUTTON_R2, -1, 0.0f, -2.0f, 100.0f, 35.0f},
      {"narrower", -1, PAD_ANALOG_RY, 1.0f, -2.0f, 100.0f, 6.0f},
      {"wider", -1, PAD_ANALOG_RY, -1.0f, -2.0f, 100.0f, 60.0f},
      {"half a stick is not a zoom", -1, PAD_ANALOG_RY, 0.5f, -2.0f, 100.0f, 35.0f},
  };
  for (const Case& c : cases) {
    StartFreeCamera();
    *Pad() = PadInput{};
    if (c.button >= 0) Pad()->held[c.button] = 1;
    if (c.axis >= 0) Pad()->analog[c.axis] = c.value;
    f32 highest = -10.0f;
    for (int i = 0; i < 200; ++i) {
      GameCam_Update();
      highest = std::fmax(highest, GameCam_GetPitch());
      ASSERT_GE(GameCam_GetDistance(), 12.0f - 1e-3f) << c.what;
      ASSERT_LE(GameCam_GetDistance(), 100.0f + 1e-3f) << c.what;
    }
    EXPECT_LE(highest, 0.0f) << c.what;
    EXPECT_NEAR(GameCam_GetPitch(), c.pitch * kDeg, 1e-4f) << c.what;
    EXPECT_NEAR(GameCam_GetDistance(), c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(GameCam_GetViewAngle(), c.viewAngle * kDeg, 1e-5f) << c.what;
    ExpectOrbitInSync(c.what);
  }
}

TEST_F(ViewsTest, OnlyTheScreensControllingPadSteersTheFreeCamera) {
  UseOpenWorld();
  struct Case {
    i32 controllingPad;  // of the screen up
    int slot;            // the slot whose stick is pushed
    bool steers;
  };
  const Case cases[] = {{1, 0, true}, {2, 1, true}, {2, 0, false}, {0, 0, false}, {100, 0, false}};
  Pad_GetSlot(1)->flags |= PAD_FLAG_CONNECTED;
  for (const Case& c : cases) {
    screen_.controllingPad = c.controllingPad;
    StartFreeCamera();
    const f32 before = GameCam_GetPitch();
    Pad_GetSlot(c.slot)->latched.analog[PAD_ANALOG_LY] = 1.0f;
    for (int i = 0; i < 10; ++i) GameCam_Update();
    Pad_GetSlot(c.slot)->latched = PadInput{};
    EXPECT_EQ(GameCam_GetPitch() > before + 1e-3f, c.steers) << c.controllingPad << " slot " << c.slot;
  }
  Pad_GetSlot(1)->flags &= ~PAD_FLAG_CONNECTED;
}

TEST_F(ViewsTest, TheFreeTargetMovesAFootAnUpdateAlongTheView) {
  UseOpenWorld();
  struct Case {
    int button;
    f32 forward;  // ft along (cos yaw, sin yaw) per update
    f32 right;    // ft along (sin yaw, -cos yaw)
  };
  const Case cases[] = {
      {PAD_BUTTON_UP, 1, 0}, {PAD_BUTTON_DOWN, -1, 0}, {PAD_BUTTON_RIGHT, 0, 1}, {PAD_BUTTON_LEFT, 0, -1}};
  const f32 yaw = -130.0f * kDeg;
  for (const Case& c : cases) {
    StartFreeCamera();
    *Pad() = PadInput{};
    Pad()->held[c.button] = 1;
    Updates(10);
    const Vec3 want = {4.5f + 10.0f * (c.forward * std::cos(yaw) + c.right * std::sin(yaw)),
                       4.5f + 10.0f * (c.forward * std::sin(yaw) - c.right * std::cos(yaw)), 3.5f};
    ExpectVec(Cam().target, want, "button " + std::to_string(c.button));
  }
}

TEST_F(ViewsTest, TheLockOnStatesFollowTheTargetAndTheInputs) {
  Player* shortstop = Fielder(FIELDSLOT_SHORTSTOP, 80.0f, 100.0f, 0.0f);
  // A later slot, within reach of some of the targets too; never drawn.
  Fielder(FIELDSLOT_LEFT_FIELD, 80.0f, 102.0f, 0.0f)->character->drawThisFrame = 0;
  gBall.position = Vec3{20.0f, 20.0f, 6.0f};
  CharBody* body = shortstop->character;
  struct Case {
    const char* what;
    u8 kind, state;
    f32 blend;
    Vec3 target;
    f32 c, a;
    bool zivAzuz, drawn;
    u8 wantKind, wantState;
  };
  const u8 P = GAMECAM_LOCK_PLAYER, B = GAMECAM_LOCK_BALL, N = GAMECAM_LOCK_NONE;
  const Case cases[] = {
      {"a player within 4 ft locks (the first slot)", N, 0, 0, {83.9f, 100, 3.5f}, 0, 0, false, true, P, 1},
      {"beyond 4 ft nothing locks", N, 0, 0, {84.1f, 97, 3.5f}, 0, 0, false, true, N, 0},
      {"height does not count", N, 0, 0, {82, 100, 40}, 0, 0, false, true, P, 1},
      {"the ball within 4 ft locks", N, 0, 0, {22, 23, 3.5f}, 0, 0, false, true, B, 1},
      {"Ziv Azuz: an undrawn figure does not lock", N, 0, 0, {83, 100, 3.5f}, 0, 0, true, false, N, 0},
      {"Ziv Azuz: a drawn figure locks", N, 0, 0, {83, 100, 3.5f}, 0, 0, true, true, P, 1},
      {"locking goes on", P, 1, 0.5f, {80.1f, 100, 3.5f}, 0, 0, false, true, P, 1},
      {"locked within 0.032 ft", P, 1, 0.5f, {80.03f, 100, 3.5f}, 0, 0, false, true, P, 2},
      {"locked at blend 1", P, 1, 1.0f, {82, 100, 3.5f}, 0, 0, false, true, P, 2},
      {"locked with input stays locked", P, 2, 1.0f, {80, 100, 3.5f}, 1, 0, false, true, P, 2},
      {"idle without input", P, 2, 1.0f, {80, 100, 3.5f}, 0, 0, false, true, P, 3},
      {"idle stays idle", B, 3, 1.0f, {20, 20, 3.5f}, 0.005f, 0, false, true, B, 3},
      {"releasing on input", B, 3, 1.0f, {20, 20, 3.5f}, 0, -1, false, true, B, 4},
      {"releasing within 6 ft", P, 4, 1.0f, {85.9f, 100, 3.5f}, 0, -1, false, true, P, 4},
      {"cleared beyond 6 ft", P, 4, 1.0f, {86.1f, 100, 3.5f}, 0, -1, false, true, N, 0},
  };
  for (const Case& c : cases) {
    settings_.word[GAMESETTINGS_WORD_GAME_MODE] = c.zivAzuz ? 3 : 0;
    body->drawThisFrame = c.drawn ? 1 : 0;
    GameCamLock* lock = GameCam_GetReplayLock();
    *lock = GameCamLock{c.kind == P ? body : nullptr, c.kind == P ? FIELDSLOT_SHORTSTOP : -1, c.kind, c.state, c.blend};
    GameCam_UpdateReplayLock(c.target, c.c, c.a);
    EXPECT_EQ(lock->kind, c.wantKind) << c.what;
    EXPECT_EQ(lock->state, c.wantState) << c.what;
    if (c.state == GAMECAM_LOCK_FREE && c.wantState == GAMECAM_LOCK_LOCKING) {
      EXPECT_FLOAT_EQ(lock->blend, 0.1f) << c.what;
      EXPECT_EQ(lock->body, c.wantKind == P ? body : nullptr) << c.what;
      EXPECT_EQ(lock->slot, c.wantKind == P ? FIELDSLOT_SHORTSTOP : -1) << c.what;
    }
  }
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 0;

  // A figure that left its field slot is let go.
  GameCamLock* lock = GameCam_GetReplayLock();
  *lock = GameCamLock{body, FIELDSLOT_SHORTSTOP, P, GAMECAM_LOCK_LOCKED, 1.0f};
  FieldSlot_SetPlayer(FIELDSLOT_SHORTSTOP, nullptr);
  GameCam_UpdateReplayLock(Vec3{80, 100, 3.5f}, 0, 0);
  EXPECT_EQ(lock->state, GAMECAM_LOCK_FREE);
  EXPECT_EQ(lock->body, nullptr);
}

TEST_F(ViewsTest, ALockingTargetClosesInAndThenRidesWithThePlayer) {
  UseOpenWorld();
  Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 7.0f, 6.0f);
  StartFreeCamera();  // target (4.5, 4.5): he is 2.9 ft away
  GameCam_Update();
  const GameCamLock* lock = GameCam_GetReplayLock();
  ASSERT_EQ(lock->kind, GAMECAM_LOCK_PLAYER);
  EXPECT_EQ(lock->state, GAMECAM_LOCK_LOCKING);
  // A tenth of the way, and the blend grows by 0.05.
  EXPECT_NEAR(Cam().target.x, 4.5f + 0.1f * 2.5f, 1e-5f);
  EXPECT_NEAR(Cam().target.y, 4.5f + 0.1f * 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(lock->blend, 0.15f);
  Updates(40);
  EXPECT_EQ(lock->state, GAMECAM_LOCK_IDLE);
  Char_PlaceAt(runner->character, 30.0f, 10.0f, 0.0f, 0.0f);
  GameCam_Update();
  EXPECT_NEAR(Cam().target.x, 30.0f, 1e-5f);
  EXPECT_NEAR(Cam().target.y, 10.0f, 1e-5f);
  EXPECT_NEAR(Cam().target.z, 3.5f, 1e-5f);
  // A direction lets go; 6 ft on, the lock is cleared.
  Pad()->held[PAD_BUTTON_UP] = 1;
  GameCam_Update();
  EXPECT_EQ(lock->state, GAMECAM_LOCK_RELEASING);
  Updates(5);
  EXPECT_EQ(lock->state, GAMECAM_LOCK_RELEASING) << "5 ft away";
  Updates(2);
  EXPECT_EQ(lock->state, GAMECAM_LOCK_FREE) << "7 ft away";
}

TEST_F(ViewsTest, ATargetDrivenIntoAWallStaysOutOfIt) {
  UseWallWorld();
  StartFreeCamera();
  Pad()->held[PAD_BUTTON_UP] = 1;  // forward, toward -x and -y
  f32 nearest = 1e9f;
  for (int i = 0; i < 150; ++i) {
    GameCam_Update();
    nearest = std::fmin(nearest, Cam().target.x + 30.0f);
  }
  EXPECT_LT(Cam().target.y, -70.0f) << "the target slides along the wall";
  EXPECT_GE(nearest, 1.5f);
  EXPECT_LT(nearest, 1.6f) << "it reached the wall";
  EXPECT_FLOAT_EQ(Cam().target.z, 3.5f);
}

TEST_F(ViewsTest, AWallPushLetsABallLockGo) {
  UseWallWorld();
  Player* leftFielder = Fielder(FIELDSLOT_LEFT_FIELD, -29.5f, 50.0f, 0.0f);
  gBall.position = Vec3{-29.5f, 50.0f, 3.0f};
  struct Case {
    u8 kind;
    u8 want;
  };
  const Case cases[] = {{GAMECAM_LOCK_BALL, GAMECAM_LOCK_RELEASING}, {GAMECAM_LOCK_PLAYER, GAMECAM_LOCK_IDLE}};
  for (const Case& c : cases) {
    StartFreeCamera();
    const bool player = c.kind == GAMECAM_LOCK_PLAYER;
    *GameCam_GetReplayLock() =
        GameCamLock{player ? leftFielder->character : nullptr, player ? FIELDSLOT_LEFT_FIELD : -1, c.kind,
                    GAMECAM_LOCK_LOCKED, 1.0f};
    GameCam_Update();  // locked, no input: idle, on the object; then pushed off the wall
    EXPECT_EQ(GameCam_GetReplayLock()->state, c.want) << static_cast<int>(c.kind);
    EXPECT_GE(Cam().target.x, -30.0f + 1.5f) << static_cast<int>(c.kind);
  }
}

TEST_F(ViewsTest, TheRecordedCameraLeavesTheFreeCamerasOwnView) {
  UseOpenWorld();
  StartFreeCamera();
  Pad()->held[PAD_BUTTON_RIGHT] = 1;
  Updates(5);
  const Vec3 steered = Cam().target;
  RecordOneCamera();
  gReplayPlayback.recordedCamera = 1;
  Updates(3);
  ExpectVec(Cam().target, {4.5f, 4.5f, 3.5f}, "the recorded target");
  EXPECT_NEAR(Angle_WrapPi(GameCam_GetYaw()), -130.0f * kDeg, REPLAY_RADIANS_PER_STEP);
  EXPECT_FLOAT_EQ(GameCam_GetDistance(), 100.0f);
  gReplayPlayback.recordedCamera = 0;
  GameCam_Update();  // the free camera goes on from where it was steered
  const f32 yaw = -130.0f * kDeg;
  ExpectVec(Cam().target, {steered.x + std::sin(yaw), steered.y - std::cos(yaw), 3.5f}, "steered on");
}

// ---- Modes 25 and 28: the cut-scene and the scripted replay camera ----

TEST_F(ViewsTest, TheCutsceneAndScriptCamerasSetTheViewAndTheOrbit) {
  Polygons p = FlatGround();
  p.push_back({50, {{-40, -40, 60}, {-46, -40, 60}, {-40, -46, 66}}});  // the booth, camera spot 0
  UseWorld(MarkerWorld(p));
  GameCam_SetMode(GAMECAM_CUTSCENE);
  GameCam_Update();
  ExpectVec(Cam().eye, {-42.0f, -42.0f, 62.0f}, "the booth");
  ExpectVec(Cam().target, {0.0f, 0.0f, 4.0f}, "the script's point");
  EXPECT_NEAR(GameCam_GetViewAngle(), 25.0f * kDeg, 1e-6f);
  ExpectOrbitInSync("cut-scene");

  // The script state holds a fixed eye on home plate.
  ReplayScriptState* script = ActionReplay_GetScriptState();
  *script = ReplayScriptState{};
  script->eyeFromAbsolute = 1;
  script->eyeFrom[0] = script->eyeFrom[1] = -18.0f;
  script->eyeFrom[2] = 6.0f;
  script->viewFrom = 50.0f * kDeg;
  GameCam_SetMode(GAMECAM_REPLAY_SCRIPT);
  GameCam_Update();
  *script = ReplayScriptState{};
  ExpectVec(Cam().eye, {-18.0f, -18.0f, 6.0f}, "script eye");
  ExpectVec(Cam().target, {0.0f, 0.0f, 0.0f}, "script target");
  EXPECT_NEAR(GameCam_GetViewAngle(), 50.0f * kDeg, 1e-6f);
  EXPECT_NEAR(GameCam_GetYaw(), 45.0f * kDeg, 1e-5f);
  ExpectOrbitInSync("script");
}

TEST_F(ViewsTest, InFirstPersonModeTheCutsceneShowsTheSubjectWhole) {
  Player* batter = Runner(FIELDSLOT_BATTER, 1.0f, -2.0f);
  for (i32 firstPerson : {0, 1}) {
    WriteLE32(options_->bytes + GAMEOPTIONS_FIRST_PERSON, static_cast<u32>(firstPerson));
    batter->character->opacity = 40;
    batter->character->firstPerson = 1;
    gGameCam.subject = batter;
    GameCam_SetMode(GAMECAM_CUTSCENE);
    GameCam_Update();
    EXPECT_EQ(batter->character->opacity, firstPerson ? 255 : 40) << firstPerson;
    EXPECT_EQ(batter->character->firstPerson, firstPerson ? 0 : 1) << firstPerson;
  }
}

// ---- Mode 26: the studio tour ----

TEST_F(ViewsTest, TheStudioTourPlaysItsKeysInTimeAndWrapsAround) {
  GameCam_RestartStudioTour();
  GameCam_SetMode(GAMECAM_STUDIO_TOUR);
  const Vec3 tour1[3] = {{-35.84f, -32.48f, 7.91f}, {-17.94f, -33.17f, 7.18f}, {-0.03f, -33.86f, 6.44f}};
  const Vec3 tour2First = {13.31f, -30.48f, 8.84f};
  GameCam_Update();  // update 0
  ExpectVec(Cam().eye, tour1[0], "tour 1 first key");
  ExpectVec(Cam().target, {-0.28f, 9.5f, 7.22f}, "tour 1 first target");
  EXPECT_NEAR(GameCam_GetViewAngle(), 53.35f * kDeg, 1e-6f);
  ExpectOrbitInSync("tour 1 start");
  Updates(120);  // update 120: half way to the second key
  ExpectVec(Cam().eye, {(tour1[0].x + tour1[1].x) / 2, (tour1[0].y + tour1[1].y) / 2, (tour1[0].z + tour1[1].z) / 2},
            "half way");
  Updates(120);  // update 240
  ExpectVec(Cam().eye, tour1[1], "tour 1 second key");
  Updates(479);  // update 719
  EXPECT_GT(std::fabs(Cam().eye.x - tour1[2].x), 0.01f) << "not there yet";
  GameCam_Update();  // update 720
  ExpectVec(Cam().eye, tour1[2], "tour 1 last key");
  ExpectVec(Cam().target, {-0.28f, 9.5f, 8.48f}, "tour 1 last target");
  GameCam_Update();  // update 721: the last key is shown once
  ExpectVec(Cam().eye, tour2First, "tour 2 first key");

  // The front end leaves and comes back (its scene rebuilds the camera):
  // the tour goes on where it stood.
  Updates(9);
  {
    // The camera record's matrix comes from the current memory pool.
    alignas(128) static u8 heap[4096];
    static MemPool pool;
    Mem_InitPool(&pool, "ViewsTest", heap, sizeof heap, 128, 0);
    MemPool* saved = Mem_GetCurrentPool();
    Mem_SetCurrentPool(&pool);
    GameCam_Init(1.0f, 150.0f);
    Mem_SetCurrentPool(saved);
  }
  GameCam_SetMode(GAMECAM_STUDIO_TOUR);
  GameCam_Update();
  ExpectVec(Cam().eye, {13.31f, -30.48f, 8.84f + (7.26f - 8.84f) * 10.0f / 240.0f}, "tour 2 continued");

  // On through tours 2-8: tour 8's last key is followed by tour 1's first.
  const Vec3 tour8Last = {0.0f, -99.11f, 22.0f};
  int updates = 0;
  while (Vec3_Distance(Cam().eye, tour8Last) > 1e-3f && updates < 3000) {
    GameCam_Update();
    ++updates;
  }
  // Tour 2's rest, tours 3-7 and tour 8 up to its last key.
  EXPECT_EQ(updates, (240 - 10) + 241 + 241 + 361 + 241 + 361 + 241);
  GameCam_Update();
  ExpectVec(Cam().eye, tour1[0], "tour 1 again");
}

// ---- Mode 27: the showcase ----

TEST_F(ViewsTest, TheShowcasePointsAreFixedAroundItsEye) {
  ExpectVec(*GameCam_GetPresetBase(), {0.0f, 0.0f, 5.5f}, "base");
  const Vec3 points[6] = {{6.82f, -11.45f, 5.5f}, {-6.96f, -11.59f, 5.5f}, {-13.65f, 0.0f, 5.5f},
                          {-6.17f, 11.22f, 5.5f}, {6.62f, 11.68f, 5.5f},   {13.23f, 0.0f, 5.5f}};
  for (i32 k = 0; k < 6; ++k) {
    ASSERT_NE(GameCam_GetPresetPoint(k), nullptr) << k;
    ExpectVec(*GameCam_GetPresetPoint(k), points[k], "point " + std::to_string(k), 0.0f);
  }
  EXPECT_EQ(GameCam_GetPresetPoint(-1), nullptr);
  EXPECT_EQ(GameCam_GetPresetPoint(6), nullptr);
}

TEST_F(ViewsTest, AShowcaseChangeBlendsOverThirtyUpdates) {
  const Vec3 p0 = *GameCam_GetPresetPoint(0), p3 = *GameCam_GetPresetPoint(3);
  RoomMessage(SYM_startOfScreen);  // the trophy room opens on shelf 0
  ASSERT_EQ(TrophyRoom_GetShelf(), 0);
  GameCam_SetMode(GAMECAM_SHOWCASE);
  Updates(40);  // at rest on point 0
  ASSERT_EQ(GameCam_IsPresetMoving(), 0);
  ExpectVec(Cam().target, p0, "at rest");
  ExpectVec(Cam().eye, {0.0f, 0.0f, 5.5f}, "eye");
  EXPECT_NEAR(GameCam_GetViewAngle(), 1.396263f, 1e-6f);
  ExpectOrbitInSync("at rest");

  for (int step = 0; step < 3; ++step) RoomMessage(SYM_rightTrigger);
  ASSERT_EQ(TrophyRoom_GetShelf(), 3);
  GameCam_Update();
  ExpectVec(Cam().target, p0, "the turn starts from the old point");
  EXPECT_EQ(GameCam_IsPresetMoving(), 1);
  Updates(14);  // update 15: blend 1 - 14/30 before it
  const f32 b = 1.0f - 14.0f / 30.0f;
  ExpectVec(Cam().target, {p3.x + (p0.x - p3.x) * b, p3.y + (p0.y - p3.y) * b, 5.5f}, "mid-turn");
  Updates(14);  // update 29
  EXPECT_EQ(GameCam_IsPresetMoving(), 1);
  GameCam_Update();  // update 30: the last blended view
  EXPECT_EQ(GameCam_IsPresetMoving(), 0);
  EXPECT_GT(Vec3_Distance(Cam().target, p3), 0.1f);
  GameCam_Update();
  ExpectVec(Cam().target, p3, "arrived", 0.0f);
  ExpectOrbitInSync("arrived");

  // The same point again turns nowhere: a step away and back between two
  // updates.
  RoomMessage(SYM_rightTrigger);
  RoomMessage(SYM_leftTrigger);
  ASSERT_EQ(TrophyRoom_GetShelf(), 3);
  GameCam_Update();
  EXPECT_EQ(GameCam_IsPresetMoving(), 0);
  ExpectVec(Cam().target, p3, "shelf 3 again", 0.0f);
}

}  // namespace
