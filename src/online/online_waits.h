// The online progress boxes and messages (dialog answer functions; events as
// frontend/frontend.h gives them: 0 open, 1 first shown frame, 2 later shown
// frames, 3 closed, 4 text, 6 every frame of the dialog handler).
#pragma once

#include "platform/types.h"

// ---- The waits (Saving_Dialog in dialog_vmu unless noted) ----
int OnlineWait_EnterOnlineMenu(int event, int value, char* text);
int OnlineWait_BackToSignInChoice(int event, int value, char* text);
int OnlineWait_Login(int event, int value, char* text);
int OnlineWait_CardRecords(int event, int value, char* text);
int OnlineWait_LeagueInfo(int event, int value, char* text);
int OnlineWait_CardStats(int event, int value, char* text);
int OnlineWait_SignInStats(int event, int value, char* text);
int OnlineWait_SignInRecords(int event, int value, char* text);
int OnlineWait_LeaveLobby(int event, int value, char* text);
int OnlineWait_JoinLobby(int event, int value, char* text);
int OnlineWait_Loading(int event, int value, char* text);
int OnlineWait_SearchUser(int event, int value, char* text);
int OnlineWait_LocateServers(int event, int value, char* text);
int OnlineWait_LeaderBoard(int event, int value, char* text);
int OnlineWait_News(int event, int value, char* text);
int OnlineWait_PostLobbyData(int event, int value, char* text);
int OnlineWait_LobbyLists(int event, int value, char* text);
int OnlineWait_StartGame(int event, int value, char* text);
int OnlineWait_SignOff(int event, int value, char* text);
int OnlineWait_CreateAccount(int event, int value, char* text);
int OnlineWait_FilesList(int event, int value, char* text);
int OnlineWait_JoinLeagueLobby(int event, int value, char* text);
int OnlineWait_LeagueList(int event, int value, char* text);
// The roster file's download (Network_DownloadOrCancel in dialog_choice).
int OnlineWait_Download(int event, int value, char* text);

// One wait's counters, kept between its callback's calls; cleared when the
// box opens. Never saved.
struct WaitScreen {
  i32 dot_countdown;   // 80 at open; selects the dots
  i32 min_frames;      // 110 at open
  i32 timeout_frames;  // the member's time-out; -1: none
  u8 done;
  u8 step;             // the multi-step members' step (flags or counter)
  u8 requested;
  u8 timed_out;        // closed by its time-out
  i32 counter;         // the files list's file
};
inline constexpr i32 WAIT_DOT_CYCLE = 80;
inline constexpr i32 WAIT_MIN_FRAMES = 110;
inline constexpr i32 WAIT_NO_TIMEOUT = -1;

// The members, in the order of their rows.
enum OnlineWaitMember : int {
  WAIT_CREATE_ACCOUNT,
  WAIT_ENTER_ONLINE_MENU,
  WAIT_BACK_TO_SIGN_IN_CHOICE,
  WAIT_LOGIN,
  WAIT_CARD_RECORDS,
  WAIT_LEAGUE_INFO,
  WAIT_UPLOAD_LEAGUE_RESULT,
  WAIT_CARD_STATS,
  WAIT_SIGN_IN_STATS,
  WAIT_SIGN_IN_RECORDS,
  WAIT_LEAVE_LOBBY,
  WAIT_JOIN_LOBBY,
  WAIT_LOADING,
  WAIT_SEARCH_USER,
  WAIT_LOCATE_SERVERS,
  WAIT_LEADER_BOARD,
  WAIT_NEWS,
  WAIT_POST_LOBBY_DATA,
  WAIT_LOBBY_LISTS,
  WAIT_START_GAME,
  WAIT_SIGN_OFF,
  WAIT_FILES_LIST,
  WAIT_JOIN_LEAGUE_LOBBY,
  WAIT_LEAGUE_LIST,
  WAIT_MEMBER_COUNT
};
// A member's counters (tests read them).
const WaitScreen* OnlineWait_GetScreen(int member);
// The account registration's answer as the account box sees it: 0 none
// yet, 1 refused, 2 created (tests).
int OnlineWait_GetAccountAnswer();
// The other HTTP answers as their boxes see them, so a test waits for the
// answer rather than counting on time: 1 once the news, the files listing
// or the roster file has arrived whole, else 0 (tests).
enum OnlineWaitHttp { WAIT_HTTP_NEWS, WAIT_HTTP_LISTING, WAIT_HTTP_FILE };
int OnlineWait_GetHttpAnswer(OnlineWaitHttp which);
// A member's text stem.
const char* OnlineWait_GetStem(int member);
// A wait's text for its stem and dot counter (out: 256 bytes).
void OnlineWait_Text(char* out, const char* stem, i32 dots);
// The news text of a download cut and wrapped into the 528-byte area.
void OnlineWait_WrapNews(char* area, const char* text, u32 length);

// ---- Messages and questions (Network_OK / dialog_choice unless noted) ----
int OnlineMsg_ServersUnavailable(int event, int value, char* text);
int OnlineMsg_InvalidUserName(int event, int value, char* text);
int OnlineMsg_LostConnection(int event, int value, char* text);
int OnlineMsg_LoginFailed(int event, int value, char* text);
int OnlineMsg_UserNotOnline(int event, int value, char* text);
int OnlineMsg_UserNotInLobby(int event, int value, char* text);
int OnlineMsg_JoinUsersLobby(int event, int value, char* text);
int OnlineMsg_AutoDeclineAll(int event, int value, char* text);
int OnlineMsg_PlayerOptions(int event, int value, char* text);
int OnlineMsg_ChallengeOptions(int event, int value, char* text);
int OnlineMsg_ChallengeLeague(int event, int value, char* text);
int OnlineMsg_ChallengeFriendly(int event, int value, char* text);
int OnlineMsg_ChallengeReceived(int event, int value, char* text);
int OnlineMsg_LeagueChallengeReceived(int event, int value, char* text);
int OnlineMsg_LeaveLobby(int event, int value, char* text);
int OnlineMsg_SaveRosterFirst(int event, int value, char* text);
int OnlineMsg_CardForRosterSave(int event, int value, char* text);
int OnlineMsg_CardForDownload(int event, int value, char* text);
int OnlineMsg_GoingOnline(int event, int value, char* text);
int OnlineMsg_EsrbNotice(int event, int value, char* text);

// ---- Small operations ----
// Starts the connection with the configuration chosen on the configuration
// screen (its selected row).
void Online_StartConnect();
// The completion of one roster file's download: stores its result and marks
// the file done (may run on the HTTP worker).
void Online_OnFileDone(int result);
// Starts the news download with the news box's completion (the pause menu).
void Online_StartNewsDownload();
// Rebuilds the two sign-in lines; the online keyboards' completion callback.
// -> 1 always.
i32 Online_RefreshSignInLines(const char* text, i32 firstNonBlank);
