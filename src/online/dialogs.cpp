// The in-match online dialogs: both consoles show the same dialogs at the
// same moments (each advances only while both players' input arrives), kept
// in step by the letters "O" to "Y" and the match link's sync flag.
#include <cstdio>
#include <cstring>

#include "core/gameinit.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "hud/hud.h"
#include "hud/hud_pause.h"
#include "hud/hud_sportsmanship.h"
#include "input/pad.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/link.h"
#include "online/online.h"
#include "online/online_dialogs.h"
#include "online/online_pause.h"
#include "online/online_teamselect.h"
#include "online/online_waits.h"
#include "online/session.h"
#include "sound/music.h"

namespace {

OnlineDlgState sDlg;
// Filled through Online_GetMessageBuffer, shown by OnlineDlg_HudMessage and emptied once that
// dialog is answered.
char sMessage[ONLINE_MESSAGE_BYTES];

// What a dialog callback is told. The waits arm their counters on EV_OPEN, step them on EV_SHOWN
// and choose the next dialog on EV_ANSWER, which also follows their own DMV_CloseDialog. EV_TEXT
// asks for the wording and may come with a null buffer.
enum : int { EV_OPEN = 0, EV_FIRST = 1, EV_SHOWN = 2, EV_ANSWER = 3, EV_TEXT = 4 };
constexpr int kTextBytes = 256;
constexpr i32 kNoPauseController = 4;
constexpr u8 kGameModeOnline = 6;
constexpr u8 kColourCode = 3;  // positioned-text colour code, then the colour
constexpr u8 kDotColour = 4;

i32 LocalSide() { return Online_GetLocalSide(); }
i32 RemoteSide() { return Online_GetRemoteSide(); }

// A missing name becomes an empty string, so the "%s" formats get a valid pointer.
const char* UserName() {
  const char* n = Online_GetUserName();
  return n ? n : "";
}
const char* OpponentName() {
  const char* n = Online_GetOpponentName();
  return n ? n : "";
}

bool InOnlineGame() { return Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] == kGameModeOnline; }
// Once this holds, the link's callbacks treat a mismatch or a lost link as no drop, since the
// outcome is already settled.
bool MatchDecided() { return sDlg.local_won || sDlg.local_lost || sDlg.quit_agreed; }

void Question(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Network_YesOrNoDialog, SYM_dialog_choice, fn); }
void Wait(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn); }
void Notice(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, fn); }

// The minimum is counted down first and the maximum after it, so the two add up: with 60 and 300
// the wait closes by its 360th step at the latest.
void SetWait(OnlineDlgWait* w, i32 minimum, i32 maximum) {
  w->dots = ONLINEDLG_DOT_CYCLE;
  w->minimum = minimum;
  w->maximum = maximum;
  w->synced = 0;
  w->done = 0;
}

void StepDots(OnlineDlgWait* w) {
  if (--w->dots < 0) w->dots = ONLINEDLG_DOT_CYCLE;
}

// The voice chat is ended before the game and the lobby it ran in are left.
void LeaveEverything() {
  Online_EndVoiceChat();
  Online_LeaveGame();
  Online_LeaveLobby();
}

// The controlling pad after a controller dialog: any pad on the pre-game
// screens, else the removed port's.
void RestoreControllingPad() {
  const u16 menu = Screen_GetCurrentMenu();
  // The earlier choice is cleared before the new one is made. Ports count from 0 here while the
  // call takes port + 1, so port 0 is passed as 1.
  Screen_SetControllingPad(nullptr, -1);
  if (menu == SYM_TeamSelect1_Menu || menu == SYM_PreGameSub_Menu || menu == SYM_PreGameSub2_Menu)
    Screen_SetControllingPad(nullptr, 100);
  else
    Screen_SetControllingPad(nullptr, HUD_GetRemovedControllerPort() + 1);
}

void OpenControllerDialog(i32 port) {
  // The port is recorded before the dialog opens, because OnlineDlg_ControllerRemoved reads it for
  // its text and to notice the pad's return.
  HUD_SetRemovedControllerPort(port);
  HUD_SetControllerRemoved(1);
  Wait(OnlineDlg_ControllerRemoved);
  sDlg.controller_dialog_open = 1;
}

// The one open synchronised wait steps; -> 1 when it closed.
void StepSyncWait() {
  OnlineDlgWait& w = sDlg.sync;
  StepDots(&w);
  // Nothing is tested during the minimum, so the dialog stays readable even if the peer is already
  // in step.
  if (w.minimum > 0) {
    --w.minimum;
    return;
  }
  // Closing needs both consoles' flags and the replies to leaving. A timeout closes the dialog
  // too, but synced stays 0, and that is how the EV_ANSWER handlers tell the two apart.
  if (Link_GetRemoteSyncFlag() && Link_GetLocalSyncFlag() && Online_HasLeaveReplies()) {
    w.synced = 1;
    DMV_CloseDialog();
    return;
  }
  if (--w.maximum <= 0) DMV_CloseDialog();
}

void StepRecordsWait() {
  OnlineDlgWait& w = sDlg.records;
  StepDots(&w);
  if (w.minimum > 0) {
    --w.minimum;
    return;
  }
  // Only a positive poll counts as finished. Zero or a negative result keeps the wait going until
  // the maximum runs out, and done stays 0.
  w.done = OnlineStats_PollUpload() > 0 ? 1 : 0;
  if (w.done) {
    DMV_CloseDialog();
    return;
  }
  if (--w.maximum <= 0) DMV_CloseDialog();
}

void LeaveGame() { GameInit_RequestGameToShell(); }

// The match's result is accounted once, whichever wait or notice comes.
void AccountOnce() {
  // A drop can follow a forfeit or an agreed end, and each of those paths calls this. The flag
  // lasts until OnlineDlg_ClearMatchFlags.
  if (sDlg.drop_accounted) return;
  sDlg.drop_accounted = 1;
  OnlineStats_AccountMatch();
}

// The dropped notice whose OK leaves the game.
int DroppedLeaves(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", "The connection to your opponent has dropped.");
  if (event == EV_ANSWER) LeaveGame();
  return 0;
}

// While one of these is open, Online_IsPauseClockHeld reports the pause clock as held. The closing
// notices are not in the list.
bool OwnDialog(DialogAnswerFn fn) {
  return fn == OnlineDlg_ControllerRemoved || fn == OnlineDlg_QuitConsent || fn == OnlineDlg_ForceForfeit ||
         fn == OnlineDlg_Forfeit || fn == OnlineDlg_ForceQuit || fn == OnlineDlg_ForfeitedWait ||
         fn == OnlineDlg_GameEndWait || fn == OnlineDlg_CancelledWait || fn == OnlineDlg_ResultsWait ||
         fn == OnlineDlg_StatsWait;
}

void AskPendingQuestions() {
  // A controller dialog can replace an unanswered question, so the pending flags bring it back.
  // The forced forfeit comes first when both are set.
  if (sDlg.force_question_pending) Question(OnlineDlg_ForceForfeit);
  else if (sDlg.quit_question_pending) Question(OnlineDlg_QuitConsent);
}

}  // namespace

OnlineDlgState* OnlineDlg_GetState() { return &sDlg; }

void OnlineDlg_ClearMatchFlags() {
  // The tick is carried over the reset, so Online_GetTick does not jump back between matches.
  const u32 tick = sDlg.tick;
  sDlg = OnlineDlgState{};
  sDlg.tick = tick;
}

int OnlineDlg_IsQuitAgreed() { return sDlg.quit_agreed; }
int OnlineDlg_IsOpponentLinkLost() { return sDlg.opponent_link_lost; }
void OnlineDlg_ClearOpponentLinkLost() { sDlg.opponent_link_lost = 0; }
void OnlineDlg_Step() { ++sDlg.tick; }

int Online_GetLocalWon() { return sDlg.local_won; }
int Online_GetLocalLost() { return sDlg.local_lost; }
void Online_SetLocalWon(int flag) { sDlg.local_won = flag != 0; }
void Online_SetLocalLost(int flag) { sDlg.local_lost = flag != 0; }

int OnlineDlg_IsRanked() { return OnlineStats_IsUnranked() ? 0 : 1; }
int Online_IsMatchWordClear() { return OnlineDlg_IsRanked() ? 0 : 1; }

void OnlineDlg_SetPenaltyIsRemote(int flag) { sDlg.penalty_is_remote = flag != 0; }
void OnlineDlg_SetDroppedUpload(int flag) { sDlg.dropped_upload = flag != 0; }
void OnlineDlg_SetControllerMessage(int flag) { sDlg.controller_message = flag != 0; }

// ---- The HUD's words ----

int Online_IsLinkLost() { return Online_GetFlow()->opponent_dropped; }
u32 Online_GetTick() { return sDlg.tick; }
void Online_StartWait() { Online_Poll(); }
// Either sign is enough: the session has gone idle, or the loss was flagged, as the link callbacks
// below do.
int Online_IsConnectionGone() { return Online_GetState() == ONLINE_IDLE || Online_GetFlags().connection_lost; }
int Online_IsPauseClockHeld() { return DMV_IsDialogOpen() && OwnDialog(DMV_GetDialogCallback()) ? 1 : 0; }
const char* Online_GetLocalUserName() { return UserName(); }
const char* Online_GetRemoteUserName() { return OpponentName(); }
char* Online_GetMessageBuffer() { return sMessage; }

// ---- The link's callbacks ----

void OnlineDlg_OnMismatch() {
  if (!InOnlineGame() || MatchDecided()) return;
  Online_GetFlow()->opponent_dropped = 1;
  Online_SetConnectionLost(1);
}

// Goes further than a mismatch by also setting opponent_link_lost, which stays until
// OnlineDlg_ClearOpponentLinkLost or the match reset.
void OnlineDlg_OnLinkDown() {
  if (!InOnlineGame() || MatchDecided()) return;
  Online_GetFlow()->opponent_dropped = 1;
  sDlg.opponent_link_lost = 1;
  Online_SetConnectionLost(1);
}

// ---- Letters ----

void OnlineDlg_SendPenaltyLetter(int kind) {
  switch (kind) {
    case 0: Online_SendMatchText('O'); break;
    case 1: Online_SendMatchText('P'); break;
    case 2: Online_SendMatchText('Q'); break;
    case 3:
      // The letter opens the quit question on the peer while the next call opens it here, so both
      // screens show the same dialog.
      if (!sDlg.penalty_is_remote) break;
      Online_SendMatchText('S');
      OnlineDlg_AskQuitConsent();
      break;
    case 6: Online_SendMatchText('Y'); break;
    default: break;
  }
}

// Reached from Online_OnChallengeText once the sender is known to be the opponent. Most cases open
// the dialog the peer has just opened, so the two consoles stay in step.
void OnlineDlg_OnMatchText(char letter) {
  switch (letter) {
    case 'O': OnlineDlg_ShowPauseWarning(); break;
    case 'P': DMV_CloseDialog(); break;
    case 'Q': OnlineDlg_AskForceForfeit(); break;
    case 'R': break;
    case 'S': OnlineDlg_AskQuitConsent(); break;
    case 'T':
      // Both consoles answer the same question: the peer's "T" may find
      // this console's wait already open.
      if (!(DMV_IsDialogOpen() && DMV_GetDialogCallback() == OnlineDlg_GameEndWait)) OnlineDlg_ShowGameEnd();
      break;
    case 'U': OnlineDlg_AskForfeit(); break;
    case 'V':
      // The two sides of the result are split: with the penalty on this side the local user wins
      // here, otherwise OnlineDlg_ShowForfeited marks the local user as lost.
      if (!sDlg.penalty_is_remote) sDlg.local_won = 1;
      if (!(DMV_IsDialogOpen() && DMV_GetDialogCallback() == OnlineDlg_ForfeitedWait)) OnlineDlg_ShowForfeited();
      break;
    case 'W': Link_SetSyncFlag(0); break;
    case 'X': Link_SetSyncFlag(1); break;
    case 'Y': Online_AskMenu(SYM_PreviousPage); break;
    default: break;
  }
}

// ---- Openers ----

void OnlineDlg_AskQuitConsent() {
  // Kept until the question is answered, so that AskPendingQuestions can restore it after a
  // controller dialog.
  sDlg.quit_question_pending = 1;
  HUD_SetPauseController(sDlg.penalty_is_remote ? RemoteSide() : LocalSide());
  Question(OnlineDlg_QuitConsent);
}

void OnlineDlg_AskForceForfeit() {
  // Set before the question opens, because OnlineDlg_ForceForfeit picks its names by comparing the
  // pause controller with the local side.
  HUD_SetPauseController(LocalSide());
  Question(OnlineDlg_ForceForfeit);
}

void OnlineDlg_AskForfeit() {
  // The reverse of OnlineDlg_AskQuitConsent: after a refusal, the decision passes to the side that
  // wanted to quit.
  HUD_SetPauseController(sDlg.penalty_is_remote ? LocalSide() : RemoteSide());
  Question(OnlineDlg_Forfeit);
}

void OnlineDlg_ShowForfeited() {
  if (sDlg.penalty_is_remote) sDlg.local_lost = 1;
  Wait(OnlineDlg_ForfeitedWait);
}

void OnlineDlg_ShowGameEnd() {
  // A flag left at 1 could satisfy StepSyncWait too early, so it is cleared here and raised again
  // by the wait's EV_FIRST.
  Link_SetSyncFlag(0);
  sDlg.quit_agreed = 1;
  Wait(OnlineDlg_GameEndWait);
}

void OnlineDlg_ShowPauseWarning() {
  char text[kTextBytes];
  std::snprintf(text, sizeof text,
                "%s only has 4 minutes of pause time left.  After that, you will have the option of forcing %s to "
                "forfeit.",
                OpponentName(), OpponentName());
  DMV_ShowCardTextDialog(text);
}

// ---- Controllers ----

namespace {

// The range is tested first, so an out-of-range port counts as disconnected without asking the pad
// code.
bool PortConnected(i32 port) { return port >= 0 && port < PAD_SLOT_COUNT && Pad_IsConnected(port); }

}  // namespace

void OnlineMatchDialogs() {
  if (HUD_GetOnlinePhase() != 0 || !Link_IsActive()) return;
  // Both consoles put the challenger's side first. If the challenger plays side 0, it takes its
  // local side and the peer its remote side, and both get first 0 and second 1, so they pick the
  // same missing pad.
  const i32 first = Online_IsChallenger() ? Link_GetLocalSide() : Link_GetRemoteSide();
  const i32 second = Online_IsChallenger() ? Link_GetRemoteSide() : Link_GetLocalSide();
  const i32 removed = HUD_GetRemovedControllerPort();
  const bool firstOn = PortConnected(first), secondOn = PortConnected(second);
  const i32 pauser = HUD_GetPauseController();
  if ((firstOn && first == removed) || (secondOn && second == removed)) sDlg.controller_dialog_open = 0;
  const bool busy = sDlg.controller_dialog_open && DMV_IsDialogOpen();
  // A missing pad is passed over while the other side holds the pause: with side 1 pausing, losing
  // pad 0 opens nothing, but losing pad 1 does.
  if (!firstOn && second != pauser) {
    if (!busy) OpenControllerDialog(first);
  } else if (!secondOn && first != pauser) {
    if (!busy) OpenControllerDialog(second);
  } else if (firstOn && secondOn) {
    sDlg.controller_dialog_open = 0;
  }
}

// During a pause only the pauser's pad matters, since that side has to work the menu; with nobody
// pausing there is nothing to check.
void OnlineDlg_CheckControllerRemoved() {
  if (!Link_IsActive()) return;
  const i32 pauser = HUD_GetPauseController();
  if (pauser == kNoPauseController) return;
  if (PortConnected(pauser)) {
    if (pauser == HUD_GetRemovedControllerPort()) sDlg.controller_dialog_open = 0;
    return;
  }
  if (!(sDlg.controller_dialog_open && DMV_IsDialogOpen())) OpenControllerDialog(pauser);
}

int OnlineDlg_ControllerRemoved(int event, int, char* text) {
  switch (event) {
    case EV_TEXT:
      if (!text) break;
      // Both consoles show this dialog, with different words. The owner of the pad is told its
      // port counted from 1, so port 0 reads as port 1; the other user is asked to wait.
      if (HUD_GetRemovedControllerPort() == LocalSide())
        std::snprintf(text, kTextBytes, "Please reconnect the DUALSHOCK>2 analog controller to controller port %d.",
                      static_cast<int>(HUD_GetRemovedControllerPort() + 1));
      else
        std::snprintf(text, kTextBytes, "%s", "Your opponent's controller was disconnected. Please wait...");
      break;
    case EV_SHOWN:
      // The dialog closes itself when the pad is back, which leads to the cleanup under EV_ANSWER.
      if (PortConnected(HUD_GetRemovedControllerPort())) {
        HUD_SetControllerRemoved(0);
        DMV_CloseDialog();
      }
      break;
    case EV_ANSWER:
      HUD_SetControllerRemoved(0);
      sDlg.controller_dialog_open = 0;
      RestoreControllingPad();
      HUD_CountDisconnect();
      // Comes last, so that a question opened again finds the controlling pad already restored.
      AskPendingQuestions();
      break;
    default: break;
  }
  return 0;
}

int OnlineDlg_HudMessage(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", sMessage);
  if (event != EV_ANSWER) return 0;
  sMessage[0] = 0;
  // The message took the place of a controller dialog, so its answer does the same cleanup and
  // brings back an unanswered forced forfeit.
  if (sDlg.controller_message) {
    sDlg.controller_message = 0;
    HUD_SetControllerRemoved(0);
    RestoreControllingPad();
    if (sDlg.force_question_pending) Question(OnlineDlg_ForceForfeit);
  }
  return 0;
}

// ---- Questions ----

int OnlineDlg_QuitConsent(int event, int value, char* text) {
  if (event == EV_TEXT && text) {
    // The first name is the user being asked, the second the one who wants to quit. With
    // penalty_is_remote set, the opponent is asked and the local user is quitting.
    const char* a = sDlg.penalty_is_remote ? OpponentName() : UserName();
    const char* b = sDlg.penalty_is_remote ? UserName() : OpponentName();
    std::snprintf(text, kTextBytes,
                  "%s, %s wants to quit. Do you consent to aborting this game? If Yes, then this game will not count "
                  "towards either player's record.",
                  a, b);
  }
  if (event != EV_ANSWER) return 0;
  sDlg.quit_question_pending = 0;
  if (value == 1) {
    sDlg.quit_agreed = 1;
    // Cleared before the letter and the wait, so that synchronising starts from 0 and not from an
    // earlier agreement.
    Link_SetSyncFlag(0);
    Online_SendMatchText('T');
    Wait(OnlineDlg_GameEndWait);
  } else {
    // "U" opens the forfeit question on the peer as well, so a refusal moves both consoles on
    // together.
    Online_SendMatchText('U');
    OnlineDlg_AskForfeit();
  }
  return 0;
}

int OnlineDlg_ForceForfeit(int event, int value, char* text) {
  // The pause controller is the side being asked, not the one out of time: when it is the local
  // side, the text names the opponent.
  const bool localPauses = HUD_GetPauseController() == LocalSide();
  if (event == EV_TEXT && text) {
    const char* n = localPauses ? OpponentName() : UserName();
    std::snprintf(text, kTextBytes,
                  "%s has run out of pause time.  Do you wish to force %s to forfeit? (selecting \"no\" will restart "
                  "%s's pause countdown).",
                  n, n, n);
  }
  if (event == EV_FIRST) {
    // Set on the first event rather than by the opener, so it also covers a question opened again
    // after a controller dialog.
    sDlg.force_question_pending = 1;
    if (!localPauses) HUD_ResetForfeitCounters();
  }
  if (event != EV_ANSWER) return 0;
  sDlg.force_question_pending = 0;
  if (value == 1) {
    if (localPauses) sDlg.local_won = 1;
    Online_SendMatchText('V');
    Wait(OnlineDlg_ForfeitedWait);
  } else {
    Online_SendMatchText('R');
    HUD_ResetForfeitCounters();
    // A refusal hands the pause to the other side and restarts its countdown, as the dialog's text
    // promises.
    HUD_SetPauseController(HUD_GetPauseController() == LocalSide() ? RemoteSide() : LocalSide());
  }
  return 0;
}

int OnlineDlg_Forfeit(int event, int value, char* text) {
  if (event == EV_TEXT && text) {
    const char* n = sDlg.penalty_is_remote ? UserName() : OpponentName();
    if (OnlineDlg_IsRanked())
      std::snprintf(text, kTextBytes,
                    "%s, do you wish to forfeit this game? If Yes, then your record will be negatively affected.", n);
    else
      std::snprintf(text, kTextBytes, "%s, do you wish to forfeit this game?", n);
  }
  // Only a yes acts here. Any other answer changes no flag and sends no letter.
  if (event != EV_ANSWER || value != 1) return 0;
  if (sDlg.penalty_is_remote) sDlg.local_lost = 1;
  else sDlg.local_won = 1;
  // "T" makes the peer open the same closing wait unless it is already open there.
  Online_SendMatchText('T');
  Wait(OnlineDlg_GameEndWait);
  return 0;
}

int OnlineDlg_ForceQuit(int event, int value, char* text) {
  if (event == EV_TEXT && text) {
    const char* a = sDlg.penalty_is_remote ? OpponentName() : UserName();
    const char* b = sDlg.penalty_is_remote ? UserName() : OpponentName();
    std::snprintf(text, kTextBytes,
                  "%s, you now have the option of forcing %s to quit. Do you wish to force the forfeit? If Yes, then "
                  "this game will count as a win for you.",
                  a, b);
  }
  if (event != EV_ANSWER) return 0;
  if (value == 1) {
    if (sDlg.penalty_is_remote) sDlg.local_lost = 1;
    else sDlg.local_won = 1;
    Wait(OnlineDlg_GameEndWait);
  } else {
    // Refusing gives the pause to the opposite side and restarts the counters. Neither answer
    // sends a letter.
    HUD_SetPauseController(sDlg.penalty_is_remote ? LocalSide() : RemoteSide());
    HUD_ResetForfeitCounters();
  }
  return 0;
}

// ---- The waits ----

void OnlineDlg_WaitText(char* out, const char* stem, i32 dots) {
  // The colour code moves right as the count falls: 70 puts it before the first dot, 50 after one
  // dot, 30 after two, and 10 leaves it out.
  const char* tail = dots >= 61 ? "%c%c..." : dots >= 41 ? ".%c%c.." : dots >= 21 ? "..%c%c." : "...";
  char format[32];
  // The format is built in two steps, so the stem goes in as data through "%s". The last tail has
  // no "%c", and printf ignores the two spare arguments.
  std::snprintf(format, sizeof format, "%%s%s", tail);
  std::snprintf(out, kTextBytes, format, stem, kColourCode, kDotColour);
}

int OnlineDlg_ForfeitedWait(int event, int, char* text) {
  switch (event) {
    case EV_OPEN: SetWait(&sDlg.sync, ONLINEDLG_SYNC_MIN, ONLINEDLG_SYNC_MAX); break;
    case EV_FIRST:
      Link_SetSyncFlag(1);
      LeaveEverything();
      AccountOnce();
      break;
    case EV_SHOWN: StepSyncWait(); break;
    case EV_TEXT:
      if (text) OnlineDlg_WaitText(text, "Game has been forfeited.  Synching", sDlg.sync.dots);
      break;
    case EV_ANSWER:
      // Results are uploaded only when both consoles got in step. After a timeout this wait leaves
      // at once, while OnlineDlg_GameEndWait first shows the dropped notice.
      if (sDlg.sync.synced) Wait(OnlineDlg_ResultsWait);
      else LeaveGame();
      break;
    default: break;
  }
  return 0;
}

int OnlineDlg_GameEndWait(int event, int, char* text) {
  switch (event) {
    case EV_OPEN:
      // The counters are armed before leaving, so the replies to these leave requests fall within
      // the wait that needs them.
      SetWait(&sDlg.sync, ONLINEDLG_SYNC_MIN, ONLINEDLG_SYNC_MAX);
      LeaveEverything();
      AccountOnce();
      break;
    case EV_FIRST: Link_SetSyncFlag(1); break;
    case EV_SHOWN: StepSyncWait(); break;
    case EV_TEXT:
      if (text) OnlineDlg_WaitText(text, "Game will now end.  Synching", sDlg.sync.dots);
      break;
    case EV_ANSWER:
      if (sDlg.sync.synced) Wait(OnlineDlg_ResultsWait);
      else Notice(DroppedLeaves);
      break;
    default: break;
  }
  return 0;
}

// A cancelled game is neither accounted nor uploaded; it ends in the menus and not through
// LeaveGame.
int OnlineDlg_CancelledWait(int event, int, char* text) {
  switch (event) {
    case EV_OPEN: SetWait(&sDlg.sync, ONLINEDLG_SYNC_MIN, ONLINEDLG_SYNC_MAX); break;
    case EV_FIRST:
      Link_SetSyncFlag(1);
      LeaveEverything();
      for (int i = 0; i < 4; ++i) Flash_PopMenuStack(nullptr);
      break;
    case EV_SHOWN: StepSyncWait(); break;
    case EV_TEXT:
      if (text) OnlineDlg_WaitText(text, "Game has been canceled.  Synching", sDlg.sync.dots);
      break;
    case EV_ANSWER:
      // The link has to run until now, since StepSyncWait reads both sync flags from it.
      Link_Stop();
      Link_SetSyncFlag(0);
      if (sDlg.sync.synced) {
        Online_AskMenu(SYM_PS2_Online_Menu);
      } else {
        Music_StartTrackSet(0, 0);
        Wait(OnlineWait_SignOff);
      }
      break;
    default: break;
  }
  return 0;
}

int OnlineDlg_ResultsWait(int event, int, char* text) {
  switch (event) {
    case EV_OPEN:
      // This clears done before the upload starts. If the request fails at once, the close below
      // therefore leads to OnlineDlg_UploadFailed.
      SetWait(&sDlg.records, ONLINEDLG_RECORDS_MIN, ONLINEDLG_RESULTS_MAX);
      // A records upload whose request could not go out answers at once.
      if (OnlineStats_UploadResults() == 0) DMV_CloseDialog();
      break;
    case EV_FIRST:
    case EV_SHOWN: StepRecordsWait(); break;
    case EV_TEXT:
      if (text)
        OnlineDlg_WaitText(text,
                           Online_GetFlow()->opponent_dropped
                               ? "The connection to your opponent has dropped.  Updating user records"
                               : "Updating user records",
                           sDlg.records.dots);
      break;
    case EV_ANSWER:
      // The server state is reset before the next dialog, because OnlineDlg_StatsWait starts a
      // request of its own.
      StatsServer_Reset();
      if (sDlg.records.done) Wait(OnlineDlg_StatsWait);
      else Notice(OnlineDlg_UploadFailed);
      break;
    default: break;
  }
  return 0;
}

int OnlineDlg_StatsWait(int event, int, char* text) {
  switch (event) {
    case EV_OPEN:
      // The counters are shared with OnlineDlg_ResultsWait, so its finished mark must be cleared
      // before this upload is polled.
      SetWait(&sDlg.records, ONLINEDLG_RECORDS_MIN, ONLINEDLG_STATS_MAX);
      OnlineStats_UploadStats();
      break;
    case EV_FIRST:
    case EV_SHOWN: StepRecordsWait(); break;
    case EV_TEXT:
      if (text) OnlineDlg_WaitText(text, "Updating user stats", sDlg.records.dots);
      break;
    case EV_ANSWER:
      StatsServer_Reset();
      if (sDlg.records.done) LeaveGame();
      else Notice(OnlineDlg_UploadFailed);
      break;
    default: break;
  }
  return 0;
}

int OnlineDlg_UploadFailed(int event, int, char* text) {
  if (event == EV_TEXT && text)
    std::snprintf(text, kTextBytes, "%s", "Could not complete request.  You're record will not be updated.");
  if (event == EV_ANSWER) LeaveGame();
  return 0;
}

// ---- The dropped connection ----

void OnlineDlg_ConnectionDropped() {
  AccountOnce();
  // The choice is copied and its source cleared, so a request to upload applies to this drop
  // alone, and a later change does not alter the open notice.
  sDlg.drop_choice = sDlg.dropped_upload;
  sDlg.dropped_upload = 0;
  sDlg.drop_pending = 1;
  Notice(OnlineDlg_DropAnswer);
}

int OnlineDlg_IsDropPending() { return sDlg.drop_pending; }

int OnlineDlg_DropAnswer(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", "The connection to your opponent has dropped.");
  if (event != EV_ANSWER) return 0;
  sDlg.drop_pending = 0;
  // With the choice set, the OK leads through the results and stats uploads before the game is
  // left; otherwise it leaves directly.
  if (sDlg.drop_choice) Wait(OnlineDlg_ResultsWait);
  else LeaveGame();
  return 0;
}
