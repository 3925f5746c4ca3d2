// The simulation step: its 30 stages in order, the play-state request at
// its start, slow motion, and the pause, skip and demonstration checks.
#include <cmath>

#include "camera/cutscene_player.h"
#include "core/gameevent.h"
#include "hud/hud_local.h"
#include "game_fixture.h"
#include "online/link_local.h"

namespace {

class StepTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (int i = 0; i < GAMEEVENT_MAX_DELAYED; ++i) GameEvent_RemoveDelayed(0);
    // Both sides are the computer's, so no controller drives them.
    for (int side = 0; side < 2; ++side) GameOptions_GetTeam(options, side)->bytes[TEAMCONTROL_CONTROL] = 1;
  }
  void TearDown() override {
    for (int i = 0; i < GAMEEVENT_MAX_DELAYED; ++i) GameEvent_RemoveDelayed(0);
    Replay_StopRecording();
    GameTest::TearDown();
  }
  static void Press(int slot, int button) { Pad_GetSlot(slot)->latched.pressed[button] = 1; }
  static void Step(u8 mode = APPDIR_MODE_GAME) { Game_Step(0, mode, APPDIR_STEP_SECONDS); }
};

// One marker call for each stage the stand-ins can see.
const std::vector<std::string> kStageMarkers = {"event"};

// The ticker's stop leaves its winner words at -1: marked beforehand, a
// stop shows.
void MarkTicker() { gHud.tickerWinner = 7; }
bool TickerStopped() { return gHud.tickerWinner == -1; }

TEST_F(StepTest, TheThirtyStagesRunInOrder) {
  struct Case {
    const char* what;
    u8 pregameMode;
    std::vector<std::string> tail;  // the stages after the particles
    i32 history;                    // snapshots of the online step history
  };
  const Case cases[] = {
      // Online: the sportsmanship timers (stage 10), the pause check (26)
      // on start of controller 0 (the ticker stops as the pause opens and
      // as it enters its frame) and the step's history (29, below).
      {"online", 6,
       {"event",
        "event"}, 1},
      // A demonstration game: no event 12; a held button ends it (27).
      {"demonstration", 9,
       {"event"}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.pregameMode;
    SetControllers(options, 0, 1);
    EnterState(PLAYSTATE_PITCH_SETUP);
    gGame.timeInState = 1.0f;
    gGame.framesInState = 60;  // past the state's first step, which re-files the runners
    // The pitcher leaving the field shows through the leaving stand-in.
    CharBody* pitcher = CharTest_Create(31, 0, 10);
    PlaceInSlot(0, pitcher);
    PlaceInSlot(9, CharTest_Create(1, 0, 10));
    Replay_StartRecording();
    Link_ClearHistory();
    GameEvent_PostDelayed(1, EVT_PLAY_SETTLED, 0, 0);  // stage 25
    Press(0, PAD_BUTTON_START);
    Pad_GetSlot(0)->latched.held[PAD_BUTTON_CROSS] = 1;
    gGame.stepCounter = 41;
    gGame.clock = 0.5f;
    gAppDirector.current = APPDIR_MODE_GAME;
    // Stage 24 in play state 10: the cut-scenes' play record starts again
    // with the outs of the new pitch.
    Cutscene_GetPlayer()->play.firstTouch = 1;
    gGame.outs = 2;
    StandIn_ClearLog();
    MarkTicker();
    GameCam_SetMode(GAMECAM_NONE);
    Step();
    EXPECT_GE(GameCam_GetTimeInMode(), 0.0f) << "the game camera ran";
    EXPECT_TRUE(TickerStopped()) << c.what << ": the pause stops the ticker";
    std::vector<std::string> expected = c.tail;
    std::vector<std::string> got = CallsAmong(kStageMarkers);
    std::string tail;
    for (size_t i = 20; i < got.size(); ++i) tail += got[i] + " ";
    EXPECT_EQ(got, expected) << c.what << "; from the 21st: " << tail;
    EXPECT_EQ(Cutscene_GetPlayer()->play.firstTouch, 0u) << c.what;
    EXPECT_EQ(Cutscene_GetPlayer()->play.outsAtSetup, 2u) << c.what;
    // The character passes ran: a step in state, the draw decided.
    EXPECT_EQ(pitcher->framesInState, 11) << c.what;
    EXPECT_EQ(pitcher->drawThisFrame, 1) << c.what;
    // Stage 30: the step is over, counted and timed.
    EXPECT_EQ(gGame.stepInProgress, 0) << c.what;
    EXPECT_EQ(gGame.stepCounter, 42) << c.what;
    EXPECT_FLOAT_EQ(gGame.clock, 0.5f + APPDIR_STEP_SECONDS) << c.what;
    EXPECT_EQ(gGame.stepLength, APPDIR_STEP_SECONDS) << c.what;
    EXPECT_EQ(gGame.fullStep, 1) << c.what;
    // The bats' stage: the batter's bat takes the look of the figure in slot 9.
    EXPECT_EQ(gGameBats[0].holderLook, &FieldSlot_GetPlayer(9)->character->model->look) << c.what;
    // Stage 28 recorded one replay frame after the play logic's timers.
    ASSERT_EQ(Replay_GetFrameCount(), 1) << c.what;
    EXPECT_EQ(Replay_GetBuffer()->frames[0].play.framesInPlayState, 61) << c.what;
    Replay_StopRecording();
    // Stage 29, online games only: the history takes the step before its
    // counter advances.
    ASSERT_EQ(Link_GetHistory()->count, c.history) << c.what;
    if (c.history) {
      EXPECT_EQ(Link_GetHistory()->ring[0].step_counter, 41) << c.what;
      EXPECT_EQ(Link_GetHistory()->ring[0].play_state, gGame.playState) << c.what;
      EXPECT_EQ(Link_GetHistory()->ring[0].slots[0].action_state, Player_GetActionState(FieldSlot_GetPlayer(0)))
          << c.what;
    }
  }
}

// The requested state is applied first; then a pending cut-scene is started
// and, in the cut-scene stage (15), played: in CUTSCENE2 it starts before the
// HUD's stage.
TEST_F(StepTest, ARequestedStateIsAppliedAndPostsEvent1BeforeTheGameLogic) {
  static EventListener scenes;
  static const u8 kSceneCodes[] = {EVT_CUTSCENE_START, EVT_CUTSCENE_END, 0};
  Event_RegisterListener(&scenes, "Scenes", [](const EventMessage* m) { StandIn_Log("scene", m->code); }, kSceneCodes);
  gAppDirector.current = APPDIR_MODE_CUTSCENE2;
  Cutscene_SetPending(63);  // the mound visit
  Game_RequestPlayState(PLAYSTATE_BATTER_READY);
  Step(APPDIR_MODE_CUTSCENE2);
  EXPECT_EQ(gGame.playState, PLAYSTATE_BATTER_READY);
  std::vector<std::string> order = CallsAmong({"event", "scene"});
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "event");
  EXPECT_EQ(order[1], "scene");
  EXPECT_EQ(StandIn_GetCall(StandIn_FindCall("event"))->args[0], EVT_PLAY_STATE);
  EXPECT_EQ(StandIn_GetCall(StandIn_FindCall("event"))->args[1], PLAYSTATE_BATTER_READY);
  EXPECT_EQ(StandIn_GetCall(StandIn_FindCall("scene"))->args[0], EVT_CUTSCENE_START);
  Event_RegisterListener(&scenes, nullptr, nullptr, nullptr);
}

TEST_F(StepTest, SettleTimerRestartsWhenRunnersMoveOrAnOutfielderThrows) {
  struct Case {
    const char* what;
    int settled;
    i32 slot;  // a fielder in the first frame of a throw, -1 none
    i32 frames;
    f32 expected;
  };
  const f32 after = 1.0f + APPDIR_STEP_SECONDS;
  const Case cases[] = {
      {"settled", 1, -1, 0, after},
      {"a runner moves", 0, -1, 0, 0.0f},
      {"left fielder throws", 1, 6, 0, 0.0f},
      {"right fielder throws", 1, 8, 0, 0.0f},
      {"right fielder a frame into his throw", 1, 8, 1, after},
      {"shortstop throws", 1, 5, 0, after},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.settleTimer = 1.0f;
    // A batter just starting for first keeps the play unsettled.
    if (!c.settled) PlaceInSlot(9, CharTest_Create(11, 0, 0));
    if (c.slot >= 0) PlaceInSlot(c.slot, CharTest_Create(5, 0, c.frames));
    Step();
    EXPECT_FLOAT_EQ(gGame.settleTimer, c.expected) << c.what;
  }
}

TEST_F(StepTest, SlowMotionRunsTheGameLogicOnlyOnTicks) {
  AppDir_Construct(&gAppDirector, gAppModes);
  gGame.stepCounter = 10;
  gGame.clock = 10.0f / 60.0f + 0.001f;
  gGame.timeScale = gGame.targetTimeScale = 0.25f;
  gGame.rampFactor = 0.9f;
  // Four reduced steps of a quarter tick, then the step that crosses.
  std::vector<i32> counters;
  for (int i = 0; i < 5; ++i) {
    StandIn_ClearLog();
    Game_StepSlowMotion(0, APPDIR_MODE_SLOMO, APPDIR_STEP_SECONDS);
    counters.push_back(gGame.stepCounter);
    EXPECT_EQ(gGame.fullStep, i == 4 ? 1 : 0) << "step " << i;
    EXPECT_EQ(gGame.stepInProgress, 0);
  }
  EXPECT_EQ(counters, (std::vector<i32>{10, 10, 10, 10, 11}));
  EXPECT_EQ(gGame.timeScale, 0.25f);
  // A reduced step runs the visual work with the scaled step.
  StandIn_ClearLog();
  const i32 delay = gHudWords.pauseInputDelay;
  const i32 counter = gGame.stepCounter;
  Game_StepSlowMotion(0, APPDIR_MODE_SLOMO, APPDIR_STEP_SECONDS);
  EXPECT_EQ(gGame.stepCounter, counter) << "no game logic";
  EXPECT_EQ(gHudWords.pauseInputDelay, delay - 1) << "the HUD's controller check ran";
  EXPECT_FLOAT_EQ(gGame.stepLength, 0.25f * APPDIR_STEP_SECONDS);
}

TEST_F(StepTest, ACutSceneStepMarksItsPathAndAGameStepClearsIt) {
  Game_SetLastModeWord(0);
  Step(APPDIR_MODE_CUTSCENE2);
  EXPECT_EQ(Game_GetLastModeWord(), APPDIR_MODE_CUTSCENE2);
  Step(APPDIR_MODE_SLOMO);
  EXPECT_EQ(Game_GetLastModeWord(), APPDIR_MODE_CUTSCENE2) << "only the game's own steps clear it";
  Step(APPDIR_MODE_GAME);
  EXPECT_EQ(Game_GetLastModeWord(), 0);
}

TEST_F(StepTest, LeavingSlowMotionEndsOnTheTickGrid) {
  struct Case {
    i32 counter;
    f32 clock;
  };
  const Case cases[] = {{10, 10.3f / 60.0f}, {200, 200.9f / 60.0f}, {3, 3.0f / 60.0f}};
  for (const Case& c : cases) {
    SetUp();
    gGame.stepCounter = c.counter;
    gGame.clock = c.clock;
    gGame.timeScale = 0.9f;
    Game_LeaveSlowMotion(0.2f);
    EXPECT_EQ(gGame.targetTimeScale, 1.0f);
    EXPECT_FLOAT_EQ(gGame.rampFactor, 1.2f);
    EXPECT_EQ(Codes(), (std::vector<u8>{EVT_SLOMO_END}));
    StandIn_ClearLog();
    Game_StepSlowMotion(0, APPDIR_MODE_SLOMO, APPDIR_STEP_SECONDS);
    EXPECT_EQ(gGame.timeScale, 1.0f);
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAME);
    EXPECT_EQ(gGame.fullStep, 1) << "one normal step";
    EXPECT_NEAR(gGame.clock, static_cast<f32>(c.counter + 2) / 60.0f, 1e-5f) << c.counter;
    EXPECT_EQ(gGame.stepCounter, c.counter + 1);
  }
}

TEST_F(StepTest, EnteringSlowMotionOnlyBelowTheCurrentScale) {
  struct Case {
    f32 current;
    f32 scale;
    bool enters;
  };
  const Case cases[] = {{1.0f, 0.3f, true}, {0.5f, 0.5f, false}, {0.5f, 0.6f, false}, {0.5f, 0.2f, true}};
  for (const Case& c : cases) {
    SetUp();
    gGame.timeScale = c.current;
    gGame.clock = 2.51f;
    gGame.stepCounter = 7;
    Game_EnterSlowMotion(c.scale, 0.1f);
    EXPECT_EQ(Codes(), c.enters ? std::vector<u8>{EVT_SLOMO_START} : std::vector<u8>{}) << c.scale;
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), c.enters ? APPDIR_MODE_SLOMO : 0) << c.scale;
    EXPECT_EQ(gGame.targetTimeScale, c.enters ? c.scale : 1.0f) << c.scale;
    EXPECT_FLOAT_EQ(gGame.rampFactor, c.enters ? 0.9f : 1.0f) << c.scale;
    EXPECT_EQ(gGame.stepCounter, c.enters ? 150 : 7) << "trunc(60 x clock)";
  }
}

// The end-of-game scene asks for the front end in the step's cut-scene
// stage; the camera's later request for slow motion must not replace it.
// Requests that stay within the game's step modes are replaced as before.
TEST_F(StepTest, EnteringSlowMotionKeepsARequestToLeaveTheGame) {
  struct Case {
    u8 pending;
    u8 expected;
  };
  const Case cases[] = {{0, APPDIR_MODE_SLOMO},
                        {APPDIR_MODE_GAME, APPDIR_MODE_SLOMO},
                        {APPDIR_MODE_CUTSCENE2, APPDIR_MODE_SLOMO},
                        {APPDIR_MODE_GAMETOSHELL, APPDIR_MODE_GAMETOSHELL},
                        {APPDIR_MODE_PAUSE, APPDIR_MODE_PAUSE}};
  for (const Case& c : cases) {
    SetUp();
    gAppDirector.current = APPDIR_MODE_CUTSCENE2;
    gAppDirector.requested = c.pending;
    gGame.timeScale = 1.0f;
    gGame.clock = 2.51f;
    gGame.stepCounter = 7;
    Game_EnterSlowMotion(0.15f, 0.4f);
    const bool enters = c.expected == APPDIR_MODE_SLOMO;
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), c.expected) << int(c.pending);
    EXPECT_EQ(gGame.stepCounter, enters ? 150 : 7) << int(c.pending);
    EXPECT_EQ(gGame.targetTimeScale, 0.15f) << int(c.pending);
  }
}

// The pause check in the GAME mode and the skip check in a cut-scene, by
// controller slot.
TEST_F(StepTest, PauseAndSkipByController) {
  struct Case {
    const char* what;
    u8 mode;
    u8 pregameMode;
    i32 home, visitor;  // controller indexes of the sides
    int slot;
    int button;
    i32 menuFlag;  // -1: no pause menu
    int event12;
    int skip;
  };
  const Case cases[] = {
      {"home's controller", APPDIR_MODE_GAME, 0, 1, 0, 1, PAD_BUTTON_START, 0, 1, 0},
      {"visitors' controller", APPDIR_MODE_GAME, 0, 1, 0, 0, PAD_BUTTON_START, 0, 1, 0},
      {"another controller", APPDIR_MODE_GAME, 0, 1, 0, 2, PAD_BUTTON_START, -1, 1, 0},
      {"any controller for both (5/4)", APPDIR_MODE_GAME, 0, 5, 4, 3, PAD_BUTTON_START, 0, 1, 0},
      {"home 5 alone", APPDIR_MODE_GAME, 0, 5, 0, 3, PAD_BUTTON_START, 1, 1, 0},
      {"visitors 4 alone", APPDIR_MODE_GAME, 0, 1, 4, 3, PAD_BUTTON_START, 1, 1, 0},
      {"slot 4 is looked at", APPDIR_MODE_GAME, 0, 4, 0, 4, PAD_BUTTON_START, 0, 1, 0},
      {"slot 5 is not", APPDIR_MODE_GAME, 0, 5, 0, 5, PAD_BUTTON_START, -1, 0, 0},
      {"cross does not pause", APPDIR_MODE_GAME, 0, 1, 0, 1, PAD_BUTTON_CROSS, -1, 0, 0},
      {"no event 12 in a demonstration", APPDIR_MODE_GAME, 9, 1, 0, 1, PAD_BUTTON_START, 0, 0, 0},
      {"online outside the pitch states", APPDIR_MODE_GAME, 6, 1, 0, 1, PAD_BUTTON_START, -1, 0, 0},
      {"skip with start", APPDIR_MODE_CUTSCENE2, 0, 1, 0, 1, PAD_BUTTON_START, -1, 0, 1},
      {"skip with cross", APPDIR_MODE_CUTSCENE2, 0, 1, 0, 0, PAD_BUTTON_CROSS, -1, 0, 1},
      {"no skip for another controller", APPDIR_MODE_CUTSCENE2, 0, 1, 0, 2, PAD_BUTTON_CROSS, -1, 0, 0},
      {"skip for any with 5/4", APPDIR_MODE_CUTSCENE2, 0, 5, 4, 2, PAD_BUTTON_CROSS, -1, 0, 1},
      {"no skip in a demonstration", APPDIR_MODE_CUTSCENE2, 9, 1, 0, 1, PAD_BUTTON_START, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.pregameMode;
    SetControllers(options, c.visitor, c.home);  // GameTeam 1 is the home team
    EnterState(PLAYSTATE_RESET);
    gAppDirector.current = c.mode;
    Press(c.slot, c.button);
    MarkTicker();
    Game_CheckPause();
    // The pause stops the ticker as it opens and takes the controller.
    const bool menu = TickerStopped();
    EXPECT_EQ(menu, c.menuFlag >= 0) << c.what;
    if (menu && c.menuFlag >= 0) {
      EXPECT_EQ(HUD_GetPauseController(), c.slot) << c.what;
    }
    EXPECT_EQ(Codes(), c.event12 ? std::vector<u8>{EVT_PAUSE_OPENED} : std::vector<u8>{}) << c.what;
    EXPECT_EQ(Cutscene_GetSkipFlag(), c.skip) << c.what;
  }
}

TEST_F(StepTest, OnlineSkipWaitsForTheHudsStartUp) {
  struct Case {
    i32 phase;
    int skip;
  };
  const Case cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 1}};
  for (const Case& c : cases) {
    SetUp();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 6;
    SetControllers(options, 0, 1);
    HUD_SetOnlinePhase(c.phase);
    gAppDirector.current = APPDIR_MODE_CUTSCENE2;
    Press(1, PAD_BUTTON_CROSS);
    Game_CheckPause();
    EXPECT_EQ(Cutscene_GetSkipFlag(), c.skip) << "phase " << c.phase;
  }
}

TEST_F(StepTest, DemonstrationEndsOnTheFirstHeldController) {
  struct Case {
    const char* what;
    u32 heldSlots;  // bit per slot 0-4
    int playingBack;
    i32 slot;  // -1: no pause menu
  };
  const Case cases[] = {
      {"nothing held", 0x0, 0, -1},
      {"slot 2", 0x4, 0, 2},
      {"slots 1 and 3: the first", 0xA, 0, 1},
      {"slot 4 is not looked at", 0x10, 0, -1},
      {"not while a replay plays back", 0x4, 1, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 9;
    ActionReplay_GetScriptState()->playing = c.playingBack;
    for (int slot = 0; slot < 5; ++slot)
      if ((c.heldSlots >> slot) & 1) Pad_GetSlot(slot)->latched.held[PAD_BUTTON_SQUARE] = 1;
    MarkTicker();
    Step();
    // Pausing a demonstration stops the ticker and leaves the game.
    EXPECT_EQ(TickerStopped(), c.slot >= 0) << c.what;
    if (c.slot >= 0) {
      EXPECT_EQ(HUD_GetPauseController(), c.slot) << c.what;
    }
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector) == APPDIR_MODE_GAMETOSHELL, c.slot >= 0) << c.what;
  }
}

}  // namespace
