// The connection flow: the per-step state machine that takes the user
// online (the network up with its time-out, the login's outcome, the
// standard lobbies, the lobby select) and from an agreed challenge to a
// match (the game room made or joined, the link started). It watches the
// session manager and turns an unexpected end of the session into the
// lost-connection notice, and owns the message boxes about the network.
// Main thread only; the configuration count it reads is written by the
// session manager's scan worker and read only once its busy flag cleared.
#pragma once

#include "platform/types.h"

enum OnlineFlowState : i32 {
  FLOW_IDLE = 0,
  FLOW_CONNECT_SHOWN = 1,
  FLOW_CONNECT_WAIT = 2,
  FLOW_NETWORK_UP = 3,
  FLOW_SIGN_IN = 4,
  FLOW_LOGIN_RESULT = 5,
  FLOW_LOBBY_LIST_RESULT = 6,
  FLOW_LOBBY_SELECT = 7,
  FLOW_DEFAULT_LOBBIES = 8,
  FLOW_DELETE_LOBBIES = 9,
  FLOW_AFTER_LOST = 10,
  FLOW_AFTER_LEAVE = 11,
  FLOW_LOBBY_ENTER = 12,
  FLOW_IN_LOBBY = 13,
  FLOW_UNUSED_14 = 14,
  FLOW_ROOM_CREATE_WAIT = 15,
  FLOW_ACCEPTED = 16,
  FLOW_ROOM_WAIT = 17,
  FLOW_ROOM_JOIN_WAIT = 18,
  FLOW_MATCH_START = 19,
  FLOW_IN_MATCH = 20,
  FLOW_ERROR = 21,
  FLOW_CLOSED = 22,
  FLOW_MENU_WAIT = 23,
};

inline constexpr i32 FLOW_CONNECT_TIMEOUT = 2000;   // steps
inline constexpr i32 FLOW_CONNECT_MIN_FRAMES = 110;
inline constexpr i32 FLOW_ROOM_WAIT_FRAMES = 601;
inline constexpr int FLOW_STANDARD_LOBBIES = 6;
extern const char* const kOnlineStandardLobbies[FLOW_STANDARD_LOBBIES];

// The card watch of one configuration prompt.
struct OnlineCardWatch {
  i32 countdown;
  u8 card_seen;
  u8 configs_found;
  u8 rescan_needed;
};
enum : int { FLOW_PROMPT_NO_CONFIG = 0, FLOW_PROMPT_FOREIGN_CONFIG = 1 };

struct OnlineFlow {
  i32 flow_state;
  i32 flow_return_state;
  u8 menu_entered;
  i32 flow_counter;
  i32 connect_timeout;
  i32 connect_min_frames;
  u8 flow_closing;
  u8 flow_signoff;
  u8 error_notice_open;
  u8 connect_error_shown;
  u8 opponent_dropped;
  u8 netgui_question_pending;
  OnlineCardWatch watch[2];
  // Copied at the match's start.
  i32 local_side;   // the local controller
  i32 remote_side;
  i32 opponent_id;  // the other user of the match, -1 none
};

OnlineFlow* Online_GetFlow();
// Power-on state (idle, the local controller 0, the remote 1).
void Online_ResetFlow();

// The main menu's online entry: the flow's flags cleared, the challenge
// cleared, and the terms screen.
void Online_FlowStart();
// The online per-step hook of the frame loop: the flow, the TCP pool, the
// voice pump.
void Online_StepHook();
void Online_FlowStep();
void OnlineFlowUpdate();
// -> 1 when the state's work may run this step.
int Online_FlowCheckSession();
// Switches the screen to menu (unless the application mode is 16 or 2)
// and waits for its start, then resumes returnState.
void Online_GotoMenu(i32 menu, i32 returnState);
void Online_SetMenuEntered(int flag);
// Every screen switch of the flow and its message boxes: the current
// screen goes to menu; the menu is kept as the last one asked (tests read
// it; 0 at power-on).
void Online_AskMenu(i32 menu);
i32 Online_GetLastMenuAsked();
// Closes the session and shows the text (null: none); state FLOW_ERROR.
void Online_AbortWithText(const char* text);
void Online_LeaveLobbyAndBack();

// The sides of the match's two consoles, copied from the link at the
// match's start (offline: controller 0 and 1).
i32 Online_GetLocalSide();
i32 Online_GetRemoteSide();
i32 Online_GetOpponentId();
// 1 when leaving the online game must close the session: the match did
// not end by agreement.
int Online_GetEndSessionFlag();

// ---- The message boxes ----
int OnlineMsg_ConnectionError(int event, int value, char* text);
int OnlineMsg_ConnectionLostBack(int event, int value, char* text);
int OnlineMsg_ChallengeNotice(int event, int value, char* text);
int OnlineMsg_SignInMethod(int event, int value, char* text);
int OnlineMsg_DisconnectConfirm(int event, int value, char* text);
int OnlineMsg_DisconnectQuestion(int event, int value, char* text);
int OnlineMsg_SignOutQuestion(int event, int value, char* text);
int OnlineMsg_LoseChangesQuestion(int event, int value, char* text);
int OnlineMsg_NetguiQuestion(int event, int value, char* text);
int OnlineMsg_NoConfigPrompt(int event, int value, char* text);
int OnlineMsg_ForeignConfigPrompt(int event, int value, char* text);
int OnlineMsg_DownloadDone(int event, int value, char* text);
int OnlineMsg_NoAdapter(int event, int value, char* text);
int OnlineMsg_LeagueNotice(int event, int value, char* text);
