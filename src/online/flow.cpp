/*
 * Advances the online session through one state number, a step per Online_StepHook call.
 * Online_FlowStep ignores the idle state, handles the closed state itself and otherwise has the
 * session checked before StateWork dispatches on the state. Screen switches pass through
 * FLOW_MENU_WAIT, which resumes a stored return state once menu_entered is set. All of it shares
 * one static record, which the message boxes also change through Online_GetFlow, so a step may
 * find the state moved since the last one.
 */
#include "online/flow.h"

#include <cstdio>
#include <cstring>

#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/gameblock.h"
#include "online/http/account.h"
#include "online/challenge.h"
#include "online/link.h"
#include "online/menus/online_menu_state.h"
#include "online/net/tcppool.h"
#include "online/online.h"
#include "online/online_dialogs.h"
#include "online/online_tables.h"
#include "online/online_waits.h"
#include "online/session.h"
#include "online/voice.h"
#include "screens/teamselect.h"

const char* const kOnlineStandardLobbies[FLOW_STANDARD_LOBBIES] = {
    "Wusses 'R' Us", "We 'B' Weak", "I can win!", "You got nuthin!", "Crushpit", "Yo Mama's House",
};

namespace {

constexpr const char* kUnknownNetworkError = "Unknown network error\n\n\n";

// Value-initialisation zeroes the remaining fields, which makes both the state and the return
// state FLOW_IDLE.
OnlineFlow PowerOn() {
  OnlineFlow f{};
  f.local_side = 0;
  f.remote_side = 1;
  f.opponent_id = -1;
  return f;
}

OnlineFlow sFlow = PowerOn();
i32 sLastMenuAsked = 0;

u8 CurrentAppMode() { return AppDir_GetMode(&gAppDirector); }
bool Ready() { return Online_GetState() == ONLINE_READY; }

void ShowConnectionError() {
  OnlineFlow& f = sFlow;
  f.error_notice_open = 1;
  f.connect_error_shown = 1;
  DMV_ShowDialog(SYM_Network_ConnectionError_Dialog, SYM_dialog_choice, OnlineMsg_ConnectionError);
}

// Nothing is judged until the minimum has run out, so the connecting dialog stays up even if the
// manager is ready at once: from 110, calls 1 to 109 return early and call 110 goes on. The
// time-out is tested before readiness; from 2000 it first goes negative on call 2001.
void ConnectWait() {
  OnlineFlow& f = sFlow;
  f.connect_timeout -= 1;
  f.connect_min_frames -= 1;
  if (f.connect_min_frames > 0) return;
  if (f.connect_timeout < 0) {
    // The time-out stays negative on later steps, so without this test the close and the notice
    // would repeat for as long as the state lasts.
    if (f.error_notice_open) return;
    DMV_CloseDialog();
    // The flow closes the session itself: its end needs no second notice.
    f.flow_closing = 1;
    Online_Close();
    ShowConnectionError();
    return;
  }
  if (Ready()) {
    f.flow_state = FLOW_NETWORK_UP;
    DMV_CloseDialog();
    Online_AskMenu(SYM_Online_SignIn_Menu);
    return;
  }
  // An idle manager has already stopped by itself, so only the notice is due and no Online_Close.
  if (Online_GetState() == ONLINE_IDLE && !f.error_notice_open) {
    f.flow_closing = 1;
    ShowConnectionError();
  }
}

// flow_counter is a once-only latch here: the state does not change, so setting it to 1 is what
// keeps the outcome from being shown again on the next step.
void LoginResult() {
  OnlineFlow& f = sFlow;
  if (f.flow_counter != 0 || !Ready() || DMV_IsDialogOpen()) return;
  if (Online_GetFlags().logged_in)
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_EnterOnlineMenu);
  else if (Online_GetLastError() == 22)
    DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, OnlineMsg_InvalidUserName);
  else
    DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, OnlineMsg_LoginFailed);
  f.flow_counter = 1;
}

// Handles one name per ready step, with flow_counter as the index: 0 to 5 find or create a lobby,
// and 6 requests the list. A failed request ends the session through Online_AbortWithText.
void DefaultLobbies() {
  OnlineFlow& f = sFlow;
  if (!Ready()) return;
  if (f.flow_counter < FLOW_STANDARD_LOBBIES) {
    const char* name = kOnlineStandardLobbies[f.flow_counter];
    if (Online_FindLobby(name) < 0) Online_CreateLobby(name);
    f.flow_counter += 1;
    return;
  }
  if (Online_RequestLobbyList()) {
    f.flow_state = FLOW_LOBBY_LIST_RESULT;
    // Tells LobbyListResult that the standard lobbies have been gone through, so it opens the
    // lobby menu instead of coming back here.
    f.flow_counter = 1;
  } else {
    Online_AbortWithText(kUnknownNetworkError);
  }
}

void LobbyListResult() {
  OnlineFlow& f = sFlow;
  if (!Ready() || DMV_IsDialogOpen()) return;
  if (Online_GetFlags().list_complete)
    f.flow_state = FLOW_LOBBY_SELECT;
  else
    Online_Close();
  // A counter of 0 means the standard lobbies have not been checked yet, so that pass runs first
  // and requests a new list; it returns here with 1.
  if (f.flow_counter) {
    DMV_CloseDialog();
    Online_GotoMenu(SYM_Online_LobbySel_Menu, FLOW_LOBBY_SELECT);
  } else {
    f.flow_counter = 0;
    f.flow_state = FLOW_DEFAULT_LOBBIES;
  }
}

// Looks for the challenge's room by name on each step. The lookup comes before the limit test, so
// a room that appears on the very last step is still joined; after that the challenge is dropped
// and the user is back in the lobby.
void RoomWait() {
  OnlineFlow& f = sFlow;
  f.flow_counter += 1;
  const int room = Online_FindGame(Online_GetChallenge()->game_room_name);
  if (room >= 0) {
    Online_JoinGame(room);
    f.flow_state = FLOW_ROOM_JOIN_WAIT;
    return;
  }
  if (f.flow_counter >= FLOW_ROOM_WAIT_FRAMES) {
    Online_ClearPendingChallenge();
    f.flow_state = FLOW_IN_LOBBY;
  }
}

// Runs once per match, because Online_GotoMenu moves the state on to FLOW_MENU_WAIT and then to
// FLOW_IN_MATCH, which has no step work.
void MatchStart() {
  OnlineFlow& f = sFlow;
  OnlineChallenge* c = Online_GetChallenge();
  DMV_CloseDialog();
  Online_SetMatchDataCallback(Online_OnMatchMessage);
  // The link must be started before its sides are read below.
  Link_Start(c->challenger, static_cast<i32>(c->match_seed));
  f.local_side = Link_GetLocalSide();
  f.remote_side = Link_GetRemoteSide();
  Online_LeaveLobby();
  f.opponent_dropped = 0;
  OnlineDlg_ClearMatchFlags();
  Online_SetLocalWon(0);
  Online_SetLocalLost(0);
  Shell_ResetGameSettings();
  // The opponent is the other party of the challenge: if user 5 challenged user 9, the
  // challenger's console stores 9 and the other stores 5.
  f.opponent_id = c->challenger ? c->challenged_id : c->challenger_id;
  Online_GotoMenu(SYM_TeamSelect1_Menu, FLOW_IN_MATCH);
  Online_StartVoiceChat();
  u8* pregame = Pregame_GetSettings();
  // The league's values go in after the reset above, so the reset cannot overwrite them.
  if (ReadLE32(pregame + PREGAME_OFFSET_REPORT_RESULT) != 0) {
    const OnlineLeagueSettings league = OnlineLeaguePlayerList_GetSettings();
    // Only the local player's team is written, in the home or away field according to the pad's
    // side; the difficulty goes to both sides.
    const bool home = Shell_GetSideOfPad(f.local_side) == 1;
    WriteLE32(pregame + (home ? PREGAME_OFFSET_HOME_TEAM : PREGAME_OFFSET_AWAY_TEAM), static_cast<u32>(league.team));
    for (u32 side = 0; side < 2; ++side)
      WriteLE32(pregame + PREGAME_OFFSET_OPTIONS + side * PREGAME_TEAMCONTROL_SIZE + TEAMCONTROL_DIFFICULTY,
                static_cast<u32>(league.difficulty));
    WriteLE32(pregame + PREGAME_OFFSET_INNINGS, static_cast<u32>(league.innings));
  } else {
    Shell_ResetGameSettings();
  }
}

// States without a case, such as FLOW_SIGN_IN or FLOW_IN_LOBBY, simply rest until a dialog, a menu
// or another caller changes them.
void StateWork() {
  OnlineFlow& f = sFlow;
  switch (f.flow_state) {
    case FLOW_CONNECT_SHOWN:
      // Both countdowns start only when the dialog is on screen, so the time it takes to appear is
      // not counted.
      if (DMV_IsDialogShown()) {
        f.connect_timeout = FLOW_CONNECT_TIMEOUT;
        f.connect_min_frames = FLOW_CONNECT_MIN_FRAMES;
        f.flow_state = FLOW_CONNECT_WAIT;
      }
      return;
    case FLOW_CONNECT_WAIT: ConnectWait(); return;
    case FLOW_LOGIN_RESULT: LoginResult(); return;
    case FLOW_LOBBY_LIST_RESULT: LobbyListResult(); return;
    case FLOW_DEFAULT_LOBBIES: DefaultLobbies(); return;
    case FLOW_DELETE_LOBBIES:
      if (!Ready()) return;
      // Removes the first entry on each ready step until none is left, then restarts the standard
      // lobbies from name 0.
      if (Online_GetLobbyCount() > 0) {
        Online_DeleteLobby(0);
      } else {
        f.flow_counter = 0;
        f.flow_state = FLOW_DEFAULT_LOBBIES;
      }
      return;
    case FLOW_AFTER_LOST:
      if (Ready()) f.flow_state = Online_GetFlags().in_lobby ? FLOW_LOBBY_ENTER : FLOW_LOBBY_SELECT;
      return;
    case FLOW_AFTER_LEAVE:
      if (Ready()) f.flow_state = FLOW_LOBBY_SELECT;
      return;
    case FLOW_LOBBY_ENTER:
      if (Ready()) f.flow_state = FLOW_IN_LOBBY;
      return;
    case FLOW_ROOM_CREATE_WAIT:
      if (Ready() && Online_GetFlags().game_created) {
        TeamSelect_SetOnlineDefaults();
        DMV_CloseDialog();
        f.flow_state = FLOW_MATCH_START;
      }
      return;
    case FLOW_ROOM_WAIT: RoomWait(); return;
    case FLOW_ROOM_JOIN_WAIT:
      if (!Ready()) return;
      if (Online_GetFlags().game_joined) {
        TeamSelect_SetOnlineDefaults();
        DMV_CloseDialog();
        f.flow_state = FLOW_MATCH_START;
      } else {
        Online_AbortWithText(kUnknownNetworkError);
      }
      return;
    case FLOW_MATCH_START: MatchStart(); return;
    case FLOW_MENU_WAIT:
      if (f.menu_entered) f.flow_state = f.flow_return_state;
      return;
    default: return;
  }
}

}  // namespace

OnlineFlow* Online_GetFlow() { return &sFlow; }
void Online_ResetFlow() {
  sFlow = PowerOn();
  sLastMenuAsked = 0;
}

void Online_FlowStart() {
  OnlineFlow& f = sFlow;
  f.flow_closing = 0;
  f.flow_signoff = 0;
  f.flow_state = FLOW_IDLE;
  f.error_notice_open = 0;
  f.opponent_dropped = 0;
  OnlineMenu_GetState()->drop_notice_shown = 0;
  f.menu_entered = 1;
  Online_AskMenu(SYM_Online_EULA_Menu);
  Online_ClearChallenge();
  // The terms screen installs the in-match dialogs as the link's mismatch
  // and down callbacks.
  Link_SetMismatchCallback(OnlineDlg_OnMismatch);
  Link_SetDownCallback(OnlineDlg_OnLinkDown);
}

// The dialogs step first, so a flow flag they change is seen by the flow in the same step.
void Online_StepHook() {
  OnlineDlg_Step();
  Online_FlowStep();
  TcpPool_Service();
  Online_VoiceStep();
}

void Online_FlowStep() {
  OnlineFlow& f = sFlow;
  if (f.flow_state == FLOW_IDLE) return;
  if (f.flow_state == FLOW_CLOSED) {
    // The closed state waits for the user to finish with the notice before it leaves for the main
    // menu.
    if (DMV_IsDialogOpen() || f.error_notice_open) return;
    DMV_CloseDialog();
    if (CurrentAppMode() == APPDIR_MODE_GAMETOSHELL) {
      f.flow_return_state = FLOW_IDLE;
      f.flow_state = FLOW_MENU_WAIT;
      f.menu_entered = 0;
    } else {
      Online_GotoMenu(SYM_MainSel_Menu, FLOW_IDLE);
    }
    return;
  }
  OnlineFlowUpdate();
}

void OnlineFlowUpdate() {
  if (Online_FlowCheckSession()) StateWork();
}

// A session that ended without the flow asking for it is closed, announced and turned into
// FLOW_CLOSED; a deliberate close or sign-off passes straight through.
int Online_FlowCheckSession() {
  OnlineFlow& f = sFlow;
  if (OnlineConnectUpdate()) return 1;
  if (f.flow_closing || f.flow_signoff) return 1;
  // The connection wait reports a manager that gave up on its own.
  if (f.flow_state == FLOW_CONNECT_SHOWN || f.flow_state == FLOW_CONNECT_WAIT) return 1;
  // Online_AbortWithText has already closed the session, so this goes to the main menu without the
  // lost-connection notice.
  if (f.flow_state == FLOW_ERROR) {
    DMV_CloseDialog();
    f.flow_closing = 1;
    Online_GotoMenu(SYM_MainSel_Menu, FLOW_IDLE);
    return 0;
  }
  f.flow_closing = 1;
  Online_Close();
  // With no dialog open the flag is left over from an earlier notice and would suppress the new
  // one.
  if (!DMV_IsDialogOpen()) f.error_notice_open = 0;
  if (!f.error_notice_open) {
    f.error_notice_open = 1;
    f.opponent_dropped = 1;
    if (CurrentAppMode() == APPDIR_MODE_SHELLDMV)
      DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, OnlineMsg_LostConnection);
  }
  f.flow_state = FLOW_CLOSED;
  // StateWork has no case for FLOW_CLOSED, so returning 1 does nothing more now; Online_FlowStep
  // takes over on the next step.
  return 1;
}

void Online_GotoMenu(i32 menu, i32 returnState) {
  OnlineFlow& f = sFlow;
  // The wait is set up before the menu is asked for, so a menu that reports its start at once is
  // not overwritten by the clearing of menu_entered.
  f.flow_return_state = returnState;
  f.flow_state = FLOW_MENU_WAIT;
  f.menu_entered = 0;
  const u8 mode = CurrentAppMode();
  if (mode != APPDIR_MODE_GAMETOSHELL && mode != APPDIR_MODE_TITLE) Online_AskMenu(menu);
}

void Online_SetMenuEntered(int flag) { sFlow.menu_entered = flag ? 1 : 0; }

void Online_AskMenu(i32 menu) {
  sLastMenuAsked = menu;
  Screen_GotoMenu(nullptr, menu);
}
i32 Online_GetLastMenuAsked() { return sLastMenuAsked; }

void Online_AbortWithText(const char* text) {
  Online_Close();
  sFlow.flow_state = FLOW_ERROR;
  if (text) DMV_ShowCustomTextDialog(text);
}

void Online_LeaveLobbyAndBack() {
  Online_LeaveLobby();
  Online_GotoMenu(SYM_PreviousPage, FLOW_AFTER_LEAVE);
}

i32 Online_GetLocalSide() { return sFlow.local_side; }
i32 Online_GetRemoteSide() { return sFlow.remote_side; }
i32 Online_GetOpponentId() { return sFlow.opponent_id; }

// A drop outranks the result: even with a win recorded, a lost connection gives 1. Otherwise a
// win, a loss or an agreed quit gives 0. MatchStart clears these flags, so the answer concerns the
// current match.
int Online_GetEndSessionFlag() {
  const OnlineFlow& f = sFlow;
  if (f.opponent_dropped || Online_IsConnectionLost()) return 1;
  const bool agreed = Online_GetLocalWon() || Online_GetLocalLost() || OnlineDlg_IsQuitAgreed();
  return agreed ? 0 : 1;
}
