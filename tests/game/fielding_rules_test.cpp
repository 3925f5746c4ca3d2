// The fielding rules: tags by reach, the catcher's dropped plate tag, force
// outs (feet or bones), and the fielding errors with their draws injected
// by choosing the game generator's state.
#include <cstring>

#include "base/rand.h"
#include "coll_fixture.h"
#include "game/body_hit.h"
#include "game/control.h"
#include "play/fielder.h"
#include "play/fielder_throw_neighbours.h"
#include "play/pitcher.h"

namespace {

class FieldingRulesTest : public CollTest {
 protected:
  void SetUp() override {
    CollTest::SetUp();
    rules().clear();
    static const u8 kCodes[] = {EVT_FIELDING_ERROR, EVT_OUT_AT_BASE, 0};
    Event_RegisterListener(&listener(), "FieldingRulesTest", Record, kCodes);
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    gGame.settleTimer = 0.0f;
    Ump_Create();
    gGame.strikes = 0;
    gGame.balls = 0;
    gGame.outs = 0;
    gPlayState = PlayState{};
    gPlayState.ballFielder = -1;
    SetLevel(2);
    SetComputerFielding(true);
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    CollTest::TearDown();
  }

  void SetLevel(u8 level) { FieldingTeam->control->bytes[TEAMCONTROL_ERROR_LEVEL] = level; }
  void SetComputerFielding(bool computer) { FieldingTeam->control->bytes[TEAMCONTROL_CONTROL] = computer ? 1 : 0; }

  // Seeds the game generator so that its next float draw lies in (lo, hi).
  static void InjectDraw(f32 lo, f32 hi) {
    for (u32 seed = 1; seed < 2000000; ++seed) {
      Rand_Seed(&gRandGame, seed);
      RandGen peek = gRandGame;
      const f32 r = Rand_Float(&peek);
      if (r > lo && r < hi) return;
    }
    FAIL() << "no seed draws between " << lo << " and " << hi;
  }
  static bool DrawLogged(i32 line) {
    for (i32 i = 0; i < gGame.drawCount; ++i)
      if (gGame.drawLine[i] == line && std::strcmp(gGame.drawFile[i], "Coll") == 0) return true;
    return false;
  }

  // A runner of slot 9-12 standing posed at a point, running to a base.
  static Player* Runner(i32 slot, f32 x, f32 y, u8 runningTo, u8 lastBase) {
    Player* p = PlaceInSlot(slot, CharTest_Create(1, 200, 0));
    p->fieldSlot = static_cast<i8>(slot);
    const f32 at[3] = {x, y, 0.0f};
    Char_Teleport(p->character, at);
    CharTest_Stand(p->character);
    p->runner->runningTo = runningTo;
    p->runner->lastBase = lastBase;
    return p;
  }
  // The fielder holds the ball in play state 22.
  static void Hold(Player* holder, Vec3 ball) {
    EnterState(PLAYSTATE_BALL_HELD);
    gBall = Ball{};
    Ball_Reset(&gBall);
    Ball_SetState(&gBall, BALL_STATE_HELD);
    gBall.holder = holder;
    holder->ball = &gBall;
    gBall.position = ball;
  }

  struct Rule {
    u8 code;
    u32 a, b;
    bool operator==(const Rule&) const = default;
  };
  static std::vector<Rule>& rules() {
    static std::vector<Rule> r;
    return r;
  }

 private:
  static EventListener& listener() {
    static EventListener l;
    return l;
  }
  static void Record(const EventMessage* m) { rules().push_back(Rule{m->code, m->a, m->b}); }
};

TEST_F(FieldingRulesTest, TagReachIsWiderForTheFielderPlayingTheBall) {
  // The runner stands posed at (45, 0); the ball is held level with his
  // chest at a body distance b found along +x, or high above him.
  struct Case {
    const char* what;
    bool playsBall;
    f32 bodyDistance;  // wanted b (ft); < 0: 10 ft up, 1 ft to the side
    bool out;
  };
  const Case cases[] = {
      {"other holder, b 0.5", false, 0.5f, true},
      {"other holder, b 1.0", false, 1.0f, false},
      {"ball fielder, b 1.0", true, 1.0f, true},
      {"ball fielder, b 1.5", true, 1.5f, false},
      {"ball fielder, high but within 1.25 flat", true, -1.0f, true},
      {"other holder, high but within 1.25 flat", false, -1.0f, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 45.0f, 0.0f, 2, 1);
    Player* holder = Fielder(FIELDSLOT_SHORTSTOP, 40.0f, 0.0f);
    holder->fieldSlot = FIELDSLOT_SHORTSTOP;
    gPlayState.ballFielder = c.playsBall ? FIELDSLOT_SHORTSTOP : FIELDSLOT_SECOND_BASE;
    Vec3 ball{46.0f, 0.0f, 10.0f};
    if (c.bodyDistance >= 0.0f) {
      f32 p[3] = {45.0f, 0.0f, 4.5f};
      while (Body_DistanceToBall(Vec3{p[0], p[1], p[2]}, runner->character) < c.bodyDistance) p[0] += 0.01f;
      ball = Vec3{p[0], p[1], p[2]};
    }
    Hold(holder, ball);
    Coll_CheckTags();
    EXPECT_EQ(runner->runner->out, c.out ? 1 : 0) << c.what;
    if (c.out) {
      EXPECT_EQ(rules(), (std::vector<Rule>{{EVT_OUT_AT_BASE, 2, FIELDSLOT_SHORTSTOP}})) << c.what;
      EXPECT_EQ(Ump_GetCharacter(1)->motionId, 1609) << c.what << ": the first-base umpire signals the tag";
    }
  }
}

TEST_F(FieldingRulesTest, RunnersOnABaseOrNotYetRunningAreNotTagged) {
  struct Case {
    const char* what;
    i32 slot;
    u8 runningTo, lastBase, baseOn;
  };
  const Case cases[] = {
      {"on a base", FIELDSLOT_RUNNER_FIRST, 2, 1, 1},
      {"batter not started", FIELDSLOT_BATTER, 0, 0, 0},
      {"already home", FIELDSLOT_RUNNER_THIRD, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* runner = Runner(c.slot, 45.0f, 0.0f, c.runningTo, c.lastBase);
    runner->runner->baseOn = c.baseOn;
    Player* holder = Fielder(FIELDSLOT_SHORTSTOP, 44.0f, 0.0f);
    holder->fieldSlot = FIELDSLOT_SHORTSTOP;
    gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
    Hold(holder, Vec3{45.0f, 0.0f, 4.5f});
    Coll_CheckTags();
    EXPECT_EQ(runner->runner->out, 0) << c.what;
    EXPECT_TRUE(rules().empty()) << c.what;
  }
}

TEST_F(FieldingRulesTest, TheCatcherDropsAPlateTagOnADrawBelowAQuarter) {
  for (bool drop : {true, false}) {
    SetUp();
    Player* runner = Runner(FIELDSLOT_RUNNER_THIRD, 3.0f, 3.0f, 4, 3);
    Player* catcher = Fielder(FIELDSLOT_CATCHER, 1.0f, 1.0f, 12, 128);
    catcher->fieldSlot = FIELDSLOT_CATCHER;
    gPlayState.ballFielder = FIELDSLOT_CATCHER;
    Hold(catcher, Vec3{3.0f, 3.0f, 4.5f});
    drop ? InjectDraw(0.0f, 0.25f) : InjectDraw(0.25f, 1.0f);
    Coll_CheckTags();
    EXPECT_TRUE(DrawLogged(1015));
    if (drop) {
      EXPECT_EQ(runner->runner->out, 0);
      EXPECT_EQ(rules(), (std::vector<Rule>{{EVT_FIELDING_ERROR, 2, 3}}));
      EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_BALL_LOOSE);
      EXPECT_EQ(catcher->character->actionState, 24);
      EXPECT_EQ(catcher->fielder->noCatchTimer, 1.0f);
      EXPECT_EQ(catcher->ball, nullptr);
      EXPECT_EQ(gBall.holder, nullptr);
      EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT);
      EXPECT_EQ(gPlayState.ballFielder, -1);
      EXPECT_EQ(catcher->character->actionId, 204) << "the plate crash plays";
      EXPECT_EQ(Ump_GetCharacter(0)->motionId, 1612) << "the plate umpire signals safe";
    } else {
      EXPECT_EQ(runner->runner->out, 1);
      EXPECT_EQ(rules(), (std::vector<Rule>{{EVT_OUT_AT_BASE, 4, FIELDSLOT_CATCHER}}));
    }
  }
}

TEST_F(FieldingRulesTest, AForceOutCountsTheBonesEvenInTheAir) {
  // The holder is 3 ft off second base; his bones are put where the case
  // says; the runner from first is forced to second.
  struct Case {
    const char* what;
    f32 leftFoot[3], rightFoot[3], glove[3];
    f32 bodyAt[2];
    bool out;
  };
  const f32 off[3] = {80.0f, 80.0f, 0.0f};
  const Case cases[] = {
      {"a foot on the base", {90.2f, 90.1f, 0.1f}, {91.0f, 88.0f, 0.1f}, {off[0], off[1], 4.0f}, {87.0f, 90.0f}, true},
      {"a foot just up, still on the base", {90.0f, 90.0f, 0.35f}, {91.0f, 88.0f, 0.6f}, {off[0], off[1], 4.0f},
       {87.0f, 90.0f}, true},
      {"both feet up, the glove on the bag", {92.0f, 92.0f, 0.6f}, {92.0f, 88.0f, 0.7f}, {90.3f, 90.0f, 0.3f},
       {85.0f, 90.0f}, true},
      {"both feet up, only the body over the bag", {92.0f, 92.0f, 0.6f}, {92.0f, 88.0f, 0.7f},
       {off[0], off[1], 4.0f}, {90.5f, 90.0f}, false},
      {"feet down, the body over the bag", {92.0f, 92.0f, 0.0f}, {92.0f, 88.0f, 0.0f}, {off[0], off[1], 4.0f},
       {90.5f, 90.0f}, true},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 60.0f, 40.0f, 2, 1);
    runner->runner->forcedBase = 2;
    Player* other = Runner(FIELDSLOT_RUNNER_SECOND, 50.0f, 90.0f, 3, 2);
    other->runner->forcedBase = 3;
    Player* holder = Fielder(FIELDSLOT_SHORTSTOP, c.bodyAt[0], c.bodyAt[1]);
    holder->fieldSlot = FIELDSLOT_SHORTSTOP;
    CharBody* body = holder->character;
    CharTest_SetBone(body, CHAR_BONE_LEFT_FOOT, c.leftFoot[0], c.leftFoot[1], c.leftFoot[2]);
    CharTest_SetBone(body, CHAR_BONE_RIGHT_FOOT, c.rightFoot[0], c.rightFoot[1], c.rightFoot[2]);
    CharTest_SetBone(body, CHAR_BONE_GLOVE_HAND, c.glove[0], c.glove[1], c.glove[2]);
    CharTest_SetBone(body, CHAR_BONE_BARE_HAND, off[0], off[1], 4.0f);
    Hold(holder, Vec3{c.glove[0], c.glove[1], c.glove[2]});
    Coll_CheckForceOuts();
    EXPECT_EQ(runner->runner->out, c.out ? 1 : 0) << c.what;
    EXPECT_EQ(other->runner->out, 0) << c.what << ": forced to third, not second";
    if (c.out) {
      EXPECT_EQ(rules(), (std::vector<Rule>{{EVT_OUT_AT_BASE, 2, FIELDSLOT_SHORTSTOP}})) << c.what;
    }
  }
}

// The recorded play (games 1626 and 2733): the first baseman holds the
// ball with a foot on first in the step the batter-runner touches the bag.
// The pass credits the touch, then tests the force, while his last base
// reached is still home: he has made the base and is safe. A step short of
// the bag he is forced out, whether the contact's force is kept or cleared
// (as holding the ball clears it).
TEST_F(FieldingRulesTest, ABatterRunnerOnTheBagIsNotForcedThoughHisLastBaseLags) {
  struct Case {
    const char* what;
    f32 at[2];        // the batter-runner's feet
    u8 forcedBase;    // the contact's force still set (1) or cleared (0)
    bool out;
  };
  const Case cases[] = {
      {"on the bag, force cleared", {89.375f, 0.625f}, 0, false},
      {"on the bag, force kept", {89.375f, 0.625f}, 1, false},
      {"a step short, force cleared", {84.0f, 0.0f}, 0, true},
      {"a step short, force kept", {84.0f, 0.0f}, 1, true},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* batter = Runner(FIELDSLOT_BATTER, c.at[0], c.at[1], 1, 0);
    Char_SetState(batter->character, 19);  // running: a live batter-runner
    batter->runner->forcedBase = c.forcedBase;
    batter->lineupPosition = 7;
    Player* holder = Fielder(FIELDSLOT_FIRST_BASE, 91.0f, 3.0f);
    holder->fieldSlot = FIELDSLOT_FIRST_BASE;
    CharBody* body = holder->character;
    CharTest_SetBone(body, CHAR_BONE_LEFT_FOOT, 89.6f, 1.0f, 0.1f);
    CharTest_SetBone(body, CHAR_BONE_RIGHT_FOOT, 92.0f, 4.0f, 0.1f);
    CharTest_SetBone(body, CHAR_BONE_GLOVE_HAND, 91.5f, 3.0f, 4.0f);
    CharTest_SetBone(body, CHAR_BONE_BARE_HAND, 91.5f, 3.5f, 4.0f);
    Hold(holder, Vec3{91.5f, 3.0f, 4.0f});
    Coll_UpdateRunnersOnBases();
    Coll_CheckForceOuts();
    EXPECT_EQ(batter->runner->out, c.out ? 1 : 0) << c.what;
    EXPECT_EQ(rules(), c.out ? (std::vector<Rule>{{EVT_OUT_AT_BASE, 1, FIELDSLOT_FIRST_BASE}}) : std::vector<Rule>{})
        << c.what;
  }
}

// A runner coming to the base a fielder holds the ball on is tagged as he
// touches it, before the base is his; a runner the base forces is left to
// the force. Games 1, 2 and 5 (seeds 1, 2, 5): the second baseman held the
// ball on second and the batter-runner, not forced, was safe there.
TEST_F(FieldingRulesTest, ARunnerComingToTheBaseTheFielderHoldsRunsIntoTheTag) {
  struct Case {
    const char* what;
    i32 slot;             // the runner, touching second
    u8 runningTo, lastBase;
    u8 forcedBase;
    f32 holderX, holderY; // the shortstop with the ball
    bool out;
  };
  const Case cases[] = {
      {"the batter-runner, the fielder on the bag", FIELDSLOT_BATTER, 2, 1, 0, 90.5f, 90.8f, true},
      {"the runner from first, forced", FIELDSLOT_RUNNER_FIRST, 2, 1, 2, 90.5f, 90.8f, false},
      {"the fielder 6 ft off the bag", FIELDSLOT_BATTER, 2, 1, 0, 90.5f, 97.0f, false},
      {"running on past second", FIELDSLOT_RUNNER_FIRST, 3, 1, 0, 90.5f, 90.8f, false},
  };
  // The bases reached, heard apart from the rules' events.
  static std::vector<u32> reached;
  static EventListener bases;
  static const u8 kBaseCode[] = {EVT_RUNNER_BASE, 0};
  for (const Case& c : cases) {
    SetUp();
    reached.clear();
    Event_RegisterListener(&bases, "Bases reached", [](const EventMessage* m) { reached.push_back(m->b); }, kBaseCode);
    Player* runner = Runner(c.slot, 90.0f, 87.0f, c.runningTo, c.lastBase);
    runner->runner->forcedBase = c.forcedBase;
    CharTest_SetBone(runner->character, CHAR_BONE_LEFT_FOOT, 90.0f, 89.6f, 0.1f);
    Player* holder = Fielder(FIELDSLOT_SHORTSTOP, c.holderX, c.holderY);
    holder->fieldSlot = FIELDSLOT_SHORTSTOP;
    CharTest_SetBone(holder->character, CHAR_BONE_LEFT_FOOT, c.holderX, c.holderY, 0.0f);
    CharTest_SetBone(holder->character, CHAR_BONE_RIGHT_FOOT, c.holderX, c.holderY, 0.0f);
    gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
    Hold(holder, Vec3{c.holderX, c.holderY, 3.0f});
    ASSERT_EQ(Coll_IsTouchingBase(runner, 2, 0, 0.5f, 1.0f), 1) << c.what << ": he touches second";
    Coll_UpdateRunnersOnBases();
    Event_RegisterListener(&bases, nullptr, nullptr, nullptr);
    EXPECT_EQ(runner->runner->out, c.out ? 1 : 0) << c.what;
    EXPECT_EQ(rules(), c.out ? (std::vector<Rule>{{EVT_OUT_AT_BASE, 2, FIELDSLOT_SHORTSTOP}}) : std::vector<Rule>{})
        << c.what;
    // Tagged, he never reaches second; spared, he does (running on past it
    // too: the base he runs to is third, so the fielder on second is no tag).
    EXPECT_EQ(reached, c.out ? std::vector<u32>{} : std::vector<u32>{2}) << c.what;
  }
}

TEST_F(FieldingRulesTest, NoTagsOrForcesOutsideStateTwentyTwo) {
  Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 45.0f, 0.0f, 2, 1);
  Player* holder = Fielder(FIELDSLOT_SHORTSTOP, 44.0f, 0.0f);
  holder->fieldSlot = FIELDSLOT_SHORTSTOP;
  gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
  Hold(holder, Vec3{45.0f, 0.0f, 4.5f});
  EnterState(PLAYSTATE_THROW);
  Coll_CheckTags();
  EXPECT_EQ(runner->runner->out, 0);
}

// A 100 ft/s grounder fielded by a glove factor of 0.96.
TEST_F(FieldingRulesTest, BattedBallErrorsScaleWithTheLevel) {
  struct Case {
    u8 level;
    f32 p2;  // the error threshold
  };
  const Case cases[] = {{2, 0.96f}, {3, 0.88f}, {1, 0.98f}, {9, 0.96f}};
  for (const Case& c : cases) {
    for (bool error : {true, false}) {
      SetUp();
      SetLevel(c.level);
      EnterState(PLAYSTATE_LANDED_FAIR);
      Player* f = Fielder(FIELDSLOT_SHORTSTOP, 100.0f, 100.0f);
      f->fielder->catchFactorA = 0.96f;
      Fly({100.0f, 99.0f, 0.5f}, {0.0f, 100.0f, 0.0f});
      error ? InjectDraw(c.p2 + 0.001f, 1.0f) : InjectDraw(c.p2 - 0.01f, c.p2 - 0.001f);
      Coll_CheckFieldingError(f);
      EXPECT_TRUE(DrawLogged(2600)) << int(c.level);
      if (error) {
        EXPECT_EQ(rules(), (std::vector<Rule>{{EVT_FIELDING_ERROR, 6, 2}})) << int(c.level);
        EXPECT_EQ(f->fielder->noCatchTimer, 1.0f);
        EXPECT_EQ(f->fielder->readyToCatch, 0u);
        EXPECT_EQ(gPlayState.bobble, 1);
        EXPECT_EQ(f->character->actionState, 24);
      } else {
        EXPECT_TRUE(rules().empty()) << int(c.level);
        EXPECT_EQ(f->fielder->noCatchTimer, 0.0f);
      }
    }
  }
}

TEST_F(FieldingRulesTest, LevelZeroNeitherErrsNorDraws) {
  SetLevel(0);
  for (u8 state : {PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_THROW, PLAYSTATE_RELEASED}) {
    EnterState(state);
    Player* f = Fielder(FIELDSLOT_SHORTSTOP, 100.0f, 100.0f);
    Fly({100.0f, 99.0f, 0.5f}, {0.0f, 100.0f, 0.0f});
    InjectDraw(0.999f, 1.01f);
    Coll_CheckFieldingError(f);
    EXPECT_EQ(gGame.drawCount, 0) << int(state);
    EXPECT_TRUE(rules().empty()) << int(state);
  }
}

TEST_F(FieldingRulesTest, AFlyBallIsNotFumbledButStillDraws) {
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  Player* f = Fielder(FIELDSLOT_LEFT_FIELD, 200.0f, 100.0f);
  f->fielder->catchFactorA = 0.94f;
  Fly({200.0f, 99.0f, 5.0f}, {0.0f, 100.0f, -20.0f});
  gBall.launchElevation = 0.5f;
  InjectDraw(0.999f, 1.01f);
  Coll_CheckFieldingError(f);
  EXPECT_TRUE(DrawLogged(2600));
  EXPECT_TRUE(rules().empty());
}

TEST_F(FieldingRulesTest, ThrowErrorsAreRarerOnSlowThrowsAndOnlyEarly) {
  struct Case {
    const char* what;
    f32 speed, settle;
    bool drawn, error;
  };
  // Catching factor 0.99 at level 2: 1 - 0.01 = 0.99; a slow throw 1 -
  // 0.25 x 0.01 = 0.9975. The draw is 0.995.
  const Case cases[] = {
      {"hard throw", 100.0f, 0.0f, true, true},
      {"slow throw", 50.0f, 0.0f, true, false},
      {"after the play settled a second", 100.0f, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    EnterState(PLAYSTATE_THROW);
    gGame.settleTimer = c.settle;
    Player* f = Fielder(FIELDSLOT_FIRST_BASE, 88.0f, 2.0f);
    f->fielder->catchFactorB = 0.99f;
    Fly({80.0f, 2.0f, 4.0f}, {c.speed, 0.0f, 0.0f});
    InjectDraw(0.994f, 0.996f);
    Coll_CheckFieldingError(f);
    EXPECT_EQ(DrawLogged(2571), c.drawn) << c.what;
    if (c.error) {
      EXPECT_EQ(rules(), (std::vector<Rule>{{EVT_FIELDING_ERROR, 3, 3}})) << c.what;
      EXPECT_EQ(f->character->actionState, 24) << c.what;
    } else {
      EXPECT_TRUE(rules().empty()) << c.what;
    }
  }
}

TEST_F(FieldingRulesTest, APitchWideByHalfAUnitPassesOnADrawAbove0_9825) {
  for (bool passed : {true, false}) {
    SetUp();
    EnterState(PLAYSTATE_RELEASED);
    Batter(1, 0, 0);
    Runner(FIELDSLOT_RUNNER_FIRST, 89.0f, 0.6f, 1, 1);
    Player* c = Fielder(FIELDSLOT_CATCHER, -0.5f, -0.5f);
    c->fielder->catchFactorB = 0.99f;
    Vec3 aim{};
    Pitcher_ZoneToWorld(&aim, 1.5f, 0.0f, 0.0f);
    FieldingTeam->pitchAimPoint[0] = aim.x;
    FieldingTeam->pitchAimPoint[1] = aim.y;
    FieldingTeam->pitchAimPoint[2] = aim.z;
    Fly({0.0f, 0.0f, 2.0f}, {-100.0f, -100.0f, 0.0f});
    passed ? InjectDraw(0.9826f, 0.99f) : InjectDraw(0.975f, 0.9824f);
    Coll_CheckFieldingError(c);
    EXPECT_TRUE(DrawLogged(2466));
    if (passed) {
      EXPECT_EQ(rules(), (std::vector<Rule>{{EVT_FIELDING_ERROR, 2, 6}}));
      EXPECT_EQ(c->fielder->noCatchTimer, 0.5f);
      EXPECT_EQ(gGame.balls, 1) << "outside the zone, no offer: a ball";
    } else {
      EXPECT_TRUE(rules().empty());
      EXPECT_EQ(gGame.balls, 0);
    }
  }
}

TEST_F(FieldingRulesTest, AnErrorKeepsTheFielderFromTakingTheBall) {
  EnterState(PLAYSTATE_LANDED_FAIR);
  Player* f = Fielder(FIELDSLOT_SHORTSTOP, 100.0f, 100.0f);
  f->fielder->catchFactorA = 0.94f;
  f32 hand[3];
  Hand(f, CHAR_BONE_GLOVE_HAND, hand);
  Fly({hand[0], hand[1] - 0.5f, hand[2]}, {0.0f, -100.0f, 0.0f});  // just past the glove
  InjectDraw(0.99f, 1.01f);
  Coll_CheckCatches();
  EXPECT_NE(gBall.holder, f);
  EXPECT_EQ(rules(), (std::vector<Rule>{{EVT_FIELDING_ERROR, 6, 2}}));
}

}  // namespace
