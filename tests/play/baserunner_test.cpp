// The base runners: base-path geometry, the runner's machine at its
// decisive steps (infield fly, lead-offs, steal cover, slides, walking
// off, running speed), the running AI's decisions at their margins and the
// operations over all runners (awards, moves, settle test, re-filing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/event.h"
#include "base/rand.h"
#include "core/gameevent.h"
#include "game/ball.h"
#include "game/coll.h"
#include "game/game.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/cover.h"
#include "play/tuning.h"
#include "render/stadium.h"
#include "play_fixture.h"

namespace {

std::vector<EventMessage> gEvents;
EventListener gListener;
void OnEvent(const EventMessage* m) { gEvents.push_back(*m); }
const u8 kRunnerEvents[] = {EVT_WALK,          EVT_HIT_BY_PITCH,         EVT_STEAL_START,
                            EVT_RUNNER_BASE,   EVT_RUNNER_BASE_DELAYED,  EVT_RUNNER_NO_SLIDE_HOME,
                            EVT_PLATE_COLLISION, EVT_FLY_CAUGHT,         EVT_RUNNER_SLIDES,
                            EVT_PLAYER_OUT,    0};

class BaseRunnerTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AttachSides();
    gBall = Ball{};
    gBallPath.count = 0;
    gBallPath.current = 0;
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    AI_ClearState();
    gGameStats = GameStats{};
    gGame.playState = PLAYSTATE_BALL_HELD;
    gGame.previousPlayState = 0;
    gGame.framesInState = 5;
    gGame.timeInState = 5.0f / 60.0f;
    gGame.balls = gGame.strikes = 0;
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    gPlayState.throwTargetBase = 0;
    Rand_Seed(&gRandGame, 31);
    BattingTeam->command = 0;
    BattingTeam->commandArgument = 0;
    BattingTeam->humanRun = 1;  // the running AI leaves the runners alone
    for (PlayerRecord& r : records_) r = PlayerRecord{};
    Event_Init();
    gEvents.clear();
    Event_RegisterListener(&gListener, "runner test", OnEvent, kRunnerEvents);
    while (GameEvent_GetDelayedCount() > 0) GameEvent_RemoveDelayed(0);
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    gGame.playState = 0;
    Event_Init();
    PlayTest::TearDown();
  }
  // A runner in a slot 9-12 with his character in an action state, on his
  // slot's base (or at home for the batter).
  Player* Runner(i32 slot, u8 state = 19) {
    Player* p = Place(slot);
    p->team = BattingTeam;
    p->lineupPosition = slot - 8;
    p->fieldSlot = static_cast<i8>(slot);
    p->runner->speedFactor = 1.0f;
    const i32 base = slot - FIELDSLOT_BATTER;
    p->runner->lastBase = static_cast<u8>(base);
    p->runner->baseOn = static_cast<u8>(base);
    p->runner->progress = static_cast<f32>(base);
    p->character->actionState = state;
    p->character->active = 1;
    p->character->position[0] = kBaseRunnerBasePoints[base][0];
    p->character->position[1] = kBaseRunnerBasePoints[base][1];
    return p;
  }
  // A player record whose speed rating (both tables) is the value, rested.
  PlayerRecord* SpeedRecord(i32 slot, u8 speed) {
    PlayerRecord* r = &records_[slot];
    r->bytes[58] = speed;
    r->bytes[262] = 80;  // energy: the adjustment is x 1.0
    return r;
  }
  std::vector<EventMessage> EventsOf(u8 code) const {
    std::vector<EventMessage> out;
    for (const EventMessage& m : gEvents)
      if (m.code == code) out.push_back(m);
    return out;
  }
  // The next draw of the game generator, leaving the generator as it was.
  i32 PeekDraw() {
    const RandGen saved = gRandGame;
    const i32 v = Game_RandomInt("peek", 0);
    gRandGame = saved;
    return v;
  }
  PlayerRecord records_[FIELDSLOT_COUNT];
};

// ---- Geometry ----

TEST_F(BaseRunnerTest, PathPointsFollowTheBowCurves) {
  struct Case {
    f32 p, decision;
    int straight;
    f32 x, y;
  };
  // Worked out from the samples: at the middle of a leg t = 0.5 reads
  // half-way between samples 9 and 10 (c1: 6.25 / 7.25, c2 and c3: 12 /
  // 12, c4: 7.75 / 6.75).
  const Case cases[] = {
      {0.5f, 0.0f, 0, 44.6875f, -6.75f},  {1.5f, 0.0f, 0, 102.0f, 45.0f},
      {2.5f, 0.0f, 0, 44.6875f, 101.375f}, {3.5f, 0.0f, 0, -7.25f, 45.3125f},
      {0.5f, 0.5f, 0, 44.6875f, -3.375f}, {1.5f, 0.5f, 0, 96.0f, 45.0f},
      {2.5f, 0.5f, 0, 44.6875f, 95.375f}, {3.5f, 0.5f, 0, -3.625f, 45.3125f},
      {0.5f, 0.0f, 1, 89.375f, 0.625f},   {1.5f, 0.0f, 1, 90.0f, 90.0f},
      {2.5f, 0.0f, 1, 0.625f, 89.375f},   {3.5f, 0.0f, 1, 0.625f, 0.625f},
      // The end of each leg is its base (the last sample; nothing past it).
      {1.0f, 0.0f, 0, 89.375f, 0.625f},   {2.0f, 0.0f, 0, 90.0f, 90.0f},
      {4.0f, 0.0f, 0, 0.625f, 0.625f},
  };
  Player* runner = Runner(FIELDSLOT_RUNNER_FIRST);
  for (const Case& c : cases) {
    runner->runner->decisionProgress = c.decision;
    f32 out[3] = {9, 9, 9};
    BaseRunner_GetPathPoint(runner, out, c.straight, c.p);
    EXPECT_NEAR(out[0], c.x, 1e-4f) << c.p << " " << c.decision << " " << c.straight;
    EXPECT_NEAR(out[1], c.y, 1e-4f) << c.p << " " << c.decision << " " << c.straight;
    EXPECT_EQ(out[2], 0.0f);
    if (c.decision == 0.0f) {
      f32 none[3];
      BaseRunner_GetPathPoint(nullptr, none, c.straight, c.p);
      EXPECT_NEAR(none[0], c.x, 1e-4f) << "no runner scales by 1";
      EXPECT_NEAR(none[1], c.y, 1e-4f);
    }
  }
  EXPECT_FLOAT_EQ(BaseRunner_GetCurveOffset(1, 1.0f), -0.625f);
  EXPECT_FLOAT_EQ(BaseRunner_GetCurveOffset(2, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(BaseRunner_GetCurveOffset(4, 6.0f / 19.0f), 11.0f);
}

TEST_F(BaseRunnerTest, ProgressFromPositionsOnEachLeg) {
  struct Case {
    u8 lastBase;
    f32 x, y;
    int onLine;
    f32 progress;  // worked out by hand: last base + d0 / (d0 + d1), at most 0.99
  };
  const Case cases[] = {
      {0, 44.6875f, 0.625f, 0, 0.500049f},  // d0 44.69187, d1 44.6875
      {1, 90.0f, 45.0f, 0, 1.496527f},      // d0 44.37940, d1 45
      {2, 45.0f, 100.0f, 1, 2.503535f},     // on the line y = 89.375: d0 45.00434, d1 44.375
      {3, -10.0f, 30.0f, 1, 3.669014f},     // on the line x = 0.625: d0 59.375, d1 29.375
      {0, 89.375f, 0.625f, 0, 0.99f},       // on first: held below the next base
      {4, 0.625f, 0.625f, 0, 4.0f},
  };
  Player* runner = Runner(FIELDSLOT_RUNNER_FIRST);
  for (const Case& c : cases) {
    runner->runner->lastBase = c.lastBase;
    runner->character->position[0] = c.x;
    runner->character->position[1] = c.y;
    EXPECT_NEAR(BaseRunner_ComputeProgress(runner, c.onLine), c.progress, 1e-4f) << int(c.lastBase);
  }
  // The per-step update: 0 while the character is off the field, kept once out.
  runner->runner->lastBase = 1;
  runner->character->position[0] = 90.0f;
  runner->character->position[1] = 45.0f;
  BaseRunner_UpdateProgress(runner);
  EXPECT_NEAR(runner->runner->progress, 1.496527f, 1e-4f);
  runner->runner->out = 1;
  runner->character->position[1] = 80.0f;
  BaseRunner_UpdateProgress(runner);
  EXPECT_NEAR(runner->runner->progress, 1.496527f, 1e-4f) << "an out runner keeps his progress";
  runner->character->actionState = 0;
  BaseRunner_UpdateProgress(runner);
  EXPECT_EQ(runner->runner->progress, 0.0f);
}

// ---- The runner ----

TEST_F(BaseRunnerTest, InfieldFlyPutsTheBatterOutAsHeStarts) {
  struct Case {
    const char* what;
    bool secondRunner;
    i32 outs;
    u8 playState;
    f32 landingX, landingY;
    i32 samplesAhead;
    bool out;
  };
  const Case cases[] = {
      {"pop-up near the infield", true, 1, PLAYSTATE_BALL_IN_FLIGHT, 60.0f, 70.0f, 160, true},
      {"two outs", true, 2, PLAYSTATE_BALL_IN_FLIGHT, 60.0f, 70.0f, 200, false},
      {"nobody on second", false, 0, PLAYSTATE_BALL_IN_FLIGHT, 60.0f, 70.0f, 200, false},
      {"lands 125 ft out", true, 0, PLAYSTATE_BALL_IN_FLIGHT, 125.0f, 70.0f, 200, false},
      {"lands foul", true, 0, PLAYSTATE_BALL_IN_FLIGHT, 60.0f, -1.0f, 200, false},
      {"too soon", true, 0, PLAYSTATE_BALL_IN_FLIGHT, 60.0f, 70.0f, 159, false},
      {"already landed", true, 0, PLAYSTATE_LANDED_FAIR, 60.0f, 70.0f, 200, false},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.outs = c.outs;
    gGame.playState = c.playState;
    Runner(FIELDSLOT_RUNNER_FIRST, 18);
    if (c.secondRunner) Runner(FIELDSLOT_RUNNER_SECOND, 18);
    Player* batter = Runner(FIELDSLOT_BATTER, 11);
    batter->character->animTime = 0.95f;  // the start ends within 7 frames
    gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 10 + c.samplesAhead, Vec3{c.landingX, c.landingY, 0}};
    gBallPath.current = 10;
    BaseRunner_Update(batter);
    EXPECT_EQ(batter->runner->out, c.out ? 1 : 0) << c.what;
    EXPECT_EQ(gGame.outs, c.outs + (c.out ? 1 : 0)) << c.what;
    const auto fly = EventsOf(EVT_FLY_CAUGHT);
    ASSERT_EQ(fly.size(), c.out ? 1u : 0u) << c.what;
    if (c.out) {
      EXPECT_EQ(fly[0].a, 9u);
      EXPECT_EQ(fly[0].b, 4u);
      ASSERT_EQ(EventsOf(EVT_PLAYER_OUT).size(), 1u);
      EXPECT_EQ(EventsOf(EVT_PLAYER_OUT)[0].b, static_cast<u32>(OUT_INFIELD_FLY));
    } else {
      EXPECT_EQ(batter->character->actionState, 19) << c.what << ": on his way";
      EXPECT_EQ(batter->runner->runningState, BASERUNNER_MODE_RUNNING) << c.what;
    }
  }
}

TEST_F(BaseRunnerTest, LeadLevelsStartAndEndByBase) {
  struct Case {
    i32 slot;
    i32 startLevel, startMotion, topLevel;
  };
  const Case cases[] = {{FIELDSLOT_RUNNER_FIRST, 0, 290, 2}, {FIELDSLOT_RUNNER_SECOND, 2, 291, 4}};
  for (const Case& c : cases) {
    SetUp();
    Player* p = Runner(c.slot, 18);
    p->runner->leadLevel = 5;
    gGame.playState = PLAYSTATE_PITCH_SETUP;
    gGame.framesInState = 0;
    BaseRunner_Update(p);
    EXPECT_EQ(p->runner->leadLevel, c.startLevel) << c.slot;
    EXPECT_EQ(p->character->motionId, c.startMotion) << c.slot;
    // Lead-off commands, one a step, each played as a lead step.
    gGame.framesInState = 10;
    BattingTeam->command = 11;
    for (int i = 0; i < 6; ++i) {
      p->character->actionId = 16;
      BaseRunner_Update(p);
    }
    EXPECT_EQ(p->runner->leadLevel, c.topLevel) << c.slot;
    EXPECT_EQ(p->runner->pendingLeadSteps, 0) << c.slot;
    EXPECT_EQ(p->character->motionId, 297);
    // And back in: never below the starting level.
    BattingTeam->command = 12;
    for (int i = 0; i < 6; ++i) {
      p->character->actionId = 16;
      BaseRunner_Update(p);
    }
    EXPECT_EQ(p->runner->leadLevel, c.startLevel) << c.slot;
    EXPECT_EQ(p->character->motionId, 298);
  }
}

TEST_F(BaseRunnerTest, StealCoverByBaseAndBatterHand) {
  struct Case {
    const char* what;
    i32 slot;
    bool batsLeft;
    i32 coverSlot, otherSlot;  // the fielder given the cover mode; the one sent to state 12 (-1 none)
    u8 coverMode;
    u32 code;
  };
  const Case cases[] = {
      {"second steals third", FIELDSLOT_RUNNER_SECOND, false, FIELDSLOT_THIRD_BASE, -1, 7, 3},
      {"first steals, left-handed batter", FIELDSLOT_RUNNER_FIRST, true, FIELDSLOT_SHORTSTOP, FIELDSLOT_SECOND_BASE, 6, 2},
      {"first steals, right-handed batter", FIELDSLOT_RUNNER_FIRST, false, FIELDSLOT_SECOND_BASE, FIELDSLOT_SHORTSTOP, 6, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    for (i32 slot : {FIELDSLOT_SECOND_BASE, FIELDSLOT_THIRD_BASE, FIELDSLOT_SHORTSTOP}) Place(slot)->fieldSlot = static_cast<i8>(slot);
    Player* batter = Runner(FIELDSLOT_BATTER, 2);
    batter->batter->batsLeftNow = c.batsLeft ? 1 : 0;
    Player* p = Runner(c.slot, 18);
    p->character->actionId = 14;
    gGame.playState = PLAYSTATE_DELIVERY;
    gGame.clock = 12.5f;
    p->runner->orderedBase = static_cast<u8>(p->runner->lastBase + 1);
    BaseRunner_Update(p);
    EXPECT_EQ(p->character->actionState, 19) << c.what;
    EXPECT_EQ(p->runner->stealFlags[0], 1) << c.what;
    EXPECT_EQ(p->runner->stealFlags[1], 1) << c.what;
    EXPECT_EQ(p->runner->stealBase, p->runner->orderedBase) << c.what;
    EXPECT_EQ(p->runner->committedBase, p->runner->lastBase + 1) << c.what;
    EXPECT_FLOAT_EQ(p->runner->stealClock, 12.5f) << c.what;
    EXPECT_EQ(FieldSlot_GetPlayer(c.coverSlot)->fielder->mode, c.coverMode) << c.what;
    if (c.otherSlot >= 0) {
      EXPECT_EQ(FieldSlot_GetPlayer(c.otherSlot)->character->actionState, 12) << c.what;
    }
    const auto steal = EventsOf(EVT_STEAL_START);
    ASSERT_EQ(steal.size(), 1u) << c.what;
    EXPECT_EQ(steal[0].a, static_cast<u32>(p->lineupPosition));
    EXPECT_EQ(steal[0].b, c.code) << c.what;
  }
}

TEST_F(BaseRunnerTest, NearTheNextBaseAnOrderedBaseTakesHimOnUnlessHeMustGoBack) {
  // The runner from first runs back toward first 5 ft short of second,
  // ordered on to third; with a run target of first (he must tag up) he
  // goes on back, else he turns round for second.
  struct Case {
    u8 runTarget;
    u8 committed;
    u8 mode;
  };
  const Case cases[] = {
      {1, 1, BASERUNNER_MODE_RUNNING},
      {0, 2, BASERUNNER_MODE_TURNING},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_BALL_HELD;
    gBall.position = Vec3{300.0f, 300.0f, 5.0f};
    Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
    PlayerBaserunner* r = p->runner;
    r->baseOn = 0;
    r->progress = 1.94f;
    r->runTarget = c.runTarget;
    r->orderedBase = 3;
    r->runningTo = r->committedBase = 1;
    r->runningState = BASERUNNER_MODE_RUNNING;
    p->character->actionId = 22;
    p->character->position[0] = kBaseRunnerBasePoints[2][0];
    p->character->position[1] = kBaseRunnerBasePoints[2][1] - 5.0f;
    BaseRunner_Update(p);
    EXPECT_EQ(r->committedBase, c.committed) << "run target " << int(c.runTarget);
    EXPECT_EQ(r->runningState, c.mode) << "run target " << int(c.runTarget);
  }
}

TEST_F(BaseRunnerTest, SentBackOffABaseATeammateHoldsHeGivesItUp) {
  // A recorded play: with two outs and a runner on first, the batter-runner
  // slides into second behind the runner from first, who already stands on
  // it; his touch is posted as second reached. Sent back to first (the base
  // is the runner ahead's), he gives second up, so his return to first is
  // posted anew and the box score does not keep him on second. Alone on
  // second, sent back while the ball flies (to tag up), he has nothing to
  // give up.
  struct Case {
    const char* what;
    bool teammate;  // the runner from first stands on second
    u8 playState;
    u8 gaveUp;
  };
  const Case cases[] = {
      {"behind a teammate on second", true, PLAYSTATE_BALL_HELD, 2},
      {"alone on second", false, PLAYSTATE_BALL_IN_FLIGHT, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = c.playState;
    gBall.state = BALL_STATE_HELD;
    gBall.position = Vec3{-60.0f, 120.0f, 4.0f};
    if (c.teammate) {
      Player* a = Runner(FIELDSLOT_RUNNER_FIRST);
      a->runner->lastBase = a->runner->baseOn = 2;
      a->runner->progress = 2.015f;
      a->runner->runningState = BASERUNNER_MODE_HOLDING;
      a->character->actionId = 8;
      a->character->position[0] = kBaseRunnerBasePoints[2][0];
      a->character->position[1] = kBaseRunnerBasePoints[2][1];
    }
    Player* p = Runner(FIELDSLOT_BATTER);
    PlayerBaserunner* r = p->runner;
    r->lastBase = 1;
    r->baseOn = 2;
    r->progress = 1.98f;
    r->orderedBase = 1;
    r->runningState = BASERUNNER_MODE_RUNNING;
    p->character->actionId = 22;
    p->character->position[0] = kBaseRunnerBasePoints[2][0] + 1.0f;
    p->character->position[1] = kBaseRunnerBasePoints[2][1] - 1.0f;
    BaseRunner_Update(p);
    EXPECT_EQ(r->lastBase, 1) << c.what;
    EXPECT_EQ(r->gaveUpBase, c.gaveUp) << c.what;
  }
}

TEST_F(BaseRunnerTest, CalledBackMidLegHeTurnsRound) {
  // A recorded play: the batter-runner rounds first on a single and runs
  // on toward second; at 0.45 of the leg the running decision calls him
  // back to first while the second baseman waits on second with the ball.
  // Called back to the base he left he turns round at once; other orders
  // mid-leg (a hold, none) keep him running to second.
  struct Case {
    const char* what;
    u8 ordered;
    u8 runningTo;  // after the step
  };
  const Case cases[] = {
      {"called back to first", 1, 1},
      {"held", 0, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_BALL_HELD;
    gBall.state = BALL_STATE_HELD;
    gBall.position = Vec3{90.0f, 90.0f, 4.0f};
    Player* p = Runner(FIELDSLOT_BATTER);
    PlayerBaserunner* r = p->runner;
    r->lastBase = 1;
    r->baseOn = 0;
    r->progress = 1.45f;
    r->runningTo = r->committedBase = 2;
    r->orderedBase = c.ordered;
    r->runningState = BASERUNNER_MODE_RUNNING;
    p->character->actionId = 22;
    p->character->position[0] = 90.0f;
    p->character->position[1] = 40.5f;
    BaseRunner_Update(p);
    EXPECT_EQ(r->runningTo, c.runningTo) << c.what;
  }
}

TEST_F(BaseRunnerTest, ARunnerStoppedByATeammateGoesOnOnceTheWayIsClear) {
  // The runner on third, ordered home, was stopped by a teammate just ahead
  // of him on the way home. While one is still there he stays stopped; once
  // nobody is (the teammate scored and left) he goes on home.
  struct Case {
    u8 aheadState;  // the teammate's action state, 0 none
    i32 stop;
    u8 runningTo;   // after a second step
  };
  const Case cases[] = {
      {19, 1, 0},  // running 0.05 ahead of him
      {31, 0, 4},  // leaving the field
      {0, 0, 4},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_BALL_HELD;
    gBall.position = Vec3{300.0f, 300.0f, 5.0f};
    Player* p = Runner(FIELDSLOT_RUNNER_THIRD);
    PlayerBaserunner* r = p->runner;
    r->orderedBase = 4;
    r->committedBase = 4;
    r->stopFlag = 1;
    r->runningState = BASERUNNER_MODE_JOGGING;
    p->character->actionId = 11;
    if (c.aheadState) {
      Player* a = Runner(FIELDSLOT_RUNNER_SECOND, c.aheadState);
      a->runner->lastBase = 3;
      a->runner->baseOn = 0;
      a->runner->progress = 3.05f;
      a->runner->orderedBase = 4;
      a->character->position[0] = 0.6f;
      a->character->position[1] = 85.0f;
    }
    BaseRunner_Update(p);
    EXPECT_EQ(r->stopFlag, c.stop) << "teammate in state " << int(c.aheadState);
    BaseRunner_Update(p);
    EXPECT_EQ(r->runningTo, c.runningTo) << "teammate in state " << int(c.aheadState);
  }
}

TEST_F(BaseRunnerTest, SlidesOnlyInsideTheWindowWithAPlayLikely) {
  struct Case {
    const char* what;
    i32 slot;        // the runner on second runs to third, on third home
    f32 distance;    // ft from the base ahead
    bool likely;     // a throw goes to that base
    bool slides;
    bool noSlideHome;
  };
  const Case cases[] = {
      {"third, in the window", FIELDSLOT_RUNNER_SECOND, 21.5f, true, true, false},
      {"third, just short of it", FIELDSLOT_RUNNER_SECOND, 20.9f, true, false, false},
      {"third, just past it", FIELDSLOT_RUNNER_SECOND, 21.95f, true, false, false},
      {"third, no play", FIELDSLOT_RUNNER_SECOND, 21.5f, false, false, false},
      {"home, a play", FIELDSLOT_RUNNER_THIRD, 21.5f, true, true, false},
      {"home, no play", FIELDSLOT_RUNNER_THIRD, 21.5f, false, false, true},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_THROW;
    gBall.position = Vec3{300.0f, 300.0f, 5.0f};
    Player* p = Runner(c.slot);
    const i32 ahead = p->runner->lastBase + 1;
    p->runner->baseOn = 0;
    p->runner->progress = static_cast<f32>(ahead) - 0.25f;
    p->runner->orderedBase = p->runner->runningTo = p->runner->committedBase = static_cast<u8>(ahead);
    p->runner->runningState = BASERUNNER_MODE_RUNNING;
    p->character->actionId = 22;
    const f32* base = kBaseRunnerBasePoints[ahead];
    // Third: out along the line toward second; home: up the line from third.
    p->character->position[0] = base[0] + (ahead == 3 ? c.distance : 0.0f);
    p->character->position[1] = base[1] + (ahead == 4 ? c.distance : 0.0f);
    // A throw to that base; otherwise the ball is far from it and late.
    if (c.likely) gPlayState.throwTargetBase = static_cast<u8>(ahead);
    p->framesToBase[ahead - 1] = 20;
    gAIState.ballAtBaseFrames[ahead - 1] = c.likely ? 0 : 51;
    BaseRunner_Update(p);
    const u16 m = p->character->motionId;
    const bool slid = (m >= 316 && m <= 327) && p->runner->runningState == BASERUNNER_MODE_ARRIVING;
    EXPECT_EQ(slid, c.slides) << c.what << " motion " << m;
    if (!c.slides) {
      EXPECT_EQ(p->runner->runningState, BASERUNNER_MODE_RUNNING) << c.what;
    }
    EXPECT_EQ(EventsOf(EVT_RUNNER_NO_SLIDE_HOME).size(), c.noSlideHome ? 1u : 0u) << c.what;
    if (c.slides && ahead == 4) {
      EXPECT_TRUE(m == 316 || m == 317) << c.what;
    }
  }
}

// The recorded play (game 2560): the runner from first, round third, runs
// into the catcher set to tag at the plate 21.5 ft up the line; the throw
// reaches the catcher two steps later. The collision is a tag play: the
// catcher holding the ball tags him out; if the collision plays out with
// the ball elsewhere he ends on the plate and the collision pass credits
// his run. (He used to walk off with neither.)
TEST_F(BaseRunnerTest, APlateCollisionIsATagPlayAtThePlate) {
  for (bool catcherHolds : {true, false}) {
    SetUp();
    const char* what = catcherHolds ? "the catcher takes the throw" : "the throw gets by";
    gGame.playState = PLAYSTATE_THROW;
    gGame.outs = 0;
    gBall.position = Vec3{30.0f, 60.0f, 5.0f};
    Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
    p->runner->lastBase = 3;
    p->runner->baseOn = 0;
    p->runner->progress = 3.75f;
    p->runner->orderedBase = p->runner->runningTo = p->runner->committedBase = 4;
    p->runner->runningState = BASERUNNER_MODE_RUNNING;
    p->character->actionId = 22;
    p->character->position[0] = kBaseRunnerBasePoints[4][0];
    p->character->position[1] = kBaseRunnerBasePoints[4][1] + 21.5f;
    gPlayState.throwTargetBase = 4;
    p->framesToBase[3] = 20;
    gAIState.ballAtBaseFrames[3] = 0;
    Player* catcher = Place(FIELDSLOT_CATCHER);
    catcher->fieldSlot = FIELDSLOT_CATCHER;
    catcher->lineupPosition = 2;
    catcher->character->active = 1;
    catcher->character->position[0] = catcher->character->position[1] = 0.6f;
    catcher->fielder->coverSituation = COVER_TAGGING;
    BaseRunner_Update(p);
    ASSERT_EQ(EventsOf(EVT_PLATE_COLLISION).size(), 1u) << what;
    ASSERT_EQ(p->runner->runningState, BASERUNNER_MODE_COLLISION) << what;
    EXPECT_EQ(catcher->fielder->collisionRunner, p) << what;
    if (catcherHolds) {
      gGame.playState = PLAYSTATE_BALL_HELD;
      gBall.holder = catcher;
      catcher->ball = &gBall;
      BaseRunner_Update(p);
      EXPECT_EQ(p->runner->out, 1) << what;
      const auto outs = EventsOf(EVT_PLAYER_OUT);
      ASSERT_EQ(outs.size(), 1u) << what;
      EXPECT_EQ(outs[0].a, static_cast<u32>(p->lineupPosition)) << what;
      EXPECT_EQ(outs[0].b, static_cast<u32>(OUT_TAGGED)) << what;
    } else {
      gGame.playState = PLAYSTATE_BALL_LOOSE;
      p->character->animTime = 0.5f;
      BaseRunner_Update(p);
      EXPECT_EQ(p->runner->runningState, BASERUNNER_MODE_COLLISION) << what << ": the collision goes on";
      p->character->animTime = 1.0f;
      BaseRunner_Update(p);
      EXPECT_EQ(p->runner->out, 0) << what;
      EXPECT_TRUE(EventsOf(EVT_PLAYER_OUT).empty()) << what;
      EXPECT_EQ(p->character->actionState, 31) << what << ": he leaves";
      EXPECT_FLOAT_EQ(p->character->position[0], kBaseRunnerBasePoints[4][0]) << what;
      EXPECT_FLOAT_EQ(p->character->position[1], kBaseRunnerBasePoints[4][1]) << what;
      Coll_UpdateRunnersOnBases();
      const auto bases = EventsOf(EVT_RUNNER_BASE);
      ASSERT_EQ(bases.size(), 1u) << what;
      EXPECT_EQ(bases[0].a, static_cast<u32>(p->lineupPosition)) << what;
      EXPECT_EQ(bases[0].b, 4u) << what << ": he scores";
    }
    EXPECT_EQ(catcher->fielder->collisionRunner, nullptr) << what;
    gBall.holder = nullptr;
  }
}

// Game 1953: the runner on first, back to tag up after a caught fly, has
// his order cleared in the step his foot touches first; the hold he plays
// stops him 1.75 ft short of the bag, on no base, and the play never
// settled. Held with no running-to base within a stride of his last base, he
// steps onto it once the hold has ended; held farther off he waits.
TEST_F(BaseRunnerTest, HeldRunnerShortOfHisLastBaseStepsOntoIt) {
  struct Case {
    const char* what;
    f32 x, y;
    u16 action;
    f32 animTime;  // of the hold action (8): 1 ended
    bool onBase;
  };
  const Case cases[] = {
      {"the hold loop short of first (game 1953)", 89.63f, 2.36f, 11, 0.0f, true},
      {"the hold ended short of first", 89.63f, 2.36f, 8, 1.0f, true},
      {"the hold still playing", 89.63f, 2.36f, 8, 0.2f, false},
      {"held 10 ft off first", 89.9f, 11.0f, 11, 0.0f, false},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.outs = 2;
    gGame.playState = PLAYSTATE_BALL_HELD;
    Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
    PlayerBaserunner* r = p->runner;
    r->baseOn = 0;
    r->committedBase = 1;
    r->progress = 1.02f;
    r->runningState = BASERUNNER_MODE_HOLDING;
    p->character->actionId = c.action;
    p->character->animTime = c.animTime;
    p->character->position[0] = c.x;
    p->character->position[1] = c.y;
    BaseRunner_Update(p);
    // The collision pass finds him on the bag by his feet; the fixture's
    // character has none posed, so his body point stands in.
    const f32 at[3] = {p->character->position[0], p->character->position[1], 0.0f};
    r->baseOn = Coll_IsPointOnBase(at, 1, 0.5f) ? 1 : 0;
    EXPECT_EQ(r->baseOn, c.onBase ? 1 : 0) << c.what;
    EXPECT_EQ(r->runningState, c.onBase ? BASERUNNER_MODE_STANDING : BASERUNNER_MODE_HOLDING) << c.what;
    EXPECT_EQ(r->lastBase, 1) << c.what;
    EXPECT_EQ(BaseRunner_IsPlaySettled(), c.onBase ? 1 : 0) << c.what;
    if (c.onBase) {
      EXPECT_FLOAT_EQ(p->character->position[0], kBaseRunnerBasePoints[1][0]) << c.what;
      EXPECT_FLOAT_EQ(p->character->position[1], kBaseRunnerBasePoints[1][1]) << c.what;
    }
  }
}

// Game 2695: the runner on first stands on his bag (action 30, mode 6)
// when a throw gets away (play state 24) and the running decision sends
// him on to second. The start from the stand (action 23) sent him back to
// the standing mode, which started it anew every other step: it never
// played out, he stood on first for ever and the play never settled. It
// plays out and then he runs; an order withdrawn during it leaves him
// standing on his bag.
TEST_F(BaseRunnerTest, ARunnerSentOnFromHisBaseStartsAndRuns) {
  struct Case {
    const char* what;
    i32 withdrawAt;  // step at which the order to second is withdrawn; -1 never
    u16 action;      // after 90 steps
    u8 mode;
  };
  const Case cases[] = {
      {"sent on to second (game 2695)", -1, 22, BASERUNNER_MODE_RUNNING},
      {"the order withdrawn during the start", 10, 23, BASERUNNER_MODE_STANDING},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.outs = 2;
    gGame.playState = PLAYSTATE_BALL_LOOSE;
    gBall.position = Vec3{-120.0f, 250.0f, 0.5f};
    Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
    PlayerBaserunner* r = p->runner;
    r->committedBase = 1;
    r->orderedBase = r->runningTo = 2;
    r->runningState = BASERUNNER_MODE_STANDING;
    p->character->actionId = 30;
    p->character->position[0] = 89.38f;
    p->character->position[1] = 0.62f;
    for (i32 step = 0; step < 90; ++step) {
      if (step == c.withdrawAt) r->orderedBase = r->runningTo = 0;
      BaseRunner_Update(p);
      // The fixture's characters have no sequencer: each motion lasts 1 s.
      Char_AdvanceAnimation(p->character, 0, 1.0f / 60.0f);
    }
    EXPECT_EQ(p->character->actionId, c.action) << c.what;
    EXPECT_EQ(r->runningState, c.mode) << c.what;
    EXPECT_EQ(r->runningTo, c.withdrawAt < 0 ? 2 : 0) << c.what;
    EXPECT_EQ(BaseRunner_IsPlaySettled(), c.withdrawAt < 0 ? 0 : 1) << c.what;
  }
}

TEST_F(BaseRunnerTest, AfterTheThirdOutRunnersStopShortOfTheBench) {
  struct Case {
    i32 slot;
    f32 distance;
    bool stops;
  };
  // Within 5 + 3 x (12 - slot) ft: 14 ft for the batter, 11 for first, 5 for third.
  const Case cases[] = {{FIELDSLOT_BATTER, 13.9f, true},        {FIELDSLOT_BATTER, 14.5f, false},
                        {FIELDSLOT_RUNNER_FIRST, 10.9f, true},  {FIELDSLOT_RUNNER_FIRST, 11.5f, false},
                        {FIELDSLOT_RUNNER_THIRD, 4.9f, true},   {FIELDSLOT_RUNNER_THIRD, 5.5f, false}};
  const f32* m = Stadium_GetMarkerPosition(STADIUM_MARKER_DUGOUTSTEPS_AWAY);
  const f32 mx = m ? m[0] : 0.0f, my = m ? m[1] : 0.0f;
  for (const Case& c : cases) {
    SetUp();
    gGame.outs = 3;
    Player* p = Runner(c.slot, 19);
    p->character->actionId = 12;
    p->character->position[0] = mx + c.distance;
    p->character->position[1] = my;
    BaseRunner_Update(p);
    EXPECT_EQ(p->character->actionState, 31) << c.slot << ": leaving";
    EXPECT_GE(p->fielder->idleCycle, 30);
    EXPECT_LT(p->fielder->idleCycle, 60);
    BaseRunner_Update(p);
    EXPECT_EQ(p->character->actionId == 235, c.stops) << c.slot << " at " << c.distance;
  }
}

TEST_F(BaseRunnerTest, RunningSpeedFallsWithTurns) {
  struct Case {
    i32 slot;
    f32 speedFactor;
    i32 turns;
    u8 lastBase;
    f32 speed;
  };
  const Case cases[] = {
      {FIELDSLOT_RUNNER_FIRST, 1.5f, 7, 1, 1.5f - 0.4375f},
      {FIELDSLOT_RUNNER_FIRST, 1.0f, 7, 1, 0.75f},
      {FIELDSLOT_RUNNER_FIRST, 1.12f, 2, 1, 1.12f},
      {FIELDSLOT_RUNNER_FIRST, 1.12f, 3, 1, 1.12f - 0.1875f},
      {FIELDSLOT_BATTER, 1.1f, 0, 0, 1.1f * 0.95f},
      {FIELDSLOT_BATTER, 1.1f, 0, 1, 1.1f},
  };
  for (const Case& c : cases) {
    Player* p = Runner(c.slot);
    p->runner->speedFactor = c.speedFactor;
    p->runner->turns = c.turns;
    p->runner->lastBase = c.lastBase;
    EXPECT_FLOAT_EQ(BaseRunner_GetRunningSpeed(p), c.speed) << c.slot << " " << c.turns;
  }
}

// ---- The running AI ----

class BaseRunnerAITest : public BaseRunnerTest {
 protected:
  void SetUp() override {
    BaseRunnerTest::SetUp();
    SetComputer(BattingTeam, true);
    gGame.playState = PLAYSTATE_PITCH_SETUP;
    Player* batter = Runner(FIELDSLOT_BATTER, 2);
    batter->batter->ratingsVsRight[0] = batter->batter->ratingsVsLeft[0] = 0.5f;
  }
  Player* Fast(i32 slot, u8 speed) {
    Player* p = Runner(slot, 18);
    p->record = SpeedRecord(slot, speed);
    return p;
  }
  std::vector<i32> Requests() {
    std::vector<i32> out;
    for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
      const Player* p = FieldSlot_GetPlayer(slot);
      out.push_back(p && p->runner->stealRequested ? 1 : 0);
    }
    return out;
  }
};

TEST_F(BaseRunnerAITest, StealsAreBlockedAndForced) {
  struct Case {
    const char* what;
    u8 first, second, third;  // adjusted speeds, 0: empty
    i32 balls, strikes, outs;
    std::vector<i32> requests;  // first, second, third
    bool draws;
  };
  const Case cases[] = {
      {"third blocks second", 0, 99, 99, 1, 0, 0, {0, 0, 0}, false},
      {"third blocks second and first", 99, 99, 99, 1, 0, 0, {0, 0, 0}, false},
      {"third blocks at 3-2 with one out", 99, 99, 99, 3, 2, 1, {0, 0, 0}, false},
      // An empty second base lifts the block: the runner on first is weighed.
      {"first and third: first is weighed", 99, 0, 99, 1, 0, 0, {-1, 0, 0}, true},
      {"3-2, two outs: first and third go", 99, 0, 99, 3, 2, 2, {1, 0, 0}, false},
      {"3-2, two outs, first and second: all", 60, 60, 0, 3, 2, 2, {1, 1, 0}, false},
      {"3-2, two outs, bases loaded: all", 60, 60, 60, 3, 2, 2, {1, 1, 1}, false},
      {"slow runner on second stops both", 99, 40, 0, 2, 1, 0, {0, 0, 0}, false},
      {"slow runner on first", 40, 0, 0, 2, 1, 0, {0, 0, 0}, false},
      {"three strikes: nothing", 99, 99, 0, 3, 3, 2, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    gGame.outs = c.outs;
    if (c.first) Fast(FIELDSLOT_RUNNER_FIRST, c.first);
    if (c.second) Fast(FIELDSLOT_RUNNER_SECOND, c.second);
    if (c.third) Fast(FIELDSLOT_RUNNER_THIRD, c.third);
    const RandGen before = gRandGame;
    BaseRunnerAI_DecideSteals();
    std::vector<i32> got = Requests();
    if (c.requests[0] < 0) got[0] = -1;  // drawn: either way
    EXPECT_EQ(got, c.requests) << c.what;
    EXPECT_EQ(std::memcmp(&before, &gRandGame, sizeof before) != 0, c.draws) << c.what;
  }
}

TEST_F(BaseRunnerAITest, StealChanceAgainstTheDraw) {
  // First, class 0 (99), 2-1 count: 20 x factor (no power, d = 0: lead
  // class 2; one out: 0.5) = 10, x tuning 24.
  gGame.balls = 2;
  gGame.strikes = 1;
  gGame.outs = 1;
  const i32 chance = static_cast<i32>(10.0f * Tuning_GetValue(24));
  int requested = 0, tried = 0;
  for (i32 seed = 1; seed <= 40; ++seed) {
    SetUp();
    gGame.balls = 2;
    gGame.strikes = 1;
    gGame.outs = 1;
    Fast(FIELDSLOT_RUNNER_FIRST, 99);
    Rand_Seed(&gRandGame, seed);
    const bool expect = PeekDraw() % 100 < chance;
    BaseRunnerAI_DecideSteals();
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST)->runner->stealRequested, expect ? 1 : 0) << seed;
    requested += expect;
    ++tried;
  }
  EXPECT_GT(requested, 0);
  EXPECT_LT(requested, tried);
}

TEST_F(BaseRunnerAITest, NoSqueezeWithTwoStrikesOrNoBalls) {
  struct Case {
    i32 balls, strikes;
    bool draws;
  };
  const Case cases[] = {{0, 0, false}, {0, 1, false}, {1, 2, false}, {3, 2, false}, {1, 0, true}, {2, 1, true}};
  for (const Case& c : cases) {
    SetUp();
    gGame.inning = 7;
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    batter->batter->ratingsVsRight[2] = batter->batter->ratingsVsLeft[2] = 0.9f;
    Fast(FIELDSLOT_RUNNER_THIRD, 50);
    const RandGen before = gRandGame;
    const bool expect = c.draws && PeekDraw() % 100 < static_cast<i32>(20.0f * Tuning_GetValue(28));
    BaseRunnerAI_DecideSqueeze();
    EXPECT_EQ(std::memcmp(&before, &gRandGame, sizeof before) != 0, c.draws) << c.balls << "-" << c.strikes;
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD)->runner->stealRequested, expect ? 1 : 0);
    EXPECT_EQ(gAIState.sacrificeBunt, expect);
  }
}

TEST_F(BaseRunnerAITest, LeadOffChanceTenPointsHigherWithAStealRequest) {
  // Speed class 2 (0.6), pitcher role 0 before the set: 50, with a request 60.
  i32 seed = 1;
  for (; seed < 2000; ++seed) {
    Rand_Seed(&gRandGame, seed);
    const i32 d = PeekDraw() % 100;
    if (d >= 50 && d < 60) break;
  }
  ASSERT_LT(seed, 2000);
  for (int request = 0; request <= 1; ++request) {
    SetUp();
    Player* p = Fast(FIELDSLOT_RUNNER_FIRST, 50);
    p->runner->speedRating = 0.6f;
    p->runner->stealRequested = request;
    Rand_Seed(&gRandGame, seed);
    BaseRunnerAI_DecideLeadOff(0);
    EXPECT_EQ(BattingTeam->command, request ? 11 : 0) << request;
  }
}

TEST_F(BaseRunnerAITest, ShouldAdvanceAtItsMargins) {
  const i32 m = 10 + static_cast<i32>(10.0f * Tuning_GetValue(23));
  struct Case {
    const char* what;
    u8 baseOn;
    f32 progress;
    i32 reachNext, ballNext;      // of the base ahead
    i32 reachBehind, ballBehind;  // of the base behind (between bases)
    i32 sent;
    bool advance;
  };
  const Case cases[] = {
      {"between, ball just late enough", 0, 1.5f, 50, m + 50 + 5 - 15 + 1, 0, 999, 0, true},
      {"between, ball on the margin", 0, 1.5f, 50, m + 50 + 5 - 15, 0, 999, 0, false},
      {"between, too late to go back", 0, 1.5f, 50, 0, 36, 10, 0, true},
      {"between, back just in time", 0, 1.5f, 50, 0, 35, 10, 0, false},
      {"between, sent on", 0, 1.5f, 50, 0, 36, 10, 1, false},
      {"on first, margin", 1, 1.0f, 40, m + 40 + 5 - 15 + 1, 0, 0, 0, true},
      {"on first, short", 1, 1.0f, 40, m + 40 + 5 - 15, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_LANDED_FAIR;
    Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
    p->runner->baseOn = c.baseOn;
    p->runner->progress = c.progress;
    p->runner->decision[BASERUNNER_WORD_SENT] = c.sent;
    p->framesToBase[1] = c.reachNext;
    gAIState.ballAtBaseFrames[1] = c.ballNext;
    p->framesToBase[0] = c.reachBehind;
    gAIState.ballAtBaseFrames[0] = c.ballBehind;
    EXPECT_EQ(BaseRunnerAI_ShouldAdvance(p), c.advance ? 1 : 0) << c.what;
  }
}

TEST_F(BaseRunnerAITest, CanMakeBaseAtItsMargins) {
  struct Case {
    const char* what;
    u8 playState;
    i32 outs;
    i32 reach, ball;  // frames to second
    u8 runTarget;
    i32 landing, planLanding;
    bool makes;
  };
  const Case cases[] = {
      {"ball loose, one frame to spare", PLAYSTATE_BALL_LOOSE, 0, 50, 51, 0, 0, 0, true},
      {"ball loose, a tie", PLAYSTATE_BALL_LOOSE, 0, 50, 50, 0, 0, 0, false},
      {"landed, one frame to spare", PLAYSTATE_LANDED_FAIR, 0, 50, 51, 0, 0, 0, true},
      {"held, told to stay", PLAYSTATE_BALL_HELD, 0, 50, 99, 1, 0, 0, false},
      {"held", PLAYSTATE_BALL_HELD, 0, 50, 99, 0, 0, 0, true},
      {"in flight with two outs", PLAYSTATE_BALL_IN_FLIGHT, 2, 50, 0, 0, 999, 0, true},
      {"in flight, lands after the plan", PLAYSTATE_BALL_IN_FLIGHT, 0, 50, 99, 0, 96, 100, false},
      {"in flight, lands before the plan", PLAYSTATE_BALL_IN_FLIGHT, 0, 50, 99, 0, 95, 100, true},
      {"between pitches", PLAYSTATE_PITCH_SETUP, 0, 50, 99, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = c.playState;
    gGame.outs = c.outs;
    Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
    p->runner->baseOn = 0;
    p->runner->progress = 1.4f;
    p->character->position[0] = 90.0f;
    p->character->position[1] = 36.0f;
    p->runner->runTarget = c.runTarget;
    p->framesToBase[1] = c.reach;
    gAIState.ballAtBaseFrames[1] = c.ball;
    gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, c.landing, Vec3{150.0f, 150.0f, 0}};
    PlayBaseRelayPlan plan{-1, {0, 0, 0}, AI_FAR_FRAMES, c.planLanding};
    gAIState.relayPlan = plan;
    EXPECT_EQ(BaseRunnerAI_CanMakeBase(p, 2), c.makes ? 1 : 0) << c.what;
  }
}

TEST_F(BaseRunnerAITest, WithTwoOutsARunnerRunsOnContactFromHisLead) {
  // A ball just hit in the air, the runner on second in his lead (off the
  // bag, second his last base) or on it; third is too far to make on its
  // own merits. With two outs he runs on contact either way; with one out
  // he holds in his lead while the ball is young.
  struct Case {
    const char* what;
    i32 outs;
    u8 baseOn;
    f32 progress;
    u8 ordered;  // after the decision
  };
  const Case cases[] = {
      {"two outs, in his lead", 2, 0, 2.04f, 3},
      {"two outs, on the bag", 2, 2, 2.0f, 3},
      {"one out, in his lead", 1, 0, 2.04f, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
    gGame.outs = c.outs;
    gGame.timeInState = 0.1f;
    gBall.state = BALL_STATE_IN_FLIGHT;
    gBall.position = Vec3{10.0f, 10.0f, 4.0f};
    Player* p = Runner(FIELDSLOT_RUNNER_SECOND);
    PlayerBaserunner* r = p->runner;
    r->baseOn = c.baseOn;
    r->progress = c.progress;
    p->character->actionId = 27;  // the lead at second
    p->framesToBase[1] = 3;
    p->framesToBase[2] = 200;
    gAIState.ballAtBaseFrames[2] = 30;
    gAIState.ballAtBaseFrames[1] = 120;
    BaseRunnerAI_UpdateRunning(p);
    EXPECT_EQ(r->orderedBase, c.ordered) << c.what;
  }
  gGame.outs = 0;
}

TEST_F(BaseRunnerAITest, WithTwoOutsARunnerLeavingHisBaseAfterTheBallIsFieldedKeepsGoing) {
  // The ball was fielded (landed, now held) with two outs and none made on
  // the play; third is too far to make on its own merits. The runner on
  // second goes while on his base and, once off it toward third, keeps
  // going; a runner off it on his way back still goes back.
  struct Case {
    const char* what;
    u8 baseOn;
    f32 progress;
    u8 committed;
    u8 ordered;  // after the decision
  };
  const Case cases[] = {
      {"on his base", 2, 2.0f, 2, 3},
      {"off it, turned toward third", 0, 2.03f, 3, 3},
      {"off it, turned back", 0, 2.03f, 2, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_BALL_HELD;
    gGame.previousPlayState = PLAYSTATE_LANDED_FAIR;
    gGame.outs = 2;
    gBall.state = BALL_STATE_HELD;
    gBall.position = Vec3{40.0f, 84.0f, 4.0f};
    gBall.launchHeading = 1.2f;  // hit to left: no short fly to right
    Player* p = Runner(FIELDSLOT_RUNNER_SECOND);
    PlayerBaserunner* r = p->runner;
    r->baseOn = c.baseOn;
    r->progress = c.progress;
    r->committedBase = r->runningTo = c.committed;
    r->orderedBase = c.committed;
    p->framesToBase[1] = 3;             // second: a step back
    p->framesToBase[2] = 200;           // third: far for him
    gAIState.ballAtBaseFrames[2] = 30;  // and near for the ball
    gAIState.ballAtBaseFrames[1] = 120;
    BaseRunnerAI_UpdateRunning(p);
    EXPECT_EQ(r->orderedBase, c.ordered) << c.what;
  }
  gGame.outs = 0;
}

TEST_F(BaseRunnerAITest, OfTwoRunnersOnOneBaseTheOneBehindGoesBackWhenHisBaseIsFree) {
  // A double steal: the throw went to third, the runner from second turned
  // back to second just as the runner from first reached it. The third
  // baseman holds the ball; both stand on second. The runner ahead keeps
  // second; the one behind (not forced) goes back to first when nobody
  // holds it. Nothing moves a runner alone on his base.
  struct Case {
    const char* what;
    i32 slot;            // the runner asked
    bool other;          // the other runner stands on second too
    bool batterOnFirst;  // the batter-runner stands on first
    f32 behindProgress;  // the runner from first's progress (the other's 2.01)
    f32 onBase;          // s both have stood there
    u8 ordered;          // after two steps
    u8 runningTo;
  };
  const Case cases[] = {
      {"the runner behind", FIELDSLOT_RUNNER_FIRST, true, false, 2.02f, 2.0f, 1, 1},
      {"the runner behind, a hair short of the other", FIELDSLOT_RUNNER_FIRST, true, false, 2.005f, 2.0f, 1, 1},
      {"the runner behind, just arrived", FIELDSLOT_RUNNER_FIRST, true, false, 2.02f, 0.5f, 0, 0},
      {"the runner ahead", FIELDSLOT_RUNNER_SECOND, true, false, 2.02f, 2.0f, 0, 0},
      {"the runner behind, first taken", FIELDSLOT_RUNNER_FIRST, true, true, 2.02f, 2.0f, 0, 0},
      {"alone on second", FIELDSLOT_RUNNER_FIRST, false, false, 2.02f, 2.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_BALL_HELD;
    gGame.previousPlayState = PLAYSTATE_THROW;
    gBall.state = BALL_STATE_HELD;
    gBall.position = Vec3{2.6f, 86.9f, 3.6f};  // the third baseman's
    if (c.batterOnFirst) {
      Player* b = Runner(FIELDSLOT_BATTER);
      b->runner->lastBase = b->runner->baseOn = 1;
      b->runner->progress = 1.0f;
      b->character->position[0] = kBaseRunnerBasePoints[1][0];
      b->character->position[1] = kBaseRunnerBasePoints[1][1];
    }
    Player* runners[2] = {nullptr, nullptr};
    for (i32 slot : {FIELDSLOT_RUNNER_FIRST, FIELDSLOT_RUNNER_SECOND}) {
      if (slot != c.slot && !c.other) continue;
      Player* p = Runner(slot);
      PlayerBaserunner* r = p->runner;
      r->lastBase = r->baseOn = r->committedBase = 2;
      r->progress = slot == FIELDSLOT_RUNNER_FIRST ? c.behindProgress : 2.01f;
      r->stealFlags[0] = 1;
      r->timeOnBase = c.onBase;
      r->runningState = BASERUNNER_MODE_HOLDING;
      p->character->actionId = 11;
      p->character->position[0] = slot == FIELDSLOT_RUNNER_FIRST ? 91.0f : 88.9f;
      p->character->position[1] = slot == FIELDSLOT_RUNNER_FIRST ? 88.7f : 90.6f;
      for (i32 b = 0; b < 4; ++b) p->framesToBase[b] = 200;
      runners[slot - FIELDSLOT_RUNNER_FIRST] = p;
    }
    for (i32& frames : gAIState.ballAtBaseFrames) frames = 60;
    gAIState.ballAtBaseFrames[2] = 0;  // third: the ball is there
    Player* p = runners[c.slot - FIELDSLOT_RUNNER_FIRST];
    for (int step = 0; step < 2; ++step) BaseRunner_Update(p);
    EXPECT_EQ(p->runner->orderedBase, c.ordered) << c.what;
    EXPECT_EQ(p->runner->runningTo, c.runningTo) << c.what;
    EXPECT_EQ(p->runner->gaveUpBase, c.ordered ? 2 : 0) << c.what;
    EXPECT_EQ(BaseRunner_IsCrowdedOffBase(p), c.other && c.slot == FIELDSLOT_RUNNER_FIRST ? 1 : 0) << c.what;
  }
}

TEST_F(BaseRunnerAITest, RunningDecisionWords) {
  struct Case {
    const char* what;
    u16 action;
    f32 progress;
    i32 margin;
    u8 ordered;
    i32 stopBefore, sentBefore;
    int answer;
    i32 stop, slow;
    f32 decisionProgress;
  };
  const Case cases[] = {
      {"sent past his base: stop", 22, 1.4f, -30, 3, 0, 0, 1, 1, 0, 0.4f},
      {"no order beyond: no decision", 22, 1.4f, -30, 0, 0, 0, 0, 0, 0, 0.0f},
      {"close margin, no decision yet", 22, 1.4f, -10, 3, 0, 0, 0, 0, 0, 0.0f},
      {"close margin, a decision held", 22, 1.4f, -10, 3, 1, 0, 1, 1, 0, 0.0f},
      {"the ball is late: no decision", 22, 1.4f, 5, 3, 1, 0, 0, 0, 0, 0.0f},
      {"sent on, near the base: slow", 12, 1.85f, -30, 0, 0, 1, 1, 0, 1, 0.85f},
      {"standing: no decision", 30, 1.4f, -30, 3, 0, 0, 0, 0, 0, 0.0f},
      {"at the start of the leg", 22, 1.02f, -30, 3, 0, 0, 1, 1, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.playState = PLAYSTATE_LANDED_FAIR;
    Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
    PlayerBaserunner* r = p->runner;
    r->baseOn = 0;
    r->progress = c.progress;
    r->runningTo = 2;
    r->marginAhead = c.margin;
    r->orderedBase = c.ordered;
    r->decision[BASERUNNER_WORD_STOP] = c.stopBefore;
    r->decision[BASERUNNER_WORD_SENT] = c.sentBefore;
    p->character->actionId = c.action;
    EXPECT_EQ(BaseRunnerAI_CheckRunningDecision(p), c.answer) << c.what;
    EXPECT_EQ(r->decision[BASERUNNER_WORD_STOP], c.stop) << c.what;
    EXPECT_EQ(r->decision[BASERUNNER_WORD_SLOW], c.slow) << c.what;
    if (c.answer) {
      EXPECT_EQ(r->decision[BASERUNNER_WORD_ACTIVE], 1) << c.what;
    }
    if (c.stop) {
      EXPECT_EQ(r->decision[BASERUNNER_WORD_SENT], 0) << c.what << ": a stop cancels the send";
    }
    EXPECT_NEAR(r->decisionProgress, c.decisionProgress, 1e-5f) << c.what;
  }
}

TEST_F(BaseRunnerAITest, ThrowTargetAndLateBall) {
  Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
  PlayerBaserunner* r = p->runner;
  EXPECT_EQ(BaseRunnerAI_IsThrowTarget(p), 0) << "on his base";
  r->baseOn = 0;
  r->progress = 1.5f;
  EXPECT_EQ(BaseRunnerAI_IsThrowTarget(p), 1) << "between bases, going nowhere";
  r->runningTo = 2;
  p->framesToBase[1] = 40;
  gAIState.ballAtBaseFrames[1] = 50;
  EXPECT_EQ(BaseRunnerAI_IsThrowTarget(p), 1) << "10 frames before the ball";
  gAIState.ballAtBaseFrames[1] = 51;
  EXPECT_EQ(BaseRunnerAI_IsThrowTarget(p), 0) << "11 frames before the ball: safe";
  r->runTarget = 2;
  gAIState.ballAtBaseFrames[1] = 0;
  EXPECT_EQ(BaseRunnerAI_IsThrowTarget(p), 0) << "forced: not a rundown target";

  PlayBaseRelayPlan plan{-1, {0, 0, 0}, 100, 100};
  gAIState.relayPlan = plan;
  EXPECT_EQ(BaseRunnerAI_IsBallLate(99), 0);
  EXPECT_EQ(BaseRunnerAI_IsBallLate(100), 1);
  gBallEvents[BALL_EVENT_WALL] = BallEvent{BALL_EVENT_EXACT, 99, Vec3{0, 300, 0}};
  EXPECT_EQ(BaseRunnerAI_IsBallLate(150), 0) << "off the wall first";
  gBallEvents[BALL_EVENT_WALL] = BallEvent{};
  Player* relay = Place(FIELDSLOT_RIGHT_FIELD);
  plan.relayFielder = FIELDSLOT_RIGHT_FIELD;
  gAIState.relayPlan = plan;
  relay->character->actionId = 141;  // a diving catch
  relay->fielder->catchMissDistance = 2.5f;
  EXPECT_EQ(BaseRunnerAI_IsBallLate(100), 1) << "a dive that reaches";
  relay->fielder->catchMissDistance = 2.6f;
  EXPECT_EQ(BaseRunnerAI_IsBallLate(100), 0) << "a dive that misses";
}

// ---- Occupancy, awards and moves ----

TEST_F(BaseRunnerTest, WalkWithFirstAndThirdMovesOnlyTheRunnerOnFirst) {
  Player* batter = Runner(FIELDSLOT_BATTER, 2);
  batter->runner->baseOn = 0;
  Player* first = Runner(FIELDSLOT_RUNNER_FIRST, 18);
  Player* third = Runner(FIELDSLOT_RUNNER_THIRD, 18);
  BattingTeam->battingOrderIndex = 4;
  BaseRunner_AwardBases(EVT_WALK);
  EXPECT_EQ(batter->runner->destinationBase, 1);
  EXPECT_EQ(batter->runner->awarded, 1);
  EXPECT_EQ(first->runner->destinationBase, 2);
  EXPECT_EQ(third->runner->destinationBase, 0) << "not forced";
  const auto walk = EventsOf(EVT_WALK);
  ASSERT_EQ(walk.size(), 1u);
  EXPECT_EQ(walk[0].a, 4u);
  BaseRunner_MoveRunnersToDestinations();
  EXPECT_EQ(batter->runner->lastBase, 1);
  EXPECT_EQ(first->runner->lastBase, 2);
  EXPECT_EQ(first->runner->baseOn, 2);
  EXPECT_EQ(third->runner->lastBase, 3) << "stays on third";
  EXPECT_FLOAT_EQ(first->character->position[0], 90.0f);
  EXPECT_FLOAT_EQ(first->character->position[1], 90.0f);
  // Third first in each pass: the runner on first reports before the batter.
  const auto bases = EventsOf(EVT_RUNNER_BASE);
  ASSERT_EQ(bases.size(), 2u);
  EXPECT_EQ(bases[0].b, 2u);
  EXPECT_EQ(bases[1].b, 1u);
}

TEST_F(BaseRunnerTest, AHitBatsmanMovesUpOnlyTheRunnersHeForces) {
  // A recorded play (game 779): with runners on first and third both off on
  // a double steal, the pitch hits the batter. As each runner slows to a
  // jog, the one on first (forced) keeps his award; the one on third was
  // stealing home unforced and goes back to third: no run.
  gGame.playState = PLAYSTATE_PITCH_RESULT;
  gBall.hitByPitch = 1;
  Player* batter = Runner(FIELDSLOT_BATTER, 2);
  batter->runner->baseOn = 0;
  Player* first = Runner(FIELDSLOT_RUNNER_FIRST);
  Player* third = Runner(FIELDSLOT_RUNNER_THIRD);
  BaseRunner_AwardBases(EVT_HIT_BY_PITCH);
  struct Leg {
    Player* p;
    u8 runningTo;
    f32 x, y;  // halfway along the leg
  };
  const Leg legs[] = {{first, 2, 90.0f, 45.0f}, {third, 4, 0.0f, 45.0f}};
  for (const Leg& leg : legs) {
    PlayerBaserunner* r = leg.p->runner;
    r->baseOn = 0;
    r->progress = static_cast<f32>(r->lastBase) + 0.5f;
    r->runningTo = r->committedBase = leg.runningTo;
    r->runningState = BASERUNNER_MODE_RUNNING;
    leg.p->character->actionId = 25;     // slowing down
    leg.p->character->animTime = 0.95f;  // ends within 7 frames
    leg.p->character->position[0] = leg.x;
    leg.p->character->position[1] = leg.y;
    BaseRunner_Update(leg.p);
  }
  EXPECT_EQ(first->runner->destinationBase, 2) << "forced: his award";
  EXPECT_EQ(third->runner->destinationBase, 0) << "not forced: none";
  gEvents.clear();
  BaseRunner_PlaceRunnersOnBases();
  BaseRunner_MoveRunnersToDestinations();
  EXPECT_EQ(third->runner->lastBase, 3) << "back on third";
  EXPECT_EQ(first->runner->lastBase, 2);
  EXPECT_EQ(batter->runner->lastBase, 1);
  for (const EventMessage& m : EventsOf(EVT_RUNNER_BASE)) EXPECT_NE(m.b, 4u) << "no run scores";
}

TEST_F(BaseRunnerTest, GroundRuleDoubleSendsFirstToThirdAndOthersHome) {
  Player* batter = Runner(FIELDSLOT_BATTER, 19);
  Player* first = Runner(FIELDSLOT_RUNNER_FIRST);
  Player* second = Runner(FIELDSLOT_RUNNER_SECOND);
  Player* third = Runner(FIELDSLOT_RUNNER_THIRD);
  for (Player* p : {batter, first, second, third}) p->runner->runTarget = 3;
  BaseRunner_AwardTwoBases();
  EXPECT_EQ(batter->runner->destinationBase, 2);
  EXPECT_EQ(first->runner->destinationBase, 3);
  EXPECT_EQ(second->runner->destinationBase, 4);
  EXPECT_EQ(third->runner->destinationBase, 4);
  for (Player* p : {batter, first, second, third}) EXPECT_EQ(p->runner->runTarget, 0);
  BaseRunner_AwardHomeRun();
  for (Player* p : {batter, first, second, third}) EXPECT_EQ(p->runner->destinationBase, 4);
}

TEST_F(BaseRunnerTest, AwardedHomeFromFirstReportsEachBaseInOrder) {
  Player* first = Runner(FIELDSLOT_RUNNER_FIRST);
  first->runner->destinationBase = 4;
  BaseRunner_MoveRunnersToDestinations();
  EXPECT_EQ(first->runner->lastBase, 4);
  std::vector<u32> reported;
  for (const EventMessage& m : EventsOf(EVT_RUNNER_BASE)) {
    EXPECT_EQ(m.a, static_cast<u32>(first->lineupPosition));
    reported.push_back(m.b);
  }
  EXPECT_EQ(reported, (std::vector<u32>{2, 3, 4}));
  EXPECT_TRUE(EventsOf(EVT_RUNNER_BASE_DELAYED).empty());
  for (int step = 0; step < 3; ++step) GameEvent_ServiceDelayed();
  std::vector<u32> delayed;
  for (const EventMessage& m : EventsOf(EVT_RUNNER_BASE_DELAYED)) delayed.push_back(m.b);
  EXPECT_EQ(delayed, (std::vector<u32>{2, 3, 4})) << "three steps later";
}

// The recorded walk-off grand slam (game 2466): the runner from third
// touched the plate in the step the home-run state moves the runners home.
// The collision pass has reported his run; his last base reached still
// says third. He is not reported home again; the others are, base by base.
TEST_F(BaseRunnerTest, ABaseTheRunnerReachedThisStepIsNotReportedAgain) {
  Player* third = Runner(FIELDSLOT_RUNNER_THIRD);
  third->runner->baseOn = 4;  // on the plate; last base still 3
  Player* second = Runner(FIELDSLOT_RUNNER_SECOND);
  BaseRunner_AwardHomeRun();
  BaseRunner_MoveRunnersToDestinations();
  std::vector<std::pair<u32, u32>> reported;
  for (const EventMessage& m : EventsOf(EVT_RUNNER_BASE)) reported.emplace_back(m.a, m.b);
  const u32 s = static_cast<u32>(second->lineupPosition);
  EXPECT_EQ(reported, (std::vector<std::pair<u32, u32>>{{s, 3}, {s, 4}}));
  EXPECT_EQ(third->runner->lastBase, 4);
  EXPECT_EQ(second->runner->lastBase, 4);
}

TEST_F(BaseRunnerTest, PlaySettledTest) {
  struct Case {
    const char* what;
    i32 outs;
    u8 batterState;  // 0: no batter
    f32 batterX;
    u8 batterDestination, batterOrdered;
    i32 firstOn;     // the running runner in slot 10 stands on this base; 0 between bases; -1 none
    i32 secondOn;    // the same for slot 11
    u8 firstOrdered;
    bool settled;
  };
  const Case cases[] = {
      {"nobody", 0, 0, 0, 0, 0, -1, -1, 0, true},
      {"batter starting", 0, 11, 0, 0, 0, -1, -1, 0, false},
      {"batter ran through first", 0, 19, 95.0f, 1, 0, -1, -1, 0, true},
      {"batter through first, told to go on", 0, 19, 95.0f, 1, 2, -1, -1, 0, false},
      {"batter short of first", 0, 19, 85.0f, 1, 0, -1, -1, 0, false},
      {"batter through first, runner still on first", 0, 19, 95.0f, 1, 0, 1, -1, 0, false},
      {"two runners on second", 0, 0, 0, 0, 0, 2, 2, 0, false},
      {"runners on first and second", 0, 0, 0, 0, 0, 1, 2, 0, true},
      {"a runner between bases", 0, 0, 0, 0, 0, 0, -1, 0, false},
      {"on first, sent to second", 0, 0, 0, 0, 0, 1, -1, 2, false},
      {"three outs", 3, 11, 0, 0, 0, 2, 2, 0, true},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.outs = c.outs;
    gGame.playState = PLAYSTATE_BALL_HELD;
    if (c.batterState) {
      Player* b = Runner(FIELDSLOT_BATTER, c.batterState);
      b->runner->destinationBase = c.batterDestination;
      b->runner->orderedBase = c.batterOrdered;
      b->character->position[0] = c.batterX;
    }
    if (c.firstOn >= 0) {
      Player* f = Runner(FIELDSLOT_RUNNER_FIRST);
      f->runner->baseOn = static_cast<u8>(c.firstOn);
      f->runner->lastBase = static_cast<u8>(c.firstOn ? c.firstOn : 1);
      f->runner->orderedBase = c.firstOrdered;
    }
    if (c.secondOn >= 0) {
      Player* s = Runner(FIELDSLOT_RUNNER_SECOND);
      s->runner->baseOn = s->runner->lastBase = static_cast<u8>(c.secondOn);
    }
    EXPECT_EQ(BaseRunner_IsPlaySettled(), c.settled ? 1 : 0) << c.what;
  }
}

TEST_F(BaseRunnerTest, ARunnerWalkingBackJoinsThePlayOnceTheBallIsLive) {
  // A recorded play (game 1400): runners on first and third, the pitcher
  // throws over to first. The runner on third, off his bag in his lead,
  // walks back while the throw is on. Once the ball is live again (the
  // throw got away, or was caught) he runs back to third as a runner: the
  // play is not settled while he is off the bag. Left leading off, he stood
  // there unseen until the next pitch, the runner from first was sent on to
  // third, and the re-filing dropped one of the two.
  struct Case {
    const char* what;
    u8 play;
  };
  const Case cases[] = {{"the throw got away", PLAYSTATE_BALL_LOOSE}, {"the throw was caught", PLAYSTATE_BALL_HELD}};
  for (const Case& c : cases) {
    SetUp();
    Player* p = Runner(FIELDSLOT_RUNNER_THIRD, 18);
    PlayerBaserunner* r = p->runner;
    r->baseOn = 0;
    r->progress = 3.05f;
    r->runningState = BASERUNNER_MODE_RUNNING;  // since his step-off
    r->committedBase = 4;
    p->character->actionId = 14;  // leading off
    p->character->position[0] = 2.6f;
    p->character->position[1] = 85.9f;
    gGame.playState = PLAYSTATE_THROW;
    gPlayState.throwTargetBase = 1;
    BaseRunner_Update(p);
    EXPECT_EQ(r->orderedBase, 3) << c.what;
    EXPECT_EQ(p->character->actionState, 18) << c.what << ": walking back while the throw is on";
    p->character->actionId = 32;  // the walk-back (the fixture's motions name no action)
    gGame.playState = c.play;
    BaseRunner_Update(p);
    EXPECT_EQ(p->character->actionState, 19) << c.what;
    EXPECT_EQ(r->runningState, BASERUNNER_MODE_ARRIVING) << c.what;
    EXPECT_EQ(r->orderedBase, 3) << c.what << ": back to third";
    EXPECT_EQ(BaseRunner_IsPlaySettled(), 0) << c.what << ": he is off his bag";
  }
}

TEST_F(BaseRunnerTest, LeadRunnerBeforeThirdFallsBackToTheBatter) {
  Player* batter = Runner(FIELDSLOT_BATTER);
  Player* second = Runner(FIELDSLOT_RUNNER_SECOND);
  Player* third = Runner(FIELDSLOT_RUNNER_THIRD);
  third->runner->progress = 4.0f;  // scored
  second->runner->progress = 3.5f;
  EXPECT_EQ(BaseRunner_FindLeadRunnerBefore(0), second);
  EXPECT_EQ(BaseRunner_FindLeadRunnerBefore(1), batter) << "nobody at or before third";
  second->runner->progress = 4.0f;
  EXPECT_EQ(BaseRunner_FindLeadRunnerBefore(0), batter);
  second->runner->progress = 2.5f;
  EXPECT_EQ(BaseRunner_FindLeadRunnerBefore(1), second);
  third->runner->progress = 3.0f;
  third->runner->out = 1;
  EXPECT_EQ(BaseRunner_FindLeadRunnerBefore(1), second) << "an out runner is skipped";
  EXPECT_FLOAT_EQ(BaseRunner_GetLeadProgress(), 2.5f);
}

TEST_F(BaseRunnerTest, ForcesSetMarkAndClear) {
  Player* batter = Runner(FIELDSLOT_BATTER);
  Player* first = Runner(FIELDSLOT_RUNNER_FIRST);
  Player* third = Runner(FIELDSLOT_RUNNER_THIRD);
  BaseRunner_SetForces();
  EXPECT_EQ(batter->runner->forcedBase, 1);
  EXPECT_EQ(first->runner->forcedBase, 2);
  EXPECT_EQ(third->runner->forcedBase, 0) << "second is empty: no chain";
  first->runner->progress = 1.2f;
  third->runner->progress = 3.0f;
  BaseRunner_MarkForcedRunners();
  EXPECT_EQ(first->runner->runTarget, 2);
  EXPECT_EQ(third->runner->runTarget, 0);
  EXPECT_EQ(BaseRunner_IsForced(first), 1);
  EXPECT_EQ(BaseRunner_IsForced(third), 0);
  BaseRunner_ClearForcesAhead(batter);
  EXPECT_EQ(first->runner->runTarget, 0) << "the batter is out: no force ahead";
  BaseRunner_ClearForces();
  EXPECT_EQ(batter->runner->forcedBase, 0);
  EXPECT_EQ(first->runner->forcedBase, 0);
}

TEST_F(BaseRunnerTest, RefilingAfterAHitBatsman) {
  gGame.playState = PLAYSTATE_RESET;
  gGame.previousPlayState = PLAYSTATE_PITCH_RESULT;
  gBall.hitByPitch = 1;
  Player* batter = Runner(FIELDSLOT_BATTER, 19);
  Player* first = Runner(FIELDSLOT_RUNNER_FIRST);
  Player* second = Runner(FIELDSLOT_RUNNER_SECOND);
  batter->runner->destinationBase = 1;
  batter->runner->awarded = 1;
  batter->runner->lastBase = 1;
  BaseRunner_RefileRunners();
  EXPECT_EQ(BattingTeam->lastBatter, batter);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_BATTER), nullptr);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST), batter);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND), first);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD), second) << "second was taken";
  for (i32 base = 1; base <= 3; ++base) {
    const Player* p = FieldSlot_GetPlayer(FIELDSLOT_BATTER + base);
    EXPECT_EQ(p->fieldSlot, FIELDSLOT_BATTER + base);
    EXPECT_EQ(p->runner->lastBase, base);
    EXPECT_EQ(p->runner->destinationBase, 0);
    EXPECT_EQ(p->character->actionState, 18) << "leading off";
    EXPECT_FLOAT_EQ(p->character->position[0], kBaseRunnerBasePoints[base][0]);
    EXPECT_FLOAT_EQ(p->character->position[1], kBaseRunnerBasePoints[base][1]);
  }
  // Without the flag they go by their last bases.
  SetUp();
  gGame.playState = PLAYSTATE_RESET;
  Player* b2 = Runner(FIELDSLOT_BATTER, 19);
  b2->runner->lastBase = 2;
  Player* f2 = Runner(FIELDSLOT_RUNNER_FIRST);
  f2->runner->lastBase = 3;
  Player* s2 = Runner(FIELDSLOT_RUNNER_SECOND);
  s2->runner->out = 1;
  BaseRunner_RefileRunners();
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST), nullptr);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND), b2);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD), f2);
  EXPECT_EQ(s2->character->actionState, 0) << "the out runner leaves";
  EXPECT_EQ(s2->fieldSlot, static_cast<i8>(FIELDSLOT_NONE));
}

TEST_F(BaseRunnerTest, ABatterWhoWalkedEarlierStaysAtThePlateOnHisNextTurn) {
  gGame.playState = PLAYSTATE_PITCH_SETUP;
  gGame.previousPlayState = PLAYSTATE_RESET;
  Player* batter = Runner(FIELDSLOT_BATTER, 2);
  batter->runner->awarded = 1;  // from his walk an inning ago
  BaseRunner_ResetPart(batter, 1);  // as every new batter gets
  EXPECT_EQ(batter->runner->awarded, 0);
  BaseRunner_RefileRunners();
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_BATTER), batter);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST), nullptr);
}

}  // namespace

// Recorded in a whole game: two outs, a fly in the air, the runner from
// third already across the plate (last base home, standing on it). The
// two-out rule of the running AI sends him on; with no base past home he
// must stay put, not run past the plate and turn back across it, which
// touched home a second time before the catch.
TEST_F(BaseRunnerTest, NoBaseIsOrderedPastHome) {
  struct Case {
    u8 lastBase;
    u8 ordered;  // after an advance order
  };
  const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}};
  for (const Case& c : cases) {
    SetUp();
    Player* p = Runner(FIELDSLOT_RUNNER_THIRD);
    p->runner->lastBase = c.lastBase;
    p->runner->baseOn = c.lastBase;
    p->runner->orderedBase = 0;
    BaseRunner_OrderAdvance(p);
    EXPECT_EQ(p->runner->orderedBase, c.ordered) << "order from last base " << int{c.lastBase};
  }
  SetUp();
  gGame.outs = 2;
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  Player* scored = Runner(FIELDSLOT_RUNNER_THIRD);
  scored->runner->lastBase = 4;
  scored->runner->baseOn = 4;
  scored->runner->progress = 4.0f;
  scored->runner->orderedBase = 0;
  BaseRunnerAI_Advance(scored);
  EXPECT_EQ(scored->runner->orderedBase, 0) << "the AI's advance order";
  BaseRunner_Update(scored);
  EXPECT_EQ(scored->runner->targetBase, 0);
  EXPECT_EQ(scored->runner->runningTo, 0);
}
