// Reach times and play estimates, frames worked out by hand (fielder run
// speed 0.4435 ft per frame at speed factor 1; a computer's throw with arm
// 1.0 flies at 95 + 20 t ft/s, t = (d - 60) / 165 for d ft to the base).
#include <gtest/gtest.h>

#include "game/ball.h"
#include "play/ai.h"
#include "play/batter_neighbours.h"
#include "play/cover.h"
#include "play/fielder.h"
#include "play/fielder_throw_neighbours.h"
#include "play/play.h"
#include "play_fixture.h"

namespace {

class EstimateTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AttachSides();
    AI_ClearState();
    gBall = Ball{};
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    gBallPath.current = 0;
    gGame.playState = 0;
    gGame.previousPlayState = 0;
    gGame.framesInState = 0;
    PlayBase_ClearModeAssignees();
  }
  void TearDown() override {
    gGame.playState = 0;
    gBallPath.current = 0;
    PlayTest::TearDown();
  }
  Player* Fielder(i32 slot, f32 x, f32 y, u16 action) {
    Player* p = Place(slot);
    p->team = FieldingTeam;
    p->fielder->speedFactor = 1.0f;
    p->fielder->arm = 1.0f;
    p->character->position[0] = x;
    p->character->position[1] = y;
    p->character->actionId = action;
    return p;
  }
};

TEST_F(EstimateTest, FramesToReach) {
  struct Case {
    const char* name;
    bool computer, playingBall;
    u16 action;
    f32 animTime;  // s into a 1 s motion
    f32 distance;
    i32 frames;
    u8 task = 0;
  };
  const Case cases[] = {
      // In a running cycle within the radius after the 6 ft first-step credit.
      {"inside the radius", true, false, 200, 0.0f, 9.0f, 0},
      // 100 ft: (100 - 6) / 0.4435 = 211 plus the first step 1 / 1.33 s = 45.
      {"computer, 100 ft", true, false, 200, 0.0f, 100.0f, 45 + 211},
      // A person's fielder playing the ball: neither credit nor first step.
      {"person playing the ball", false, true, 200, 0.0f, 100.0f, 225},
      // A person's fielder not playing the ball is charged like the computer's.
      {"person, another fielder", false, false, 200, 0.0f, 100.0f, 45 + 211},
      // A recovery (161) half played: its 0.5 s count even inside the radius:
      // trunc(60 x (0.5 + 0.7519)) + trunc((2 - 6) / 0.4435) = 75 - 9.
      {"recovery inside the radius", true, false, 161, 0.5f, 2.0f, 66},
      // A first step whose motion the table files under 161 is a first
      // step: the 6 ft it covers in its time put him inside the radius.
      {"first step under 161 inside the radius", true, false, 161, 0.5f, 2.0f, 0, 2},
      // 100 ft from a first step half played: 0.5 s left and 3 ft of it
      // covered: trunc(60 x 0.5) + trunc(97 / 0.4435) = 30 + 218.
      {"first step under 161, 100 ft", true, false, 161, 0.5f, 100.0f, 30 + 218, 2},
  };
  for (const Case& c : cases) {
    SetComputer(FieldingTeam, c.computer);
    Player* f = Fielder(5, 0.0f, 0.0f, c.action);
    f->character->animTime = c.animTime;
    f->fielder->task = c.task;
    gPlayState.ballFielder = c.playingBall ? 5 : -1;
    const i32 frames =
        AI_EstimateFramesToReach(f, AI_MOVE_RUN, Vec3{0, 0, 0}, Vec3{c.distance, 0, 0}, 0, 1, 1.0f, 3.25f, 0.0f);
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_GE(frames, 0) << c.name;
  }
}

TEST_F(EstimateTest, ThrowFrames) {
  struct Case {
    f32 distance;
    bool computer;
    i32 frames;
  };
  // From (0, 0) to second base: d = 127.28 ft, t = 0.40776, 103.155 ft/s =
  // 1.71926 ft per frame (a person's side: tuning 1.0 x 1.05 more).
  const Case cases[] = {
      {150.0f, true, 87},    // 150 / 1.71926
      {250.0f, true, 158},   // x 0.92: 250 / 1.58172
      {300.0f, true, 198},   // x 0.88: 300 / 1.51295
      {250.0f, false, 150},  // x 0.92 x 1.05: 250 / 1.66080
  };
  for (const Case& c : cases) {
    SetComputer(FieldingTeam, c.computer);
    Player* f = Fielder(6, 0.0f, 0.0f, 200);
    EXPECT_EQ(AI_EstimateThrowFrames(f, Vec3{0, 0, 0}, Vec3{c.distance, 0, 0}, 2), c.frames) << c.distance;
  }
  // Relays: none between equal bases or to base 0; nobody covering the
  // first base: 45 + 90 / 1.8333.
  EXPECT_EQ(AI_EstimateRelayFrames(2, 2), 0);
  EXPECT_EQ(AI_EstimateRelayFrames(2, 0), 0);
  EXPECT_EQ(AI_EstimateRelayFrames(3, 4), 45 + static_cast<i32>(88.75f / 1.8333f));
}

TEST_F(EstimateTest, BallAtBasesHeldInStateTwentyTwo) {
  // The shortstop holds the ball 60 ft from second; the second baseman
  // covering it is on his way to the pivot spot 77.2 ft off: 3.509 s (210
  // frames), so the cover time decides there.
  SetComputer(FieldingTeam, true);
  Player* holder = Fielder(5, 90.0f, 150.0f, 200);
  holder->character->actionState = 12;
  gBall.state = BALL_STATE_HELD;
  gBall.holder = holder;
  gGame.playState = PLAYSTATE_BALL_HELD;
  for (i32 base = 1; base <= 4; ++base) holder->framesToBase[base - 1] = 500;
  Player* cover = Fielder(3, 120.0f, 60.0f, 235);
  cover->character->actionState = 12;
  cover->fielder->mode = 6;
  for (i32 base = 1; base <= 4; ++base) cover->framesToBase[base - 1] = 10;
  cover->fielder->coverSituation = 11;
  Vec3 pivot{};
  Cover_GetPivotSpot(cover, &pivot);
  cover->character->position[0] = pivot.x + 77.2f;
  cover->character->position[1] = pivot.y;
  AI_EstimateBallToBases();
  // Throw: no motion frames (the motion is not resident here) + 60 ft at
  // 95 ft/s, 1.58333 ft per frame = 37 flight frames.
  EXPECT_EQ(gAIState.throwFrames[1], 37);
  EXPECT_EQ(gAIState.ballAtBaseFrames[1], 210);
  EXPECT_EQ(gAIState.ballAtBaseFrames[2], gAIState.throwFrames[2]);
  EXPECT_EQ(gAIState.throwUrgency, 4);
  // The pick-off states: 50 everywhere.
  gGame.playState = PLAYSTATE_PITCHER_SET;
  AI_EstimateBallToBases();
  EXPECT_EQ(gAIState.ballAtBaseFrames[0], 50);
}

TEST_F(EstimateTest, RunnerAssessment) {
  // A runner sent to third, 40 frames away, while the ball needs 20: +20,
  // in play.
  Player* r = Place(FIELDSLOT_RUNNER_SECOND);
  r->runner->runTarget = 3;
  r->framesToBase[2] = 40;
  gAIState.ballAtBaseFrames[2] = 20;
  // A runner standing on first with one way only.
  Player* s = Place(FIELDSLOT_RUNNER_FIRST);
  s->runner->baseOn = 1;
  s->framesToBase[1] = 100;
  gAIState.ballAtBaseFrames[1] = 30;
  AI_AssessRunners();
  EXPECT_EQ(r->runner->marginAhead, 20);
  EXPECT_EQ(r->runner->inPlay, 1);
  EXPECT_EQ(r->runner->sentToBase, 3);
  EXPECT_EQ(s->runner->baseAhead, 2);
  EXPECT_EQ(s->runner->marginAhead, 70);
  EXPECT_EQ(s->runner->marginBehind, -9999);
  EXPECT_TRUE(AI_IsRunnerHeadingTo(r, 3));
}

TEST_F(EstimateTest, PitchHistoryKeepsSixteenOverwritingTheLast) {
  gGame.playState = PLAYSTATE_RELEASED;
  gGame.framesInState = 1;
  FieldingTeam->pitching.selectedSlot = -1;
  for (int pitch = 0; pitch < 17; ++pitch) AI_UpdatePlay();
  EXPECT_EQ(gAIState.pitchHistoryCount, 15);
  gAIState.pitchHistory[15] = 7;
  AI_UpdatePlay();
  EXPECT_EQ(gAIState.pitchHistory[15], static_cast<u32>(-1));  // no pitcher: type -1
  EXPECT_EQ(gAIState.pitchHistory[14], static_cast<u32>(-1));
  EXPECT_EQ(gAIState.pitchHistoryCount, 15);
}

TEST_F(EstimateTest, NormalizedInning) {
  settings_.word[GAMESETTINGS_WORD_INNINGS] = 7;
  gGame.inning = 7;
  EXPECT_EQ(AI_GetNormalizedInning(), 9);
  gGame.inning = 1;
  EXPECT_EQ(AI_GetNormalizedInning(), 3);
  settings_.word[GAMESETTINGS_WORD_INNINGS] = 9;
}

TEST_F(EstimateTest, PlayingFielderPosition) {
  // Flag clear: nobody when the ball lands well before the quickest fielder
  // gets there; else the intercepting fielder.
  gAIState.interceptingFielder = 7;
  gAIState.quickestFielderFrames = 60;
  gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 80, Vec3{}};
  EXPECT_EQ(AI_GetPlayingFielderPosition(0), 0);  // 80 - 30 <= 60
  gBallEvents[BALL_EVENT_LANDING].sample = 100;
  EXPECT_EQ(AI_GetPlayingFielderPosition(0), 8);
  // Flag set, ball held by the shortstop: only with a runner he beats by 31.
  SetComputer(FieldingTeam, true);
  Player* holder = Fielder(5, 100.0f, 100.0f, 200);
  gBall.state = BALL_STATE_HELD;
  gBall.holder = holder;
  Player* r = Place(FIELDSLOT_RUNNER_FIRST);
  r->character->actionState = 19;  // running: an active runner
  r->runner->sentToBase = 2;
  r->runner->marginAhead = 30;
  EXPECT_EQ(AI_GetPlayingFielderPosition(1), 0);
  r->runner->marginAhead = 31;
  EXPECT_EQ(AI_GetPlayingFielderPosition(1), 6);
  // Not held, after a throw: the intercepting fielder.
  gBall.state = BALL_STATE_IN_FLIGHT;
  gGame.previousPlayState = PLAYSTATE_THROW;
  EXPECT_EQ(AI_GetPlayingFielderPosition(1), 8);
}

TEST_F(EstimateTest, UpdateAdvancesThePathAndFlagsReplans) {
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  gGame.framesInState = 3;
  gBallPath.current = 7;
  AI_UpdatePlay();
  EXPECT_EQ(gBallPath.current, 8);
  EXPECT_TRUE(gAIState.replan);
  EXPECT_EQ(gAIState.playStepCount, 1);
  AI_UpdatePlay();
  EXPECT_FALSE(gAIState.replan);
  EXPECT_EQ(gPlayBaseLive.windowStart, 20);
}

}  // namespace
