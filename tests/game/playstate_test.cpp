// Play states: requests, entry work, the per-step play logic and the end
// of a play.
#include "camera/cutscene_player.h"
#include "frontend/filmloop.h"
#include "game_fixture.h"
#include "season/sim.h"

namespace {

class PlayStateTest : public GameTest {};

TEST_F(PlayStateTest, MaskIsZeroForTheStatesBetweenPitches) {
  for (int state = 0; state <= 26; ++state) {
    int expected = (state >= 1 && state <= 4) || (state >= 6 && state <= 8) ? 0 : 1;
    EXPECT_EQ(Game_TestPlayStateMask(static_cast<u8>(state)), expected) << state;
    EXPECT_EQ(Game_RequestPlayState(static_cast<u8>(state)), expected) << state;
  }
}

TEST_F(PlayStateTest, LastRequestWinsAndTheCurrentStateIsDroppedSilently) {
  struct Case {
    const char* what;
    u8 current;
    std::vector<u8> requests;
    u8 applied;  // 0: nothing applied
  };
  const Case cases[] = {
      {"one request", PLAYSTATE_RESET, {PLAYSTATE_PITCH_SETUP}, PLAYSTATE_PITCH_SETUP},
      {"the last of three", PLAYSTATE_RESET, {PLAYSTATE_PLAY_OVER, PLAYSTATE_BATTER_READY, PLAYSTATE_PITCH_SETUP},
       PLAYSTATE_PITCH_SETUP},
      {"the current state", PLAYSTATE_BATTER_READY, {PLAYSTATE_BATTER_READY}, 0},
      {"another, then the current", PLAYSTATE_BATTER_READY, {PLAYSTATE_PITCH_SETUP, PLAYSTATE_BATTER_READY}, 0},
      {"no request", PLAYSTATE_BATTER_READY, {}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    EnterState(c.current, PLAYSTATE_RESET);
    gGame.timeInState = 1.25f;
    gGame.framesInState = 75;
    for (u8 r : c.requests) Game_RequestPlayState(r);
    StandIn_ClearLog();
    Game_ApplyPlayState();
    EXPECT_EQ(gGame.requestedPlayState, 0) << c.what;
    if (c.applied) {
      EXPECT_EQ(gGame.playState, c.applied) << c.what;
      EXPECT_EQ(gGame.previousPlayState, c.current) << c.what;
      EXPECT_EQ(gGame.previousTimeInState, 1.25f) << c.what;
      EXPECT_EQ(gGame.previousFramesInState, 75) << c.what;
      EXPECT_EQ(gGame.timeInState, 0.0f) << c.what;
      EXPECT_EQ(gGame.framesInState, 0) << c.what;
      ASSERT_FALSE(events().empty()) << c.what;
      EXPECT_EQ(events().back(), (Posted{EVT_PLAY_STATE, c.applied, 0})) << c.what;
    } else {
      EXPECT_EQ(gGame.playState, c.current) << c.what;
      EXPECT_EQ(gGame.previousPlayState, PLAYSTATE_RESET) << c.what;
      EXPECT_EQ(gGame.timeInState, 1.25f) << c.what;
      EXPECT_TRUE(events().empty()) << c.what;
      EXPECT_EQ(StandIn_GetCallCount(), 0) << c.what << ": no entry work";
    }
  }
}

TEST_F(PlayStateTest, TimersAndTheFirstStep) {
  EnterState(PLAYSTATE_HALF_START, PLAYSTATE_NONE);
  Replay_SetAvailable();
  Play(3);
  // Only the first step (time in state exactly 0) makes the opening pending
  // and posts the introduction event.
  EXPECT_EQ(Codes(), (std::vector<u8>{EVT_HALF_INNING_INTRO}));
  EXPECT_EQ(Cutscene_GetPending(), 1);
  EXPECT_EQ(Replay_IsAvailable(), 0) << "a new half-inning has no replay";
  EXPECT_FLOAT_EQ(gGame.timeInState, 3 * APPDIR_STEP_SECONDS);
  EXPECT_EQ(gGame.framesInState, static_cast<i32>(60.0f * gGame.timeInState));
  EXPECT_EQ(gGame.framesInState, 3);
  // A watched simulation with play-by-play skips the opening.
  SetUp();
  Sim_StartPlayByPlay();
  EnterState(PLAYSTATE_HALF_START);
  Cutscene_SetPending(7);
  Play(1);
  Sim_StopPlayByPlay();
  EXPECT_EQ(Cutscene_GetPending(), 0);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_HALF_CHANGE);
  EXPECT_TRUE(events().empty());
}

TEST_F(PlayStateTest, EntryOfState8PutsThePitcherBackOnTheMoundAfterAPitchResult) {
  struct Case {
    u8 previous;
    bool onMound;
  };
  const Case cases[] = {{PLAYSTATE_PITCH_RESULT, true}, {PLAYSTATE_PITCH_SETUP, false}, {PLAYSTATE_HALF_CHANGE, false}};
  for (const Case& c : cases) {
    SetUp();
    CharBody* pitcher = CharTest_Create(12, 256, 40);
    PlaceInSlot(0, pitcher);
    gGame.pitchRecord.count = 5;
    EnterState(c.previous);
    Game_RequestPlayState(PLAYSTATE_RESET);
    Replay_StartRecording();
    Replay_RecordFrame();
    Hud_Init(0, nullptr);  // the overlay's film loops
    StandIn_ClearLog();
    GameCam_SetMode(GAMECAM_NONE);
    Game_ApplyPlayState();
    EXPECT_EQ(Replay_IsRecording(), 0) << "recording stops";
    EXPECT_EQ(Replay_IsAvailable(), 1);
    EXPECT_EQ(GameCam_GetMode(), GAMECAM_PITCH) << "the camera shows the next pitch";
    EXPECT_EQ(pitcher->actionState, c.onMound ? 34 : 12) << int(c.previous);
    EXPECT_EQ(pitcher->actionId, c.onMound ? 168 : 256) << int(c.previous);
    if (c.onMound) {
      EXPECT_FLOAT_EQ(pitcher->position[0], 42.78f);
      EXPECT_FLOAT_EQ(pitcher->position[1], 42.78f);
      EXPECT_FLOAT_EQ(pitcher->position[2], 0.0f);
      EXPECT_FLOAT_EQ(pitcher->facing, 3.9269907f);
    }
    EXPECT_EQ(gGame.pitchRecord.count, 0) << "the pitch record is reset";
    // The pitcher takes the game ball.
    EXPECT_EQ(gBall.state, BALL_STATE_HELD) << int(c.previous);
    EXPECT_EQ(gBall.holder, FieldSlot_GetPlayer(0)) << int(c.previous);
    // The overlay hides the hot zones and the meter and shows the score.
    EXPECT_EQ(FilmLoop_GetRequest(8), 0);
    EXPECT_EQ(FilmLoop_GetRequest(7), 0);
    EXPECT_EQ(FilmLoop_GetRequest(10), 21);
    EXPECT_EQ(CallsAmong({"event"}), (std::vector<std::string>{"event"}));
    // The batter's bat is whole and in hand again.
    EXPECT_EQ(gGameBats[0].broken, 0) << int(c.previous);
    EXPECT_EQ(gGameBats[0].inHand, 1) << int(c.previous);
  }
}

TEST_F(PlayStateTest, PitchSetUpAtGameOverEndsThePlayAtOnce) {
  SetGameOver();
  EnterState(PLAYSTATE_RESET);
  Game_RequestPlayState(PLAYSTATE_PITCH_SETUP);
  Game_ApplyPlayState();
  // Inside the entry work: the pitch start, then the play and the game end;
  // the state change's own event comes last.
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_PITCH_START, 0, 0},
                                           {EVT_PLAY_OVER, 0, 0},
                                           {EVT_GAME_OVER, 0, 0},
                                           {EVT_PLAY_STATE, PLAYSTATE_PITCH_SETUP, 0}}));
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_GAME_OVER);
  EXPECT_EQ(Cutscene_GetPending(), 4) << "the end of the game";
}

TEST_F(PlayStateTest, PitchSetUpClearsThePitch) {
  EnterState(PLAYSTATE_HALF_CHANGE, PLAYSTATE_HALF_START);
  Play(1);  // the first step of state 2 marks the half-inning change pending
  gPlayState.throwsThisPitch = 3;
  gGame.collisionTimer = 2.0f;
  gGame.zoneCode = 12;
  gBall.hitByPitch = 1;
  Game_RequestPlayState(PLAYSTATE_PITCH_SETUP);
  StandIn_ClearLog();
  Game_ApplyPlayState();
  EXPECT_EQ(gPlayState.throwsThisPitch, 0);
  EXPECT_EQ(gGame.collisionTimer, 0.0f);
  EXPECT_EQ(Ball_IsHitByPitch(), 0);
  gBall.hitByPitch = 0;
}

// A fielder who dropped a throw or fumbled a ball on the last play of a
// half-inning never recovered in that play; the next pitch finds him ready
// to catch all the same (his no-catch timer stayed at 0.6 s, and a ball he
// chased later in the game lay at his feet for good).
TEST_F(PlayStateTest, PitchSetUpMakesEveryFielderReadyToCatchAgain) {
  struct Case {
    const char* name;
    i32 slot;
    f32 timer;
    u32 ready;
  };
  const Case cases[] = {{"a dropped throw", FIELDSLOT_SECOND_BASE, 0.6f, 1},
                        {"a fumbled grounder", FIELDSLOT_SHORTSTOP, 0.75f, 0},
                        {"a passed ball", FIELDSLOT_CATCHER, 0.5f, 1},
                        {"a fumble in right field", FIELDSLOT_RIGHT_FIELD, 1.0f, 0}};
  for (const Case& c : cases) {
    SetUp();
    Player* p = PlaceInSlot(c.slot, CharTest_Create(1, 0, 0));
    p->fielder->noCatchTimer = c.timer;
    p->fielder->readyToCatch = c.ready;
    EnterState(PLAYSTATE_RESET);
    Game_RequestPlayState(PLAYSTATE_PITCH_SETUP);
    Game_ApplyPlayState();
    EXPECT_EQ(p->fielder->noCatchTimer, 0.0f) << c.name;
    EXPECT_EQ(p->fielder->readyToCatch, 1u) << c.name;
    PlaceInSlot(c.slot, nullptr);
  }
}

TEST_F(PlayStateTest, QuickPlayGoesFromTheHalfInningChangeStraightToState8) {
  struct Case {
    int quick, firstPerson;
    u8 request;
    i32 scene;  // the pending cut-scene afterwards
  };
  const Case cases[] = {{1, 0, PLAYSTATE_RESET, 0}, {0, 0, PLAYSTATE_PITCHER_SCENE, 3}, {1, 1, PLAYSTATE_PITCHER_SCENE, 3}};
  for (const Case& c : cases) {
    SetUp();
    SetQuickPlay(options, c.quick, c.firstPerson);
    EnterState(PLAYSTATE_HALF_CHANGE, PLAYSTATE_HALF_START);
    Play(1);
    EXPECT_EQ(gGame.requestedPlayState, c.request) << c.quick << c.firstPerson;
    EXPECT_EQ(Cutscene_GetPending(), c.scene) << c.quick << c.firstPerson;
    EXPECT_EQ(gGame.presentationRequests, GAME_PRESENT_BATTER);
    EXPECT_EQ(CountCode(EVT_HALF_INNING), 0) << "state 1 changed the half already";
  }
  // After anything but state 1 the change happens here.
  SetUp();
  EnterState(PLAYSTATE_HALF_CHANGE, PLAYSTATE_SCENE_ENDED);
  Play(1);
  EXPECT_EQ(CountCode(EVT_HALF_INNING), 1);
  // No request while a scene is pending or after the between-pitches scene.
  SetUp();
  EnterState(PLAYSTATE_HALF_CHANGE, PLAYSTATE_HALF_START);
  Cutscene_SetPending(1);
  Play(1);
  EXPECT_EQ(gGame.requestedPlayState, 0);
}

TEST_F(PlayStateTest, FoulBallWaitsLongerForADeepFoul) {
  struct Case {
    const char* what;
    f32 landingX, landingY;
    int batterOut;
    int quick;
    f32 wait;
    u8 request;
  };
  const Case cases[] = {
      {"near foul, batter stays", 10.0f, -20.0f, 0, 0, 0.75f, PLAYSTATE_RESET},
      {"deep behind first", 10.0f, -46.0f, 0, 0, 1.0f, PLAYSTATE_RESET},
      {"deep behind third", -45.5f, 30.0f, 0, 0, 1.0f, PLAYSTATE_RESET},
      {"exactly 45 ft is near", -45.0f, 0.0f, 0, 0, 0.75f, PLAYSTATE_RESET},
      {"caught foul, near", 10.0f, 10.0f, 1, 0, 0.75f, PLAYSTATE_AFTER_PLAY_SCENE},
      {"caught foul, deep, quick play", -60.0f, 0.0f, 1, 1, 1.0f, PLAYSTATE_AFTER_PLAY_SCENE},
      {"caught foul, near, quick play", 10.0f, 10.0f, 1, 1, 0.75f, PLAYSTATE_RESET},
  };
  for (const Case& c : cases) {
    SetUp();
    SetQuickPlay(options, c.quick, 0);
    gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 30, Vec3{c.landingX, c.landingY, 0.0f}};
    CharBody* batter = CharTest_Create(1, 0, 0);
    PlaceInSlot(9, batter);
    FieldSlot_GetPlayer(9)->runner->out = c.batterOut;
    EnterState(PLAYSTATE_FOUL);
    gGame.timeInState = c.wait - 0.01f;
    Play(1);
    EXPECT_EQ(gGame.requestedPlayState, 0) << c.what << ": still waiting";
    gGame.timeInState = c.wait;
    Play(1);
    EXPECT_EQ(gGame.requestedPlayState, c.request) << c.what;
    EXPECT_EQ(gGame.presentationRequests, c.batterOut ? GAME_PRESENT_BATTER : 0u) << c.what;
    // The after-play choice ran for the caught foul: with presentation on
    // it found no scene and asked for GAME (state 16 then replaced its
    // state 8); with quick play its state 8 stands.
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), c.batterOut && !c.quick ? APPDIR_MODE_GAME : 0) << c.what;
  }
}

TEST_F(PlayStateTest, FoulBallStepsTheBattingOrderBack) {
  EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  ASSERT_NE(BattingTeam, nullptr);
  BattingTeam->battingOrderIndex = 0;
  Game_RequestPlayState(PLAYSTATE_FOUL);
  Game_ApplyPlayState();
  EXPECT_EQ(BattingTeam->battingOrderIndex, 8);
}

TEST_F(PlayStateTest, SettleCheckEndsThePlay) {
  struct Case {
    const char* what;
    i32 outs;
    bool celebrating;  // a player in action 173
    int steps;         // steps run with three outs (one with fewer)
    f32 settle;        // the settle timer with fewer outs
    bool ends;
  };
  const Case cases[] = {
      {"2.49 s settled", 1, false, 1, 2.49f, false},
      {"2.5 s settled", 1, false, 1, 2.5f, true},
      {"celebrating: 4.99 s", 0, true, 1, 4.99f, false},
      {"celebrating: 5.0 s", 0, true, 1, 5.0f, true},
      {"three outs: 179 steps", 3, false, 179, 0.0f, false},
      {"three outs: 180 steps", 3, false, 180, 0.0f, true},
      {"three outs, celebrating: 299 steps", 3, true, 299, 0.0f, false},
      {"three outs, celebrating: 300 steps", 3, true, 300, 0.0f, true},
  };
  for (u8 state : {PLAYSTATE_BALL_HELD, PLAYSTATE_THROW}) {
    for (const Case& c : cases) {
      SetUp();
      gGame.outs = c.outs;
      PlaceInSlot(4, CharTest_Create(2, c.celebrating ? 173 : 4, 0));
      EnterState(state);
      gGame.settleTimer = c.settle;
      Play(c.steps);
      int over = 0;
      for (u8 code : Codes()) over += code == EVT_PLAY_OVER;
      EXPECT_EQ(over, c.ends ? 1 : 0) << c.what << " in state " << int(state);
    }
  }
}

TEST_F(PlayStateTest, SettledEventWhileTheTimersHaveRunLongEnough) {
  struct Case {
    f32 timeInState, settle;
    bool posted;
  };
  const Case cases[] = {{2.0f, 2.0f, true}, {1.99f, 2.0f, false}, {0.5f, 2.5f, true}, {3.0f, 1.99f, false},
                        {2.0f, 2.49f, true}};
  for (const Case& c : cases) {
    SetUp();
    EnterState(PLAYSTATE_THROW);
    gGame.timeInState = c.timeInState;
    gGame.settleTimer = c.settle;
    Play(1);
    std::vector<u8> codes = Codes();
    EXPECT_EQ(!codes.empty() && codes[0] == EVT_PLAY_SETTLED, c.posted) << c.timeInState << " " << c.settle;
  }
}

TEST_F(PlayStateTest, EndOfAPlay) {
  // The end of a play asks for its next state, then (unless a replay
  // starts) for the scene after the play. The first baseman fielded the
  // ball and the shortstop took a throw at second, so an out brings a
  // scene (the pop fly to first, a runner caught stealing at second) and
  // the choice leaves the play's own next state alone.
  struct Case {
    const char* what;
    int gameOver;
    i32 outs;
    i32 gameMode;
    bool batter;  // a batter-runner in slot 9
    f32 progress;
    int out;
    i32 destination;
    int stealing;
    int quick, firstPerson;
    int replayPending, injury;
    int replayStarts;  // the swipe into the action replay is asked for
    u8 request;
    i32 scene;  // pending afterwards
    std::vector<u8> events;
  };
  const Case cases[] = {
      {"game over", 1, 3, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, PLAYSTATE_GAME_OVER, 4, {EVT_PLAY_OVER, EVT_GAME_OVER}},
      {"game over with a replay pending", 1, 1, 0, false, 0, 0, 0, 0, 0, 0, 1, 0, 0, PLAYSTATE_GAME_OVER, 0,
       {EVT_PLAY_OVER, EVT_GAME_OVER}},
      {"third out: the right fielder walks off", 0, 3, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, PLAYSTATE_SCENE_ENDED, 17,
       {EVT_PLAY_OVER, EVT_HALF_INNING_OVER}},
      {"Ziv Azuz", 0, 1, 3, true, 2.0f, 0, 2, 0, 0, 0, 0, 0, 0, PLAYSTATE_PLAY_OVER, 0, {EVT_PLAY_OVER}},
      {"batter stayed at the plate", 0, 1, 0, true, 0.2f, 0, 0, 0, 0, 0, 0, 0, 0, PLAYSTATE_NEXT_BATTER, 36,
       {EVT_PLAY_OVER}},
      {"no batter-runner: stayed", 0, 1, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, PLAYSTATE_NEXT_BATTER, 36, {EVT_PLAY_OVER}},
      {"quick play: stayed goes to 8", 0, 1, 0, true, 0.0f, 0, 0, 0, 1, 0, 0, 0, 0, PLAYSTATE_RESET, 0, {EVT_PLAY_OVER}},
      {"quick play in first person: 5", 0, 1, 0, true, 0.0f, 0, 0, 0, 1, 1, 0, 0, 0, PLAYSTATE_NEXT_BATTER, 36,
       {EVT_PLAY_OVER}},
      {"batter ran", 0, 1, 0, true, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, PLAYSTATE_PLAY_OVER, 36, {EVT_PLAY_OVER}},
      {"batter out at the plate", 0, 1, 0, true, 0.0f, 1, 0, 0, 0, 0, 0, 0, 0, PLAYSTATE_PLAY_OVER, 36, {EVT_PLAY_OVER}},
      {"batter awarded first", 0, 1, 0, true, 0.0f, 0, 1, 0, 0, 0, 0, 0, 0, PLAYSTATE_PLAY_OVER, 36, {EVT_PLAY_OVER}},
      {"a runner stealing", 0, 2, 0, true, 1.0f, 0, 0, 1, 0, 0, 0, 0, 0, PLAYSTATE_NEXT_BATTER, 74, {EVT_PLAY_OVER}},
      {"an injury notice: its scene", 0, 1, 0, true, 1.0f, 0, 0, 0, 0, 0, 0, 1, 0, PLAYSTATE_NEXT_BATTER, 52,
       {EVT_PLAY_OVER}},
      {"an action replay starts", 0, 1, 0, true, 1.0f, 0, 0, 0, 0, 0, 1, 0, 1, PLAYSTATE_PLAY_OVER, 0, {EVT_PLAY_OVER}},
      {"an injury notice drops the pending replay", 0, 1, 0, true, 1.0f, 0, 0, 0, 0, 0, 1, 1, 0, PLAYSTATE_NEXT_BATTER,
       52, {EVT_PLAY_OVER}},
      {"quick play drops the pending replay", 0, 1, 0, true, 1.0f, 0, 0, 0, 1, 0, 1, 0, 0, PLAYSTATE_RESET, 0,
       {EVT_PLAY_OVER}},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.gameOver) SetGameOver();
    gGame.outs = c.outs;
    settings->word[GAMESETTINGS_WORD_GAME_MODE] = c.gameMode;
    if (c.batter) {
      PlaceInSlot(9, CharTest_Create(1, 0, 0));
      PlayerBaserunner* r = FieldSlot_GetPlayer(9)->runner;
      r->out = c.out;
      r->progress = c.progress;
      r->destinationBase = static_cast<u8>(c.destination);
    }
    if (c.stealing) {
      // A runner on first with a steal under way.
      PlaceInSlot(10, CharTest_Create(19, 22, 0))->runner->stealFlags[1] = 1;
    }
    CutscenePlayRecord& play = Cutscene_GetPlayer()->play;
    play.firstTouch = 1;
    play.firstTouchSlot = FIELDSLOT_FIRST_BASE;
    play.catchBase = 2;
    play.catchSlot = FIELDSLOT_SHORTSTOP;
    SetQuickPlay(options, c.quick, c.firstPerson);
    if (c.replayPending) ActionReplay_SetTestPending();
    static Player injured{};  // a hurt player off the field: class 1 needs no draw
    HUD_PostInjuryNotice("Injured", "", c.injury ? &injured : nullptr, 0, 1);
    gGame.keepCount = 1;
    EnterState(PLAYSTATE_THROW);
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    Replay_StartRecording();
    Replay_RecordFrame();
    StandIn_ClearLog();
    Game_EndPlay();
    EXPECT_EQ(Replay_IsRecording(), 0) << c.what << ": every end of a play stops recording";
    // The game over kills the ball; other ends leave it alone.
    EXPECT_EQ(gBall.state, c.gameOver ? BALL_STATE_DEAD : BALL_STATE_IN_FLIGHT) << c.what;
    EXPECT_EQ(gGame.requestedPlayState, c.request) << c.what;
    EXPECT_EQ(Cutscene_GetPending(), c.scene) << c.what;
    EXPECT_EQ(Codes(), c.events) << c.what;
    const bool swipe = AppDir_GetRequestedMode(&gAppDirector) == APPDIR_MODE_SWIPE;
    EXPECT_EQ(swipe ? 1 : 0, c.replayStarts) << c.what;
    EXPECT_EQ(gGame.keepCount, 0) << c.what;
  }
}

TEST_F(PlayStateTest, HitBatsmanWaitsBeforeTheBatterStartsForFirst) {
  // With quick play no scene follows: the runners take their awards at once.
  SetQuickPlay(options, 1, 0);
  gGame.zoneCode = 12;
  gBall.hitByPitch = 1;
  CharBody* batter = CharTest_Create(2, 0, 0);
  PlaceInSlot(9, batter)->runner->destinationBase = 1;  // awarded first
  // A runner on second, off his base: put back on it.
  Player* second = PlaceInSlot(11, CharTest_Create(18, 0, 0));
  second->character->position[0] = 80.0f;
  EnterState(PLAYSTATE_PITCH_RESULT);
  gGame.timeInState = 0.89f;
  Play(1);
  EXPECT_EQ(batter->actionState, 2);
  EXPECT_TRUE(events().empty());
  gGame.timeInState = 0.9f;
  Play(1);
  EXPECT_EQ(batter->actionState, 11) << "on his way to first";
  EXPECT_EQ(Codes(), (std::vector<u8>{EVT_PLAY_OVER}));
  // Runners placed on their bases and moved to their awards.
  EXPECT_EQ(Cutscene_GetPending(), 0);
  EXPECT_EQ(second->runner->baseOn, 2);
  EXPECT_FLOAT_EQ(second->character->position[0], 90.0f);
  EXPECT_EQ(FieldSlot_GetPlayer(9)->runner->lastBase, 1);
  EXPECT_EQ(FieldSlot_GetPlayer(9)->runner->baseOn, 1);
  // With the presentation on, the hit batsman's scene comes first and the
  // runners take their awards when it starts.
  SetUp();
  gGame.zoneCode = 12;
  gBall.hitByPitch = 1;
  PlaceInSlot(9, CharTest_Create(2, 0, 0))->runner->destinationBase = 1;
  second = PlaceInSlot(11, CharTest_Create(18, 0, 0));
  second->character->position[0] = 80.0f;
  EnterState(PLAYSTATE_PITCH_RESULT);
  gGame.timeInState = 0.9f;
  Play(1);
  EXPECT_EQ(Cutscene_GetPending(), 58);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_AFTER_PLAY_SCENE);
  EXPECT_FLOAT_EQ(second->character->position[0], 80.0f) << "not yet";
  gBall.hitByPitch = 0;
}

TEST_F(PlayStateTest, GameOverWhilePitcherIsSetEndsThePlayAfterTwoAndAHalfSeconds) {
  SetGameOver();
  EnterState(PLAYSTATE_PITCHER_SET);
  Game_RequestPlayState(PLAYSTATE_PITCHER_SET);  // dropped; the mark is unset at the entry
  gGame.timeInState = 1.0f;
  Play(1);  // the mark is taken: 1.0 s
  EXPECT_TRUE(events().empty());
  gGame.timeInState = 3.5f;
  Play(1);
  EXPECT_TRUE(events().empty()) << "not past the mark + 2.5";
  gGame.timeInState = 3.51f;
  Play(1);
  EXPECT_EQ(Codes(), (std::vector<u8>{EVT_PLAY_OVER, EVT_GAME_OVER}));
}

TEST_F(PlayStateTest, TheThirdOutLeadsThroughTheHalfInningsEndToTheChange) {
  // Three outs: a fielder's walk off the field plays, state 3 waits for it,
  // and its end asks for the change with the next inning's scene; with
  // fewer outs nothing of the kind.
  for (i32 outs : {1, 3}) {
    SetUp();
    gGame.outs = outs;
    EnterState(PLAYSTATE_THROW);
    Game_EndPlay();
    if (outs < 3) {
      EXPECT_NE(gGame.requestedPlayState, PLAYSTATE_SCENE_ENDED);
      continue;
    }
    EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_SCENE_ENDED);
    EXPECT_EQ(Cutscene_GetPending(), 17) << "nobody near a dugout: the right fielder";
    Game_ApplyPlayState();
    Play(1);
    EXPECT_EQ(gGame.requestedPlayState, 0) << "the scene is still to come";
    gAppDirector.current = APPDIR_MODE_CUTSCENE2;
    Cutscene_StartPending();
    Cutscene_Update();
    EXPECT_EQ(gGame.requestedPlayState, 0) << "the walk off plays";
    // A button skips the rest of it.
    Cutscene_SetSkipFlag();
    Cutscene_Update();
    EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_HALF_CHANGE);
    EXPECT_EQ(Cutscene_GetPending(), 6) << "the start of the next inning";
  }
}

TEST_F(PlayStateTest, ReadyForPitchIsNotRequestedBetweenHalfInnings) {
  struct Case {
    u8 current, requested;
    u8 expected;
  };
  const Case cases[] = {
      {PLAYSTATE_PITCH_RESULT, 0, PLAYSTATE_RESET},
      {PLAYSTATE_RESET, 0, 0},
      {PLAYSTATE_HALF_START, 0, 0},
      {PLAYSTATE_HALF_CHANGE, 0, 0},
      {PLAYSTATE_GAME_OVER, 0, 0},
      {PLAYSTATE_BALL_HELD, PLAYSTATE_HALF_CHANGE, PLAYSTATE_HALF_CHANGE},
      {PLAYSTATE_BALL_HELD, PLAYSTATE_PLAY_OVER, PLAYSTATE_RESET},
  };
  for (const Case& c : cases) {
    EnterState(c.current);
    gGame.requestedPlayState = c.requested;
    Game_RequestReadyForPitch();
    EXPECT_EQ(gGame.requestedPlayState, c.expected) << int(c.current) << " / " << int(c.requested);
  }
}

}  // namespace
