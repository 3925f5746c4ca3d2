// The first-person and close-play views: the subject modes' fade, the
// choice of a runner for a close play, the pitcher's slow motion, the
// behind-the-fielder view and the first-person flag of the figure the eye
// sits in.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "play/play_fixture.h"

void GameCam_PickSubject();
void GameCam_GetFieldingView(u8* subState, f32* blendTimer, f32* slowTimer);

namespace {

// A field of the play fixture with the game camera at rest: no mode, no
// subject, normal speed, the views' own state cleared.
class SubjectTest : public PlayFieldTest {
 protected:
  void SetUp() override {
    PlayFieldTest::SetUp();
    gGame.timeScale = gGame.targetTimeScale = 1.0f;
    gGame.strikes = 0;
    gGameCam.mode = GAMECAM_NONE;
    gGameCam.timeInMode = 0.0f;
    gGameCam.snap = 0;
    gGameCam.camera.eye = Vec3{-18.0f, -18.0f, 6.5f};
    gGameCam.camera.target = Vec3{42.0f, 42.0f, 5.5f};
    gGameCam.camera.viewAngle = 50.0f * GAMECAM_DEG;
    GameCam_ResetSubject();
  }
  void TearDown() override {
    GameCam_ResetSubject();  // forgets the fixture's players
    gGame.timeScale = gGame.targetTimeScale = 1.0f;
    PlayFieldTest::TearDown();
  }
  void FirstPerson(i32 mode, i32 thirdFielding = 0) {
    WriteLE32(options_->bytes + GAMEOPTIONS_FIRST_PERSON, static_cast<u32>(mode));
    WriteLE32(options_->bytes + GAMEOPTIONS_THIRD_FIELDING, static_cast<u32>(thirdFielding));
  }
  // The head (bone slot 5) of a figure for this step, 5.6 ft above it.
  static Vec3 SetHead(Player* p) {
    const f32* at = p->character->position;
    CharTest_SetBone(p->character, CHAR_BONE_HEAD, at[0], at[1], at[2] + 5.6f);
    return Vec3{at[0], at[1], at[2] + 5.6f};
  }
  static void SetMode(i32 mode, f32 time) {
    gGameCam.mode = static_cast<u8>(mode);
    gGameCam.timeInMode = time;
  }
  static Camera& Cam() { return gGameCam.camera; }
};

// ---- Mode 21: the eye closes in on the subject ----

TEST_F(SubjectTest, TheZoomFadesTheSubjectAndEndsAtThreeFeet) {
  struct Case {
    f32 distance;  // eye from his head, ft
    u8 opacity;
    i32 modeAfter;
  };
  const Case cases[] = {
      {40.0f, 255, GAMECAM_SUBJECT_ZOOM}, {25.0f, 255, GAMECAM_SUBJECT_ZOOM}, {10.0f, 102, GAMECAM_SUBJECT_ZOOM},
      {3.5f, 35, GAMECAM_SUBJECT_ZOOM},   {3.0f, 30, GAMECAM_SUBJECT_FOLLOW}, {1.0f, 10, GAMECAM_SUBJECT_FOLLOW},
  };
  for (const Case& c : cases) {
    EnterState(18);
    Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 60.0f, 0.0f, 0.0f, 19);
    const Vec3 head = SetHead(runner);
    gGameCam.subject = runner;
    SetMode(GAMECAM_SUBJECT_ZOOM, 0.2f);
    Cam().eye = Vec3{head.x - c.distance, head.y, head.z};
    GameCam_SubjectUpdate();
    EXPECT_EQ(runner->character->opacity, c.opacity) << c.distance;
    EXPECT_EQ(GameCam_GetMode(), c.modeAfter) << c.distance;
    EXPECT_EQ(gGameCam.subject, runner) << c.distance;
    if (c.modeAfter == GAMECAM_SUBJECT_ZOOM) {
      EXPECT_LT(Vec3_Distance(Cam().eye, head), c.distance) << "the eye closes in; " << c.distance;
      EXPECT_EQ(Cam().target.x, head.x) << c.distance;
    }
    CharTest_ResetAll();
  }
}

// ---- The subject choice ----

TEST_F(SubjectTest, ARunnerNearHisBaseWithTheBallCloseBehindIsChosen) {
  struct Case {
    u8 playState;
    i32 runnerFrames;  // his to the ordered-back base (second)
    i32 ballFrames;    // the ball's to that base
    u8 aiBase;         // the fielding AI's throw base
    u8 forwardBase;    // his forward base
    bool chosen;
    i32 mode;          // when chosen
  };
  const Case cases[] = {
      {23, 49, 93, 0, 2, true, GAMECAM_SUBJECT_RUN_A},  {23, 49, 94, 0, 2, false, 0},
      {23, 50, 50, 0, 2, false, 0},                     {23, 49, 5, 0, 2, true, GAMECAM_SUBJECT_RUN_A},
      {23, 49, 4, 0, 2, false, 0},                      {23, 10, 20, 0, 3, true, GAMECAM_SUBJECT_RUN_B},
      {22, 49, 60, 3, 2, false, 0},                     {22, 49, 60, 2, 2, true, GAMECAM_SUBJECT_RUN_A},
      {17, 49, 60, 0, 2, false, 0},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.playState) + " " + std::to_string(c.runnerFrames) + "/" +
                              std::to_string(c.ballFrames) + " base " + std::to_string(c.aiBase);
    EnterState(c.playState);
    gGame.timeScale = gGame.targetTimeScale = 1.0f;
    Player* followed = Runner(FIELDSLOT_RUNNER_THIRD, 10.0f, 80.0f, 0.0f, 19);
    Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 80.0f, 70.0f, 0.0f, 19);
    runner->runner->orderedBase = 2;
    runner->runner->baseAhead = c.forwardBase;
    runner->framesToBase[1] = c.runnerFrames;
    gAIState.ballAtBaseFrames[1] = c.ballFrames;
    gAIState.chosenBase = c.aiBase;
    gGameCam.subject = followed;
    SetMode(GAMECAM_SUBJECT_FOLLOW, 1.0f);
    GameCam_PickSubject();
    EXPECT_EQ(gGameCam.subject, c.chosen ? runner : followed) << label;
    EXPECT_EQ(GameCam_GetMode(), c.chosen ? c.mode : GAMECAM_SUBJECT_FOLLOW) << label;
    EXPECT_FLOAT_EQ(gGame.targetTimeScale, c.chosen ? 0.15f : 1.0f) << label;
    CharTest_ResetAll();
    AI_ClearState();
  }
}

TEST_F(SubjectTest, WhenTheSubjectIsOutTheViewPullsBackToTheLastLiveRunner) {
  EnterState(22);
  Player* out = Runner(FIELDSLOT_RUNNER_SECOND, 90.0f, 88.0f, 0.0f, 19);
  out->runner->out = 1;
  Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 60.0f, 1.0f, 0.0f, 19);
  SetHead(runner);
  gGameCam.subject = out;
  SetMode(GAMECAM_SUBJECT_FOLLOW, 1.0f);
  GameCam_SubjectUpdate();
  EXPECT_EQ(gGameCam.subject, runner);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_SUBJECT_ZOOM) << "the pull-back happens at once";
  // 25 ft behind him (facing +x), 6.25 ft up.
  EXPECT_NEAR(Cam().eye.x, 35.0f, 1e-4f);
  EXPECT_NEAR(Cam().eye.y, 1.0f, 1e-4f);
  EXPECT_NEAR(Cam().eye.z, 6.25f, 1e-4f);
  EXPECT_FLOAT_EQ(gGame.targetTimeScale, 0.15f);
}

// ---- The first-person pitching view's slow motion ----

TEST_F(SubjectTest, ThePitchersViewSlowsTheDeliveryAfterTwentyOneFrames) {
  struct Case {
    i32 frames;     // of the delivery
    i32 strikes;
    i8 pitchKind;   // 2 "Curveball" is not a slow-motion kind, 0 "Fastball" is
    f32 timeScale;  // the target afterwards
  };
  const Case cases[] = {
      {20, 2, 2, 1.0f}, {21, 2, 2, 0.33f}, {40, 2, 2, 0.33f}, {21, 1, 2, 1.0f}, {21, 0, 0, 0.33f}, {20, 0, 0, 1.0f},
  };
  FirstPerson(1);
  for (const Case& c : cases) {
    EnterState(13);
    gGame.framesInState = c.frames;
    gGame.strikes = c.strikes;
    gGame.timeScale = gGame.targetTimeScale = 1.0f;
    FieldingTeam->pitching.selectedSlot = 0;
    FieldingTeam->pitching.slots[0].type = c.pitchKind;
    Player* pitcher = Fielder(FIELDSLOT_PITCHER, 42.78f, 42.78f, FacingHome(42.78f, 42.78f));
    const Vec3 head = SetHead(pitcher);
    SetMode(GAMECAM_PITCH, 1.0f);
    GameCam_FirstPersonPitching();
    EXPECT_FLOAT_EQ(gGame.targetTimeScale, c.timeScale) << c.frames << " frames, " << c.strikes << " strikes";
    EXPECT_EQ(pitcher->character->firstPerson, 1) << "the eye is on its way into his head";
    EXPECT_LT(Vec3_Distance(Cam().eye, head), Vec3_Distance(Vec3{-18.0f, -18.0f, 6.5f}, head));
    CharTest_ResetAll();
  }
}

TEST_F(SubjectTest, SlowMotionPitchKinds) {
  const i32 slow[] = {0, 1, 4, 6, 7, 8, 9, 16};
  for (i32 kind = -1; kind <= 17; ++kind) {
    bool want = false;
    for (i32 k : slow) want = want || k == kind;
    EXPECT_EQ(GameCam_IsSlowMotionPitchKind(kind), want ? 1 : 0) << kind;
  }
}

// ---- The behind-the-fielder view ----

// One fixture per sub-state: the play state and its time, where the
// followed fielder (the shortstop) stands and what he does, the ball, a
// runner, the throw.
struct FieldingCase {
  const char* name;
  u8 playState;
  f32 timeInState;
  Vec3 fielder;
  u8 actionState;  // 12 active, 5 throwing
  u8 catchKind;
  bool holdsBall;
  Vec3 ball;
  Vec3 landing;    // ball event 0
  bool runner;     // a live runner on first at (80, 60)
  u8 throwBase;
  Vec3 throwStart;
  u8 subState;
};

const FieldingCase kFieldingCases[] = {
    {"1: the first second of a fly", 17, 0.5f, {100, 120, 0}, 12, 0, false, {60, 60, 40}, {110, 130, 0}, false, 0, {}, 1},
    {"4: settled under the fly", 17, 1.5f, {100, 120, 0}, 12, 2, false, {60, 60, 40}, {110, 130, 0}, false, 0, {}, 4},
    {"5: far from the landing", 17, 1.5f, {100, 120, 0}, 12, 0, false, {60, 60, 40}, {130, 140, 0}, false, 0, {}, 5},
    {"6: near the landing", 17, 1.5f, {100, 120, 0}, 12, 0, false, {60, 60, 40}, {105, 125, 0}, false, 0, {}, 6},
    {"2: the ball far", 18, 0.5f, {100, 120, 0}, 12, 0, false, {60, 60, 0}, {}, false, 0, {}, 2},
    {"3: the ball near", 18, 0.5f, {100, 120, 0}, 12, 0, false, {104, 126, 0}, {}, false, 0, {}, 3},
    {"7: throwing in state 22", 22, 0.5f, {100, 120, 0}, 5, 0, true, {100, 120, 4}, {}, true, 1, {}, 7},
    {"9: a runner going, far", 22, 0.5f, {100, 120, 0}, 12, 0, true, {100, 120, 4}, {}, true, 0, {}, 9},
    {"10: a runner going, near", 22, 0.5f, {84, 64, 0}, 12, 0, true, {84, 64, 4}, {}, true, 0, {}, 10},
    {"11: nobody going, far from home", 22, 0.5f, {100, 120, 0}, 12, 0, true, {100, 120, 4}, {}, false, 0, {}, 11},
    {"12: nobody going, near home", 22, 0.5f, {5, 4, 0}, 12, 0, true, {5, 4, 4}, {}, false, 0, {}, 12},
    {"7: a short throw", 23, 0.2f, {85, 5, 0}, 12, 0, false, {60, 40, 6}, {}, false, 1, {20, 60, 5}, 7},
    {"8: a long throw", 23, 0.2f, {85, 5, 0}, 12, 0, false, {60, 40, 6}, {}, false, 1, {150, 200, 5}, 8},
};

class FieldingViewTest : public SubjectTest {
 protected:
  // The case's field, the shortstop followed; -> the shortstop.
  Player* Build(const FieldingCase& c) {
    FieldSlot_ClearAll();
    EnterState(c.playState);
    gGame.timeInState = c.timeInState;
    gGame.framesInState = static_cast<i32>(60.0f * c.timeInState);
    FirstPerson(1, 1);
    Player* ss = Fielder(FIELDSLOT_SHORTSTOP, c.fielder.x, c.fielder.y, FacingHome(c.fielder.x, c.fielder.y), c.actionState);
    ss->fielder->catchKind = c.catchKind;
    SetHead(ss);
    if (c.playState == 23) {
      // He covers the throw's base.
      ss->fielder->mode = static_cast<u8>(4 + c.throwBase);
      gPlayState.ballFielder = -1;
    } else {
      gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
    }
    gBall = Ball{};
    Ball_Reset(&gBall);
    gBall.position = c.ball;
    if (c.holdsBall) {
      Ball_SetState(&gBall, BALL_STATE_HELD);
      gBall.holder = ss;
    } else {
      Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    }
    gBallEvents[BALL_EVENT_LANDING].state = BALL_EVENT_EXACT;
    gBallEvents[BALL_EVENT_LANDING].point = c.landing;
    if (c.runner) Runner(FIELDSLOT_RUNNER_FIRST, 80.0f, 60.0f, 0.0f, 19);
    gPlayState.throwTargetBase = c.throwBase;
    gPlayState.throwPoint[0] = c.throwStart.x;
    gPlayState.throwPoint[1] = c.throwStart.y;
    gPlayState.throwPoint[2] = c.throwStart.z;
    SetMode(GAMECAM_FIELDING, 1.0f);
    return ss;
  }
  static u8 SubState() {
    u8 s;
    f32 blend, slow;
    GameCam_GetFieldingView(&s, &blend, &slow);
    return s;
  }
  static f32 Blend() {
    u8 s;
    f32 blend, slow;
    GameCam_GetFieldingView(&s, &blend, &slow);
    return blend;
  }
};

TEST_F(FieldingViewTest, EachFixtureGivesItsSubStateAndTheEyeStaysAtSevenFeetOrMore) {
  for (const FieldingCase& c : kFieldingCases) {
    GameCam_ResetSubject();
    Build(c);
    Cam().eye = Vec3{70.0f, 90.0f, 1.0f};  // low: the view lifts it
    Cam().target = Vec3{100.0f, 120.0f, 3.0f};
    GameCam_FirstPersonFielding();
    EXPECT_EQ(SubState(), c.subState) << c.name;
    EXPECT_GE(Cam().eye.z, 7.0f) << c.name;
    EXPECT_FLOAT_EQ(Blend(), -0.016667f) << "a cut from no view; " << c.name;
    for (int i = 0; i < 30; ++i) {
      GameCam_FirstPersonFielding();
      ASSERT_GE(Cam().eye.z, 7.0f) << c.name << " update " << i;
    }
    CharTest_ResetAll();
    AI_ClearState();
  }
}

TEST_F(FieldingViewTest, ANewSubStateSwingsOverTwoSecondsThenFollowsTheLook) {
  // Sub-state 2 (ball far) becomes 3 (ball within 10 ft): the target swings
  // toward his head for 2 s, then is his head.
  Player* ss = Build(kFieldingCases[4]);
  const Vec3 head{ss->character->position[0], ss->character->position[1], 5.6f};
  GameCam_FirstPersonFielding();
  ASSERT_EQ(SubState(), 2);
  EXPECT_EQ(Cam().target.x, gBall.position.x) << "a cut: the ball at once";
  gBall.position = Vec3{104.0f, 126.0f, 0.0f};
  int blending = 0;
  for (int i = 0; i < 130; ++i) {
    if (Blend() > 0.0f || i == 0) ++blending;
    GameCam_FirstPersonFielding();
    ASSERT_EQ(SubState(), 3);
    ASSERT_GE(Cam().eye.z, 7.0f);
    if (i == 0) {
      EXPECT_NE(Cam().target.x, head.x) << "the first update of the blend does not arrive";
    }
  }
  EXPECT_EQ(blending, 120) << "2 s of updates";
  EXPECT_EQ(Cam().target.x, head.x);
  EXPECT_EQ(Cam().target.y, head.y);
  EXPECT_EQ(Cam().target.z, head.z);
}

TEST_F(FieldingViewTest, ANewFielderSlowsTheGameWhenTheViewTurnsRound) {
  struct Case {
    Vec3 target;  // the view before, from the eye at (112, 138, 8)
    f32 timeScale;
  };
  // The new view (sub-state 2) looks from about (114, 141, 8), behind the
  // shortstop at (100, 120), toward the ball at (60, 60): the old eye is
  // near the new one, so only the turn decides.
  const Case cases[] = {{{40, 40, 5}, 1.0f}, {{160, 200, 8}, 0.1f}};
  for (const Case& c : cases) {
    GameCam_ResetSubject();
    gGame.timeScale = gGame.targetTimeScale = 1.0f;
    Build(kFieldingCases[4]);
    // An earlier update followed the first baseman in sub-state 2.
    Player* first = Fielder(FIELDSLOT_FIRST_BASE, 100.0f, 100.0f, 0.0f);
    SetHead(first);
    gPlayState.ballFielder = FIELDSLOT_FIRST_BASE;
    GameCam_FirstPersonFielding();
    gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
    gGame.timeScale = gGame.targetTimeScale = 1.0f;
    Cam().eye = Vec3{112.0f, 138.0f, 8.0f};
    Cam().target = c.target;
    GameCam_FirstPersonFielding();
    EXPECT_FLOAT_EQ(gGame.targetTimeScale, c.timeScale) << c.target.x;
    CharTest_ResetAll();
  }
}

// ---- The first-person flag ----

TEST_F(SubjectTest, TheFigureTheEyeSitsInIsFlaggedAndOnlyThatOne) {
  FirstPerson(1);
  EnterState(18);
  Player* ss = Fielder(FIELDSLOT_SHORTSTOP, 80.0f, 100.0f, 0.0f);
  Player* second = Fielder(FIELDSLOT_SECOND_BASE, 100.0f, 80.0f, 0.0f);
  const Vec3 head = SetHead(ss);
  second->character->firstPerson = 1;  // left over from an earlier view
  gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
  gBall.position = Vec3{60.0f, 70.0f, 0.0f};
  GameCam_FirstPersonFielding();
  EXPECT_EQ(ss->character->firstPerson, 1);
  EXPECT_EQ(second->character->firstPerson, 0);
  EXPECT_EQ(Cam().eye.x, head.x);
  EXPECT_EQ(Cam().eye.z, head.z);
  // Nobody to follow any more: no figure is flagged.
  gPlayState.ballFielder = -1;
  GameCam_FirstPersonFielding();
  EXPECT_EQ(ss->character->firstPerson, 0);
  // The next step starts with every flag clear.
  ss->character->firstPerson = 1;
  Char_ResetAll();
  EXPECT_EQ(ss->character->firstPerson, 0);
}

TEST_F(SubjectTest, TheFollowedRunnerIsNotDrawnWhileTheEyeIsInHisHead) {
  struct Case {
    u8 actionState;
    f32 eyeOffset;  // ft from his head
    u8 flagged;
  };
  const Case cases[] = {{19, 0.5f, 1}, {19, 3.0f, 0}, {12, 0.5f, 0}};
  for (const Case& c : cases) {
    EnterState(18);
    Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 60.0f, 0.0f, 0.0f, c.actionState);
    const Vec3 head = SetHead(runner);
    gGameCam.subject = runner;
    SetMode(GAMECAM_SUBJECT_FOLLOW, 1.0f);
    Cam().eye = Vec3{head.x, head.y + c.eyeOffset, head.z};
    const u8 opacity = runner->character->opacity;
    GameCam_SubjectUpdate();
    EXPECT_EQ(runner->character->firstPerson, c.flagged) << int(c.actionState) << " " << c.eyeOffset;
    EXPECT_EQ(runner->character->opacity, opacity - 5) << "he fades while followed";
    CharTest_ResetAll();
  }
}

// A ground ball with First Person Mode and a computer defence: the
// ground-ball view hands the camera to the batter-runner as subject in
// mode 16, and the subject view keeps following him, the eye heading into
// his head.
TEST_F(SubjectTest, AGroundBallAgainstAComputerDefenceFollowsTheBatter) {
  FirstPerson(1);
  SetComputer(FieldingTeam, true);
  EnterState(18);
  Player* batter = Runner(FIELDSLOT_BATTER, 20.0f, 5.0f, 0.0f, 19);
  const Vec3 head = SetHead(batter);
  gBall = Ball{};
  Ball_Reset(&gBall);
  Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
  gBall.position = Vec3{60.0f, 80.0f, 0.5f};
  gGameCam.subject = batter;  // the ground-ball view's hand-over
  SetMode(GAMECAM_SUBJECT_FOLLOW, 0.0f);
  f32 distance = Vec3_Distance(Cam().eye, head);
  for (int i = 0; i < 60; ++i) {
    GameCam_SubjectUpdate();
    ASSERT_EQ(GameCam_GetMode(), GAMECAM_SUBJECT_FOLLOW) << i;
    ASSERT_EQ(gGameCam.subject, batter) << i;
    const f32 now = Vec3_Distance(Cam().eye, head);
    ASSERT_TRUE(now < distance || now == 0.0f) << "the eye heads for his head; " << i;
    distance = now;
  }
  EXPECT_EQ(distance, 0.0f);
  EXPECT_EQ(batter->character->firstPerson, 1) << "running, with the eye in his head";
}

}  // namespace
