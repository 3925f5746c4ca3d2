// The ball's predicted path and flight events: starting and continuing a
// prediction, its exact and estimated parts, the events and the queries.
// No ballpark world is loaded: the probe meets nothing (its counter counts
// the calls); the probe over a real ballpark is the ballpark tests' part.
#include <cmath>

#include "game/ball_local.h"
#include "game_fixture.h"
#include "play/ai.h"
#include "render/render.h"

namespace {

constexpr f32 T = BALL_STEP;

i32& PathCompletePosts() {
  static i32 n = 0;
  return n;
}
void CountPathComplete(const EventMessage* m) {
  if (m->code == EVT_BALL_PATH_COMPLETE) PathCompletePosts() += 1;
}

class BallPathTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ResetBall();
    AI_ClearState();
    Stadium_ResetBounceProbeCount();
    PathCompletePosts() = 0;
    static EventListener listener;
    static const u8 kCodes[] = {EVT_BALL_PATH_COMPLETE, 0};
    Event_RegisterListener(&listener, "BallPathTest", CountPathComplete, kCodes);
  }
  // A batted ball from the contact point (0, 0, 3): speed ft/s, heading
  // and elevation radians; no spin.
  static Ball Batted(f32 speed, f32 heading, f32 elevation, f32 height = 3.0f) {
    Ball b{};
    Ball_Reset(&b);
    Ball_SetState(&b, BALL_STATE_IN_FLIGHT);
    b.position = {0, 0, height};
    b.liftFactor = 1.0f;
    Ball_SetVelocity(&b,
                     {speed * std::cos(elevation) * std::cos(heading), speed * std::cos(elevation) * std::sin(heading),
                      speed * std::sin(elevation)},
                     0);
    return b;
  }
  static Ball At(Vec3 p, Vec3 v) {
    Ball b{};
    Ball_Reset(&b);
    Ball_SetState(&b, BALL_STATE_IN_FLIGHT);
    b.position = p;
    Ball_SetVelocity(&b, v, 0);
    return b;
  }
  // The sample as the packing stores it.
  static bool SameSample(i32 index, const Vec3& p) {
    BallSample want = Ball_PackSample(p);
    const BallSample& got = gBallPath.samples[index];
    return got.x == want.x && got.y == want.y && got.z == want.z;
  }
  static void Continue(int calls) {
    for (int i = 0; i < calls; ++i) Ball_PredictPath(nullptr, 0);
  }
  // Lays a straight path: sample i at from + i x step.
  static void LayPath(Vec3 from, Vec3 step, i32 count) {
    for (i32 i = 0; i < count; ++i)
      gBallPath.samples[i] = Ball_PackSample({from.x + step.x * i, from.y + step.y * i, from.z + step.z * i});
    gBallPath.count = count;
    gBallPath.current = 0;
  }
};

TEST_F(BallPathTest, BattedBallStartsAtContactAndAThrowAfterItsFirstStep) {
  // A batted ball (final 1): sample 0 is the contact point, the first
  // step writes sample 1.
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  Ball b = Batted(120, 0.7f, 0.4f);
  Ball_PredictPath(&b, 1);
  EXPECT_TRUE(SameSample(0, b.position));
  Ball next = b;
  Ball_Integrate(&next, 1, 1, 1, T);
  EXPECT_TRUE(SameSample(1, next.position));
  EXPECT_EQ(gBallPath.current, 0);
  EXPECT_EQ(gBallPath.committed, 16);  // 15 exact steps: samples 1-15
  // A throw (final 0): its first step writes sample 0.
  EnterState(PLAYSTATE_BALL_LOOSE);
  Ball t = At({100, 100, 6}, {-60, -60, 20});
  Ball_PredictPath(&t, 0);
  Ball first = t;
  Ball_Integrate(&first, 1, 1, 0, T);
  EXPECT_TRUE(SameSample(0, first.position));
  EXPECT_EQ(gBallPath.committed, 15);
  EXPECT_EQ(Ball_GetFramesToEvent(BALL_EVENT_APEX), -1);  // apex and planes: batted balls only
}

TEST_F(BallPathTest, APitchNeverProbesHasExactEventsAndStops10FtBehindThePlate) {
  Ball pitch = At({42, 42, 6}, {-90, -90, -2});
  // Not during the delivery, nor before the pitch's first frame.
  EnterState(PLAYSTATE_DELIVERY);
  Ball_PredictPath(&pitch, 0);
  EnterState(PLAYSTATE_RELEASED);
  Ball_PredictPath(&pitch, 0);
  EXPECT_EQ(gBallPath.count, 0);
  gGame.framesInState = 1;
  Ball_PredictPath(&pitch, 0);
  EXPECT_EQ(Stadium_GetBounceProbeCount(), 0);
  // One call works out the whole flight exactly, up to the first sample
  // more than 10 ft behind the plate.
  const i32 n = gBallPath.count;
  ASSERT_GT(n, 30);
  EXPECT_EQ(gBallPath.committed, n);
  Vec3 last, before;
  Ball_GetPathSample(&last, n - 1);
  Ball_GetPathSample(&before, n - 2);
  EXPECT_LT(last.x, -10.0f);
  EXPECT_GE(before.x, -10.0f);
  i32 found = 0;
  for (const BallEvent& e : gBallEvents) {
    if (e.state == BALL_EVENT_EMPTY) continue;
    found += 1;
    EXPECT_EQ(e.state, BALL_EVENT_EXACT);
  }
  EXPECT_GT(found, 0);  // it came down below 6 ft
  Continue(3);
  EXPECT_EQ(gBallPath.count, n);
  EXPECT_EQ(PathCompletePosts(), 0);
}

TEST_F(BallPathTest, TheEstimateBouncesOffMinus3Ft) {
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  gBallPath.final = 1;
  struct Case {
    const char* what;
    Vec3 position, velocity;
    u32 estimated;
    Vec3 after;  // velocity after the step
  };
  // At -3.2 ft (on the ground side, so gravity only): v.z - 0.53623, then
  // below -3 ft: x 0.65 and turned upward; below 5 ft/s: stopped.
  const Case cases[] = {
      {"bounce", {50, 0, -3.2f}, {30, 0, -20}, 1, {19.5f, 0, 0.65f * 20.536234f}},
      {"stop", {50, 0, -3.2f}, {3, 0, -1}, 1, {0, 0, 0}},
      {"exact: no bounce", {50, 0, -3.2f}, {30, 0, -20}, 0, {30, 0, -20.536234f}},
  };
  for (const Case& c : cases) {
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    Ball b = At(c.position, c.velocity);
    i32 budget = 15;
    Ball_StepFlight(&b, 7, &budget, c.estimated, 1);
    EXPECT_NEAR(b.velocity.x, c.after.x, 1e-4f) << c.what;
    EXPECT_NEAR(b.velocity.z, c.after.z, 1e-4f) << c.what;
    EXPECT_NEAR(b.speed, std::sqrt(c.after.x * c.after.x + c.after.z * c.after.z), 1e-3f) << c.what;
    EXPECT_EQ(budget, c.estimated ? 15 : 14) << c.what;  // only exact steps probe
    for (i32 slot : {BALL_EVENT_LANDING, BALL_EVENT_BELOW_4FT, BALL_EVENT_BELOW_6FT}) {
      EXPECT_EQ(gBallEvents[slot].state, c.estimated ? BALL_EVENT_ESTIMATED : BALL_EVENT_EXACT) << c.what;
      EXPECT_EQ(gBallEvents[slot].sample, 7) << c.what;
    }
  }
}

TEST_F(BallPathTest, AtMost15ProbedStepsACall) {
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  Ball b = Batted(140, 0.8f, 0.6f);
  Ball_PredictPath(&b, 1);
  EXPECT_EQ(Stadium_GetBounceProbeCount(), 15);
  EXPECT_EQ(gBallPath.committed, 16);
  const i32 estimated = gBallPath.count;
  EXPECT_GT(estimated, 200);  // the estimate runs past the landing at once
  Continue(1);
  EXPECT_EQ(Stadium_GetBounceProbeCount(), 30);
  EXPECT_EQ(gBallPath.committed, 31);
  EXPECT_EQ(gBallPath.count, estimated);  // the same estimate again
}

TEST_F(BallPathTest, SetEventKeepsExactEvents) {
  struct Case {
    u32 before;     // the slot's state
    u32 estimated;  // the new event's kind
    u32 after;
    i32 sample;     // the slot's sample afterwards (was 5, the new one 9)
  };
  const Case cases[] = {
      {BALL_EVENT_EMPTY, 1, BALL_EVENT_ESTIMATED, 9},     {BALL_EVENT_EMPTY, 0, BALL_EVENT_EXACT, 9},
      {BALL_EVENT_ESTIMATED, 1, BALL_EVENT_ESTIMATED, 5}, {BALL_EVENT_ESTIMATED, 0, BALL_EVENT_EXACT, 9},
      {BALL_EVENT_EXACT, 1, BALL_EVENT_EXACT, 5},         {BALL_EVENT_EXACT, 0, BALL_EVENT_EXACT, 5},
  };
  for (const Case& c : cases) {
    gBallEvents[2] = BallEvent{c.before, 5, {1, 1, 1}};
    Ball_SetEvent(9, 2, c.estimated, {2, 2, 2});
    EXPECT_EQ(gBallEvents[2].state, c.after) << c.before << " " << c.estimated;
    EXPECT_EQ(gBallEvents[2].sample, c.sample) << c.before << " " << c.estimated;
  }
}

TEST_F(BallPathTest, TheExactPartReplacesTheEstimatedLanding) {
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  Ball b = Batted(130, 0.8f, 0.5f);
  Ball_PredictPath(&b, 1);
  const BallEvent estimate = gBallEvents[BALL_EVENT_LANDING];
  ASSERT_EQ(estimate.state, BALL_EVENT_ESTIMATED);
  Continue(40);
  const BallEvent exact = gBallEvents[BALL_EVENT_LANDING];
  EXPECT_EQ(exact.state, BALL_EVENT_EXACT);
  // Without a ballpark the exact flight is the estimate's: same sample.
  EXPECT_EQ(exact.sample, estimate.sample);
  EXPECT_EQ(gBallPath.count, exact.sample + 1);  // complete on the landing
  EXPECT_EQ(gBallPath.committed, gBallPath.count);
}

TEST_F(BallPathTest, FramesToEvent) {
  gBallEvents[BALL_EVENT_WALL] = BallEvent{BALL_EVENT_EXACT, 10, {}};
  struct Case {
    i32 slot, current, frames;
  };
  const Case cases[] = {
      {BALL_EVENT_LANDING, 0, -1},  // empty
      {BALL_EVENT_WALL, 4, 6},
      {BALL_EVENT_WALL, 10, 0},
      {BALL_EVENT_WALL, 15, -5},  // already passed
  };
  for (const Case& c : cases) {
    gBallPath.current = c.current;
    EXPECT_EQ(Ball_GetFramesToEvent(c.slot), c.frames) << c.slot << " at " << c.current;
  }
}

TEST_F(BallPathTest, PathPositionAndSample) {
  gBall.position = {7, 8, 9};
  Vec3 p;
  // No samples yet: the ball's present position, never sample -1.
  Ball_GetPathSample(&p, 0);
  EXPECT_EQ(p.x, 7.0f);
  Ball_GetPathPosition(&p, 3);
  EXPECT_EQ(p.y, 8.0f);
  LayPath({0, 0, 10}, {1, 0, 0}, 50);  // sample i at (i, 0, 10)
  gBallPath.current = 10;
  struct Case {
    i32 ahead;
    f32 x;
  };
  const Case cases[] = {
      {0, 10}, {5, 15}, {39, 49}, {1000, 49},  // beyond the path: the last sample
      {-10, 0}, {-11, 7},                       // index -1: the present position
  };
  for (const Case& c : cases) {
    Ball_GetPathPosition(&p, c.ahead);
    EXPECT_EQ(p.x, c.x) << c.ahead;
  }
  gBallPath.current = 50;  // the real ball is past the path
  Ball_GetPathPosition(&p, 5);
  EXPECT_EQ(p.x, 7.0f);
  // The sample decoder clamps.
  Ball_GetPathSample(&p, -4);
  EXPECT_EQ(p.x, 0.0f);
  Ball_GetPathSample(&p, 70);
  EXPECT_EQ(p.x, 49.0f);
}

TEST_F(BallPathTest, SamplesClampBeyondThePackedRange) {
  // 64 x (feet - 100) in an i16: -412 .. 611.98 ft.
  BallSample s = Ball_PackSample({-1000, 2000, 611.25f});
  EXPECT_EQ(s.x, -32768);
  EXPECT_EQ(s.y, 32767);
  EXPECT_EQ(s.z, 32720);  // 64 x 511.25
  EXPECT_EQ(Ball_UnpackSample(Ball_PackSample({-3.3f, 0, 0})).x, -3.296875f);  // truncated toward zero
}

TEST_F(BallPathTest, PredictedFoul) {
  const f32 deg110 = 1.9198622f;
  struct Case {
    const char* what;
    u32 state;
    Vec3 landing;
    f32 heading;
    int foul;
  };
  const Case cases[] = {
      {"no landing yet", BALL_EVENT_EMPTY, {-50, -50, 0}, deg110, 0},
      {"(-26, 40): foul at once", BALL_EVENT_EXACT, {-26, 40, 0}, 0.8f, 1},
      {"launched fair, lands fair", BALL_EVENT_ESTIMATED, {150, 150, 0}, 0.8f, 0},
      {"110 degrees, 15 ft away: fair", BALL_EVENT_EXACT,
       {15 * std::cos(deg110), 15 * std::sin(deg110), 0}, deg110, 0},
      {"110 degrees, 25 ft away: foul", BALL_EVENT_EXACT,
       {25 * std::cos(deg110), 25 * std::sin(deg110), 0}, deg110, 1},
      {"-20 degrees, 30 ft away: foul", BALL_EVENT_EXACT, {28, -10, 0}, -0.349f, 1},
  };
  for (const Case& c : cases) {
    gBallEvents[BALL_EVENT_LANDING] = BallEvent{c.state, 40, c.landing};
    gBall.launchHeading = c.heading;
    EXPECT_EQ(Ball_IsPredictedFoul(), c.foul) << c.what;
  }
}

TEST_F(BallPathTest, PathCompleteOncePerPredictionAndNeverAfterAFielderTouch) {
  struct Case {
    const char* what;
    u8 playState;
    u32 touched;
    i32 posts;
  };
  const Case cases[] = {
      {"fly ball in play", PLAYSTATE_BALL_IN_FLIGHT, 0, 1},
      {"landed fair", PLAYSTATE_LANDED_FAIR, 0, 1},
      {"touched by a fielder", PLAYSTATE_BALL_IN_FLIGHT, 1, 0},
      {"foul", PLAYSTATE_FOUL, 0, 0},
  };
  for (const Case& c : cases) {
    PathCompletePosts() = 0;
    EnterState(c.playState);
    Ball b = Batted(130, 0.8f, 0.5f);
    b.fielderTouched = c.touched;
    Ball_PredictPath(&b, 1);
    Continue(60);
    EXPECT_EQ(PathCompletePosts(), c.posts) << c.what;
    // A new prediction may post again.
    Ball_PredictPath(&b, 1);
    Continue(60);
    EXPECT_EQ(PathCompletePosts(), 2 * c.posts) << c.what;
  }
}

TEST_F(BallPathTest, PathCompleteWhenTheLandingIsTheLastProbedStepOfACall) {
  // Calls step samples 1-15, 16-30, ...: the last probed step of a call is
  // a multiple of 15. Find a fly ball whose landing sample is one; the
  // next call starts on the landing, steps nothing and completes the path.
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  Ball b{};
  i32 landing = -1;
  for (f32 elevation = 0.30f; elevation < 0.9f; elevation += 0.002f) {
    b = Batted(120, 0.78f, elevation);
    Ball_PredictPath(&b, 1);
    landing = gBallEvents[BALL_EVENT_LANDING].sample;
    if (landing % BALL_PATH_PROBE_BUDGET == 0) break;
  }
  ASSERT_EQ(landing % BALL_PATH_PROBE_BUDGET, 0);
  const i32 calls = landing / BALL_PATH_PROBE_BUDGET;  // the landing's own call
  Continue(calls - 1);
  EXPECT_EQ(gBallEvents[BALL_EVENT_LANDING].state, BALL_EVENT_EXACT);
  EXPECT_EQ(gBallEvents[BALL_EVENT_LANDING].sample, landing);
  EXPECT_EQ(gBallPath.committed, landing + 1);
  EXPECT_EQ(PathCompletePosts(), 0);
  Continue(1);  // starts on the landing and steps nothing
  EXPECT_EQ(gBallPath.committed, landing + 1);
  EXPECT_EQ(gBallPath.count, landing + 1);
  EXPECT_EQ(PathCompletePosts(), 1);
  Continue(5);
  EXPECT_EQ(PathCompletePosts(), 1);
}

TEST_F(BallPathTest, ASlowSkyBallStopsAt1200Samples) {
  // A tenth of real time: the flight needs far more than 1200 samples.
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  Ball b = Batted(100, 0.0f, 1.5f);
  b.timeScale = 0.1f;
  Ball_PredictPath(&b, 1);
  EXPECT_EQ(gBallPath.count, BALL_PATH_SAMPLES);  // the estimate reached the end
  Continue(BALL_PATH_SAMPLES / BALL_PATH_PROBE_BUDGET + 2);
  EXPECT_EQ(gBallPath.committed, BALL_PATH_SAMPLES);
  EXPECT_EQ(gBallPath.count, BALL_PATH_SAMPLES);
  const i32 probes = Stadium_GetBounceProbeCount();
  EXPECT_EQ(probes, BALL_PATH_SAMPLES - 1);  // samples 1-1199, each once
  Continue(2);
  EXPECT_EQ(Stadium_GetBounceProbeCount(), probes);  // nothing more to step
  EXPECT_EQ(gBallPath.count, BALL_PATH_SAMPLES);
  // The exact part is complete: the call that reached the end posted.
  EXPECT_EQ(PathCompletePosts(), 1);
}

TEST_F(BallPathTest, AThrowStops105FramesAfterItsExpectedArrival) {
  struct Case {
    u8 targetBase;
    i32 throwFrames;
    i32 count;  // the first s with current + s > frames + 105
  };
  const Case cases[] = {{2, 10, 116}, {4, 0, 106}};
  for (const Case& c : cases) {
    ResetBall();
    EnterState(PLAYSTATE_THROW);
    gPlayState.throwTargetBase = c.targetBase;
    gAIState.throwFrames[c.targetBase - 1] = c.throwFrames;
    Ball t = At({100, 100, 6}, {-50, -50, 45});  // a high lob, in the air ~2.8 s
    Ball_PredictPath(&t, 0);
    EXPECT_EQ(gBallPath.count, c.count) << int(c.targetBase);
  }
  // No target base: no such stop.
  ResetBall();
  gPlayState.throwTargetBase = 0;
  Ball t = At({100, 100, 6}, {-50, -50, 45});
  Ball_PredictPath(&t, 0);
  EXPECT_GT(gBallPath.count, 160);
}

TEST_F(BallPathTest, ALinerThroughTheRightSidePassesTheFirstAndSecondBasemen) {
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  // Fielders facing home: first baseman at (80, 15), second baseman at
  // (110, 50), third baseman at (10, 95), shortstop at (45, 130). Along the
  // heading 0.38 rad the ball passes the first baseman's plane 83 ft out
  // and the second baseman's 121 ft out; it lands near 130 ft; the other
  // two planes lie beyond 200 ft on that line.
  const Vec3 spots[] = {{80, 15, 0}, {110, 50, 0}, {10, 95, 0}, {45, 130, 0}};
  for (i32 i = 0; i < 4; ++i) {
    CharBody* body = CharTest_Create(1, 0, 0);
    body->position[0] = spots[i].x;
    body->position[1] = spots[i].y;
    body->facing = std::atan2(-spots[i].y, -spots[i].x);
    PlaceInSlot(2 + i, body);
  }
  Ball b = Batted(120, 0.38f, 0.10f);
  Ball_PredictPath(&b, 1);
  Continue(20);
  const BallEvent& first = gBallEvents[BALL_EVENT_PAST_FIRST];
  const BallEvent& second = gBallEvents[BALL_EVENT_PAST_SECOND];
  ASSERT_NE(first.state, BALL_EVENT_EMPTY);
  ASSERT_NE(second.state, BALL_EVENT_EMPTY);
  // Found by the first call's estimate; only empty slots are tested, so
  // they stay estimated.
  EXPECT_EQ(first.state, BALL_EVENT_ESTIMATED);
  EXPECT_NEAR(std::sqrt(first.point.x * first.point.x + first.point.y * first.point.y), 84.0f, 2.0f);
  EXPECT_NEAR(std::sqrt(second.point.x * second.point.x + second.point.y * second.point.y), 122.0f, 2.0f);
  EXPECT_LT(first.sample, second.sample);
  // The event's point is the position before step s: sample s - 1.
  Vec3 p;
  Ball_GetPathSample(&p, first.sample - 2);
  EXPECT_FALSE(AI_IsPastInfielder(2, p));
  EXPECT_TRUE(AI_IsPastInfielder(2, first.point));
  EXPECT_EQ(gBallEvents[BALL_EVENT_PAST_THIRD].state, BALL_EVENT_EMPTY);
  EXPECT_EQ(gBallEvents[BALL_EVENT_PAST_SHORT].state, BALL_EVENT_EMPTY);
  // With nobody in the infield no plane is passed.
  FieldSlot_ClearAll();
  Ball_PredictPath(&b, 1);
  Continue(20);
  for (i32 slot = BALL_EVENT_PAST_FIRST; slot <= BALL_EVENT_PAST_SHORT; ++slot)
    EXPECT_EQ(gBallEvents[slot].state, BALL_EVENT_EMPTY) << slot;
  EXPECT_EQ(gBallEvents[BALL_EVENT_APEX].state, BALL_EVENT_ESTIMATED);
}

TEST_F(BallPathTest, FindPathSampleReachingBisects) {
  // Sample i at (i, 50 - 0.5 i): x rises, y falls. The bisection stops on
  // the last sample before the first one that reached the target.
  LayPath({0, 50, 0}, {1, -0.5f, 0}, 100);
  struct Case {
    const char* what;
    Vec3 from, to, target;
    i32 lo, hi, frames;
  };
  const Case cases[] = {
      // mid 49 R, 24, 36, 42 R, 39, 40 R, 39 -> 39.
      {"x rising, y falling", {0, 50, 0}, {99, 0.5f, 0}, {40, 30, 0}, 0, 99, 39},
      // Reached from sample 41: 49 R, 24, 36, 42 R, 39, 40, 41 R, 40 -> 40.
      {"first reached at 41", {0, 50, 0}, {99, 0.5f, 0}, {41, 40, 0}, 0, 99, 40},
      // x taken as falling: every sample is at or below x 200; y falls:
      // reached from y <= 45, sample 10: 49 R, 24 R, 12 R, 6, 9, 10 R, 9.
      {"both falling", {300, 50, 0}, {0, 0, 0}, {200, 45, 0}, 0, 99, 9},
      {"midpoint 0", {0, 50, 0}, {99, 0.5f, 0}, {40, 30, 0}, 0, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ball_FindPathSampleReaching(c.from, c.lo, c.to, c.hi, c.target), c.frames) << c.what;
}

TEST_F(BallPathTest, CheckComingAt) {
  // A liner along +x (heading 0): sample i at (2 i, 0, z); the character
  // 60 ft out, a foot off the line.
  struct Case {
    const char* what;
    u8 playState;
    i32 frames;
    f32 exitSpeed;
    u8 launchClass;
    Vec3 at;   // the character
    f32 z;     // the path's height
    i32 mode;
    i32 answer;
  };
  const Case cases[] = {
      // Sample 30 (60, 0) is the closer of 30 and 31; d = (0, -1):
      // atan2(0, -1) - atan2(60, 1) = pi - 1.554 = 1.588, within 0..pi.
      {"left of the line, mode 0", 17, 6, 100, 1, {60, 1, 0}, 3, 0, 1},
      // d = (0, 1): 0 - atan2(60, -1) = -1.588.
      {"right of the line, mode 0", 17, 6, 100, 2, {60, -1, 0}, 3, 0, 2},
      {"high", 17, 6, 100, 1, {60, 1, 0}, 6, 1, 3},
      {"middle", 17, 6, 100, 1, {60, 1, 0}, 3, 1, 4},
      {"low", 17, 6, 100, 1, {60, 1, 0}, 2.5f, 1, 5},
      {"over his head", 17, 6, 100, 1, {60, 1, 0}, 12, 1, 0},
      {"not the sixth frame", 17, 5, 100, 1, {60, 1, 0}, 3, 0, 0},
      {"not in play state 17", 18, 6, 100, 1, {60, 1, 0}, 3, 0, 0},
      {"too slow", 17, 6, 59, 1, {60, 1, 0}, 3, 0, 0},
      {"launched too high", 17, 6, 100, 3, {60, 1, 0}, 3, 0, 0},
      {"off the heading", 17, 6, 100, 1, {60, 10, 0}, 3, 0, 0},
      {"5 ft off the line", 17, 6, 100, 1, {200, 5, 0}, 3, 0, 0},
  };
  for (const Case& c : cases) {
    LayPath({0, 0, c.z}, {2, 0, 0}, 120);
    EnterState(c.playState);
    gGame.framesInState = c.frames;
    gBall.exitSpeed = c.exitSpeed;
    gBall.launchHeading = 0.0f;
    gPlayState.launchClass = c.launchClass;
    CharBody body{};
    body.position[0] = c.at.x;
    body.position[1] = c.at.y;
    body.position[2] = c.at.z;
    EXPECT_EQ(Ball_CheckComingAt(&body, c.mode), c.answer) << c.what;
  }
}

// The flight without spin or ballpark against the same equations solved
// exactly in double precision: dv/dt = g - 0.06 v.
TEST_F(BallPathTest, AWholeFlightMatchesADoublePrecisionReference) {
  const f64 g = -32.174, k = 0.06, z0 = 3.0;
  struct Case {
    f32 speed, elevation;
  };
  const Case cases[] = {{150, 0.6f}, {100, 0.25f}, {90, 1.2f}};
  for (const Case& c : cases) {
    Ball b = Batted(c.speed, 0.0f, c.elevation);
    // Our step: until the centre passes below the ground, interpolated.
    f32 time = 0.0f;
    while (b.position.z > 0.0f) {
      Ball_Integrate(&b, 0, 1, 0, T);
      time += T;
    }
    const f64 f = b.previousPosition.z / (b.previousPosition.z - b.position.z);
    const f64 range = b.previousPosition.x + f * (b.position.x - b.previousPosition.x);
    const f64 hang = time - T + f * T;
    // The reference: x(t) = vx (1 - e^-kt) / k; z(t) = z0 + (g / k) t +
    // (vz - g / k)(1 - e^-kt) / k; its hang time by bisection.
    const f64 vx = c.speed * std::cos(static_cast<f64>(c.elevation));
    const f64 vz = c.speed * std::sin(static_cast<f64>(c.elevation));
    auto z = [&](f64 t) { return z0 + g / k * t + (vz - g / k) * (1 - std::exp(-k * t)) / k; };
    f64 lo = 0.01, hi = 30.0;
    for (int i = 0; i < 200; ++i) (z((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
    const f64 refHang = lo;
    const f64 refRange = vx * (1 - std::exp(-k * refHang)) / k;
    EXPECT_NEAR(hang, refHang, 0.01 * refHang) << c.speed << " " << c.elevation;
    EXPECT_NEAR(range, refRange, 0.01 * refRange) << c.speed << " " << c.elevation;
  }
}

}  // namespace
