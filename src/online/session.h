// The online session manager: the one owner of the console's connection to
// the lobby server. It brings the interface up, looks the server up on a
// worker, opens the lobby session, logs the user in and wraps every lobby
// request the online screens make, one at a time: a request puts it into a
// waiting state and the reply's handler (inside the poll) sets the result
// flag and puts it back into ONLINE_READY. It keeps the lists the server
// reports and measures each lobby user's ping. Main thread only, except
// the two workers' busy flags and results.
#pragma once

#include "lobby/lobby.h"
#include "platform/types.h"

enum OnlineSessionState : i32 {
  ONLINE_IFACE_WAIT = 0,
  ONLINE_CONNECTING = 1,
  ONLINE_LOGIN_WAIT = 2,
  ONLINE_LIST_WAIT = 3,
  ONLINE_DELETE_WAIT = 4,
  ONLINE_CREATE_LOBBY_WAIT = 5,
  ONLINE_JOIN_LOBBY_WAIT = 6,
  ONLINE_USERS_WAIT = 7,
  ONLINE_CREATE_GAME_WAIT = 9,
  ONLINE_JOIN_GAME_WAIT = 10,
  ONLINE_READY = 12,
  ONLINE_SEARCH_WAIT = 13,
  ONLINE_INFO_WAIT = 14,
  ONLINE_POST_WAIT = 15,
  ONLINE_LEAVE_WAIT = 16,
  ONLINE_LEAVE_GAME_WAIT = 17,
  ONLINE_CLOSING = 18,
  ONLINE_IDLE = 19,
};

inline constexpr int ONLINE_LIST_MAX = 64;
inline constexpr int ONLINE_USER_DATA_SIZE = 256;
inline constexpr int ONLINE_LOBBY_NAME_SLOT = 64;
inline constexpr int ONLINE_GAME_NAME_SLOT = 16;
inline constexpr int ONLINE_LIST_NAME_MAX = 15;
inline constexpr int ONLINE_HOST_NAME_SIZE = 256;
inline constexpr u32 ONLINE_CLIENT_NUMBER = 19643;
inline constexpr i32 ONLINE_CLIENT_WORD = -2095871;
inline constexpr const char* ONLINE_ACCOUNT_SUFFIX = "@nq-auth";

// One user of the current lobby.
struct LobbyUserRecord {
  u8 user_data[ONLINE_USER_DATA_SIZE];
  char name[64];
  i32 user_id;
  i32 ping_ms;          // -1 until the first ping ends
  i32 last_ping_ms;
  i32 ping_countdown;   // frames until the next ping
  u8 ping_outstanding;
  u8 pong_flag;         // the user's last pong carried a second letter other than "B"
};

// The text callback gets the handler's arguments and the message's text.
using OnlineTextCallback = void (*)(const LobbyEvent* event, u8* payload, const char* text);

// ---- Start and connection ----
void Online_Startup();
void Online_Reset();
int Online_Connect(u16 linkRate, int configIndex);
int Online_BeginLocate();
int OnlineConnectUpdate();
void Online_Close();
int Online_IsConnectionLost();
int Online_HasLeaveReplies();
void Online_SetConnectionLost(int flag);
int OnlineLogin(const char* userName, const char* password);

// ---- Requests (1 sent, 0 refused) ----
int Online_RequestLobbyList();
int Online_RequestLeagueInfo(const char* key);
int Online_CreateLobby(const char* name);
int Online_DeleteLobby(int index);
int Online_JoinLobby(int index);
int Online_JoinLobbyWithPassword(i32 lobbyId, const char* password);
int Online_RequestUserList();
int Online_CreateGame(const char* name);
int Online_JoinGame(int gameIndex);
int Online_LeaveLobby();
int Online_LeaveGame();
int Online_SearchUser(const char* userName);
int Online_PostUserData(const void* data);
// Messages without a reply (each polls the session at once).
int Online_SendText(const char* text, i32 userId);
int Online_SendBytes(const void* data, i32 userId, int length);
int Online_BroadcastText(const char* text);
int Online_SendMatchData(const void* data, int length, int mode);

// ---- Queries ----
i32 Online_GetState();
i32 Online_GetSessionId();
i32 Online_GetLastError();
i32 Online_GetOwnUserId();
int Online_GetLobbyCount();
i32 Online_GetLobbyId(int i);
const char* Online_GetLobbyName(int i);
i32 Online_GetLobbyPlayers(int i);
i32 Online_GetLobbyGames(int i);
int Online_FindLobby(const char* name);
void Online_SetLobbyName(int index, const char* name);
int Online_GetGameCount();
i32 Online_GetGameId(int i);
const char* Online_GetGameName(int i);
int Online_FindGame(const char* name);
int Online_GetUserCount();
LobbyUserRecord* Online_GetUserByIndex(int i);
const char* Online_GetLobbyUserName(int i);
i32 Online_GetLobbyUserId(int i);
const char* Online_FindUser(i32 userId);
i32 Online_GetUserPing(int i);
int Online_GetUserPongFlag(int i);
const u8* Online_GetUserData(i32 userId);
int Online_FindSearchedUserLobby();
i32 Online_GetSearchedUserId();
i32 Online_GetLeagueValue1();
i32 Online_GetLeagueValue2();
i32 Online_GetLeagueValue3();
const char* Online_GetServerAddressText();
// The result flags, by name.
struct OnlineFlags {
  u8 session_open, connection_lost, logged_in, list_complete, in_lobby, game_created, game_joined, user_found,
      user_data_posted, league_info_ok, lobby_left, game_left, pong_flag;
};
OnlineFlags Online_GetFlags();
// The local user's lobby user data (owned by the screens; 256 bytes).
u8* Online_GetLocalUserData();
void Online_SetMatchDataCallback(LobbyHandler callback);
void Online_SetLobbyMessageCallback(LobbyHandler callback);
void Online_SetTextCallback(OnlineTextCallback callback);

// ---- Workers ----
int Online_StartNameLookup(const char* hostName);
int Online_StartConfigScan();
int Online_IsConfigScanBusy();
i32 Online_GetConfigCount();
void Online_Teardown();

// ---- The per-frame parts (tests call them one by one) ----
void Online_PingUsers();
void Online_Poll();

// ---- Test controls ----
// Further options for the session's open (pairs of texts, a null after
// them; null: none): tests point it at their server's port.
void Online_TestSetSessionOptions(const char* const* options);
// Sees every text sent user to user (null: none), whether it went or not.
using OnlineSendObserver = void (*)(i32 userId, const u8* data, int length);
void Online_TestSetSendObserver(OnlineSendObserver observer);
// The result flags as replies would leave them.
void Online_TestSetFlags(const OnlineFlags& flags);
// The located server's address text, as the locate step writes it (a
// process that attaches its own session logs in there).
void Online_TestSetServerAddress(const char* text);
// The manager's handlers by number, for the fuzz target: 0 login, 1 lobby
// list, 2 user list, 3 create lobby, 4 delete lobby, 5 join lobby, 6 create
// game, 7 join game, 8 leave lobby, 9 leave game, 10 search, 11 league
// info, 12 post, 13 match data, 14 lobby message, 15 text, 16 user joined,
// 17 user left, 18 game added, 19 game removed; null past them.
inline constexpr int ONLINE_TEST_HANDLERS = 20;
LobbyHandler Online_TestHandler(int which);
// Sets the state and the searched-user wait as a sent request would.
void Online_TestSetState(i32 state);
// Users for the bench and the fuzz target: n users of the current lobby
// (ids 1000 + i), in the lobby, with a session taken as open.
void Online_TestFillUsers(int n);
// No lobbies in the list (the tables' tests fill it through its handler).
void Online_TestClearLobbies();
// Takes the lobby library's open session `id` as the manager's, in
// ONLINE_READY (the bench's idle lobby).
void Online_TestAttachSession(i32 id);
// The leave replies' flags as a finished leave sets them.
void Online_TestSetLeft(int lobbyLeft, int gameLeft);
