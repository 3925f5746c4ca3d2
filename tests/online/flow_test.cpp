// The connection flow with the session manager scripted: the connection
// wait, the login's outcome, the lobby list, the game room, the closed
// session, the menu waits and the message boxes, as tables of cases
// (state and inputs, next state, dialog opened, menu asked).
#include <cstring>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "frontend/pregame.h"
#include "online/http/account.h"
#include "online/link.h"
#include "online/netstart.h"
#include "online/online_waits.h"
#include "online_fixture.h"
#include "online_flow_fixture.h"
#include "platform/memcard.h"
#include "save/memcard.h"

namespace {

using OnlineFlowSteps = OnlineFlowTest;

// Calls the flow directly, so the limits below are counted in exact steps and no real time has to
// pass.
void Steps(int n) {
  for (int i = 0; i < n; ++i) Online_FlowStep();
}

TEST_F(OnlineFlowSteps, TheConnectionWaitShowsItsProgressAtLeast110StepsAndGivesUpAfter2000) {
  struct Case {
    const char* what;
    i32 manager;        // the session manager's state throughout
    int quietSteps;     // steps after which nothing has happened yet
    i32 stateAfter;     // one step later
    DialogAnswerFn dialog;
    u16 menu;
  };
  // A manager that is ready or idle at once is still held back until the minimum: quiet for one
  // step less, then acted on. The timeout case is quiet for the full limit and gives up on the
  // step after it.
  const Case cases[] = {
      {"up at once", ONLINE_READY, FLOW_CONNECT_MIN_FRAMES - 1, FLOW_NETWORK_UP, nullptr, SYM_Online_SignIn_Menu},
      {"the manager gave up", ONLINE_IDLE, FLOW_CONNECT_MIN_FRAMES - 1, FLOW_CONNECT_WAIT, OnlineMsg_ConnectionError, 0},
      {"never up", ONLINE_LOGIN_WAIT, FLOW_CONNECT_TIMEOUT, FLOW_CONNECT_WAIT, OnlineMsg_ConnectionError, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Online_ResetFlow();
    Online_TestSetState(c.manager);
    // The connection box is open but not yet fully shown, so the flow must hold. Nothing here
    // animates the box; its state is set by hand below, and only then does the wait begin to
    // count.
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, nullptr);
    OnlineFlow* f = Online_GetFlow();
    f->flow_state = FLOW_CONNECT_SHOWN;
    Steps(1);
    EXPECT_EQ(f->flow_state, FLOW_CONNECT_SHOWN);  // not yet fully shown
    Dialog_GetBox()->state = DIALOG_SHOWN;
    Steps(1);
    ASSERT_EQ(f->flow_state, FLOW_CONNECT_WAIT);
    Steps(c.quietSteps);
    EXPECT_EQ(f->flow_state, FLOW_CONNECT_WAIT);
    EXPECT_EQ(OpenCallback(), nullptr);
    EXPECT_EQ(Online_GetLastMenuAsked(), 0);
    Steps(1);
    EXPECT_EQ(f->flow_state, c.stateAfter);
    EXPECT_EQ(OpenCallback(), c.dialog);
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menu);
    // The mark goes with the error box and is what the following steps rely on: the flow stays in
    // its wait without opening a second notice.
    EXPECT_EQ(f->connect_error_shown, c.dialog ? 1 : 0);
    if (!c.dialog) continue;
    // One notice only; its OK goes to the main menu through the closed state.
    Steps(5);
    EXPECT_EQ(OpenCallback(), c.dialog);
    EXPECT_EQ(Online_GetState(), ONLINE_IDLE);
    // In a box's callback 3 delivers an answer, here 0 for OK; elsewhere in these tests 0 opens
    // the box and 6 is one frame of it.
    OpenCallback()(3, 0, nullptr);
    EXPECT_EQ(Online_GetLastMenuAsked(), SYM_MainSel_Menu);
    EXPECT_EQ(f->flow_return_state, FLOW_CLOSED);
    *Dialog_GetBox() = DialogBox{};
    // Stands in for the main menu having been entered, which the menu wait needs before it moves
    // on to its return state. The box is emptied first because the closed state also waits for an
    // open box.
    Online_SetMenuEntered(1);
    Steps(1);
    EXPECT_EQ(f->flow_state, FLOW_CLOSED);
    // The manager is idle by now, which from the lobby would count as a lost session. The player
    // has already seen the connection error, so the drop must not be marked too.
    EXPECT_EQ(f->opponent_dropped, 0);  // no lost-connection notice after it
  }
}

TEST_F(OnlineFlowSteps, TheLoginsOutcomeIsReportedOnce) {
  struct Case {
    const char* what;
    u8 status;
    u32 word1;
    DialogAnswerFn dialog;
  };
  // Only a failed reply has its second word read as an error: 22 has a message of its own, any
  // other number, such as 5, the general one. With status 0 the same word is no error and the
  // online menu is entered.
  const Case cases[] = {
      {"logged in", 0, 42, OnlineWait_EnterOnlineMenu},
      {"error 22", LOBBY_POLL_FAILED, 22, OnlineMsg_InvalidUserName},
      {"another error", LOBBY_POLL_FAILED, 5, OnlineMsg_LoginFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Online_Reset();
    Online_ResetFlow();
    *Dialog_GetBox() = DialogBox{};
    Online_TestSetState(ONLINE_LOGIN_WAIT);
    OnlineFlow* f = Online_GetFlow();
    f->flow_state = FLOW_LOGIN_RESULT;
    Steps(3);
    EXPECT_EQ(OpenCallback(), nullptr);  // the reply has not come
    Reply(0, c.status, {0, c.word1});
    // The reply is there, but an open box holds its report back. The counter stays 0, so the
    // outcome is kept and comes one step after the box has gone.
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, nullptr);
    Steps(3);
    EXPECT_EQ(f->flow_counter, 0);  // waits for the open box
    *Dialog_GetBox() = DialogBox{};
    Steps(1);
    EXPECT_EQ(OpenCallback(), c.dialog);
    EXPECT_EQ(f->flow_counter, 1);
    *Dialog_GetBox() = DialogBox{};
    // With the counter at 1 the same reply is not reported again, even though the flow has not
    // left this state and no box is open.
    Steps(3);
    EXPECT_EQ(OpenCallback(), nullptr);
  }
}

TEST_F(OnlineFlowSteps, TheLobbyListsOutcome) {
  struct Case {
    const char* what;
    bool complete;
    i32 counter;
    i32 stateAfter;
    u16 menu;
    i32 manager;
  };
  // The counter tells who asked for the list: 1 leads on to the lobby menu, 0 to the standard
  // lobbies first. An incomplete list still asks for the menu, but the session manager starts
  // closing.
  const Case cases[] = {
      {"after the standard lobbies", true, 1, FLOW_MENU_WAIT, SYM_Online_LobbySel_Menu, ONLINE_READY},
      {"asked elsewhere", true, 0, FLOW_DEFAULT_LOBBIES, 0, ONLINE_READY},
      {"incomplete: the session closes", false, 1, FLOW_MENU_WAIT, SYM_Online_LobbySel_Menu, ONLINE_CLOSING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Online_Reset();
    Online_ResetFlow();
    Online_TestSetState(ONLINE_READY);
    // This is a copy of the flags, so the change has no effect until it is set back.
    OnlineFlags flags = Online_GetFlags();
    flags.list_complete = c.complete ? 1 : 0;
    Online_TestSetFlags(flags);
    OnlineFlow* f = Online_GetFlow();
    f->flow_state = FLOW_LOBBY_LIST_RESULT;
    f->flow_counter = c.counter;
    Steps(1);
    EXPECT_EQ(f->flow_state, c.stateAfter);
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menu);
    if (c.menu) {
      EXPECT_EQ(f->flow_return_state, FLOW_LOBBY_SELECT);
    }
    EXPECT_EQ(Online_GetState(), c.manager);
  }
  // A refused list request after the standard lobbies: the error text.
  Online_Reset();
  Online_ResetFlow();
  Online_TestSetState(ONLINE_READY);
  Online_GetFlow()->flow_state = FLOW_DEFAULT_LOBBIES;
  // The counter stands at the number of standard lobbies, so none is left to handle and the next
  // step goes straight to the list request.
  Online_GetFlow()->flow_counter = FLOW_STANDARD_LOBBIES;
  Steps(1);
  EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_ERROR);
  EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
  EXPECT_STREQ(Dialog_GetBox()->customText, "Unknown network error\n\n\n");
}

TEST_F(OnlineFlowSteps, TheChallengedSideWaitsForTheRoomAndJoinsIt) {
  struct Case {
    const char* what;
    bool roomShown;
    int joinReply;  // -1 none, 0 refused, 1 joined
    int steps;
    i32 stateAfter;
  };
  // The steps include the first one made before any join reply. With a limit of 600, the flow
  // still waits after 599 steps and is back in the lobby after 600.
  const Case cases[] = {
      {"no room within 600", false, -1, FLOW_ROOM_WAIT_FRAMES - 1, FLOW_ROOM_WAIT},
      {"no room: the lobby again", false, -1, FLOW_ROOM_WAIT_FRAMES, FLOW_IN_LOBBY},
      {"the room: joining", true, -1, 1, FLOW_ROOM_JOIN_WAIT},
      {"the join refused", true, 0, 2, FLOW_ERROR},
      {"joined", true, 1, 2, FLOW_MATCH_START},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Online_Reset();
    Online_ResetFlow();
    Online_ResetChallenge();
    *Dialog_GetBox() = DialogBox{};
    Online_TestSetState(ONLINE_READY);
    OnlineChallenge* ch = Online_GetChallenge();
    ch->challenge_pending = 1;
    ch->challenger_id = 501;
    std::snprintf(ch->game_room_name, sizeof(ch->game_room_name), "501");
    // The room list is the manager's: the rooms announced so far.
    while (Online_GetGameCount() > 0) Reply(19, 0, {static_cast<u32>(Online_GetGameId(0))});
    // The announcement is nine words: the first eight hold the room's name, the ninth its id. The
    // four bytes copied are "501" with its terminator, which must match the name noted in the
    // challenge, or the flow goes on waiting.
    if (c.roomShown) {
      std::vector<u32> words(9, 0);
      std::memcpy(words.data(), "501", 4);
      words[8] = 9001;
      Reply(18, 0, words);
    }
    OnlineFlow* f = Online_GetFlow();
    f->flow_state = FLOW_ROOM_WAIT;
    Steps(1);
    // The reply may come only after the first step, which has seen the room and gone on to the
    // join wait. The manager is put into its own join wait first, so that it takes the reply as
    // the answer to a join.
    if (c.joinReply >= 0) {
      Online_TestSetState(ONLINE_JOIN_GAME_WAIT);
      Reply(7, c.joinReply ? 0 : LOBBY_POLL_FAILED, {0, 5});
    }
    Steps(c.steps - 1);
    EXPECT_EQ(f->flow_state, c.stateAfter);
    // Only giving up on the room ends the challenge. A refused join leaves it pending even though
    // the flow is in its error state.
    EXPECT_EQ(ch->challenge_pending, c.stateAfter == FLOW_IN_LOBBY ? 0 : 1);
    if (c.stateAfter == FLOW_ERROR) {
      EXPECT_STREQ(Dialog_GetBox()->customText, "Unknown network error\n\n\n");
    }
  }
  while (Online_GetGameCount() > 0) Reply(19, 0, {static_cast<u32>(Online_GetGameId(0))});
}

TEST_F(OnlineFlowSteps, TheMatchStartsOnTheLinkWithTheSeedAndTheOpponent) {
  for (int challenger : {1, 0}) {
    for (u32 league : {0u, 1u}) {
      SCOPED_TRACE(challenger * 10 + static_cast<int>(league));
      Online_ResetFlow();
      Online_ResetChallenge();
      StandIn_ClearLog();
      Online_TestSetState(ONLINE_READY);
      OnlineChallenge* ch = Online_GetChallenge();
      ch->challenger = static_cast<u8>(challenger);
      // The opponent is the challenged id for the challenger and the challenger's id for the other
      // side. The unused one is -1, so picking the wrong field shows.
      ch->challenger_id = challenger ? -1 : 501;
      ch->challenged_id = challenger ? 502 : -1;
      ch->match_seed = 0xC0FFEEu;
      u8* pregame = Pregame_GetSettings();
      WriteLE32(pregame + PREGAME_OFFSET_REPORT_RESULT, league);
      // Neither outcome gives 3 innings, so a 3 left over afterwards means the flow did not set
      // them.
      WriteLE32(pregame + PREGAME_OFFSET_INNINGS, 3);
      Online_GetFlow()->flow_state = FLOW_MATCH_START;
      // One step has to do it all: start the link with the seed, set the opponent and the side,
      // ask for the team menu and start the voice chat.
      Steps(1);
      EXPECT_EQ(Link_IsActive(), 1);
      EXPECT_EQ(Link_GetSeed(), static_cast<i32>(0xC0FFEEu));
      EXPECT_EQ(Online_GetOpponentId(), challenger ? 502 : 501);
      EXPECT_EQ(Online_GetLocalSide(), Link_GetLocalSide());
      EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_MENU_WAIT);
      EXPECT_EQ(Online_GetFlow()->flow_return_state, FLOW_IN_MATCH);
      EXPECT_EQ(Online_GetLastMenuAsked(), SYM_TeamSelect1_Menu);
      EXPECT_EQ(ch->voice_chat_running, 1);
      // A league game takes the league's innings (the stand-in's 9); a
      // friendly one the set-up's defaults.
      const u32 innings = ReadLE32(pregame + PREGAME_OFFSET_INNINGS);
      // Puts the defaults into the same settings block, so the innings the flow chose must be read
      // before this call. The comparison then takes the defaults from the block itself.
      Shell_ResetGameSettings();
      EXPECT_EQ(innings, league ? 9u : ReadLE32(pregame + PREGAME_OFFSET_INNINGS));
      EXPECT_NE(innings, 3u);
      // The link and the voice chat outlive the flow's reset; they are ended here so the next of
      // the four combinations starts without them.
      Link_Stop();
      Online_EndVoiceChat();
    }
  }
}

TEST_F(OnlineFlowSteps, TheClosedStateAndTheLostConnection) {
  struct Case {
    const char* what;
    u8 mode;
    bool dialogOpen;
    i32 stateAfter;
    u16 menu;
  };
  // An open box keeps the flow in its closed state with no menu asked. On the way out of a game
  // the flow goes on to its menu wait, but no menu is asked for, as that mode does not allow the
  // switch.
  const Case closed[] = {
      {"a box is open", APPDIR_MODE_SHELLDMV, true, FLOW_CLOSED, 0},
      {"leaving a game", APPDIR_MODE_GAMETOSHELL, false, FLOW_MENU_WAIT, 0},
      {"front end", APPDIR_MODE_SHELLDMV, false, FLOW_MENU_WAIT, SYM_MainSel_Menu},
  };
  for (const Case& c : closed) {
    SCOPED_TRACE(c.what);
    Online_ResetFlow();
    *Dialog_GetBox() = DialogBox{};
    gAppDirector.current = c.mode;
    if (c.dialogOpen) DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, nullptr);
    Online_GetFlow()->flow_state = FLOW_CLOSED;
    Steps(1);
    EXPECT_EQ(Online_GetFlow()->flow_state, c.stateAfter);
    EXPECT_EQ(Online_GetFlow()->flow_return_state, FLOW_IDLE);
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menu);
  }
  // The session ends unexpectedly: the notice only in the front end.
  for (u8 mode : {APPDIR_MODE_SHELLDMV, APPDIR_MODE_GAME}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Online_ResetFlow();
    *Dialog_GetBox() = DialogBox{};
    gAppDirector.current = mode;
    // An idle manager under a flow that still believes it is in the lobby is what a lost session
    // looks like.
    Online_TestSetState(ONLINE_IDLE);
    Online_GetFlow()->flow_state = FLOW_IN_LOBBY;
    Steps(1);
    EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_CLOSED);
    EXPECT_EQ(Online_GetFlow()->opponent_dropped, 1);
    // In a game the flow closes, marks the drop and raises the end-session flag just the same;
    // only the box is left out.
    EXPECT_EQ(OpenCallback(), mode == APPDIR_MODE_SHELLDMV ? OnlineMsg_LostConnection : nullptr);
    EXPECT_EQ(Online_GetEndSessionFlag(), 1);
  }
}

TEST_F(OnlineFlowSteps, GotoMenuSwitchesOutsideModes16And2AndWaitsForTheStart) {
  for (u8 mode : {APPDIR_MODE_SHELLDMV, APPDIR_MODE_GAMETOSHELL, APPDIR_MODE_TITLE}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Online_ResetFlow();
    gAppDirector.current = mode;
    Online_TestSetState(ONLINE_READY);
    // The return state is stored in every mode, even where the menu itself is not asked for. The
    // flow then waits as long as it takes for a menu to be entered.
    Online_GotoMenu(SYM_Online_Lobby_Menu, FLOW_LOBBY_ENTER);
    EXPECT_EQ(Online_GetLastMenuAsked(), mode == APPDIR_MODE_SHELLDMV ? SYM_Online_Lobby_Menu : 0);
    Steps(3);
    EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_MENU_WAIT);
    Online_SetMenuEntered(1);
    Steps(1);
    // The lobby's entry takes a step of its own: the first step leaves the menu wait, the second
    // reaches the lobby.
    EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_LOBBY_ENTER);
    Steps(1);
    EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_IN_LOBBY);
  }
}

TEST_F(OnlineFlowSteps, TheMessageBoxesTextsAndAnswers) {
  struct Case {
    const char* what;
    DialogAnswerFn box;
    const char* text;  // null: the dialog's own
    int answer;
    DialogAnswerFn opens;  // the box opened by the answer, null none
    u16 menu;
    i32 stateAfter;   // -1: unchanged (FLOW_IN_LOBBY)
    i32 returnState;  // when stateAfter is FLOW_MENU_WAIT
  };
  // For the yes-or-no questions 1 is yes and 0 is no; the sign-in box numbers its three choices
  // from 0, and boxes with a single button answer 0. A confirmed sign-off asks for the main menu
  // with the error state as its return, not the closed one.
  const Case cases[] = {
      {"connection error", OnlineMsg_ConnectionError, nullptr, 0, nullptr, SYM_MainSel_Menu, FLOW_MENU_WAIT, FLOW_CLOSED},
      {"connection lost", OnlineMsg_ConnectionLostBack, "Connection was lost.", 0, nullptr, SYM_PreviousPage,
       FLOW_MENU_WAIT, FLOW_AFTER_LOST},
      {"sign in: sign in", OnlineMsg_SignInMethod, nullptr, 0, nullptr, SYM_Online_SignIn_Menu, FLOW_MENU_WAIT,
       FLOW_SIGN_IN},
      {"sign in: new account", OnlineMsg_SignInMethod, nullptr, 1, nullptr, SYM_Online_Acc_Create, FLOW_MENU_WAIT,
       FLOW_SIGN_IN},
      {"sign in: disconnect", OnlineMsg_SignInMethod, nullptr, 2, OnlineMsg_DisconnectConfirm, 0, -1, 0},
      // The sign-off wait's open goes to the main menu and closes the session.
      {"disconnect: yes", OnlineMsg_DisconnectConfirm, "Disconnect from network.  Are you sure?", 1, OnlineWait_SignOff,
       SYM_MainSel_Menu, FLOW_MENU_WAIT, FLOW_ERROR},
      {"disconnect: no (the question's opening: signing in)", OnlineMsg_DisconnectConfirm,
       "Disconnect from network.  Are you sure?", 0, OnlineMsg_SignInMethod, 0, FLOW_SIGN_IN, 0},
      {"disconnect now: yes", OnlineMsg_DisconnectQuestion, "Do you wish to disconnect from the network at this time?",
       1, OnlineWait_SignOff, SYM_MainSel_Menu, FLOW_MENU_WAIT, FLOW_ERROR},
      {"disconnect now: no", OnlineMsg_DisconnectQuestion, "Do you wish to disconnect from the network at this time?",
       0, nullptr, 0, -1, 0},
      {"sign out: yes", OnlineMsg_SignOutQuestion, "Do you wish to sign out and disconnect from the network?", 1,
       OnlineWait_SignOff, SYM_MainSel_Menu, FLOW_MENU_WAIT, FLOW_ERROR},
      {"lose changes: yes", OnlineMsg_LoseChangesQuestion, "Do you wish to lose your changes and exit this menu?", 1,
       nullptr, SYM_PreviousPage, -1, 0},
      {"lose changes: no", OnlineMsg_LoseChangesQuestion, "Do you wish to lose your changes and exit this menu?", 0,
       nullptr, 0, -1, 0},
      {"netgui: no, no configuration", OnlineMsg_NetguiQuestion,
       "Launching the Network Configuration Utility will result in the loss of unsaved data.  Do you wish to "
       "continue?",
       0, OnlineMsg_NoConfigPrompt, 0, -1, 0},
      {"download done", OnlineMsg_DownloadDone, "Download successful.", 0, OnlineMsg_SaveRosterFirst, 0, -1, 0},
      {"no adapter", OnlineMsg_NoAdapter, "No network adapter (Ethernet) (for PlayStation (R) 2) could be found.", 0,
       nullptr, SYM_PreviousPage, -1, 0},
      {"league notice", OnlineMsg_LeagueNotice,
       "Leagues are set up by whoever runs your online servers. Ask them for the latest information on online "
       "leagues.",
       0, OnlineWait_Loading, SYM_PreviousPage, -1, 0},
      {"foreign configuration", OnlineMsg_ForeignConfigPrompt,
       "Your network configuration was created on another PlayStation>2 and cannot be used.\nDo you want to launch "
       "Network Configuration Utility?",
       1, OnlineMsg_NetguiQuestion, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Online_ResetFlow();
    OnlineMenu_ResetState();
    *Dialog_GetBox() = DialogBox{};
    StandIn_ClearLog();
    std::strcpy(Account_GetUserName(), "Typed");
    // Starting in the lobby state makes a change visible: the cases marked -1 must leave the flow
    // exactly there.
    Online_GetFlow()->flow_state = FLOW_IN_LOBBY;
    if (c.text) {
      EXPECT_EQ(TextOf(c.box), c.text);
    }
    c.box(3, c.answer, nullptr);
    // The callback counts only while a box is open; otherwise the case is compared with null,
    // meaning that the answer opened nothing.
    EXPECT_EQ(DMV_IsDialogOpen() ? OpenCallback() : nullptr, c.opens);
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menu);
    EXPECT_EQ(Online_GetFlow()->flow_state, c.stateAfter < 0 ? FLOW_IN_LOBBY : c.stateAfter);
    if (c.stateAfter == FLOW_MENU_WAIT) {
      EXPECT_EQ(Online_GetFlow()->flow_return_state, c.returnState);
    }
    // Giving up the changes is the one case that empties the typed user name and marks the sign-in
    // choice as pending. The rest must leave the name "Typed" alone.
    const bool cleared = c.box == OnlineMsg_LoseChangesQuestion && c.answer == 1;
    EXPECT_EQ(OnlineMenu_GetState()->sign_in_choice_pending, cleared ? 1 : 0);
    EXPECT_EQ(Account_GetUserName()[0] == 0, cleared);
  }
  // Opening the sign-in question puts the flow into its sign-in state.
  Online_ResetFlow();
  OnlineMsg_SignInMethod(0, 0, nullptr);
  EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_SIGN_IN);
}

// The configuration prompts watch the card: an inserted card starts a
// scan, and once the scan finds a configuration the prompt closes onto
// the configuration menu. "No" goes back.
class OnlineConfigPrompt : public OnlineFlowTest {
 protected:
  void SetUp() override {
    OnlineFlowTest::SetUp();
    // The disc has to be mounted and the boot folder set before the modules are loaded. The card
    // layer starts on an empty slot in memory, so each test decides when a card appears.
    ASSERT_TRUE(TestDisc_Mount(OnlineTest_NetDiscFiles()));
    SkyFS_SetBootDir("cdrom0:\\");
    NetIf_TestReset();
    NetStartupLoadModules();
    McCard_UseMemory(true);
    McCard_SetPresent(false);
    MemCard_ResetLayer();
    ASSERT_EQ(MemCard_Init(1, 0), 1);
  }
  void TearDown() override {
    MemCard_ResetLayer();
    McCard_Reset();
    Online_Teardown();
    NetIf_TestReset();
    TestDisc_Unmount();
    OnlineFlowTest::TearDown();
  }
  // Frames of the open prompt until the scan is done and the prompt acted.
  static bool Frames(DialogAnswerFn prompt, int n) {
    // Each turn gives the prompt one frame, the event 6. The scan needs real time, so a turn
    // sleeps a millisecond while it is busy; the bound turns a prompt that never acts into false
    // instead of a hang.
    for (int i = 0; i < n; ++i) {
      prompt(6, 0, nullptr);
      if (Online_GetLastMenuAsked() == SYM_Online_Config_Menu) return true;
      if (Online_IsConfigScanBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  OnlineCard card_;
};

TEST_F(OnlineConfigPrompt, AnInsertedCardWithAConfigurationOpensTheConfigurationMenu) {
  for (DialogAnswerFn prompt : {OnlineMsg_NoConfigPrompt, OnlineMsg_ForeignConfigPrompt}) {
    Online_ResetFlow();
    // The first prompt's pass leaves the card in. Taking it out and polling once gives the second
    // prompt an empty slot too, and the configuration is written before the card is put in.
    McCard_SetPresent(false);
    MemCard_Poll(1);
    card_.WriteConfig(OnlineTest_ConfigText({{"Host network", "Ethernet (host network)", 0, "auto"}}));
    DMV_ShowDialog(SYM_Network_NoMemCardOrFirstLogOn_Dialog, SYM_dialog_choice, prompt);
    prompt(0, 0, nullptr);
    EXPECT_FALSE(Frames(prompt, 200));  // no card: nothing
    McCard_SetPresent(true);
    ASSERT_TRUE(Frames(prompt, 20000));
    // The two prompts keep separate watches, 0 for the missing configuration and 1 for the foreign
    // one, so a scan started by one is not counted for the other.
    const OnlineCardWatch& w = Online_GetFlow()->watch[prompt == OnlineMsg_NoConfigPrompt ? 0 : 1];
    EXPECT_EQ(w.configs_found, 1);
    EXPECT_TRUE(CloseAsked());
    // The prompt closed without an answer: no question follows.
    EXPECT_EQ(DMV_GetDialogCallback(), nullptr);
    *Dialog_GetBox() = DialogBox{};
  }
}

TEST_F(OnlineConfigPrompt, NoGoesBackAndTheNoConfigurationPromptMarksTheError) {
  for (DialogAnswerFn prompt : {OnlineMsg_NoConfigPrompt, OnlineMsg_ForeignConfigPrompt}) {
    Online_ResetFlow();
    // Set beforehand so that its clearing by "No" can be seen; the reset of the flow does not
    // reach the menu's state.
    OnlineMenu_GetState()->config_prompt_shown = 1;
    prompt(0, 0, nullptr);
    prompt(3, 0, nullptr);
    EXPECT_EQ(Online_GetLastMenuAsked(), SYM_PreviousPage);
    EXPECT_EQ(OnlineMenu_GetState()->config_prompt_shown, 0);
    EXPECT_EQ(Online_GetFlow()->connect_error_shown, prompt == OnlineMsg_NoConfigPrompt ? 1 : 0);
    EXPECT_EQ(Online_GetFlow()->netgui_question_pending, 0);
    // The same prompt is now answered with yes. Both lead to the utility's question, but only the
    // prompt for a missing configuration marks it as pending, just as only its "No" marks the
    // connection error as shown.
    prompt(3, 1, nullptr);
    EXPECT_EQ(OpenCallback(), OnlineMsg_NetguiQuestion);
    EXPECT_EQ(Online_GetFlow()->netgui_question_pending, prompt == OnlineMsg_NoConfigPrompt ? 1 : 0);
    *Dialog_GetBox() = DialogBox{};
  }
}

TEST_F(OnlineConfigPrompt, NetguiYesLeadsToTheConfigurationMenuWithTheDefaultEntry) {
  Online_GetFlow()->netgui_question_pending = 1;
  EXPECT_EQ(card_.ReadConfig(), "<none>");
  OnlineMsg_NetguiQuestion(3, 1, nullptr);
  EXPECT_EQ(Online_GetFlow()->netgui_question_pending, 0);
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_Online_Config_Menu);
  // The answer has started a scan that goes on by itself. The wait is bounded at 20000 turns of a
  // millisecond, about 20 seconds, and the checks below depend on the scan being finished.
  for (int i = 0; i < 20000 && Online_IsConfigScanBusy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The card held no configuration before, so the one counted is the default entry, and it must
  // have been written to the card as well.
  EXPECT_EQ(Online_GetConfigCount(), 1);
  EXPECT_NE(card_.ReadConfig(), "<none>");
}

}  // namespace
