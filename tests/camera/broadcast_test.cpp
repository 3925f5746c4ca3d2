// The game camera's broadcast views: the batting views, the hand-overs of
// the batted ball, the ground-ball and home-run views, the steal and
// pick-off views, the fly-ball tests and the foul into the stands; and
// plays of the play layer watched by the real camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/animdata.h"
#include "camera/camera.h"
#include "camera/gamecam_broadcast.h"
#include "camera/gamecam_local.h"
#include "core/appdir.h"
#include "game/ball_launch.h"
#include "game/coll.h"
#include "game/control.h"
#include "play/fielder.h"
#include "play/whole_play_fixture.h"

namespace {

constexpr f32 kDeg = GAMECAM_DEG;

class BroadcastTest : public PlayFieldTest {
 protected:
  void SetUp() override {
    PlayFieldTest::SetUp();
    UseWorld(MarkerWorld(FieldGround()));
    // Cases run SetUp again: only the first call finds the umpires of
    // before the test.
    if (!savedUmpiresKept_) {
      savedUmpires_ = gUmpires;
      savedUmpiresKept_ = true;
    }
    gUmpires = UmpireBlock{};
    gUmpires.count = 1;
    gUmpires.umpires[0].number = 0;
    gUmpires.umpires[0].character = umpire_ = CharTest_Create(1, 0, 0);
    GameCam_ResetBroadcast();
    GameCam_SetMode(GAMECAM_NONE);
    Camera_Set(GameCam_GetCamera(), Vec3{-50.0f, -50.0f, 30.0f}, Vec3{60.0f, 60.0f, 0.0f}, 0.0f, 0.9f);
    gGameCam.subject = nullptr;
    gGameCam.snap = 0;
    gGameCam.approachSpeed = 0.0f;
    gGameCam.yawOffset = 0.0f;
  }
  void TearDown() override {
    gUmpires = savedUmpires_;
    GameCam_SetMode(GAMECAM_NONE);
    PlayFieldTest::TearDown();
  }

  // The field's ground reaches 20 ft behind the plate on both lines; the
  // stands behind it are no ground at all (no polygon under them).
  static Polygons FieldGround() {
    return {{STADIUM_SURFACE_GRASS, {{-20, -20, 0}, {500, -20, 0}, {500, 500, 0}}},
            {STADIUM_SURFACE_GRASS, {{-20, -20, 0}, {500, 500, 0}, {-20, 500, 0}}}};
  }

  void SetView(i32 view) { control_[0].bytes[TEAMCONTROL_BATTING_CAMERA] = static_cast<u8>(view); }
  void SetFirstPerson(bool on) { GameOptions_SetWord(options_, GAMEOPTIONS_FIRST_PERSON, on ? 1 : 0); }

  // Mode set, then n camera updates inside steps (their draws logged).
  void Run(i32 mode, int n = 1) {
    GameCam_SetMode(mode);
    Updates(n);
  }
  void Updates(int n) {
    for (int i = 0; i < n; ++i) InStep([] { GameCam_Update(); });
  }
  static Vec3 Eye() { return GameCam_GetCamera()->eye; }
  static Vec3 Target() { return GameCam_GetCamera()->target; }
  static f32 AngleDegrees() { return GameCam_GetViewAngle() / kDeg; }
  static Vec3 Spot(i32 spot) {
    Vec3 v{};
    GameCam_EyeFromCameraSpot(spot, &v);
    return v;
  }
  // The ball heading off the bat (degrees from the first-base line).
  static void Heading(f32 degrees) { gBall.launchHeading = degrees * kDeg; }
  // A predicted point of a ball event.
  static void Event(i32 slot, Vec3 point) {
    gBallEvents[slot].state = BALL_EVENT_EXACT;
    gBallEvents[slot].point = point;
  }

  CharBody* umpire_ = nullptr;  // the plate umpire's figure
  UmpireBlock savedUmpires_{};
  bool savedUmpiresKept_ = false;
};

void ExpectNear(const Vec3& got, const Vec3& want, f32 tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// The eye of an orbit about a target (yaw and pitch in degrees).
Vec3 OrbitEye(const Vec3& target, f32 yaw, f32 pitch, f32 distance) {
  const f32 y = yaw * kDeg, p = pitch * kDeg;
  return Vec3{target.x - distance * std::cos(y) * std::cos(p), target.y - distance * std::sin(y) * std::cos(p),
              target.z - distance * std::sin(p)};
}

// ---- The batting views ----

TEST_F(BroadcastTest, SevenBattingViewsPlaceEyeTargetAngleAndShowOrHideCatcherAndUmpire) {
  struct Case {
    i32 view;
    bool batsLeft;
    Vec3 eye;
    Vec3 target;
    f32 angle;  // degrees
    int shown;  // catcher and plate umpire
  };
  const Vec3 lowTarget{0.5f, 0.5f, 3.5f};
  const Vec3 pitcherTarget{1.5f, -1.5f, 2.5f};
  const Case cases[] = {
      // view              bats left  eye                                      target           angle shown
      {0, false, OrbitEye(lowTarget, 45, 2, 26), lowTarget, 23, 0},                      // "Low Zoom"
      {1, false, OrbitEye(lowTarget, 45, 2, 17), lowTarget, 35, 0},                      // "Low Wide"
      {2, false, OrbitEye({0, 0, 3.5f}, 45, -5, 26), {0, 0, 3.5f}, 23, 0},               // "Medium"
      {3, false, OrbitEye({0, 0, 5}, 45, -10, 35), {0, 0, 5}, 23, 0},                    // "High"
      {4, false, {-16, -19, 3}, {0, 0, 3.5f}, 23, 0},                                    // "Offset"
      {4, true, {-19, -16, 3}, {0, 0, 3.5f}, 23, 0},                                     // "Offset", batting left
      {5, false, {19, 19, 90}, {20, 20, 0}, 60, 1},                                      // "Overhead"
      {6, false, OrbitEye(pitcherTarget, -130, -2.5f, 300), pitcherTarget, 3, 1},       // "Pitcher"
  };
  for (const Case& c : cases) {
    SetUp();
    Fielder(FIELDSLOT_CATCHER, -3.0f, -3.0f, 0.785f);
    Runner(FIELDSLOT_BATTER, 2.0f, -2.0f)->batter->batsLeftNow = c.batsLeft ? 1 : 0;
    const u8 hidden = c.shown ? 0 : 1;
    // The opposite flag before the view runs; the figures stay in play.
    FieldSlot_GetPlayer(FIELDSLOT_CATCHER)->character->cameraHidden = static_cast<u8>(1 - hidden);
    umpire_->cameraHidden = static_cast<u8>(1 - hidden);
    SetView(c.view);
    EnterState(PLAYSTATE_PITCH_SETUP);
    Run(GAMECAM_PITCH);
    const std::string what = "view " + std::to_string(c.view) + (c.batsLeft ? " left" : "");
    ExpectNear(Eye(), c.eye, 2e-3f, what);
    ExpectNear(Target(), c.target, 1e-5f, what);
    EXPECT_NEAR(AngleDegrees(), c.angle, 1e-4f) << what;
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_CATCHER)->character->cameraHidden, hidden) << what;
    EXPECT_EQ(umpire_->cameraHidden, hidden) << what;
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_CATCHER)->character->active, 1) << what << ": the catcher stays in play";
    EXPECT_EQ(GameCam_GetMode(), GAMECAM_PITCH) << what;
    TearDown();
  }
}

TEST_F(BroadcastTest, PitcherViewIsATelephoto300FtOutOnTheMinus130BearingLookingDown2Point5Degrees) {
  SetView(6);
  EnterState(PLAYSTATE_PITCH_SETUP);
  Run(GAMECAM_PITCH, 3);
  EXPECT_NEAR(GameCam_GetYaw(), -130.0f * kDeg, 1e-4f);
  EXPECT_NEAR(GameCam_GetPitch(), -2.5f * kDeg, 1e-4f);
  EXPECT_NEAR(GameCam_GetDistance(), 300.0f, 1e-2f);
  EXPECT_GT(Eye().z, Target().z);  // above the target, looking down
  EXPECT_GT(Eye().x + Eye().y, 300.0f);  // in deep centre field
}

TEST_F(BroadcastTest, StandardBattingViewTreatsThePitcherViewAsLowZoom) {
  SetView(6);
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  GameCam_BattingView();
  ExpectNear(Eye(), OrbitEye({0.5f, 0.5f, 3.5f}, 45, 2, 26), 2e-3f, "view 6");
  EXPECT_NEAR(AngleDegrees(), 23.0f, 1e-4f);
}

// ---- Mode 1's hand-overs ----

TEST_F(BroadcastTest, PitchViewHandsOverByPlayState) {
  struct Case {
    u8 state;
    u8 previous;
    f32 timeInState;
    bool hitByPitch;
    i32 outs;
    bool runnerHeadingToSecond;
    i32 mode;  // after one update
  };
  const Case cases[] = {
      // state                     previous                     time  hit   outs runner mode
      {PLAYSTATE_PITCH_SETUP, 0, 0.0f, false, 0, false, GAMECAM_PITCH},
      {PLAYSTATE_BALL_IN_FLIGHT, 0, 0.0f, false, 0, false, GAMECAM_BATTED_BALL},
      {PLAYSTATE_LANDED_FAIR, 0, 0.0f, false, 0, false, GAMECAM_BATTED_BALL},
      {PLAYSTATE_PICKOFF, 0, 0.4f, false, 0, false, GAMECAM_PITCH},
      {PLAYSTATE_PICKOFF, 0, 0.5f, false, 0, false, GAMECAM_PICKOFF},
      {PLAYSTATE_PICKOFF, 0, 0.0f, false, 0, true, GAMECAM_FIELDING},
      {PLAYSTATE_BALL_HELD, PLAYSTATE_PITCH_RESULT, 0.0f, true, 0, false, GAMECAM_PITCH},
      {PLAYSTATE_BALL_HELD, PLAYSTATE_PITCH_RESULT, 0.0f, false, 0, false, GAMECAM_CATCHER_PLAY},
      {PLAYSTATE_BALL_HELD, PLAYSTATE_PITCH_RESULT, 0.0f, false, 3, false, GAMECAM_FIELDING},
      {PLAYSTATE_BALL_HELD, PLAYSTATE_THROW, 0.0f, false, 0, false, GAMECAM_FIELDING},
      {PLAYSTATE_BALL_LOOSE, 0, 0.0f, false, 0, false, GAMECAM_PLAY_OVER},
  };
  for (const Case& c : cases) {
    SetUp();
    Fielder(FIELDSLOT_CATCHER, -3.0f, -3.0f, 0.785f);
    if (c.runnerHeadingToSecond) {
      PlayerBaserunner* r = Runner(FIELDSLOT_RUNNER_FIRST, 95.0f, 30.0f)->runner;
      r->runningTo = 2;
      r->lastBase = 1;
    }
    EnterState(c.state, c.previous);
    gGame.timeInState = c.timeInState;
    gGame.outs = c.outs;
    gBall.hitByPitch = c.hitByPitch ? 1 : 0;
    Run(GAMECAM_PITCH);
    EXPECT_EQ(GameCam_GetMode(), c.mode) << "state " << int(c.state) << " time " << c.timeInState;
    TearDown();
  }
}

// ---- The batted ball ----

TEST_F(BroadcastTest, HitKindsByLandingLaunchAngleHeadingAndFoulIntoTheStands) {
  struct Case {
    f32 landing;   // ft from home plate, along the heading
    f32 launch;    // degrees
    f32 heading;   // degrees
    bool intoStands;
    u8 kind;
    i32 mode;      // after the first update
  };
  const Case cases[] = {
      // landing launch heading stands kind mode
      {169.0f, 20.0f, 45.0f, false, 1, GAMECAM_BATTED_BALL},
      {171.0f, 20.0f, 45.0f, false, 2, GAMECAM_BATTED_BALL},
      {171.0f, 10.0f, 45.0f, false, 1, GAMECAM_BATTED_BALL},
      {171.0f, 11.0f, 45.0f, false, 1, GAMECAM_BATTED_BALL},
      {171.0f, 12.0f, 45.0f, false, 2, GAMECAM_BATTED_BALL},
      {300.0f, 30.0f, 135.0f, false, 2, GAMECAM_BATTED_BALL},
      {300.0f, 30.0f, 136.0f, false, 0, GAMECAM_GROUND_BALL},
      {300.0f, 30.0f, -46.0f, false, 0, GAMECAM_GROUND_BALL},
      {300.0f, 30.0f, 45.0f, true, 0, GAMECAM_GROUND_BALL},
  };
  for (const Case& c : cases) {
    SetUp();
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    Heading(c.heading);
    gBall.launchElevation = c.launch * kDeg;
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    gBall.position = Vec3{5.0f, 5.0f, 4.0f};
    const f32 h = c.heading * kDeg;
    Event(BALL_EVENT_LANDING, Vec3{c.landing * std::cos(h), c.landing * std::sin(h), 0.0f});
    if (c.intoStands) Event(BALL_EVENT_BELOW_4FT, Vec3{-60.0f, 40.0f, 4.0f});
    EXPECT_EQ(GameCam_ClassifyHit(), c.kind) << c.landing << " ft at " << c.launch << " deg, heading " << c.heading;
    Run(GAMECAM_BATTED_BALL);
    EXPECT_EQ(GameCam_GetHitKind(), c.kind) << c.landing << " ft at " << c.launch << " deg";
    EXPECT_EQ(GameCam_GetMode(), c.mode) << c.landing << " ft at " << c.launch << " deg";
    TearDown();
  }
}

// After the "Pitcher" telephoto, a ball in play is watched from behind the
// plate: the batted-ball view starts from the standard batting view.
TEST_F(BroadcastTest, BattedBallViewLeavesThePitcherViewForTheStandardBattingView) {
  struct Case {
    i32 view;
    Vec3 target;  // after the first batted-ball update
  };
  const Case cases[] = {{6, {0.5f, 0.5f, 3.5f}}, {0, {0.5f, 0.5f, 3.5f}}, {2, {0.0f, 0.0f, 3.5f}}};
  for (const Case& c : cases) {
    SetUp();
    SetView(c.view);
    EnterState(PLAYSTATE_PITCH_SETUP);
    Run(GAMECAM_PITCH);
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    Heading(45.0f);
    gBall.launchElevation = 5.0f * kDeg;
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    gBall.position = Vec3{3.0f, 3.0f, 3.0f};
    Event(BALL_EVENT_LANDING, Vec3{60.0f, 60.0f, 0.0f});
    Run(GAMECAM_BATTED_BALL);
    ExpectNear(Target(), c.target, 1e-5f, "view " + std::to_string(c.view));
    EXPECT_NEAR(AngleDegrees(), 35.0f, 1e-4f);
    TearDown();
  }
}

TEST_F(BroadcastTest, BattedBallViewHandsTheHeldBallToTheFieldingView) {
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  Heading(45.0f);
  gBall.launchElevation = 30.0f * kDeg;
  Event(BALL_EVENT_LANDING, Vec3{200.0f, 200.0f, 0.0f});
  Ball_SetState(&gBall, BALL_STATE_HELD);
  Run(GAMECAM_BATTED_BALL);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_FIELDING);
}

// The fly-ball tests; each row breaks one condition of the all-true row.
TEST_F(BroadcastTest, FielderLowAndHighTests) {
  struct Case {
    const char* what;
    bool firstPerson;
    u8 state;
    f32 timeInState;
    bool runner;
    bool fieldingComputer;
    bool fielder;
    u8 catchKind;
    f32 fielderX;
    f32 ballZ;
    int low, high;
  };
  const Case cases[] = {
      // what                       fp     state                     time  runner comp  fielder catch x    ballZ low high
      {"low holds", false, PLAYSTATE_BALL_IN_FLIGHT, 1.5f, false, true, true, 2, 80.0f, 20.0f, 1, 0},
      {"low: too soon", false, PLAYSTATE_BALL_IN_FLIGHT, 1.4f, false, true, true, 2, 80.0f, 20.0f, 0, 0},
      {"low: landed", false, PLAYSTATE_LANDED_FAIR, 1.5f, false, true, true, 2, 80.0f, 20.0f, 0, 0},
      {"low: first person", true, PLAYSTATE_BALL_IN_FLIGHT, 1.5f, false, true, true, 2, 80.0f, 20.0f, 0, 0},
      {"low: a runner on", false, PLAYSTATE_BALL_IN_FLIGHT, 1.5f, true, true, true, 2, 80.0f, 20.0f, 0, 0},
      {"low: ball low", false, PLAYSTATE_BALL_IN_FLIGHT, 1.5f, false, true, true, 2, 80.0f, 19.9f, 0, 0},
      {"no ball fielder", false, PLAYSTATE_BALL_IN_FLIGHT, 1.5f, false, true, false, 2, 80.0f, 20.0f, 0, 0},
      {"high holds", false, PLAYSTATE_LANDED_FAIR, 0.0f, false, false, true, 4, 80.0f, 20.0f, 0, 1},
      {"high: runner, computer", false, PLAYSTATE_LANDED_FAIR, 0.0f, true, true, true, 4, 80.0f, 20.0f, 0, 1},
      {"high: runner, user", false, PLAYSTATE_LANDED_FAIR, 0.0f, true, false, true, 4, 80.0f, 20.0f, 0, 0},
      {"high: behind the plate", false, PLAYSTATE_LANDED_FAIR, 0.0f, false, true, true, 4, -10.5f, 20.0f, 0, 0},
      {"high: ball low", false, PLAYSTATE_LANDED_FAIR, 0.0f, false, true, true, 4, 80.0f, 19.9f, 0, 0},
      {"high: catch state 2", false, PLAYSTATE_LANDED_FAIR, 0.0f, false, true, true, 2, 80.0f, 20.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    SetFirstPerson(c.firstPerson);
    SetComputer(FieldingTeam, c.fieldingComputer);
    EnterState(c.state);
    gGame.timeInState = c.timeInState;
    if (c.runner) Runner(FIELDSLOT_RUNNER_FIRST, 89.0f, 1.0f);
    if (c.fielder) {
      Fielder(FIELDSLOT_SHORTSTOP, c.fielderX, 100.0f, 0.0f)->fielder->catchKind = c.catchKind;
      gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
    }
    gBall.position = Vec3{80.0f, 100.0f, c.ballZ};
    EXPECT_EQ(GameCam_IsFielderLow(), c.low) << c.what;
    EXPECT_EQ(GameCam_IsFielderHigh(), c.high) << c.what;
    TearDown();
  }
}

TEST_F(BroadcastTest, FielderUnderAFlyTakesTheLowOrHighViewAtOnceFromTheBooth) {
  struct Case {
    u8 catchKind;
    i32 mode;
    f32 height;  // ft above the fielder
    f32 zoom;    // degrees at 100 ft
  };
  const Case cases[] = {{2, GAMECAM_FIELDER_LOW, 4.0f, 9.0f}, {4, GAMECAM_FIELDER_HIGH, 7.5f, 12.0f}};
  for (const Case& c : cases) {
    SetUp();
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    gGame.timeInState = 2.0f;
    Heading(45.0f);
    gBall.launchElevation = 40.0f * kDeg;
    Event(BALL_EVENT_LANDING, Vec3{180.0f, 180.0f, 0.0f});
    Fielder(FIELDSLOT_CENTER_FIELD, 180.0f, 180.0f, 0.0f)->fielder->catchKind = c.catchKind;
    gPlayState.ballFielder = FIELDSLOT_CENTER_FIELD;
    gBall.position = Vec3{150.0f, 150.0f, 60.0f};
    Run(GAMECAM_BATTED_BALL);
    EXPECT_EQ(GameCam_GetMode(), c.mode);
    const Vec3 target{180.0f, 180.0f, c.height};
    ExpectNear(Target(), target, 1e-4f, "target");
    ExpectNear(Eye(), Spot(0), 1e-4f, "eye");
    EXPECT_NEAR(GameCam_GetViewAngle(), c.zoom * kDeg * 100.0f / Vec3_Distance(Spot(0), target), 1e-6f);
    // Off the live play states the view gives way to the play-over view.
    EnterState(PLAYSTATE_FOUL);
    Updates(1);
    EXPECT_EQ(GameCam_GetMode(), GAMECAM_PLAY_OVER);
    TearDown();
  }
}

// ---- The ground-ball view ----

TEST_F(BroadcastTest, GroundBallHeadingPicksTheFirstRowWhoseLimitIsNotBelowIt) {
  struct Case {
    f32 heading;  // degrees
    i32 row;
    i32 spot;
    f32 angle;    // the row's start angle
  };
  const Case cases[] = {
      {0.0f, 0, 6, 30.0f},   {45.0f, 0, 6, 30.0f},   {45.5f, 1, 5, 30.0f},  {95.0f, 1, 5, 30.0f},
      {135.0f, 2, 3, 30.0f}, {136.0f, 3, 8, 23.0f},  {225.0f, 3, 8, 23.0f}, {226.0f, 4, 9, 23.0f},
      {315.0f, 4, 9, 23.0f}, {355.0f, 5, 4, 30.0f},  {356.0f, 6, 6, 30.0f}, {-10.0f, 5, 4, 30.0f},
      {-4.0f, 6, 6, 30.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    EnterState(PLAYSTATE_LANDED_FAIR);
    Heading(c.heading);
    gBall.position = Vec3{40.0f, 30.0f, 1.0f};
    Run(GAMECAM_GROUND_BALL);
    EXPECT_EQ(GameCam_GetGroundBallRow(), c.row) << c.heading;
    ExpectNear(Eye(), Spot(c.spot), 1e-4f, "heading " + std::to_string(c.heading));
    EXPECT_NEAR(AngleDegrees(), c.angle, 1e-4f) << c.heading;
    ExpectNear(Target(), Vec3{32.0f, 24.0f, 0.8f}, 1e-5f, "target");
    TearDown();
  }
}

TEST_F(BroadcastTest, GroundBallAngleNeverFallsBelowHalfItsStart) {
  struct Case {
    f32 heading;
    f32 start;
    f32 change;  // per update
  };
  const Case cases[] = {{10.0f, 30.0f, -0.1f}, {180.0f, 23.0f, -0.075f}};
  for (const Case& c : cases) {
    SetUp();
    EnterState(PLAYSTATE_LANDED_FAIR);
    Heading(c.heading);
    gBall.position = Vec3{40.0f, 30.0f, 1.0f};
    Run(GAMECAM_GROUND_BALL, 2);
    EXPECT_NEAR(AngleDegrees(), c.start + c.change, 1e-3f) << c.heading;
    f32 lowest = AngleDegrees();
    for (int i = 0; i < 600; ++i) {
      Updates(1);
      lowest = std::fmin(lowest, AngleDegrees());
    }
    EXPECT_GE(lowest, 0.5f * c.start - 1e-4f) << c.heading;
    EXPECT_NEAR(AngleDegrees(), 0.5f * c.start, 1e-4f) << c.heading;
    TearDown();
  }
}

// ---- Foul into the stands ----

// The low point of a foul lies 40 ft behind the first-base line's
// extension; each probe in turn finds field ground and the ball is not in
// the stands; with none it is.
TEST_F(BroadcastTest, FoulIntoTheStandsNeedsAllEightProbesOffTheField) {
  static constexpr f32 kProbes[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  const Vec3 low{-60.0f, 40.0f, 4.0f};
  for (int k = -1; k < 8; ++k) {
    SetUp();
    Polygons world;
    if (k >= 0) {
      const f32 x = low.x + 10.0f * kProbes[k][0], y = low.y + 10.0f * kProbes[k][1];
      world.push_back({STADIUM_SURFACE_DIRT, {{x - 2, y - 2, 0}, {x + 2, y - 2, 0}, {x, y + 2, 0}}});
    }
    world.push_back({STADIUM_SURFACE_CROWD, {{-200, -200, 10}, {-30, -200, 10}, {-30, -190, 10}}});
    UseWorld(MarkerWorld(world));
    Event(BALL_EVENT_BELOW_4FT, low);
    EXPECT_EQ(GameCam_IsFoulIntoStands(), k < 0 ? 1 : 0) << "ground under probe " << k;
    TearDown();
  }
}

TEST_F(BroadcastTest, FoulIntoTheStandsNeedsAPredictedLowPointBehindTheLines) {
  struct Case {
    bool predicted;
    Vec3 low;
    int into;
  };
  const Case cases[] = {
      {true, {-60.0f, 40.0f, 4.0f}, 1},  {true, {40.0f, -60.0f, 4.0f}, 1}, {true, {-19.9f, -19.9f, 4.0f}, 0},
      {false, {-60.0f, 40.0f, 4.0f}, 0}, {true, {-20.0f, 40.0f, 4.0f}, 0},
  };
  UseWorld(MarkerWorld({}));
  for (const Case& c : cases) {
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    gBallEvents[BALL_EVENT_BELOW_4FT].point = c.low;
    gBallEvents[BALL_EVENT_BELOW_4FT].state = c.predicted ? BALL_EVENT_EXACT : BALL_EVENT_EMPTY;
    EXPECT_EQ(GameCam_IsFoulIntoStands(), c.into) << c.low.x << ", " << c.low.y;
  }
}

// The ground-ball view calls a foul into the stands at once, after 2 s in
// the view, unless the ball is over fair ground.
TEST_F(BroadcastTest, GroundBallViewCallsTheFoulIntoTheStands) {
  struct Case {
    int updates;
    u8 state;
    Vec3 ball;
    bool called;
  };
  const Case cases[] = {
      {115, PLAYSTATE_BALL_IN_FLIGHT, {-30.0f, 20.0f, 30.0f}, false},  // under 2 s in the view
      {125, PLAYSTATE_BALL_IN_FLIGHT, {-30.0f, 20.0f, 30.0f}, true},
      {125, PLAYSTATE_BALL_IN_FLIGHT, {10.0f, 20.0f, 30.0f}, false},   // over fair ground
      {125, PLAYSTATE_BALL_IN_FLIGHT, {10.0f, 20.0f, 1.0f}, true},     // not above 1 ft
      {125, PLAYSTATE_LANDED_FAIR, {-30.0f, 20.0f, 30.0f}, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Heading(150.0f);
    Event(BALL_EVENT_BELOW_4FT, Vec3{-60.0f, 40.0f, 4.0f});
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    gBall.position = c.ball;
    EnterState(c.state);
    gGame.strikes = 2;
    GameCam_SetMode(GAMECAM_GROUND_BALL);
    for (int i = 0; i < c.updates; ++i) {
      Updates(1);
      gGame.timeInState += kStep;
    }
    EXPECT_EQ(gGame.requestedPlayState == PLAYSTATE_FOUL, c.called) << c.updates << " updates";
    TearDown();
  }
}

// ---- The home-run view ----

TEST_F(BroadcastTest, HomeRunAngleIs25DegreesUpTo200FtAnd7Point5From550) {
  struct Case {
    f32 heading;
    f32 distance;  // of the ball from the eye
    f32 angle;
  };
  const Case cases[] = {
      {30.0f, 150.0f, 25.0f},    {30.0f, 200.0f, 25.0f}, {30.0f, 287.5f, 22.8125f},  // eased in
      {30.0f, 375.0f, 16.25f},   {30.0f, 462.5f, 9.6875f}, {30.0f, 550.0f, 7.5f},     // eased out
      {60.0f, 600.0f, 7.5f},
  };
  for (const Case& c : cases) {
    SetUp();
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    Heading(c.heading);
    const Vec3 eye = c.heading > 45.0f ? Vec3{-100.0f, 50.0f, 50.0f} : Vec3{50.0f, -100.0f, 50.0f};
    gBall.position = Vec3{eye.x + c.distance * 0.6f, eye.y + c.distance * 0.8f, eye.z};
    Run(GAMECAM_HOME_RUN);
    ExpectNear(Eye(), eye, 1e-5f, "eye");
    const Vec3& b = gBall.position;
    ExpectNear(Target(), Vec3{0.85f * b.x, 0.85f * b.y, 0.75f * b.z}, 1e-3f, "target");
    EXPECT_NEAR(AngleDegrees(), c.angle, 1e-3f) << c.distance << " ft";
    TearDown();
  }
}

// In play state 20 the view follows a ghost of the ball that flies on,
// slowing, until it reaches the ground, whatever the real ball does.
TEST_F(BroadcastTest, HomeRunViewFollowsTheGhostBallInPlayState20) {
  EnterState(PLAYSTATE_HOME_RUN);
  Heading(30.0f);
  Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
  gBall.position = Vec3{350.0f, 150.0f, 30.0f};
  Ball_SetVelocity(&gBall, Vec3{60.0f, 20.0f, 5.0f}, 0);
  Run(GAMECAM_HOME_RUN);
  EXPECT_NEAR(Target().x, 0.85f * 350.0f, 1e-3f);
  f32 last = Target().x;
  Updates(1);
  const f32 first = Target().x - last;
  EXPECT_GT(first, 0.85f * 0.9f);  // a sixtieth of a second at 60 ft/s, less the drag
  EXPECT_LT(first, 0.85f * 1.0f);
  last = Target().x;
  Updates(1);
  // The ghost slows by 2.5 % a step beyond the drag's 0.1 %.
  EXPECT_NEAR((Target().x - last) / first, 0.975f * 0.999f, 2e-3f);
  // The ghost comes down and stays there.
  Updates(300);
  last = Target().x;
  EXPECT_LE(Target().z, 0.0f);
  Updates(5);
  EXPECT_EQ(Target().x, last);
  // The real ball never moved.
  EXPECT_EQ(gBall.position.x, 350.0f);
  // The next home run, its view started in play state 20, has a new ghost.
  gBall.position = Vec3{300.0f, 200.0f, 40.0f};
  Run(GAMECAM_HOME_RUN);
  ExpectNear(Target(), Vec3{0.85f * 300.0f, 0.85f * 200.0f, 0.75f * 40.0f}, 1e-3f, "second home run");
}

// ---- Steals and pick-offs ----

// The steal test; each row breaks one condition of the first two rows.
TEST_F(BroadcastTest, StealTestDrawsOnlyWhenEveryConditionHolds) {
  struct Case {
    const char* what;
    bool first, second, third;  // runners on
    bool stealing;
    i32 runningTo;  // of the stealer
    i32 throwBase;
    i32 holder;     // field slot
    i32 balls, outs;
    int steal;
  };
  const Case cases[] = {
      // what                       1st    2nd    3rd    steal  to throw holder balls outs result
      {"steal of second", true, false, false, true, 2, 2, 1, 3, 2, 1},
      {"steal of third", false, true, false, true, 3, 3, 1, 0, 0, 1},
      {"not stealing", true, false, false, false, 2, 2, 1, 0, 0, 0},
      {"runner on third too", true, false, true, true, 2, 2, 1, 0, 0, 0},
      {"throw to third", true, false, false, true, 2, 3, 1, 0, 0, 0},
      {"going back", true, false, false, true, 1, 2, 1, 0, 0, 0},
      {"pitcher throws", true, false, false, true, 2, 2, 0, 0, 0, 0},
      {"four balls", true, false, false, true, 2, 2, 1, 4, 0, 0},
      {"three outs", true, false, false, true, 2, 2, 1, 0, 3, 0},
      {"third: throw to second", false, true, false, true, 3, 2, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Fielder(FIELDSLOT_PITCHER, 42.78f, 42.78f, 0.0f);
    Fielder(FIELDSLOT_CATCHER, -3.0f, -3.0f, 0.0f);
    const bool ons[3] = {c.first, c.second, c.third};
    for (i32 k = 0; k < 3; ++k) {
      if (!ons[k]) continue;
      PlayerBaserunner* r = Runner(FIELDSLOT_RUNNER_FIRST + k, 50.0f, 50.0f)->runner;
      r->lastBase = static_cast<u8>(k + 1);
      r->runningTo = static_cast<u8>(k + 1);
      r->baseOn = static_cast<u8>(k + 1);
    }
    const i32 stealer = c.first ? FIELDSLOT_RUNNER_FIRST : FIELDSLOT_RUNNER_SECOND;
    PlayerBaserunner* r = FieldSlot_GetPlayer(stealer)->runner;
    r->stealFlags[0] = c.stealing ? 1 : 0;
    r->baseOn = 0;
    r->runningTo = static_cast<u8>(c.runningTo);
    gPlayState.throwTargetBase = static_cast<u8>(c.throwBase);
    gBall.holder = FieldSlot_GetPlayer(c.holder);
    gGame.balls = c.balls;
    gGame.outs = c.outs;
    int got = -1;
    InStep([&] { got = GameCam_IsStealThrow(); });
    EXPECT_EQ(got, c.steal) << c.what;
    EXPECT_EQ(CountDraws("GameCam", 3104), c.steal) << c.what;
    TearDown();
  }
}

TEST_F(BroadcastTest, StealAndPickoffViewsKeepTheirBaseAndAimAtIt) {
  struct Case {
    i32 mode;
    i32 throwBase;
    Vec3 target;
    i32 spot;
    f32 angle;    // degrees at the first update
    f32 second;   // at the second
  };
  const Case cases[] = {
      // mode            base target                  spot angle second
      {GAMECAM_STEAL, 2, {90.0f, 87.0f, 1.5f}, 0, 5.0f, 5.0f},
      {GAMECAM_PICKOFF, 1, {85.0f, 5.0f, 3.0f}, 4, 15.0f, 15.0f * 0.98f},
      {GAMECAM_PICKOFF, 2, {82.5f, 94.1f, 6.32f}, 7, 4.73f, 4.73f},
      {GAMECAM_PICKOFF, 3, {5.0f, 85.0f, 3.0f}, 3, 15.0f, 15.0f * 0.98f},
  };
  for (const Case& c : cases) {
    SetUp();
    EnterState(PLAYSTATE_THROW);
    gPlayState.throwTargetBase = static_cast<u8>(c.throwBase);
    GameCam_SetMode(c.mode);
    InStep([] { GameCam_Update(); });
    const std::string what = "mode " + std::to_string(c.mode) + " base " + std::to_string(c.throwBase);
    EXPECT_EQ(c.mode == GAMECAM_STEAL ? GameCam_GetStealBase() : GameCam_GetPickoffBase(), c.throwBase) << what;
    ExpectNear(Target(), c.target, 1e-5f, what);
    ExpectNear(Eye(), Spot(c.spot), 1e-5f, what);
    EXPECT_NEAR(AngleDegrees(), c.mode == GAMECAM_PICKOFF ? c.second : c.angle, 1e-3f) << what;
    EXPECT_EQ(CountDraws("GameCam", 877), c.mode == GAMECAM_STEAL ? 1 : 0) << what;
    // The memo outlives the throw: the base stays when the throw base clears.
    gPlayState.throwTargetBase = 0;
    Updates(1);
    EXPECT_EQ(c.mode == GAMECAM_STEAL ? GameCam_GetStealBase() : GameCam_GetPickoffBase(), c.throwBase) << what;
    TearDown();
  }
}

TEST_F(BroadcastTest, StealOfThirdTakesOneOfTwoViewsByTheDraw) {
  std::vector<i32> spots;
  for (i32 seed = 1; seed <= 12; ++seed) {
    SetUp();
    Game_SeedRandom(seed);
    EnterState(PLAYSTATE_THROW);
    gPlayState.throwTargetBase = 3;
    GameCam_SetMode(GAMECAM_STEAL);
    InStep([] { GameCam_Update(); });
    EXPECT_EQ(GameCam_GetStealBase(), 3);
    const bool dugout = Vec3_Distance(Eye(), Spot(2)) < 1e-4f;
    const bool line = Vec3_Distance(Eye(), Spot(5)) < 1e-4f;
    ASSERT_TRUE(dugout != line) << "seed " << seed;
    EXPECT_NEAR(AngleDegrees(), dugout ? 15.0f : 6.0f, 1e-4f);
    EXPECT_NEAR(Target().z, dugout ? 3.0f : 3.5f, 1e-5f);
    spots.push_back(dugout ? 2 : 5);
    TearDown();
  }
  EXPECT_NE(std::count(spots.begin(), spots.end(), 2), 0);
  EXPECT_NE(std::count(spots.begin(), spots.end(), 5), 0);
}

// ---- Plays watched by the camera ----

// Whole plays of the play layer, as the play fixture runs them with the
// sample disc's motions (catch and throw events fire), the catch tables
// measured and both sides under computer control; the camera updates once
// after each step and the modes it passes through are kept.
class CameraPlayTest : public WholePlayTest {
 protected:
  void SetUp() override {
    WholePlayTest::SetUp();
    Game_SeedRandom(1);
    GameCam_ResetBroadcast();
    GameCam_SetMode(GAMECAM_NONE);
    Camera_Set(GameCam_GetCamera(), Vec3{-18.0f, -18.0f, 6.5f}, Vec3{42.0f, 42.0f, 5.5f}, 0.0f, 0.8726646f);
    modes_.clear();
  }
  void TearDown() override {
    GameCam_SetMode(GAMECAM_NONE);
    WholePlayTest::TearDown();
  }
  // The pitch is set up and seen by the pitch view; then the bat meets the
  // ball (heading and elevation in degrees, ft/s).
  void PitchAndHit(f32 heading, f32 elevation, f32 speed) {
    EnterState(PLAYSTATE_PITCH_SETUP);
    GameCam_SetMode(GAMECAM_PITCH);
    CameraStep();
    Hit(heading, elevation, speed);
  }
  // One camera update inside a step; a new mode is added to the list.
  void CameraStep() {
    InStep([] { GameCam_Update(); });
    const i32 mode = GameCam_GetMode();
    if (modes_.empty() || modes_.back() != mode) modes_.push_back(mode);
  }
  // n steps of the play, the camera after each.
  void Play(int n) {
    for (int i = 0; i < n; ++i) {
      Steps(1);
      CameraStep();
    }
  }
  std::string Modes() const {
    std::string out;
    for (i32 m : modes_) {
      if (!out.empty()) out += ' ';
      out += std::to_string(m);
    }
    return out;
  }

  std::vector<i32> modes_;
};

// A grounder to short, fielded and thrown to first: the pitch view, the
// batted ball, the shortstop with the ball, the throw, the ball arriving,
// the first baseman with the ball.
TEST_F(CameraPlayTest, AGrounderToShortThrownToFirst) {
  FieldersAtUsualSpots();
  BatterRunner();
  PitchAndHit(52.0f, -5.0f, 90.0f);
  for (int i = 0; i < 400 && gGame.outs == 0; ++i) Play(1);
  ASSERT_EQ(gGame.outs, 1) << "the batter-runner is out at first";
  Play(10);
  EXPECT_EQ(Modes(), "1 2 5 6 7 5");
}

// A foul popped up behind the plate into the stands of a real ballpark:
// the pitch view, the batted ball, the ground-ball view from a camera spot,
// which calls the foul at once.
TEST_F(CameraPlayTest, AFoulIntoTheStandsIsCalledFromTheGroundBallView) {
  UsePark("riverside");
  FieldersAtUsualSpots();
  BatterRunner();
  PitchAndHit(-120.0f, 60.0f, 90.0f);
  ASSERT_EQ(GameCam_IsFoulIntoStands(), 1) << "the low point lies in the stands";
  bool called = false;
  int steps = 0;
  for (; steps < 400 && !called; ++steps) {
    Play(1);
    called = gGame.playState == PLAYSTATE_FOUL || gGame.requestedPlayState == PLAYSTATE_FOUL;
  }
  EXPECT_TRUE(called);
  // Called by the view at its first update past 2 s (after a step of the
  // batted-ball view and the step that hands over), the ball still high in
  // the air, not when it comes down among the seats.
  EXPECT_EQ(steps, 124) << "ball at " << gBall.position.z << " ft";
  EXPECT_GT(gBall.position.z, 20.0f);
  EXPECT_EQ(Modes(), "1 2 4");
}

}  // namespace
