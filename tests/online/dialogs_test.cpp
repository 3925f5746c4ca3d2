// The in-match online dialogs: the letters "O" to "Y" and what their
// receivers do, the questions' texts and answers, the controller check of
// both consoles, the dropped notices, the synchronised and records waits
// and their animated dots. The peer is scripted: its letters are delivered
// as the lobby delivers them and its sync flag is the link's record of the
// last applied step.
#include <cstring>
#include <string>
#include <vector>

#include "core/appdir.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_pause.h"
#include "hud/hud_sportsmanship.h"
#include "input/pad.h"
#include "online/http/account.h"
#include "online/link_local.h"
#include "online/menus/online_menu_state.h"
#include "online/net/tcppool.h"
#include "online/online.h"
#include "online/online_dialogs.h"
#include "online/onlinestats.h"
#include "online/online_pause.h"
#include "online/online_teamselect.h"
#include "online/online_waits.h"
#include "online/screens/online_screens.h"
#include "online_flow_fixture.h"
#include "stats_support.h"

namespace {

// Drives the match dialogs through their callbacks and through letters from a scripted opponent,
// then checks the letters sent, the dialog opened next and the result flags. A dialog callback is
// called with event 1 when it opens, 2 for each shown frame and 3 with the answer, where value 1
// is yes and 0 is no. The dialog box, the match link, the pause controller and the flags behind
// OnlineDlg_GetState are shared by the tests, so a case clears what it reads before it starts.
constexpr i32 kDlgOpponent = 1000;  // "user0" of the lobby's users

// Sets up a running exhibition match: "alice" is signed in on this console as side 0, and "user0"
// with id 1000 is the opponent on side 1. The names matter as much as the ids, because the
// dialogs' texts are compared word for word.
class OnlineDialogs : public OnlineFlowTest {
 protected:
  void SetUp() override {
    OnlineFlowTest::SetUp();
    OnlineDlg_ClearMatchFlags();
    Online_TestFillUsers(2);
    std::snprintf(Account_GetUserName(), 16, "%s", "alice");
    Online_GetFlow()->opponent_id = kDlgOpponent;
    Online_GetFlow()->flow_state = FLOW_IN_MATCH;
    Online_SetTextCallback(Online_OnChallengeText);
    Online_GetFlow()->local_side = 0;
    Online_GetFlow()->remote_side = 1;
    Online_GetChallenge()->challenged_id = kDlgOpponent;
    Online_GetChallenge()->challenger = 1;
    // The two users: the signed-in "alice" and "user0", who challenged.
    std::strcpy(OnlineMenu_GetState()->signin_name, "alice");
    std::strcpy(OnlineMenu_GetState()->challenger_name, "user0");
    Online_GetLobbySelectScreen()->category = 0;  // an exhibition lobby's match
    // The tests write sides, sync flags and the active flag straight into the game's link, so the
    // whole link is copied here and put back in TearDown.
    link_ = *Link_GetGame();
    HUD_SetPauseController(0);
    HUD_ResetForfeitCounters();
  }
  void TearDown() override {
    *Link_GetGame() = link_;
    Account_GetUserName()[0] = 0;
    OnlineMenu_GetState()->signin_name[0] = 0;
    OnlineMenu_GetState()->challenger_name[0] = 0;
    Online_GetLobbySelectScreen()->category = 0;
    OnlineDlg_ClearMatchFlags();
    OnlineFlowTest::TearDown();
  }
  static OnlineDlgState& D() { return *OnlineDlg_GetState(); }
  MatchLink link_{};
};

// ---- Letters ----

TEST_F(OnlineDialogs, EachLetterFromTheOpponentActs) {
  // What one letter should leave behind. `remote` is the penalty flag before the letter arrives,
  // and it decides "V": with 0 this console has won, with 1 it has lost.
  struct Case {
    char letter;
    int remote;          // penalty_is_remote
    DialogAnswerFn open; // the dialog opened (null: none)
    int won, lost, quit;
    int sync;            // the link's sync mark after (-1: untouched)
  };
  const Case cases[] = {
      // letter remote open                         won lost quit sync
      {'Q', 0, OnlineDlg_ForceForfeit, 0, 0, 0, -1},
      {'R', 0, nullptr, 0, 0, 0, -1},
      {'S', 0, OnlineDlg_QuitConsent, 0, 0, 0, -1},
      {'T', 0, OnlineDlg_GameEndWait, 0, 0, 1, 0},
      {'U', 0, OnlineDlg_Forfeit, 0, 0, 0, -1},
      {'V', 0, OnlineDlg_ForfeitedWait, 1, 0, 0, -1},
      {'V', 1, OnlineDlg_ForfeitedWait, 0, 1, 0, -1},
      {'W', 0, nullptr, 0, 0, 0, 0},
      {'X', 0, nullptr, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    OnlineDlg_ClearMatchFlags();
    *Dialog_GetBox() = DialogBox{};
    // 7 is a mark no letter writes. A row with -1 expects to find it still there, while "T" and
    // "W" turn it into 0 and "X" into 1.
    Link_GetGame()->mark_sync = 7;
    D().penalty_is_remote = static_cast<u8>(c.remote);
    Deliver(kDlgOpponent, std::string(1, c.letter));
    const std::string what = std::string(1, c.letter) + (c.remote ? " remote" : "");
    EXPECT_EQ(OpenCallback(), c.open) << what;
    EXPECT_EQ(D().local_won, c.won) << what;
    EXPECT_EQ(D().local_lost, c.lost) << what;
    EXPECT_EQ(D().quit_agreed, c.quit) << what;
    EXPECT_EQ(Link_GetGame()->mark_sync, c.sync < 0 ? 7 : c.sync) << what;
  }
  // A stranger's letter does nothing.
  *Dialog_GetBox() = DialogBox{};
  // "S" from the opponent opens the quit question, so an empty box here is down to the sender
  // alone.
  Deliver(777, "S");
  EXPECT_EQ(OpenCallback(), nullptr);
}

TEST_F(OnlineDialogs, OClosesNothingPClosesTheOpenDialogAndYGoesBackOneScreen) {
  // The three letters build on each other: "P" needs the dialog that "O" has opened.
  Deliver(kDlgOpponent, "O");
  ASSERT_EQ(OpenDialog(), SYM_Saving_Dialog);
  EXPECT_STREQ(Dialog_GetBox()->customText,
               "user0 only has 4 minutes of pause time left.  After that, you will have the option of forcing user0 "
               "to forfeit.");
  EXPECT_FALSE(CloseAsked());
  Deliver(kDlgOpponent, "P");
  EXPECT_TRUE(CloseAsked());
  Deliver(kDlgOpponent, "Y");
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_PreviousPage);
}

TEST_F(OnlineDialogs, TheHudsEventsBecomeLetters) {
  // Kind 3, the quit, depends on whose penalty it is. For the local player nothing is sent or
  // opened yet; for the remote one "S" goes out and the consent question opens here too.
  const struct {
    int kind, remote;
    const char* sent;
    DialogAnswerFn open;
  } cases[] = {
      {0, 0, "O>1000", nullptr},
      {1, 0, "P>1000", nullptr},
      {2, 0, "Q>1000", nullptr},
      {3, 0, "", nullptr},
      {3, 1, "S>1000", OnlineDlg_QuitConsent},
      {6, 0, "Y>1000", nullptr},
  };
  for (const auto& c : cases) {
    sent.clear();
    *Dialog_GetBox() = DialogBox{};
    OnlineDlg_SetPenaltyIsRemote(c.remote);
    OnlineDlg_SendPenaltyLetter(c.kind);
    EXPECT_EQ(SentAll(sent), c.sent) << c.kind;
    EXPECT_EQ(OpenCallback(), c.open) << c.kind;
  }
  // SetUp gave the pause menu to controller 0 and the loop does not reset it, so a 1 here comes
  // from the events.
  EXPECT_EQ(HUD_GetPauseController(), 1) << "the quit question goes to the remote player";
}

// ---- Questions ----

TEST_F(OnlineDialogs, TheQuestionsNameBothPlayersInThePenaltysOrder) {
  // `remote` swaps the two names: with 0 it is "user0" who quits and "alice" who is asked, with 1
  // the other way round. `ranked` goes into the lobby category and adds the sentence about the
  // record to the forfeit question.
  struct Case {
    DialogAnswerFn fn;
    int remote, ranked;
    const char* text;
  };
  const Case cases[] = {
      {OnlineDlg_QuitConsent, 0, 0,
       "alice, user0 wants to quit. Do you consent to aborting this game? If Yes, then this game will not count "
       "towards either player's record."},
      {OnlineDlg_QuitConsent, 1, 0,
       "user0, alice wants to quit. Do you consent to aborting this game? If Yes, then this game will not count "
       "towards either player's record."},
      {OnlineDlg_Forfeit, 0, 1,
       "user0, do you wish to forfeit this game? If Yes, then your record will be negatively affected."},
      {OnlineDlg_Forfeit, 1, 1,
       "alice, do you wish to forfeit this game? If Yes, then your record will be negatively affected."},
      {OnlineDlg_Forfeit, 1, 0, "alice, do you wish to forfeit this game?"},
      {OnlineDlg_ForceQuit, 0, 0,
       "alice, you now have the option of forcing user0 to quit. Do you wish to force the forfeit? If Yes, then "
       "this game will count as a win for you."},
      {OnlineDlg_ForceQuit, 1, 0,
       "user0, you now have the option of forcing alice to quit. Do you wish to force the forfeit? If Yes, then "
       "this game will count as a win for you."},
      {OnlineDlg_UploadFailed, 0, 0, "Could not complete request.  You're record will not be updated."},
      {OnlineDlg_DropAnswer, 0, 0, "The connection to your opponent has dropped."},
  };
  for (const Case& c : cases) {
    D().penalty_is_remote = static_cast<u8>(c.remote);
    Online_GetLobbySelectScreen()->category = c.ranked;
    EXPECT_EQ(TextOf(c.fn), c.text) << c.remote << " " << c.ranked;
  }
  // The pause time ran out for the opponent when this console owns the pause menu.
  HUD_SetPauseController(0);
  EXPECT_EQ(TextOf(OnlineDlg_ForceForfeit),
            "user0 has run out of pause time.  Do you wish to force user0 to forfeit? (selecting \"no\" will "
            "restart user0's pause countdown).");
  HUD_SetPauseController(1);
  // The first 34 characters reach up to and include the two spaces after "time.", which is enough
  // to show that the name has changed with the pause controller.
  EXPECT_EQ(TextOf(OnlineDlg_ForceForfeit).substr(0, 34), "alice has run out of pause time.  ");
}

TEST_F(OnlineDialogs, TheAnswersSendTheirLettersAndOpenWhatFollows) {
  // One answer and what it sets off. The dialog opened here for "T", "U" and "V" is the one the
  // same letter opens on the receiving console, and "R" opens none on either, so both players see
  // the same next step.
  struct Case {
    const char* what;
    DialogAnswerFn fn;
    int remote, value;
    const char* sent;
    DialogAnswerFn open;
    int won, lost, quit;
    i32 pauser;  // the pause controller after (it starts with 0, the local one)
  };
  const Case cases[] = {
      // what                    fn                      rem val sent      open                     won lost quit pauser
      {"consent", OnlineDlg_QuitConsent, 0, 1, "T>1000", OnlineDlg_GameEndWait, 0, 0, 1, 0},
      {"no consent", OnlineDlg_QuitConsent, 0, 0, "U>1000", OnlineDlg_Forfeit, 0, 0, 0, 1},
      {"force the forfeit", OnlineDlg_ForceForfeit, 0, 1, "V>1000", OnlineDlg_ForfeitedWait, 1, 0, 0, 0},
      {"do not force", OnlineDlg_ForceForfeit, 0, 0, "R>1000", nullptr, 0, 0, 0, 1},
      {"forfeit (the opponent's)", OnlineDlg_Forfeit, 0, 1, "T>1000", OnlineDlg_GameEndWait, 1, 0, 0, 0},
      {"forfeit (ours)", OnlineDlg_Forfeit, 1, 1, "T>1000", OnlineDlg_GameEndWait, 0, 1, 0, 0},
      {"no forfeit", OnlineDlg_Forfeit, 0, 0, "", nullptr, 0, 0, 0, 0},
      {"force the quit", OnlineDlg_ForceQuit, 0, 1, "", OnlineDlg_GameEndWait, 1, 0, 0, 0},
      {"do not force the quit", OnlineDlg_ForceQuit, 0, 0, "", nullptr, 0, 0, 0, 1},
      {"do not force the quit (remote)", OnlineDlg_ForceQuit, 1, 0, "", nullptr, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    OnlineDlg_ClearMatchFlags();
    *Dialog_GetBox() = DialogBox{};
    sent.clear();
    // Several rows hand the pause menu to controller 1, so it goes back to 0 before each answer.
    HUD_SetPauseController(0);
    D().penalty_is_remote = static_cast<u8>(c.remote);
    // Both questions count as pending, as they do while a question is on the screen.
    D().force_question_pending = D().quit_question_pending = 1;
    // For the forfeit question `remote` picks the winner: a yes with 0 means the opponent gives up
    // and local_won is set, with 1 it is the local player and local_lost is set.
    c.fn(3, c.value, nullptr);
    EXPECT_EQ(SentAll(sent), c.sent) << c.what;
    EXPECT_EQ(OpenCallback(), c.open) << c.what;
    EXPECT_EQ(D().local_won, c.won) << c.what;
    EXPECT_EQ(D().local_lost, c.lost) << c.what;
    EXPECT_EQ(D().quit_agreed, c.quit) << c.what;
    EXPECT_EQ(HUD_GetPauseController(), c.pauser) << c.what;
  }
}

TEST_F(OnlineDialogs, DecliningToForceAForfeitRestartsThePauseCountdown) {
  HUD_SetPauseController(0);
  OnlineDlg_AskForceForfeit();
  ASSERT_EQ(OpenCallback(), OnlineDlg_ForceForfeit);
  // Event 1 is the dialog's opening. From then on the question counts as pending, until the answer
  // clears it.
  OnlineDlg_ForceForfeit(1, 0, nullptr);
  EXPECT_EQ(D().force_question_pending, 1);
  // A pause clock has run.
  HUD_ResetForfeitCounters();
  // Taken right after the reset, so it is the full pause time that a restart has to bring back.
  const f32 full = Sportsmanship_GetPauseTime(0);
  *Dialog_GetBox() = DialogBox{};
  gGame.paused = 1;
  Sportsmanship_Step(50.0f);
  gGame.paused = 0;
  // Shows that time has really run off; if both clocks were still full, the checks after the
  // answer would prove nothing. The sum is used because either player's clock may be the one that
  // ran.
  ASSERT_LT(Sportsmanship_GetPauseTime(0) + Sportsmanship_GetPauseTime(1), 2 * full);
  HUD_SetPauseController(0);
  // A no restarts both clocks, not just the one that ran out, and sends "R".
  OnlineDlg_ForceForfeit(3, 0, nullptr);
  EXPECT_EQ(Sportsmanship_GetPauseTime(0), full) << "the countdown restarts";
  EXPECT_EQ(Sportsmanship_GetPauseTime(1), full);
  EXPECT_EQ(HUD_GetPauseController(), 1) << "the pause menu goes back";
  EXPECT_EQ(D().force_question_pending, 0);
  EXPECT_EQ(SentAll(sent), "R>1000");
}

// ---- Controllers ----

TEST_F(OnlineDialogs, BothControllersPulledShowTheChallengersPlayerFirstOnBothConsoles) {
  MatchLink* link = Link_GetGame();
  link->active = 1;
  HUD_SetPauseController(4);
  // The same match seen from its two consoles. The first is the challenger's, with the local
  // player in slot 0; on the second the local player is in slot 1. In both, slot 0 belongs to the
  // challenger's player, so both must show port 0 first, or the two screens would tell different
  // stories.
  const struct {
    int challenger;
    i32 local, remote;
    i32 firstShown;  // the challenger's player's slot
  } consoles[] = {{1, 0, 1, 0}, {0, 1, 0, 0}};
  // The pad slots are shared with other tests, so their flags are put back at the end.
  const u32 saved0 = Pad_GetSlot(0)->flags, saved1 = Pad_GetSlot(1)->flags;
  for (const auto& c : consoles) {
    *Dialog_GetBox() = DialogBox{};
    OnlineDlg_ClearMatchFlags();
    HUD_SetRemovedControllerPort(-1);
    Online_GetChallenge()->challenger = static_cast<u8>(c.challenger);
    link->local_side = c.local;
    link->remote_side = c.remote;
    Online_GetFlow()->local_side = c.local;
    // Both are pulled anew in each round, since the round before ends with one plugged in again.
    Pad_GetSlot(0)->flags &= ~PAD_FLAG_CONNECTED;
    Pad_GetSlot(1)->flags &= ~PAD_FLAG_CONNECTED;
    OnlineMatchDialogs();
    EXPECT_EQ(OpenCallback(), OnlineDlg_ControllerRemoved) << c.challenger;
    EXPECT_EQ(HUD_GetRemovedControllerPort(), c.firstShown) << c.challenger;
    EXPECT_EQ(HUD_IsControllerRemoved(), 1);
    // The text depends on who reads it: the owner of the pulled controller is told to reconnect
    // it, the other player to wait. Here the first console gets the former and the second the
    // latter.
    EXPECT_EQ(TextOf(OnlineDlg_ControllerRemoved),
              c.firstShown == c.local ? "Please reconnect the DUALSHOCK>2 analog controller to controller port 1."
                                      : "Your opponent's controller was disconnected. Please wait...")
        << c.challenger;
    // Checked again while it is up: no second dialog.
    HUD_SetRemovedControllerPort(5);
    // The 5 stands in the port as a marker: if this call opened the dialog a second time, it would
    // write a real port over it.
    OnlineMatchDialogs();
    EXPECT_EQ(HUD_GetRemovedControllerPort(), 5);
    // The marker has to go before the next step, as that step is about the controller that was
    // shown first.
    HUD_SetRemovedControllerPort(c.firstShown);
    // Plugged in again: the dialog closes, the removal is counted.
    Pad_GetSlot(static_cast<int>(c.firstShown))->flags |= PAD_FLAG_CONNECTED;
    // Event 2, a shown frame: the dialog notices the reconnected controller by itself and closes
    // without an answer.
    OnlineDlg_ControllerRemoved(2, 0, nullptr);
    EXPECT_TRUE(CloseAsked());
    EXPECT_EQ(HUD_IsControllerRemoved(), 0);
  }
  Pad_GetSlot(0)->flags = saved0;
  Pad_GetSlot(1)->flags = saved1;
  HUD_SetRemovedControllerPort(-1);
  link->active = 0;
}

TEST_F(OnlineDialogs, AControllerDialogAsksAPendingQuestionAgain) {
  D().force_question_pending = 1;
  // A controller dialog takes the place of a question that was open. Its end looks at the two
  // pending flags and opens that question again; otherwise the question would be lost with nobody
  // having answered it.
  OnlineDlg_ControllerRemoved(3, 0, nullptr);
  EXPECT_EQ(OpenCallback(), OnlineDlg_ForceForfeit);
  *Dialog_GetBox() = DialogBox{};
  D().force_question_pending = 0;
  D().quit_question_pending = 1;
  OnlineDlg_ControllerRemoved(3, 0, nullptr);
  EXPECT_EQ(OpenCallback(), OnlineDlg_QuitConsent);
  // The HUD's message: its text; the answer empties it.
  std::snprintf(Online_GetMessageBuffer(), ONLINE_MESSAGE_BYTES, "%s", "a warning");
  EXPECT_EQ(TextOf(OnlineDlg_HudMessage), "a warning");
  // The answer empties the buffer, so a message already read is not shown again.
  OnlineDlg_HudMessage(3, 0, nullptr);
  EXPECT_STREQ(Online_GetMessageBuffer(), "");
}

// ---- The dropped connection ----

TEST_F(OnlineDialogs, ADroppedConnectionIsAccountedOnceWhicheverNoticeFollows) {
  struct Case {
    const char* what;
    int upload;
    DialogAnswerFn after;  // what the notice's OK opens (null: the game is left)
  };
  // The two ways out of the notice: go on to the results upload, or leave for the shell without
  // one.
  const Case cases[] = {{"ranked: uploads", 1, OnlineDlg_ResultsWait}, {"unranked: leaves", 0, nullptr}};
  // A ranked match's, so that the accounting counts the game.
  Online_GetLobbySelectScreen()->category = 2;
  for (const Case& c : cases) {
    OnlineDlg_ClearMatchFlags();
    OnlineStats_Clear();
    // Cleared in each round, so that the last check sees a request made by this case.
    gAppDirector.requested = 0;
    OnlineDlg_SetDroppedUpload(c.upload);
    OnlineDlg_ConnectionDropped();
    EXPECT_EQ(OpenCallback(), OnlineDlg_DropAnswer) << c.what;
    EXPECT_EQ(OnlineDlg_IsDropPending(), 1) << c.what;
    // The flag is used up by the first call.
    EXPECT_EQ(D().dropped_upload, 0) << c.what << ": one-shot";
    // The HUD's pause page shows the notice again, and a game-end wait may
    // follow: neither accounts the match again.
    OnlineDlg_ConnectionDropped();
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineDlg_GameEndWait);
    EXPECT_EQ(OnlineStats_GetStats()[OSTAT_GAMES], 1u) << c.what << ": the game counted once";
    *Dialog_GetBox() = DialogBox{};
    // The first notice has used up dropped_upload, so the choice the answer goes by is written
    // here by hand.
    D().dropped_upload = 0;
    D().drop_choice = static_cast<u8>(c.upload);
    OnlineDlg_DropAnswer(3, 0, nullptr);
    EXPECT_EQ(OnlineDlg_IsDropPending(), 0) << c.what;
    EXPECT_EQ(OpenCallback(), c.after) << c.what;
    // Exactly one of the two must happen: either a dialog follows or the game is asked to leave
    // for the shell.
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector) == APPDIR_MODE_GAMETOSHELL, c.after == nullptr) << c.what;
  }
  gAppDirector.requested = 0;
}

TEST_F(OnlineDialogs, TheLinksCallbacksMarkTheOpponentDroppedOnlyInAnUndecidedOnlineGame) {
  const u8 savedMode = Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE];
  // Both callbacks mark the opponent as dropped, but only the link going down also sets
  // opponent_link_lost; a mismatch does not. A game already decided, or one in mode 0, is left
  // alone, so a lost link can't change a result that stands.
  const struct {
    u8 mode;
    int decided, down;
    int dropped, linkLost;
  } cases[] = {{6, 0, 1, 1, 1}, {6, 0, 0, 1, 0}, {6, 1, 1, 0, 0}, {0, 0, 1, 0, 0}};
  for (const auto& c : cases) {
    OnlineDlg_ClearMatchFlags();
    Online_GetFlow()->opponent_dropped = 0;
    Online_SetConnectionLost(0);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    // A win stands for any decided game here.
    D().local_won = static_cast<u8>(c.decided);
    if (c.down) OnlineDlg_OnLinkDown();
    else OnlineDlg_OnMismatch();
    EXPECT_EQ(Online_IsLinkLost(), c.dropped);
    EXPECT_EQ(D().opponent_link_lost, c.linkLost);
    EXPECT_EQ(Online_IsConnectionLost(), c.dropped) << "the match's connection-lost byte";
  }
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = savedMode;
  Online_SetConnectionLost(0);
}

// The opponent's console goes silent in a game: the link the online entry
// fitted with the dialogs' callbacks stops after 300 waiting steps and the
// opponent counts as dropped, which the HUD's pause reads as the lost link.
TEST_F(OnlineDialogs, ASilentPeerStopsTheLinkAfter300StepsAndCountsAsDropped) {
  const u8 savedMode = Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE];
  Online_FlowStart();
  // Set after Online_FlowStart, so that the match state replaces whatever state the start leaves.
  Online_GetFlow()->flow_state = FLOW_IN_MATCH;
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 6;
  Online_SetConnectionLost(0);
  Link_Start(1, 7);
  int steps = 0;
  // The bound of 1000 turns a link that never stops into a failed check instead of a test that
  // hangs.
  while (Link_IsActive() && steps < 1000) {
    Link_Step();
    ++steps;
  }
  EXPECT_EQ(steps, LINK_STALL_LIMIT);
  EXPECT_EQ(Online_IsLinkLost(), 1);
  EXPECT_EQ(D().opponent_link_lost, 1);
  EXPECT_EQ(Online_IsConnectionLost(), 1) << "the HUD pauses on the controller-pulled page";
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = savedMode;
  Online_SetConnectionLost(0);
  // Taken off again, so that a link run by a later test does not call into the dialogs.
  Link_SetMismatchCallback(nullptr);
  Link_SetDownCallback(nullptr);
}

// ---- The waits ----

// Opens the wait as the dialog runtime does and runs its first shown frame
// and then later frames until it asks to close (at most `limit`) -> frames.
// `replies` (when not -1): the two leave replies arrived or not, after the
// wait sent its leave requests.
int RunDlgWait(DialogAnswerFn fn, int limit, int replies = -1) {
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn);
  fn(1, 0, nullptr);
  if (replies >= 0) Online_TestSetLeft(replies, replies);
  int n = 0;
  // The state is looked at before the first frame, so a wait that asks to close while opening
  // gives 0, as the refused upload does. A result equal to `limit` means it never asked to close.
  while (!(Dialog_GetBox()->state == DIALOG_CLOSE_REQUESTED) && n < limit) {
    fn(2, 0, nullptr);
    ++n;
  }
  return n;
}

TEST_F(OnlineDialogs, TheSynchronisedWaitsCloseSyncedOnBothFlagsAndRepliesElseAfter540Frames) {
  // The inputs are the peer's flag and the leave replies. With both there from the start the wait
  // still stays up for 121 frames; with either missing it gives up at 540.
  struct Case {
    const char* what;
    DialogAnswerFn fn;
    int remoteFlag, replies;
    int frames, synced;
    DialogAnswerFn after;  // opened when closed (null: the game left or a menu)
  };
  const Case cases[] = {
      {"game end, synced", OnlineDlg_GameEndWait, 1, 1, 121, 1, OnlineDlg_ResultsWait},
      {"game end, no peer flag", OnlineDlg_GameEndWait, 0, 1, 540, 0, nullptr},
      {"game end, no replies", OnlineDlg_GameEndWait, 1, 0, 540, 0, nullptr},
      {"forfeited, synced", OnlineDlg_ForfeitedWait, 1, 1, 121, 1, OnlineDlg_ResultsWait},
      {"forfeited, unsynced", OnlineDlg_ForfeitedWait, 0, 0, 540, 0, nullptr},
      {"cancelled, synced", OnlineDlg_CancelledWait, 1, 1, 121, 1, nullptr},
      {"cancelled, unsynced", OnlineDlg_CancelledWait, 0, 1, 540, 0, OnlineWait_SignOff},
  };
  for (const Case& c : cases) {
    OnlineDlg_ClearMatchFlags();
    *Dialog_GetBox() = DialogBox{};
    gAppDirector.requested = 0;
    MatchLink* link = Link_GetGame();
    // The two flags are the link's record of applied steps and are set directly. What the wait
    // itself raises is mark_sync, which is checked separately.
    link->local_sync = 1;
    link->remote_sync = static_cast<u8>(c.remoteFlag);
    // The limit of 1000 lies well above 540, so a wait that fails to time out shows up as a wrong
    // count.
    EXPECT_EQ(RunDlgWait(c.fn, 1000, c.replies), c.frames) << c.what;
    EXPECT_EQ(link->mark_sync, 1) << c.what << ": this console's flag raised";
    EXPECT_EQ(D().sync.synced, c.synced) << c.what;
    EXPECT_EQ(Online_IsPauseClockHeld(), 1) << c.what;
    c.fn(3, 0, nullptr);
    // A callback counts only if a new dialog is being opened. Otherwise the box still holds the
    // wait that has just closed, and that would look like a dialog opened after it.
    const DialogAnswerFn opened = Dialog_GetBox()->state == DIALOG_OPENING ? OpenCallback() : nullptr;
    // The one case whose `after` is not used: a dialog does open, and it is known by its text
    // about the dropped connection.
    if (c.fn == OnlineDlg_GameEndWait && !c.synced) {
      EXPECT_EQ(TextOf(opened), "The connection to your opponent has dropped.") << c.what;
    } else {
      EXPECT_EQ(opened, c.after) << c.what;
    }
    if (c.fn == OnlineDlg_ForfeitedWait && !c.synced) {
      EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL) << c.what;
    }
    // Cancelling is not the end of a match, so the flag raised for the peer is lowered again.
    // Synced, the player goes to the online menu; without the peer, the sign-off wait opens.
    if (c.fn == OnlineDlg_CancelledWait) {
      EXPECT_EQ(link->mark_sync, 0) << c.what;
      if (c.synced) {
        EXPECT_EQ(Online_GetLastMenuAsked(), SYM_PS2_Online_Menu) << c.what;
      }
    }
  }
  gAppDirector.requested = 0;
  *Dialog_GetBox() = DialogBox{};
}

TEST_F(OnlineDialogs, TheRecordsWaitsEndDoneRefusedOrTooSlow) {
  // The uploads' outcomes: an exhibition's are done at once; a ranked
  // match's cannot go out while the connection pool has no free connection,
  // and never end against a server that takes the connection and never
  // greets.
  enum Upload { kExhibition, kNoConnection, kSilentServer };
  // A listening socket that is never accepted from. The system completes connections up to the
  // backlog by itself, so the upload gets its connection and then waits for a greeting that
  // doesn't come.
  const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(silent, 8), 0);
  // The port was left at 0 in the bind, so the system picked a free one, and it is read back here
  // to point the uploads at it.
  socklen_t length = sizeof a;
  ::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &length);
  // Saved before the uploads are pointed at the local server, and put back after the last row.
  const HostOptions saved = Host_GetOptions();
  StatsTest_PointAt(ntohs(a.sin_port));
  TcpPool_Init();
  struct Case {
    const char* what;
    DialogAnswerFn fn;
    Upload upload;
    int frames, done;
    DialogAnswerFn after;
  };
  // A finished upload still keeps the wait up for 110 frames. A silent server costs 110 + 400 - 1
  // = 509 frames for the records but 110 + 1200 - 1 = 1309 for the statistics. With no free
  // connection the wait asks to close before its first frame.
  const Case cases[] = {
      {"records done", OnlineDlg_ResultsWait, kExhibition, 110, 1, OnlineDlg_StatsWait},
      {"records refused", OnlineDlg_ResultsWait, kNoConnection, 0, 0, OnlineDlg_UploadFailed},
      {"records too slow", OnlineDlg_ResultsWait, kSilentServer, 110 + 400 - 1, 0, OnlineDlg_UploadFailed},
      {"stats done", OnlineDlg_StatsWait, kExhibition, 110, 1, nullptr},
      {"stats too slow", OnlineDlg_StatsWait, kSilentServer, 110 + 1200 - 1, 0, OnlineDlg_UploadFailed},
  };
  for (const Case& c : cases) {
    OnlineDlg_ClearMatchFlags();
    *Dialog_GetBox() = DialogBox{};
    gAppDirector.requested = 0;
    // The category decides whether anything is uploaded: 0 is an exhibition, 2 a ranked match.
    Online_GetLobbySelectScreen()->category = c.upload == kExhibition ? 0 : 2;
    // Holds each connection the pool hands out until it has none left. They must be given back
    // after the row, or the rows that follow would be refused as well.
    std::vector<TcpConnection*> taken;
    if (c.upload == kNoConnection)
      while (TcpConnection* t = TcpPool_Acquire()) taken.push_back(t);
    // 2000 is above the longest wait expected, 1309 frames, so a wait without an end can't be
    // taken for a timeout.
    EXPECT_EQ(RunDlgWait(c.fn, 2000), c.frames) << c.what;
    EXPECT_EQ(D().records.done, c.done) << c.what;
    c.fn(3, 0, nullptr);
    const DialogAnswerFn opened = Dialog_GetBox()->state == DIALOG_OPENING ? OpenCallback() : nullptr;
    EXPECT_EQ(opened, c.after) << c.what;
    if (!c.after) {
      EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL) << c.what;
    }
    for (TcpConnection* t : taken) TcpPool_Release(t);
    // Gives the pool turns to finish with the connections of this row before the next one starts.
    for (int i = 0; i < 200; ++i) TcpPool_Service();
  }
  StatsServer_Reset();
  for (int i = 0; i < 200; ++i) TcpPool_Service();
  Host_SetOptions(saved);
  ::close(silent);
  gAppDirector.requested = 0;
  // The records wait's stem when the opponent dropped.
  Online_GetFlow()->opponent_dropped = 1;
  // At 20 or below the dots are fully lit, so the expected text ends in three plain dots.
  D().records.dots = 10;
  EXPECT_EQ(TextOf(OnlineDlg_ResultsWait), "The connection to your opponent has dropped.  Updating user records...");
  Online_GetFlow()->opponent_dropped = 0;
}

TEST_F(OnlineDialogs, TheDotsLightUpOneByOneOverEightyFrames) {
  // Each step lasts 20 frames, and the rows test both of its ends: from 80 to 61 no dot is lit,
  // from 60 to 41 one, from 40 to 21 two, and from 20 down all three. The two control bytes stand
  // in front of the dots not yet lit and are gone once none is left.
  const struct {
    i32 dots;
    const char* tail;
  } cases[] = {{80, "\x03\x04..."}, {61, "\x03\x04..."}, {60, ".\x03\x04.."}, {41, ".\x03\x04.."},
               {40, "..\x03\x04."}, {21, "..\x03\x04."}, {20, "..."},         {0, "..."}};
  char text[256];
  for (const auto& c : cases) {
    OnlineDlg_WaitText(text, "Updating user stats", c.dots);
    EXPECT_EQ(std::string(text), std::string("Updating user stats") + c.tail) << c.dots;
  }
  // The counter goes down each shown frame and starts again at 80 below 0.
  Link_GetGame()->local_sync = Link_GetGame()->remote_sync = 0;
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineDlg_GameEndWait);
  // Starting at 80, this many frames bring the counter to exactly 0, which still shows three lit
  // dots. The next frame starts it again at 80, so a full round takes 81 frames.
  for (int i = 0; i < 80; ++i) OnlineDlg_GameEndWait(2, 0, nullptr);
  EXPECT_EQ(D().sync.dots, 0);
  OnlineDlg_GameEndWait(2, 0, nullptr);
  EXPECT_EQ(D().sync.dots, 80);
  EXPECT_EQ(TextOf(OnlineDlg_GameEndWait), std::string("Game will now end.  Synching\x03\x04..."));
  *Dialog_GetBox() = DialogBox{};
}

}  // namespace
