// The fielder part: ratings, gaits, turns, direction classes, leaving the
// field and reaction delays; the catch-motion matcher and the catches.
#include <algorithm>
#include <cmath>
#include <functional>

#include "base/event.h"
#include "game/coll.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "play/play.h"
#include "play/fielder.h"
#include "play/pitcher.h"
#include "play/tuning.h"
#include "play_fixture.h"

namespace {

class FielderTest : public PlayFieldTest {
 protected:
  void SetUp() override {
    PlayFieldTest::SetUp();
    // The catch tables are program data whose measured part the set-up
    // writes: each test measures its own and the originals come back.
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      saved_[t].assign(e, e + n);
      // Unmeasured: no entry can be matched until a test measures it.
      for (i32 i = 0; i < n; ++i) {
        e[i].releaseFrame = e[i].length = 0;
        for (int k = 0; k < 3; ++k) e[i].bonePoint[k] = e[i].endPosition[k] = 0.0f;
      }
    }
  }
  void TearDown() override {
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      for (i32 i = 0; i < n; ++i) e[i] = saved_[t][static_cast<size_t>(i)];
    }
    PlayFieldTest::TearDown();
  }

  // A record whose fielding ratings are all the given value, fully
  // proficient and rested.
  PlayerRecord* Ratings(i32 slot, i32 value, char throws = 'R') {
    PlayerRecord& r = records_[slot];
    r = PlayerRecord{};
    for (u16 at : RATING_FIELDING) PR_SetI8(&r, at, value);
    for (u32 i = 0; i < 8; ++i) PR_SetI8(&r, PR_PROFICIENCY + i, 100);
    PR_SetI8(&r, PR_ENERGY, 100);
    r.bytes[PR_THROWS] = static_cast<u8>(throws);
    return &r;
  }
  // The predicted path: one sample a frame from the current one on.
  static void Path(const std::function<Vec3(i32)>& at, i32 count = 120) {
    gBallPath = BallPath{};
    gBallPath.count = count;
    for (i32 i = 0; i < count; ++i) gBallPath.samples[i] = Ball_PackSample(at(i));
    for (BallEvent& e : gBallEvents) e = BallEvent{};
  }
  // The ball's velocity (its heading and speeds).
  static void BallMoving(f32 vx, f32 vy, f32 vz = 0.0f) {
    gBall.velocity = Vec3{vx, vy, vz};
    gBall.horizontalSpeed = std::sqrt(vx * vx + vy * vy);
    gBall.horizontalSpeedMph = gBall.horizontalSpeed / 1.4666667f;
    gBall.speed = std::sqrt(vx * vx + vy * vy + vz * vz);
    gBall.speedMph = gBall.speed / 1.4666667f;
  }
  static CatchMotionEntry Entry(i16 motion, i16 side, i32 frames, f32 gx, f32 gy, f32 gz) {
    CatchMotionEntry e{};
    e.motion = motion;
    e.side = side;
    e.releaseFrame = frames;
    e.bonePoint[0] = gx;
    e.bonePoint[1] = gy;
    e.bonePoint[2] = gz;
    return e;
  }
  // Measures every entry of a table alike.
  static void Measure(i32 table, i32 frames, f32 gx, f32 gy, f32 gz) {
    i32 n = 0;
    CatchMotionEntry* e = Fielder_GetCatchTable(table, &n);
    for (i32 i = 0; i < n; ++i) {
      e[i].releaseFrame = frames;
      e[i].bonePoint[0] = gx;
      e[i].bonePoint[1] = gy;
      e[i].bonePoint[2] = gz;
    }
  }

  std::vector<CatchMotionEntry> saved_[CATCH_TABLE_COUNT];
  PlayerRecord records_[FIELDSLOT_COUNT];
};

// ---- Record and movement ----

TEST_F(FielderTest, RangeSetsTheBaseSpeedAndAHumanSideItsTuningRow) {
  SetCustomSliders(true);
  for (i32 row = 6; row <= 8; ++row) SetSlider(row, 100);
  ASSERT_NE(Tuning_GetValue(8), 1.0f) << "the human side's factor must show";
  struct Case {
    i32 slot;  // position slot + 1
    i32 range;
    bool computer;
    f32 expected;
  };
  const Case cases[] = {
      {FIELDSLOT_CENTER_FIELD, 100, true, 1.05f},
      {FIELDSLOT_CENTER_FIELD, 100, false, 1.05f * Tuning_GetValue(8)},
      {FIELDSLOT_CENTER_FIELD, 0, true, 0.85f},
      {FIELDSLOT_SHORTSTOP, 100, true, 1.0f},
      {FIELDSLOT_SHORTSTOP, 50, false, 0.9f * Tuning_GetValue(7)},
      {FIELDSLOT_CATCHER, 0, false, 0.8f * Tuning_GetValue(6)},
  };
  for (const Case& c : cases) {
    SetComputer(FieldingTeam, c.computer);
    Player* p = Fielder(c.slot, 100, 100, 0);
    p->record = Ratings(c.slot, c.range);
    Fielder_Init(p);
    EXPECT_NEAR(p->fielder->baseSpeedFactor, c.expected, 1e-5f) << c.slot << " range " << c.range;
    EXPECT_EQ(p->fielder->speedFactor, p->fielder->baseSpeedFactor);
    EXPECT_NEAR(p->fielder->catchFactorA, 0.94f + c.range * 0.0005f, 1e-6f);
    EXPECT_NEAR(p->fielder->catchFactorB, 0.97f + c.range * 0.00027f, 1e-6f);
    EXPECT_NEAR(p->fielder->arm, c.range / 100.0f, 1e-6f);
  }
  Player* lefty = Fielder(FIELDSLOT_FIRST_BASE, 90, 10, 0);
  lefty->record = Ratings(FIELDSLOT_FIRST_BASE, 50, 'L');
  Fielder_Init(lefty);
  EXPECT_EQ(lefty->fielder->throwsLeft, 1u);
}

TEST_F(FielderTest, SlowingDownNeedsHalfASecondOfWantingSpeedingUpIsImmediate) {
  Player* p = Fielder(FIELDSLOT_CENTER_FIELD, 200, 200, 0);
  Fielder_PlayMotion(p, Fielder_GetRunCycle(FIELDER_GAIT_RUN));
  EXPECT_FALSE(Fielder_ShouldChangeGait(p, FIELDER_GAIT_RUN)) << "the same gait";
  int steps = 0;
  while (!Fielder_ShouldChangeGait(p, FIELDER_GAIT_JOG) && steps < 100) ++steps;
  EXPECT_EQ(steps + 1, 30) << "0.5 s of wanting the jog";
  // Wanting the run again resets the wait.
  Fielder_PlayMotion(p, Fielder_GetRunCycle(FIELDER_GAIT_JOG));
  EXPECT_TRUE(Fielder_ShouldChangeGait(p, FIELDER_GAIT_RUN)) << "faster: on the same step";
  Fielder_SwitchRunMotion(p, Fielder_GetRunCycle(FIELDER_GAIT_RUN));
  EXPECT_EQ(p->character->motionId, 839);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(Fielder_ShouldChangeGait(p, FIELDER_GAIT_WALK));
  EXPECT_FALSE(Fielder_ShouldChangeGait(p, FIELDER_GAIT_RUN));
  for (int i = 0; i < 29; ++i) EXPECT_FALSE(Fielder_ShouldChangeGait(p, FIELDER_GAIT_WALK)) << i;
  EXPECT_TRUE(Fielder_ShouldChangeGait(p, FIELDER_GAIT_WALK));
}

TEST_F(FielderTest, RunningCyclesByGait) {
  EXPECT_EQ(Fielder_GetRunCycle(1), 1170);
  EXPECT_EQ(Fielder_GetRunCycle(2), 748);
  EXPECT_EQ(Fielder_GetRunCycle(3), 749);
  EXPECT_EQ(Fielder_GetRunCycle(4), 839);
  EXPECT_EQ(Fielder_GetCycleGait(749), 3);
  EXPECT_EQ(Fielder_GetCycleGait(235), 0);
}

TEST_F(FielderTest, TurnMotionsByClassAndNoneWithin22Point5Degrees) {
  struct Case {
    f32 degrees;  // the ball's direction from his facing
    i32 motion;   // 0: no turn
  };
  const Case cases[] = {{0, 0},     {20, 0},    {-22, 0},   {30, 695},  {90, 696}, {135, 694},
                        {180, 691}, {-140, 690}, {-90, 693}, {-45, 692}};
  for (const Case& c : cases) {
    CharTest_ResetAll();
    Player* p = Fielder(FIELDSLOT_SHORTSTOP, 80, 100, 0.3f);
    Fielder_PlayAction(p, 235);
    const u16 standing = p->character->motionId;
    const f32 a = 0.3f + c.degrees * kDeg;
    gBall.position = Vec3{80 + 50 * std::cos(a), 100 + 50 * std::sin(a), 1};
    const bool turned = Fielder_TurnToFace(p);
    EXPECT_EQ(turned, c.motion != 0) << c.degrees;
    if (c.motion) {
      EXPECT_EQ(p->character->motionId, c.motion) << c.degrees;
      EXPECT_EQ(p->fielder->task, FIELDER_TASK_TURNING);
      EXPECT_EQ(p->character->mirrored, 0) << "turns are never mirrored";
    } else {
      EXPECT_EQ(p->character->motionId, standing) << c.degrees;
    }
  }
}

TEST_F(FielderTest, DirectionClassesWithTheLeftHandersSwaps) {
  struct Case {
    f32 degrees;
    i32 right, left;
  };
  const Case cases[] = {{0, 0, 0},    {22, 0, 0},   {23, 1, 7},   {60, 1, 7},    {70, 2, 6},  {100, 2, 6},
                        {120, 3, 5},  {157, 3, 5},  {158, 4, 4},  {180, 4, 4},   {-158, 4, 4}, {-157, 5, 3},
                        {-100, 6, 2}, {-60, 7, 1},  {-23, 7, 1},  {-22, 0, 0}};
  Player* p = Fielder(FIELDSLOT_THIRD_BASE, 0, 0, 0);
  for (const Case& c : cases) {
    EXPECT_EQ(Fielder_GetAngleClass(c.degrees * kDeg), c.right) << c.degrees;
    const f32 at[3] = {10 * std::cos(c.degrees * kDeg), 10 * std::sin(c.degrees * kDeg), 0};
    p->fielder->throwsLeft = 0;
    EXPECT_EQ(Fielder_GetDirectionClass(p, at), c.right) << c.degrees;
    p->fielder->throwsLeft = 1;
    EXPECT_EQ(Fielder_GetDirectionClass(p, at), c.left) << c.degrees;
  }
}

TEST_F(FielderTest, AfterThreeOutsEveryFielderLeavesAfterThirtyToFiftyNineFrames) {
  FieldersAtUsualSpots();
  Char_SetState(FieldSlot_GetPlayer(FIELDSLOT_FIRST_BASE)->character, FIELDER_STATE_HAS_BALL);
  FieldSlot_GetPlayer(FIELDSLOT_SECOND_BASE)->character->actionId = 128;
  gGame.outs = 3;
  for (int round = 0; round < 20; ++round) {
    for (i32 slot = FIELDSLOT_THIRD_BASE; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
      Char_SetState(FieldSlot_GetPlayer(slot)->character, FIELDER_STATE_ACTIVE);
    FieldSlot_GetPlayer(FIELDSLOT_SECOND_BASE)->character->actionId = 128;
    InStep([] {
      for (i32 slot = FIELDSLOT_FIRST_BASE; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
        Fielder_Update(FieldSlot_GetPlayer(slot));
    });
    for (i32 slot = FIELDSLOT_THIRD_BASE; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
      const Player* p = FieldSlot_GetPlayer(slot);
      EXPECT_EQ(p->character->actionState, FIELDER_STATE_LEAVING) << slot;
      EXPECT_GE(p->fielder->idleCycle, 30) << slot;
      EXPECT_LE(p->fielder->idleCycle, 59) << slot;
    }
  }
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_FIRST_BASE)->character->actionState, FIELDER_STATE_HAS_BALL);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_SECOND_BASE)->character->actionState, FIELDER_STATE_ACTIVE);
  EXPECT_EQ(CountDraws("Fielder", 1370), 20 * 5) << "one game draw per leaving fielder";
}

// A fumble takes the fielder's readiness to catch; once the ball-got-away
// motion and the no-catch time are over he has it back, so he can pick up
// the ball he fumbled (without it his catch radius stayed 0 for the rest of
// the game and a ball lying at his feet was never played).
TEST_F(FielderTest, AFielderWhoFumbledCanCatchAgainOnceHeHasRecovered) {
  Player* p = Fielder(FIELDSLOT_SHORTSTOP, 82, 102, 0, FIELDER_STATE_BALL_AWAY);
  EnterState(PLAYSTATE_LANDED_FAIR);
  gGame.timeInState = 1.0f;
  Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
  gBall.position = Vec3{83.0f, 101.0f, 0.12f};
  Fielder_PlayAction(p, 162);
  p->fielder->noCatchTimer = 0.1f;
  p->fielder->readyToCatch = 0;
  EXPECT_EQ(Coll_GetCatchRadius(p), 0.0f) << "still fumbling";
  int steps = 0;
  while (p->character->actionState == FIELDER_STATE_BALL_AWAY && steps < 600) {
    InStep([&] { Fielder_Update(p); });
    ++steps;
  }
  ASSERT_EQ(p->character->actionState, FIELDER_STATE_ACTIVE) << "he recovers";
  EXPECT_EQ(p->fielder->noCatchTimer, 0.0f);
  EXPECT_EQ(p->fielder->readyToCatch, 1u);
  EXPECT_EQ(Coll_GetCatchRadius(p), 4.0f) << "he can take the ball again";
}

// A pitcher who took the ball in a live play outside his fielding states
// (holding it after a catch, action state 16) fields on and plays the ball,
// so the throw choice can move it; between pitches he just holds it.
TEST_F(FielderTest, APitcherHoldingTheBallAfterACatchInALivePlayFieldsOn) {
  struct Case {
    u8 playState;
    u8 actionState;
    i32 ballFielder;
  };
  const Case cases[] = {{PLAYSTATE_BALL_HELD, PITCHER_STATE_FIELDING, FIELDSLOT_PITCHER},
                        {PLAYSTATE_LANDED_FAIR, PITCHER_STATE_FIELDING, FIELDSLOT_PITCHER},
                        {PLAYSTATE_BALL_LOOSE, PITCHER_STATE_FIELDING, FIELDSLOT_PITCHER},
                        {PLAYSTATE_CATCHER_BALL, 16, -1},
                        {PLAYSTATE_PITCH_SETUP, 16, -1}};
  for (const Case& c : cases) {
    Player* p = Fielder(FIELDSLOT_PITCHER, 43, 43, 0, 16);
    p->ball = &gBall;
    Ball_SetState(&gBall, BALL_STATE_HELD);
    gBall.holder = p;
    gPlayState.ballFielder = -1;
    EnterState(c.playState);
    InStep([&] { Pitcher_Update(p); });
    EXPECT_EQ(p->character->actionState, c.actionState) << int(c.playState);
    EXPECT_EQ(gPlayState.ballFielder, c.ballFielder) << int(c.playState);
  }
}

TEST_F(FielderTest, ReactionDelayOfRangeFiftyIsZeroToFortyFourAndThePitchersZero) {
  Player* ss = Fielder(FIELDSLOT_SHORTSTOP, 82, 102, 0);
  ss->record = Ratings(FIELDSLOT_SHORTSTOP, 50);
  Player* pitcher = Fielder(FIELDSLOT_PITCHER, 42, 42, 0);
  pitcher->record = Ratings(FIELDSLOT_PITCHER, 50);
  i32 lo = 99, hi = -1;
  InStep([&] {
    for (int i = 0; i < 300; ++i) {
      const i32 d = Fielder_DrawReactionDelay(ss);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  });
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 44);
  const size_t before = Draws().size();
  InStep([&] { EXPECT_EQ(Fielder_DrawReactionDelay(pitcher), 0); });
  EXPECT_EQ(Draws().size(), before) << "the pitcher draws nothing";
}

TEST_F(FielderTest, AFielderWaitsForHisReactionDelayBeforeMoving) {
  Player* p = Fielder(FIELDSLOT_THIRD_BASE, 12, 94, 0);
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  p->fielder->reactionDelay = 20;
  p->fielder->moveFlag = 1;
  p->fielder->target[0] = 40;
  p->fielder->target[1] = 94;
  gAIState.playStepCount = 19;
  Fielder_RunTask(p);
  EXPECT_EQ(p->fielder->task, FIELDER_TASK_NONE);
  gAIState.playStepCount = 20;
  Fielder_RunTask(p);
  EXPECT_EQ(p->fielder->task, FIELDER_TASK_FIRST_STEP);
  EXPECT_EQ(p->character->motionId, 638) << "no time to spare: the run's first step straight ahead";
}

TEST_F(FielderTest, IdleFidgetsAreGameDraws) {
  static const i32 kFidgets[] = {699, 697, 700, 701, 702, 703, 704, 705, 706, 707, 708, 740, 741, 742, 743, 744,
                                 745, 746, 747, 1215, 1193, 1194, 1195, 1196, 1197, 1198, 1212, 1213, 1214, 1216, 1217};
  Player* p = Fielder(FIELDSLOT_LEFT_FIELD, 90, 250, 0, FIELDER_STATE_AT_REST);
  // Late in the second most draws start a fidget; each fidget is a second
  // game draw.
  int fidgets = 0;
  for (int i = 0; i < 12; ++i) {
    draws_.clear();
    Fielder_PlayAction(p, 168);
    const u16 idle = p->character->motionId;
    gGame.framesInState = 59;
    InStep([&] { Fielder_UpdateAtRest(p); });
    if (Draws().size() == 2) {
      ++fidgets;
      EXPECT_EQ(Draws()[1], "Fielder:1998");
      EXPECT_NE(std::find(std::begin(kFidgets), std::end(kFidgets), p->character->motionId), std::end(kFidgets));
    } else {
      EXPECT_EQ(p->character->motionId, idle);
    }
    ASSERT_GE(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0], "Fielder:1992");
  }
  EXPECT_GT(fidgets, 0);
  // At the start of a second the draw decides nothing more.
  draws_.clear();
  Fielder_PlayAction(p, 168);
  gGame.framesInState = 60;
  InStep([&] { Fielder_UpdateAtRest(p); });
  EXPECT_EQ(Draws(), (std::vector<std::string>{"Fielder:1992"}));
}

TEST_F(FielderTest, ANewBallFielderIsClearedAndTheOldOneChases) {
  Player* ss = Fielder(FIELDSLOT_SHORTSTOP, 82, 102, 0);
  Player* lf = Fielder(FIELDSLOT_LEFT_FIELD, 90, 250, 0);
  EnterState(PLAYSTATE_LANDED_FAIR);
  Fielder_SetBallFielder(FIELDSLOT_SHORTSTOP);
  lf->fielder->throwQueued = lf->fielder->divePending = lf->fielder->jumpPending = 1;
  gPlayState.throwWord = 7;
  gPlayState.chaseCounter = 12;
  Fielder_SetBallFielder(FIELDSLOT_LEFT_FIELD);
  EXPECT_EQ(gPlayState.ballFielder, FIELDSLOT_LEFT_FIELD);
  EXPECT_EQ(ss->fielder->mode, FIELDER_MODE_CHASE);
  EXPECT_EQ(lf->fielder->throwQueued + lf->fielder->divePending + lf->fielder->jumpPending, 0);
  EXPECT_EQ(lf->fielder->catchKind, FIELDER_CATCH_NORMAL);
  EXPECT_FLOAT_EQ(lf->fielder->assistTimer, 0.1f);
  EXPECT_EQ(gPlayState.throwWord, 0);
  EXPECT_EQ(gPlayState.chaseCounter, 0);
  Fielder_SetBallFielder(-1);
  EXPECT_EQ(gPlayState.ballFielder, -1);
}

// A tag the end of the play cut short is over at the pitch set-up: game
// 178 (seed 178) kept the third baseman's runner to tag from an earlier
// play, and the third baseman, covering third on a steal, tagged for ever.
TEST_F(FielderTest, ThePitchSetUpEndsATagCutShort) {
  Player* p = Fielder(FIELDSLOT_THIRD_BASE, 12, 94, 0, FIELDER_STATE_READY);
  Player* r = Runner(FIELDSLOT_RUNNER_SECOND, 40, 94);
  p->fielder->catchKind = FIELDER_CATCH_TAG;
  p->fielder->taggedRunner = r;
  EnterState(PLAYSTATE_PITCH_SETUP);
  Fielder_Update(p);
  EXPECT_EQ(p->fielder->catchKind, FIELDER_CATCH_NONE);
  EXPECT_EQ(p->fielder->taggedRunner, nullptr);
}

TEST_F(FielderTest, ThePitchSetUpClearsTheTasksOfAllNineFielders) {
  std::vector<Player*> all;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    all.push_back(Fielder(slot, 10.0f * static_cast<f32>(slot), 100, 0));
    Fielder_SetTask(all.back(), FIELDER_TASK_CATCHING);
  }
  Fielder_ClearAllTasks();
  for (Player* p : all) EXPECT_EQ(Fielder_GetTask(p), FIELDER_TASK_NONE) << "slot " << p->fieldSlot;
}

// ---- The matcher ----

TEST_F(FielderTest, ACatchThreeFramesLateOnAThirtyFrameMotionPlaysAtNinetyPercent) {
  Player* p = Fielder(FIELDSLOT_SHORTSTOP, 0, 0, 0);
  // The ball comes straight at him along x and meets the glove point
  // (2, 0, 3) on frame 33.
  Path([](i32 f) { return Vec3{2.0f + 0.5f * static_cast<f32>(33 - f), 0.0f, 3.0f}; });
  BallMoving(-30, 0);
  const CatchMotionEntry table[] = {Entry(900, 2, 30, 2, 0, 3), Entry(901, 2, 40, 2, 0, 50)};
  CatchMatch m;
  Fielder_ComputeIntercept(p, table, &m, 2, 0, 0, 0, 0, 0.3f, 1, 0);
  ASSERT_TRUE(m.found);
  EXPECT_EQ(m.motion, 900);
  EXPECT_EQ(m.frames, 33);
  EXPECT_FLOAT_EQ(m.speed, 0.9f);
  EXPECT_NEAR(m.missDistance, 0.0f, 0.02f);
  EXPECT_EQ(m.entry, &table[0]);
  // Exact timing allows no offset.
  Fielder_ComputeIntercept(p, table, &m, 2, 1, 0, 0, 0, 0.3f, 1, 0);
  EXPECT_FALSE(m.found);
  // An entry measured under ten frames to its catch is never matched.
  const CatchMotionEntry unmeasured[] = {Entry(902, 2, 0, 2, 0, 3), Entry(903, 2, 9, 2, 0, 3)};
  Fielder_ComputeIntercept(p, unmeasured, &m, 2, 0, 0, 0, 0, 50.0f, 1, 0);
  EXPECT_FALSE(m.found);
}

TEST_F(FielderTest, AboveThirtyFeetASecondOnlyMatchingSidesSideModeOneAddsStraightOn) {
  // He faces +x; the ball crosses in front of him moving +y (he sees it
  // come from his right: forehand for a right-hander).
  Player* p = Fielder(FIELDSLOT_SECOND_BASE, 0, 0, 0);
  Path([](i32 f) { return Vec3{2.0f, 0.5f * static_cast<f32>(f - 30), 3.0f}; });
  struct Case {
    f32 speed;
    i16 side;
    int sideMode;
    bool found;
  };
  const Case cases[] = {
      {40, CATCH_SIDE_FOREHAND, 0, true},  {40, CATCH_SIDE_BACKHAND, 0, false}, {40, CATCH_SIDE_STRAIGHT, 0, false},
      {40, CATCH_SIDE_STRAIGHT, 1, true},  {40, CATCH_SIDE_BACKHAND, 1, false}, {40, CATCH_SIDE_SPECIAL, 1, false},
      {25, CATCH_SIDE_BACKHAND, 0, true},  {25, CATCH_SIDE_SPECIAL, 0, true},
  };
  for (const Case& c : cases) {
    BallMoving(0, c.speed);
    ASSERT_EQ(Fielder_PredictCatchSide(p), CATCH_SIDE_FOREHAND);
    const CatchMotionEntry table[] = {Entry(910, c.side, 30, 2, 0, 3)};
    CatchMatch m;
    Fielder_ComputeIntercept(p, table, &m, 1, 0, 1, 0, c.sideMode, 1.0f, 0, 0);
    EXPECT_EQ(m.found != 0, c.found) << c.speed << " side " << c.side << " mode " << c.sideMode;
  }
  // A left-hander sees the same ball on his backhand.
  p->fielder->throwsLeft = 1;
  BallMoving(0, 40);
  EXPECT_EQ(Fielder_PredictCatchSide(p), CATCH_SIDE_BACKHAND);
}

TEST_F(FielderTest, TheFacingNeverTurnsPastNinetyDegreesUnlessNearTheBallsHeading) {
  // The ball waits 2 ft away at 150 degrees from his facing.
  Player* p = Fielder(FIELDSLOT_SHORTSTOP, 0, 0, 0);
  const f32 a = 150.0f * kDeg;
  Path([a](i32) { return Vec3{2.0f * std::cos(a), 2.0f * std::sin(a), 3.0f}; });
  struct Case {
    f32 ballHeading;  // degrees
    i16 side;
    f32 facing;       // degrees the match asks for
  };
  const Case cases[] = {
      {0, CATCH_SIDE_STRAIGHT, 0},        // far from the ball's heading: he keeps his facing
      {170, CATCH_SIDE_STRAIGHT, 150},    // within 60 degrees of it: he turns
      {80, CATCH_SIDE_STRAIGHT, 0},       // 70 degrees off it: he keeps it
      {200, CATCH_SIDE_FOREHAND, 150},
      {170, CATCH_SIDE_SPECIAL, 0},       // never for the special side
  };
  for (const Case& c : cases) {
    BallMoving(10 * std::cos(c.ballHeading * kDeg), 10 * std::sin(c.ballHeading * kDeg));
    const CatchMotionEntry table[] = {Entry(920, c.side, 30, 2, 0, 3)};
    CatchMatch m;
    Fielder_ComputeIntercept(p, table, &m, 1, 0, 0, 0, 0, 10.0f, 0, 0);
    ASSERT_TRUE(m.found) << c.ballHeading;
    EXPECT_NEAR(Angle_WrapPi(m.facing - c.facing * kDeg), 0.0f, 0.01f) << c.ballHeading;  // packed samples
  }
}

TEST_F(FielderTest, GroundBallRadiusIsOneFootUnderFifteenFeetASecondElseFour) {
  // A centre fielder facing home; every ground-ball entry's glove point is
  // (2, 0, 1) at frame 30; the ball passes 2 ft above it.
  Player* p = Fielder(FIELDSLOT_CENTER_FIELD, 200, 200, FacingHome(200, 200));
  Measure(CATCH_TABLE_GROUND, 30, 2, 0, 1);
  const f32 h = FacingHome(200, 200);
  const Vec3 glove{200 + 2 * std::cos(h), 200 + 2 * std::sin(h), 3.0f};
  struct Case {
    f32 speed;
    bool attempted;
  };
  for (const Case& c : {Case{12, false}, Case{14.9f, false}, Case{16, true}, Case{25, true}}) {
    p->fielder->committed = 0;
    Fielder_SetTask(p, FIELDER_TASK_NONE);
    Path([&](i32) { return glove; });
    BallMoving(-c.speed * std::cos(h), -c.speed * std::sin(h));
    Fielder_TryCatch(p, 0, 1);
    EXPECT_EQ(p->fielder->committed != 0, c.attempted) << c.speed;
    if (c.attempted) {
      EXPECT_EQ(p->fielder->task, FIELDER_TASK_CATCHING);
      ASSERT_NE(p->fielder->catchEntry, nullptr);
      EXPECT_EQ(p->character->motionId, p->fielder->catchEntry->motion);
      EXPECT_NEAR(p->fielder->catchMissDistance, 2.0f, 0.05f);
      EXPECT_EQ(p->fielder->throwReady, 0);
    }
  }
}

TEST_F(FielderTest, ABallAtRestIsPickedUpWithAGroundBallMotionNotCaughtInTheAir) {
  // A centre fielder facing home; the outfield catch-and-throw entries and
  // the ground-ball entries all put the glove at (2, 0, 1) on frame 30. The
  // ball lies on the ground at that point or rolls through it; no landing
  // is ahead. An air catch only takes a ball that passes the glove.
  Player* p = Fielder(FIELDSLOT_CENTER_FIELD, 200, 200, FacingHome(200, 200));
  Measure(CATCH_TABLE_OUTFIELD_THROW, 30, 2, 0, 1);
  Measure(CATCH_TABLE_GROUND, 30, 2, 0, 1);
  const f32 h = FacingHome(200, 200);
  const Vec3 glove{200 + 2 * std::cos(h), 200 + 2 * std::sin(h), 0.12f};
  struct Case {
    f32 speed;        // ft/s toward him
    u8 throwReady;    // 1: the outfield catch-and-throw, 0: the ground-ball pick-up
  };
  for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 0}, Case{3.0f, 1}, Case{10.0f, 1}}) {
    p->fielder->committed = 0;
    p->fielder->throwReady = 0;
    Fielder_SetTask(p, FIELDER_TASK_NONE);
    const f32 v = c.speed / 60.0f;
    Path([&](i32 f) {
      const f32 back = v * static_cast<f32>(30 - f);
      return Vec3{glove.x + back * std::cos(h), glove.y + back * std::sin(h), glove.z};
    });
    BallMoving(-c.speed * std::cos(h), -c.speed * std::sin(h));
    Fielder_TryCatch(p, 0, 1);
    ASSERT_NE(p->fielder->committed, 0) << c.speed;
    EXPECT_EQ(p->fielder->throwReady, c.throwReady) << c.speed;
    const i32 table = c.throwReady ? CATCH_TABLE_OUTFIELD_THROW : CATCH_TABLE_GROUND;
    i32 n = 0;
    const CatchMotionEntry* t = Fielder_GetCatchTable(table, &n);
    EXPECT_TRUE(p->fielder->catchEntry >= t && p->fielder->catchEntry < t + n) << c.speed;
  }
}

TEST_F(FielderTest, AtTheWallABallAtRestIsInReachOfAPickUp) {
  // Game 2103: the third baseman, kept 2.5 ft and more off the backstop,
  // stood at the wall 2.97 ft from a ball at rest against it; the farthest
  // ground-ball glove point lies 1.7 ft ahead of the feet, and the play
  // never ended. At the wall the slow ball's radius is 1.5 ft, elsewhere 1.
  Player* p = Fielder(FIELDSLOT_CENTER_FIELD, 200, 200, FacingHome(200, 200));
  Measure(CATCH_TABLE_GROUND, 30, 1.7f, 0, 0.12f);
  const f32 h = FacingHome(200, 200);
  struct Case {
    const char* what;
    u8 state;
    f32 distance;  // ft from his feet to the ball, straight ahead
    bool picksUp;
  };
  const Case cases[] = {
      {"at the wall, the ball 2.97 ft off (game 2103)", FIELDER_STATE_AT_WALL, 2.97f, true},
      {"at the wall, the ball 3.5 ft off", FIELDER_STATE_AT_WALL, 3.5f, false},
      {"in the open, the ball 2.97 ft off", FIELDER_STATE_ACTIVE, 2.97f, false},
      {"in the open, the ball 2.6 ft off", FIELDER_STATE_ACTIVE, 2.6f, true},
  };
  for (const Case& c : cases) {
    p->fielder->committed = 0;
    Fielder_SetTask(p, FIELDER_TASK_NONE);
    p->character->actionState = c.state;
    const Vec3 ball{200 + c.distance * std::cos(h), 200 + c.distance * std::sin(h), 0.12f};
    gBall.position = ball;
    Path([&](i32) { return ball; });
    BallMoving(0, 0);
    Fielder_TryCatch(p, 0, 1);
    EXPECT_EQ(p->fielder->committed != 0, c.picksUp) << c.what;
    if (c.picksUp) {
      i32 n = 0;
      const CatchMotionEntry* t = Fielder_GetCatchTable(CATCH_TABLE_GROUND, &n);
      EXPECT_TRUE(p->fielder->catchEntry >= t && p->fielder->catchEntry < t + n) << c.what;
    }
  }
}

TEST_F(FielderTest, AWallLeapOnlyWhenTheWallIsWithinNineFeet) {
  struct Case {
    f32 wall;  // ft ahead of him
    bool leaps;
  };
  for (const Case& c : {Case{8.0f, true}, Case{10.0f, false}}) {
    Polygons world = FlatGround();
    const f32 x = 300.0f + c.wall;
    world.push_back({STADIUM_SURFACE_PAD, {{x, -60, -10}, {x, 60, -10}, {x, 0, 40}}});
    UseWorld(MarkerWorld(world));
    CharTest_ResetAll();
    Player* p = Fielder(FIELDSLOT_CENTER_FIELD, 300, 0, 0);
    p->fielder->catchKind = FIELDER_CATCH_WALL;
    Fielder_LeapAtWall(p);
    if (c.leaps) {
      EXPECT_EQ(p->character->actionState, FIELDER_STATE_WALL_CLIMB);
      EXPECT_EQ(p->character->motionId, 1066);
      EXPECT_EQ(p->fielder->committed, 1);
      EXPECT_EQ(p->fielder->catchKind, FIELDER_CATCH_NORMAL);
    } else {
      EXPECT_EQ(p->character->actionState, FIELDER_STATE_ACTIVE);
      EXPECT_EQ(p->character->motionId, 839) << "the sprint on";
      EXPECT_EQ(p->fielder->task, FIELDER_TASK_MOVING);
    }
  }
}

TEST_F(FielderTest, ALeapAtTheWallWithoutACatchMakesHisSecondInterceptUsable) {
  struct Case {
    u16 motion;  // the chosen jump, 0 none
    f32 miss;    // ft
    bool noCatch;
  };
  Polygons world = FlatGround();
  world.push_back({STADIUM_SURFACE_PAD, {{308, -60, -10}, {308, 60, -10}, {308, 0, 40}}});
  UseWorld(MarkerWorld(world));
  for (const Case& c : {Case{0, 0.0f, true}, Case{1066, 4.5f, false}, Case{1066, 5.5f, true}}) {
    CharTest_ResetAll();
    PlayBase_ResetLivePlay();
    Player* p = Fielder(FIELDSLOT_CENTER_FIELD, 300, 0, 0);
    p->fielder->catchKind = FIELDER_CATCH_WALL;
    p->fielder->pendingMotion = c.motion;
    p->fielder->catchMissDistance = c.miss;
    Fielder_LeapAtWall(p);
    ASSERT_EQ(p->character->actionState, FIELDER_STATE_WALL_CLIMB);
    EXPECT_EQ(PlayBase_GetIntercept(FIELDSLOT_CENTER_FIELD)->leapNoCatch, c.noCatch ? 1 : 0) << c.miss;
    // The evaluation of a ball in flight takes his second intercept then.
    Fly(Vec3{250, 0, 40}, Vec3{40, 0, 5});
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    PlayBase_EvaluateIntercepts();
    EXPECT_EQ(PlayBase_GetIntercept(FIELDSLOT_CENTER_FIELD)->secondUsable, c.noCatch ? 1 : 0) << c.miss;
  }
  // Down from the climb, the fielder update clears it.
  Player* p = FieldSlot_GetPlayer(FIELDSLOT_CENTER_FIELD);
  Char_SetState(p->character, FIELDER_STATE_ACTIVE);
  Fielder_Update(p);
  EXPECT_EQ(PlayBase_GetIntercept(FIELDSLOT_CENTER_FIELD)->leapNoCatch, 0);
}

TEST_F(FielderTest, ASlidingRunnerGetsTheLowTag) {
  struct Case {
    u8 runningState;
    f32 x, y;  // the fielder, facing +x, the runner 2 ft ahead
    i32 motion;
  };
  const Case cases[] = {
      {4, 60, 30, 841},   // sliding, away from the bases: low
      {1, 60, 30, 840},   // running upright: the normal tag
      {1, 84, 4, 841},    // near first base: low
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    Player* f = Fielder(FIELDSLOT_SECOND_BASE, c.x, c.y, 0);
    f->ball = &gBall;
    gBall.state = BALL_STATE_HELD;
    gBall.holder = f;
    f->fielder->catchKind = FIELDER_CATCH_NORMAL;
    Player* r = Runner(FIELDSLOT_RUNNER_FIRST, c.x + 2.0f, c.y + 0.5f);
    r->runner->runningState = c.runningState;
    r->runner->runningTo = 3;
    r->runner->progress = 1.5f;
    r->runner->lastBase = 1;
    Fielder_TryTagRunner(f);
    EXPECT_EQ(f->fielder->catchKind, FIELDER_CATCH_TAG) << int(c.runningState);
    EXPECT_EQ(f->fielder->taggedRunner, r);
    EXPECT_EQ(f->character->motionId, c.motion) << int(c.runningState) << " at " << c.x;
    EXPECT_EQ(f->character->hand, 1);
  }
}

// A fielder holding the ball on the bag a runner comes to tags him unless
// the runner is forced there (then the bag does it). Game 2 (seed 2): the
// second baseman held the ball on second while the batter-runner ran in
// from first and was safe 2.75 s later.
TEST_F(FielderTest, AFielderHoldingTheBallOnTheBagTagsTheRunnerComingIn) {
  struct Case {
    const char* what;
    f32 fx, fy;       // the second baseman, facing first base's side
    u8 sentToBase;    // the runner's forced-to base
    u8 orderedBase;
    bool tags;
  };
  const Case cases[] = {
      {"on the bag, the runner sent on", 89.4f, 90.6f, 0, 2, true},
      {"on the bag, the runner running on his own", 89.4f, 90.6f, 0, 0, true},
      {"on the bag, the runner forced there", 89.4f, 90.6f, 2, 2, false},
      {"10 ft off the bag", 89.4f, 80.6f, 0, 2, false},
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    Player* f = Fielder(FIELDSLOT_SECOND_BASE, c.fx, c.fy, -90.0f * kDeg);
    f->ball = &gBall;
    gBall.state = BALL_STATE_HELD;
    gBall.holder = f;
    f->fielder->catchKind = FIELDER_CATCH_NORMAL;
    // The batter-runner 9 ft from the fielder, running in at 25 ft/s.
    Player* r = Runner(FIELDSLOT_BATTER, 92.0f, c.fy - 9.0f);
    r->character->velocity[1] = 25.0f;
    r->runner->runningState = 1;
    r->runner->lastBase = 1;
    r->runner->runningTo = 2;
    r->runner->progress = 1.85f;
    r->runner->orderedBase = c.orderedBase;
    r->runner->sentToBase = c.sentToBase;
    Fielder_TryTagRunner(f);
    EXPECT_EQ(f->fielder->catchKind == FIELDER_CATCH_TAG, c.tags) << c.what;
    EXPECT_EQ(f->fielder->taggedRunner == r, c.tags) << c.what;
  }
}

TEST_F(FielderTest, PopFlyWaitingLoopsPairWithTheirCatches) {
  Measure(CATCH_TABLE_POP_FLIES, 40, 1, 0, 6);
  struct Case {
    i32 loop, catchMotion;
  };
  for (const Case& c : {Case{836, 833}, Case{837, 834}, Case{838, 835}}) {
    for (const i32 eventFrames : {30, 50}) {
      CharTest_ResetAll();
      Player* p = Fielder(FIELDSLOT_SHORTSTOP, 60, 140, 0);
      Char_PlayMotion(p->character, c.loop, 0, 1.0f);
      p->character->actionId = 199;
      gBallPath = BallPath{};
      gBallPath.count = 100;
      for (BallEvent& e : gBallEvents) e = BallEvent{};
      gBallEvents[BALL_EVENT_BELOW_6FT] = BallEvent{BALL_EVENT_EXACT, eventFrames, Vec3{60, 140, 6}};
      Fielder_TryPopFlyCatch(p);
      const bool caught = eventFrames <= 40;
      EXPECT_EQ(p->fielder->committed != 0, caught) << c.loop << " " << eventFrames;
      EXPECT_EQ(p->character->motionId, caught ? c.catchMotion : c.loop) << c.loop;
      if (caught) {
        EXPECT_EQ(p->fielder->task, FIELDER_TASK_CATCHING);
      }
    }
  }
}

TEST_F(FielderTest, CampingUnderAHighFlyWaitsInALoopDrawnByTheGameGenerator) {
  // A computer short stop under a pop fly in the infield square.
  Player* p = Fielder(FIELDSLOT_SHORTSTOP, 60, 90, 0);
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  gPlayState.launchClass = 4;
  gBall.position = Vec3{60, 90, 60};
  gBallPath = BallPath{};
  gBallPath.count = 200;
  for (BallEvent& e : gBallEvents) e = BallEvent{};
  gBallEvents[BALL_EVENT_BELOW_4FT] = BallEvent{BALL_EVENT_EXACT, 150, Vec3{61, 90, 4}};
  gBallEvents[BALL_EVENT_BELOW_6FT] = BallEvent{BALL_EVENT_EXACT, 149, Vec3{60.2f, 90, 6}};
  InStep([&] {
    Fielder_CheckCampUnderFly(p);
    ASSERT_EQ(p->fielder->catchKind, FIELDER_CATCH_POP_FLY);
    Fielder_PlayPopFly(p);
  });
  EXPECT_TRUE(p->character->motionId == 836 || p->character->motionId == 837) << p->character->motionId;
  EXPECT_EQ(CountDraws("Fielder", 3176), 1);
}

TEST_F(FielderTest, LaunchClassByElevation) {
  struct Case {
    f32 degrees;
    u8 cls;
  };
  for (const Case& c : {Case{-5, 1}, Case{0, 2}, Case{17, 2}, Case{18, 3}, Case{39.9f, 3}, Case{40, 4}, Case{70, 4}}) {
    Fielder_SetLaunchClass(c.degrees * kDeg);
    EXPECT_EQ(gPlayState.launchClass, c.cls) << c.degrees;
  }
}

TEST_F(FielderTest, TheNineteenTablesFillTheSetUpsMeasurementList) {
  MotionGroup* groups[GAME_MOTION_GROUPS] = {};
  Fielder_FillMotionGroups(groups);
  const i32 counts[CATCH_TABLE_COUNT] = {3, 13, 2, 7, 5, 5, 3, 2, 7, 7, 16, 10, 3, 2, 17, 9, 1, 1, 1};
  for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
    ASSERT_NE(groups[t], nullptr) << t;
    EXPECT_EQ(groups[t]->count, counts[t]) << t;
  }
  EXPECT_EQ(groups[CATCH_TABLE_INFIELD_THROW]->entries[1].motion, 653);
  EXPECT_EQ(groups[CATCH_TABLE_INFIELD_THROW]->entries[1].throwRow, 3);
  EXPECT_EQ(groups[CATCH_TABLE_OVER_SHOULDER]->entries[0].side, CATCH_SIDE_SPECIAL);
  EXPECT_EQ(groups[CATCH_TABLE_BAREHAND]->entries[0].throwRow, 42);
}

}  // namespace
