// The control of both sides on the play fixture with scripted controllers:
// the team control commands and aim cursors, the batting side's runner
// commands, the fielding side's pitch meter, pick-offs, pitch choice and
// bunt defence, and the umpires and base coaches.
#include <cmath>

#include "camera/camera.h"
#include "camera_support.h"
#include "game/control.h"
#include "input/pad.h"
#include "play/baserunner.h"
#include "play/cover.h"
#include "play/play.h"
#include "play_fixture.h"
// After the fixture, which brings the character declarations it needs.
#include "one_motion_phase.h"

namespace {

// A test here sets a play state and fills a pad's latched input, runs one control step and then
// reads the command fields the step left on the two teams. Most tables call SetUp() again for
// every row, without a TearDown() between, so SetUp() has to clear whatever an earlier row could
// leave behind. Both sides start as computer sides, and a test that scripts a pad calls Human()
// after SetUp().
class ControlTest : public PlayFieldTest {
 protected:
  void SetUp() override {
    PlayFieldTest::SetUp();
    for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) std::memset(Pad_GetSlot(slot), 0, sizeof(PadSlot));
    Team_ResetControlState();
    gAIState = AIState{};
    gAIState.interceptingFielder = -1;
    gUmpires = UmpireBlock{};
    // This has to follow the base set-up: a fielder left covering a base would let a throw make
    // sense, and rows that expect a run instead of a throw would fail.
    Uncover();
    gAIState.chosenBase = 2;  // the automatic throw base
    CamTest_Reset();
    GameCam_SetMode(0);
    gGame.timeScale = 1.0f;
    gGame.outs = 0;
    gGame.previousPlayState = 0;
    for (GameTeam* t : {BattingTeam, FieldingTeam}) {
      t->command = t->commandArgument = t->commandArgument2 = t->commandDetail = 0;
      t->commandHoldTime = 0.0f;
      t->speedBoost = t->fatigue = 0.0f;
      // The sprint starts allowed with boost and fatigue at zero, which the step counts in the
      // sprint test rely on.
      t->sprintAllowed = 1;
      t->idleTimer = 0.0f;
      t->aimCursor[0] = t->aimCursor[1] = 0.0f;
      t->coaches[0] = t->coaches[1] = nullptr;
      t->restored = 0;
    }
  }
  void TearDown() override {
    gUmpires = UmpireBlock{};
    // UmpireTest points these at players that are members of the fixture object, so the pointers
    // are cleared here before that object goes away.
    for (GameTeam* t : {Team_Get(0), Team_Get(1)}) t->coaches[0] = t->coaches[1] = nullptr;
    GameCam_SetMode(0);
    PlayFieldTest::TearDown();
  }
  // Nobody covers a base: no throw makes sense.
  static void Uncover() {
    // A slot can be empty or its player can lack fielder data, so both are checked before the mode
    // is written. Mode 0 is none of the covering modes 5 to 8 that Cover() sets.
    for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
      if (Player* p = FieldSlot_GetPlayer(slot); p && p->fielder) p->fielder->mode = 0;
  }
  // The bases (bit b for base b) whose cover man stands ready on the bag a
  // second before a throw could get there: first base's is the first
  // baseman, second's the shortstop, third's the third baseman, home's the
  // catcher.
  void Cover(u32 bases) {
    // Indexed by base number from 1 to 4, where 4 is home; entry 0 only fills the place and the
    // loop below never reads it.
    static constexpr i32 kCover[5] = {0, FIELDSLOT_FIRST_BASE, FIELDSLOT_SHORTSTOP, FIELDSLOT_THIRD_BASE,
                                      FIELDSLOT_CATCHER};
    for (i32 base = 1; base <= 4; ++base) {
      if (!((bases >> base) & 1u)) continue;
      const Vec3& at = kAIBasePoints[base];
      Player* p = Fielder(kCover[base], at.x, at.y, 0.0f);
      // The covering mode is 4 plus the base: 5 for first, 6 for second, 7 for third and 8 for
      // home. The bunt defence and pick-off tests expect the same numbers.
      p->fielder->mode = static_cast<u8>(4 + base);
      p->fielder->coverSituation = COVER_READY;
      // The throw times are indexed from 0, one less than the base number, so second base is entry
      // 1. At 60 frames a second, 60 is the one second of margin.
      gAIState.throwFrames[base - 1] = 60;
    }
  }
  // A side played by a person on a controller (0 the batting side's, 1
  // the fielding side's).
  void Human(GameTeam* team, i32 controller) {
    SetComputer(team, false);
    // The controller number is stored as a 32-bit little-endian word inside the control bytes. The
    // tests pass 0 for the batting side and 1 for the fielding side, which is why they script
    // Pad(0) and Pad(1) respectively.
    WriteLE32(team->control->bytes + TEAMCONTROL_CONTROLLER, static_cast<u32>(controller));
  }
  // This returns the live latched input by reference, so a scripted button stays down through
  // later steps until the test changes it or calls ClearPad().
  static PadInput& Pad(int slot) { return Pad_GetSlot(slot)->latched; }
  static void ClearPad(int slot) { Pad(slot) = PadInput{}; }
  void Control() {
    // Only the team commands are worked out here. Tests that also need a command carried out call
    // the player control function after it inside the same InStep, so that it is used in the step
    // that made it.
    InStep([] { Team_UpdateControl(); });
  }
  void State(u8 state, f32 time = 0.5f) {
    EnterState(state);
    // Seconds and frames are written together after the state is entered so that they agree: the
    // default 0.5 s gives 30 frames. The default also puts a test past the first instant of the
    // state; pass 0 to test what happens on entry.
    gGame.timeInState = time;
    gGame.framesInState = static_cast<i32>(60.0f * time);
  }
  // A runner in a slot with his progress, last base and running-to base.
  Player* RunnerAt(i32 slot, f32 progress, u8 last, u8 runningTo, u8 baseOn = 0) {
    Vec3 p{};
    // The position is computed from the progress, so the two cannot disagree. Progress counts
    // bases from home: 0.8 is four fifths of the way to first, 1.0 is on first and 2.5 is half way
    // from second to third.
    BaseRunner_GetPathPoint(nullptr, &p.x, 0, progress);
    Player* r = Runner(slot, p.x, p.y);
    r->runner->progress = progress;
    r->runner->lastBase = last;
    r->runner->runningTo = runningTo;
    r->runner->baseOn = baseOn;
    return r;
  }
};

// ---- Team control commands ----

TEST_F(ControlTest, AComputerSideGetsNoCommand) {
  struct Case {
    u8 state;
    bool computer;
  };
  const Case cases[] = {{10, true}, {11, true}, {14, true}, {17, true}, {22, true}, {23, true},
                        {11, false}, {14, false}, {17, false}};
  for (const Case& c : cases) {
    SetUp();
    if (!c.computer) {
      Human(BattingTeam, 0);
      Human(FieldingTeam, 1);
    }
    FieldersAtUsualSpots();
    Place(FIELDSLOT_BATTER);
    Fielder_SetBallFielder(FIELDSLOT_SHORTSTOP);
    FieldingTeam->pitching.slots[0].type = 1;
    State(c.state);
    for (int slot : {0, 1}) {
      // With every button pressed and the stick pushed over, a person's side has something to
      // answer in each state tried, so a zero command on a computer side cannot come from lack of
      // input.
      for (int b = 0; b < PAD_BUTTON_COUNT; ++b) Pad(slot).pressed[b] = 1;
      Pad(slot).analog[PAD_ANALOG_LX] = 0.9f;
    }
    // The 99 is a marker: a computer side passes only if the step writes 0 over it, not if the
    // step merely leaves the command alone.
    BattingTeam->command = FieldingTeam->command = 99;
    Control();
    // Which side has a command depends on the state, so for a person it is enough that one of the
    // two is set, while the computer rows below check both sides.
    const bool any = BattingTeam->command != 0 || FieldingTeam->command != 0;
    EXPECT_EQ(any, !c.computer) << int(c.state);
    if (c.computer) {
      EXPECT_EQ(BattingTeam->command, 0) << int(c.state);
      EXPECT_EQ(FieldingTeam->command, 0) << int(c.state);
    }
  }
}

TEST_F(ControlTest, BattingDirectionFromTheDpadThenTheStick) {
  struct Case {
    const char* what;
    std::vector<int> held;
    f32 x, y;
    u8 state;
    i32 expected;
  };
  // The result is a base number, 1 to 4. Where two d-pad buttons are held the lower base wins, so
  // right with up gives 1 and up with left gives 2. The stick is read only when no d-pad button
  // decides, needs more than 0.2 and is ignored in state 13; the last row has the stick hard right
  // but the d-pad's left still gives 3. Stick up is negative.
  const Case cases[] = {
      {"right and up", {PAD_BUTTON_RIGHT, PAD_BUTTON_UP}, 0, 0, 17, 1},
      {"up and left", {PAD_BUTTON_UP, PAD_BUTTON_LEFT}, 0, 0, 17, 2},
      {"left and down", {PAD_BUTTON_LEFT, PAD_BUTTON_DOWN}, 0, 0, 17, 3},
      {"down", {PAD_BUTTON_DOWN}, 0, 0, 17, 4},
      {"stick right", {}, 0.5f, 0.1f, 17, 1},
      {"stick up", {}, 0.1f, -0.5f, 17, 2},
      {"stick left", {}, -0.21f, 0.0f, 22, 3},
      {"stick inside 0.2", {}, 0.19f, 0.0f, 17, 0},
      {"stick ignored during a pitch", {}, 0.9f, 0.0f, 13, 0},
      {"d-pad during a pitch", {PAD_BUTTON_LEFT}, 0.9f, 0.0f, 13, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    Human(BattingTeam, 0);
    State(c.state);
    for (int b : c.held) Pad(0).held[b] = 1;
    Pad(0).analog[PAD_ANALOG_LX] = c.x;
    Pad(0).analog[PAD_ANALOG_LY] = c.y;
    Control();
    EXPECT_EQ(BattingTeam->commandArgument, c.expected) << c.what;
  }
}

TEST_F(ControlTest, StickDetailHasHysteresisAndMovesTheBallFielder) {
  struct Case {
    u8 detail;
    f32 stick;
    u8 expectedDetail;
    u8 expectedCommand;
  };
  // The same stick gives different details depending on the detail before it: 0.82 stays 4 coming
  // from 4 but gives 3 coming from 3 or 2, and 0.84 is enough to rise to 4. Likewise 0.58 keeps a
  // 3 but does not raise a 2. The move command has its own threshold: 0.18 still moves him, 0.16
  // does not, though the detail then stays at 1.
  const Case cases[] = {
      {3, 0.75f, 3, 1}, {2, 0.75f, 3, 1}, {4, 0.75f, 3, 1}, {3, 0.58f, 3, 1}, {2, 0.58f, 2, 1},
      {4, 0.82f, 4, 1}, {3, 0.82f, 3, 1}, {2, 0.82f, 3, 1}, {2, 0.84f, 4, 1}, {1, 0.19f, 1, 1}, {2, 0.18f, 1, 1},
      {0, 0.15f, 0, 0}, {1, 0.16f, 1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Human(FieldingTeam, 1);
    Player* ss = Fielder(FIELDSLOT_SHORTSTOP, 82.0f, 102.0f, 0.0f);
    Fielder_SetBallFielder(FIELDSLOT_SHORTSTOP);
    State(PLAYSTATE_LANDED_FAIR);
    FieldingTeam->commandDetail = c.detail;
    Pad(1).analog[PAD_ANALOG_LY] = -c.stick;  // straight up the screen
    Control();
    EXPECT_EQ(FieldingTeam->commandDetail, c.expectedDetail) << int(c.detail) << " " << c.stick;
    EXPECT_EQ(FieldingTeam->command, c.expectedCommand) << int(c.detail) << " " << c.stick;
    if (c.expectedCommand == 1) {
      // The stand-in camera looks from behind home plate toward centre
      // field: up the screen is away from home along the diagonal.
      const f32 step = 50.0f * c.stick * 0.70710677f;
      // The target lies 50 ft times the stick's deflection from where he stands now. For 0.75 that
      // is 37.5 ft, or about 26.5 ft along each axis on the diagonal.
      EXPECT_NEAR(FieldingTeam->commandPoint[0], ss->character->position[0] + step, 1e-3f);
      EXPECT_NEAR(FieldingTeam->commandPoint[1], ss->character->position[1] + step, 1e-3f);
    }
  }
}

TEST_F(ControlTest, ThrowCommandInStateTwentyTwo) {
  struct Case {
    const char* what;
    f32 fx, fy;      // the ball fielder (and the ball)
    u32 covered;     // bases a throw may go to
    u8 command;
    u8 argument;
  };
  // The base asked for is kept in the argument even when no command results. With no sensible
  // throw the ball fielder runs to the base himself, unless he is already about there: 1 ft away
  // gives command 0, 10 ft away gives command 1. Being 1 ft from the bag also rules out the throw
  // when the base is covered.
  const Case cases[] = {
      {"1 ft from first, no throw: nothing and no stick", 88.375f, 0.625f, 0, 0, 1},
      {"10 ft from first, no throw: runs to the base", 79.375f, 0.625f, 0, 1, 1},
      {"a throw makes sense", 40.0f, 120.0f, 1u << 1, 2, 1},
      {"covered but the ball is 1 ft away", 88.375f, 0.625f, 1u << 1, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Human(FieldingTeam, 1);
    Fielder(FIELDSLOT_SECOND_BASE, c.fx, c.fy, 0.0f);
    Fielder_SetBallFielder(FIELDSLOT_SECOND_BASE);
    gBall.position = Vec3{c.fx, c.fy, 3.0f};
    Cover(c.covered);
    State(PLAYSTATE_BALL_HELD);
    Pad(1).held[PAD_BUTTON_CIRCLE] = 1;  // first base
    // The stick is pushed fully over along with the throw button. The rows expecting command 0
    // therefore also show that a held throw button keeps the stick from turning into a run.
    Pad(1).analog[PAD_ANALOG_LX] = 1.0f;
    Control();
    EXPECT_EQ(FieldingTeam->command, c.command) << c.what;
    EXPECT_EQ(FieldingTeam->commandArgument, c.argument) << c.what;
    if (c.command == 1) {
      EXPECT_EQ(FieldingTeam->commandDetail, 4) << c.what;
      EXPECT_FLOAT_EQ(FieldingTeam->commandPoint[0], 89.375f) << c.what;
    }
  }
}

// The computer's throw to the cut-off base waits for that base's cover man:
// a throw there before him goes by the empty bag. Game 1 (seed 1): the
// right fielder threw to second with nobody covering it and the batter took
// the extra base.
TEST_F(ControlTest, AComputerThrowToTheCutOffBaseWaitsForItsCoverMan) {
  struct Case {
    const char* what;
    bool ready;           // the shortstop, covering second, stands on the bag
    bool late;            // he is on his way, 60 ft out
    u8 throwQueued;
    u8 command;
  };
  const Case cases[] = {
      {"cover man on the bag: the throw goes", true, false, 1, 0},
      {"cover man 60 ft out: run toward the base", false, true, 0, 1},
      {"nobody covers: run toward the base", false, false, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    FieldersAtUsualSpots();
    // The usual spots are filled first and the covering modes cleared after, so that only the
    // cover man a row asks for can make second base ready.
    Uncover();
    Player* rf = Fielder(FIELDSLOT_RIGHT_FIELD, 210.0f, 68.0f, 0.0f);
    Fielder_SetBallFielder(FIELDSLOT_RIGHT_FIELD);
    Ball_GiveToPlayer(&gBall, rf);
    // The ball and the fielder each keep a link to the other, and both are set so that he counts
    // as the holder.
    rf->ball = &gBall;
    gBall.position = Vec3{210.0f, 68.0f, 4.0f};
    if (c.ready) Cover(1u << 2);
    if (c.late) {
      Player* ss = Fielder(FIELDSLOT_SHORTSTOP, 50.0f, 140.0f, 0.0f);
      ss->fielder->mode = 6;
      ss->fielder->coverSituation = COVER_APPROACH;
      // The late cover man has the same mode and throw time as a ready one; only his situation and
      // his distance differ. The row therefore fails if readiness is judged by the mode alone.
      gAIState.throwFrames[1] = 60;
    }
    State(PLAYSTATE_BALL_HELD);
    gAIState.cutoffBase = 2;
    // Player_ContinueThrow() runs without the team control before it, so with the command cleared
    // here a 1 afterwards can only be the run order it wrote itself. In these rows it either
    // queues the throw or orders the run, not both.
    FieldingTeam->command = 0;
    InStep([] { Player_ContinueThrow(); });
    EXPECT_EQ(rf->fielder->throwQueued, c.throwQueued) << c.what;
    if (c.throwQueued) {
      EXPECT_EQ(rf->fielder->queuedBase, 2) << c.what;
    }
    EXPECT_EQ(FieldingTeam->command, c.command) << c.what;
    if (c.command == 1) {
      EXPECT_FLOAT_EQ(FieldingTeam->commandPoint[0], 90.0f) << c.what;
    }
  }
}

TEST_F(ControlTest, CutoffRequestEndsTwoHundredStepsAfterR2) {
  Human(FieldingTeam, 1);
  State(PLAYSTATE_THROW);
  Pad(1).pressed[PAD_BUTTON_R2] = 1;
  Control();
  EXPECT_EQ(FieldingTeam->command, FLDCMD_CUTOFF);
  // The press has to be taken away by hand, as nothing in the test lets the button go. If it
  // stayed, the later steps would see R2 pressed again and the request would not run out.
  ClearPad(1);
  int lastOn = 0;
  // The R2 step sets the timer to 200 and each later step takes one off, so it is still on at step
  // 199 and off at step 200. The loop runs ten steps beyond that so that a request lasting too
  // long would show.
  for (int k = 1; k <= 210; ++k) {
    Control();
    if (gAIState.cutoff) lastOn = k;
  }
  EXPECT_EQ(lastOn, 199);
  EXPECT_EQ(gAIState.cutoffTimer, 0);
  // A held throw button asks for that base for 60 steps.
  Pad(1).held[PAD_BUTTON_SQUARE] = 1;
  Control();
  EXPECT_TRUE(gAIState.cutoff);
  EXPECT_EQ(gAIState.cutoffBase, 3);
  // The full 60 right after the step shows that the timer is not already counted down in the step
  // that sets it.
  EXPECT_EQ(gAIState.cutoffTimer, 60);
}

TEST_F(ControlTest, SprintBoostAndFatigueStayWithinTheirLimits) {
  GameOptions_SetWord(options_, GAMEOPTIONS_SPEED_BOOSTS, 1);
  Human(FieldingTeam, 1);
  State(PLAYSTATE_BALL_IN_FLIGHT);
  Pad(1).held[PAD_BUTTON_L1] = 1;
  int stopped = -1;
  f32 maxBoost = 0.0f;
  // 200 steps are well past the two seconds, about 120 steps, that sprinting takes to wear him
  // out. The first step without permission is recorded, while the boost's peak is tracked apart
  // because the boost has dropped again by the end.
  for (int k = 1; k <= 200; ++k) {
    Control();
    maxBoost = std::max(maxBoost, FieldingTeam->speedBoost);
    EXPECT_LE(FieldingTeam->fatigue, 1.0f);
    if (stopped < 0 && !FieldingTeam->sprintAllowed) stopped = k;
  }
  // The comparison is exact because the boost is held at its limit of 1 and not merely brought
  // near it.
  EXPECT_EQ(maxBoost, 1.0f);
  EXPECT_GE(stopped, 120);
  EXPECT_LE(stopped, 122);
  // Exhausted: the boost has run down while the fatigue recovers.
  EXPECT_LT(FieldingTeam->speedBoost, 1.0f);
  EXPECT_FALSE(FieldingTeam->sprintAllowed);
  // Sprint is allowed again once the fatigue is back to 0.2.
  ClearPad(1);
  // The limit of 300 steps only keeps a fatigue that never recovers from hanging the test; the
  // check after the loop then reports it.
  for (int k = 0; k < 300 && !FieldingTeam->sprintAllowed; ++k) Control();
  EXPECT_TRUE(FieldingTeam->sprintAllowed);
  EXPECT_LE(FieldingTeam->fatigue, 0.2f);
  // Between plays everything is reset.
  FieldingTeam->speedBoost = 0.7f;
  State(PLAYSTATE_PITCH_SETUP);
  Control();
  EXPECT_EQ(FieldingTeam->speedBoost, 0.0f);
  EXPECT_EQ(FieldingTeam->fatigue, 0.0f);
  // With the option off nothing moves.
  GameOptions_SetWord(options_, GAMEOPTIONS_SPEED_BOOSTS, 0);
  State(PLAYSTATE_BALL_IN_FLIGHT);
  Pad(1).held[PAD_BUTTON_L1] = 1;
  Control();
  EXPECT_EQ(FieldingTeam->speedBoost, 0.0f);
}

TEST_F(ControlTest, PitchAimIsMirroredForThePitcherCamera) {
  struct Case {
    u8 camera;
    f32 x, y;
    f32 u, v;
  };
  // The cursor is 1.2 times the stick, held to -1..1, with the vertical turned over because stick
  // up is negative. A stick of 0.5 gives 0.6, and 1.0 would give 1.2 and is cut to 1. Camera 6
  // also changes the sign of the horizontal, so 0.5 gives -0.6 there; cameras 0 and 2 do not.
  const Case cases[] = {{0, 0.5f, -0.5f, 0.6f, 0.6f}, {6, 0.5f, -0.5f, -0.6f, 0.6f}, {6, -1.0f, 1.0f, 1.0f, -1.0f},
                        {2, 1.0f, 0.0f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    SetUp();
    Human(FieldingTeam, 1);
    // The camera setting is read from the batting side's control bytes although it is the fielding
    // side that aims.
    BattingTeam->control->bytes[TEAMCONTROL_BATTING_CAMERA] = c.camera;
    Place(FIELDSLOT_BATTER);
    State(PLAYSTATE_PITCHER_SET);
    Pad(1).analog[PAD_ANALOG_LX] = c.x;
    Pad(1).analog[PAD_ANALOG_LY] = c.y;
    Control();
    EXPECT_FLOAT_EQ(FieldingTeam->aimCursor[0], c.u) << int(c.camera) << " " << c.x;
    EXPECT_FLOAT_EQ(FieldingTeam->aimCursor[1], c.v) << int(c.camera) << " " << c.x;
  }
}

TEST_F(ControlTest, AssistedAimDrawsItsOffsetsAtTheFirstInstantOfTheRelease) {
  struct Case {
    u8 aimMode;
    f32 time;
    int draws;
  };
  // Only aim mode 2 draws, and only with no time passed in the state. The row at 0.1 s shows that
  // the draw is not repeated later in the flight.
  const Case cases[] = {{2, 0.0f, 1}, {2, 0.1f, 0}, {1, 0.0f, 0}, {0, 0.0f, 0}};
  for (const Case& c : cases) {
    SetUp();
    Human(BattingTeam, 0);
    BattingTeam->control->bytes[TEAMCONTROL_BATTING_AIM] = c.aimMode;
    Place(FIELDSLOT_BATTER);
    gBall.position = Vec3{20.0f, 20.0f, 3.0f};
    State(PLAYSTATE_RELEASED, c.time);
    InStep([] { Player_UpdateBattingControl(); });
    // The two offsets are drawn at separate places, so each is counted by itself. The counts must
    // start afresh with SetUp(), or the second row would still see the first row's draw.
    EXPECT_EQ(CountDraws("Team", 4371), c.draws) << int(c.aimMode) << " " << c.time;
    EXPECT_EQ(CountDraws("Team", 4372), c.draws) << int(c.aimMode) << " " << c.time;
  }
}

TEST_F(ControlTest, ManualAimLocksOntoThePlannedLocationWhenClose) {
  struct Case {
    f32 cursorU, plannedU;
    int lock;
  };
  // A planned location 0.1 from the cursor locks and one 0.9 away does not. In the last row the
  // cursor is already on the planned spot, so it tests the lock flag but not a moved aim.
  const Case cases[] = {{0.0f, 0.1f, 1}, {0.0f, 0.9f, 0}, {0.5f, 0.5f, 1}};
  for (const Case& c : cases) {
    SetUp();
    Human(BattingTeam, 0);
    Player* b = Place(FIELDSLOT_BATTER);
    FieldingTeam->pitching.targetU = c.plannedU;
    FieldingTeam->pitching.targetV = 0.0f;
    State(PLAYSTATE_RELEASED);
    // The batting cursor is 1.414 times the stick, so dividing by it puts the cursor exactly where
    // the row wants it: 0.5 needs a stick of about 0.354.
    Pad(0).analog[PAD_ANALOG_LX] = c.cursorU / 1.414f;
    InStep([] { Player_UpdateBattingControl(); });
    EXPECT_EQ(Team_GetControlState(BattingTeam)->aimLock, c.lock) << c.cursorU << " " << c.plannedU;
    // Once locked, the batter aims at the planned location itself and not at the cursor: in the
    // first row the expected horizontal is 0.1 although the stick is centred.
    const f32 uv[2] = {c.lock ? c.plannedU : c.cursorU, 0.0f};
    f32 want[3];
    Team_ZoneToWorldDefault(uv, want);
    EXPECT_NEAR(b->batter->aimPoint[0], want[0], 1e-4f);
    EXPECT_NEAR(b->batter->aimPoint[1], want[1], 1e-4f);
  }
}

TEST_F(ControlTest, AScriptedControllerTakesSwingsAndRunsThroughTheCommandBytes) {
  struct Case {
    const char* what;
    u8 state;
    std::vector<int> pressed, held, released;
    f32 ballX;  // the pitch's x = y (ft)
    u8 command, swingKind;
  };
  // Triangle is read as held, and the kind of bunt differs between the two rows: state 13 with the
  // ball at 40 gives kind 0, state 14 with the ball at 20 gives kind 1. Circle means a contact
  // swing in state 14 but sends the runners back in state 17, so the button's meaning hangs on the
  // state.
  const Case cases[] = {
      {"takes the pitch", 14, {}, {}, {}, 30.0f, 0, 0},
      {"swings", 14, {PAD_BUTTON_CROSS}, {}, {}, 30.0f, BATCMD_SWING, 2},
      {"swings for contact", 14, {PAD_BUTTON_CIRCLE}, {}, {}, 30.0f, BATCMD_SWING, 3},
      {"lets the swing go", 14, {}, {}, {PAD_BUTTON_CROSS}, 30.0f, BATCMD_SWING_RELEASED, 0},
      {"squares early", 13, {}, {PAD_BUTTON_TRIANGLE}, {}, 40.0f, BATCMD_SWING, 0},
      {"bunts late", 14, {}, {PAD_BUTTON_TRIANGLE}, {}, 20.0f, BATCMD_SWING, 1},
      {"recentres", 10, {PAD_BUTTON_R3}, {}, {}, 30.0f, BATCMD_RECENTRE, 0},
      {"leads off", 11, {PAD_BUTTON_L1}, {}, {}, 30.0f, BATCMD_LEAD_MORE, 0},
      {"sends the runners", 17, {PAD_BUTTON_SQUARE}, {}, {}, 30.0f, BATCMD_SEND, 0},
      {"sends them back", 17, {PAD_BUTTON_CIRCLE}, {}, {}, 30.0f, BATCMD_RETURN, 0},
      {"stops them", 22, {PAD_BUTTON_TRIANGLE}, {}, {}, 30.0f, BATCMD_STOP, 0},
      {"R1 in a pick-off sends back", 12, {PAD_BUTTON_R1}, {}, {}, 30.0f, BATCMD_RETURN, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Human(BattingTeam, 0);
    Place(FIELDSLOT_BATTER);
    gBall.position = Vec3{c.ballX, c.ballX, 3.0f};
    State(c.state);
    for (int b : c.pressed) Pad(0).pressed[b] = 1;
    for (int b : c.held) Pad(0).held[b] = 1;
    for (int b : c.released) Pad(0).released[b] = 1;
    Control();
    EXPECT_EQ(BattingTeam->command, c.command) << c.what;
    // The second argument is compared only for swings; in the other rows the 0 in the table is
    // just a filler.
    if (c.command == BATCMD_SWING) {
      EXPECT_EQ(BattingTeam->commandArgument2, c.swingKind) << c.what;
    }
  }
  // A ball in play: up held with square sends the batter-runner on to
  // second, as run by hand.
  SetUp();
  Human(BattingTeam, 0);
  Player* runner = RunnerAt(FIELDSLOT_BATTER, 0.8f, 0, 1);
  State(PLAYSTATE_LANDED_FAIR);
  Pad(0).pressed[PAD_BUTTON_SQUARE] = 1;
  Pad(0).held[PAD_BUTTON_UP] = 1;
  // The team control turns the pad into a command and the batting control carries it out on the
  // runner. The order matters, as the second call reads what the first has just written.
  InStep([] {
    Team_UpdateControl();
    Player_UpdateBattingControl();
  });
  EXPECT_EQ(BattingTeam->command, BATCMD_SEND);
  EXPECT_EQ(BattingTeam->commandArgument, 2);
  EXPECT_EQ(runner->runner->orderedBase, 2);
  EXPECT_EQ(runner->runner->humanRunner, 1);
  EXPECT_EQ(BattingTeam->humanRun, 1);
  // The random-take option draws which swing the cross gives.
  SetUp();
  Human(BattingTeam, 0);
  BattingTeam->control->bytes[TEAMCONTROL_BATTING_SWING] = 1;
  Place(FIELDSLOT_BATTER);
  State(PLAYSTATE_RELEASED);
  Pad(0).pressed[PAD_BUTTON_CROSS] = 1;
  Control();
  EXPECT_EQ(BattingTeam->command, BATCMD_SWING);
  // One draw shows that the choice between swings was made at random; which swing came out is left
  // unchecked.
  EXPECT_EQ(CountDraws("Team", 4750), 1);
}

TEST_F(ControlTest, RunnersAskToGoBeforeThePitchAndSquareSendsThem) {
  struct Case {
    std::vector<i32> asking;  // runner slots
    u8 argument;
  };
  // The argument is the base the rearmost asking runner goes for. First and second asking together
  // still give 2, because sending the man on first during a pitch moves the man on second along.
  // First and third have a gap between them, so the command falls back to 0, which addresses all
  // the runners.
  const Case cases[] = {{{FIELDSLOT_RUNNER_FIRST}, 2},
                        {{FIELDSLOT_RUNNER_FIRST, FIELDSLOT_RUNNER_SECOND}, 2},
                        {{FIELDSLOT_RUNNER_SECOND}, 3},
                        {{FIELDSLOT_RUNNER_THIRD}, 4},
                        {{FIELDSLOT_RUNNER_FIRST, FIELDSLOT_RUNNER_THIRD}, 0}};
  for (const Case& c : cases) {
    SetUp();
    Human(BattingTeam, 0);
    // A runner's slot less the batter's slot is his base number. Using it for progress, last base
    // and running-to base alike makes him a runner standing on that base.
    for (i32 slot : c.asking) RunnerAt(slot, static_cast<f32>(slot - FIELDSLOT_BATTER), static_cast<u8>(slot - FIELDSLOT_BATTER),
                                       static_cast<u8>(slot - FIELDSLOT_BATTER))->runner->stealRequested = 1;
    State(PLAYSTATE_DELIVERY);
    Pad(0).pressed[PAD_BUTTON_SQUARE] = 1;
    Control();
    EXPECT_EQ(BattingTeam->command, BATCMD_SEND);
    EXPECT_EQ(BattingTeam->commandArgument, c.argument) << c.asking.size();
    // The requests are used up by the send, so a later square does not send the same runners on an
    // old request.
    for (i32 slot : c.asking) EXPECT_EQ(FieldSlot_GetPlayer(slot)->runner->stealRequested, 0);
  }
  // Up held in the pitch set-up is the runner on first's request.
  SetUp();
  Human(BattingTeam, 0);
  Player* first = RunnerAt(FIELDSLOT_RUNNER_FIRST, 1.0f, 1, 1, 1);
  State(PLAYSTATE_PITCH_SETUP);
  Pad(0).held[PAD_BUTTON_UP] = 1;
  Control();
  EXPECT_EQ(first->runner->stealRequested, 1);
}

// ---- Control of the batting side ----

TEST_F(ControlTest, SendAllMovesOnlyRunnersWithinOneAndAThirdBases) {
  struct Case {
    const char* what;
    i32 slot;
    f32 progress;
    u8 last, runningTo;
    u8 ordered;
  };
  // Each runner is tried for the base after the one he is running to, and goes if that is no more
  // than about 1.33 bases away. The batter-runner at 0.5 is 1.5 bases from second and gets no
  // order; at 0.7 he is 1.3 away and is sent to 2. The order is judged by the running-to base, so
  // the man at 2.5 who is heading back to second is still sent to third.
  const Case cases[] = {
      {"standing on first", FIELDSLOT_RUNNER_FIRST, 1.0f, 1, 1, 2},
      {"batter-runner half way", FIELDSLOT_BATTER, 0.5f, 0, 1, 0},
      {"batter-runner at 0.7", FIELDSLOT_BATTER, 0.7f, 0, 1, 2},
      {"back on second after a turn", FIELDSLOT_RUNNER_SECOND, 2.5f, 2, 2, 3},
      {"standing on third", FIELDSLOT_RUNNER_THIRD, 3.0f, 3, 3, 4},
      {"standing on second", FIELDSLOT_RUNNER_SECOND, 2.0f, 2, 2, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    Human(BattingTeam, 0);
    Player* r = RunnerAt(c.slot, c.progress, c.last, c.runningTo);
    State(PLAYSTATE_LANDED_FAIR);
    BattingTeam->command = BATCMD_SEND;
    BattingTeam->commandArgument = 0;
    InStep([] { Player_ApplyRunnerCommands(); });
    EXPECT_EQ(r->runner->orderedBase, c.ordered) << c.what;
  }
}

TEST_F(ControlTest, SendToThirdTakesTheNearestRunnerShortOfThird) {
  Human(BattingTeam, 0);
  // He is 2.8 bases from third and the man on first is 2, so only the nearer one takes the order.
  Player* batter = RunnerAt(FIELDSLOT_BATTER, 0.2f, 0, 1);
  Player* first = RunnerAt(FIELDSLOT_RUNNER_FIRST, 1.0f, 1, 1, 1);
  State(PLAYSTATE_LANDED_FAIR);
  BattingTeam->command = BATCMD_SEND;
  BattingTeam->commandArgument = 3;
  InStep([] { Player_ApplyRunnerCommands(); });
  EXPECT_EQ(first->runner->orderedBase, 3);
  EXPECT_EQ(batter->runner->orderedBase, 0);
  EXPECT_EQ(first->runner->humanRunner, 1);
  // With nobody else on, the batter-runner goes whatever his distance.
  SetUp();
  Human(BattingTeam, 0);
  // The runner is fetched again because SetUp() has laid the field out afresh. He is 2.8 bases
  // from third, well beyond the limit of the send-all command, which does not apply when a base is
  // named.
  batter = RunnerAt(FIELDSLOT_BATTER, 0.2f, 0, 1);
  State(PLAYSTATE_LANDED_FAIR);
  BattingTeam->command = BATCMD_SEND;
  BattingTeam->commandArgument = 3;
  InStep([] { Player_ApplyRunnerCommands(); });
  EXPECT_EQ(batter->runner->orderedBase, 3);
}

TEST_F(ControlTest, SendingFirstDuringAPitchMovesSecondToThird) {
  struct Case {
    u8 state;
    bool thirdOccupied;
    u8 secondOrdered;
  };
  // The man on second is moved along only in the pitch states; once the ball is down in fair
  // territory he needs his own order. With third occupied he gets none either, while the man on
  // third is sent home.
  const Case cases[] = {{PLAYSTATE_DELIVERY, false, 3}, {PLAYSTATE_RELEASED, false, 3}, {PLAYSTATE_PITCHER_SET, false, 3},
                        {PLAYSTATE_LANDED_FAIR, false, 0}, {PLAYSTATE_DELIVERY, true, 0}};
  for (const Case& c : cases) {
    SetUp();
    Human(BattingTeam, 0);
    Player* first = RunnerAt(FIELDSLOT_RUNNER_FIRST, 1.0f, 1, 1, 1);
    Player* second = RunnerAt(FIELDSLOT_RUNNER_SECOND, 2.0f, 2, 2, 2);
    Player* third = c.thirdOccupied ? RunnerAt(FIELDSLOT_RUNNER_THIRD, 3.0f, 3, 3, 3) : nullptr;
    State(c.state);
    BattingTeam->command = BATCMD_SEND;
    BattingTeam->commandArgument = 2;
    InStep([] { Player_ApplyRunnerCommands(); });
    EXPECT_EQ(first->runner->orderedBase, 2) << int(c.state);
    EXPECT_EQ(second->runner->orderedBase, c.secondOrdered) << int(c.state) << " " << c.thirdOccupied;
    if (third) {
      EXPECT_EQ(third->runner->orderedBase, 4) << "the runner on third goes home";
    }
  }
}

TEST_F(ControlTest, AfterAFoulEveryRunnerGetsHisOwnBaseAsSecondTarget) {
  Human(BattingTeam, 0);
  Player* runners[4];
  // The four are placed half way to their next bases: the batter-runner at 0.5, then 1.5, 2.5 and
  // 3.5.
  for (i32 n = 0; n < 4; ++n) runners[n] = RunnerAt(FIELDSLOT_BATTER + n, n + 0.5f, static_cast<u8>(n), static_cast<u8>(n + 1));
  State(PLAYSTATE_FOUL);
  InStep([] { Player_UpdateBattingControl(); });
  // The batter-runner's last base is 0, but home as a target is written as 4, so his value differs
  // from the plain last base the other three get.
  EXPECT_EQ(runners[0]->runner->secondTarget, 4);
  EXPECT_EQ(runners[1]->runner->secondTarget, 1);
  EXPECT_EQ(runners[2]->runner->secondTarget, 2);
  EXPECT_EQ(runners[3]->runner->secondTarget, 3);
}

TEST_F(ControlTest, IdleTimerRestartsOnATouch) {
  struct Case {
    const char* what;
    int pressed;  // button, -1 none
    f32 stick;
    bool restarts;
  };
  const Case cases[] = {
      {"nothing", -1, 0.0f, false},          {"stick beyond 0.05", -1, 0.06f, true},
      {"stick inside 0.05", -1, 0.04f, false}, {"cross", PAD_BUTTON_CROSS, 0.0f, true},
      {"up", PAD_BUTTON_UP, 0.0f, true},      {"R1", PAD_BUTTON_R1, 0.0f, true},
      {"start", PAD_BUTTON_START, 0.0f, false}, {"R2", PAD_BUTTON_R2, 0.0f, false},
      {"L3", PAD_BUTTON_L3, 0.0f, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Human(BattingTeam, 0);
    BattingTeam->idleTimer = 5.0f;
    if (c.pressed >= 0) Pad(0).pressed[c.pressed] = 1;
    Pad(0).analog[PAD_ANALOG_LY] = c.stick;
    // One call is one step: an untouched pad adds 1/60 s to the 5 s, and a touch sets the timer
    // back to 0. Start, R2 and L3 do not count as a touch.
    Team_UpdateIdleTimer(BattingTeam);
    if (c.restarts) {
      EXPECT_EQ(BattingTeam->idleTimer, 0.0f) << c.what;
    } else {
      EXPECT_FLOAT_EQ(BattingTeam->idleTimer, 5.0f + 1.0f / 60.0f) << c.what;
    }
  }
}

// ---- Control of the fielding side ----

TEST_F(ControlTest, PickOffToABaseNotHeldReCoversAndStillThrows) {
  struct Case {
    u8 firstBasemanMode;
    u8 expectedMode;
  };
  // A first baseman in mode 1 is switched to 5, the mode for covering first. One in mode 9 is left
  // as he is, so the pick-off must not overwrite that mode.
  const Case cases[] = {{1, 5}, {9, 9}};
  for (const Case& c : cases) {
    SetUp();
    Human(FieldingTeam, 1);
    FieldersAtUsualSpots();
    FieldSlot_GetPlayer(FIELDSLOT_FIRST_BASE)->fielder->mode = c.firstBasemanMode;
    CharBody* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER)->character;
    Char_SetState(pitcher, PITCHER_STATE_SET);
    pitcher->actionId = 261;
    RunnerAt(FIELDSLOT_RUNNER_FIRST, 1.0f, 1, 1, 1);
    State(PLAYSTATE_PITCHER_SET);
    Pad(1).held[PAD_BUTTON_L1] = 1;
    Pad(1).held[PAD_BUTTON_CIRCLE] = 1;
    InStep([] {
      Team_UpdateControl();
      Player_UpdateFieldingControl();
    });
    EXPECT_EQ(FieldingTeam->command, FLDCMD_THROW);
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_FIRST_BASE)->fielder->mode, c.expectedMode);
    // The throw is asked for in both rows, so it does not wait for the first baseman to reach the
    // bag. The new state is only requested here; the test does not step into it.
    EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_PICKOFF) << int(c.firstBasemanMode);
    EXPECT_EQ(gPlayState.throwTargetBase, 1);
    EXPECT_EQ(pitcher->actionState, PITCHER_STATE_PICKOFF);
  }
}

TEST_F(ControlTest, PitchMeterPowerFromTheHoldTime) {
  struct Case {
    int steps;  // press to release
    f32 energy;
    f32 power, result;
  };
  // The rows fit a power of (steps - 9) / 24 held to 0..1: 21 steps give 12 / 24 = 0.5, 15 give
  // 0.25, 8 give 0 and 45 stay at 1. The result is the power divided by the energy, at most 1, so
  // 0.25 at half energy becomes 0.5. With no energy left the same division must still end at 1.
  const Case cases[] = {
      {6, 1.0f, 0.0f, 0.0f},  {8, 1.0f, 0.0f, 0.0f},  {21, 1.0f, 0.5f, 0.5f}, {33, 1.0f, 1.0f, 1.0f},
      {45, 1.0f, 1.0f, 1.0f}, {21, 0.5f, 0.5f, 1.0f}, {15, 0.5f, 0.25f, 0.5f}, {21, 0.0f, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    Human(FieldingTeam, 1);
    FieldingTeam->pitching.energy = c.energy;
    State(PLAYSTATE_PITCHER_SET);
    InStep([] { Player_UpdatePitchMeter(); });  // the meter of state 11 at rest
    for (int k = 0; k < c.steps; ++k) {
      // The start falls on the first step and the stop on the last, so the step count includes
      // both.
      FieldingTeam->command = k == 0 ? FLDCMD_METER_START : k == c.steps - 1 ? FLDCMD_METER_STOP : 0;
      if (k == 3) State(PLAYSTATE_DELIVERY);  // the meter runs on into the delivery
      InStep([] { Player_UpdatePitchMeter(); });
    }
    const TeamControlState* st = Team_GetControlState(FieldingTeam);
    EXPECT_EQ(st->meterRunning, 0) << c.steps;
    EXPECT_NEAR(st->meterPower, c.power, 1e-4f) << c.steps << " " << c.energy;
    EXPECT_NEAR(st->meterResult, c.result, 1e-4f) << c.steps << " " << c.energy;
    EXPECT_EQ(FieldingTeam->pitching.effort, st->meterResult);
  }
}

// A person's pitch goes where his stick aimed when he started the meter:
// the latch is the aim point the pitcher's release reads, and a later stick
// move no longer changes it.
TEST_F(ControlTest, TheMetersStartLatchesTheAimThePitchIsThrownAt) {
  Human(FieldingTeam, 1);
  FieldersAtUsualSpots();
  Place(FIELDSLOT_BATTER);
  FieldingTeam->pitching.aimPoint = Vec3{0.0f, 0.0f, 0.0f};
  State(PLAYSTATE_PITCHER_SET);
  Pad(1).analog[PAD_ANALOG_LX] = 0.5f;
  Pad(1).analog[PAD_ANALOG_LY] = -0.25f;  // up: a high pitch
  Pad(1).pressed[PAD_BUTTON_CROSS] = Pad(1).held[PAD_BUTTON_CROSS] = 1;
  InStep([] {
    Team_UpdateControl();
    Player_UpdateFieldingControl();
  });
  EXPECT_EQ(FieldingTeam->command, FLDCMD_METER_START);
  const f32 cursor[2] = {0.6f, 0.3f};  // 1.2 x the stick, up positive
  EXPECT_NEAR(FieldingTeam->aimCursor[0], cursor[0], 1e-5f);
  EXPECT_NEAR(FieldingTeam->aimCursor[1], cursor[1], 1e-5f);
  f32 want[3];
  Team_ZoneToWorld(cursor, want, 0.8f, 0.8f, 1.0f);
  // This is a copy and not a reference, so that the live aim point can be compared with it after
  // the stick has moved.
  const Vec3 aim = FieldingTeam->pitching.aimPoint;
  EXPECT_NEAR(aim.x, want[0], 1e-4f);
  EXPECT_NEAR(aim.y, want[1], 1e-4f);
  EXPECT_NEAR(aim.z, want[2], 1e-4f);
  // The stick moves on while the meter runs: the pitch keeps its aim.
  Pad(1).pressed[PAD_BUTTON_CROSS] = 0;
  Pad(1).analog[PAD_ANALOG_LX] = -0.8f;
  InStep([] {
    Team_UpdateControl();
    Player_UpdateFieldingControl();
  });
  EXPECT_NE(FieldingTeam->aimCursor[0], cursor[0]);
  EXPECT_EQ(FieldingTeam->pitching.aimPoint.x, aim.x);
  EXPECT_EQ(FieldingTeam->pitching.aimPoint.y, aim.y);
  EXPECT_EQ(FieldingTeam->pitching.aimPoint.z, aim.z);
  // The computer's meter start keeps the aim its pitch choice wrote.
  SetUp();
  FieldersAtUsualSpots();
  Place(FIELDSLOT_BATTER);
  SetComputer(FieldingTeam, true);
  FieldingTeam->pitching.aimPoint = Vec3{0.5f, 0.5f, 3.0f};
  State(PLAYSTATE_PITCHER_SET);
  InStep([] {
    // The command is written by hand and the team control is left out, because it would clear the
    // command of a computer side before the meter start was seen.
    FieldingTeam->command = FLDCMD_METER_START;
    Player_UpdateFieldingControl();
  });
  EXPECT_EQ(FieldingTeam->pitching.aimPoint.x, 0.5f);
  EXPECT_EQ(FieldingTeam->pitching.aimPoint.z, 3.0f);
}

TEST_F(ControlTest, DeliveryTimingLooksAheadWithoutSpeedingTheDelivery) {
  // A 1 s delivery whose release (event 33) comes at 0.5 s: the batting
  // side is readied 0.1 s before it, and the look-ahead moves the
  // pitcher's motion by no more than a step.
  OneMotionPhase phase(1045, 33);
  ASSERT_TRUE(phase.ok());
  AnimTestUpdate updating;  // the figures move only inside a mode's update
  Player* pitcher = Fielder(FIELDSLOT_PITCHER, 42.78f, 42.78f, FacingHome(42.78f, 42.78f), 4);
  Char_PlayMotion(pitcher->character, 1045, 0, 1.0f);
  State(PLAYSTATE_DELIVERY);
  int readyAt = -1;
  for (int step = 1; step <= 30 && readyAt < 0; ++step) {
    Char_ResetAll();
    BattingTeam->command = 0;
    // The check comes before the figures are stepped, and the command is cleared in each turn so
    // that the first step that sets it is the one recorded.
    InStep([] { Team_CheckDeliveryTiming(); });
    Char_StepAll(1.0f / 60.0f);
    if (BattingTeam->command == BATCMD_READY) readyAt = step;
  }
  // The 0.4 s mark is 24 frames in, and the motion's first step only shows its first frame, which
  // puts the signal near step 25. The range leaves room for rounding to whole steps.
  EXPECT_GE(readyAt, 23);
  EXPECT_LE(readyAt, 26);
  // If the look-ahead really moved the motion forward, the animation time would be about 0.1 s
  // ahead. The tolerance of 0.02 s is little more than one step of 1/60 s.
  EXPECT_NEAR(Char_GetAnimTime(pitcher->character), static_cast<f32>(readyAt - 1) / 60.0f, 0.02f);
}

TEST_F(ControlTest, AnEmptyPitchSlotShakesOffAndSelectsNothing) {
  struct Case {
    int button;
    bool runnerOn;
    i32 selected;
    u16 action;
  };
  const Case cases[] = {{PAD_BUTTON_CIRCLE, false, -1, 268}, {PAD_BUTTON_CIRCLE, true, -1, 259},
                        {PAD_BUTTON_CROSS, false, 0, 0},    {PAD_BUTTON_R1, true, -1, 259}};
  for (const Case& c : cases) {
    SetUp();
    Human(FieldingTeam, 1);
    PitchingState& ps = FieldingTeam->pitching;
    // A type of -1 marks a slot as empty. Only slot 0 is given a pitch, which cross selects;
    // circle and R1 fall on empty slots.
    for (PitchSlot& s : ps.slots) s.type = -1;
    ps.slots[0].type = 3;
    ps.windupMotion = 1545;
    ps.selectedSlot = -1;
    Player* pitcher = Fielder(FIELDSLOT_PITCHER, 42.78f, 42.78f, PITCHER_FACING_HOME, PITCHER_STATE_ON_RUBBER);
    // The action is cleared so that a number found afterwards was started by this step. The
    // shake-off differs with a runner on: 259 in place of 268.
    pitcher->character->actionId = 0;
    Place(FIELDSLOT_BATTER);
    if (c.runnerOn) RunnerAt(FIELDSLOT_RUNNER_FIRST, 1.0f, 1, 1, 1);
    State(PLAYSTATE_PITCH_SETUP);
    Pad(1).pressed[c.button] = 1;
    InStep([] {
      Team_UpdateControl();
      Player_UpdateFieldingControl();
    });
    EXPECT_EQ(ps.selectedSlot, c.selected) << c.button << " " << c.runnerOn;
    EXPECT_EQ(FieldingTeam->command, c.selected >= 0 ? FLDCMD_PITCH : 0);
    if (c.action) {
      EXPECT_EQ(pitcher->character->actionId, c.action) << c.button << " " << c.runnerOn;
    }
  }
}

TEST_F(ControlTest, SquaringToBuntBringsTheCornersInAndTheShortstopOver) {
  FieldersAtUsualSpots();
  for (i32 slot = 2; slot <= 5; ++slot) FieldSlot_GetPlayer(slot)->fielder->mode = 1;
  Player* batter = Place(FIELDSLOT_BATTER);
  // The batter's action 57 is what counts as squared; the last part of the test changes just that
  // to 56 and nobody moves.
  batter->character = CharTest_Create(12, 57, 0);
  State(PLAYSTATE_RELEASED);
  InStep([] { Player_UpdateFieldingControl(); });
  // The numbers are the covering modes for a base, 4 plus its number: slots 2 and 4 come in for
  // home (8), slot 3 takes first (5) and slot 5 takes third (7).
  const u8 expected[4] = {8, 5, 8, 7};
  for (i32 slot = 2; slot <= 5; ++slot)
    EXPECT_EQ(FieldSlot_GetPlayer(slot)->fielder->mode, expected[slot - 2]) << slot;
  // The pitch result undoes it.
  State(PLAYSTATE_PITCH_RESULT);
  InStep([] { Player_UpdateFieldingControl(); });
  // The fielders end in mode 2 and not in the mode 1 they had before the bunt: the old mode is not
  // restored.
  for (i32 slot = 2; slot <= 5; ++slot) EXPECT_EQ(FieldSlot_GetPlayer(slot)->fielder->mode, 2) << slot;
  // Not squared: nobody moves.
  for (i32 slot = 2; slot <= 5; ++slot) FieldSlot_GetPlayer(slot)->fielder->mode = 1;
  batter->character->actionId = 56;
  State(PLAYSTATE_RELEASED);
  InStep([] { Player_UpdateFieldingControl(); });
  for (i32 slot = 2; slot <= 5; ++slot) EXPECT_EQ(FieldSlot_GetPlayer(slot)->fielder->mode, 1) << slot;
}

// ---- Umpires and base coaches ----

class UmpireTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The umpires are filled in after the base set-up, which empties the umpire block. They start
    // in state 35, so a test that later finds state 0 knows that an update wrote it.
    gUmpires.count = UMP_COUNT;
    for (i32 n = 0; n < UMP_COUNT; ++n) {
      CharBody* b = CharTest_Create(35, 0, 0);
      b->kind = PLAYER_KIND_UMPIRE;
      gUmpires.umpires[n] = Umpire{static_cast<u8>(n), b};
    }
    for (i32 n = 0; n < TEAM_COACHES; ++n) {
      coaches_[n] = Player{};
      coaches_[n].team = BattingTeam;
      coaches_[n].index = n;
      coaches_[n].character = CharTest_Create(2, 168, 0);
      coaches_[n].character->kind = PLAYER_KIND_COACH;
      // The team holds pointers into the fixture's own array, so these players must outlive every
      // step of the test; the base TearDown() clears the pointers.
      BattingTeam->coaches[n] = &coaches_[n];
    }
  }
  Player coaches_[TEAM_COACHES];
};

TEST_F(UmpireTest, ZivAzuzKeepsUmpiresAndCoachesOffTheField) {
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  // The states run one after another without a new SetUp(), so the later ones also show that
  // nothing brings the umpires or coaches back once the reset has put them away.
  for (u8 state : {PLAYSTATE_RESET, PLAYSTATE_PITCH_SETUP, PLAYSTATE_RELEASED, PLAYSTATE_BALL_IN_FLIGHT}) {
    State(state, 0.0f);
    InStep([] {
      Ump_UpdateAll();
      BaseCoach_Update(BattingTeam);
    });
    for (const Umpire& u : gUmpires.umpires) EXPECT_EQ(u.character->actionState, 0) << int(state);
    for (const Player& c : coaches_) {
      EXPECT_EQ(c.character->active, 0) << int(state);
      EXPECT_EQ(c.character->position[2], -100.0f) << int(state);
    }
  }
  // A normal game places them at the reset.
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 0;
  State(PLAYSTATE_RESET, 0.0f);
  InStep([] {
    Ump_UpdateAll();
    BaseCoach_Update(BattingTeam);
  });
  EXPECT_NE(gUmpires.umpires[1].character->actionState, 0);
  EXPECT_FLOAT_EQ(gUmpires.umpires[1].character->position[0], 127.5f);
  EXPECT_EQ(coaches_[0].character->actionState, 2);
  EXPECT_FLOAT_EQ(coaches_[1].character->position[1], 75.0f);
}

TEST_F(UmpireTest, PlateUmpireCallFollowsTheCount) {
  struct Case {
    const char* what;
    u32 touched, offered, struckOut;
    u16 motion;
  };
  // A strikeout decides first, whether or not the pitch touched the zone. Otherwise a touched zone
  // or an offer at the pitch makes it a strike, and with neither it is a ball.
  const Case cases[] = {
      {"ball", 0, 0, 0, 1592},
      {"called strike", 1, 0, 0, 1593},
      {"swinging strike", 0, 1, 0, 1593},
      {"called third strike", 1, 0, 1, 1599},
      {"third strike outside the zone", 0, 0, 1, 1599},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* batter = Place(FIELDSLOT_BATTER);
    batter->batter->offered = c.offered;
    batter->batter->struckOut = c.struckOut;
    gBall.zoneTouched = c.touched;
    CharBody* plate = gUmpires.umpires[0].character;
    // The plate umpire is moved out of state 35, in which he was created, so that finding 35
    // afterwards shows that the call was really started.
    Char_SetState(plate, 27);
    Char_PlayAction(plate, 277, 0, 1.0f);
    State(PLAYSTATE_PITCH_RESULT);
    InStep([] { Ump_UpdateAll(); });
    EXPECT_EQ(plate->motionId, c.motion) << c.what;
    EXPECT_EQ(plate->actionState, 35) << c.what;
  }
}

TEST_F(UmpireTest, FirstBaseCoachNeverWavesARunnerPastFirst) {
  struct Case {
    f32 progress;
    f32 distance;  // from first base, toward home
    bool waves;
  };
  // He waves only in a band of distances: 45 ft from first does it, 20 ft is too near and 65 ft
  // too far. The progress is a separate condition: 1.0 still passes and 1.01 does not, even at the
  // same 45 ft.
  const Case cases[] = {{0.5f, 45.0f, true},  {1.0f, 45.0f, true},  {0.5f, 20.0f, false}, {0.5f, 65.0f, false},
                        {1.01f, 45.0f, false}, {1.5f, 45.0f, false}, {2.5f, 45.0f, false}};
  for (const Case& c : cases) {
    SetUp();
    gGame.outs = 2;  // every runner can make the next base
    // The position comes from the row's distance and the progress is then written over
    // independently, so that each condition can fail alone. At 45 ft he stands at x = 44.375 on
    // the line to first.
    Player* batter = Runner(FIELDSLOT_BATTER, 89.375f - c.distance, 0.625f);
    batter->runner->progress = c.progress;
    batter->runner->lastBase = 0;
    CharBody* coach = coaches_[0].character;
    coach->animTime = 1.0f;  // his motion has ended
    State(PLAYSTATE_BALL_IN_FLIGHT);
    InStep([] { BaseCoach_Update(BattingTeam); });
    EXPECT_EQ(coach->actionState == 28 && coach->motionId == 278, c.waves) << c.progress << " " << c.distance;
  }
}

TEST_F(UmpireTest, OutAndSafeSignalsComeFromTheUmpireOfTheNearestBase) {
  // At (88, 88) second base is the nearest, so umpire 2 must answer. Moved to (2, 2) below, the
  // same runner is nearest home and umpire 0 takes the call.
  Player* runner = Runner(FIELDSLOT_RUNNER_FIRST, 88.0f, 88.0f);
  State(PLAYSTATE_BALL_HELD);
  InStep([runner] { Ump_SignalOut(runner, 1); });
  EXPECT_EQ(gUmpires.umpires[2].character->motionId, 1609);
  EXPECT_EQ(gUmpires.umpires[2].character->actionState, 28);
  Char_PlaceAt(runner->character, 2.0f, 2.0f, 0.0f, 0.0f);
  InStep([runner] { Ump_SignalOut(runner, 0); });
  EXPECT_EQ(gUmpires.umpires[0].character->motionId, 1610);
  // Safe at first only with the ball near the base.
  gBall.position = Vec3{60.0f, 0.0f, 3.0f};
  InStep([] { Ump_SignalAtBase(1); });
  EXPECT_EQ(gUmpires.umpires[1].character->motionId, 1612);
  // The motion is cleared first so that a signal number found afterwards could only come from this
  // call.
  gUmpires.umpires[3].character->motionId = 0;
  InStep([] { Ump_SignalAtBase(3); });
  EXPECT_NE(gUmpires.umpires[3].character->motionId, 1612);
  EXPECT_EQ(Ump_GetNumber(gUmpires.umpires[3].character), 3);
  EXPECT_EQ(Ump_GetCharacter(2), gUmpires.umpires[2].character);
  // A character that is not one of the umpires, such as a coach, gives -1, so callers can tell him
  // from umpire 0 at the plate.
  EXPECT_EQ(Ump_GetNumber(coaches_[0].character), -1);
}

}  // namespace
