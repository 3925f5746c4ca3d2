// Whole plays on the play fixture: the sample disc's motions play on the
// figures (root motion carries them, catch and throw events fire), the
// catch tables measured by the set-up, both sides under computer control;
// a batted ball is launched and the play runs step by step until it is
// decided.
#include <gtest/gtest.h>

#include <vector>

#include "anim/animdata.h"
#include "base/event.h"
#include "core/appdir.h"
#include "game/ball_launch.h"
#include "game/coll.h"
#include "game/control.h"
#include "input/pad.h"
#include "play/baserunner.h"
#include "play/cover.h"
#include "play/fielder.h"
#include "play/playbase_live.h"
#include "play/whole_play_fixture.h"

namespace {

std::vector<EventMessage> gSeen;
EventListener gListener;
void OnEvent(const EventMessage* m) { gSeen.push_back(*m); }
const u8 kCodes[] = {EVT_OUT_AT_BASE, EVT_PLAYER_OUT,    EVT_THROW_TO_BASE, EVT_BALL_CAUGHT,
                     EVT_RUNNER_BASE, EVT_FIELDING_ERROR, EVT_PLAY_SETTLED,  EVT_PLAY_OVER,
                     EVT_PLAY_STATE,  EVT_BATTER_OFFERS, EVT_BALL,         EVT_STRIKE,
                     0};

class FixturePlayTest : public WholePlayTest {
 protected:
  void SetUp() override {
    WholePlayTest::SetUp();
    Event_Init();
    gSeen.clear();
    Event_RegisterListener(&gListener, "fixture play", OnEvent, kCodes);
    // Errors possible (level 1), so the catches make their error checks.
    control_[1].bytes[TEAMCONTROL_ERROR_LEVEL] = 1;
    // A seed under which none of these plays' catches is fumbled.
    Game_SeedRandom(1);
  }
  void TearDown() override {
    Event_Init();
    WholePlayTest::TearDown();
  }

  // A runner leading off his slot's base, the step-off done: committed to
  // the next base.
  Player* OnBase(i32 slot) {
    const i32 base = slot - FIELDSLOT_BATTER;
    Player* p = Runner(slot, kBaseRunnerBasePoints[base][0], kBaseRunnerBasePoints[base][1], 0.0f, 18);
    p->lineupPosition = 4 - base;
    p->runner->lastBase = static_cast<u8>(base);
    p->runner->baseOn = static_cast<u8>(base);
    p->runner->progress = static_cast<f32>(base);
    p->character->active = 1;
    p->character->actionId = 16;
    p->runner->runningState = BASERUNNER_MODE_RUNNING;
    p->runner->committedBase = static_cast<u8>(base + 1);
    return p;
  }
  // Steps until an event with the code has been posted (at most `limit`),
  // calling `watch` after each step. -> the steps run.
  template <class F>
  int StepsUntil(u8 code, int limit, F&& watch) {
    for (int i = 0; i < limit; ++i) {
      Steps(1);
      watch();
      if (!Of(code).empty()) return i + 1;
    }
    return limit;
  }
  static std::vector<EventMessage> Of(u8 code) {
    std::vector<EventMessage> out;
    for (const EventMessage& m : gSeen)
      if (m.code == code) out.push_back(m);
    return out;
  }
  static bool InCatchTables(i32 motion) {
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      const CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      for (i32 i = 0; i < n; ++i)
        if (e[i].motion == motion) return true;
    }
    return false;
  }
};

TEST_F(FixturePlayTest, AGrounderToShortIsFieldedAndThrownToFirstForTheForceOut) {
  FieldersAtUsualSpots();
  Player* batter = BatterRunner();
  Hit(52.0f, -5.0f, 90.0f);
  i32 ballFielder = -1;
  i32 catchMotion = -1;
  Player* shortstop = FieldSlot_GetPlayer(FIELDSLOT_SHORTSTOP);
  StepsUntil(EVT_OUT_AT_BASE, 400, [&] {
    if (ballFielder < 0) ballFielder = gPlayState.ballFielder;
    if (catchMotion < 0 && shortstop->fielder->committed) catchMotion = shortstop->character->motionId;
  });
  EXPECT_EQ(ballFielder, FIELDSLOT_SHORTSTOP) << "the shortstop plays the ball";
  EXPECT_TRUE(InCatchTables(catchMotion)) << "a matched catch motion, not " << catchMotion;
  const std::vector<EventMessage> caught = Of(EVT_BALL_CAUGHT);
  ASSERT_GE(caught.size(), 2u);
  EXPECT_EQ(caught[0].a, static_cast<u32>(FIELDSLOT_SHORTSTOP));
  EXPECT_EQ(caught[1].a, static_cast<u32>(FIELDSLOT_FIRST_BASE));
  const std::vector<EventMessage> throws = Of(EVT_THROW_TO_BASE);
  ASSERT_EQ(throws.size(), 1u);
  EXPECT_EQ(throws[0].a, 1u) << "to first";
  const std::vector<EventMessage> outs = Of(EVT_OUT_AT_BASE);
  ASSERT_EQ(outs.size(), 1u) << "the batter-runner is out by force";
  EXPECT_EQ(outs[0].a, 1u);
  EXPECT_EQ(outs[0].b, static_cast<u32>(FIELDSLOT_FIRST_BASE));
  const std::vector<EventMessage> out = Of(EVT_PLAYER_OUT);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].a, 4u) << "his lineup position";
  EXPECT_EQ(out[0].b, static_cast<u32>(OUT_FORCED));
  EXPECT_EQ(batter->runner->out, 1);
  EXPECT_EQ(gGame.outs, 1);
  EXPECT_TRUE(Of(EVT_RUNNER_BASE).empty()) << "he never reached first";
  EXPECT_TRUE(Of(EVT_FIELDING_ERROR).empty());
  // The shortstop's catch of the batted ball made its error check.
  EXPECT_EQ(CountDraws("Coll", 2600), 1);
}

TEST_F(FixturePlayTest, AGrounderToShortWithARunnerOnFirstTurnsThePivotAtSecond) {
  FieldersAtUsualSpots();
  Player* batter = BatterRunner();
  OnBase(FIELDSLOT_RUNNER_FIRST);
  Hit(52.0f, -5.0f, 90.0f);
  EXPECT_EQ(PlayBase_IsDoublePlayOn(), 1);
  i32 ballFielder = -1;
  bool pivotApproach = false;
  Player* second = FieldSlot_GetPlayer(FIELDSLOT_SECOND_BASE);
  StepsUntil(EVT_OUT_AT_BASE, 500, [&] {
    if (ballFielder < 0) ballFielder = gPlayState.ballFielder;
    // The second baseman covers second and heads for the pivot spot
    // while the shortstop plays the ball.
    if (gPlayState.ballFielder == FIELDSLOT_SHORTSTOP && second->fielder->mode == 6 &&
        second->fielder->coverSituation == 11)
      pivotApproach = true;
  });
  EXPECT_EQ(ballFielder, FIELDSLOT_SHORTSTOP);
  EXPECT_TRUE(pivotApproach) << "the second baseman covers second for the pivot";
  const std::vector<EventMessage> throws = Of(EVT_THROW_TO_BASE);
  ASSERT_EQ(throws.size(), 2u);
  EXPECT_EQ(throws[0].a, 2u) << "the shortstop feeds second";
  EXPECT_EQ(throws[1].a, 1u) << "the pivot man relays to first";
  const std::vector<EventMessage> caught = Of(EVT_BALL_CAUGHT);
  ASSERT_EQ(caught.size(), 3u);
  EXPECT_EQ(caught[0].a, static_cast<u32>(FIELDSLOT_SHORTSTOP));
  EXPECT_EQ(caught[1].a, static_cast<u32>(FIELDSLOT_SECOND_BASE));
  EXPECT_EQ(caught[2].a, static_cast<u32>(FIELDSLOT_FIRST_BASE));
  const std::vector<EventMessage> outs = Of(EVT_OUT_AT_BASE);
  ASSERT_FALSE(outs.empty());
  EXPECT_EQ(outs.back().a, 1u);
  EXPECT_EQ(batter->runner->out, 1);
  // The runner from first was running for second all along.
  EXPECT_GT(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST)->runner->progress, 1.5f);
}

TEST_F(FixturePlayTest, ASingleToRightWithARunnerOnFirstHoldsHimAtSecondAndRefilesTheRunners) {
  FieldersAtUsualSpots();
  Player* batter = BatterRunner();
  Player* runner = OnBase(FIELDSLOT_RUNNER_FIRST);
  Hit(25.0f, 10.0f, 95.0f);
  bool rounded = false;
  bool settled = false;
  StepsUntil(EVT_PLAY_STATE, 700, [&] {
    // Past second, heading for third, before the running AI holds him.
    if (runner->runner->progress > 2.0f && runner->runner->runningTo == 3) rounded = true;
    if (!Of(EVT_PLAY_SETTLED).empty()) settled = true;
    // Only the pitch set-up ends the watch: drop the other state changes.
    std::vector<EventMessage> kept;
    for (const EventMessage& m : gSeen)
      if (m.code != EVT_PLAY_STATE || m.a == PLAYSTATE_PITCH_SETUP) kept.push_back(m);
    gSeen = kept;
  });
  EXPECT_EQ(Of(EVT_BALL_CAUGHT).front().a, static_cast<u32>(FIELDSLOT_RIGHT_FIELD)) << "the right fielder fields it";
  EXPECT_TRUE(rounded) << "the runner rounds second";
  EXPECT_TRUE(settled);
  EXPECT_FALSE(Of(EVT_PLAY_OVER).empty());
  EXPECT_TRUE(Of(EVT_PLAYER_OUT).empty());
  ASSERT_EQ(gGame.playState, PLAYSTATE_PITCH_SETUP) << "on to the next pitch";
  // Held at second, the batter on first: re-filed by the bases they hold.
  EXPECT_EQ(runner->runner->lastBase, 2);
  EXPECT_EQ(batter->runner->lastBase, 1);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST), batter);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND), runner);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD), nullptr);
}

TEST_F(FixturePlayTest, ASingleWithARunnerOnSecondGetsItsCutoffByTheLandingSide) {
  struct Case {
    f32 heading;  // degrees: left-centre, right-centre
    i32 cutoff;   // the relay man toward third
    i32 cover;    // the middle infielder covering second
  };
  for (const Case& c : {Case{62.0f, FIELDSLOT_SHORTSTOP, FIELDSLOT_SECOND_BASE},
                        Case{30.0f, FIELDSLOT_SECOND_BASE, FIELDSLOT_SHORTSTOP}}) {
    SCOPED_TRACE(c.heading);
    TearDown();
    SetUp();
    FieldersAtUsualSpots();
    BatterRunner();
    Player* runner = OnBase(FIELDSLOT_RUNNER_SECOND);
    Hit(c.heading, 12.0f, 110.0f);
    bool cutoff = false, home = false, planFollows = true;
    i32 lastBallFielder = -1;
    Player* cut = FieldSlot_GetPlayer(c.cutoff);
    Player* cover = FieldSlot_GetPlayer(c.cover);
    StepsUntil(EVT_BALL_CAUGHT, 500, [&] {
      if (cut->fielder->mode == PLAYBASE_MODE_CUTOFF + 3 && cover->fielder->mode == PLAYBASE_MODE_COVER + 2)
        cutoff = true;
      // The relay plan the running AI reads follows the fielder playing
      // the ball (from the step after a new one is chosen).
      if (gPlayState.ballFielder >= 0 && gPlayState.ballFielder == lastBallFielder &&
          gAIState.relayPlan.relayFielder != gPlayState.ballFielder)
        planFollows = false;
      lastBallFielder = gPlayState.ballFielder;
      if (runner->runner->targetBase == 4) home = true;
    });
    EXPECT_TRUE(cutoff) << "slot " << c.cutoff << " is the cut-off toward third";
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_PITCHER)->fielder->mode, PLAYBASE_MODE_CUTOFF + 4)
        << "the pitcher lines up toward home";
    EXPECT_TRUE(planFollows);
    EXPECT_TRUE(home) << "the runner from second is sent home";
    ASSERT_FALSE(Of(EVT_BALL_CAUGHT).empty());
    EXPECT_GE(Of(EVT_BALL_CAUGHT).front().a, static_cast<u32>(FIELDSLOT_LEFT_FIELD)) << "an outfielder fields it";
  }
}

// A person bats (the visitors on controller 0) against the computer's
// field: the pad's buttons become the batting side's command bytes, which
// the batter and the runner obey. He takes a high pitch, swings at the
// next one, and on the ball put in play he runs; up with square then sends
// him on to second.
TEST_F(FixturePlayTest, AHumanBatterTakesAPitchSwingsAtTheNextAndRunsOnABallInPlay) {
  SetComputer(BattingTeam, false);
  WriteLE32(BattingTeam->control->bytes + TEAMCONTROL_CONTROLLER, 0);
  std::memset(Pad_GetSlot(0), 0, sizeof(PadSlot));
  PadInput& pad = Pad_GetSlot(0)->latched;
  FieldersAtUsualSpots();
  Player* batter = Runner(FIELDSLOT_BATTER, -1.9f, 2.2f, 0.0f, 2);  // in the box
  batter->lineupPosition = 4;
  batter->batter->stanceMotion = 5;
  gGame.balls = gGame.strikes = gGame.outs = 0;
  const f32 middle = 0.5f * (BATTER_ZONE_TOP + BATTER_ZONE_BOTTOM);
  auto pitch = [&](f32 height) {
    Char_SetState(batter->character, 2);
    gBall = Ball{};
    Ball_Reset(&gBall);
    Ball_LaunchPitch(&gBall, Vec3{0.0f, 0.0f, 1.0f}, Vec3{40.0f, 40.0f, 6.0f}, Vec3{0.4f, 0.4f, height}, 130.0f,
                     0.0f, 0.0f, 0.0f, 0.0f);
    EnterState(PLAYSTATE_RELEASED, PLAYSTATE_DELIVERY);
  };
  auto until = [&](u8 state, int limit, auto&& watch) {
    for (int i = 0; i < limit && gGame.playState != state; ++i) {
      Steps(1);
      watch();
      std::memset(pad.pressed, 0, sizeof pad.pressed);
      std::memset(pad.released, 0, sizeof pad.released);
    }
    return gGame.playState == state;
  };

  // 1. Over his head: no button, no swing command; the pitch is a ball.
  pitch(6.5f);
  bool swingCommand = false;
  ASSERT_TRUE(until(PLAYSTATE_PITCH_RESULT, 120, [&] { swingCommand |= BattingTeam->command == BATCMD_SWING; }));
  EXPECT_FALSE(swingCommand);
  EXPECT_TRUE(Of(EVT_BATTER_OFFERS).empty()) << "he took it";
  EXPECT_EQ(Of(EVT_BALL).size(), 1u);
  EXPECT_TRUE(Of(EVT_STRIKE).empty());
  EXPECT_EQ(gGame.balls, 1);

  // 2. Down the middle: cross pressed once the batter is ready, and held.
  pitch(middle);
  int swingStep = -1;
  for (int i = 0; i < 60 && swingStep < 0; ++i) {
    if (batter->character->actionState == 6) {  // ready
      pad.pressed[PAD_BUTTON_CROSS] = pad.held[PAD_BUTTON_CROSS] = 1;
      swingStep = i;
    }
    Steps(1);
    if (swingStep >= 0) {
      EXPECT_EQ(BattingTeam->command, BATCMD_SWING);
      EXPECT_EQ(BattingTeam->commandArgument2, 2) << "a normal swing";
    }
    std::memset(pad.pressed, 0, sizeof pad.pressed);
  }
  ASSERT_GE(swingStep, 0) << "the batter never got ready";
  ASSERT_EQ(Of(EVT_BATTER_OFFERS).size(), 1u) << "the swing";
  EXPECT_EQ(Of(EVT_BATTER_OFFERS)[0].a, 1u);
  EXPECT_EQ(batter->character->actionState, 7) << "swinging";
  EXPECT_EQ(batter->batter->offered, 1u);

  // 3. The bat meets the ball: a hard grounder through the left side (one
  // up the middle finds the pitcher ducking and the shortstop behind
  // him, who throws the runner out). Once the swing's
  // motion ends he runs for first, as the computer would run him.
  batter->batter->contact = 1;
  Hit(30.0f, 5.0f, 130.0f);
  pad.held[PAD_BUTTON_CROSS] = 0;
  pad.released[PAD_BUTTON_CROSS] = 1;
  int ran = -1;
  for (int i = 0; i < 240 && ran < 0; ++i) {
    Steps(1);
    std::memset(pad.released, 0, sizeof pad.released);
    if (batter->runner->runningTo == 1) ran = i;
  }
  ASSERT_GE(ran, 0) << "the batter-runner never left for first (state " << int(batter->character->actionState) << ")";
  // Up held with square: command 9 to second, and he is sent by hand.
  pad.held[PAD_BUTTON_UP] = 1;
  pad.pressed[PAD_BUTTON_SQUARE] = 1;
  Steps(1);
  pad = PadInput{};
  EXPECT_EQ(BattingTeam->command, BATCMD_SEND);
  EXPECT_EQ(BattingTeam->commandArgument, 2);
  EXPECT_EQ(batter->runner->orderedBase, 2);
  EXPECT_EQ(batter->runner->humanRunner, 1);
  EXPECT_EQ(BattingTeam->humanRun, 1);
  // He runs out of the box, reaches first and goes on for second.
  bool onward = false;
  for (int i = 0; i < 400 && !onward; ++i) {
    Steps(1);
    onward = batter->runner->lastBase >= 1 && batter->runner->runningTo == 2;
  }
  EXPECT_TRUE(onward) << "progress " << batter->runner->progress << ", running to " << int(batter->runner->runningTo);
  EXPECT_EQ(batter->runner->out, 0);
}

}  // namespace
