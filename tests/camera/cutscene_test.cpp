// The cut-scene player: starting a scene and running it update by update
// (its events, a skip, a bad script), the listener's notes of the play, what
// follows each finished scene, and the scenes' preparation.
#include "cutscene_fixture.h"
#include "frontend/pregame.h"
#include "hud/hud_pause.h"
#include "game/ball.h"

namespace {

// A scene starts in two steps: Cutscene_StartPending asks for the CUTSCENE2 mode, and
// Cutscene_Update starts the script once that mode is current. The start, cue and end events carry
// the script first and the scene second.
TEST_F(CutsceneTest, AStartedSceneAnnouncesItselfAndEndsWhenItsScriptDoes) {
  Cutscene_SetPending(63);  // the mound visit: script 172
  gAppDirector.current = APPDIR_MODE_GAME;
  Cutscene_StartPending();
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_CUTSCENE2);
  Cutscene_Update();
  EXPECT_TRUE(scenes().empty()) << "nothing runs outside CUTSCENE2";
  gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
  Update();
  EXPECT_EQ(scenes(), (std::vector<Posted>{{EVT_CUTSCENE_START, 172, 63}}));
  EXPECT_EQ(Cutscene_IsPlaying(), 1);
  EXPECT_EQ(Cutscene_GetCurrentNumber(), 63);
  // UpdateToEnd gives up after 2000 updates, so a scene that hangs fails on the checks below
  // instead of blocking the run.
  const int updates = UpdateToEnd();
  EXPECT_GT(updates, 60) << "the mound visit's script plays for seconds";
  EXPECT_EQ(scenes(), (std::vector<Posted>{{EVT_CUTSCENE_START, 172, 63}, {EVT_CUTSCENE_CUE, 172, 63},
                                           {EVT_CUTSCENE_LATE_CUE, 172, 63}, {EVT_CUTSCENE_END, 172, 63}}));
  EXPECT_EQ(gPlayState.ballFielder, -1) << "the fielder playing the ball lets it go";
  EXPECT_EQ(Cutscene_GetLastEnded(), 63);
  EXPECT_EQ(Cutscene_IsPlaying(), 0);
  EXPECT_EQ(Cutscene_GetCurrentNumber(), 0);
  EXPECT_EQ(Player_().script, -1);
  // The mound visit is followed by the pitch: play state 8 in GAME.
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_RESET);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAME);
}

// A scene with no script goes straight to its finish: it posts no start or end event, yet it
// counts as the last one ended and its follow-up is carried out. A mode of 0 in a row means that
// none was requested, because another scene comes next.
TEST_F(CutsceneTest, ScenesWithoutAScriptFinishAtOnce) {
  struct Case {
    const char* what;
    i32 scene;
    u8 request;
    i32 next;  // pending afterwards
    u8 mode;
  };
  const Case cases[] = {
      {"nothing pending: back to GAME", 0, 0, 0, APPDIR_MODE_GAME},
      {"5", 5, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"7", 7, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"8", 8, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"59", 59, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"an id past the table", 77, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"an out at first caught by the left fielder", 45, PLAYSTATE_PITCHER_SCENE, 3, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Play_().catchSlot = FIELDSLOT_LEFT_FIELD;
    Play_().outSlot = FIELDSLOT_BATTER;
    // Set by hand, since Cutscene_StartPending would request CUTSCENE2 itself. This way the mode
    // checked below comes from the finish alone.
    Player_().pending = static_cast<i8>(c.scene);
    Player_().startRequest = 1;
    gAppDirector.current = APPDIR_MODE_CUTSCENE2;
    Cutscene_Update();
    EXPECT_TRUE(scenes().empty()) << c.what;
    EXPECT_EQ(Cutscene_IsPlaying(), 0) << c.what;
    EXPECT_EQ(Cutscene_GetLastEnded(), c.scene) << c.what;
    EXPECT_EQ(gGame.requestedPlayState, c.request) << c.what;
    EXPECT_EQ(Cutscene_GetPending(), c.next) << c.what;
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), c.mode) << c.what;
    EXPECT_EQ(Player_().startRequest, 0u) << c.what;
    // The next update finds the player idle: no scene events, GAME.
    gGame.requestedPlayState = 0;
    Cutscene_SetPending(0);
    Cutscene_Update();
    EXPECT_TRUE(scenes().empty()) << c.what;
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAME) << c.what;
  }
}

TEST_F(CutsceneTest, CuesAtFrames10And300AndTheEndOnce) {
  Cutscene_SetPending(67);  // script 175
  Player_().startRequest = 1;
  ASSERT_EQ(Cutscene_Play(), 1);
  // Drops the start event, so the sizes checked below count the two cues and then the end.
  scenes().clear();
  std::vector<u32> cueFrames, lateFrames;
  for (u32 update = 0; update < 400; ++update) {
    // Read before the call, because Cutscene_RunScene moves the frame on; the number noted is that
    // of the frame on which the cue was posted.
    const u32 frame = Player_().frame;
    const size_t before = scenes().size();
    // The script's result is passed in by hand, so the scene lasts all 400 updates, past the late
    // cue at 300, however long its real script is.
    Cutscene_RunScene(CUTSCRIPT_CONTINUE);
    for (size_t i = before; i < scenes().size(); ++i) {
      if (scenes()[i].code == EVT_CUTSCENE_CUE) cueFrames.push_back(frame);
      if (scenes()[i].code == EVT_CUTSCENE_LATE_CUE) lateFrames.push_back(frame);
    }
  }
  EXPECT_EQ(cueFrames, std::vector<u32>{10});
  EXPECT_EQ(lateFrames, std::vector<u32>{300});
  EXPECT_EQ(scenes().front(), (Posted{EVT_CUTSCENE_CUE, 175, 67}));
  EXPECT_EQ(scenes().size(), 2u);
  EXPECT_EQ(Cutscene_IsPlaying(), 1);
  Cutscene_RunScene(CUTSCRIPT_END);
  EXPECT_EQ(scenes().back(), (Posted{EVT_CUTSCENE_END, 175, 67}));
  EXPECT_EQ(Cutscene_IsPlaying(), 0);
  // With the scene already over, a further end result posts nothing: the three events are the cue,
  // the late cue and one end.
  Cutscene_RunScene(CUTSCRIPT_END);
  EXPECT_EQ(scenes().size(), 3u) << "one end";
}

// A skip takes precedence over the script's result. The end event follows the skipped one within
// the same call and comes once, even if the script ends on that update too. A bad script ends the
// scene with the plain end event.
TEST_F(CutsceneTest, ASkipOrABadScriptEndsTheScene) {
  struct Case {
    const char* what;
    bool skip;
    i32 result;
    std::vector<u8> codes;
  };
  const Case cases[] = {
      {"a skip: 59 then 53 in the same update", true, CUTSCRIPT_CONTINUE, {EVT_CUTSCENE_SKIPPED, EVT_CUTSCENE_END}},
      {"a skip as the script ends", true, CUTSCRIPT_END, {EVT_CUTSCENE_SKIPPED, EVT_CUTSCENE_END}},
      {"a byte of 128 or more", false, CUTSCRIPT_BAD, {EVT_CUTSCENE_END}},
      {"still running", false, CUTSCRIPT_CONTINUE, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    Cutscene_SetPending(66);  // the pitcher's close-up: script 102
    ASSERT_EQ(Cutscene_Play(), 1) << c.what;
    Cutscene_RunScene(CUTSCRIPT_CONTINUE);
    scenes().clear();
    // Raised after Cutscene_Play, because starting a scene drops a skip that was raised earlier.
    if (c.skip) Cutscene_SetSkipFlag();
    Cutscene_RunScene(c.result);
    std::vector<u8> codes;
    for (const Posted& p : scenes()) codes.push_back(p.code);
    EXPECT_EQ(codes, c.codes) << c.what;
    if (c.skip) {
      // This event carries the scene first and 0 second, unlike the start, cue and end events.
      EXPECT_EQ(scenes().front(), (Posted{EVT_CUTSCENE_SKIPPED, 66, 0})) << c.what;
    }
    EXPECT_EQ(Cutscene_IsPlaying(), c.codes.empty() ? 1 : 0) << c.what;
    EXPECT_EQ(Cutscene_GetSkipFlag(), 0) << c.what << ": cleared after the finish";
  }
}

// The skip is raised while nothing plays, and the scene must still run to its own end. Starting a
// scene therefore has to clear the flag, or a button pressed too early would cut the next scene
// off.
TEST_F(CutsceneTest, StartingAScenePutsThePresentationModeAndTheSkipBack) {
  Cutscene_SetSkipFlag();
  Cutscene_SetPending(63);
  UpdateToEnd();
  EXPECT_EQ(HUD_GetSavedMode(), APPDIR_MODE_CUTSCENE2);
  EXPECT_EQ(Player_().presentationMode, APPDIR_MODE_CUTSCENE2);
  ASSERT_FALSE(scenes().empty());
  EXPECT_EQ(scenes().back(), (Posted{EVT_CUTSCENE_END, 172, 63}));
  for (const Posted& p : scenes())
    EXPECT_NE(p.code, EVT_CUTSCENE_SKIPPED) << "a skip before the start does not end the scene";
  // Play state 8 gives the pause's close GAME again, not the null mode.
  Cutscene_ClearPresentationMode();
  EXPECT_EQ(HUD_GetSavedMode(), APPDIR_MODE_GAME);
  EXPECT_EQ(Player_().presentationMode, APPDIR_MODE_GAME);
}

// Cutscene_StartScene4 requests the mode itself, so no call of Cutscene_StartPending is needed to
// leave GAME.
TEST_F(CutsceneTest, Scene4IsAskedForAtOnce) {
  gAppDirector.current = APPDIR_MODE_GAME;
  Cutscene_StartScene4();
  EXPECT_EQ(Cutscene_GetPending(), 4);
  EXPECT_EQ(Player_().gameOver, 1u);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_CUTSCENE2);
  // Set after the scene was asked for, yet it still counts: the script is chosen at the first
  // update, and three outs in an ordinary game give 176.
  gGame.outs = 3;
  // The figures do not move here, so the scene waits on them: it is
  // skipped, as a button would.
  Update();
  Cutscene_SetSkipFlag();
  Update();
  EXPECT_EQ(scenes().front(), (Posted{EVT_CUTSCENE_START, 176, 4}));  // an ordinary game's third out, home on the right
  EXPECT_EQ(Player_().gameOver, 0u);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL);
}

// The events are posted directly, so no ball or runner has to move. The expectations build on one
// another: a single play record collects everything until Cutscene_ResetPlayRecord, so the order
// of the posts matters.
TEST_F(CutsceneTest, TheListenerNotesThePlay) {
  // The first fielder to the ball counts once per play.
  Event_Post(EVT_BALL_CAUGHT, FIELDSLOT_SHORTSTOP, 0);
  Event_Post(EVT_BALL_CAUGHT, FIELDSLOT_FIRST_BASE, 0);
  EXPECT_EQ(Play_().firstTouch, 1u);
  EXPECT_EQ(Play_().firstTouchSlot, static_cast<u32>(FIELDSLOT_SHORTSTOP));
  // A catch at a base counts until an out is recorded; only plain outs
  // (forced, tagged) are recorded, with the batting side's player's slot.
  Event_Post(EVT_OUT_AT_BASE, 2, FIELDSLOT_SHORTSTOP);
  // The out event names a position, here 4, and the listener records the slot of the batting
  // side's player there. The runner must therefore stand in his slot before the event is posted.
  Player* runner = Visitor(4);
  FieldSlot_SetPlayer(FIELDSLOT_RUNNER_FIRST, runner);
  Event_Post(EVT_PLAYER_OUT, 4, OUT_STRIKEOUT);
  EXPECT_EQ(Play_().outRecorded, 0u) << "a strikeout";
  Event_Post(EVT_PLAYER_OUT, 4, OUT_FORCED);
  EXPECT_EQ(Play_().outRecorded, 1u);
  EXPECT_EQ(Play_().outSlot, static_cast<u32>(FIELDSLOT_RUNNER_FIRST));
  // Posted after the out, so the earlier catch stands: base 2 and the shortstop, not base 1 and
  // the first baseman.
  Event_Post(EVT_OUT_AT_BASE, 1, FIELDSLOT_FIRST_BASE);
  EXPECT_EQ(Play_().catchBase, 2u);
  EXPECT_EQ(Play_().catchSlot, static_cast<u32>(FIELDSLOT_SHORTSTOP));
  Event_Post(EVT_BALL_CALL, 1, 0);
  EXPECT_EQ(Play_().ballInPlay, 0u) << "a foul";
  Event_Post(EVT_BALL_CALL, 0, 0);
  Event_Post(49, 0, 0);
  Event_Post(120, 0, 0);
  EXPECT_EQ(Play_().ballInPlay, 1u);
  EXPECT_EQ(Play_().pickOff, 1u);
  EXPECT_EQ(Play_().batterReaction, 1u);
  // The next pitch starts a new record with its outs.
  gGame.outs = 2;
  // The reset copies the current outs into the record and frees the first touch, so the next
  // fielder to reach the ball is noted again.
  Cutscene_ResetPlayRecord();
  EXPECT_EQ(Play_().firstTouch, 0u);
  EXPECT_EQ(Play_().outsAtSetup, 2u);
  Event_Post(EVT_BALL_CAUGHT, FIELDSLOT_LEFT_FIELD, 0);
  EXPECT_EQ(Play_().firstTouchSlot, static_cast<u32>(FIELDSLOT_LEFT_FIELD));
}

// The kind comes from the request bits together with the slot the new player stands in. With bits
// 1 and 2 both set, the pitcher's slot gives a new pitcher and the batter's slot a pinch hitter;
// bit 1 with a runner's slot records nothing. The slot must be filled before the event is posted.
TEST_F(CutsceneTest, TheListenerKeepsLineupChangesWorthAScene) {
  struct Case {
    const char* what;
    u32 bits;
    i32 side, position, slot;  // the new player at the position stands in the slot
    u32 kind;
  };
  const Case cases[] = {
      {"a new pitcher", 2 | 1, 1, 1, FIELDSLOT_PITCHER, CUTSCENE_SUB_PITCHER},
      {"a pinch hitter (with a new pitcher's bit)", 2 | 1, 0, 3, FIELDSLOT_BATTER, CUTSCENE_SUB_BATTER},
      {"a pinch runner", 4 | 1, 0, 5, FIELDSLOT_RUNNER_SECOND, CUTSCENE_SUB_RUNNER},
      {"a fielder", 8 | 1, 1, 7, FIELDSLOT_LEFT_FIELD, CUTSCENE_SUB_FIELDER},
      {"the batter's bit for a runner", 1, 0, 5, FIELDSLOT_RUNNER_SECOND, 0},
      {"no bits", 0, 1, 1, FIELDSLOT_PITCHER, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* player = Team_GetPlayerAtPosition(Team_Get(c.side), c.position);
    FieldSlot_SetPlayer(c.slot, player);
    gGame.presentationRequests = c.bits;
    Event_Post(EVT_LINEUP_SET, static_cast<u32>(c.side), static_cast<u32>(c.position));
    const CutsceneSubstitution& sub = Player_().substitution;
    EXPECT_EQ(sub.kind, c.kind) << c.what;
    if (c.kind != 0) {
      EXPECT_EQ(sub.position, static_cast<u32>(c.position)) << c.what;
      EXPECT_EQ(sub.side, static_cast<u32>(c.side)) << c.what;
    }
  }
  // The same position again is not a new change.
  gGame.presentationRequests = 8;
  // The kind of a batter does not fit a left fielder, so it works as a marker: if the event were
  // taken as a new change, bit 8 would turn it into CUTSCENE_SUB_FIELDER, as in the fielder row.
  Player_().substitution = CutsceneSubstitution{7, 1, CUTSCENE_SUB_BATTER, nullptr};
  Event_Post(EVT_LINEUP_SET, 1, 7);
  EXPECT_EQ(Player_().substitution.kind, CUTSCENE_SUB_BATTER);
}

// What follows each finished scene: the play state and the scene asked for
// and whether the game goes back to GAME.
TEST_F(CutsceneTest, WhatFollowsAFinishedScene) {
  enum Setup { NONE, QUICK, SKIPPED, DUEL, INNING_3, TOP_OF_SEVENTH, HUMAN_FIELDING, VISIT, FIELDER_SUB, THREE_OUTS,
               IN_STATE_2 };
  struct Case {
    const char* what;
    i32 scene;
    Setup setup;
    u8 request;
    i32 next;
    u8 mode;
  };
  // Read as a chain, the plain rows give the opening of a game: scene 1 leads to 6, 6 to 53, 53 to
  // 2, 2 to 3, and 3 requests GAME for the pitch. A mode of 0 means that none was requested, since
  // another scene follows.
  const Case cases[] = {
      {"opening, quick play", 1, QUICK, PLAYSTATE_HALF_CHANGE, 0, APPDIR_MODE_GAME},
      {"opening", 1, NONE, PLAYSTATE_HALF_CHANGE, 6, 0},
      {"opening skipped in the first", 1, SKIPPED, PLAYSTATE_CATCHER_BALL, 53, 0},
      {"opening skipped in the duel", 1, DUEL, PLAYSTATE_PITCHER_SCENE, 2, 0},
      {"pitcher's introduction", 2, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"batter's curtain call", 64, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"pitcher's close-up", 66, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"batter's introduction", 3, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"batter's introduction, a person fields", 3, HUMAN_FIELDING, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"batter's introduction, the computer visits", 3, VISIT, 0, 63, 0},
      {"batter's introduction, a fielder came in", 3, FIELDER_SUB, PLAYSTATE_CATCHER_BALL, 51, 0},
      {"end of the game", 4, NONE, 0, 0, APPDIR_MODE_GAMETOSHELL},
      {"start of the first", 6, NONE, PLAYSTATE_CATCHER_BALL, 53, 0},
      {"seventh-inning stretch in the duel", 67, DUEL, PLAYSTATE_PITCHER_SCENE, 2, 0},
      {"first baseman walks off", 9, NONE, PLAYSTATE_HALF_CHANGE, 6, 0},
      {"right fielder walks off after the top of the seventh", 17, TOP_OF_SEVENTH, PLAYSTATE_HALF_CHANGE, 67, 0},
      {"pitcher's end of inning", 61, NONE, PLAYSTATE_HALF_CHANGE, 6, 0},
      {"pop fly to short", 41, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"out at third", 47, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"strikeout", 60, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"pinch hitter", 48, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"defensive substitution", 51, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"injury, nobody to replace", 52, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"injury at the third out", 52, THREE_OUTS, PLAYSTATE_HALF_CHANGE, 6, APPDIR_MODE_GAME},
      {"defensive line-up", 53, NONE, 0, 2, 0},
      {"safe at second", 55, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"home run", 57, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"walk", 58, NONE, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"on-deck batter", 62, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"pitcher's curtain call", 65, NONE, 0, 49, 0},
      {"duel batter's outro", 68, DUEL, PLAYSTATE_PITCHER_SCENE, 3, 0},
      {"duel pitcher switch (the pitcher won)", 69, DUEL, PLAYSTATE_HALF_CHANGE, 6, 0},
      {"mound visit", 63, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"fielder jogs off (second set)", 20, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"pick-off", 70, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
      {"no scene", 0, NONE, PLAYSTATE_RESET, 0, APPDIR_MODE_GAME},
  };
  for (const Case& c : cases) {
    SetUp();
    gGame.inning = c.setup == TOP_OF_SEVENTH ? 7 : 1;
    gGame.half = 0;
    // Control 1 is the computer and 0 a person. The mound-visit row depends on a fielding side run
    // by the computer.
    for (i32 side = 0; side < 2; ++side)
      GameOptions_GetTeam(options, side)->bytes[TEAMCONTROL_CONTROL] = c.setup == HUMAN_FIELDING ? 0 : 1;
    if (c.setup == QUICK) SetQuickPlay(options, 1, 0);
    // The duel rows raise the skip as well, so the duel's opening is tested as a skipped one.
    if (c.setup == SKIPPED || c.setup == DUEL) Cutscene_SetSkipFlag();
    if (c.setup == DUEL) settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
    if (c.setup == VISIT) FieldingTeam->moundVisit = 1;
    if (c.setup == FIELDER_SUB) {
      gGame.presentationRequests = CUTSCENE_SUB_FIELDER;
      Player_().substitution = CutsceneSubstitution{7, 1, CUTSCENE_SUB_FIELDER, nullptr};
    }
    if (c.setup == THREE_OUTS) gGame.outs = 3;
    // Nothing is played: the number is written and Cutscene_OnFinished is called directly, so the
    // follow-up rests on the scene and the game's state, without a script or its events.
    Player_().scene = static_cast<u8>(c.scene);
    Cutscene_OnFinished();
    EXPECT_EQ(gGame.requestedPlayState, c.request) << c.what;
    EXPECT_EQ(Cutscene_GetPending(), c.next) << c.what;
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), c.mode) << c.what;
    EXPECT_EQ(Cutscene_GetLastEnded(), c.scene) << c.what;
    EXPECT_EQ(Player_().scene, 0) << c.what;
    if (c.setup == VISIT) {
      EXPECT_EQ(FieldingTeam->visitFlag, 1) << c.what << ": the visit is made";
    }
  }
}

TEST_F(CutsceneTest, AfterTheInningScenesMostlyTheBatterSometimesTheOnDeckBatter) {
  // Past the first inning: a draw of 20 or more in 100 introduces the
  // batter, below 20 shows the on-deck batter first.
  int batter = 0, onDeck = 0;
  for (i32 seed = 1; seed <= 200; ++seed) {
    SetUp();
    // In the first inning scene 6 goes on to the line-up, scene 53, so a later inning is needed to
    // reach the draw.
    gGame.inning = 4;
    Game_SeedRandom(seed);
    const i32 r = Game_RandomInt("CutsceneTest", 1) % 100;
    // Puts the generator back, so that Cutscene_OnFinished takes the very draw r was made from. An
    // r of 19 asks for scene 62, an r of 20 for scene 3.
    Game_SeedRandom(seed);
    Player_().scene = 6;
    Cutscene_OnFinished();
    EXPECT_EQ(Cutscene_GetPending(), r >= 20 ? 3 : 62) << seed;
    (r >= 20 ? batter : onDeck) += 1;
  }
  // With evenly spread draws, about 40 of the 200 seeds show the on-deck batter. These totals make
  // sure that both branches were reached.
  EXPECT_GT(batter, onDeck);
  EXPECT_GT(onDeck, 0);
}

// Preparing scene 62 after an inning scene steps the order back, and finishing it during a half
// change steps it forward, so the two cancel: 4 to 3 to 4. Changing one without the other would
// shift the order by a batter.
TEST_F(CutsceneTest, TheOnDeckBatterAdvancesTheOrderBetweenHalfInnings) {
  struct Case {
    u8 state;
    i32 advanced;
  };
  for (const Case& c : {Case{PLAYSTATE_HALF_CHANGE, 1}, Case{PLAYSTATE_CATCHER_BALL, 0}}) {
    SetUp();
    VisitorTeam->battingOrderIndex = 4;
    gGame.playState = c.state;
    Player_().scene = 62;
    Cutscene_OnFinished();
    EXPECT_EQ(VisitorTeam->battingOrderIndex, 4 + c.advanced) << int(c.state);
  }
  // Shown after an inning scene, it first steps the order back.
  VisitorTeam->battingOrderIndex = 4;
  Player_().finishedScene = 6;
  Cutscene_PrepareScene(62);
  EXPECT_EQ(VisitorTeam->battingOrderIndex, 3);
}

// Before the third out the home club has won at bat, so the sides change places and the winners
// take the field. With three outs the visitors in the field are the winners and stay there. The
// batter and runner get non-zero states first, so that their return to 0 can be seen.
TEST_F(CutsceneTest, TheEndOfTheGameBeforeTheThirdOutPutsTheHomeClubOnTheField) {
  for (i32 outs : {1, 3}) {
    SetUp();
    // The bottom of the ninth: the home club bats, the visitors field.
    Game_ChangeHalfInning();
    ASSERT_EQ(BattingTeam, HomeTeam);
    gGame.outs = outs;
    Player* batter = Home(5);
    FieldSlot_SetPlayer(FIELDSLOT_BATTER, batter);
    Char_SetState(batter->character, 2);
    Player* runner = Home(6);
    FieldSlot_SetPlayer(FIELDSLOT_RUNNER_SECOND, runner);
    Char_SetState(runner->character, 19);
    Cutscene_PrepareScene(4);
    EXPECT_EQ(batter->character->actionState, 0) << outs;
    EXPECT_EQ(runner->character->actionState, 0) << outs;
    if (outs == 3) {
      EXPECT_EQ(BattingTeam, HomeTeam) << "the visitors won in the field";
      continue;
    }
    EXPECT_EQ(BattingTeam, VisitorTeam);
    EXPECT_EQ(FieldingTeam, HomeTeam);
    // Checked in both directions: slot 3 must hold the home player at position 4, and that
    // player's own fieldSlot must be 3.
    for (i32 slot = 0; slot <= 8; ++slot) {
      EXPECT_EQ(FieldSlot_GetPlayer(slot), Home(slot + 1)) << slot;
      EXPECT_EQ(Home(slot + 1)->fieldSlot, slot) << slot << ": restored after the looks";
    }
    // These slots must be emptied too, or the home batter and runner would stand both there and in
    // the field.
    for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
      EXPECT_EQ(FieldSlot_GetPlayer(slot), nullptr) << slot;
    EXPECT_EQ(Visitor(4)->fieldSlot, -1);
    EXPECT_EQ(Visitor(4)->character->actionState, 0);
  }
}

// The home club leads 1-0 in the bottom of the ninth, so a batter hit by the pitch ends the game.
// Cutscene_PrepareScene returns the scene to play, which can differ from the one passed in: here 4
// in place of 58. The same score without the hit keeps 58.
TEST_F(CutsceneTest, AWalkOffHitBatsmanPlaysTheEndOfTheGameInstead) {
  gGame.inning = 9;
  gGame.half = 1;
  GStats_GetTeamBlock(1)->inning = 1;
  GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = 1;
  gBall.hitByPitch = 1;
  EXPECT_EQ(Cutscene_PrepareScene(58), 4);
  EXPECT_EQ(Player_().gameOver, 1u);
  gBall.hitByPitch = 0;
  EXPECT_EQ(Cutscene_PrepareScene(58), 58) << "not hit: the walk's scene";
}

TEST_F(CutsceneTest, TheInjuredPlayerPlaysHisMotionAndHandsOverTheBall) {
  struct Case {
    i32 position;
    u16 motion;
    i32 ballTo;  // slot
  };
  // A hurt pitcher gives the ball to the catcher, and the hurt shortstop gives it to the pitcher.
  // A motion of 0 falls back to 697, while 382 is played as given. The stored motion is cleared
  // once used, so it does not carry over to a later injury.
  for (const Case& c : {Case{1, 382, FIELDSLOT_CATCHER}, Case{6, 0, FIELDSLOT_PITCHER}}) {
    SetUp();
    Player* hurt = Home(c.position);
    Player_TakeBall(hurt, Ball_GetGameBall());
    Player_().injuredPlayer = hurt;
    Player_().injuryMotion = c.motion;
    Cutscene_PrepareScene(52);
    EXPECT_EQ(hurt->character->motionId, c.motion != 0 ? c.motion : 697) << c.position;
    EXPECT_EQ(Player_().injuryMotion, 0) << c.position;
    EXPECT_EQ(Ball_GetHolder(Ball_GetGameBall()), FieldSlot_GetPlayer(c.ballTo)) << c.position;
  }
}

}  // namespace
