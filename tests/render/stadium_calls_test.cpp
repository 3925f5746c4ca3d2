// The ballpark's calls of the game ball over riverside: fair and foul by
// the first contact, home runs off the pole and the home-run surface, the
// ground-rule double, rolling fouls, the mini-game's live fouls; the
// predicted path against the ballpark; the fielders' wall push.
#include <cmath>
#include <vector>

#include "anim/anim.h"
#include "char_support.h"
#include "base/event.h"
#include "base/standin_log.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "render/render.h"
#include "stadium_support.h"

namespace {

struct Posted {
  u8 code;
  u32 a, b;
};
std::vector<Posted>& Log() {
  static std::vector<Posted> log;
  return log;
}
void Record(const EventMessage* m) { Log().push_back({m->code, m->a, m->b}); }

class RiversideCalls : public StadiumTest {
 protected:
  void SetUp() override {
    StadiumTest::SetUp();
    UseWorld(ParkFixture_MakeWorld("riverside"));
    Event_Init();
    static EventListener listener;
    static const u8 kCodes[] = {EVT_BALL_CALL,          EVT_BALL_ON_GROUND,        EVT_GROUND_RULE_DOUBLE,
                                EVT_BALL_HIT_OBJECT,    EVT_HOME_RUN_NEAR_FIELDER, EVT_BALL_PATH_COMPLETE,
                                0};
    Event_RegisterListener(&listener, "RiversideCalls", Record, kCodes);
    // The plate umpire, whose call motion the foul call plays.
    CharTest_ResetAll();
    gUmpires = UmpireBlock{};
    gUmpires.count = 1;
    gUmpires.umpires[0] = Umpire{0, CharTest_Create(27, 0, 0)};
    Log().clear();
    StandIn_ClearLog();
    savedGame_ = gGame;
    gGame = GameBlock{};
    gGame.fullStep = 1;
    gGame.settings = &settings_;
    gBall = Ball{};
    gBallPath = BallPath{};
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    Stadium_ResetBounceProbeCount();
  }
  void TearDown() override {
    Event_Init();
    gUmpires = UmpireBlock{};
    CharTest_ResetAll();
    gGame = savedGame_;
    gBall = Ball{};
    StadiumTest::TearDown();
  }
  static void Throw(Vec3 p, Vec3 v) {
    Ball_Reset(&gBall);
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    gBall.position = p;
    gBall.homeRunDistance = 0;  // as at a bat launch
    gBall.landedFair = 0;
    gBall.fielderTouched = 0;
    Ball_SetVelocity(&gBall, v, 0);
  }
  static int Count(u8 code, u32 a) {
    int n = 0;
    for (const Posted& p : Log()) n += p.code == code && p.a == a;
    return n;
  }
  GameSettings settings_{};
  GameBlock savedGame_{};
};

TEST_F(RiversideCalls, FirstContactOfABattedBall) {
  struct Case {
    const char* what;
    Vec3 p, v;
    u8 requested;
    u32 call;       // event 29's call
    u32 surface;    // and its surface
    int onGround;   // event 30 posts
    i32 strikes;    // after the call (from 0)
    f32 homeRunDistance;
  };
  const Case cases[] = {
      // A pop-up on the third-base line is fair; 0.2 ft foul it is a strike.
      {"pop-up on the line", {-0.05f, 50, 0.05f}, {0, 0, -30}, PLAYSTATE_LANDED_FAIR, 0, 2, 2, 0, 0},
      {"pop-up foul", {-0.2f, 50, 0.05f}, {0, 0, -30}, PLAYSTATE_FOUL, 1, 2, 1, 1, 0},
      // The right-field pole's face is 329.5 ft out: a home run, distance at once.
      {"off the foul pole", {329.6f, 0, 20}, {60, 0, 0}, PLAYSTATE_HOME_RUN, 2, 9, 0, 0, 329.4f},
      // Over the centre-field fence (400 ft, 8 ft high): the distance waits.
      {"onto the home-run surface", {290, 290, 7.95f}, {30, 30, -30}, PLAYSTATE_HOME_RUN, 2, 8, 0, 0, 0},
  };
  // The batter-runner: a home run awards him home.
  Player batter{};
  PlayerBaserunner runner{};
  batter.runner = &runner;
  for (const Case& c : cases) {
    Log().clear();
    StandIn_ClearLog();
    runner = PlayerBaserunner{};
    Ump_GetCharacter(0)->motionId = 0;
    FieldSlot_SetPlayer(FIELDSLOT_BATTER, &batter);
    gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
    gGame.requestedPlayState = 0;
    gGame.strikes = 0;
    gGame.firstTouchDistance = 0;
    Throw(c.p, c.v);
    Stadium_UpdateBallCollision(&gBall);
    EXPECT_EQ(gGame.requestedPlayState, c.requested) << c.what;
    EXPECT_EQ(Count(EVT_BALL_CALL, c.call), 1) << c.what;
    for (const Posted& p : Log()) {
      if (p.code == EVT_BALL_CALL) {
        EXPECT_EQ(p.b, c.surface) << c.what;
      }
    }
    EXPECT_EQ(Count(EVT_BALL_ON_GROUND, c.surface), c.onGround) << c.what;
    EXPECT_EQ(gGame.strikes, c.strikes) << c.what;
    EXPECT_NEAR(gBall.homeRunDistance, c.homeRunDistance, 0.2f) << c.what;
    EXPECT_NEAR(gGame.firstTouchDistance, std::hypot(c.p.x, c.p.y), 1.0f) << c.what;
    EXPECT_EQ(runner.destinationBase == 4, c.requested == PLAYSTATE_HOME_RUN) << c.what;
    FieldSlot_SetPlayer(FIELDSLOT_BATTER, nullptr);
    EXPECT_EQ(Ump_GetCharacter(0)->motionId == 1595, c.requested == PLAYSTATE_FOUL) << c.what;
  }
  // The home run off the surface records its distance once the ball drops
  // below the field.
  gGame.playState = PLAYSTATE_HOME_RUN;
  Throw({300, 300, -0.5f}, {10, 10, -10});
  Stadium_UpdateBallCollision(&gBall);
  EXPECT_NEAR(gBall.homeRunDistance, std::hypot(300.0f, 300.0f), 0.01f);
}

TEST_F(RiversideCalls, GroundRuleDoubleAfterAFairBounce) {
  Player batter{};
  PlayerBaserunner runner{};
  batter.runner = &runner;
  FieldSlot_SetPlayer(FIELDSLOT_BATTER, &batter);
  gGame.playState = PLAYSTATE_LANDED_FAIR;
  Throw({290, 290, 7.95f}, {30, 30, -30});
  gBall.landedFair = 1;
  Stadium_UpdateBallCollision(&gBall);
  FieldSlot_SetPlayer(FIELDSLOT_BATTER, nullptr);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_GROUND_RULE_DOUBLE);
  EXPECT_EQ(Count(EVT_GROUND_RULE_DOUBLE, 0), 1);
  EXPECT_EQ(runner.destinationBase, 2) << "the batter-runner is awarded second";
}

TEST_F(RiversideCalls, RollingFouls) {
  struct Case {
    const char* what;
    Vec3 p, v;
    u32 touched;
    bool foul;
  };
  const Case cases[] = {
      {"stopping in foul ground", {50, -0.5f, 0.2f}, {0.5f, 0, 0}, 0, true},
      {"still rolling there", {50, -0.5f, 0.2f}, {5, 0, 0}, 0, false},
      {"past first base in foul ground", {90.5f, -0.2f, 0.5f}, {60, 0, 0}, 0, true},
      {"past first base fair", {90.5f, 0.2f, 0.5f}, {60, 0, 0}, 0, false},
      {"touched fair, stopping foul", {50, -0.5f, 0.2f}, {0.5f, 0, 0}, 1, false},
      {"touched fair, past first foul", {90.5f, -0.2f, 0.5f}, {60, 0, 0}, 1, false},
  };
  for (const Case& c : cases) {
    Log().clear();
    gGame.playState = PLAYSTATE_LANDED_FAIR;
    gGame.requestedPlayState = 0;
    gGame.strikes = 2;
    Throw(c.p, c.v);
    gBall.fielderTouched = c.touched;
    Stadium_UpdateBallCollision(&gBall);
    EXPECT_EQ(gGame.requestedPlayState, c.foul ? PLAYSTATE_FOUL : 0) << c.what;
    EXPECT_EQ(Count(EVT_BALL_CALL, 1), c.foul ? 1 : 0) << c.what;
    EXPECT_EQ(gGame.strikes, 2) << c.what << ": no third strike on a foul";
  }
}

// A loose ball rolling slowly into the foot of a foul wall stops against
// it: it never slips out of the field between the ground's edge and the
// wall, where it fell for good and no fielder could play it. The ball is
// the thrown ball of game 959 at harbor, 268 ft down the left-field line,
// as it rolled there (position, velocity and previous position before the
// ballpark's handling of that step).
TEST_F(RiversideCalls, ABallRollingIntoTheFootOfAWallStaysOnTheField) {
  UseWorld(ParkFixture_MakeWorld("harbor"));
  gGame.playState = PLAYSTATE_BALL_LOOSE;
  Throw({-0x1.17e422p+5f, 0x1.0c2d6ep+8f, 0x1.d9ecdap-4f}, {-0x1.d8d73ap-4f, 0x1.26e8e6p-1f, -0x1.46d8a6p-2f});
  gBall.previousPosition = {-0x1.17e032p+5f, 0x1.0c2af8p+8f, 0x1.efb708p-4f};
  f32 lowest = gBall.position.z;
  for (int step = 0; step < 600; ++step) {
    Stadium_UpdateBallCollision(&gBall);
    Ball_Integrate(&gBall, 1, 0, 0, 1.0f / 60.0f);
    lowest = std::fmin(lowest, gBall.position.z);
  }
  EXPECT_GT(lowest, 0.0f);
  EXPECT_GT(gBall.position.x, -35.0f);  // ft: the wall's face there
}

TEST_F(RiversideCalls, TheMiniGameKeepsAFoulFlyLive) {
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  Throw({-0.2f, 50, 0.05f}, {0, 0, -30});
  Stadium_UpdateBallCollision(&gBall);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_LANDED_FAIR);
  EXPECT_EQ(Count(EVT_BALL_CALL, 1), 1);
  EXPECT_EQ(gGame.strikes, 0);
  EXPECT_NE(Ump_GetCharacter(0)->motionId, 1595);
}

TEST_F(RiversideCalls, AFoulIsCalledOnce) {
  gGame.playState = PLAYSTATE_LANDED_FAIR;
  Stadium_CallFoulBall(1, 2, 1);
  Stadium_CallFoulBall(1, 2, 1);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_FOUL);
  EXPECT_EQ(gGame.strikes, 1);
  EXPECT_EQ(Count(EVT_BALL_CALL, 1), 1);
}

TEST_F(RiversideCalls, DeadOrHeldBallsAreLeftAlone) {
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  for (u8 state : {BALL_STATE_DEAD, BALL_STATE_HELD}) {
    Throw({-0.2f, 50, 0.05f}, {0, 0, -30});
    Ball_SetState(&gBall, state);
    Stadium_UpdateBallCollision(&gBall);
    EXPECT_EQ(gGame.requestedPlayState, 0);
    EXPECT_TRUE(Log().empty());
  }
}

// A batted ball from (0, 0, 3): speed ft/s, heading and elevation radians.
Ball Batted(f32 speed, f32 heading, f32 elevation) {
  Ball b{};
  Ball_Reset(&b);
  Ball_SetState(&b, BALL_STATE_IN_FLIGHT);
  b.position = {0, 0, 3};
  b.liftFactor = 1.0f;
  Ball_SetVelocity(&b,
                   {speed * std::cos(elevation) * std::cos(heading), speed * std::cos(elevation) * std::sin(heading),
                    speed * std::sin(elevation)},
                   0);
  return b;
}

TEST_F(RiversideCalls, PredictionFindsTheBallpark) {
  struct Case {
    const char* what;
    f32 speed, heading, elevation;
    i32 slot;       // the exact contact event
    bool complete;  // the path ends at it
  };
  const Case cases[] = {
      {"fly to the wall", 145, 0.7854f, 0.40f, BALL_EVENT_WALL, false},
      {"home run", 170, 0.7854f, 0.55f, BALL_EVENT_HOME_RUN, true},
      {"grounder", 110, 0.6f, -0.15f, BALL_EVENT_LANDING, false},
  };
  for (const Case& c : cases) {
    gBallPath = BallPath{};
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
    Log().clear();
    Ball b = Batted(c.speed, c.heading, c.elevation);
    Ball_PredictPath(&b, 1);
    for (int i = 0; i < 60 && gBallEvents[c.slot].state != BALL_EVENT_EXACT; ++i) Ball_PredictPath(nullptr, 0);
    const BallEvent& e = gBallEvents[c.slot];
    ASSERT_EQ(e.state, BALL_EVENT_EXACT) << c.what;
    if (c.slot == BALL_EVENT_WALL) {
      // Off the wall before it lands: the landing, when exact, comes later.
      EXPECT_NE(gBallEvents[BALL_EVENT_LANDING].state, BALL_EVENT_EXACT) << c.what;
      EXPECT_GT(std::hypot(e.point.x, e.point.y), 380.0f) << c.what;
    }
    if (c.complete) {
      EXPECT_EQ(gBallPath.count, e.sample + 1) << c.what;
      EXPECT_EQ(gBallPath.committed, gBallPath.count) << c.what;
      EXPECT_EQ(Count(EVT_BALL_PATH_COMPLETE, 0), 1) << c.what;
    }
    if (c.slot == BALL_EVENT_LANDING) {
      EXPECT_LT(e.point.z, 0.5f) << c.what;
    }
  }
}

TEST_F(RiversideCalls, FieldersArePushedOffTheWalls) {
  // Left field: the fence from (0, 330) toward 350 ft at 77.1 degrees.
  const f32 fence[2][2] = {{0.0f, 330.0f}, {350.0f * std::cos(1.3464f), 350.0f * std::sin(1.3464f)}};
  f32 nx = fence[1][1] - fence[0][1], ny = -(fence[1][0] - fence[0][0]);  // toward the field
  const f32 len = std::hypot(nx, ny);
  nx /= len;
  ny /= len;
  if (nx * fence[0][0] + ny * fence[0][1] > 0) {
    nx = -nx;
    ny = -ny;
  }
  const f32 mid[2] = {(fence[0][0] + fence[1][0]) / 2, (fence[0][1] + fence[1][1]) / 2};
  auto distance = [&](const f32* p) { return (p[0] - mid[0]) * nx + (p[1] - mid[1]) * ny; };
  PlayerFielder part{};
  Player fielder{};
  fielder.fielder = &part;
  fielder.character = CharTest_Create(1, 0, 0);
  const f32 start[3] = {mid[0] + nx, mid[1] + ny, 0.0f};
  Char_SetPosition(fielder.character, start);
  // Running into the wall.
  for (int k = 0; k < 3; ++k) fielder.character->velocity[k] = 0;
  fielder.character->velocity[0] = -nx * 20;
  fielder.character->velocity[1] = -ny * 20;
  ASSERT_NEAR(distance(fielder.character->position), 1.0f, 1e-3f);
  Stadium_PushPlayerOffWalls(&fielder);
  EXPECT_GE(distance(fielder.character->position), 2.51f - 1e-3f);
  EXPECT_NEAR(part.wallContact, 1.0f, 0.05f);
  EXPECT_NEAR(part.wallNormal[0] * nx + part.wallNormal[1] * ny, 1.0f, 0.05f);
  // In the open the fielder stays and the contact is cleared.
  const f32 open[3] = {150, 150, 0};
  Char_SetPosition(fielder.character, open);
  Stadium_PushPlayerOffWalls(&fielder);
  EXPECT_EQ(part.wallContact, 0.0f);
  EXPECT_EQ(fielder.character->position[0], 150.0f);
}

}  // namespace
