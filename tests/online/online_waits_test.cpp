// The online progress boxes, messages and questions: the members' steps,
// requests, completions, time-outs and next steps with the session manager
// and the statistics client scripted or against our statistics server on
// loopback; the dots; the texts and answers of the messages; the sign-in
// lines and the lists' row counts; the news cut; the leader board page.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/menus/online_menu_state.h"
#include "online/net/tcppool.h"
#include "online/online_lists.h"
#include "online/online_matchflags.h"
#include "online/online_waits.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "online/http/account.h"
#include "online/session.h"
#include "online/stats/statsclient.h"
#include "online_flow_fixture.h"
#include "platform/http.h"
#include "stats_support.h"

namespace {

// Every connection of the pool really closed: a slot that an earlier test
// left to a running worker is ended and joined, so a request can go out.
void DrainPool() {
  TcpPool_Init();
  // The slots are held until the pool has none left to give. Releasing each one inside the loop
  // could hand the same slot back again without end.
  std::vector<TcpConnection*> all;
  while (TcpConnection* t = TcpPool_Acquire()) all.push_back(t);
  for (TcpConnection* t : all) TcpPool_Release(t);
  // A released slot may not be free at once, so the pool is serviced and all TCP_POOL_SIZE states
  // are read again after each 1 ms sleep. The loop is bounded at 20000 rounds, at least 20
  // seconds, so a worker that does not end cannot hang the run.
  for (int i = 0; i < 20000; ++i) {
    TcpPool_Service();
    bool free = true;
    for (int k = 0; k < TCP_POOL_SIZE; ++k) free = free && TcpPool_GetSlotState(k) == TCP_SLOT_FREE;
    if (free) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Fixture for the wait and message callbacks. The tests play the dialog runtime themselves by
// calling a callback with a message number: 4 asks for its text, 6 counts a frame, and 3 closes
// the box with the answer as second argument. Step and Close wrap the frame and close messages.
class OnlineWaits : public OnlineFlowTest {
 protected:
  void SetUp() override {
    OnlineFlowTest::SetUp();
    // The pool, statistics and sign-in state are global and outlive a test, so they are brought to
    // a known start after the base fixture has set up its own part.
    DrainPool();
    OnlineStats_Clear();
    StatsServer_Clear();
    // The tests that run a server give it a user of this same name, and the sign-in line test
    // expects it in its text, so changing it here means changing it there too.
    std::strcpy(OnlineMenu_GetState()->signin_name, "Casey");
    std::strcpy(OnlineMenu_GetState()->signin_password, "password");
  }
  void TearDown() override {
    StatsServer_Reset();
    OnlineStats_Clear();
    PS2OnlineLeagueSelectScreen* leagues = Online_GetLeagueSelectScreen();
    // The league screen is one shared object; a row count or selection left in it would carry over
    // into the next test.
    leagues->row_count = leagues->last_row = leagues->selected_row = 0;
    OnlineFlowTest::TearDown();
  }
  // Opens a wait and shows it fully; -> the shown frames stepped until it
  // asked to close (limit when it never did).
  static int Run(DialogAnswerFn fn, int limit, void (*each)(int frame) = nullptr) {
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn);
    return Step(fn, limit, each);
  }
  static int Step(DialogAnswerFn fn, int limit, void (*each)(int frame) = nullptr) {
    // The waits count only while the box is fully shown, so the state is forced here instead of
    // playing the opening animation. This also overwrites an earlier close request, so a stepped
    // box can be stepped again.
    Dialog_GetBox()->state = DIALOG_SHOWN;
    int n = 0;
    // The count includes the frame that asks for the close. A box held for 110 frames therefore
    // gives 111, and a result equal to limit means that it may not have asked at all.
    while (Dialog_GetBox()->state != DIALOG_CLOSE_REQUESTED && n < limit) {
      if (each) each(n);
      fn(6, 0, nullptr);
      fn(2, 0, nullptr);
      ++n;
    }
    return n;
  }
  // Closes the box as the dialog runtime does -> the callback opened next.
  static DialogAnswerFn Close(DialogAnswerFn fn) {
    *Dialog_GetBox() = DialogBox{};
    // The box was blanked before this message, so a callback found afterwards was opened by the
    // close itself and is not left over from the box being closed.
    fn(3, 0, nullptr);
    return OpenCallback();
  }
  static void Ready() { Online_TestSetState(ONLINE_READY); }
  static void SetFlags(void (*set)(OnlineFlags&)) {
    // Works on a copy that is written back whole, so the flags that set does not touch keep their
    // values.
    OnlineFlags f = Online_GetFlags();
    set(f);
    Online_TestSetFlags(f);
  }
};

// ---- The common mechanism ----

TEST_F(OnlineWaits, EachMemberStepsToItsCompletionOrTimeOutAndTakesItsNextStep) {
  // Every statistics request is refused (no free connection): the
  // statistics waits run to their time-out.
  std::vector<TcpConnection*> taken;
  while (TcpConnection* t = TcpPool_Acquire()) taken.push_back(t);
  // One row per outcome of a wait. The script puts the session manager in the state that decides
  // whether the wait completes or times out, and the remaining fields say what must be seen.
  struct Case {
    const char* what;
    DialogAnswerFn fn;
    void (*script)();       // the session manager before the box opens
    // Worked out as the 110 frame minimum, plus the time-out if the wait does not complete, plus
    // the frame that asks for the close: 110 + 1 = 111 when done at once, 110 + 900 + 1 = 1011 for
    // a 900 frame time-out.
    int frames;             // shown frames until the close was asked
    int done;
    DialogAnswerFn next;    // opened when closed (null: none)
    i32 menu;               // menu asked when closed (-1: none)
    // Checked through the session state, which must be ONLINE_CLOSING after the close for true and
    // anything else for false.
    bool closesSession;     // Online_Close called
  };
  const Case cases[] = {
      {"loading", OnlineWait_Loading, Ready, 111, 1, nullptr, -1, false},
      {"back to the sign-in choice", OnlineWait_BackToSignInChoice, Ready, 111, 1, OnlineMsg_SignInMethod, -1, false},
      {"enter the online menu", OnlineWait_EnterOnlineMenu, Ready, 111, 1, nullptr, SYM_PS2_Online_Menu, false},
      {"sign-off", OnlineWait_SignOff, [] {}, 111, 1, nullptr, SYM_MainSel_Menu, true},
      {"start game: never done", OnlineWait_StartGame, Ready, 110 + 900 + 1, 0, OnlineMsg_ConnectionLostBack, -1,
       false},
      {"sign-in records refused", OnlineWait_SignInRecords, Ready, 110 + 1200 + 1, 0, OnlineMsg_LoginFailed, -1,
       false},
      {"sign-in stats refused", OnlineWait_SignInStats, Ready, 110 + 1200 + 1, 0, OnlineMsg_LoginFailed, -1, false},
      {"card records refused", OnlineWait_CardRecords, Ready, 110 + 900 + 1, 0, nullptr, -1, true},
      {"card stats refused", OnlineWait_CardStats, Ready, 110 + 900 + 1, 0, nullptr, -1, true},
      {"league info refused", OnlineWait_LeagueInfo, Ready, 110 + 900 + 1, 0, nullptr, -1, true},
      {"league upload refused", OnlineWait_UploadLeagueResult, Ready, 110 + 900 + 1, 0, nullptr, -1, true},
      {"lobby left", OnlineWait_LeaveLobby,
       [] {
         Ready();
         Online_TestSetLeft(1, 0);
       }, 111, 1, OnlineWait_JoinLobby, -1, false},
      {"user found in no lobby", OnlineWait_SearchUser,
       [] {
         Ready();
         // Ready with user_found set ends the search at the minimum time and leads to the
         // not-in-a-lobby message. The next row stays in ONLINE_SEARCH_WAIT instead, runs its full
         // 1011 frames and leads to the not-online message.
         SetFlags([](OnlineFlags& f) { f.user_found = 1; });
       },
       111, 1, OnlineMsg_UserNotInLobby, -1, false},
      {"user not found", OnlineWait_SearchUser, [] { Online_TestSetState(ONLINE_SEARCH_WAIT); }, 110 + 900 + 1, 0,
       OnlineMsg_UserNotOnline, -1, false},
      {"lobby data posted at once: waits out", OnlineWait_PostLobbyData,
       [] {
         Ready();
         // Although the flag is set from the first frame, this wait is expected to last the full
         // 1011 frames; it then opens nothing and leaves the session open.
         SetFlags([](OnlineFlags& f) { f.user_data_posted = 1; });
       },
       110 + 900 + 1, 1, nullptr, -1, false},
      {"lobby lists complete", OnlineWait_LobbyLists,
       [] {
         Ready();
         // With the lists complete the chain goes on to posting the lobby data. Its counterpart
         // below is held in ONLINE_LIST_WAIT, times out and closes the session.
         SetFlags([](OnlineFlags& f) { f.list_complete = 1; });
       },
       111, 1, OnlineWait_PostLobbyData, -1, false},
      {"lobby lists never come", OnlineWait_LobbyLists, [] { Online_TestSetState(ONLINE_LIST_WAIT); },
       110 + 900 + 1, 0, nullptr, -1, true},
      {"join refused (in_lobby clear)", OnlineWait_JoinLobby, Ready, 110 + 900 + 1, 0, nullptr, -1, true},
      {"login never answered", OnlineWait_Login, [] { Online_TestSetState(ONLINE_LOGIN_WAIT); }, 110 + 1800 + 1, 0,
       OnlineMsg_LoginFailed, -1, false},
      {"league lobby join refused", OnlineWait_JoinLeagueLobby, Ready, 110 + 900 + 1, 0, nullptr, -1, true},
      {"league list: the one league answered", OnlineWait_LeagueList,
       [] {
         Ready();
         // The answered list closes after 111 frames and opens nothing. The unanswered one below
         // lasts 110 + 2201 = 2311 frames, the longest wait in this table.
         SetFlags([](OnlineFlags& f) { f.league_info_ok = 1; });
       },
       111, 1, nullptr, -1, false},
      {"league list never answered", OnlineWait_LeagueList, [] { Online_TestSetState(ONLINE_INFO_WAIT); },
       110 + 2201, 0, OnlineMsg_LostConnection, -1, false},
      {"logged in", OnlineWait_Login,
       [] {
         Ready();
         SetFlags([](OnlineFlags& f) { f.logged_in = 1; });
       },
       111, 1, nullptr, SYM_PS2_Online_Menu, false},
  };
  for (const Case& c : cases) {
    *Dialog_GetBox() = DialogBox{};
    // Session, flow and flags all start afresh for each row, because the previous row may have
    // left the session closing or some flags set.
    Online_Reset();
    Online_ResetFlow();
    Online_TestSetFlags(OnlineFlags{});
    c.script();
    // Clears the last menu asked, so that -1 after the close proves that this row asked for none.
    Online_AskMenu(-1);
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, c.fn);
    // Re-applied after the open, whose request may have moved the manager.
    c.script();
    // The limit of 4000 lies above the longest expected run of 2311 frames, so a wait that does
    // not close shows up as a wrong count and not as a hang.
    EXPECT_EQ(Step(c.fn, 4000), c.frames) << c.what;
    const DialogAnswerFn next = Close(c.fn);
    EXPECT_EQ(next, c.next) << c.what;
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menu) << c.what;
    EXPECT_EQ(Online_GetState() == ONLINE_CLOSING, c.closesSession) << c.what;
  }
  // The connections taken at the start must go back, and be really free again, before a later test
  // can send a request.
  for (TcpConnection* t : taken) TcpPool_Release(t);
  DrainPool();
}

TEST_F(OnlineWaits, NothingMovesUntilTheBoxIsFullyShown) {
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_Loading);
  // 500 frames are far more than the 110 frame minimum, so a countdown that ran while the box was
  // still opening would have expired by now.
  for (int i = 0; i < 500; ++i) OnlineWait_Loading(6, 0, nullptr);
  const WaitScreen* w = OnlineWait_GetScreen(WAIT_LOADING);
  EXPECT_EQ(w->dot_countdown, WAIT_DOT_CYCLE);
  EXPECT_EQ(w->min_frames, WAIT_MIN_FRAMES);
  EXPECT_NE(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED);
  // Once shown it keeps the box up its 110 frames.
  EXPECT_EQ(Step(OnlineWait_Loading, 1000), 111);
}

// Records a text only when it differs from the one before, tagged with its frame number, so a
// single string checks both the wording and the timing of the dots.
TEST_F(OnlineWaits, TheDotsLightOneByOneEvery20Frames) {
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_Loading);
  Dialog_GetBox()->state = DIALOG_SHOWN;
  std::string seen;
  std::string last;
  // Frames 0 to 82 are needed: the third dot lights at 60, and the return to no lit dot is first
  // seen at 82, the last frame of the loop.
  for (int frame = 0; frame < 83; ++frame) {
    char text[256];
    // The text is read before the frame is counted, so the tag 20 means that 20 frames have
    // already run.
    OnlineWait_Loading(4, 0, text);
    if (text != last) seen += "|" + std::to_string(frame) + ":" + text;
    last = text;
    OnlineWait_Loading(6, 0, nullptr);
  }
  EXPECT_EQ(seen,
            "|0:Loading, please wait\x03\x04..."
            "|20:Loading, please wait.\x03\x04.."
            "|40:Loading, please wait..\x03\x04."
            "|60:Loading, please wait..."
            "|82:Loading, please wait\x03\x04...");
}

// ---- The news ----

TEST_F(OnlineWaits, ALongNewsTextEndsAtABlankAndWrapsWithinItsArea) {
  std::string news;
  while (news.size() < 2000) news += "Ballpark news from the league office\tand more ";
  // The phrase is 46 bytes long, so 43 whole phrases take 1978 bytes and the remaining 22 are
  // "Ballpark news from the". The input itself thus ends on a whole word, and a broken word in the
  // result can only come from the wrapping.
  news.resize(2000);
  // Puts a control byte in the middle of the first "Ballpark"; it must not reach the wrapped text,
  // and neither may the tab inside the phrase.
  news[5] = '\x01';
  // The guard lies right behind the area, so a write past the end changes its bytes and is caught.
  struct Guarded {
    char area[ONLINE_MENU_NEWS_BYTES];
    char guard[16];
  } g;
  // Filling with a nonzero byte also means that the terminator found later was written by the
  // wrapping and was not there before.
  std::memset(&g, 0x5A, sizeof g);
  OnlineWait_WrapNews(g.area, news.data(), static_cast<u32>(news.size()));
  for (char c : g.guard) ASSERT_EQ(c, 0x5A);
  const size_t n = strnlen(g.area, sizeof g.area);
  ASSERT_LT(n, sizeof g.area);
  // A lower bound, so that an empty or far too short result cannot pass as a correct cut.
  ASSERT_GT(n, 200u);
  // Whole words only: the text before the last line feed ends a word.
  const std::string text(g.area, n);
  // Line feeds become blanks in a copy, so the last word is found in the same way whether a blank
  // or a line break stands before it.
  std::string flat = text;
  for (char& c : flat)
    if (c == '\n') c = ' ';
  EXPECT_EQ(text.find('\x01'), std::string::npos);
  EXPECT_EQ(text.find('\t'), std::string::npos);
  // The cut ends where a word ends in the original.
  std::string trimmed = flat;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  const size_t lastBlank = trimmed.find_last_of(' ');
  // Without any blank find_last_of gives npos, and npos + 1 wraps to 0, so the whole text would be
  // taken as the tail.
  const std::string tail = trimmed.substr(lastBlank + 1);
  // These are the eight words of the phrase; a cut inside one, such as "leag", matches none of
  // them.
  EXPECT_TRUE(tail == "Ballpark" || tail == "news" || tail == "from" || tail == "the" || tail == "league" ||
              tail == "office" || tail == "and" || tail == "more")
      << tail;
  // A short text is taken whole.
  OnlineWait_WrapNews(g.area, "Hello", 5);
  EXPECT_STREQ(g.area, "Hello\n");
}

TEST_F(OnlineWaits, TheNewsSeedsWrapWithinTheArea) {
  // The news target's seed corpus, replayed here as well.
  const std::filesystem::path dir = std::filesystem::path(VARDLE_SOURCE_DIR) / "fuzz/corpus/newstext";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Binary mode keeps the seed's bytes as they are, and the length is passed separately, so zero
    // bytes within a seed reach the wrapping too.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Guarded {
      char area[ONLINE_MENU_NEWS_BYTES];
      char guard[16];
    } g;
    std::memset(&g, 0x5A, sizeof g);
    OnlineWait_WrapNews(g.area, body.data(), static_cast<u32>(body.size()));
    for (char c : g.guard) ASSERT_EQ(c, 0x5A) << entry.path();
    EXPECT_NE(std::memchr(g.area, 0, sizeof g.area), nullptr) << entry.path();
    EXPECT_GT(std::strlen(g.area), 0u) << entry.path();
    ++seeds;
  }
  // Without this count an empty corpus folder would run no check at all and still pass.
  EXPECT_GE(seeds, 4);
}

// ---- Against our statistics server ----

TEST_F(OnlineWaits, TheSignInChainStoresTheUsersBlocksFromOurServer) {
  // The seed is keyed by user, category and index. Category 5 holds the records and category 1 the
  // statistics; their values start at 100 and 200, so a block stored in the wrong place is
  // noticed.
  StatsServerData seed;
  for (u32 i = 0; i < 20; ++i) seed["Casey"][5][i] = {1, 100 + i};
  for (u32 i = 0; i < 25; ++i) seed["Casey"][1][i] = {1, 200 + i};
  HttpDataDir seedDir;
  ASSERT_TRUE(StatsServer_WriteDataFile(seedDir.Folder() + "/seed.dat", seed));
  StatsServerConfig config;
  config.seed_file = seedDir.Folder() + "/seed.dat";
  StatsServerRun server(config, {"Casey"});
  // Records: the exchange is driven to its end before the minimum has run
  // out, so the box closes on the first frame after it.
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_SignInRecords);
  // Asserted before the exchange is driven, since the checks below would mean nothing if no
  // request had gone out.
  ASSERT_EQ(OnlineWait_GetScreen(WAIT_SIGN_IN_RECORDS)->requested, 1) << "the request went out";
  ASSERT_EQ(StatsTest_Drive(), 0);
  EXPECT_EQ(Step(OnlineWait_SignInRecords, 2000), 111);
  EXPECT_EQ(Close(OnlineWait_SignInRecords), OnlineWait_SignInStats);
  // The first and last entries are checked to show that the whole block arrived: index 0 holds 100
  // and index 19 holds 100 + 19 = 119.
  EXPECT_EQ(OnlineStats_GetResults()[0], 100u);
  EXPECT_EQ(OnlineStats_GetResults()[19], 119u);
  // Statistics in category 1, then the login wait.
  OnlineWait_SignInStats(0, 0, nullptr);
  ASSERT_EQ(StatsTest_Drive(), 0);
  EXPECT_EQ(Step(OnlineWait_SignInStats, 2000), 111);
  EXPECT_EQ(Close(OnlineWait_SignInStats), OnlineWait_Login);
  EXPECT_EQ(OnlineStats_GetStats()[0], 200u);
  EXPECT_EQ(OnlineStats_GetStats()[24], 224u);
}

TEST_F(OnlineWaits, TheLeaderBoardScreenShowsThePageTheWaitRead) {
  StatsServerData seed;
  for (const char* name : {"Abner", "Casey", "Flynn"}) {
    // The values come from the first letter: 65, 67 and 70 here, and 0, 2 and 5 at index 10. Flynn
    // is highest in both, which is why that name is expected in row 0.
    seed[name][1][0xFFFFFFFEu] = {1, static_cast<u32>(name[0])};
    seed[name][1][10] = {1, static_cast<u32>(name[0] - 'A')};
  }
  HttpDataDir seedDir;
  ASSERT_TRUE(StatsServer_WriteDataFile(seedDir.Folder() + "/seed.dat", seed));
  StatsServerConfig config;
  config.seed_file = seedDir.Folder() + "/seed.dat";
  StatsServerRun server(config, {"Casey"});
  ASSERT_EQ(OnlineStats_RequestLeaderboard(1, nullptr, 1), 1);
  ASSERT_EQ(StatsTest_Drive(), 0);
  // What the wait does on its close: the page into the accounting, which
  // frees the client; the screen then counts and names the rows.
  OnlineStats_ReadLeaderboard();
  EXPECT_EQ(StatsServer_GetBoardRows(), 0u);
  LeaderBoardScreen* s = Online_GetLeaderBoardScreen();
  // Reset comes before RefreshCount, so the counts checked below come from the page just read and
  // not from earlier use of the shared screen.
  s->Reset(SYM_OnlineLeaders_Menu);
  s->RefreshCount();
  EXPECT_EQ(s->row_count, 3);
  EXPECT_EQ(s->total_entries, 3);
  // An assert, because the next line reads through this pointer.
  ASSERT_NE(OnlineStats_GetLeaderRow(0), nullptr);
  EXPECT_STREQ(OnlineStats_GetLeaderRow(0)->name, "Flynn");
}

// Posts the same form twice to one server. The rows depend on their order: the second is refused
// only because the first has created the account in the same data folder.
TEST_F(OnlineWaits, AnAccountIsCreatedOnceOnOurWebServer) {
  HttpDataDir data;
  WebServerConfig config;
  config.data_dir = data.Folder();
  HttpServerRun server(config);
  Account_ResetForm();
  std::strcpy(Account_GetUserName(), "Slugger");
  std::strcpy(Account_GetPassword(), "secret1");
  std::strcpy(Account_GetPasswordAgain(), "secret1");
  std::strcpy(Account_GetFirstName(), "Ada");
  std::strcpy(Account_GetLastName(), "Lovelace");
  std::strcpy(Account_GetEmail(), "ada@example.com");
  std::strcpy(Account_GetZipCode(), "12345");
  struct Case {
    const char* what;
    int frames;
    const char* text;
  };
  const Case cases[] = {
      {"created", 111, "Account successfully created."},
      {"the same name again", 110 + 900 + 1, "That account already exists.  Please choose another user name"},
  };
  for (const Case& c : cases) {
    *Dialog_GetBox() = DialogBox{};
    Online_AskMenu(-1);
    // Blanked so that a name found afterwards was filled in by this row; after a refusal it must
    // still be empty.
    OnlineMenu_GetState()->signin_name[0] = 0;
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_CreateAccount);
    // The post is answered before the box counts a frame.
    ASSERT_TRUE(HttpTest_WaitFor([] { return OnlineWait_GetAccountAnswer() != 0; })) << c.what;
    ASSERT_TRUE(HttpTest_WaitFor([] { return Http_TestClientCount() == 0; })) << c.what;
    EXPECT_EQ(Step(OnlineWait_CreateAccount, 2000), c.frames) << c.what;
    Close(OnlineWait_CreateAccount);
    ASSERT_TRUE(DMV_IsDialogOpen()) << c.what;
    EXPECT_STREQ(Dialog_GetBox()->customText, c.text) << c.what;
    const bool created = c.frames == 111;
    EXPECT_STREQ(OnlineMenu_GetState()->signin_name, created ? "Slugger" : "") << c.what;
    EXPECT_EQ(Online_GetLastMenuAsked(), created ? SYM_Online_SignIn_Menu : -1) << c.what;
  }
  *Dialog_GetBox() = DialogBox{};
}

// ---- Messages and questions ----

TEST_F(OnlineWaits, EachMessageWritesItsTextAndActsOnItsAnswer) {
  // Three different names, so a message that takes its name from the wrong field gives a wrong
  // text.
  std::strcpy(OnlineMenu_GetState()->searched_name, "Mudville");
  std::strcpy(OnlineMenu_GetState()->selected_user_name, "Flynn");
  std::strcpy(OnlineMenu_GetState()->challenger_name, "Blake");
  OnlineMenu_GetState()->selected_user_id = 7;
  Online_GetLeagueSelectScreen()->selected_row = 0;
  // Five bytes, the four letters and the terminator, go to offset 32 of the first league block.
  // The friendly challenge text takes the next opponent's name from there, for the league row
  // selected above.
  std::memcpy(reinterpret_cast<u8*>(OnlineStats_GetLeagueBlock(0)) + 32, "Nine", 5);
  struct Case {
    const char* what;
    DialogAnswerFn fn;
    const char* text;
    // The number of the choice does not mean the same in each box: 0 is yes for joining a lobby,
    // while 1 is yes for the memory card question and the rating notice.
    int answer;
    DialogAnswerFn next;  // opened (null: none)
    i32 menu;             // asked (-1: none)
  };
  const Case cases[] = {
      {"servers", OnlineMsg_ServersUnavailable,
       "One or more servers are unavailable at this time.  Please check your Network Configuration File and try "
       "again.",
       0, nullptr, -1},
      {"invalid name", OnlineMsg_InvalidUserName, "Invalid user name. It must be entered exactly as it was created.", 0,
       OnlineWait_BackToSignInChoice, -1},
      {"login failed", OnlineMsg_LoginFailed,
       "Your login request could not be processed at this time or you entered an incorrect password.  Please try "
       "again.",
       0, OnlineWait_BackToSignInChoice, -1},
      {"not online", OnlineMsg_UserNotOnline, "Mudville does not appear to be online at this time.", 0, nullptr, -1},
      {"not in a lobby", OnlineMsg_UserNotInLobby, "Mudville is not in a lobby at this time.", 0, nullptr, -1},
      {"join: no", OnlineMsg_JoinUsersLobby, "Mudville is in a lobby.  Would you like to join that lobby?", 1, nullptr,
       -1},
      {"join: yes, elsewhere", OnlineMsg_JoinUsersLobby, "Mudville is in a lobby.  Would you like to join that lobby?",
       0, OnlineWait_LeaveLobby, -1},
      {"player options", OnlineMsg_PlayerOptions, "Options for Flynn:", 0, nullptr, -1},
      {"league challenge: no", OnlineMsg_ChallengeLeague,
       "Would you like to challenge Flynn?  This will count as a league game!", 0, nullptr, -1},
      {"friendly challenge: no", OnlineMsg_ChallengeFriendly,
       "Would you like to challenge Flynn?  This will not count as a league game.  Your next league opponent is Nine.",
       0, nullptr, -1},
      {"received: decline all", OnlineMsg_ChallengeReceived, "You have been challenged by Blake.  What is your response?",
       2, OnlineMsg_AutoDeclineAll, -1},
      {"auto-decline: no", OnlineMsg_AutoDeclineAll,
       "Are you sure you want to automatically decline all challenges? You may undo this action via the Options "
       "menu.",
       0, OnlineMsg_ChallengeReceived, -1},
      {"leave lobby: no", OnlineMsg_LeaveLobby, "Leave Lobby?", 0, nullptr, -1},
      {"card for download: yes", OnlineMsg_CardForDownload,
       "You will need a memory card (8MB) (for PlayStation>2) to save the roster for later use.  Do you wish to "
       "continue?",
       1, OnlineWait_Download, -1},
      {"card for download: no", OnlineMsg_CardForDownload,
       "You will need a memory card (8MB) (for PlayStation>2) to save the roster for later use.  Do you wish to "
       "continue?",
       0, nullptr, -1},
      {"rating notice: yes", OnlineMsg_EsrbNotice,
       "ESRB Notice: Game Experience May Change During Online Play.  Do you wish to continue?", 1,
       OnlineMsg_GoingOnline, -1},
      {"going online: no", OnlineMsg_GoingOnline,
       "Going online may result in the loss of all unsaved data, including rosters and game settings. Continue?", 0,
       nullptr, SYM_PreviousPage},
      {"save roster: no", OnlineMsg_SaveRosterFirst,
       "Continuing to the online menu will result in the loss of the roster.  Do you wish to save the roster now?", 0,
       nullptr, SYM_PreviousPage},
  };
  for (const Case& c : cases) {
    *Dialog_GetBox() = DialogBox{};
    Online_AskMenu(-1);
    // Set again for each row, so that no row depends on what an earlier answer did to the pending
    // challenge.
    Online_GetChallenge()->challenge_pending = 1;
    EXPECT_EQ(TextOf(c.fn), c.text) << c.what;
    c.fn(3, c.answer, nullptr);
    EXPECT_EQ(OpenCallback(), c.next) << c.what;
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menu) << c.what;
  }
  // Nothing was sent to anybody by these answers.
  EXPECT_EQ(SentAll(sent), "");
  EXPECT_EQ(OnlineMenu_GetState()->esrb_notice_pending, 0) << "cleared by the yes";
}

// The same close message has two outcomes. After a frame that found no transfer it steps back a
// page and opens a problem text; with no frame before it, it does neither.
TEST_F(OnlineWaits, TheDownloadBoxShowsNoPercentWithoutASizeAndEndsQuietlyWhenCancelled) {
  // No transfer can start here (no listing): the box closes by itself, with
  // the problem text and a step back.
  DMV_ShowDialog(SYM_Network_DownloadOrCancel, SYM_dialog_choice, OnlineWait_Download);
  EXPECT_EQ(TextOf(OnlineWait_Download), "Download in progress:  0% Complete");
  OnlineWait_Download(6, 0, nullptr);
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED);
  Online_AskMenu(-1);
  *Dialog_GetBox() = DialogBox{};
  OnlineWait_Download(3, 0, nullptr);
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_PreviousPage);
  EXPECT_TRUE(DMV_IsDialogOpen()) << "the problem text";
  // Closed by its choice before any frame: the transfer ends, nothing else.
  *Dialog_GetBox() = DialogBox{};
  DMV_ShowDialog(SYM_Network_DownloadOrCancel, SYM_dialog_choice, OnlineWait_Download);
  // Clears the page step asked for in the first half, which would otherwise be taken for a result
  // of this close.
  Online_AskMenu(-1);
  *Dialog_GetBox() = DialogBox{};
  OnlineWait_Download(3, 0, nullptr);
  EXPECT_EQ(Online_GetLastMenuAsked(), -1);
  EXPECT_FALSE(DMV_IsDialogOpen());
}

TEST_F(OnlineWaits, TheLostConnectionLeavesForTheMainMenuOrTheFrontEnd) {
  // Both modes get the same message. In the shell it asks for the main menu and sets the return
  // state to idle; in a game it asks for no menu and requests the change back to the shell.
  for (u8 mode : {u8{APPDIR_MODE_SHELLDMV}, u8{APPDIR_MODE_GAME}}) {
    gAppDirector.current = mode;
    gAppDirector.requested = 0;
    Online_AskMenu(-1);
    // Cleared for each mode, so the 1 expected below was set by this very message.
    Online_GetFlow()->error_notice_open = 0;
    OnlineMsg_LostConnection(3, 0, nullptr);
    EXPECT_EQ(Online_GetFlow()->error_notice_open, 1);
    if (mode == APPDIR_MODE_SHELLDMV) {
      EXPECT_EQ(Online_GetLastMenuAsked(), SYM_MainSel_Menu);
      EXPECT_EQ(Online_GetFlow()->flow_return_state, FLOW_IDLE);
    } else {
      EXPECT_EQ(Online_GetLastMenuAsked(), -1);
      EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL);
    }
  }
  gAppDirector.requested = 0;
}

TEST_F(OnlineWaits, AConnectionThatCannotStartShowsTheConnectionError) {
  // Both voice flags are turned on first, so that finding them at 0 proves the failed start
  // switched them off.
  Online_GetChallenge()->voice_chat_running = 1;
  Online_GetChallenge()->voice_sending = 1;
  Online_GetConfigScreen()->selected_row = 99;  // no such configuration
  Online_StartConnect();
  EXPECT_EQ(OpenCallback(), OnlineMsg_ConnectionError);
  EXPECT_EQ(Online_GetChallenge()->voice_chat_running, 0);
  EXPECT_EQ(Online_GetChallenge()->voice_sending, 0);
  EXPECT_NE(Online_GetFlow()->flow_state, FLOW_CONNECT_SHOWN);
  // The configuration screen is shared, so the impossible row must not stay selected for later
  // tests.
  Online_GetConfigScreen()->selected_row = 0;
}

TEST_F(OnlineWaits, TheSignInLinesMaskThePassword) {
  struct Case {
    const char* password;
    const char* line;
  };
  // One Y stands for each character, so five letters give YYYYY, and an empty password leaves the
  // label alone.
  for (const Case& c : {Case{"abcde", "Password: YYYYY"}, Case{"", "Password: "}}) {
    std::strcpy(OnlineMenu_GetState()->signin_password, c.password);
    EXPECT_EQ(Online_RefreshSignInLines(nullptr, 0), 1);
    EXPECT_STREQ(OnlineMenu_GetState()->signin_line_password, c.line);
    EXPECT_STREQ(OnlineMenu_GetState()->signin_line_name, "User Name: Casey");
  }
}

TEST_F(OnlineWaits, TheLobbyCountsKeepTheirLastValueWhileARequestIsOut) {
  Online_TestFillUsers(3);
  Ready();
  // This count, taken while the manager is ready, supplies the value that must be kept once a
  // request is out.
  const i32 users = Online_LobbyUserRowCount();
  EXPECT_EQ(users, 3);
  Online_TestSetState(ONLINE_LIST_WAIT);
  // The list is emptied during the request. The count must still be 3, and it drops to 0 only when
  // the manager is ready again.
  Online_TestFillUsers(0);
  EXPECT_EQ(Online_LobbyUserRowCount(), 3);
  Ready();
  EXPECT_EQ(Online_LobbyUserRowCount(), 0);
  EXPECT_EQ(Online_OneRow(), 1);
}

}  // namespace
