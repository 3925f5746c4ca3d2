// The collision pass: who catches, the catch radius rules, caroms off
// fielders and their cool-down, pick-ups, the pitch hitting the batter,
// runners touching bases, stepping around, throws past their base and the
// play timeout.
#include "coll_fixture.h"
#include "game/control.h"

#include "one_motion_phase.h"

namespace {

constexpr u8 kFlight = PLAYSTATE_BALL_IN_FLIGHT;

}  // namespace

TEST_F(CollTest, TwoFieldersInReachTheLowerSlotCatches) {
  EnterState(kFlight);
  gGame.timeInState = 1.0f;
  Player* five = Fielder(5, 100.0f, 100.0f);
  Player* three = Fielder(3, 100.0f, 100.0f);
  f32 hand[3];
  Hand(three, CHAR_BONE_GLOVE_HAND, hand);
  Fly({hand[0] - 0.5f, hand[1], hand[2]}, {-30.0f, 0.0f, 0.0f});  // just past the glove
  Coll_CheckCatches();
  EXPECT_EQ(gBall.holder, three);
  EXPECT_EQ(gBall.state, BALL_STATE_HELD);
  EXPECT_EQ(gBall.fielderTouched, 1u);
  EXPECT_EQ(three->fielder->catchRadius, 4.0f);
  EXPECT_EQ(five->fielder->catchRadius, 0.0f) << "the pass stops at the first catcher";
}

TEST_F(CollTest, AFielderWithANoCatchTimerTouchesButDoesNotCatch) {
  EnterState(kFlight);
  gGame.timeInState = 1.0f;
  Player* p = Fielder(3, 100.0f, 100.0f);
  p->fielder->noCatchTimer = 0.3f;
  f32 hand[3];
  Hand(p, CHAR_BONE_GLOVE_HAND, hand);
  Fly({hand[0] - 0.5f, hand[1], hand[2]}, {-30.0f, 0.0f, 0.0f});
  Coll_CheckCatches();
  EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT);
  EXPECT_EQ(gBall.fielderTouched, 1u);
}

TEST_F(CollTest, ACaromOffAFielderKeepsHimFromCatchingForHalfASecond) {
  EnterState(PLAYSTATE_LANDED_FAIR);
  Player* p = Fielder(4, 60.0f, 60.0f);
  CharTest_Stand(p->character);
  // A low ball at his left ankle: out of the glove's reach, into his body.
  // It meets the top of his left foot first (the part from the foot's bone,
  // 0.5 ft ahead and 0.1 ft up, to the ankle, 0.3 ft up): the normal there
  // is (0.2, 0, 0.5) / 0.539.
  f32 foot[3], ankle[3];
  Char_GetBonePosition(p->character, CHAR_BONE_LEFT_FOOT, foot);
  Char_GetBonePosition(p->character, 18, ankle);
  ASSERT_FLOAT_EQ(foot[0] - ankle[0], 0.5f);
  ASSERT_LT(ankle[2], 0.5f);
  Fly({ankle[0] + 0.3f, ankle[1], 0.5f}, {-60.0f, 0.0f, 0.0f});
  gPlayState.ballFielder = 4;
  Coll_CheckCatches();
  Coll_CheckDeflections();
  ASSERT_NE(Find(EVT_BALL_DEFLECTED), nullptr);
  EXPECT_EQ(*Find(EVT_BALL_DEFLECTED), (Event{EVT_BALL_DEFLECTED, 4, 0}));
  EXPECT_EQ(p->fielder->deflectCooldown, 0.5f);
  EXPECT_EQ(gPlayState.ballFielder, -1);
  EXPECT_EQ(gBall.fielderTouched, 1u);
  // A quarter of the speed, the normal part reflected with 0.35: on
  // along -x, glancing up.
  EXPECT_NEAR(gBall.velocity.x, -12.21f, 0.05f);
  EXPECT_NEAR(gBall.velocity.z, 6.98f, 0.05f);
  EXPECT_GE(gBall.position.z, BALL_RADIUS);
  // The ball now passes his glove: no catch while the cool-down runs.
  f32 hand[3];
  Hand(p, CHAR_BONE_GLOVE_HAND, hand);
  Fly({hand[0] - 0.5f, hand[1], hand[2]}, {-30.0f, 0.0f, 0.0f});
  for (int step = 0; step < 29; ++step) {
    Coll_CheckCatches();
    EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT) << "step " << step;
    Coll_CheckDeflections();
    EXPECT_EQ(Posted(EVT_BALL_DEFLECTED), 1) << "no second carom while cooling down";
    Fielder_Update(p);
  }
  Fielder_Update(p);
  Fielder_Update(p);
  Coll_CheckCatches();
  EXPECT_EQ(gBall.holder, p);
}

TEST_F(CollTest, ASlowBallIsPickedUpOnlyAsThePickUpEventComes) {
  struct Case {
    const char* what;
    f32 eventTime;  // s to the pick-up event; < 0 none
    f32 speed;
    bool picked;
  };
  const Case cases[] = {
      {"event in 0.01 s", 0.01f, 5.0f, true},   {"event in 0.017 s", 0.017f, 5.0f, true},
      {"event in 0.03 s", 0.03f, 5.0f, false},  {"no event", -1.0f, 5.0f, false},
      {"too fast to pick up", 0.01f, 12.0f, false},
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    OneMotionPhase phase(0, 26);  // the pick-up event
    ASSERT_TRUE(phase.ok());
    EnterState(PLAYSTATE_LANDED_FAIR);
    Player* p = Fielder(6, 150.0f, 200.0f);
    if (c.eventTime >= 0.0f) {
      // The pick-up motion, c.eventTime before its event.
      ASSERT_NE(p->character->model->drawSkin.sequencer, nullptr);
      Char_PlayMotion(p->character, 0, 0, 1.0f);
      Char_SetAnimTime(p->character, 0.5f - c.eventTime);
    }
    {
      AnimTestUpdate inStep;
      Char_MarkDrawn(p->character);  // the step's pose, as the character pass builds it
    }
    // Crouched for the pick-up: the glove 1.35 ft up.
    f32 glove[3];
    Hand(p, CHAR_BONE_GLOVE_HAND, glove);
    CharTest_SetBone(p->character, CHAR_BONE_GLOVE_HAND, glove[0], glove[1], 1.35f);
    f32 hand[3];
    Hand(p, CHAR_BONE_GLOVE_HAND, hand);
    // Rolling toward the glove, not yet past it.
    Fly({hand[0] + 0.5f, hand[1], hand[2]}, {-c.speed, 0.0f, 0.0f});
    Coll_CheckCatches();
    EXPECT_EQ(gBall.state == BALL_STATE_HELD, c.picked) << c.what;
  }
}

TEST_F(CollTest, CatchRadiusRules) {
  struct Case {
    const char* what;
    void (*arrange)(Player* fielder);
    f32 radius;
  };
  const Case cases[] = {
      {"ready", [](Player*) {}, 4.0f},
      {"not ready", [](Player* p) { p->fielder->readyToCatch = 0; }, 0.0f},
      {"diving (234)", [](Player* p) { p->character->actionId = 234; }, 8.0f},
      {"leaping (115)", [](Player* p) { p->character->actionId = 115; }, 8.0f},
      {"wall jump (245) in a jump state",
       [](Player* p) {
         p->character->actionId = 245;
         p->character->actionState = 22;
       },
       8.0f},
      {"action state 21", [](Player* p) { p->character->actionState = 21; }, 2.5f},
      {"action state 23", [](Player* p) { p->character->actionState = 23; }, 2.5f},
      {"leaving (31)", [](Player* p) { p->character->actionState = 31; }, 0.0f},
      {"has the ball (24)", [](Player* p) { p->character->actionState = 24; }, 0.0f},
      {"no-catch action 213", [](Player* p) { p->character->actionId = 213; }, 0.0f},
      {"cool-down", [](Player* p) { p->fielder->deflectCooldown = 0.1f; }, 0.0f},
      {"positioning mode 2", [](Player* p) { p->fielder->mode = 2; }, 0.0f},
      {"cut-off not allowed", [](Player* p) { p->fielder->mode = 13; }, 0.0f},
      {"cut-off allowed",
       [](Player* p) {
         p->fielder->mode = 13;
         gAIState.cutoff = true;
       },
       4.0f},
      {"ball held", [](Player*) { Ball_SetState(&gBall, BALL_STATE_HELD); }, 0.0f},
      {"home run", [](Player*) { gGame.playState = PLAYSTATE_HOME_RUN; }, 0.0f},
      {"ball-held requested", [](Player*) { gGame.requestedPlayState = PLAYSTATE_BALL_HELD; }, 0.0f},
      {"just hit (0.25 s)",
       [](Player*) {
         gGame.playState = kFlight;
         gGame.timeInState = 0.25f;
       },
       0.0f},
      {"hit 0.3 s ago",
       [](Player*) {
         gGame.playState = kFlight;
         gGame.timeInState = 0.3f;
       },
       4.0f},
      {"pitch 2.5 ft behind the plate",
       [](Player*) {
         gGame.playState = PLAYSTATE_RELEASED;
         gBall.position = {-1.5f, -1.5f, 2.0f};
       },
       10.0f},
      {"pitch not yet behind the plate",
       [](Player*) {
         gGame.playState = PLAYSTATE_RELEASED;
         gBall.position = {-1.0f, -1.0f, 2.0f};
       },
       0.0f},
      {"cut-scene", [](Player*) { gAppDirector.current = APPDIR_MODE_CUTSCENE2; }, 5.0f},
      {"cut-scene, his ball",
       [](Player* p) {
         gAppDirector.current = APPDIR_MODE_CUTSCENE2;
         gBall.holder = p;
       },
       0.0f},
      {"his own throw", [](Player* p) {
         gGame.playState = PLAYSTATE_THROW;
         gBall.holder = p;
       },
       0.0f},
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    gAIState.cutoff = false;
    AppDir_Construct(&gAppDirector, gAppModes);
    EnterState(PLAYSTATE_LANDED_FAIR);
    gGame.timeInState = 1.0f;
    Player* p = Fielder(7, 200.0f, 200.0f);
    Fly({150.0f, 150.0f, 10.0f}, {10.0f, 0.0f, -10.0f});
    c.arrange(p);
    EXPECT_EQ(Coll_GetCatchRadius(p), c.radius) << c.what;
  }
  AppDir_Construct(&gAppDirector, gAppModes);
}

TEST_F(CollTest, ThePitcherLetsAHardHitBallGo) {
  for (f32 speed : {79.0f, 80.0f}) {
    EnterState(kFlight);
    gGame.timeInState = 1.0f;
    Player* p = Fielder(0, 42.0f, 42.0f);
    p->fielder->catchRadius = 7.0f;
    Fly({40.0f, 40.0f, 3.0f}, {-speed, 0.0f, 0.0f});
    const f32 r = Coll_GetCatchRadius(p);
    EXPECT_EQ(r, speed < 80.0f ? 4.0f : 0.0f) << speed;
    if (speed >= 80.0f) {
      EXPECT_EQ(p->fielder->catchRadius, 0.0f) << "stored as 0 too";
    }
  }
}

TEST_F(CollTest, ThrowsCanBeCutOffOnlyNearTheirEnd) {
  struct Case {
    const char* what;
    Vec3 origin, target;
    f32 fraction;  // of the way from origin to target
    f32 radius;
  };
  const Case cases[] = {
      {"infield throw, 12.5 ft to go", {89.375f, 0.625f, 0}, {0.625f, 89.375f, 0}, 0.9f, 0.0f},
      {"infield throw, last 10 ft", {89.375f, 0.625f, 0}, {0.625f, 89.375f, 0}, 0.95f, 4.0f},
      {"outfield throw, first half", {250.0f, 100.0f, 0}, {90.0f, 90.0f, 0}, 0.4f, 0.0f},
      {"outfield throw, second half", {250.0f, 100.0f, 0}, {90.0f, 90.0f, 0}, 0.6f, 4.0f},
  };
  for (const Case& c : cases) {
    EnterState(PLAYSTATE_THROW);
    Player* p = Fielder(3, 50.0f, 50.0f);
    gPlayState.throwPoint[0] = c.origin.x;
    gPlayState.throwPoint[1] = c.origin.y;
    gPlayState.throwTarget[0] = c.target.x;
    gPlayState.throwTarget[1] = c.target.y;
    const Vec3 at{c.origin.x + c.fraction * (c.target.x - c.origin.x),
                  c.origin.y + c.fraction * (c.target.y - c.origin.y), 5.0f};
    Fly(at, {-50.0f, 50.0f, 0.0f});
    EXPECT_EQ(Coll_GetCatchRadius(p), c.radius) << c.what;
  }
}

TEST_F(CollTest, AWallJumpCatchesABallNineFeetUp) {
  for (u16 action : {u16{245}, u16{200}}) {
    CharTest_ResetAll();
    EnterState(kFlight);
    gGame.timeInState = 2.0f;
    Player* p = Fielder(7, 380.0f, 20.0f, 22, action);
    // The glove at chest height in front of him, 4.5 ft below the ball.
    CharTest_SetBone(p->character, CHAR_BONE_GLOVE_HAND, 381.0f, 20.7f, 4.5f);
    f32 hand[3];
    Hand(p, CHAR_BONE_GLOVE_HAND, hand);
    Fly({hand[0] + 0.5f, hand[1], 9.0f}, {20.0f, 0.0f, 0.0f});
    Coll_CheckCatches();
    EXPECT_EQ(gBall.holder == p, action == 245) << "action " << action;
  }
}

TEST_F(CollTest, APitchSetToHitTheBatter) {
  struct Case {
    const char* what;
    int flag;           // the fielding side's hit-batter pitch flag
    Vec3 ball;
    u8 batterState;
    bool hit;           // EVT_PITCH_HIT_BATTER and the flag
    bool result;        // play state 15 requested
  };
  const Case cases[] = {
      {"2 ft past the plate, no touch", 1, {-1.5f, -1.5f, 2.5f}, 6, true, true},
      {"short of 2 ft past", 1, {-1.0f, -1.0f, 2.5f}, 6, false, false},
      {"swinging", 1, {-1.5f, -1.5f, 2.5f}, 7, false, true},
      {"bunting", 1, {-1.5f, -1.5f, 2.5f}, 8, false, true},
      {"recovering", 1, {-1.5f, -1.5f, 2.5f}, 10, false, true},
      {"not such a pitch", 0, {-1.5f, -1.5f, 2.5f}, 6, false, false},
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    posted().clear();
    EnterState(PLAYSTATE_RELEASED);
    FieldingTeam->pitching.beanBall = c.flag;
    BattingTeam->battingOrderIndex = 4;
    Player* b = Batter(c.batterState, 0, 0);
    const f32 far[3] = {-20.0f, 20.0f, 0.0f};
    Char_Teleport(b->character, far);
    Fly(c.ball, {-100.0f, -100.0f, 0.0f});
    Coll_CheckHitByPitch();
    EXPECT_EQ(Posted(EVT_PITCH_HIT_BATTER), c.hit ? 1 : 0) << c.what;
    if (c.hit) {
      EXPECT_EQ(*Find(EVT_PITCH_HIT_BATTER), (Event{EVT_PITCH_HIT_BATTER, 4, 0})) << c.what;
    }
    EXPECT_EQ(gBall.hitByPitch, c.hit ? 1u : 0u) << c.what;
    EXPECT_EQ(gGame.requestedPlayState, c.result ? PLAYSTATE_PITCH_RESULT : 0) << c.what;
  }
  // A touch: the ball comes off his body slowed.
  CharTest_ResetAll();
  EnterState(PLAYSTATE_RELEASED);
  FieldingTeam->pitching.beanBall = 1;
  Player* b = Batter(6, 0, 0);
  const f32 box[3] = {-2.0f, 2.0f, 0.0f};
  Char_Teleport(b->character, box);
  CharTest_Stand(b->character);
  Fly({-1.6f, 2.0f, 3.0f}, {-60.0f, 60.0f, 0.0f});
  Coll_CheckHitByPitch();
  EXPECT_EQ(gBall.hitByPitch, 1u);
  EXPECT_LT(gBall.speed, 0.25f * 60.0f * 1.4143f * 1.2f);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_PITCH_RESULT);
}

TEST_F(CollTest, ARunnerReachingABasePostsItOnce) {
  // The first-base umpire signals him safe and the first-base coach holds.
  Ump_Create();
  BaseCoach_Create(BattingTeam);
  CharBody* coach = BattingTeam->coaches[0]->character;
  Char_SetState(coach, 2);
  coach->animTime = 1.0f;
  EnterState(PLAYSTATE_LANDED_FAIR);
  gBall.position = Vec3{80.0f, 10.0f, 1.0f};
  Player* r = PlaceInSlot(FIELDSLOT_RUNNER_FIRST, CharTest_Create(19, 0, 0));
  r->lineupPosition = 6;
  const f32 between[3] = {45.0f, 0.0f, 0.0f};
  Char_Teleport(r->character, between);
  Coll_UpdateRunnersOnBases();
  EXPECT_EQ(r->runner->baseOn, 0);
  EXPECT_EQ(Posted(EVT_RUNNER_BASE), 0);
  const f32 first[3] = {89.375f, 0.625f, 0.0f};
  Char_Teleport(r->character, first);
  for (int step = 0; step < 3; ++step) Coll_UpdateRunnersOnBases();
  EXPECT_EQ(r->runner->baseOn, 1);
  ASSERT_EQ(Posted(EVT_RUNNER_BASE), 1);
  EXPECT_EQ(*Find(EVT_RUNNER_BASE), (Event{EVT_RUNNER_BASE, 6, 1}));
  EXPECT_EQ(Ump_GetCharacter(1)->motionId, 1612);
  EXPECT_EQ(Ump_GetCharacter(1)->actionState, 28);
  EXPECT_EQ(coach->motionId, 275);
  EXPECT_EQ(coach->actionState, 28);
  BattingTeam->coaches[0] = BattingTeam->coaches[1] = nullptr;
  gUmpires = UmpireBlock{};
  // Off the base and back on: a new touch.
  Char_Teleport(r->character, between);
  Coll_UpdateRunnersOnBases();
  r->runner->out = 1;
  Char_Teleport(r->character, first);
  Coll_UpdateRunnersOnBases();
  EXPECT_EQ(r->runner->baseOn, 1);
  EXPECT_EQ(Posted(EVT_RUNNER_BASE), 1) << "a runner who is out posts nothing";
}

// The winning run ends the game at once: his touch of home ends the play.
// Not on a ball hit out of the park (the recorded walk-off grand slam of
// game 2466): the home-run state brings every runner and the batter home,
// then ends the game. Ended at the first touch, it was 10-9, not 13-9.
TEST_F(CollTest, TheWinningRunEndsTheGameAtOnceExceptOnAHomeRun) {
  struct Case {
    const char* what;
    u8 state, requested;
    bool ends;
  };
  const Case cases[] = {
      {"a hit in play", PLAYSTATE_LANDED_FAIR, 0, true},
      {"a home run", PLAYSTATE_HOME_RUN, 0, false},
      {"a home run called in this step", PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_HOME_RUN, false},
  };
  for (const Case& c : cases) {
    SetUp();
    SetGameOver();
    EnterState(c.state);
    gGame.requestedPlayState = c.requested;
    Player* r = PlaceInSlot(FIELDSLOT_RUNNER_THIRD, CharTest_Create(19, 0, 0));
    r->lineupPosition = 5;
    r->runner->lastBase = 3;
    const f32 plate[3] = {0.625f, 0.625f, 0.0f};
    Char_Teleport(r->character, plate);
    Coll_UpdateRunnersOnBases();
    ASSERT_EQ(Posted(EVT_RUNNER_BASE), 1) << c.what;
    EXPECT_EQ(*Find(EVT_RUNNER_BASE), (Event{EVT_RUNNER_BASE, 5, 4})) << c.what;
    EXPECT_EQ(CountCode(EVT_PLAY_OVER), c.ends ? 1 : 0) << c.what;
    EXPECT_EQ(CountCode(EVT_GAME_OVER), c.ends ? 1 : 0) << c.what;
  }
}

// A runner who steps back onto the base he already holds (after his lead,
// a dive back or being placed there again before every pitch) reaches
// nothing new; the next base is news.
TEST_F(CollTest, ARunnerBackOnHisOwnBasePostsNothing) {
  EnterState(PLAYSTATE_PITCH_SETUP);
  Player* r = PlaceInSlot(FIELDSLOT_RUNNER_FIRST, CharTest_Create(18, 0, 0));
  r->lineupPosition = 4;
  r->runner->lastBase = 1;
  const f32 lead[3] = {89.375f, 10.0f, 0.0f};
  const f32 first[3] = {89.375f, 0.625f, 0.0f};
  const f32 second[3] = {90.0f, 90.0f, 0.0f};
  for (int pitch = 0; pitch < 3; ++pitch) {
    Char_Teleport(r->character, lead);
    Coll_UpdateRunnersOnBases();
    EXPECT_EQ(r->runner->baseOn, 0);
    Char_Teleport(r->character, first);
    Coll_UpdateRunnersOnBases();
    EXPECT_EQ(r->runner->baseOn, 1);
  }
  EXPECT_EQ(Posted(EVT_RUNNER_BASE), 0);
  Char_Teleport(r->character, lead);
  Coll_UpdateRunnersOnBases();
  Char_Teleport(r->character, second);
  for (int step = 0; step < 3; ++step) Coll_UpdateRunnersOnBases();
  EXPECT_EQ(r->runner->baseOn, 2);
  ASSERT_EQ(Posted(EVT_RUNNER_BASE), 1);
  EXPECT_EQ(*Find(EVT_RUNNER_BASE), (Event{EVT_RUNNER_BASE, 4, 2}));
}

// A runner sent back to his base after a catch who touches the next one
// before he turns is not credited with it (his target lies behind it): no
// post, or the box score would move him up while the game has him back.
TEST_F(CollTest, ARunnerSentBackPostsNoBaseBeyondHisTarget) {
  EnterState(PLAYSTATE_BALL_HELD);
  Player* r = PlaceInSlot(FIELDSLOT_RUNNER_SECOND, CharTest_Create(19, 0, 0));
  r->lineupPosition = 5;
  r->runner->lastBase = 2;
  const f32 between[3] = {45.0f, 90.0f, 0.0f};
  const f32 third[3] = {0.625f, 89.375f, 0.0f};
  struct Case {
    u8 target;
    int posted;
  };
  const Case cases[] = {{2, 0}, {3, 1}, {4, 1}, {0, 1}};
  for (const Case& c : cases) {
    posted().clear();
    r->runner->targetBase = c.target;
    Char_Teleport(r->character, between);
    Coll_UpdateRunnersOnBases();
    Char_Teleport(r->character, third);
    Coll_UpdateRunnersOnBases();
    EXPECT_EQ(r->runner->baseOn, 3) << int(c.target);
    EXPECT_EQ(Posted(EVT_RUNNER_BASE), c.posted) << int(c.target);
  }
}

// Plays where the touch and the runners' update disagreed. A runner
// heading back who touches the base past his target waits for the update:
// posted once it credits him with the base while he is still on it (the
// batter-runner ordered back to first who overran onto second, where the
// order is dropped), never when it keeps him back. A runner on his way
// whom a catch made in this pass sends back (run target behind the base)
// is heading back already, though his last update had him running on.
TEST_F(CollTest, ABaseTouchedHeadingBackIsPostedOnlyWhenCredited) {
  const f32 between[3] = {45.0f, 0.0f, 0.0f};
  const f32 second[3] = {90.0f, 90.0f, 0.0f};
  const f32 past[3] = {90.0f, 60.0f, 0.0f};
  struct Case {
    const char* what;
    i32 slot;
    u8 target, runTarget, destination;
    u8 credited;  // the base the runners' update then gives him
    int posted;   // after the update, on the base
  };
  const Case cases[] = {
      {"ordered back to first, the order dropped on second", FIELDSLOT_BATTER, 1, 0, 0, 2, 1},
      {"ordered back to first, the order holding", FIELDSLOT_BATTER, 1, 0, 0, 1, 0},
      {"running on, sent back to first by a catch in this pass", FIELDSLOT_RUNNER_FIRST, 3, 1, 0, 1, 0},
      {"sent back by a catch, then credited after all", FIELDSLOT_RUNNER_FIRST, 3, 1, 0, 2, 1},
      {"sent back, an award to second first", FIELDSLOT_RUNNER_FIRST, 3, 1, 2, 2, 1},
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    posted().clear();
    EnterState(PLAYSTATE_BALL_HELD);
    Player* r = PlaceInSlot(c.slot, CharTest_Create(19, 0, 0));
    r->lineupPosition = 3;
    r->runner->lastBase = 1;
    Char_Teleport(r->character, between);
    Coll_UpdateRunnersOnBases();
    r->runner->targetBase = c.target;
    r->runner->runTarget = c.runTarget;
    r->runner->destinationBase = c.destination;
    Char_Teleport(r->character, second);
    Coll_UpdateRunnersOnBases();
    EXPECT_EQ(r->runner->baseOn, 2) << c.what;
    // Posted at the touch only when nothing sends him back.
    const int atTouch = c.destination == 2 ? 1 : 0;
    EXPECT_EQ(Posted(EVT_RUNNER_BASE), atTouch) << c.what;
    // The runners' update between the passes.
    r->runner->lastBase = c.credited;
    r->runner->targetBase = c.credited == 2 ? 0 : c.credited;
    for (int step = 0; step < 3; ++step) Coll_UpdateRunnersOnBases();
    ASSERT_EQ(Posted(EVT_RUNNER_BASE), c.posted) << c.what;
    if (c.posted) {
      EXPECT_EQ(*Find(EVT_RUNNER_BASE), (Event{EVT_RUNNER_BASE, 3, 2})) << c.what;
    }
    // Off the base: a credit given then is no touch of his.
    Char_Teleport(r->character, past);
    Coll_UpdateRunnersOnBases();
    r->runner->lastBase = 2;
    Coll_UpdateRunnersOnBases();
    EXPECT_EQ(Posted(EVT_RUNNER_BASE), c.posted) << c.what;
  }
}

// The recorded fly of game 79: the runner on second, ordered back to tag
// up before the catch, ran on and stood on third. The runners' update
// credited him with third (his order back dropped past it) in the very
// step the fly was caught, and the catch, made earlier in the same pass,
// sent him back to second. Third was posted after the catch and the box
// score kept him there while the game had him back on second.
TEST_F(CollTest, ARunnerACatchSendsBackInThePassThatWouldPostHisBasePostsNothing) {
  EnterState(kFlight);
  gGame.timeInState = 1.0f;
  Player* r = PlaceInSlot(FIELDSLOT_RUNNER_SECOND, CharTest_Create(19, 0, 0));
  r->lineupPosition = 10;
  r->runner->lastBase = 2;
  r->runner->targetBase = 2;
  r->runner->orderedBase = 2;
  const f32 between[3] = {45.0f, 90.0f, 0.0f};
  const f32 third[3] = {0.625f, 89.375f, 0.0f};
  const f32 second[3] = {90.0f, 90.0f, 0.0f};
  Char_Teleport(r->character, between);
  Coll_UpdateRunnersOnBases();
  Char_Teleport(r->character, third);
  for (int step = 0; step < 3; ++step) Coll_UpdateRunnersOnBases();
  EXPECT_EQ(r->runner->baseOn, 3);
  EXPECT_EQ(Posted(EVT_RUNNER_BASE), 0) << "heading back: third waits for the update";
  // The runners' update credits third; the same step's pass has the
  // fielder catch the fly before the runners touch their bases.
  r->runner->lastBase = 3;
  r->runner->targetBase = 0;
  Player* f = Fielder(7, 200.0f, 200.0f);
  f32 hand[3];
  Hand(f, CHAR_BONE_GLOVE_HAND, hand);
  Fly({hand[0] - 0.5f, hand[1], hand[2]}, {-30.0f, 0.0f, 0.0f});
  Coll_CheckCatches();
  ASSERT_EQ(CountCode(EVT_FLY_CAUGHT), 1);
  EXPECT_EQ(r->runner->runTarget, 2);
  Coll_UpdateRunnersOnBases();
  EXPECT_EQ(Posted(EVT_RUNNER_BASE), 0) << "a catch in the pass sent him back to second";
  // The next update has him back: last base second, heading there. He
  // stays on third a while, then tags up on second.
  r->runner->lastBase = 2;
  r->runner->targetBase = 2;
  for (int step = 0; step < 3; ++step) Coll_UpdateRunnersOnBases();
  Char_Teleport(r->character, between);
  Coll_UpdateRunnersOnBases();
  Char_Teleport(r->character, second);
  for (int step = 0; step < 3; ++step) Coll_UpdateRunnersOnBases();
  EXPECT_EQ(r->runner->baseOn, 2);
  EXPECT_EQ(Posted(EVT_RUNNER_BASE), 0) << "back on the base he holds";
}

// Sent back off second, which the runner ahead holds, he reaches first
// anew: posted once, so the box score moves him back. A later step back
// onto first is a return to his own base again.
TEST_F(CollTest, ARunnerSentBackOffABaseAnotherHoldsPostsTheBaseBehind) {
  EnterState(PLAYSTATE_BALL_HELD);
  Player* r = PlaceInSlot(FIELDSLOT_RUNNER_FIRST, CharTest_Create(18, 0, 0));
  r->lineupPosition = 9;
  r->runner->lastBase = 1;  // as the running code leaves it when he heads back
  r->runner->targetBase = 1;
  r->runner->gaveUpBase = 2;
  const f32 between[3] = {89.375f, 45.0f, 0.0f};
  const f32 first[3] = {89.375f, 0.625f, 0.0f};
  for (int pass = 0; pass < 2; ++pass) {
    Char_Teleport(r->character, between);
    Coll_UpdateRunnersOnBases();
    Char_Teleport(r->character, first);
    for (int step = 0; step < 3; ++step) Coll_UpdateRunnersOnBases();
    EXPECT_EQ(r->runner->baseOn, 1);
    EXPECT_EQ(r->runner->gaveUpBase, 0);
  }
  ASSERT_EQ(Posted(EVT_RUNNER_BASE), 1);
  EXPECT_EQ(*Find(EVT_RUNNER_BASE), (Event{EVT_RUNNER_BASE, 9, 1}));
}

TEST_F(CollTest, PointsOnBases) {
  struct Case {
    f32 point[3];
    i32 base;
    f32 tolerance;
    int on;
  };
  const Case cases[] = {
      {{89.375f, 0.625f, 0.0f}, 1, 0.0f, 1},   {{89.375f + 0.6f, 0.625f, 0.0f}, 1, 0.0f, 1},
      {{89.375f + 0.7f, 0.625f, 0.0f}, 1, 0.0f, 0}, {{89.375f + 0.7f, 0.625f, 0.0f}, 1, 0.5f, 1},
      {{90.0f, 90.0f, 0.4f}, 2, 0.0f, 1},      {{90.0f, 90.0f, 0.45f}, 2, 0.0f, 0},
      {{0.625f, 0.625f, 0.25f}, 4, 0.0f, 1},   {{0.625f, 0.625f, 0.3f}, 4, 0.0f, 0},
      {{0.625f, 89.375f, 0.0f}, 3, 0.0f, 1},   {{0.625f, 89.375f, 0.0f}, 7, 5.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Coll_IsPointOnBase(c.point, c.base, c.tolerance), c.on) << c.point[0] << " base " << c.base;
}

TEST_F(CollTest, ThrowsPastTheirBaseBecomeLooseBalls) {
  struct Case {
    const char* what;
    Vec3 at, velocity;
    bool loose;
  };
  const Case cases[] = {
      {"10.5 ft past first", {89.375f + 10.5f, 0.625f, 3.0f}, {50.0f, 0.0f, 0.0f}, true},
      {"9.5 ft past first", {89.375f + 9.5f, 0.625f, 3.0f}, {50.0f, 0.0f, 0.0f}, false},
      {"short of first", {60.0f, 0.625f, 3.0f}, {50.0f, 0.0f, 0.0f}, false},
      {"no horizontal travel", {89.375f + 10.5f, 0.625f, 3.0f}, {0.0f, 0.0f, -5.0f}, false},
  };
  for (const Case& c : cases) {
    EnterState(PLAYSTATE_THROW);
    gPlayState.throwTargetBase = 1;
    gPlayState.ballFielder = 3;
    Fly(c.at, c.velocity);
    Coll_CheckThrowOverrun();
    EXPECT_EQ(gGame.requestedPlayState, c.loose ? PLAYSTATE_BALL_LOOSE : 0) << c.what;
    EXPECT_EQ(gPlayState.throwTargetBase, c.loose ? 0 : 1) << c.what;
    EXPECT_EQ(gPlayState.ballFielder, c.loose ? -1 : 3) << c.what;
  }
}

TEST_F(CollTest, APlayOverEightSecondsEnds) {
  struct Case {
    u8 state;
    f32 time;
    bool ends;
  };
  const Case cases[] = {{PLAYSTATE_THROW, 8.1f, true},
                        {PLAYSTATE_THROW, 7.9f, false},
                        {PLAYSTATE_RELEASED, 8.1f, true},
                        {PLAYSTATE_LANDED_FAIR, 20.0f, false}};
  for (const Case& c : cases) {
    posted().clear();
    EnterState(c.state);
    gGame.timeInState = c.time;
    Fly({30.0f, 30.0f, 3.0f}, {0.0f, 0.0f, 0.0f});
    Coll_CheckThrowOverrun();
    EXPECT_EQ(Posted(EVT_PLAY_OVER), c.ends ? 1 : 0) << int{c.state} << " at " << c.time;
  }
}

TEST_F(CollTest, RunningFieldersStepAroundOthersInFront) {
  struct Case {
    const char* what;
    Vec3 other;
    Vec3 moved;  // the mover's position after the step (started at 0, 0)
  };
  // The mover runs along +x at 30 ft/s; a step of 1/60 s.
  const f32 s4 = 0.5f / 60.0f * 1.0f * 1.0f;  // other 3 ft straight ahead would give f = 1, k = 1
  const Case cases[] = {
      {"same spot", {100.0f, 100.0f, 0.0f}, {100.0f, 100.0f, 0.0f}},
      {"behind", {97.0f, 100.0f, 0.0f}, {100.0f, 100.0f, 0.0f}},
      {"7 ft ahead", {107.0f, 100.0f, 0.0f}, {100.0f, 100.0f, 0.0f}},
      // Ahead on the left (+y): step to the right (-y) and back.
      {"3 ft ahead on the left", {103.0f, 100.0f + 1e-3f, 0.0f}, {100.0f - s4 * 30.0f, 100.0f - s4 * 30.0f, 0.0f}},
      {"3 ft ahead on the right", {103.0f, 100.0f - 1e-3f, 0.0f}, {100.0f - s4 * 30.0f, 100.0f + s4 * 30.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    CharBody* mover = CharTest_Create(4, 200, 0);
    CharBody* other = CharTest_Create(4, 0, 0);
    const f32 start[3] = {100.0f, 100.0f, 0.0f};
    Char_Teleport(mover, start);
    mover->velocity[0] = 30.0f;
    const f32 at[3] = {c.other.x, c.other.y, c.other.z};
    Char_Teleport(other, at);
    Coll_AvoidCharacter(mover, other);
    EXPECT_NEAR(mover->position[0], c.moved.x, 1e-3f) << c.what;
    EXPECT_NEAR(mover->position[1], c.moved.y, 1e-3f) << c.what;
  }
}

TEST_F(CollTest, ThePassLeavesTheBoneSwitchAsItFoundIt) {
  EnterState(PLAYSTATE_BATTER_READY);
  for (int flag : {0, 1}) {
    DrawSkin_SetUpdateOnQuery(flag);
    Coll_Update();
    EXPECT_EQ(DrawSkin_GetUpdateOnQuery(), flag);
  }
  DrawSkin_SetUpdateOnQuery(0);
}
