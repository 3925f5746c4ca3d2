// The pause mode: the frame a pause opens on, the attract demo, the input
// delay, the close and the checks for pulled controllers.
#include <vector>

#include "save/card.h"
#include "camera/camera.h"
#include "camera/replay.h"
#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/menus.h"
#include "frontend/screen_pads.h"
#include "hud/hud_pause.h"
#include "hud_fixture.h"
#include "input/pad.h"
#include "online/challenge.h"
#include "online/online.h"
#include "online/online_pause.h"
#include "screens/screen_handlers.h"

namespace {

// The listener is a plain function without access to the fixture, so the codes it receives are
// gathered at file scope and cleared in SetUp.
std::vector<u8> sClosed;
void OnPauseEvent(const EventMessage* m) { sClosed.push_back(m->code); }

// The common start is a running game with four connected pads, all held by people. The away side
// has pad 0 and the home side pad 1, so a test changes only what its case is about.
class HudPauseTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    gHudPause = HudPauseWords{};
    gHudWords.pauseInputDelay = 30;
    gAppDirector.current = APPDIR_MODE_GAME;
    gAppDirector.requested = 0;
    Replay_ClearAvailable();
    Online_SetConnectionLost(0);
    Online_GetChallenge()->challenger = static_cast<u8>(0);
    for (int slot = 0; slot < 4; ++slot) {
      PadSlot* pad = Pad_GetSlot(slot);
      pad->flags = PAD_FLAG_CONNECTED;
      // The PADSLOT_WORD_ numbers are one higher than the index into shared, hence the - 1. A
      // control word of 0 stands for a person; a pulled pad with another value causes no pause.
      pad->shared[PADSLOT_WORD_CONTROL - 1] = pad->shared[PADSLOT_WORD_CONTROL_COPY - 1] = 0;
      pad->current.pressed[PAD_BUTTON_START] = 0;
    }
    homeIndex_ = Settings()->word[GAMESETTINGS_WORD_HOME_INDEX];
    Settings()->word[GAMESETTINGS_WORD_HOME_INDEX] = 1;  // the second team entry is the home side's
    Settings()->word[GAMESETTINGS_WORD_TEAM0_PAD] = 0;
    Settings()->word[GAMESETTINGS_WORD_TEAM1_PAD] = 1;
    Settings()->word[GAMESETTINGS_WORD_TEAM0_CONTROL] = Settings()->word[GAMESETTINGS_WORD_TEAM1_CONTROL] = 0;
    // The pregame record has controller numbers of its own beside the shell's pad words. Both are
    // set to the same pads, so it makes no difference which of them the code under test reads.
    SetPregameController(0, 0);
    SetPregameController(1, 1);
    sClosed.clear();
    // The list of codes ends with 0, and being static it stays valid after SetUp returns.
    static const u8 kCodes[] = {EVT_PAUSE_CLOSED, 0};
    Event_RegisterListener(&listener_, "pause test", OnPauseEvent, kCodes);
  }
  void TearDown() override {
    for (int slot = 0; slot < 4; ++slot) Pad_GetSlot(slot)->flags = 0;
    Online_SetConnectionLost(0);
    Settings()->word[GAMESETTINGS_WORD_HOME_INDEX] = homeIndex_;
    SetMode(2);
    HudTest::TearDown();
  }
  static GameSettings* Settings() { return Shell_GetGameSettings(); }
  static void SetPregameController(i32 side, i32 controller) {
    WriteLE32(Pregame_GetSettings() + (side ? PREGAME_OFFSET_HOME_CONTROLLER : PREGAME_OFFSET_AWAY_CONTROLLER),
              static_cast<u32>(controller));
  }
  static u8 Requested() { return AppDir_GetRequestedMode(&gAppDirector); }
  // Each call counts for one frame. A delay of 3 therefore holds the check back for two steps and
  // lets it act on the third.
  static void StepChecks(int steps) {
    for (int i = 0; i < steps; ++i) HUD_CheckControllers();
  }
  EventListener listener_{};
  i32 homeIndex_ = 0;
};

// The order of the rows shows which condition wins. A pulled controller, a lost connection or a
// pending warning beats the rest, then comes the duel, and after that the play state, the side's
// control word, online play and the replay choose the page.
TEST_F(HudPauseTest, ThePauseFrameFollowsTheTable) {
  struct Case {
    const char* what;
    u8 mode;        // pregame game mode (6 online)
    i32 kind;       // GameSettings game mode (3 Ziv Azuz)
    u8 removed;     // controller removed
    u8 lost;        // online connection lost
    u8 warning;     // a sportsmanship warning pending
    int replay;
    u8 state;
    // A control word of 1 between pitches leads to Pause3_Menu, the page that a ball in play gives
    // as well, or to Pause4_Menu when a replay is available.
    i32 control;    // the pause side's team-select control word
    u16 menu;
  };
  const Case cases[] = {
      {"pulled controller", 2, 0, 1, 0, 0, 1, PLAYSTATE_PITCH_SETUP, 0, SYM_Pause_ControllerPulled_Menu},
      {"connection lost", 6, 0, 0, 1, 0, 0, PLAYSTATE_PITCH_SETUP, 0, SYM_Pause_ControllerPulled_Menu},
      {"warning pending", 6, 0, 0, 0, 1, 0, PLAYSTATE_RESET, 0, SYM_Pause_ControllerPulled_Menu},
      {"duel with replay", 2, 3, 0, 0, 0, 1, PLAYSTATE_PITCH_SETUP, 0, SYM_Pause_Dual1},
      {"duel without", 2, 3, 0, 0, 0, 0, PLAYSTATE_PITCH_SETUP, 0, SYM_Dual_Pause2},
      {"state 8, replay", 2, 0, 0, 0, 0, 1, PLAYSTATE_RESET, 0, SYM_Pause2_Replay_Menu},
      {"state 10", 2, 0, 0, 0, 0, 0, PLAYSTATE_PITCH_SETUP, 0, SYM_Pause2_Menu},
      {"state 11 online", 6, 0, 0, 0, 0, 0, PLAYSTATE_PITCHER_SET, 0, SYM_Ps2Network_Pause2_Menu},
      {"state 11 online, replay", 6, 0, 0, 0, 0, 1, PLAYSTATE_PITCHER_SET, 0, SYM_Ps2Network_Pause2_Replay_Menu},
      {"control word 1", 2, 0, 0, 0, 0, 0, PLAYSTATE_PITCH_SETUP, 1, SYM_Pause3_Menu},
      {"control word 1, replay", 2, 0, 0, 0, 0, 1, PLAYSTATE_PITCH_SETUP, 1, SYM_Pause4_Menu},
      {"ball in play", 2, 0, 0, 0, 0, 0, PLAYSTATE_LANDED_FAIR, 0, SYM_Pause3_Menu},
      {"ball in play online, replay", 6, 0, 0, 0, 0, 1, PLAYSTATE_LANDED_FAIR, 0, SYM_Ps2Network_Pause4_Menu},
      {"ball in play online", 6, 0, 0, 0, 0, 0, PLAYSTATE_BALL_IN_FLIGHT, 0, SYM_Ps2Network_Pause3_Menu},
  };
  for (const Case& c : cases) {
    SetMode(c.mode);
    SetKind(c.kind);
    gHud.controllerRemoved = c.removed;
    Online_SetConnectionLost(c.lost);
    gHudPause.warningPending = c.warning;
    if (c.replay)
      Replay_SetAvailable();
    else
      Replay_ClearAvailable();
    gGame.playState = c.state;
    // Controller 1 makes the home side the pause side, so it is the second team's control word
    // that the choice depends on.
    HUD_SetPauseController(1);  // the home side's controller
    Settings()->word[GAMESETTINGS_WORD_TEAM1_CONTROL] = c.control;
    EXPECT_EQ(HUD_ChoosePauseFrame(), c.menu) << c.what;
    Settings()->word[GAMESETTINGS_WORD_TEAM1_CONTROL] = 0;
  }
}

// Opening gives a delay of 10 offline and 30 online. The delay starts at 0 here, so the value
// found afterwards was set by the call.
TEST_F(HudPauseTest, OpeningEntersPauseWithTheDelayOfTheGameMode) {
  struct Case {
    u8 mode;
    i32 delay;
  };
  for (const Case c : {Case{2, 10}, Case{6, 30}}) {
    SetMode(c.mode);
    gHudWords.pauseInputDelay = 0;
    gHud.replayAsked = 1;
    gGame.paused = 0;
    gGame.playState = PLAYSTATE_PITCH_SETUP;
    EXPECT_EQ(HUD_OpenPauseMenu(1, 0), 1);
    EXPECT_EQ(Requested(), APPDIR_MODE_PAUSE);
    EXPECT_EQ(gGame.paused, 1);
    EXPECT_EQ(gHudWords.pauseInputDelay, c.delay) << int(c.mode);
    EXPECT_EQ(gHud.replayAsked, 0);
    // Controller 1 is the home side's pad, which is how the pause side becomes 1 as well.
    EXPECT_EQ(HUD_GetPauseController(), 1);
    EXPECT_EQ(HUD_GetPauseSide(), 1);
  }
}

// The demo has nothing to pause: the call asks for the way back to the shell and the paused flag
// stays at 0.
TEST_F(HudPauseTest, PausingTheAttractDemoLeavesTheGame) {
  SetMode(HUD_MODE_DEMO);
  HUD_OpenPauseMenu(0, 0);
  EXPECT_EQ(Requested(), APPDIR_MODE_GAMETOSHELL);
  EXPECT_EQ(gGame.paused, 0);
}

// The step finds the mark of an open dialog but no dialog, so it clears the mark and starts the
// delay again at 10 before counting down. The result is 9, where a plain countdown from 3 would
// give 2.
TEST_F(HudPauseTest, TheDelayRestartsWhenADialogHasClosed) {
  gHudWords.pauseInputDelay = 3;
  gHudPause.dialogOpen = 1;  // a dialog was open during the pause; none is now
  HUD_PauseInput(0.0f);
  EXPECT_EQ(gHudPause.dialogOpen, 0);
  EXPECT_EQ(gHudWords.pauseInputDelay, 9) << "10, less this step";
}

// The saved menu decides how far the saved mode is trusted. From the HUD the close returns to the
// saved mode, while from a sub-page such as the lineups it goes to GAME although TRAXA was saved.
// A cut-scene that is current or already requested is left alone.
TEST_F(HudPauseTest, TheCloseRestoresThePadsAndReturnsToTheSavedMode) {
  struct Case {
    const char* what;
    u8 current;
    u8 requested;
    u8 savedMode;
    u16 savedMenu;
    u8 expectRequested;
    i32 paused;
  };
  const Case cases[] = {
      {"back to the game", APPDIR_MODE_PAUSE, 0, APPDIR_MODE_GAME, SYM_HUD_Menu, APPDIR_MODE_GAME, 0},
      {"back to a replay", APPDIR_MODE_PAUSE, 0, APPDIR_MODE_INSTANTREPLAY2, SYM_HUD_Menu, APPDIR_MODE_INSTANTREPLAY2, 0},
      {"a sub-page returns to GAME", APPDIR_MODE_PAUSE, 0, APPDIR_MODE_TRAXA, SYM_Lineups_Menu, APPDIR_MODE_GAME, 0},
      {"pause in pause", APPDIR_MODE_PAUSE, 0, APPDIR_MODE_PAUSE, SYM_Pause2_Menu, APPDIR_MODE_PAUSE, 1},
      {"cut-scene current", APPDIR_MODE_CUTSCENE2, 0, APPDIR_MODE_GAME, 0, 0, 0},
      {"cut-scene requested", APPDIR_MODE_PAUSE, APPDIR_MODE_CUTSCENE2, APPDIR_MODE_GAME, 0, APPDIR_MODE_CUTSCENE2, 0},
  };
  for (const Case& c : cases) {
    sClosed.clear();
    StandIn_ClearLog();
    SaveGame_ClearDirty();
    for (int slot = 0; slot < 4; ++slot) {
      // All pads get the same control word but different copies, so finding the slot's own number
      // afterwards proves that each pad was restored from its own copy.
      Pad_GetSlot(slot)->shared[PADSLOT_WORD_CONTROL - 1] = 7;
      Pad_GetSlot(slot)->shared[PADSLOT_WORD_CONTROL_COPY - 1] = static_cast<u32>(slot);
    }
    gAppDirector.current = c.current;
    gAppDirector.requested = c.requested;
    HUD_SetSavedMode(c.savedMode);
    HUD_SetSavedMenu(c.savedMenu);
    HUD_SetPauseController(2);
    gHud.closePauseRequest = 1;
    gHudPause.localSide = 1;
    gGame.paused = 1;
    EXPECT_EQ(HUD_CloseIfRequested(), 1) << c.what;
    for (int slot = 0; slot < 4; ++slot)
      EXPECT_EQ(Pad_GetSlot(slot)->shared[PADSLOT_WORD_CONTROL - 1], static_cast<u32>(slot)) << c.what;
    EXPECT_EQ(Requested(), c.expectRequested) << c.what;
    EXPECT_EQ(gGame.paused, c.paused) << c.what;
    // The owner is released to 4, one past the last pad slot, when the game goes on or was the
    // saved mode. A return to the replay or to an outer pause keeps controller 2.
    EXPECT_EQ(HUD_GetPauseController(), c.expectRequested == APPDIR_MODE_GAME || c.savedMode == APPDIR_MODE_GAME ? 4 : 2)
        << c.what;
    EXPECT_EQ(sClosed, std::vector<u8>{EVT_PAUSE_CLOSED}) << c.what;
    EXPECT_EQ(SaveGame_IsDirty(), 1) << c.what;
    // The saved mode and menu go back to their defaults, so a later close does not return to where
    // this pause came from.
    EXPECT_EQ(HUD_GetSavedMode(), APPDIR_MODE_GAME) << c.what;
    EXPECT_EQ(HUD_GetSavedMenu(), 0) << c.what;
    EXPECT_EQ(gHud.closePauseRequest, 0);
    EXPECT_EQ(gHudPause.localSide, 0);
    EXPECT_EQ(gHudWords.pauseInputDelay, 10);
  }
  // The request was used up by the last close, so asking again does nothing and returns 0.
  EXPECT_EQ(HUD_CloseIfRequested(), 0) << "nothing asked";
}

// A pause reached from a replay, last-pitch or TRAXA view cannot resume the old play, so the close
// asks for PLAYSTATE_RESET unless a play state is already requested; the 3 in the third case is
// kept. With a last-mode word of 0 nothing is requested and the ball stays in flight.
TEST_F(HudPauseTest, AfterAViewTheCloseAsksForTheNextPitch) {
  struct Case {
    const char* what;
    i32 lastMode;   // the game's last-mode word
    u8 playState;
    u8 requested;   // play state requested before the close
    u8 expect;      // play state requested after it
  };
  const Case cases[] = {
      {"after an instant replay, between plays", APPDIR_MODE_INSTANTREPLAY2, PLAYSTATE_NEXT_BATTER, 0,
       PLAYSTATE_RESET},
      {"after the last pitch's view, a ball in the air", APPDIR_MODE_LASTPITCH, PLAYSTATE_BALL_IN_FLIGHT, 0,
       PLAYSTATE_RESET},
      {"a request decides over the state", APPDIR_MODE_TRAXA, PLAYSTATE_BALL_IN_FLIGHT, 3, 3},
      {"straight from the game", 0, PLAYSTATE_BALL_IN_FLIGHT, 0, 0},
  };
  for (const Case& c : cases) {
    gAppDirector.current = APPDIR_MODE_PAUSE;
    gAppDirector.requested = 0;
    HUD_SetSavedMode(APPDIR_MODE_GAME);
    gGame.playState = c.playState;
    gGame.requestedPlayState = c.requested;
    gGame.teamInputHold = 0;
    Game_SetLastModeWord(c.lastMode);
    EXPECT_EQ(Game_GetLastModeWord(), c.lastMode);
    HUD_ClosePauseMenu();
    EXPECT_EQ(gGame.requestedPlayState, c.expect) << c.what;
    EXPECT_EQ(Game_GetTeamInputHold(), 1) << c.what;
  }
  // The fixture does not reset these two words, so they are cleared for the tests that follow.
  gGame.requestedPlayState = 0;
  Game_SetLastModeWord(0);
}

// The masks have one bit per slot. 0xD lacks bit 1, so the home pad is out; 0xC lacks bits 0 and
// 1, and the away side is taken first. In 0xE pad 0 is out, but it is the computer's and causes no
// pause.
TEST_F(HudPauseTest, OfflineAPulledControllerPausesForItsSideAfterTheDelay) {
  struct Case {
    const char* what;
    u32 connected;  // bit per slot
    u32 computer;   // bit per slot: word 3 not 0
    i32 awayPad, homePad;
    i32 port;       // -1: no pause
  };
  const Case cases[] = {
      {"all there", 0xF, 0, 0, 1, -1},
      {"home pulled", 0xD, 0, 0, 1, 1},
      {"both pulled: the away side first", 0xC, 0, 0, 1, 0},
      {"a computer's controller", 0xE, 0x1, 0, 1, -1},
      {"no controller of its own", 0x0, 0, 4, 5, -1},
  };
  for (const Case& c : cases) {
    gHud.controllerRemoved = 0;
    gAppDirector.requested = 0;
    for (int slot = 0; slot < 4; ++slot) {
      Pad_GetSlot(slot)->flags = (c.connected >> slot) & 1 ? PAD_FLAG_CONNECTED : 0;
      Pad_GetSlot(slot)->shared[PADSLOT_WORD_CONTROL - 1] = (c.computer >> slot) & 1;
    }
    SetPregameController(0, c.awayPad);
    SetPregameController(1, c.homePad);
    // The check waits for the input delay, so after two of three steps nothing may be requested
    // yet.
    gHudWords.pauseInputDelay = 3;
    StepChecks(2);
    EXPECT_EQ(Requested(), 0) << c.what << ": waits for the delay";
    StepChecks(1);
    EXPECT_EQ(Requested(), c.port >= 0 ? APPDIR_MODE_PAUSE : 0) << c.what;
    if (c.port < 0) continue;
    EXPECT_EQ(gHud.controllerRemoved, 1) << c.what;
    EXPECT_EQ(gHud.removedPort, c.port) << c.what;
    EXPECT_EQ(HUD_GetPauseController(), c.port) << c.what;
    // The removal mark that was just set also decides the page, so the pause opens on the
    // reconnect prompt.
    EXPECT_EQ(HUD_ChoosePauseFrame(), SYM_Pause_ControllerPulled_Menu) << c.what;
  }
}

// Both consoles must pick the same side when two pads are out, so the challenger's side is asked
// first on each. With 0xC that is port 0 if this console is the challenger and port 1 if it is
// not.
TEST_F(HudPauseTest, OnlineTheChallengersOrderDecidesWhoIsPaused) {
  SetMode(HUD_MODE_ONLINE);
  struct Case {
    const char* what;
    int challenger;
    u32 connected;
    i32 port;
    // The flag is set when the pulled pad belongs to the challenger's side. In the third row only
    // the challenged side's pad is out, so the game pauses for port 0 with the flag at 0.
    u8 localFlag;
  };
  // This console plays side 0 (the stand-in's local side). Both consoles
  // ask the challenger's side first and flag a pause for it.
  const Case cases[] = {
      {"both pulled, challenger: the local side", 1, 0xC, 0, 1},
      {"both pulled, challenged: the remote side", 0, 0xC, 1, 1},
      {"only the local side pulled, challenged", 0, 0xE, 0, 0},
      {"nobody pulled", 1, 0xF, -1, 0},
  };
  // The ports in the table hold only while this console plays side 0, so the test stops here if
  // that changes.
  ASSERT_EQ(Online_GetLocalSide(), 0);
  for (const Case& c : cases) {
    gHud.controllerRemoved = 0;
    gHudPause.localSide = 0;
    gAppDirector.requested = 0;
    Online_GetChallenge()->challenger = static_cast<u8>(c.challenger);
    for (int slot = 0; slot < 4; ++slot) Pad_GetSlot(slot)->flags = (c.connected >> slot) & 1 ? PAD_FLAG_CONNECTED : 0;
    gHudWords.pauseInputDelay = 1;
    StepChecks(1);
    EXPECT_EQ(Requested(), c.port >= 0 ? APPDIR_MODE_PAUSE : 0) << c.what;
    if (c.port >= 0) {
      EXPECT_EQ(gHud.removedPort, c.port) << c.what;
    }
    EXPECT_EQ(gHudPause.localSide, c.localFlag) << c.what;
  }
  // A second pulled controller is not taken while one is marked removed.
  gAppDirector.requested = 0;
  gHudWords.pauseInputDelay = 1;
  // The pads are still all connected from the last row, and with the removal mark set the check
  // must request no pause.
  gHud.controllerRemoved = 1;
  StepChecks(1);
  EXPECT_EQ(Requested(), 0);
}

TEST_F(HudPauseTest, TheOwnerHasTheScreensInputAndTheReconnectAnswerHandsItBack) {
  Screen_SetCurrent(Screen_GetRecord());
  HUD_SetPauseController(2);
  // Pause controllers count from 0 and the screen's pads from 1, so controller 2 is pad 3. A
  // screen pad of 0 means that nobody owns the screen yet.
  EXPECT_EQ(Screen_GetControllingPad(nullptr), 3);
  HUD_SetPauseController(PAUSE_ANY_CONTROLLER);
  EXPECT_EQ(Screen_GetControllingPad(nullptr), 0) << "pad 5 is no pad: open to the first pad that claims";
  // The prompt names the pulled port, counted from 1.
  gHud.removedPort = 1;
  char text[256] = {};
  HUD_ReconnectAnswer(4, 0, text);
  EXPECT_STREQ(text, "Please reconnect the DUALSHOCK>2 analog controller to controller port 2.");
  // Offline the pause owner gets the screen back; online the returned port.
  struct Case {
    u8 mode;
    i32 pad;
    u8 forced;
  };
  // The owner is controller 0 and the pulled port is 1. Offline the screen goes to the owner, pad
  // 0 + 1 = 1, and online to the returned port, pad 1 + 1 = 2, where the forced pause is marked
  // too.
  for (const Case c : {Case{2, 1, 0}, Case{HUD_MODE_ONLINE, 2, 1}}) {
    SetMode(c.mode);
    HUD_SetPauseController(0);
    // The call above already gave the screen to its owner. It is set back to 0 so that the pad
    // read below was chosen by the answer.
    Screen_SetControllingPad(nullptr, 0);
    gHud.controllerRemoved = 1;
    gHudPause.secondRemoval = 1;
    gHudPause.onlineForcedPause = 0;
    HUD_ReconnectAnswer(3, 0, nullptr);
    EXPECT_EQ(Screen_GetControllingPad(nullptr), c.pad) << int(c.mode);
    EXPECT_EQ(gHud.controllerRemoved, 0);
    EXPECT_EQ(gHudPause.secondRemoval, 0);
    EXPECT_EQ(gHudPause.onlineForcedPause, c.forced);
  }
  Screen_SetCurrent(nullptr);
}

TEST_F(HudPauseTest, TheReconnectPromptClosesItselfAndItsAnswerKeepsThePregameLineup) {
  // Polled while the pad is out, the box stays; once it is back the box
  // closes with no answer (the removal marks wait for the answer).
  DialogBox* box = Dialog_GetBox();
  // The dialog box is shared, so its contents are kept and put back once the polling part is done.
  const DialogBox saved = *box;
  box->state = DIALOG_SHOWN;
  gHud.removedPort = 1;
  gHud.controllerRemoved = 1;
  Pad_GetSlot(1)->flags = 0;
  // A first argument of 6 is the poll made while the box is shown. It looks at the pulled port's
  // pad and only asks the box to close, so the removal mark is still 1 afterwards.
  HUD_ReconnectAnswer(6, 0, nullptr);
  EXPECT_EQ(box->state, DIALOG_SHOWN);
  Pad_GetSlot(1)->flags = PAD_FLAG_CONNECTED;
  HUD_ReconnectAnswer(6, 0, nullptr);
  EXPECT_EQ(box->state, DIALOG_CLOSE_REQUESTED);
  EXPECT_EQ(gHud.controllerRemoved, 1);
  Pad_GetSlot(1)->flags = 0;
  *box = saved;
  // Offline over the pre-game lineup screen the answer sets that screen's
  // pads again instead of handing the screen to the pause's owner.
  FlashScreen* screen = Screen_GetRecord();
  Screen_SetCurrent(screen);
  SubScreen_SetPregamePads();
  // The pad that the lineup screen chooses is read here and not written as a number, so the test
  // depends only on the answer restoring that choice.
  const i32 pad = Screen_GetControllingPad(nullptr);  // the lineup screen's own
  gHud.pauseController = 2;  // whose pad would be 3
  for (const u16 menu : {SYM_PreGameSub_Menu, SYM_PreGameSub2_Menu}) {
    screen->currentMenu = menu;
    HUD_SetPauseController(1);
    // The owner's pad must differ from the lineup's here, or the check after the answer would pass
    // even if nothing had been restored.
    ASSERT_NE(Screen_GetControllingPad(nullptr), pad);
    HUD_ReconnectAnswer(3, 0, nullptr);
    EXPECT_EQ(Screen_GetControllingPad(nullptr), pad) << menu << ": not the pause owner's";
    EXPECT_EQ(gHud.controllerRemoved, 0);
  }
  screen->currentMenu = 0;
  Screen_SetCurrent(nullptr);
}

}  // namespace
