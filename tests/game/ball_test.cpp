// The ball record and its flight step: lift, break, drag, the setters, the
// per-step update, the held ball, the spin display and the strike zone.
#include <cmath>
#include <limits>

#include "camera/replay_view.h"
#include "game/ball_local.h"
#include "game_fixture.h"
#include "play/pitcher.h"
#include "play/pitchtrace.h"
#include "render/render.h"

namespace {

constexpr f32 T = BALL_STEP;  // s: one step at time scale 1

class BallTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ResetTraces();
    Traxa_ResetTrail(0.0f, 0.0f);
    Stadium_ResetBounceProbeCount();
  }
  // One pitch trace begun, empty.
  static void ResetTraces() {
    PitchTrace_Clear(&gPitchTraces);
    PitchTrace_Begin(&gPitchTraces);
  }
  static i32 TraceSamples() { return gPitchTraces.traces[0].sampleCount; }
  // A ball in flight at a point with a velocity, no spin, time scale 1.
  static Ball Flying(Vec3 position, Vec3 velocity) {
    Ball b{};
    Ball_Reset(&b);
    Ball_SetState(&b, BALL_STATE_IN_FLIGHT);
    b.position = position;
    Ball_SetVelocity(&b, velocity, 0);
    return b;
  }
};

TEST_F(BallTest, LiftCoefficientInterpolatesAndKeepsTheLastSlopeAbove230) {
  struct Case {
    f32 speed;  // ft/s
    f32 coefficient;
  };
  const Case cases[] = {
      {0.0f, 0.0f},      // first entry
      {5.0f, 0.03f},     // half-way 0 .. 0.06
      {80.0f, 0.36f},    // the peak
      {130.0f, 0.13f},   // the trough
      {220.0f, 0.47f},   // index 22, fraction 0
      {230.0f, 0.50f},   // index capped at 22, fraction 1
      {250.0f, 0.56f},   // 0.47 + 3 x 0.03: the slope continues
  };
  for (const Case& c : cases) EXPECT_NEAR(Ball_GetLiftCoefficient(c.speed), c.coefficient, 1e-6f) << c.speed;
}

TEST_F(BallTest, LiftActsAcrossTheSpinAxis) {
  // 220 ft/s along +x, 10 ft up, spin 10 about +z: coefficient 0.47; lift
  // = 0.47 x (1/60 x 10) = 0.0783333 along z x x = +y; then drag 0.999.
  Ball b = Flying({0, 0, 10}, {220, 0, 0});
  b.spin = 10.0f;
  b.liftFactor = 1.0f;
  b.spinAxis = {0, 0, 1};
  Ball_Integrate(&b, 0, 1, 0, T);
  EXPECT_NEAR(b.liftAcceleration, 0.0783333f, 1e-6f);
  EXPECT_FLOAT_EQ(b.liftDirection.y, 1.0f);
  EXPECT_NEAR(b.velocity.y, 0.0783333f * 0.999f, 1e-6f);
  EXPECT_NEAR(b.velocity.x, 220.0f * 0.999f, 1e-4f);
}

TEST_F(BallTest, ABallRestingOnTheGroundFeelsGravityOnly) {
  // At exactly the ball radius: no lift, no break, no drag.
  Ball b = Flying({50, 0, BALL_RADIUS}, {10, 0, 0});
  b.spin = 50.0f;
  b.liftFactor = 1.0f;
  b.spinAxis = {0, 0, 1};
  b.breakA = {5, 5, 5};
  b.breakB = {5, 5, 5};
  Ball_Integrate(&b, 0, 1, 0, T);
  EXPECT_EQ(b.velocity.x, 10.0f);
  EXPECT_EQ(b.velocity.y, 0.0f);
  EXPECT_EQ(b.velocity.z, BALL_GRAVITY * T);
  EXPECT_EQ(b.position.z, BALL_RADIUS + BALL_GRAVITY * T * T);
}

TEST_F(BallTest, PitchBreakByDistanceFromHome) {
  // A resting pitch (no speed, no spin) 5 ft up at r ft along +x, one step:
  // v.x = (break term) x (1 - 0.06 / 60). A = (1, 0, 0), B = (10, 0, 0).
  const f64 t = T, drag = 1.0 - 0.06 * t;
  struct Case {
    const char* what;
    f32 r;
    Vec3 a, b;
    f64 vx;
  };
  const Case cases[] = {
      {"beyond 45: -0.45 A", 50, {1, 0, 0}, {10, 0, 0}, -0.45 * t * drag},
      {"at 45: -0.45 A", 45, {1, 0, 0}, {10, 0, 0}, -0.45 * t * drag},
      {"35-45: B", 40, {1, 0, 0}, {10, 0, 0}, 10 * t * drag},
      {"at 35: B", 35, {1, 0, 0}, {10, 0, 0}, 10 * t * drag},
      {"15-35: -0.75 B", 20, {1, 0, 0}, {10, 0, 0}, -7.5 * t * drag},
      {"at 15: -0.75 B", 15, {1, 0, 0}, {10, 0, 0}, -7.5 * t * drag},
      {"below 15: A", 10, {1, 0, 0}, {10, 0, 0}, 1 * t * drag},
      {"A alone near the mound", 50, {1, 0, 0}, {0, 0, 0}, -0.45 * t * drag},
      {"A alone in the middle", 40, {1, 0, 0}, {0, 0, 0}, 0},
      {"A alone, 15-35", 20, {1, 0, 0}, {0, 0, 0}, 0},
      {"A alone near the plate", 10, {1, 0, 0}, {0, 0, 0}, 1 * t * drag},
      {"no A: no break at all", 40, {0, 0, 0}, {10, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    Ball b = Flying({c.r, 0, 5}, {0, 0, 0});
    b.breakA = c.a;
    b.breakB = c.b;
    Ball_Integrate(&b, 0, 1, 0, T);
    EXPECT_NEAR(b.velocity.x, c.vx, 1e-7) << c.what;
    EXPECT_NEAR(b.velocity.z, BALL_GRAVITY * t * drag, 1e-6) << c.what;
  }
}

TEST_F(BallTest, DragAndPositionUseTheNewVelocity) {
  // 100 ft/s along +x at 100 ft: v = (100, 0, -32.174 / 60) x 0.999;
  // the position moves by the new velocity x 1/60.
  Ball b = Flying({0, 0, 100}, {100, 0, 0});
  Ball_Integrate(&b, 0, 1, 0, T);
  EXPECT_NEAR(b.velocity.x, 99.9f, 1e-4f);
  EXPECT_NEAR(b.velocity.z, -0.5362333f * 0.999f, 1e-6f);
  EXPECT_NEAR(b.position.x, 99.9f / 60.0f, 1e-5f);
  EXPECT_EQ(b.previousPosition.z, 100.0f);
  // The time scale scales the step: half the time, half the gravity.
  Ball h = Flying({0, 0, 100}, {0, 0, 0});
  h.timeScale = 0.5f;
  Ball_Integrate(&h, 0, 1, 0, T);
  EXPECT_NEAR(h.velocity.z, BALL_GRAVITY * T * 0.5f * (1.0f - 0.03f * T), 1e-6f);
}

TEST_F(BallTest, RealStepsKeepTheDistanceFromHomeAndFeedThePitchTrace) {
  struct Case {
    int pathMode;
    u8 playState;
    f32 distance;   // expected
    i32 samples;    // pitch-trace samples
  };
  const Case cases[] = {
      {0, PLAYSTATE_RELEASED, 5.0f, 1},        // real step of a pitch: (3, 4) from home
      {0, PLAYSTATE_BALL_IN_FLIGHT, 5.0f, 0},  // real step, no pitch
      {1, PLAYSTATE_RELEASED, 0.0f, 0},        // path steps leave both alone
  };
  for (const Case& c : cases) {
    ResetTraces();
    EnterState(c.playState);
    Ball b = Flying({3.0f - 0.6f / 60.0f, 4, 50}, {0.6f, 0, 0});
    Ball_Integrate(&b, 1, c.pathMode, 0, T);
    EXPECT_NEAR(b.distanceFromHome, c.distance, 1e-4f);
    EXPECT_EQ(TraceSamples(), c.samples);
  }
  // The probe runs only in path mode when asked.
  Stadium_ResetBounceProbeCount();
  Ball b = Flying({0, 0, 50}, {1, 0, 0});
  Ball_Integrate(&b, 1, 0, 0, T);
  Ball_Integrate(&b, 0, 1, 0, T);
  EXPECT_EQ(Stadium_GetBounceProbeCount(), 0);
  Ball_Integrate(&b, 1, 1, 0, T);
  EXPECT_EQ(Stadium_GetBounceProbeCount(), 1);
}

TEST_F(BallTest, SetVelocityAndItsDerivedFields) {
  Ball b{};
  // (3, 4, 12): speed 13, horizontal 5, direction (3, 4, 12) / 13.
  Ball_SetVelocity(&b, {3, 4, 12}, 0);
  EXPECT_FLOAT_EQ(b.speed, 13.0f);
  EXPECT_FLOAT_EQ(b.horizontalSpeed, 5.0f);
  EXPECT_FLOAT_EQ(b.speedMph, 13.0f * 0.6818182f);
  EXPECT_FLOAT_EQ(b.horizontalSpeedMph, 5.0f * 0.6818182f);
  EXPECT_FLOAT_EQ(b.direction.z, 12.0f / 13.0f);
  // keepDerived: speed and direction change, the horizontal speed and both
  // mph values stay.
  Ball_SetVelocity(&b, {6, 8, 0}, 1);
  EXPECT_FLOAT_EQ(b.speed, 10.0f);
  EXPECT_FLOAT_EQ(b.direction.x, 0.6f);
  EXPECT_FLOAT_EQ(b.horizontalSpeed, 5.0f);
  EXPECT_FLOAT_EQ(b.speedMph, 13.0f * 0.6818182f);
  EXPECT_FLOAT_EQ(b.horizontalSpeedMph, 5.0f * 0.6818182f);
  // Zero velocity: direction (0, 0, 0), no division.
  Ball_PlaceAt(&b, {1, 2, 3});
  EXPECT_EQ(b.speed, 0.0f);
  EXPECT_EQ(b.direction.x, 0.0f);
  EXPECT_EQ(b.direction.y, 0.0f);
  EXPECT_EQ(b.direction.z, 0.0f);
  EXPECT_EQ(b.position.z, 3.0f);
}

TEST_F(BallTest, ResetAndResetFlight) {
  Ball b{};
  b.state = BALL_STATE_IN_FLIGHT;
  b.spin = b.spinRate = b.spinRateChange = b.liftFactor = 2.0f;
  b.breakA = b.breakB = {1, 1, 1};
  b.timeScale = 0.3f;
  b.zoneU = 3.0f;
  Ball_ResetFlight(&b, 0);
  EXPECT_EQ(b.spin, 2.0f);
  EXPECT_EQ(b.breakA.x, 0.0f);
  EXPECT_EQ(b.timeScale, 1.0f);
  Ball_ResetFlight(&b, 1);
  EXPECT_EQ(b.spin + b.spinRate + b.spinRateChange + b.liftFactor, 0.0f);
  Ball_Reset(&b);
  EXPECT_EQ(b.state, BALL_STATE_DEAD);
  EXPECT_EQ(b.direction.x, 1.0f);
  EXPECT_EQ(b.zoneU, 3.0f);  // not the reset's
}

TEST_F(BallTest, UpdateByState) {
  // A dead ball: frozen, time too. A flying ball: moves, and its time in
  // state grows by the unscaled step.
  Ball b = Flying({0, 0, 10}, {10, 0, 0});
  Ball_SetState(&b, BALL_STATE_DEAD);
  b.timeInState = 1.5f;
  Ball_Update(&b, T);
  EXPECT_EQ(b.timeInState, 1.5f);
  EXPECT_EQ(b.position.x, 0.0f);
  Ball_SetState(&b, BALL_STATE_IN_FLIGHT);
  b.timeScale = 0.25f;
  Ball_Update(&b, T);
  EXPECT_EQ(b.timeInState, T);
  EXPECT_GT(b.position.x, 0.0f);
}

TEST_F(BallTest, AHeldBallFollowsTheHand) {
  CharBody* body = CharTest_Create(1, 0, 0);
  body->position[0] = 10.0f;
  body->position[1] = 20.0f;
  Player* holder = PlaceInSlot(3, body);
  const f32 nan = std::numeric_limits<f32>::quiet_NaN();
  struct Case {
    Vec3 offset;
    Vec3 expect;
  };
  const Case cases[] = {
      {{1, 0, 5}, {11, 20, 5}},    // the hand
      {{nan, 0, 5}, {10, 20, 4}},  // not a number: the character's x, y at 4 ft
      {{0, 0, nan}, {10, 20, 4}},
  };
  for (const Case& c : cases) {
    CharTest_SetBone(body, CHAR_BONE_GLOVE_HAND, 10.0f + c.offset.x, 20.0f + c.offset.y, c.offset.z);
    Ball b = Flying({0, 0, 0}, {50, 0, 0});
    Ball_GiveToPlayer(&b, holder);
    EXPECT_EQ(b.state, BALL_STATE_HELD);
    EXPECT_EQ(b.holder, holder);
    EXPECT_FLOAT_EQ(b.catchSpeedMph, 50.0f * 0.6818182f);
    b.displayAngles[BALL_ANGLE_HEADING] = 1.0f;
    b.bunt = 1;
    Ball_Update(&b, T);
    EXPECT_EQ(b.position.x, c.expect.x);
    EXPECT_EQ(b.position.y, c.expect.y);
    EXPECT_EQ(b.position.z, c.expect.z);
    EXPECT_EQ(b.speed, 0.0f);
    EXPECT_EQ(b.displayAngles[BALL_ANGLE_HEADING], 0.0f);
    EXPECT_EQ(b.bunt, 0u);
  }
}

TEST_F(BallTest, SpinDisplayModesByPitchKindAndHand) {
  struct Case {
    u8 playState;
    i32 kind;
    int left;
    i32 mode;
    f32 rate;
  };
  const Case cases[] = {
      {PLAYSTATE_RELEASED, 0, 0, 0, 1.0f},  {PLAYSTATE_RELEASED, 1, 0, 4, 1.0f},
      {PLAYSTATE_RELEASED, 1, 1, 4, -1.0f}, {PLAYSTATE_RELEASED, 2, 0, 2, 1.0f},
      {PLAYSTATE_RELEASED, 2, 1, 3, 1.0f},  {PLAYSTATE_RELEASED, 3, 0, 1, 0.8f},
      {PLAYSTATE_RELEASED, 4, 0, 4, -1.0f}, {PLAYSTATE_RELEASED, 4, 1, 4, 1.0f},
      {PLAYSTATE_RELEASED, 5, 1, 1, 0.1f},  {PLAYSTATE_RELEASED, 6, 0, 1, 1.0f},
      {PLAYSTATE_RELEASED, 7, 1, 1, 1.0f},  {PLAYSTATE_RELEASED, 8, 0, 1, 1.0f},
      {PLAYSTATE_RELEASED, 9, 0, 0, 1.0f},  // any other kind
      {PLAYSTATE_LANDED_FAIR, 3, 0, 5, 4.0f},  // 0.1 x 40 ft/s
      {PLAYSTATE_BALL_IN_FLIGHT, 3, 1, 0, 0.5f},
  };
  for (const Case& c : cases) {
    i32 mode = -1;
    f32 rate = 0.0f;
    Ball_ChooseSpinDisplay(c.playState, c.kind, c.left, 40.0f, &mode, &rate);
    EXPECT_EQ(mode, c.mode) << int(c.playState) << " kind " << c.kind << " left " << c.left;
    EXPECT_FLOAT_EQ(rate, c.rate) << int(c.playState) << " kind " << c.kind << " left " << c.left;
  }
}

TEST_F(BallTest, SpinDisplayTurnsTheModel) {
  // Mode 0 (play state 17, rate 0.5): tilt pi/2, roll - 100 x 0.5 x t,
  // heading along the direction (+y: pi/2). Mode 5 (state 18, 40 ft/s
  // horizontal): roll + 8.262813 x 4 x t. A held ball does not turn.
  Ball b = Flying({0, 0, 5}, {0, 40, 0});
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  Ball_UpdateSpinDisplay(&b, 0.1f);
  EXPECT_FLOAT_EQ(b.displayAngles[BALL_ANGLE_TILT], 1.5707964f);
  EXPECT_FLOAT_EQ(b.displayAngles[BALL_ANGLE_ROLL], -5.0f);
  EXPECT_FLOAT_EQ(b.displayAngles[BALL_ANGLE_HEADING], 1.5707964f);
  EnterState(PLAYSTATE_LANDED_FAIR);
  Ball_UpdateSpinDisplay(&b, 0.1f);
  EXPECT_NEAR(b.displayAngles[BALL_ANGLE_ROLL], -5.0f + 8.262813f * 4.0f * 0.1f, 1e-5f);
  Ball_SetState(&b, BALL_STATE_HELD);
  Ball_UpdateSpinDisplay(&b, 0.1f);
  EXPECT_NEAR(b.displayAngles[BALL_ANGLE_ROLL], -5.0f + 8.262813f * 4.0f * 0.1f, 1e-5f);
}

// ---- The strike zone ----

TEST_F(BallTest, StrikeZoneHeightsGrowTheZoneByAQuarterRadius) {
  Ball_SetStrikeZoneHeights(3.5f, 1.5f);
  EXPECT_FLOAT_EQ(Ball_GetStrikeZonePlanes()[0].point.z, 3.5f + 0.030256042f);
  EXPECT_FLOAT_EQ(Ball_GetStrikeZonePlanes()[1].point.z, 1.5f - 0.030256042f);
}

TEST_F(BallTest, CrossedStrikeZone) {
  Ball_SetStrikeZoneHeights(3.5f, 1.5f);  // top plane 3.530256, bottom 1.469744
  struct Case {
    const char* what;
    Vec3 previous, current;
    f32 distance;  // the ball's stored distance from home
    int crossed;
  };
  const Case cases[] = {
      {"inside now", {5, 5, 2.6f}, {0.5f, 0.5f, 2.5f}, 0.71f, 1},
      // From in front of the plate to behind it in one step: the front
      // plane's crossing (1.0214, 1.0214, 2.5) is inside the other six.
      {"between two steps", {1.6f, 1.6f, 2.5f}, {-0.5f, -0.5f, 2.5f}, 0.71f, 1},
      // 0.00074 ft above the top at the crossing: within 0.001.
      {"misses by 0.0007", {1.6f, 1.6f, 3.531f}, {-0.5f, -0.5f, 3.531f}, 0.71f, 1},
      // 0.0022 ft above the top: out.
      {"misses by 0.002", {1.6f, 1.6f, 3.5325f}, {-0.5f, -0.5f, 3.5325f}, 0.71f, 0},
      {"below the zone", {1.6f, 1.6f, 1.0f}, {-0.5f, -0.5f, 1.0f}, 0.71f, 0},
      {"wide of the plate", {3.0f, 0.2f, 2.5f}, {1.5f, -1.0f, 2.5f}, 1.8f, 0},
      {"inside but over 2 ft from home", {5, 5, 2.6f}, {0.5f, 0.5f, 2.5f}, 2.01f, 0},
  };
  for (const Case& c : cases) {
    Ball b{};
    b.previousPosition = c.previous;
    b.position = c.current;
    b.distanceFromHome = c.distance;
    EXPECT_EQ(Ball_CrossedStrikeZone(&b), c.crossed) << c.what;
  }
}

TEST_F(BallTest, CheckPitchAtPlateFindsTheExpectedCrossing) {
  Ball_SetStrikeZoneHeights(3.5f, 1.5f);
  Player* batter = PlaceInSlot(9, CharTest_Create(1, 0, 0));  // a batter is up
  batter->batter->zoneTop = 3.917f;
  batter->batter->zoneBottom = 1.833f;
  // At (3, 3, 2.5) going (-70, -50, -10): horizontal speed 86.0233; time to
  // x + y = 1: t = 5 x 0.7071 / 86.0233 = 0.0410995 s; expected point
  // (0.1230, 0.9450, 2.5 - 0.41100 - 1.11 t = 2.04338); u = 0.7071 x
  // (0.1230 - 0.9450) / 0.7083333 = -0.82054.
  Ball b = Flying({3, 3, 2.5f}, {-70, -50, -10});
  b.distanceFromHome = std::sqrt(18.0f);
  b.zoneU = b.zoneV = 3.0f;
  gGame.fullStep = 1;
  Ball_CheckPitchAtPlate(&b);
  EXPECT_NEAR(b.zoneU, -0.82054f, 2e-4f);
  const Vec3 expected{0.12304f, 0.94503f, 2.04338f};
  f32 u, v;
  Pitcher_WorldToZone(expected, &u, &v);
  EXPECT_NEAR(b.zoneV, v, 2e-4f);
  EXPECT_EQ(b.zoneTouched, 0u);  // 4.2 ft out: not yet in the zone
  EXPECT_EQ(Traxa_GetTrail()->count, 1);
  // No horizontal speed: no expected crossing; a slow-motion step adds no
  // Traxa point.
  Ball still = Flying({1.5f, 1.5f, 2.5f}, {0, 0, -10});
  still.distanceFromHome = 2.1f;
  still.zoneU = still.zoneV = 3.0f;
  gGame.fullStep = 0;
  Ball_CheckPitchAtPlate(&still);
  EXPECT_EQ(still.zoneU, 3.0f);
  EXPECT_EQ(still.zoneV, 3.0f);
  EXPECT_EQ(Traxa_GetTrail()->count, 1);
  // Inside the zone: the flag is set and stays set.
  Ball in = Flying({0.5f, 0.5f, 2.5f}, {-90, -90, 0});
  in.previousPosition = {2, 2, 2.5f};
  in.distanceFromHome = 0.71f;
  Ball_CheckPitchAtPlate(&in);
  EXPECT_EQ(in.zoneTouched, 1u);
  in.position = {-5, -5, 2.5f};
  in.distanceFromHome = 7.0f;
  Ball_CheckPitchAtPlate(&in);
  EXPECT_EQ(in.zoneTouched, 1u);
}

TEST_F(BallTest, TheGameBallStoresThePitchSpeedOnTheFirstFrame) {
  Ball_Reset(&gBall);
  Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
  gBall.position = {42, 42, 6};
  Ball_SetVelocity(&gBall, {-90, -90, -2}, 0);
  EnterState(PLAYSTATE_RELEASED);
  gGame.framesInState = 1;
  Ball_Update(&gBall, T);
  // The horizontal speed in mph after one step: 127.28 x 0.999 x 0.6818182.
  EXPECT_NEAR(gGame.pitchSpeed, 127.2792f * 0.999f * 0.6818182f, 1e-3f);
  EXPECT_GT(gBallPath.count, 1);  // the first frame started the prediction
  EXPECT_EQ(Ball_GetFramesToEvent(BALL_EVENT_APEX), -1);  // pitches have no apex
}

}  // namespace
