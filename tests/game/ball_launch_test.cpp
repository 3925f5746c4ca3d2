// Launches of the ball: the throw solver, a throw, a pitch, a batted ball,
// the bobble and the carom off a body.
#include <cmath>
#include <string>

#include "camera/replay_view.h"
#include "base/rand.h"
#include "game/ball_launch.h"
#include "game/ball_launch_local.h"
#include "game_fixture.h"
#include "play/pitchtrace.h"
#include "platform/sys.h"
#include "render/stadium.h"

namespace {

constexpr f32 DEG = 0.017453292f;

Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
f32 Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
f32 Len(const Vec3& v) { return std::sqrt(Dot(v, v)); }
Vec3 UnitOf(const Vec3& v) {
  f32 l = Len(v);
  return Vec3{v.x / l, v.y / l, v.z / l};
}

// Flies a copy of the ball (its spin, lift and break as they are) with the
// real flight step until it crosses the target's plane; the crossing point
// and the steps it took. -1 steps: no crossing within the cap.
struct Flight {
  Vec3 crossing;
  i32 steps;
};
Flight Fly(const Ball& from, const Vec3& velocity, const BallThrowTarget& target) {
  Ball b = from;
  b.previousPosition = b.position;
  Ball_SetVelocity(&b, velocity, 0);
  f32 dPrev = Dot(Sub(b.position, target.point), target.normal);
  for (i32 n = 1; n <= BALL_SOLVER_MAX_STEPS; ++n) {
    Ball_Integrate(&b, 0, 1, 0, BALL_STEP);
    f32 dCur = Dot(Sub(b.position, target.point), target.normal);
    if (dCur <= 0.0f) {
      f32 k = dPrev / (dPrev - dCur);
      const Vec3& p = b.previousPosition;
      return Flight{{p.x + (b.position.x - p.x) * k, p.y + (b.position.y - p.y) * k, p.z + (b.position.z - p.z) * k},
                    n};
    }
    dPrev = dCur;
  }
  return Flight{{}, -1};
}

class BallLaunchTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gGame.stepInProgress = 1;  // the bobble draws inside a step
    gGame.drawCount = 0;
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    GameTest::TearDown();
  }
  static Ball BallAt(Vec3 position) {
    Ball b{};
    Ball_Reset(&b);
    b.position = position;
    return b;
  }
  // A character of the test's own in a field slot, at a point.
  Player* Body(i32 slot, Vec3 at, u8 actionState = 1, u16 actionId = 0) {
    CharBody& c = bodies_[slot];
    c = CharBody{};
    c.kind = 1;
    c.active = 1;
    c.actionState = actionState;
    c.actionId = actionId;
    c.position[0] = at.x;
    c.position[1] = at.y;
    c.position[2] = at.z;
    c.scale = 1.0f;
    return PlaceInSlot(slot, &c);
  }
  CharBody bodies_[FIELDSLOT_COUNT]{};
};

TEST_F(BallLaunchTest, ThrowSolverEstimatesThenCorrectsToAQuarterFoot) {
  struct Case {
    Vec3 from, to;
    f32 speed;
  };
  const Case cases[] = {
      {{0, 0, 5}, {0, 100, 5}, 100.0f},        // the worked example
      {{250, 250, 6}, {90, 90, 5}, 130.0f},    // a long throw from deep centre to second
      {{90, 90, 5}, {0.6f, 0.6f, 4}, 110.0f},  // second to home
      {{-20, 10, 6}, {89.4f, 0.6f, 5}, 85.0f}, // a slow one from behind third
  };
  for (const Case& c : cases) {
    Ball b = BallAt(c.from);
    BallThrowTarget target{c.to, UnitOf(Sub(c.from, c.to))};
    BallSolverTrace trace{};
    i32 steps = Ball_SolveThrowVelocityTraced(&b, &target, c.speed, &trace);
    ASSERT_GE(trace.trials, 1);
    ASSERT_EQ(trace.capped, 0);
    const BallSolverTrial& last = trace.trial[trace.trials - 1];
    EXPECT_LE(last.miss, BALL_SOLVER_TOLERANCE) << c.to.y;
    // The answer is the last trial's count: that trial's velocity flies
    // exactly that many steps.
    EXPECT_EQ(steps, last.steps);
    EXPECT_EQ(Fly(b, last.velocity, target).steps, steps);
    // The ball carries the corrected velocity at the given speed; it passes
    // within a quarter of a foot of the target.
    EXPECT_NEAR(b.speed, c.speed, 1e-3f);
    Flight final = Fly(b, b.velocity, target);
    ASSERT_GT(final.steps, 0);
    EXPECT_LE(Len(Sub(final.crossing, c.to)), BALL_SOLVER_TOLERANCE) << c.to.y;
  }
  // The worked example's first estimate: t = (90 - sqrt(7100)) / 5 and an
  // aim 16.087 t^2 above the target.
  Ball b = BallAt({0, 0, 5});
  BallThrowTarget target{{0, 100, 5}, {0, -1, 0}};
  BallSolverTrace trace{};
  Ball_SolveThrowVelocityTraced(&b, &target, 100.0f, &trace);
  EXPECT_NEAR(trace.firstTime, 1.1477f, 1e-3f);
  EXPECT_NEAR(trace.firstAim.z, 21.19f, 0.02f);
  EXPECT_FLOAT_EQ(trace.firstAim.y, 100.0f);
  EXPECT_GE(trace.trials, 2) << "the first aim alone misses";
  // Out of the model's reach: its greatest reach, t = 0.9 x 60 / 5 (and
  // no flight reaches it either).
  Ball far = BallAt({0, 400, 6});
  BallThrowTarget home{{0.6f, 89.4f, 5}, UnitOf(Sub(far.position, Vec3{0.6f, 89.4f, 5}))};
  testing::internal::CaptureStderr();  // the cap's trace line
  Ball_SolveThrowVelocityTraced(&far, &home, 60.0f, &trace);
  testing::internal::GetCapturedStderr();
  EXPECT_FLOAT_EQ(trace.firstTime, 10.8f);
}

TEST_F(BallLaunchTest, ATargetTheFlightCannotReachEndsAtTheCapWithATrace) {
  struct Case {
    Vec3 to;
    f32 speed;
  };
  const Case cases[] = {
      {{0, 100, 500}, 50.0f},  // far too high
      {{0, 100, 5}, 0.0f},     // no speed: the ball drops where it is
  };
  Sys_SetTraceEnabled(true);
  for (const Case& c : cases) {
    Ball b = BallAt({0, 0, 5});
    BallThrowTarget target{c.to, UnitOf(Sub(b.position, c.to))};
    BallSolverTrace trace{};
    testing::internal::CaptureStderr();
    i32 steps = Ball_SolveThrowVelocityTraced(&b, &target, c.speed, &trace);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(steps, BALL_SOLVER_MAX_STEPS);
    EXPECT_EQ(trace.capped, 1);
    EXPECT_EQ(trace.trials, 1) << "the solver ends with the first capped trial";
    // The ball keeps the aim that trial had.
    EXPECT_FLOAT_EQ(b.velocity.x, trace.trial[0].velocity.x);
    EXPECT_FLOAT_EQ(b.velocity.z, trace.trial[0].velocity.z);
    EXPECT_NE(out.find("throw solver"), std::string::npos) << out;
  }
  Sys_SetTraceEnabled(false);
}

TEST_F(BallLaunchTest, AThrowHasNoSpinNorBreakAndPredictsAtOnce) {
  EnterState(PLAYSTATE_BALL_HELD);
  Player* thrower = Body(FIELDSLOT_SHORTSTOP, {60, 120, 0});
  gBall = BallAt({60, 120, 5});
  gBall.spin = 12.0f;
  gBall.spinRate = 3.0f;
  gBall.spinRateChange = 1.0f;
  gBall.liftFactor = 1.0f;
  gBall.breakA = {1, 2, 3};
  gBall.breakB = {4, 5, 6};
  gBall.timeScale = 0.5f;
  gPlayState.bobble = 1;
  i32 steps = Ball_ThrowTo(&gBall, thrower, Vec3{89.4f, 0.6f, 5}, 120.0f);
  EXPECT_GT(steps, 30);
  EXPECT_EQ(gBall.spin, 0.0f);
  EXPECT_EQ(gBall.spinRate, 0.0f);
  EXPECT_EQ(gBall.spinRateChange, 0.0f);
  EXPECT_EQ(gBall.liftFactor, 0.0f);
  EXPECT_EQ(Len(gBall.breakA) + Len(gBall.breakB), 0.0f);
  EXPECT_EQ(gBall.timeScale, 1.0f);
  EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT);
  EXPECT_EQ(gBall.holder, thrower);
  EXPECT_EQ(gPlayState.bobble, 0);
  EXPECT_NEAR(gBall.speed, 120.0f, 1e-3f);
  EXPECT_GT(gBallPath.count, 1);
  EXPECT_EQ(gBallPath.final, 0u);
}

TEST_F(BallLaunchTest, APitchKeepsItsBreakThroughTheSolver) {
  EnterState(PLAYSTATE_DELIVERY);
  Player* batter = Body(FIELDSLOT_BATTER, {-2, 2, 0});
  batter->batter->zoneTop = 3.5f;
  batter->batter->zoneBottom = 1.5f;
  PitchTrace_Clear(&gPitchTraces);
  gBall = BallAt({0, 0, 0});
  gBall.breakA = {20, -20, -80};
  gBall.breakB = {-30, 30, 40};
  gBall.zoneTouched = 1;
  gBall.hitByPitch = 1;
  gPlayState.bobble = 1;
  const Vec3 release{41.0f, 41.0f, 6.0f};
  const Vec3 aim{0.75f, 0.75f, 2.5f};
  const Vec3 axis{0, 0, 1};
  i32 steps = Ball_LaunchPitch(&gBall, axis, release, aim, 130.0f, 4.0f, 0.5f, 0.1f, 0.8f);
  EXPECT_GT(steps, 20);
  EXPECT_EQ(gBall.breakA.z, -80.0f);
  EXPECT_EQ(gBall.breakB.x, -30.0f);
  EXPECT_EQ(gBall.spin, 4.0f);
  EXPECT_EQ(gBall.spinRate, 0.5f);
  EXPECT_EQ(gBall.spinRateChange, 0.1f);
  EXPECT_EQ(gBall.liftFactor, 0.8f);
  EXPECT_EQ(gBall.spinAxis.z, 1.0f);
  EXPECT_EQ(gBall.position.x, release.x);
  EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT);
  EXPECT_EQ(gBall.zoneTouched, 0u);
  EXPECT_EQ(gBall.zoneU, 3.0f);
  EXPECT_EQ(gBall.zoneV, 3.0f);
  EXPECT_EQ(gBall.hitByPitch, 0u);
  EXPECT_EQ(gPlayState.bobble, 0);
  EXPECT_EQ(gPitchTraces.count, 1);
  // A new pitch trail with the batter's strike zone.
  EXPECT_EQ(Traxa_GetTrail()->count, 0);
  EXPECT_FLOAT_EQ(Traxa_GetTrail()->zoneTop, 3.5f);
  EXPECT_FLOAT_EQ(Traxa_GetTrail()->zoneBottom, 1.5f);
  // The break is part of the trials: the ball crosses the plate's plane at
  // the aim with it, and misses without it.
  const BallThrowTarget plate{aim, {0.7071f, 0.7071f, 0.0f}};
  EXPECT_LE(Len(Sub(Fly(gBall, gBall.velocity, plate).crossing, aim)), BALL_SOLVER_TOLERANCE);
  Ball plain = gBall;
  plain.breakA = plain.breakB = Vec3{};
  EXPECT_GT(Len(Sub(Fly(plain, gBall.velocity, plate).crossing, aim)), 1.0f);
}

TEST_F(BallLaunchTest, ABattedLaunchSetsTheClassClearsTheFlagsAndMarksBunts) {
  struct Case {
    f32 elevation;
    u16 batterAction;
    u32 buntBefore;
    u8 launchClass;
    u32 buntAfter;
  };
  const Case cases[] = {
      {-0.1f, 0, 0, 1, 0},        {0.0f, 0, 0, 2, 0},   {0.30f, 0, 0, 2, 0},  {0.31f, 0, 0, 3, 0},
      {0.69f, 0, 0, 3, 0},        {0.70f, 0, 0, 4, 0},  {1.2f, 0, 1, 4, 1},   // the bunt flag keeps its value
      {0.1f, 56, 0, 2, 1},        {0.1f, 40, 0, 2, 1},  {0.1f, 43, 0, 2, 1},  {0.1f, 46, 0, 2, 1},
      {0.1f, 57, 0, 2, 0},
  };
  for (const Case& c : cases) {
    EnterState(PLAYSTATE_RELEASED);
    gGame.framesInState = 30;
    gGame.clock = 12.5f;
    Body(FIELDSLOT_BATTER, {-2, 2, 0}, 7, c.batterAction);
    gBall = BallAt({1, 1, 3});
    gBall.bunt = c.buntBefore;
    gBall.homeRunDistance = 380.0f;
    gBall.fielderTouched = 1;
    gBall.landedFair = 1;
    gBall.breakA = {1, 1, 1};
    gBall.spinRate = 2.0f;
    gPlayState.bobble = 1;
    StandIn_ClearLog();
    const Vec3 contact{0.5f, 0.6f, 2.8f};
    const Vec3 dir{std::cos(c.elevation) * std::cos(0.8f), std::cos(c.elevation) * std::sin(0.8f), std::sin(c.elevation)};
    Ball_LaunchBatted(&gBall, contact, dir, Vec3{0, 0, -1}, 100.0f, 0.8f, c.elevation, 7.5f);
    EXPECT_EQ(gPlayState.launchClass, c.launchClass) << c.elevation;
    EXPECT_EQ(gBall.bunt, c.buntAfter) << c.batterAction;
    EXPECT_EQ(gBall.homeRunDistance, 0.0f);
    EXPECT_EQ(gBall.fielderTouched, 0u);
    EXPECT_EQ(gBall.landedFair, 0u);
    EXPECT_EQ(gPlayState.bobble, 0);
    EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT);
    EXPECT_EQ(gBall.launchTime, 12.5f);
    EXPECT_EQ(gBall.exitSpeed, 100.0f);
    EXPECT_EQ(gBall.launchHeading, 0.8f);
    EXPECT_EQ(gBall.launchElevation, c.elevation);
    EXPECT_EQ(gBall.contactPoint.z, 2.8f);
    EXPECT_NEAR(gBall.velocity.z, 100.0f * std::sin(c.elevation), 1e-3f);
    EXPECT_EQ(gBall.spin, 7.5f);
    EXPECT_EQ(gBall.spinRate, 0.0f);
    EXPECT_EQ(gBall.liftFactor, 1.0f);
    EXPECT_EQ(gBall.spinAxis.z, -1.0f);
    EXPECT_EQ(Len(gBall.breakA), 0.0f);
    EXPECT_EQ(gBallPath.final, 1u) << "a batted ball predicts with the final flag";
    EXPECT_GT(gBallPath.count, 1);
  }
}

TEST_F(BallLaunchTest, ABobbleKeepsAQuarterTurnedByTheDrawAndPopsLowBalls) {
  // Two seeds whose first draw falls on either side of 0.5.
  i32 seedLow = -1, seedHigh = -1;
  for (i32 seed = 1; seed < 100 && (seedLow < 0 || seedHigh < 0); ++seed) {
    RandGen g;
    Rand_Seed(&g, static_cast<u32>(seed));
    (Rand_Float(&g) <= 0.5f ? seedLow : seedHigh) = seed;
  }
  ASSERT_GT(seedLow, 0);
  ASSERT_GT(seedHigh, 0);
  struct Case {
    i32 seed;
    Vec3 position, velocity;
    f32 turn;      // degrees
    f32 speed;     // horizontal, ft/s
    f32 vz;
  };
  const Case cases[] = {
      {seedLow, {100, 20, 0.2f}, {40, 0, 0}, -20.0f, 10.0f, 7.0f},   // a roller at 40 ft/s
      {seedHigh, {100, 20, 0.2f}, {40, 0, 0}, 20.0f, 10.0f, 7.0f},
      {seedHigh, {80, 80, 5.0f}, {0, -60, -10}, 20.0f, 15.0f, 0.0f},  // above 3 ft: no pop
      {seedLow, {80, 80, 2.9f}, {30, 40, 3}, -20.0f, 12.5f, 7.0f},
  };
  for (const Case& c : cases) {
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    gGame.timeInState = 1.0f;
    Game_SeedRandom(c.seed);
    gGame.drawCount = 0;
    gPlayState.ballFielder = 4;
    gPlayState.throwTargetBase = 2;
    gBall = BallAt(c.position);
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    Ball_SetVelocity(&gBall, c.velocity, 0);
    gBall.spin = 5.0f;
    gBall.liftFactor = 1.0f;
    Ball_RandomDeflect(&gBall);
    const f32 before = std::atan2(c.velocity.y, c.velocity.x);
    const f32 after = std::atan2(gBall.velocity.y, gBall.velocity.x);
    EXPECT_NEAR(Angle_WrapPi(after - before), c.turn * DEG, 1e-5f) << c.seed;
    EXPECT_NEAR(std::hypot(gBall.velocity.x, gBall.velocity.y), c.speed, 1e-4f);
    EXPECT_EQ(gBall.velocity.z, c.vz);
    EXPECT_EQ(gBall.spin, 0.0f);
    EXPECT_EQ(gBall.liftFactor, 0.0f);
    EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_BALL_LOOSE);
    EXPECT_EQ(gPlayState.ballFielder, -1);
    EXPECT_EQ(gPlayState.throwTargetBase, 0);
    ASSERT_EQ(gGame.drawCount, 1);
    EXPECT_STREQ(gGame.drawFile[0], "Ball.cpp");
    EXPECT_EQ(gGame.drawLine[0], 1620);
    EXPECT_GT(gBallPath.count, 1);
  }
}

TEST_F(BallLaunchTest, ACaromLeavesAwayFromTheBodyAtAQuarterOfTheCappedSpeed) {
  struct Case {
    Vec3 ball, velocity, body;
    Vec3 expected;
  };
  const Case cases[] = {
      {{50, 50, 3}, {120, 0, -10}, {48, 50, 0}, {18.75f, 0, -2.5f}},   // capped at 75 ft/s
      {{50, 50, 3}, {0, 40, 8}, {50, 48, 0}, {0, 10, 2}},               // away from the body
      {{50, 50, 3}, {30, 0, 0}, {50, 52, 0}, {0, -7.5f, 0}},            // moving across: still away
      {{50, 50, 3}, {-30, 40, 0}, {50, 50, 0}, {7.5f, -10, 0}},         // at his x, y: back along its travel
      {{50, 50, 3}, {0, 0, -20}, {50, 50, 0}, {0, 0, -5}},              // and still: +x with no speed
  };
  for (const Case& c : cases) {
    EnterState(PLAYSTATE_BALL_LOOSE);
    Player* fielder = Body(FIELDSLOT_SECOND_BASE, c.body);
    gBall = BallAt(c.ball);
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    Ball_SetVelocity(&gBall, c.velocity, 0);
    gBall.spin = 3.0f;
    gBall.breakA = {1, 0, 0};
    gPlayState.ballFielder = 3;
    Ball_DeflectOffBody(&gBall, fielder);
    EXPECT_NEAR(gBall.velocity.x, c.expected.x, 1e-4f) << c.velocity.x << " " << c.velocity.y;
    EXPECT_NEAR(gBall.velocity.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(gBall.velocity.z, c.expected.z, 1e-4f);
    EXPECT_EQ(gBall.spin, 3.0f) << "spin and break stay";
    EXPECT_EQ(gBall.breakA.x, 1.0f);
    EXPECT_EQ(gPlayState.ballFielder, -1);
    EXPECT_GT(gBallPath.count, 1);
  }
}

TEST_F(BallLaunchTest, ACaromMarksAFairTouchOfTheBattedBallAndLiftsALowBall) {
  struct Case {
    u8 state;
    Vec3 ball;
    u32 touched;
  };
  const Case cases[] = {
      {PLAYSTATE_BALL_IN_FLIGHT, {40, 60, 0.05f}, 1},
      {PLAYSTATE_BALL_IN_FLIGHT, {-5, 60, 0.05f}, 0},  // foul ground
      {PLAYSTATE_LANDED_FAIR, {40, 60, 0.05f}, 0},     // only while the batted ball flies
  };
  for (const Case& c : cases) {
    EnterState(c.state);
    Player* fielder = Body(FIELDSLOT_SHORTSTOP, {c.ball.x + 1, c.ball.y, 0});
    gBall = BallAt(c.ball);
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    Ball_SetVelocity(&gBall, Vec3{-50, 0, -5}, 0);
    Ball_DeflectOffBody(&gBall, fielder);
    EXPECT_EQ(gBall.fielderTouched, c.touched) << int{c.state};
    const f32 xy[2] = {c.ball.x, c.ball.y};
    EXPECT_FLOAT_EQ(gBall.position.z, Stadium_GetGroundHeight(xy, nullptr) + BALL_RADIUS);
  }
}

}  // namespace
