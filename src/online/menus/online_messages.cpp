// The online messages and questions: each writes its text when the box asks
// for it (event 4) and acts on the answer when the box has closed (event 3).
// Also the sign-in lines and the row counts of the online list views.
#include <cstdio>
#include <cstring>

#include "core/appdir.h"
#include "core/gameinit.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell_menus.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/menus/online_menu_state.h"
#include "online/online_lists.h"
#include "online/online_waits.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "online/session.h"
#include "online/stats/statsclient.h"
#include "save/card.h"
#include "save/memcard.h"
#include "screens/rosteredit.h"
#include "sound/music.h"

namespace {

// An event with neither code matches no test, so a handler returns 0 for it without acting; only
// OnlineMsg_LostConnection does something on every call.
enum : int { EV_CLOSED = 3, EV_TEXT = 4 };
// Counts the closing zero, so a text can hold 255 characters. The box must hand over a buffer of
// at least this size, because Fill gets only a pointer and cannot check.
constexpr int kTextBytes = 256;
constexpr i32 kFrontEndBallpark = 27;

// The state is dereferenced unchecked, so OnlineMenu_GetState must never return null here.
OnlineMenuState& Menu() { return *OnlineMenu_GetState(); }
void Wait(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn); }
void Notice(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, fn); }
void Back() { Online_AskMenu(SYM_PreviousPage); }

// A text with at most two "%s" arguments from the network, kept within the
// box's buffer.
void Fill(char* text, const char* format, const char* a = "", const char* b = "") {
  // A null text pointer writes nothing and a null argument prints as an empty string. Names go in
  // as arguments, never as the format, so a percent sign in a player's name is printed as it
  // stands. A longer result is cut off and still ends in a zero.
  if (text) std::snprintf(text, kTextBytes, format, a ? a : "", b ? b : "");
}

// Polls the card before asking whether one is in slot 0, so the answer follows a new poll. With no
// card, a given handler gets a notice to show, while null goes back a page. That is how the roster
// question ends: the first miss asks for a card, the second gives up.
void GoToRosterSaveOr(DialogAnswerFn without) {
  MemCard_Poll(1);
  if (MemCard_IsCardPresent(0)) Online_AskMenu(SYM_Rosters_Save_Menu);
  else if (without) Notice(without);
  else Back();
}

// The answer to a received challenge, shared by the friendly and league forms.
void AnswerChallenge(int value) {
  // The challenge can end while the box is still open, so the pending flag is tested again here
  // and a late answer is dropped. Otherwise 0 accepts, 1 declines and 2 asks about declining all;
  // other values leave the challenge pending.
  OnlineChallenge* c = Online_GetChallenge();
  if (!c->challenge_pending) return;
  if (value == 0) {
    u8* settings = Pregame_GetSettings();
    const i32 ballpark = kFrontEndBallpark;
    // The ballpark goes into the settings before the accept call, so anything that reads them from
    // then on finds 27. The settings are raw bytes, and memcpy writes the four bytes without
    // relying on the offset's alignment.
    std::memcpy(settings + PREGAME_OFFSET_BALLPARK, &ballpark, sizeof ballpark);
    Online_AcceptChallenge();
  } else if (value == 1) {
    Online_DeclineChallenge();
  } else if (value == 2) {
    // Nothing is accepted or declined yet: the challenge stays pending, which lets the next box
    // decline it or ask the question again.
    DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, OnlineMsg_AutoDeclineAll);
  }
}

// The last counts read while the session was ready; both lists report 0 rows until the first such
// read.
i32 sLobbyRows = 0;
i32 sLobbyUserRows = 0;

}  // namespace

int OnlineMsg_ServersUnavailable(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text, "One or more servers are unavailable at this time.  Please check your Network Configuration File and try again.");
  if (event == EV_CLOSED && value == 0) Online_Close();
  return 0;
}

int OnlineMsg_InvalidUserName(int event, int value, char* text) {
  if (event == EV_TEXT) Fill(text, "Invalid user name. It must be entered exactly as it was created.");
  if (event == EV_CLOSED && value == 0) Wait(OnlineWait_BackToSignInChoice);
  return 0;
}

int OnlineMsg_LostConnection(int event, int, char* text) {
  // Set ahead of the event tests, so the flag is already up when the box asks for its text. This
  // handler never clears it.
  Online_GetFlow()->error_notice_open = 1;
  if (event == EV_TEXT)
    Fill(text, "Lost connection to the server.  Please check your network configuration and cables and try again.");
  if (event != EV_CLOSED) return 0;
  const u16 menu = Screen_GetCurrentMenu();
  // A keyboard menu may be open when the connection drops, so its entry is finished before the
  // menu changes underneath it.
  if (menu == SYM_TypeWriter_Menu || menu == SYM_Online_LobbyKeyboard_Menu) Keyboard_Finish();
  // In the shell the main menu can be opened directly, with the flow set back to idle and the
  // music started again. In any other mode the return to the shell is only requested.
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_SHELLDMV) {
    Online_GotoMenu(SYM_MainSel_Menu, FLOW_IDLE);
    Music_StartTrackSet(0, 0);
  } else {
    GameInit_RequestGameToShell();
  }
  return 0;
}

int OnlineMsg_LoginFailed(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text,
         "Your login request could not be processed at this time or you entered an incorrect password.  Please try "
         "again.");
  if (event == EV_CLOSED && value == 0) Wait(OnlineWait_BackToSignInChoice);
  return 0;
}

int OnlineMsg_UserNotOnline(int event, int, char* text) {
  if (event == EV_TEXT) Fill(text, "%s does not appear to be online at this time.", Menu().searched_name);
  return 0;
}

int OnlineMsg_UserNotInLobby(int event, int, char* text) {
  if (event == EV_TEXT) Fill(text, "%s is not in a lobby at this time.", Menu().searched_name);
  return 0;
}

int OnlineMsg_JoinUsersLobby(int event, int value, char* text) {
  if (event == EV_TEXT) Fill(text, "%s is in a lobby.  Would you like to join that lobby?", Menu().searched_name);
  // The lobby index is stored before the wait box opens. From the lobby selection menu the join
  // can start at once; from any other menu the wait for leaving the current lobby comes first.
  if (event == EV_CLOSED && value == 0) {
    Online_GetChatWindow()->Clear();
    Menu().selected_lobby_index = Online_FindSearchedUserLobby();
    Wait(Screen_GetCurrentMenu() == SYM_Online_LobbySel_Menu ? OnlineWait_JoinLobby : OnlineWait_LeaveLobby);
  }
  return 0;
}

int OnlineMsg_AutoDeclineAll(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text,
         "Are you sure you want to automatically decline all challenges? You may undo this action via the Options "
         "menu.");
  if (event != EV_CLOSED) return 0;
  if (value == 1) {
    // The flag is for later challenges; the one already pending still needs its own decline.
    Online_GetChallenge()->auto_decline = 1;
    Online_DeclineChallenge();
  } else if (value == 0) {
    // Asked again with the friendly form, also after a league challenge.
    DMV_ShowDialog(SYM_Online_AcceptDeclineChallenge_Dialog, SYM_dialog_choice, OnlineMsg_ChallengeReceived);
  }
  return 0;
}

int OnlineMsg_PlayerOptions(int event, int value, char* text) {
  if (event == EV_TEXT) Fill(text, "Options for %s:", Menu().selected_user_name);
  if (event == EV_CLOSED && value == 0) Online_Unmute(Menu().selected_user_id);
  return 0;
}

int OnlineMsg_ChallengeOptions(int event, int value, char* text) {
  if (event == EV_TEXT) Fill(text, "Options for %s:", Menu().selected_user_name);
  if (event == EV_CLOSED && value == 0) Online_ChallengeFriendly(Menu().selected_user_id);
  if (event == EV_CLOSED && value == 1) Online_Mute(Menu().selected_user_id);
  return 0;
}

int OnlineMsg_ChallengeLeague(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text, "Would you like to challenge %s?  This will count as a league game!", Menu().selected_user_name);
  // Any nonzero answer sends the challenge, unlike OnlineMsg_ChallengeOptions, where 0 sends it
  // and 1 mutes the player.
  if (event == EV_CLOSED && value != 0) Online_ChallengeLeague(Menu().selected_user_id);
  return 0;
}

// The selected league's next opponent: bytes 32-47 of its league block.
static void NextLeagueOpponent(char out[17]) {
  const u32* block = OnlineStats_GetLeagueBlock(Online_GetLeagueSelectScreen()->selected_row);
  // The cast to bytes comes before the addition: on the u32 pointer, adding 32 would skip 128
  // bytes instead.
  std::memcpy(out, reinterpret_cast<const u8*>(block) + 32, 16);
  // A name that fills all 16 bytes has no zero of its own, so the 17th byte ends it.
  out[16] = 0;
}

int OnlineMsg_ChallengeFriendly(int event, int value, char* text) {
  if (event == EV_TEXT) {
    char next[17];
    NextLeagueOpponent(next);
    Fill(text, "Would you like to challenge %s?  This will not count as a league game.  Your next league opponent is %s.",
         Menu().selected_user_name, next);
  }
  if (event == EV_CLOSED && value != 0) Online_ChallengeFriendly(Menu().selected_user_id);
  return 0;
}

int OnlineMsg_ChallengeReceived(int event, int value, char* text) {
  if (event == EV_TEXT) Fill(text, "You have been challenged by %s.  What is your response?", Menu().challenger_name);
  if (event == EV_CLOSED) AnswerChallenge(value);
  return 0;
}

int OnlineMsg_LeagueChallengeReceived(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text, "You have been challenged to a league game by %s.  Stats will be recorded.  What is your response?",
         Online_FindUser(Online_GetChallenge()->challenger_id));
  if (event == EV_CLOSED) AnswerChallenge(value);
  return 0;
}

int OnlineMsg_LeaveLobby(int event, int value, char* text) {
  if (event == EV_TEXT) Fill(text, "Leave Lobby?");
  if (event == EV_CLOSED && value == 1) {
    Online_GetChatWindow()->Clear();
    Online_LeaveLobbyAndBack();
  }
  return 0;
}

int OnlineMsg_SaveRosterFirst(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text,
         "Continuing to the online menu will result in the loss of the roster.  Do you wish to save the roster now?");
  if (event != EV_CLOSED) return 0;
  if (value == 1) GoToRosterSaveOr(OnlineMsg_CardForRosterSave);
  else if (value == 0) Back();
  return 0;
}

int OnlineMsg_CardForRosterSave(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text,
         "You must insert a memory card (PS2) into MEMORY CARD slot 1 to complete this roster save.\nFailure to "
         "continue without doing so will result in the loss of the roster.");
  // Passing null ends the chain: if there is still no card, the player goes back a page instead of
  // getting this notice again.
  if (event == EV_CLOSED && value == 0) GoToRosterSaveOr(nullptr);
  return 0;
}

int OnlineMsg_CardForDownload(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text,
         "You will need a memory card (8MB) (for PlayStation>2) to save the roster for later use.  Do you wish to "
         "continue?");
  if (event == EV_CLOSED && value == 1)
    DMV_ShowDialog(SYM_Network_DownloadOrCancel, SYM_dialog_choice, OnlineWait_Download);
  return 0;
}

int OnlineMsg_GoingOnline(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text,
         "Going online may result in the loss of all unsaved data, including rosters and game settings. Continue?");
  if (event != EV_CLOSED) return 0;
  // Yes accepts the loss the text warns about, so the marks for unsaved changes are cleared before
  // the roster check is called.
  if (value == 1) {
    Shell_RefreshLeagueData();
    SaveGame_ClearDirty();
    RosterEdit_ClearChanged();
    Shell_CheckRostersThenGoto(1, SYM_Online_Config_Menu);
    Shell_ResetGameSettings();
    MemCard_Poll(1);
    Online_AskMenu(SYM_Online_Config_Menu);
  } else if (value == 0) {
    Back();
  }
  return 0;
}

int OnlineMsg_EsrbNotice(int event, int value, char* text) {
  if (event == EV_TEXT)
    Fill(text, "ESRB Notice: Game Experience May Change During Online Play.  Do you wish to continue?");
  if (event != EV_CLOSED) return 0;
  if (value == 1) {
    // Cleared only on yes, so a player who goes back leaves the notice pending. The data loss
    // question follows before the online menus open.
    Menu().esrb_notice_pending = 0;
    DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, OnlineMsg_GoingOnline);
  } else if (value == 0) {
    Back();
  }
  return 0;
}

void Online_StartConnect() {
  OnlineChallenge* c = Online_GetChallenge();
  // Voice flags and the stats server are reset before the connect call, so nothing from an earlier
  // session carries into the new one.
  c->voice_chat_running = c->voice_receiving = c->voice_sending = 0;
  StatsServer_Clear();
  constexpr u16 kLinkRate = 100;
  // The flow moves on only when the connect call reports success, after its box is up. On failure
  // the flow state is left untouched and the error box takes over.
  if (Online_Connect(kLinkRate, Online_GetConfigScreen()->selected_row)) {
    DMV_ShowCardTextDialog("Connecting:");
    Online_GetFlow()->flow_state = FLOW_CONNECT_SHOWN;
  } else {
    DMV_ShowDialog(SYM_Network_ConnectionError_Dialog, SYM_dialog_choice, OnlineMsg_ConnectionError);
  }
}

i32 Online_RefreshSignInLines(const char*, i32) {
  OnlineMenuState& m = Menu();
  std::snprintf(m.signin_line_name, sizeof m.signin_line_name, "%s%s", "User Name: ", m.signin_name);
  char mask[ONLINE_MENU_NAME_BYTES];
  // Stops at the field's size less one, so an unterminated password cannot be read past its end.
  // The mask needs room for that many characters and a zero, so the password field must not be
  // larger than ONLINE_MENU_NAME_BYTES. A password "abc" gives n = 3 and the line "Password: YYY".
  const size_t n = strnlen(m.signin_password, sizeof m.signin_password - 1);
  std::memset(mask, 'Y', n);
  mask[n] = 0;
  std::snprintf(m.signin_line_password, sizeof m.signin_line_password, "%s%s", "Password: ", mask);
  return 1;
}

// ---- The online lists' row counts ----

i32 Online_ConfigRowCount() { return Screen_GetCurrentMenu() == SYM_Online_SignIn_Menu ? 2 : 0; }

// The lobby and user counts are read again only while the session manager is
// idle, so a list keeps its rows while a request is out.
i32 Online_LobbyRowCount() {
  // If 12 lobbies were counted while ready, the list still shows 12 rows during a request, then
  // takes the new count at the first call after the session is ready again.
  if (Online_GetState() == ONLINE_READY) sLobbyRows = Online_GetLobbyCount();
  return sLobbyRows;
}
i32 Online_LobbyUserRowCount() {
  if (Online_GetState() == ONLINE_READY) sLobbyUserRows = Online_GetUserCount();
  return sLobbyUserRows;
}
i32 Online_OneRow() { return 1; }
