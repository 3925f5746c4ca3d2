// The online progress boxes against our servers on loopback, through the
// real clients, with the boxes stepped as the dialog runtime steps them: the
// login (and a wrong password), the lobby lists and the posted lobby data,
// a joined lobby, the user search, the user card's records and statistics
// (our lobby and statistics servers, in-process); the news, the files list
// and a roster download (our web server). No step counts on time: every
// wait for a server is bounded and ends on what the box waits for.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../../tools/leaguebuild/leaguegen.h"
#include "base/mem.h"
#include "league/specialteams.h"
#include "league/statsdb.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "lobby/lobby_format.h"
#include "lobbyserver.h"
#include "online/http/download.h"
#include "online/menus/online_menu_state.h"
#include "online/net/tcppool.h"
#include "online/netstart.h"
#include "online/online_waits.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "online/session.h"
#include "online/stats/statsclient.h"
#include "online_fixture.h"
#include "online_flow_fixture.h"
#include "platform/http.h"
#include "platform/sys.h"
#include "save/stickyram.h"
#include "stats_support.h"

namespace {

constexpr uint32_t kServersLoopback = 0x0100007Fu;  // network order

// Every connection of the pool really closed, as the other wait tests do.
void ServersDrainPool() {
  TcpPool_Init();
  std::vector<TcpConnection*> all;
  while (TcpConnection* t = TcpPool_Acquire()) all.push_back(t);
  for (TcpConnection* t : all) TcpPool_Release(t);
  for (int i = 0; i < 20000; ++i) {
    TcpPool_Service();
    bool free = true;
    for (int k = 0; k < TCP_POOL_SIZE; ++k) free = free && TcpPool_GetSlotState(k) == TCP_SLOT_FREE;
    if (free) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Shows a box fully and steps it until it asks to close (at most `limit`
// shown frames), `each` first on every frame -> the frames stepped.
int ServersStep(DialogAnswerFn fn, int limit, const std::function<void()>& each = nullptr) {
  Dialog_GetBox()->state = DIALOG_SHOWN;
  int n = 0;
  while (Dialog_GetBox()->state != DIALOG_CLOSE_REQUESTED && n < limit) {
    if (each) each();
    fn(6, 0, nullptr);
    fn(2, 0, nullptr);
    ++n;
  }
  return n;
}
int ServersRun(DialogAnswerFn fn, int limit, const std::function<void()>& each = nullptr) {
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn);
  return ServersStep(fn, limit, each);
}
// Closes the box as the dialog runtime does -> the callback opened next.
DialogAnswerFn ServersClose(DialogAnswerFn fn) {
  *Dialog_GetBox() = DialogBox{};
  fn(3, 0, nullptr);
  return DMV_GetDialogCallback();
}

// ---- Our lobby server (and statistics server) ----

class OnlineWaitsLobby : public OnlineFlowTest {
 protected:
  void SetUp() override {
    OnlineFlowTest::SetUp();
    ServersDrainPool();
    OnlineStats_Clear();
    StatsServer_Clear();
    Sys_SetTraceEnabled(false);
    ASSERT_TRUE(TestDisc_Mount(OnlineTest_NetDiscFiles()));
    SkyFS_SetBootDir("cdrom0:\\");
    NetIf_TestReset();
    NetStartupLoadModules();
    card_.WriteConfig(OnlineTest_ConfigText({{"Host network", "Ethernet (host network)", 0, "auto"}}));
    ASSERT_EQ(NetConfigList("mc0:"), 1);
    LobbyServerConfig config;
    config.lobby_port = 0;
    config.game_port = 0;
    config.accounts = {{"alice", "secret"}, {"bob", "hunter2"}};
    config.lobbies = {"Sandlot", "Bleachers"};
    config.seed = 7;
    config.log = [this](const std::string& line) { log_.push_back(line); };
    std::string error;
    server_ = LobbyServer_Start(config, &error);
    ASSERT_NE(server_, nullptr) << error;
    port_ = std::to_string(LobbyServer_Port(server_, LOBBYSERVER_LOBBY));
    options_[0] = "SERVER_PORT";
    options_[1] = port_.c_str();
    options_[2] = "LOCAL_PORT";
    options_[3] = "0";
    options_[4] = nullptr;
    Online_TestSetSessionOptions(options_);
    Online_Reset();
    std::strcpy(OnlineMenu_GetState()->signin_name, "alice");
    std::strcpy(OnlineMenu_GetState()->signin_password, "secret");
  }
  void TearDown() override {
    Online_Close();
    OnlineConnectUpdate();
    Online_TestSetSessionOptions(nullptr);
    if (server_) LobbyServer_Stop(server_);
    NetIf_TestReset();
    TestDisc_Unmount();
    StatsServer_Reset();
    OnlineStats_Clear();
    OnlineFlowTest::TearDown();
  }
  // One frame of the server and the session manager.
  void Frame() {
    LobbyServer_Run(server_, 1);
    OnlineConnectUpdate();
  }
  bool Pump(int frames, const std::function<bool()>& done) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  bool WaitReady() {
    return Pump(3000, [] { return Online_GetState() == ONLINE_READY; });
  }
  // Interface up, server located, session open.
  void Connect() {
    ASSERT_EQ(Online_Connect(100, 0), 1);
    ASSERT_TRUE(WaitReady());
    ASSERT_EQ(Online_BeginLocate(), 1);
    ASSERT_TRUE(WaitReady());
    ASSERT_EQ(Online_GetFlags().session_open, 1);
  }
  void LogIn() {
    ASSERT_EQ(OnlineLogin("alice", "secret"), 1);
    ASSERT_TRUE(WaitReady());
    ASSERT_EQ(Online_GetFlags().logged_in, 1);
  }
  // A box stepped with the server and the session manager running: a
  // frame of the box waits for the session manager to be idle again, so
  // the box never counts a frame on a reply still under way.
  int RunWithServer(DialogAnswerFn fn, int limit) {
    return ServersRun(fn, limit, [this] {
      Frame();
      WaitReady();
    });
  }
  int StepWithServer(DialogAnswerFn fn, int limit) {
    return ServersStep(fn, limit, [this] {
      Frame();
      WaitReady();
    });
  }
  // A further user of the server, in the given lobby.
  uint32_t AddUserInLobby(const std::string& name, uint16_t port, int lobbyIndex) {
    const uint32_t id = LobbyServer_AddUser(server_, name, kServersLoopback, port, 0);
    uint8_t lobby[4];
    Lobby_WriteBE32(lobby, static_cast<uint32_t>(Online_GetLobbyId(lobbyIndex)));
    EXPECT_TRUE(LobbyServer_Request(server_, id, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE,
                                    LOBBY_CMD_JOIN_LOBBY, 0, lobby, 4));
    Pump(50, [] { return false; });
    return id;
  }
  // Login attempts of a user the server has seen (one line each).
  size_t Logins(const std::string& name) const {
    return static_cast<size_t>(std::count_if(log_.begin(), log_.end(), [&name](const std::string& line) {
      return line.rfind("login " + name + " from ", 0) == 0;
    }));
  }

  OnlineCard card_;
  LobbyServer* server_ = nullptr;
  std::vector<std::string> log_;
  std::string port_;
  const char* options_[5] = {};
};

// The login box: the right password ends on the online menu; a wrong one
// is sent again at most three times while the manager is idle, and ends on
// the login-failed message.
TEST_F(OnlineWaitsLobby, TheLoginEndsOnTheOnlineMenuOrTheLoginFailedMessage) {
  Connect();
  // password -> logged in, menu asked, the callback opened at the close
  const struct {
    const char* password;
    u8 loggedIn;
    i32 menu;
    DialogAnswerFn next;
  } cases[] = {
      {"wrong", 0, -1, OnlineMsg_LoginFailed},
      {"secret", 1, SYM_PS2_Online_Menu, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    std::strcpy(OnlineMenu_GetState()->signin_password, c.password);
    Online_AskMenu(-1);
    const size_t before = Logins("alice");
    RunWithServer(OnlineWait_Login, 4000);
    ASSERT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED);
    EXPECT_EQ(OnlineWait_GetScreen(WAIT_LOGIN)->done, c.loggedIn);
    EXPECT_EQ(Online_GetFlags().logged_in, c.loggedIn);
    EXPECT_EQ(ServersClose(OnlineWait_Login), c.next);
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menu);
    if (!c.loggedIn) {
      EXPECT_GE(Logins("alice") - before, 2u) << "sent again while idle";
      EXPECT_LE(Logins("alice") - before, 4u) << "at most three more times";
    }
    *Dialog_GetBox() = DialogBox{};
  }
}

// The lobby lists, then the posted lobby data (which waits its whole time
// out), then a joined lobby whose user list carries the posted bytes.
TEST_F(OnlineWaitsLobby, TheLobbyChainListsPostsAndJoins) {
  Connect();
  LogIn();
  u32* results = OnlineStats_GetResults();
  u32* stats = OnlineStats_GetStats();
  results[4] = 0x107;   // wins
  results[9] = 0x203;   // losses
  results[14] = 2;      // forfeits
  results[19] = 9;
  stats[ONLINE_STATS_WORDS - 1] = 0x305;  // rank
  stats[OSTAT_RANKING_POINTS] = 1234;
  RunWithServer(OnlineWait_LobbyLists, 3000);
  ASSERT_EQ(OnlineWait_GetScreen(WAIT_LOBBY_LISTS)->done, 1);
  EXPECT_EQ(Online_GetLobbyCount(), 2);
  EXPECT_EQ(Online_FindLobby("Bleachers"), 1);
  ASSERT_EQ(ServersClose(OnlineWait_LobbyLists), OnlineWait_PostLobbyData);
  EXPECT_EQ(StepWithServer(OnlineWait_PostLobbyData, 3000), 110 + 901) << "waits out, acknowledged at once";
  EXPECT_EQ(OnlineWait_GetScreen(WAIT_POST_LOBBY_DATA)->done, 1);
  EXPECT_EQ(ServersClose(OnlineWait_PostLobbyData), nullptr);
  EXPECT_EQ(Online_GetState(), ONLINE_READY) << "the session stays";
  // Join the second lobby: its list and users come with it.
  OnlineMenu_GetState()->selected_lobby_index = 1;
  Online_AskMenu(-1);
  RunWithServer(OnlineWait_JoinLobby, 3000);
  ASSERT_EQ(OnlineWait_GetScreen(WAIT_JOIN_LOBBY)->done, 1);
  ServersClose(OnlineWait_JoinLobby);
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_Online_Lobby_Menu);
  EXPECT_EQ(Online_GetFlags().in_lobby, 1);
  ASSERT_EQ(Online_GetUserCount(), 1);
  EXPECT_STREQ(Online_GetLobbyUserName(0), "alice");
  const u8 posted[6] = {0x05, 0x07, 0x03, 0x02, 0x09, static_cast<u8>(1234 & 0xFF)};
  EXPECT_EQ(std::memcmp(Online_GetUserByIndex(0)->user_data, posted, sizeof posted), 0) << "low 8 bits of each";
}

// The user search: a user in another lobby is offered to join; a user not
// online gives the not-online message.
TEST_F(OnlineWaitsLobby, ASearchFindsAUserInAnotherLobbyOrNoneOnline) {
  Connect();
  LogIn();
  ASSERT_EQ(Online_RequestLobbyList(), 1);
  ASSERT_TRUE(WaitReady());
  ASSERT_EQ(Online_JoinLobby(0), 1);
  ASSERT_TRUE(WaitReady());
  ASSERT_NE(AddUserInLobby("bob", 41200, 1), 0u);
  Online_GetLobbySelectScreen()->RebuildLobbyLists();
  // name searched -> found, the box opened next, its text
  const struct {
    const char* name;
    u8 found;
    u16 dialog;
    const char* text;
  } cases[] = {
      {"bob", 1, SYM_Network_SucceededAtFindingUser_Dialog, "bob is in a lobby.  Would you like to join that lobby?"},
      {"nobody", 0, SYM_Network_OK, "nobody does not appear to be online at this time."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::strcpy(OnlineMenu_GetState()->searched_name, c.name);
    OnlineMenu_GetState()->search_pending_lobby = 1;
    RunWithServer(OnlineWait_SearchUser, 3000);
    EXPECT_EQ(OnlineWait_GetScreen(WAIT_SEARCH_USER)->done, c.found);
    const DialogAnswerFn next = ServersClose(OnlineWait_SearchUser);
    ASSERT_TRUE(DMV_IsDialogOpen());
    EXPECT_EQ(OpenDialog(), c.dialog);
    EXPECT_EQ(TextOf(next), c.text);
    *Dialog_GetBox() = DialogBox{};
  }
  EXPECT_EQ(Online_FindLobby("Bleachers"), 1);
}

// The user card: the searched user's records and statistics from our
// statistics server fill the card's figures, levels and rank.
TEST_F(OnlineWaitsLobby, TheCardChainFillsTheCardFromTheUsersRecords) {
  const u32 category = static_cast<u32>(OnlineLobbySelect_GetCategory());
  StatsServerData seed;
  for (u32 i = 0; i < 20; ++i) seed["Flynn"][5][i] = {1, 10 + i};
  const f32 figures[10] = {8.5f, 4.25f, 0.275f, 0.41f, 0.33f, 1.5f, 0.75f, 3.8f, 6.5f, 71.0f};
  for (u32 i = 0; i < 10; ++i) {
    u32 word;
    std::memcpy(&word, &figures[i], sizeof word);
    seed["Flynn"][category][i] = {1, word};
  }
  seed["Flynn"][category][static_cast<u32>(OnlineStats_ItemId(ONLINE_STATS_WORDS - 1))] = {1, 17};  // the rank
  HttpDataDir seedDir;
  ASSERT_TRUE(StatsServer_WriteDataFile(seedDir.Folder() + "/seed.dat", seed));
  StatsServerConfig config;
  config.seed_file = seedDir.Folder() + "/seed.dat";
  StatsServerRun server(config, {"alice", "Flynn"});
  gOnlineLeagueStats = OnlineLeagueStats{};
  std::strcpy(OnlineMenu_GetState()->searched_name, "Flynn");
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_CardRecords);
  ASSERT_EQ(OnlineWait_GetScreen(WAIT_CARD_RECORDS)->requested, 1);
  ASSERT_EQ(StatsTest_Drive(), 0);
  ServersStep(OnlineWait_CardRecords, 2000);
  ASSERT_EQ(OnlineWait_GetScreen(WAIT_CARD_RECORDS)->done, 1);
  ASSERT_EQ(ServersClose(OnlineWait_CardRecords), OnlineWait_CardStats);
  OnlineWait_CardStats(0, 0, nullptr);
  ASSERT_EQ(OnlineWait_GetScreen(WAIT_CARD_STATS)->requested, 1);
  ASSERT_EQ(StatsTest_Drive(), 0);
  ServersStep(OnlineWait_CardStats, 2000);
  ASSERT_EQ(OnlineWait_GetScreen(WAIT_CARD_STATS)->done, 1);
  ServersClose(OnlineWait_CardStats);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(gOnlineLeagueStats.winsByLevel[k], 10 + k) << k;
    EXPECT_EQ(gOnlineLeagueStats.lossesByLevel[k], 15 + k) << k;
    EXPECT_EQ(gOnlineLeagueStats.quitsByLevel[k], 20 + k) << k;
  }
  EXPECT_EQ(OnlineStats_GetAvgGameLength(), figures[0]);
  EXPECT_EQ(OnlineStats_GetBattingAverage(), figures[2]);
  EXPECT_EQ(OnlineStats_GetAvgTeamRating(), figures[9]);
  EXPECT_EQ(gOnlineLeagueStats.rank, 17);
  gOnlineLeagueStats = OnlineLeagueStats{};
}

// ---- Our web server ----

// The sample league in a game heap of the test's own (a downloaded roster
// lands in its player image), and a data folder with a long news text and
// two roster files.
class OnlineWaitsWeb : public OnlineFlowTest {
 protected:
  void SetUp() override {
    OnlineFlowTest::SetUp();
    ServersDrainPool();
    heap_.resize(1u << 20);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    StickyRam_Init();
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    LeagueSources sources;
    std::string error;
    ASSERT_TRUE(LeagueGen_ReadSources(VARDLE_SOURCE_DIR "/data/league", &sources, &error)) << error;
    ASSERT_TRUE(LeagueGen_Build(sources, &tables_, &error)) << error;
    TeamDB_LoadFromMemory(tables_.teams.data(), static_cast<u32>(tables_.teams.size()));
    StatsDB_LoadLeagueFromMemory(tables_.players.data(), static_cast<u32>(tables_.players.size()));
    traded_ = LeagueGen_TradedImage(tables_.players, 5);
    for (int i = 0; news_.size() < 2000; ++i) news_ += "Opening day news item " + std::to_string(i) + " reads well. ";
    data_.Write("news.txt", news_);
    data_.Write("rosters.txt", "opening.ros\tOpening\ntraded.ros\tTraded\n");
    data_.Write("opening.ros", std::string(tables_.players.begin(), tables_.players.end()));
    data_.Write("traded.ros", std::string(traded_.begin(), traded_.end()));
    config_.data_dir = data_.Folder();
  }
  void TearDown() override {
    Download_Reset();
    Download_CloseFile();
    Download_CloseListing();
    EXPECT_TRUE(HttpTest_WaitFor([] { return Http_TestClientCount() == 0; }));
    StatsDB_ForgetForTests();
    Mem_SetCurrentPool(saved_);
    OnlineFlowTest::TearDown();
  }
  std::string Image() const {
    return std::string(reinterpret_cast<const char*>(StatsDB_GetBlock()), StatsDB_GetImageSize());
  }

  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  LeagueTables tables_;
  std::vector<u8> traded_;
  std::string news_;
  HttpDataDir data_;
  WebServerConfig config_;
};

// The news: the long text arrives, is cut at a blank and wrapped into the
// news area.
TEST_F(OnlineWaitsWeb, TheNewsIsCutAtABlankAndWrappedIntoItsArea) {
  HttpServerRun server(config_);
  OnlineMenu_GetState()->news_text[0] = 0;
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_News);
  ASSERT_TRUE(HttpTest_WaitFor([] { return OnlineWait_GetHttpAnswer(WAIT_HTTP_NEWS) != 0; }));
  EXPECT_EQ(ServersStep(OnlineWait_News, 2000), 111) << "closes on the first frame after the minimum";
  ServersClose(OnlineWait_News);
  const char* area = OnlineMenu_GetState()->news_text;
  const size_t length = strnlen(area, ONLINE_MENU_NEWS_BYTES);
  ASSERT_LT(length, static_cast<size_t>(ONLINE_MENU_NEWS_BYTES));
  ASSERT_GT(length, 100u);
  std::string unwrapped(area);
  while (!unwrapped.empty() && unwrapped.back() == '\n') unwrapped.pop_back();  // the wrap's last line feed
  std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
  EXPECT_EQ(news_.compare(0, unwrapped.size(), unwrapped), 0) << "the start of the news, line feeds for blanks";
  EXPECT_EQ(news_[unwrapped.size()], ' ') << "cut at a blank:\n" << area;
  EXPECT_NE(unwrapped.back(), ' ');
}

// The files list: each row's size comes from the file's announced length,
// in whole KB; then the download of one ends in "Download successful.", the
// roster taken, and its answer asks to save the roster.
TEST_F(OnlineWaitsWeb, TheFilesListSizesTheRowsAndADownloadEndsInSuccess) {
  HttpServerRun server(config_);
  DownloadedContentScreen* screen = Online_GetDownloadedContentScreen();
  std::fill(std::begin(screen->sizes_kb), std::end(screen->sizes_kb), 0);
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_FilesList);
  ASSERT_TRUE(HttpTest_WaitFor([] { return OnlineWait_GetHttpAnswer(WAIT_HTTP_LISTING) != 0; }));
  // A frame waits for the announced length of the file under way, if any,
  // for 20 s in all: a transfer that never announces one leaves the box to
  // its time-out (and the test to fail), not each frame to wait again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  ServersStep(OnlineWait_FilesList, 3000, [deadline] {
    const WaitScreen* w = OnlineWait_GetScreen(WAIT_FILES_LIST);
    if (w->step && w->counter < 2 && std::chrono::steady_clock::now() < deadline)
      HttpTest_WaitFor([] { return Download_GetFileLength() != 0; });
  });
  ASSERT_EQ(OnlineWait_GetScreen(WAIT_FILES_LIST)->done, 1);
  ServersClose(OnlineWait_FilesList);
  const i32 kb = static_cast<i32>(tables_.players.size() / 1024);  // the player image's size in whole KB
  ASSERT_GT(kb, 0);
  EXPECT_EQ(screen->sizes_kb[0], kb);
  EXPECT_EQ(screen->sizes_kb[1], kb);
  // The download of the traded roster from the listing the box read.
  ASSERT_EQ(Download_GetListingCount(), 2);
  screen->selected_row = 1;
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_Download);
  ASSERT_TRUE(HttpTest_WaitFor([] { return OnlineWait_GetHttpAnswer(WAIT_HTTP_FILE) != 0; }));
  EXPECT_EQ(ServersStep(OnlineWait_Download, 60000), 181) << "the minimum, then done";
  char text[256] = {};
  OnlineWait_Download(4, 0, text);
  EXPECT_STREQ(text, "Download in progress:  100% Complete");
  const DialogAnswerFn notice = ServersClose(OnlineWait_Download);
  ASSERT_EQ(notice, OnlineMsg_DownloadDone);
  EXPECT_EQ(TextOf(notice), "Download successful.");
  EXPECT_EQ(Image(), std::string(traded_.begin(), traded_.end())) << "the roster taken";
  *Dialog_GetBox() = DialogBox{};
  notice(3, 0, nullptr);
  EXPECT_EQ(OpenDialog(), SYM_Network_YesOrNoDialog);
  EXPECT_EQ(OpenCallback(), OnlineMsg_SaveRosterFirst);
  *Dialog_GetBox() = DialogBox{};
}

}  // namespace
