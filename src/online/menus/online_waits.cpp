// The online progress boxes: one stepping routine driven by each member's
// row (text stem, time-out, how it finishes) and its step functions. A box's
// counters move only on frames in which the box is fully shown.
#include "online/online_waits.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "online/flow.h"
#include "online/http/account.h"
#include "online/http/download.h"
#include "online/menus/online_menu_state.h"
#include "online/online_matchflags.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "online/session.h"
#include "online/stats/statsclient.h"
#include "league/specialteams.h"
#include "screens/listview.h"

namespace {

// These are the event numbers a box's answer function receives, and RunWait and
// OnlineWait_Download switch on them. Number 5 has no case, so it falls to the default and does
// nothing.
enum : int { EV_OPEN = 0, EV_FIRST = 1, EV_SHOWN = 2, EV_CLOSED = 3, EV_TEXT = 4, EV_FRAME = 6 };
constexpr int kTextBytes = 256;
constexpr u8 kColourCode = 3;  // the text code that switches colour, then the colour
constexpr u8 kDotColour = 4;
constexpr i32 kNewsWidth = 850;  // pixels
// The time-outs are counted in frames and start only after the minimum has run out. A box that
// counts from 900 makes 900 decrements and closes on the following frame, when it finds 0.
constexpr i32 kRecordsTimeout = 1200;
constexpr i32 kRequestTimeout = 900;
constexpr i32 kLoginTimeout = 1800;
constexpr i32 kLeagueListTimeout = 2200;

// How a member finishes.
enum WaitKind : u8 {
  // StepWait has no branch of its own for this kind. Its rows close on the first frame after the
  // minimum because their finished test is Always.
  WAIT_AFTER_MINIMUM,  // no request: closes once the minimum has run out
  WAIT_AT_ONCE,        // closes on the first frame its request is done
  // The row's done flag is latched, so one successful test is enough even if later tests fail. The
  // box still ends through the time-out path, which leaves timed_out set beside done, so its
  // closed step must judge by done.
  WAIT_WAITS_OUT,      // records success and runs its whole time-out
  WAIT_COUNTS_ALWAYS,  // closes when done; its time-out counts on every frame
                       // after the minimum and closes once below 0
};

using WaitStep = void (*)(WaitScreen& w);
using WaitTest = bool (*)(WaitScreen& w);

// One row describes one member completely, so a new box needs a row and its steps but no change to
// RunWait. The steps share state only through the WaitScreen they are given, the online flow and
// flags, and the HTTP results.
struct WaitRow {
  const char* stem;
  i32 timeout;      // frames after the minimum; WAIT_NO_TIMEOUT: waits on
  WaitKind kind;
  // Set for the locate box alone. Such a row is also stepped on event 1, and without the
  // DMV_IsDialogShown check that the event 6 path makes.
  u8 on_shown;      // steps on event 2 (shown frames) rather than event 6
  WaitStep start;   // event 0 (may be null)
  WaitStep each;    // every counted frame, before the minimum (may be null)
  WaitTest finished;  // after the minimum (may be null: never done)
  WaitStep closed;  // event 3 (may be null)
};

// One state per member, indexed like kWaitRows. It is rewritten when the box opens and not when it
// closes, so OnlineWait_GetScreen still shows how the last run ended.
WaitScreen sWaits[WAIT_MEMBER_COUNT];

// Opens another progress box. Closed steps use this to chain boxes: the sign-in goes from records
// to stats to login, and the lobby lists lead to the posting of the lobby data.
void Wait(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn); }
void Notice(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, fn); }
bool Ready() { return Online_GetState() == ONLINE_READY; }
// A statistics request that could not go out leaves the client idle, which
// its update reports as finished: only a request sent can be done.
bool StatsDone(WaitScreen& w) { return w.requested && StatsServer_Update() == 0; }
bool Always(WaitScreen&) { return true; }
OnlineMenuState& Menu() { return *OnlineMenu_GetState(); }

// Does both, in this order: the statistics client is reset first, then the online session is
// closed. It takes the box's state only to match the other closed steps.
void ResetOrClose(WaitScreen&) {
  StatsServer_Reset();
  Online_Close();
}

// ---- The sign-in chain ----
void StartSignInRecords(WaitScreen& w) { w.requested = static_cast<u8>(OnlineStats_RequestResults(Menu().signin_name)); }
// The results go into the shared accounting block, which StartPostLobbyData later reads for the
// lobby data. A failure stops the chain here, before any login is sent.
void ClosedSignInRecords(WaitScreen& w) {
  if (w.done) {
    OnlineStats_ReadResults(OnlineStats_GetResults());
    Wait(OnlineWait_SignInStats);
  } else {
    StatsServer_Reset();
    Notice(OnlineMsg_LoginFailed);
  }
}
void StartSignInStats(WaitScreen& w) { w.requested = static_cast<u8>(OnlineStats_RequestStats(Menu().signin_name, 1)); }
void ClosedSignInStats(WaitScreen& w) {
  if (w.done) {
    OnlineStats_ReadStats(OnlineStats_GetStats());
    Wait(OnlineWait_Login);
  } else {
    StatsServer_Reset();
    Notice(OnlineMsg_LoginFailed);
  }
}
// Sends nothing while the session is busy. The flow moves to FLOW_LOGIN_RESULT only when the login
// really went out, so a failed attempt leaves the flow as it was and LoginDone can try again.
void SendLogin() {
  if (!Ready()) return;
  if (OnlineLogin(Menu().signin_name, Menu().signin_password)) {
    Online_GetFlow()->flow_counter = 0;
    Online_GetFlow()->flow_state = FLOW_LOGIN_RESULT;
  }
}
void StartLogin(WaitScreen&) { SendLogin(); }
// The login sent at opening is repeated while the user is not logged in. StepWait tests before it
// counts down, so 1800 is seen on the first frame after the minimum, then 1200 and 600, each for
// one frame. These numbers depend on kLoginTimeout: with a time-out of 900, only the attempt at
// 600 would be left.
bool LoginDone(WaitScreen& w) {
  if (Ready() && Online_GetFlags().logged_in) return true;
  if (!Online_GetFlags().logged_in &&
      (w.timeout_frames == 1800 || w.timeout_frames == 1200 || w.timeout_frames == 600))
    SendLogin();
  return false;
}
void ClosedLogin(WaitScreen& w) {
  if (w.done) Online_GotoMenu(SYM_PS2_Online_Menu, Online_GetFlow()->flow_state);
  else Notice(OnlineMsg_LoginFailed);
}
void StartEnterOnlineMenu(WaitScreen&) { Online_GotoMenu(SYM_PS2_Online_Menu, Online_GetFlow()->flow_state); }
// The flow state is FLOW_CONNECT_SHOWN while the dialog is being opened and becomes FLOW_SIGN_IN
// only after that call has returned.
void ClosedBackToSignInChoice(WaitScreen&) {
  Online_GetFlow()->flow_state = FLOW_CONNECT_SHOWN;
  DMV_ShowDialog(SYM_Network_SignInMethod_Dialog, SYM_dialog_choice, OnlineMsg_SignInMethod);
  Online_GetFlow()->flow_state = FLOW_SIGN_IN;
}
// Runs on the minimum's frames too, so the search starts without waiting for them. Step 0 tries to
// begin on every frame until it is accepted, step 1 waits for the session to be ready, and step 2
// is the result that Located picks up.
void EachLocate(WaitScreen& w) {
  if (w.step == 0 && Online_BeginLocate()) w.step = 1;
  else if (w.step == 1 && Ready()) w.step = 2;
}
// Step 2 can be reached during the minimum and is kept until this test first runs. EachLocate runs
// before it in the same frame, so a search that ends after the minimum closes the box at once.
bool Located(WaitScreen& w) {
  if (w.step != 2) return false;
  w.step = 0;
  return true;
}
void ClosedLocate(WaitScreen& w) {
  if (w.done) {
    DMV_ShowDialog(SYM_Network_SignInMethod_Dialog, SYM_dialog_choice, OnlineMsg_SignInMethod);
    Online_GetFlow()->flow_state = FLOW_SIGN_IN;
  } else {
    Online_Close();
    Notice(OnlineMsg_ServersUnavailable);
  }
}

// ---- The user card ----
void StartCardRecords(WaitScreen& w) { w.requested = static_cast<u8>(OnlineStats_RequestResults(Menu().searched_name)); }
// Stage one of the user card: success opens the card stats box, failure ends the session. The
// words are read into a local array rather than the shared block, because that block holds the
// signed-in user's own results, which are posted to lobbies.
void ClosedCardRecords(WaitScreen& w) {
  if (!w.done) return ResetOrClose(w);
  u32 r[ONLINE_RESULTS_WORDS];
  OnlineStats_ReadResults(r);
  // Wins, losses and quits by level (words 0-3, 5-8, 10-13) and in total
  // (words 4, 9, 14).
  for (int k = 0; k < 5; ++k) {
    gOnlineLeagueStats.winsByLevel[k] = static_cast<i32>(r[k]);
    gOnlineLeagueStats.lossesByLevel[k] = static_cast<i32>(r[5 + k]);
    gOnlineLeagueStats.quitsByLevel[k] = static_cast<i32>(r[10 + k]);
  }
  Wait(OnlineWait_CardStats);
}
// Asks for the category chosen in the lobby selection, where the sign-in request passes a fixed 1.
void StartCardStats(WaitScreen& w) {
  w.requested = static_cast<u8>(OnlineStats_RequestStats(Menu().searched_name, OnlineLobbySelect_GetCategory()));
}
// Reinterprets the word's bits as a float, without converting its value: 0x3F000000 gives 0.5,
// where a cast would give about a billion. memcpy does this without breaking the aliasing rules.
f32 AsReal(u32 word) {
  f32 f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}
// The first ten words are floats and are stored in the order of the figures array, so that order
// is part of the data format. The last word is the rank, a plain integer, and it goes both to the
// menu state and to the league stats.
void ClosedCardStats(WaitScreen& w) {
  if (!w.done) return ResetOrClose(w);
  u32 s[ONLINE_STATS_WORDS];
  OnlineStats_ReadStats(s);
  f32* figures[10] = {&gOnlineLeagueStats.avgGameLength,   &gOnlineLeagueStats.runsPer9,
                      &gOnlineLeagueStats.battingAverage,  &gOnlineLeagueStats.sluggingAverage,
                      &gOnlineLeagueStats.onBaseAverage,   &gOnlineLeagueStats.stolenBasesPer9,
                      &gOnlineLeagueStats.homeRunsPer9,    &gOnlineLeagueStats.earnedRunAverage,
                      &gOnlineLeagueStats.strikeoutsPer9,  &gOnlineLeagueStats.avgTeamRating};
  for (int k = 0; k < 10; ++k) *figures[k] = AsReal(s[k]);
  Menu().card_rank = static_cast<i32>(s[ONLINE_STATS_WORDS - 1]);
  gOnlineLeagueStats.rank = static_cast<i32>(s[ONLINE_STATS_WORDS - 1]);
}

// ---- Leagues and the league result ----
void StartLeagueInfo(WaitScreen& w) { w.requested = static_cast<u8>(OnlineStats_RequestLeagueRecords(Menu().signin_name)); }
void ClosedLeagueInfo(WaitScreen& w) {
  if (!w.done) return ResetOrClose(w);
  OnlineStats_ReadLeagueRecords(OnlineStats_GetLeagueBlock(0));
  Online_GotoMenu(SYM_Online_LeagueList_Menu, Online_GetFlow()->flow_state);
}
void StartUploadLeague(WaitScreen& w) { w.requested = static_cast<u8>(OnlineStats_PostLeagueRecords(Menu().signin_name)); }
// After a successful upload only the statistics client is reset and the session stays open. A
// failure closes the session as well.
void ClosedUploadLeague(WaitScreen& w) {
  if (w.done) StatsServer_Reset();
  else ResetOrClose(w);
}

// ---- League lobbies ----
// The league blocks as the league menus read them: word 12 the league's
// number (its lobby's name in decimal; 0 an empty block), word 13 the
// lobby password's number.
constexpr int kLeagueNumberWord = 12;
constexpr int kLeaguePasswordWord = 13;

// The password travels as decimal text. Sixteen bytes hold any 32-bit number, since the longest,
// -2147483648, takes eleven characters and the terminator.
void StartJoinLeagueLobby(WaitScreen& w) {
  PS2OnlineLeagueSelectScreen* leagues = Online_GetLeagueSelectScreen();
  char password[16];
  std::snprintf(password, sizeof password, "%d",
                static_cast<i32>(OnlineStats_GetLeagueBlock(leagues->selected_row)[kLeaguePasswordWord]));
  Online_JoinLobbyWithPassword(leagues->GetSelectedLeague(), password);
  w.step = 1;  // the users step
}
// Needs at least two passes. Once in the lobby, the first pass asks for the user list and clears
// step, and a later pass reports done when the session is ready again. A join that never sets
// in_lobby keeps step at 1, so the box runs into its time-out.
bool JoinLeagueLobbyDone(WaitScreen& w) {
  if (!Ready()) return false;
  if (Online_GetFlags().in_lobby && w.step) {
    if (!Online_RequestUserList()) Online_AbortWithText("Unknown network error\n\n\n");
    w.step = 0;
    return false;
  }
  return w.step == 0;
}
void ClosedJoinLeagueLobby(WaitScreen& w) {
  if (w.done) Online_GotoMenu(SYM_Online_LeagueLobby_Menu, FLOW_AFTER_LOST);
  else Online_Close();
}

// The league list: one league-information request per league block in
// turn, each answer a row of the league select screen.
void SendLeagueInfo(int block) {
  char name[16];
  std::snprintf(name, sizeof name, "%d", static_cast<i32>(OnlineStats_GetLeagueBlock(block)[kLeagueNumberWord]));
  if (Ready() && Online_RequestLeagueInfo(name)) {
    Online_GetFlow()->flow_state = FLOW_IN_LOBBY;
    Online_GetFlow()->flow_counter = 1;
  } else {
    Notice(OnlineMsg_LostConnection);
  }
}
// The counter is both the block being asked for and the number of rows added so far. Block 0 is
// requested without a look at its number; later blocks are checked in LeagueListDone.
void StartLeagueList(WaitScreen& w) {
  w.counter = 0;
  SendLeagueInfo(0);
}
// Each answer adds one row and sends the next request, until a block's number is 0 or the blocks
// run out. With block numbers 12, 7 and 0, the answers for 12 and 7 add two rows, then the counter
// is 2, that block is empty and the list is done. The counter is compared with
// ONLINE_LEAGUE_BLOCKS first, so no block past the end is read.
bool LeagueListDone(WaitScreen& w) {
  if (!Online_GetFlags().league_info_ok) return false;
  Online_GetLeagueSelectScreen()->AddLeague(Online_GetLeagueValue1(), Online_GetLeagueValue2(),
                                            Online_GetLeagueValue3());
  w.counter += 1;
  if (w.counter < ONLINE_LEAGUE_BLOCKS && OnlineStats_GetLeagueBlock(w.counter)[kLeagueNumberWord] != 0) {
    SendLeagueInfo(w.counter);
    return false;
  }
  return true;
}
void ClosedLeagueList(WaitScreen& w) {
  if (!w.done) Notice(OnlineMsg_LostConnection);
}

// ---- Lobbies ----
void StartLeaveLobby(WaitScreen&) { Online_LeaveLobby(); }
bool LobbyLeft(WaitScreen&) { return Online_GetFlags().lobby_left != 0; }
// Opens the join box whatever the outcome, which makes leaving the first half of a change of
// lobby. The lobby to join must already be in selected_lobby_index.
void ClosedLeaveLobby(WaitScreen&) { Wait(OnlineWait_JoinLobby); }

// Bits of step that stand for requests still to be sent: the lobby list first, then the user list.
constexpr u8 kListStep = 1;
constexpr u8 kUsersStep = 2;
void StartJoinLobby(WaitScreen& w) {
  Online_JoinLobby(Menu().selected_lobby_index);
  w.step = kListStep | kUsersStep;
}
// Step goes from 3 to 2 when the lobby list is requested and from 2 to 0 when the user list is.
// Each request ends the pass, and the next one waits for Ready, so the two requests do not
// overlap.
bool JoinLobbyDone(WaitScreen& w) {
  if (!Ready()) return false;
  const OnlineFlags f = Online_GetFlags();
  if (f.in_lobby && (w.step & kListStep)) {
    Online_RequestLobbyList();
    w.step &= static_cast<u8>(~kListStep);
    // The flags in f were copied before the list was requested, so their list_complete says
    // nothing about the new list. Returning here makes the next pass read fresh flags.
    return false;
  }
  if (f.in_lobby && f.list_complete && (w.step & kUsersStep)) {
    Online_GetLobbySelectScreen()->RebuildLobbyLists();
    if (!Online_RequestUserList()) Online_AbortWithText("Unknown network error\n\n\n");
    w.step &= static_cast<u8>(~kUsersStep);
    return false;
  }
  // A refused join (in_lobby clear) is not done: it would enter the lobby
  // menu without a lobby.
  return w.step == 0 && f.in_lobby;
}
void ClosedJoinLobby(WaitScreen& w) {
  if (!w.done) return Online_Close();
  PS2OnlineLobbyScreenPlayerList* list = Online_GetLobbyScreenPlayerList();
  list->Reset(SYM_Online_Lobby_Menu);
  Menu().search_pending_lobby = 0;
  Online_GotoMenu(SYM_Online_Lobby_Menu, FLOW_AFTER_LOST);
}

void StartSearchUser(WaitScreen&) {
  if (!Online_SearchUser(Menu().searched_name)) Online_Close();
}
bool UserFound(WaitScreen&) { return Online_GetFlags().user_found != 0; }
// A negative lobby means the user was found but is in no lobby. The same-lobby message needs
// search_pending_lobby as well as equal lobby numbers; without that flag, a user in the selected
// lobby still leads to the join question.
void ClosedSearchUser(WaitScreen& w) {
  if (!w.done) return Notice(OnlineMsg_UserNotOnline);
  const int lobby = Online_FindSearchedUserLobby();
  if (Menu().search_pending_lobby && lobby >= 0 && lobby == Online_GetLobbySelectScreen()->GetSelectedLobby()) {
    char text[kTextBytes];
    std::snprintf(text, sizeof text, "You are aready in the same lobby as %s", Menu().searched_name);
    DMV_ShowCustomTextDialog(text);
  } else if (lobby >= 0) {
    DMV_ShowDialog(SYM_Network_SucceededAtFindingUser_Dialog, SYM_dialog_choice, OnlineMsg_JoinUsersLobby);
  } else {
    Notice(OnlineMsg_UserNotInLobby);
  }
}

// Serves as the start step and as the retry. The requested flag stays 0 when the session was busy
// or the request failed, and LobbyListsDone then calls this again on a later frame.
void SendLobbyList(WaitScreen& w) {
  if (!Ready() || !Online_RequestLobbyList()) return;
  Online_GetFlow()->flow_state = FLOW_LOBBY_LIST_RESULT;
  Online_GetFlow()->flow_counter = 1;
  w.requested = 1;
}
bool LobbyListsDone(WaitScreen& w) {
  if (!w.requested && Ready()) SendLobbyList(w);
  if (!Online_GetFlags().list_complete) return false;
  Online_GetLobbySelectScreen()->RebuildLobbyLists();
  return true;
}
void ClosedLobbyLists(WaitScreen& w) {
  if (w.done) Wait(OnlineWait_PostLobbyData);
  else Online_Close();
}

// The posted lobby data: rank, total wins, losses and forfeits, results
// word 19 and the ranking points, each as its low 8 bits.
void StartPostLobbyData(WaitScreen&) {
  const u32* r = OnlineStats_GetResults();
  const u32* s = OnlineStats_GetStats();
  u8* data = Online_GetLocalUserData();
  const u32 values[6] = {s[ONLINE_STATS_WORDS - 1], r[4], r[9], r[14], r[19], s[OSTAT_RANKING_POINTS]};
  // Only the low byte is kept, so larger values wrap: a rank of 300 is posted as 300 - 256 = 44.
  // The order of the values is the layout of the posted bytes.
  for (int k = 0; k < 6; ++k) data[k] = static_cast<u8>(values[k] & 0xFF);
  Online_PostUserData(data);
}
bool LobbyDataPosted(WaitScreen&) { return Ready() && Online_GetFlags().user_data_posted; }
void ClosedPostLobbyData(WaitScreen& w) {
  if (!w.done) Online_Close();
}

// ---- Leader board ----
// The page is read into the result accounting when the box closes (which
// frees the statistics client); the leader board screen reads its rows and
// total from the accounting.
void StartLeaderBoard(WaitScreen& w) {
  if (!Ready() || !Online_RequestLobbyList()) return Online_Close();
  const LeaderBoardScreen* board = Online_GetLeaderBoardScreen();
  w.requested = static_cast<u8>(OnlineStats_RequestLeaderboard(static_cast<u32>(OnlineLobbySelect_GetCategory()), nullptr,
                                 static_cast<u32>((board->page - 1) * ONLINE_BOARD_PAGE + 1)));
}
bool LeaderBoardDone(WaitScreen& w) {
  // StatsDone must stay on the left. It advances the statistics client, which would stand still
  // until the lobby list arrived if the flag were tested first.
  if (!StatsDone(w) || !Online_GetFlags().list_complete) return false;
  Online_GetLobbySelectScreen()->RefreshLobbies();
  return true;
}
void ClosedLeaderBoard(WaitScreen& w) {
  if (!w.done) return ResetOrClose(w);
  OnlineStats_ReadLeaderboard();
  // The total and the count are refreshed from the accounting, so the page has to be read before
  // these calls.
  LeaderBoardScreen* board = Online_GetLeaderBoardScreen();
  board->RefreshTotal();
  board->RefreshCount();
}

// ---- The HTTP requests ----
// Their completions run on the HTTP worker and only store here; the boxes
// read them on later frames. 0 pending or failed, 1 succeeded.
std::atomic<int> sNewsOk{0};
std::atomic<int> sAccountOk{0};
std::atomic<int> sListingOk{0};
std::atomic<int> sFileDone{0};
std::atomic<int> sFileResult{0};

void NewsDone(int result, int) { sNewsOk.store(result == 1 ? 1 : 0); }
// The flag is cleared before the download starts. In the other order, a completion that came
// quickly on the worker could be wiped out and the box would wait for its whole time-out.
void StartNews(WaitScreen&) {
  sNewsOk.store(0);
  Download_StartNews(NewsDone);
}
bool NewsFinished(WaitScreen&) { return sNewsOk.load() != 0; }

// The registration's answer: 0 none yet, 1 refused, 2 created.
void AccountDone(int result) { sAccountOk.store(result == 1 ? 2 : 1); }
void StartCreateAccount(WaitScreen&) {
  sAccountOk.store(0);
  PostAccountCreation(AccountDone);
}
// A refusal (1) does not end the box: only 2 counts as finished, so a refused registration is
// reported once the time-out has run out.
bool AccountCreated(WaitScreen&) { return sAccountOk.load() == 2; }
void ClosedCreateAccount(WaitScreen& w) {
  if (!w.done) {
    DMV_ShowCustomTextDialog(Account_GetErrorKind() == 0
                                 ? "That account already exists.  Please choose another user name"
                                 : "Account creation failed.");
    return;
  }
  DMV_ShowCustomTextDialog("Account successfully created.");
  // The new account's name and password are copied into the sign-in form before its menu is
  // opened, so the user need not type them again. snprintf cuts them to the size of the fields.
  std::snprintf(Menu().signin_name, sizeof Menu().signin_name, "%s", Account_GetUserName());
  std::snprintf(Menu().signin_password, sizeof Menu().signin_password, "%s", Account_GetPassword());
  Menu().account_just_created = 1;
  Online_GotoMenu(SYM_Online_SignIn_Menu, FLOW_SIGN_IN);
}

// The files list: each listed file's announced length is taken for its row
// by starting its download and ending it once the length is known.
void ListingDone(int result) { sListingOk.store(result == 1 ? 1 : 0); }
// The counter is the row whose length is being fetched, and step tells whether the first file's
// download has been started.
void StartFilesList(WaitScreen& w) {
  sListingOk.store(0);
  w.counter = 0;
  w.step = 0;
  Download_StartListing(ListingDone);
}
// Handles at most one file per frame. With two files, one pass starts file 0; when its length is
// known, row 0 is set and file 1 started; when that length is known, row 1 is set; the next pass
// finds counter 2 and reports done. An empty listing is done at once.
bool FilesListed(WaitScreen& w) {
  if (!sListingOk.load()) return false;
  const int n = Download_GetListingCount();
  if (w.counter >= n) return true;
  if (w.counter == 0 && !w.step) {
    sFileDone.store(0);
    // If the download cannot be started, step stays 0 and the next frame tries again.
    w.step = Download_StartFile(Online_OnFileDone, 0) ? 1 : 0;
    return false;
  }
  const u32 length = Download_GetFileLength();
  // A length of 0 means it has not been announced yet, so the same row is polled again on the next
  // frame.
  if (length == 0) return false;
  Online_GetDownloadedContentScreen()->SetEntrySize(w.counter, length);
  w.counter += 1;
  Download_AbortFile();
  if (w.counter < n) {
    sFileDone.store(0);
    Download_StartFile(Online_OnFileDone, w.counter);
  }
  return false;
}
void ClosedFilesList(WaitScreen& w) {
  // The listing is closed on success and on failure alike.
  Download_CloseListing();
  if (!w.done) Online_Close();
}
void ClosedNews(WaitScreen& w) {
  if (!w.done) return Online_Close();
  OnlineWait_WrapNews(Menu().news_text, Download_GetNewsText(), Download_GetNewsLength());
}

// ---- Sign-off and the match's start ----
void StartSignOff(WaitScreen&) {
  Online_GetFlow()->flow_signoff = 1;
  Online_GotoMenu(SYM_MainSel_Menu, FLOW_ERROR);
  Online_Close();
}
// This row has no finished test, so done stays 0 and the box ends by its time-out or by being
// closed from elsewhere. Only timed_out tells the two apart, and only the time-out is reported as
// a lost connection.
void ClosedStartGame(WaitScreen& w) {
  if (w.timed_out) Notice(OnlineMsg_ConnectionLostBack);
}

// The members' rows.
constexpr WaitRow kWaitRows[] = {
    // stem                              time-out          kind               shown start                  each        finished         closed
    {"Creating Account, please wait",    kRequestTimeout,  WAIT_AT_ONCE,       0, StartCreateAccount,     nullptr,    AccountCreated,  ClosedCreateAccount},       // WAIT_CREATE_ACCOUNT
    {"Loading, please wait",             WAIT_NO_TIMEOUT,  WAIT_AFTER_MINIMUM, 0, StartEnterOnlineMenu,   nullptr,    Always,          nullptr},                   // WAIT_ENTER_ONLINE_MENU
    {"Loading, please wait",             WAIT_NO_TIMEOUT,  WAIT_AFTER_MINIMUM, 0, nullptr,                nullptr,    Always,          ClosedBackToSignInChoice},  // WAIT_BACK_TO_SIGN_IN_CHOICE
    {"Logging in user",                  kLoginTimeout,    WAIT_AT_ONCE,       0, StartLogin,             nullptr,    LoginDone,       ClosedLogin},               // WAIT_LOGIN
    {"Retrieving user records",          kRequestTimeout,  WAIT_AT_ONCE,       0, StartCardRecords,       nullptr,    StatsDone,       ClosedCardRecords},         // WAIT_CARD_RECORDS
    {"Retrieving league info",           kRequestTimeout,  WAIT_AT_ONCE,       0, StartLeagueInfo,        nullptr,    StatsDone,       ClosedLeagueInfo},          // WAIT_LEAGUE_INFO
    {"Uploading league match results",   kRequestTimeout,  WAIT_AT_ONCE,       0, StartUploadLeague,      nullptr,    StatsDone,       ClosedUploadLeague},        // WAIT_UPLOAD_LEAGUE_RESULT
    {"Retrieving user stats",            kRequestTimeout,  WAIT_AT_ONCE,       0, StartCardStats,         nullptr,    StatsDone,       ClosedCardStats},           // WAIT_CARD_STATS
    {"Retrieving user stats",            kRecordsTimeout,  WAIT_AT_ONCE,       0, StartSignInStats,       nullptr,    StatsDone,       ClosedSignInStats},         // WAIT_SIGN_IN_STATS
    {"Retrieving user records",          kRecordsTimeout,  WAIT_AT_ONCE,       0, StartSignInRecords,     nullptr,    StatsDone,       ClosedSignInRecords},       // WAIT_SIGN_IN_RECORDS
    {"Leaving current lobby",            WAIT_NO_TIMEOUT,  WAIT_AT_ONCE,       0, StartLeaveLobby,        nullptr,    LobbyLeft,       ClosedLeaveLobby},          // WAIT_LEAVE_LOBBY
    {"Joining Lobby",                    kRequestTimeout,  WAIT_AT_ONCE,       0, StartJoinLobby,         nullptr,    JoinLobbyDone,   ClosedJoinLobby},           // WAIT_JOIN_LOBBY
    {"Loading, please wait",             WAIT_NO_TIMEOUT,  WAIT_AFTER_MINIMUM, 0, nullptr,                nullptr,    Always,          nullptr},                   // WAIT_LOADING
    {"Searching for user",               kRequestTimeout,  WAIT_AT_ONCE,       0, StartSearchUser,        nullptr,    UserFound,       ClosedSearchUser},          // WAIT_SEARCH_USER
    {"Locating Servers",                 kRequestTimeout,  WAIT_AT_ONCE,       1, nullptr,                EachLocate, Located,         ClosedLocate},              // WAIT_LOCATE_SERVERS
    {"Retrieving Leaderboard",           kRequestTimeout,  WAIT_AT_ONCE,       0, StartLeaderBoard,       nullptr,    LeaderBoardDone, ClosedLeaderBoard},         // WAIT_LEADER_BOARD
    {"Retrieving News.  Please wait",    kRequestTimeout,  WAIT_AT_ONCE,       0, StartNews,              nullptr,    NewsFinished,    ClosedNews},                // WAIT_NEWS
    {"Posting Lobby user data",          kRequestTimeout,  WAIT_WAITS_OUT,     0, StartPostLobbyData,     nullptr,    LobbyDataPosted, ClosedPostLobbyData},       // WAIT_POST_LOBBY_DATA
    {"Retrieving Lobby Lists",           kRequestTimeout,  WAIT_AT_ONCE,       0, SendLobbyList,          nullptr,    LobbyListsDone,  ClosedLobbyLists},          // WAIT_LOBBY_LISTS
    {"Starting Game",                    kRequestTimeout,  WAIT_AT_ONCE,       0, nullptr,                nullptr,    nullptr,         ClosedStartGame},           // WAIT_START_GAME
    {"Loading, please wait",             WAIT_NO_TIMEOUT,  WAIT_AFTER_MINIMUM, 0, StartSignOff,           nullptr,    Always,          nullptr},                   // WAIT_SIGN_OFF
    {"Retrieving Files List",            kRequestTimeout,  WAIT_AT_ONCE,       0, StartFilesList,         nullptr,    FilesListed,     ClosedFilesList},           // WAIT_FILES_LIST
    {"Joining Lobby",                    kRequestTimeout,  WAIT_AT_ONCE,       0, StartJoinLeagueLobby,   nullptr,    JoinLeagueLobbyDone, ClosedJoinLeagueLobby}, // WAIT_JOIN_LEAGUE_LOBBY
    {"Retrieving League List",           kLeagueListTimeout, WAIT_COUNTS_ALWAYS, 0, StartLeagueList,      nullptr,    LeagueListDone,  ClosedLeagueList},          // WAIT_LEAGUE_LIST
};
static_assert(sizeof kWaitRows / sizeof kWaitRows[0] == WAIT_MEMBER_COUNT);

// One counted frame of a box that is fully shown.
void StepWait(const WaitRow& row, WaitScreen& w) {
  w.dot_countdown -= 1;
  if (row.each) row.each(w);
  if (w.min_frames > 0) {
    w.min_frames -= 1;
    return;
  }
  const bool finished = row.finished && row.finished(w);
  if (row.kind == WAIT_COUNTS_ALWAYS) {
    w.done = finished ? 1 : 0;
    w.timeout_frames -= 1;
    // The comparison is with below 0 because the count was already lowered on this frame. From
    // 2200 the box closes on the 2201st frame after the minimum.
    if (w.done || w.timeout_frames < 0) {
      w.timed_out = static_cast<u8>(!w.done);
      DMV_CloseDialog();
    }
    return;
  }
  if (row.kind == WAIT_WAITS_OUT) {
    if (finished) w.done = 1;
  } else {
    w.done = finished ? 1 : 0;
  }
  if (row.kind == WAIT_WAITS_OUT || !w.done) {
    // A box without a time-out is left open here, and its count is never lowered.
    if (w.timeout_frames == WAIT_NO_TIMEOUT) return;
    if (w.timeout_frames > 0) {
      w.timeout_frames -= 1;
      return;
    }
    w.timed_out = 1;
  }
  // Reached with done or timed_out already set, so the closed step finds the outcome in place.
  // When something else closes the box early, both can still be 0.
  DMV_CloseDialog();
}

int RunWait(int member, int event, char* text) {
  const WaitRow& row = kWaitRows[member];
  WaitScreen& w = sWaits[member];
  switch (event) {
    case EV_OPEN:
      // The whole state is replaced, so nothing from an earlier run of the same box survives. This
      // must come before the start step, which sets requested, step and counter.
      w = WaitScreen{WAIT_DOT_CYCLE, WAIT_MIN_FRAMES, row.timeout, 0, 0, 0, 0, 0};
      if (row.start) row.start(w);
      break;
    case EV_FRAME:
      if (!row.on_shown && DMV_IsDialogShown()) StepWait(row, w);
      break;
    case EV_FIRST:
    case EV_SHOWN:
      if (row.on_shown) StepWait(row, w);
      break;
    case EV_TEXT:
      if (text) OnlineWait_Text(text, row.stem, w.dot_countdown);
      // The countdown is lowered by StepWait but restarted here, after the text has been made, so
      // the dots stand still while no frames are counted.
      if (w.dot_countdown < 0) w.dot_countdown = WAIT_DOT_CYCLE;
      break;
    case EV_CLOSED:
      if (row.closed) row.closed(w);
      break;
    default: break;
  }
  return 0;
}

}  // namespace

// Gives the raw answer, which keeps a refusal (1) apart from no answer yet (0). The box itself
// does not make that difference.
int OnlineWait_GetAccountAnswer() { return sAccountOk.load(); }

int OnlineWait_GetHttpAnswer(OnlineWaitHttp which) {
  switch (which) {
    case WAIT_HTTP_NEWS: return sNewsOk.load();
    case WAIT_HTTP_LISTING: return sListingOk.load();
    // The result counts only once the done flag is set. Pending and failed both give 0.
    case WAIT_HTTP_FILE: return sFileDone.load() && sFileResult.load() == 1 ? 1 : 0;
  }
  return 0;
}

const WaitScreen* OnlineWait_GetScreen(int member) {
  return member >= 0 && member < WAIT_MEMBER_COUNT ? &sWaits[member] : nullptr;
}
const char* OnlineWait_GetStem(int member) {
  return member >= 0 && member < WAIT_MEMBER_COUNT ? kWaitRows[member].stem : "";
}

// Builds the text in two stages: the tail is joined to "%s" to make a format, which is then filled
// with the stem and the two colour bytes. At dots 45 the tail is ".%c%c..", giving one plain dot
// and two coloured ones. As the count falls, the coloured dots go from three to none. The last
// tail has no codes, and printf ignores the arguments left over. The out buffer must hold
// kTextBytes.
void OnlineWait_Text(char* out, const char* stem, i32 dots) {
  const char* tail = dots >= 61 ? "%c%c..." : dots >= 41 ? ".%c%c.." : dots >= 21 ? "..%c%c." : "...";
  char format[32];
  std::snprintf(format, sizeof format, "%%s%s", tail);
  std::snprintf(out, kTextBytes, format, stem, kColourCode, kDotColour);
}

// The news is cut before wrapping so that the wrapped text, with its line
// feeds and terminator, fits the area: at its last blank that leaves it
// fitting, or byte by byte when it has none. Control bytes other than line
// feeds become blanks. Nothing is written past the area.
void OnlineWait_WrapNews(char* area, const char* text, u32 length) {
  constexpr u32 kArea = ONLINE_MENU_NEWS_BYTES;
  // Every byte of the cut wraps to at most two (itself and a line feed).
  char cut[kArea];
  char wrapped[2 * kArea + 2];
  u32 n = 0;
  // Stops at the given length, at a terminator or when the area's size is reached, so the text
  // need not be terminated. A null text gives an empty area.
  while (text && n < length && n < kArea - 1 && text[n]) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    cut[n] = (c < 32 && c != '\n') ? ' ' : static_cast<char>(c);
    ++n;
  }
  // The length is compared before text[n] is read, so the byte just past the text is not touched.
  const bool whole = !text || n == length || !text[n];
  if (!whole) {
    u32 blank = n;
    while (blank > 0 && cut[blank - 1] != ' ') --blank;
    // Drops the last word, which may have been cut in the middle, together with the blank before
    // it. When there is no blank, the cut stays as it is.
    if (blank > 0) n = blank - 1;
  }
  // Wraps, measures and shortens until the result fits. For "AAA BBB" that is too long, n goes
  // from 7 to 3 and "AAA" is tried next. Each round lowers n by at least one, so the loop ends at
  // n == 0 at the latest.
  for (;;) {
    cut[n] = 0;
    wrapped[0] = 0;
    StatTable_WrapText(wrapped, static_cast<i32>(sizeof wrapped), cut, kNewsWidth);
    wrapped[sizeof wrapped - 1] = 0;
    if (std::strlen(wrapped) < kArea || n == 0) break;
    u32 blank = n;
    while (blank > 0 && cut[blank - 1] != ' ') --blank;
    n = blank > 0 ? blank - 1 : n - 1;
  }
  std::memcpy(area, wrapped, std::strlen(wrapped) < kArea ? std::strlen(wrapped) + 1 : 1);
  if (std::strlen(wrapped) >= kArea) area[0] = 0;
}

// These functions exist because a dialog takes a plain function pointer and has no room for a
// member number. Each one supplies its own member to RunWait and ignores the second argument.
int OnlineWait_JoinLeagueLobby(int e, int, char* t) { return RunWait(WAIT_JOIN_LEAGUE_LOBBY, e, t); }
int OnlineWait_LeagueList(int e, int, char* t) { return RunWait(WAIT_LEAGUE_LIST, e, t); }
int OnlineWait_CreateAccount(int e, int, char* t) { return RunWait(WAIT_CREATE_ACCOUNT, e, t); }
int OnlineWait_FilesList(int e, int, char* t) { return RunWait(WAIT_FILES_LIST, e, t); }
int OnlineWait_EnterOnlineMenu(int e, int, char* t) { return RunWait(WAIT_ENTER_ONLINE_MENU, e, t); }
int OnlineWait_BackToSignInChoice(int e, int, char* t) { return RunWait(WAIT_BACK_TO_SIGN_IN_CHOICE, e, t); }
int OnlineWait_Login(int e, int, char* t) { return RunWait(WAIT_LOGIN, e, t); }
int OnlineWait_CardRecords(int e, int, char* t) { return RunWait(WAIT_CARD_RECORDS, e, t); }
int OnlineWait_LeagueInfo(int e, int, char* t) { return RunWait(WAIT_LEAGUE_INFO, e, t); }
int OnlineWait_UploadLeagueResult(int e, int, char* t) { return RunWait(WAIT_UPLOAD_LEAGUE_RESULT, e, t); }
int OnlineWait_CardStats(int e, int, char* t) { return RunWait(WAIT_CARD_STATS, e, t); }
int OnlineWait_SignInStats(int e, int, char* t) { return RunWait(WAIT_SIGN_IN_STATS, e, t); }
int OnlineWait_SignInRecords(int e, int, char* t) { return RunWait(WAIT_SIGN_IN_RECORDS, e, t); }
int OnlineWait_LeaveLobby(int e, int, char* t) { return RunWait(WAIT_LEAVE_LOBBY, e, t); }
int OnlineWait_JoinLobby(int e, int, char* t) { return RunWait(WAIT_JOIN_LOBBY, e, t); }
int OnlineWait_Loading(int e, int, char* t) { return RunWait(WAIT_LOADING, e, t); }
int OnlineWait_SearchUser(int e, int, char* t) { return RunWait(WAIT_SEARCH_USER, e, t); }
int OnlineWait_LocateServers(int e, int, char* t) { return RunWait(WAIT_LOCATE_SERVERS, e, t); }
int OnlineWait_LeaderBoard(int e, int, char* t) { return RunWait(WAIT_LEADER_BOARD, e, t); }
int OnlineWait_News(int e, int, char* t) { return RunWait(WAIT_NEWS, e, t); }
int OnlineWait_PostLobbyData(int e, int, char* t) { return RunWait(WAIT_POST_LOBBY_DATA, e, t); }
int OnlineWait_LobbyLists(int e, int, char* t) { return RunWait(WAIT_LOBBY_LISTS, e, t); }
int OnlineWait_StartGame(int e, int, char* t) { return RunWait(WAIT_START_GAME, e, t); }
int OnlineWait_SignOff(int e, int, char* t) { return RunWait(WAIT_SIGN_OFF, e, t); }

// ---- One roster file ----

void Online_OnFileDone(int result) {
  sFileResult.store(result);
  sFileDone.store(1);
}

// Starts the same download as the news box but opens no box. The outcome can be polled with
// OnlineWait_GetHttpAnswer(WAIT_HTTP_NEWS).
void Online_StartNewsDownload() {
  sNewsOk.store(0);
  Download_StartNews(NewsDone);
}

namespace {
// The roster file's box: its own counters (a percentage rather than dots).
struct DownloadWait {
  i32 timeout_frames;
  i32 min_frames;
  i32 percent;
  u32 size;
  u8 size_known;
  u8 ok;       // cleared when the box closed by itself
  u8 started;
};
DownloadWait sDownload;
constexpr i32 kDownloadTimeout = 54000;
constexpr i32 kDownloadMinimum = 180;

// The flag is cleared before the dialog is closed, so the closed event can tell this from the
// user's own choice.
void CloseDownload() {
  sDownload.ok = 0;
  DMV_CloseDialog();
}
}  // namespace

int OnlineWait_Download(int event, int, char* text) {
  DownloadWait& d = sDownload;
  switch (event) {
    case EV_OPEN:
      d = DownloadWait{kDownloadTimeout, kDownloadMinimum, 0, 0, 0, 1, 0};
      // Both results are cleared before the start, because the files list uses them too and an old
      // success would close this box as finished.
      sFileResult.store(0);
      sFileDone.store(0);
      d.started = static_cast<u8>(
          Download_StartFile(Online_OnFileDone, Online_GetDownloadedContentScreen()->selected_row) ? 1 : 0);
      break;
    case EV_FRAME:
      // A transfer that could not start closes the box on its first frame. With ok cleared and no
      // successful result, the closed event then shows the problem message.
      if (!d.started) return CloseDownload(), 0;
      if (!d.size_known) {
        // Asked for before the shown check, so the size may already be known when the box becomes
        // visible and the percentage can start at once.
        d.size = Download_GetFileLength();
        if (d.size > 0) d.size_known = 1;
      }
      if (!DMV_IsDialogShown()) break;
      if (d.min_frames > 0) {
        d.min_frames -= 1;
        break;
      }
      if (sFileDone.load() && sFileResult.load() == 1) {
        d.percent = 100;
        CloseDownload();
      } else if (d.timeout_frames > 0) {
        d.timeout_frames -= 1;
      } else {
        CloseDownload();
      }
      break;
    case EV_TEXT:
      // A size of 0 is excluded because it is the divisor. The product is formed in 64 bits:
      // 50,000,000 bytes times 100 is 5,000,000,000, more than 32 bits hold. As an example, 1500
      // of 4000 bytes gives 37, rounded down. Once the transfer has ended, the last percentage is
      // kept.
      if (!sFileDone.load() && d.size_known && d.size > 0)
        d.percent = static_cast<i32>(static_cast<u64>(Download_GetFileReceived()) * 100u / d.size);
      if (text) std::snprintf(text, kTextBytes, "Download in progress:  %d%c Complete", d.percent, '%');
      break;
    case EV_CLOSED:
      // Success is tested before ok, because CloseDownload clears ok for a finished file as well.
      // Tested the other way round, a good download would be reported as a problem.
      if (sFileDone.load() && sFileResult.load() == 1) {
        Notice(OnlineMsg_DownloadDone);
        break;
      }
      Download_AbortFile();
      // A box the user closed by its choice keeps the ok flag: the transfer
      // ends and nothing else happens.
      if (!d.ok) {
        DMV_ShowCustomTextDialog("A problem was encountered while downloading for content.  Please try again shortly.");
        Online_AskMenu(SYM_PreviousPage);
      }
      break;
    default: break;
  }
  return 0;
}
