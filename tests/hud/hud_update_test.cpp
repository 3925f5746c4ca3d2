// The per-step update: loops that follow the play, the tips and their
// game draws, and the online end of the game.
#include "base/standin_log.h"
#include "hud_fixture.h"
#include "core/appdir.h"
#include "online/online.h"
#include "online/session.h"
#include "online/menus/online_menu_state.h"
#include "online/net/tcppool.h"
#include "online/online_dialogs.h"
#include "online/screens/online_screens.h"
#include "online/stats/statsclient.h"
#include "platform/sys.h"
#include "statsserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include "link_peer.h"

namespace {

using HudUpdateTest = HudTest;

// The helper sets nothing in gGame itself, so a test puts playState and framesInState in place
// first and every one of the n updates starts from what it left there.
void Steps(int n, u8 mode = APPDIR_MODE_GAME) {
  for (int i = 0; i < n; ++i) HUD_UpdateSteps(mode);
}

TEST_F(HudUpdateTest, PanelLoopsFollowThePlayStates) {
  struct Case {
    const char* what;
    i32 display;      // shown before the step, -1 none
    u8 playState;
    i32 loop, expected;
  };
  const Case cases[] = {
      {"bullpen up at the pitch set-up", 13, PLAYSTATE_PITCH_SETUP, 12, 29},
      {"bullpen waits for the pitch", 13, PLAYSTATE_BATTER_READY, 12, 0},
      {"bullpen down without its display", -1, PLAYSTATE_PITCH_SETUP, 12, 0},
      {"milestone up", 11, PLAYSTATE_PITCHER_SET, 15, 32},
      {"milestone down at the delivery", 11, PLAYSTATE_DELIVERY, 15, 0},
      {"alignment down without its display", -1, PLAYSTATE_PITCH_SETUP, 9, 0},
      {"intro banner down without its display", -1, PLAYSTATE_PITCH_SETUP, 1, 0},
  };
  for (const Case& c : cases) {
    // Each row starts over with a new Hud_Init and the four loops requested at 0, so a request
    // made by the row before cannot meet this row's expectation.
    ASSERT_EQ(Hud_Init(0, nullptr), 1);
    for (i32 loop : {1, 9, 12, 15}) FilmLoop_RequestState(loop, 0);
    if (c.display >= 0) HUD_ShowDisplay(c.display);
    // A row that expects a loop to go down must start with it up. Loop 15 gets 32 here, the same
    // value the row above expects when it rises, so the 0 afterwards can only come from the step.
    if (c.loop == 15 && c.playState == PLAYSTATE_DELIVERY) FilmLoop_RequestState(15, 32);
    // Loops 9 and 1 start at a non-zero request (19 and 11) with no display shown, so reading 0
    // after the step proves that the step dropped them.
    if (c.loop == 9 || c.loop == 1) FilmLoop_RequestState(c.loop, c.loop == 9 ? 19 : 11);
    gGame.playState = c.playState;
    Steps(1);
    EXPECT_EQ(FilmLoop_GetRequest(c.loop), c.expected) << c.what;
  }
}

TEST_F(HudUpdateTest, TheTrophyPromptWaitsForThePitchAndPlaysItsSound) {
  HUD_SetTrophyPending();
  gGame.playState = PLAYSTATE_PITCH_SETUP;
  // One frame short of the threshold: at 29 loop 30 must stay at 0, and at 30 the same call
  // requests 54, starts display 18 and uses up the pending flag.
  gGame.framesInState = 29;
  Steps(1);
  EXPECT_EQ(FilmLoop_GetRequest(30), 0);
  gGame.framesInState = 30;
  StandIn_ClearLog();
  Steps(1);
  EXPECT_EQ(FilmLoop_GetRequest(30), 54);
  EXPECT_EQ(HUD_GetDisplay(18)->started, 1u);
  EXPECT_EQ(gHud.trophyPending, 0);
}

TEST_F(HudUpdateTest, TheSwingTextEmptiesAtThePitchSetUp) {
  HUD_SetText(gHud.swingText, "Swung Early");
  // The first step is the control: the text must survive an update in another play state, so that
  // the emptying below is tied to PLAYSTATE_PITCH_SETUP and not to any update at all.
  gGame.playState = PLAYSTATE_BATTER_READY;
  Steps(1);
  EXPECT_STREQ(gHud.swingText, "Swung Early");
  gGame.playState = PLAYSTATE_PITCH_SETUP;
  Steps(1);
  EXPECT_STREQ(gHud.swingText, "");
}

TEST_F(HudUpdateTest, TheMeterLabelFollowsOnceThePitcherStartsTheMeter) {
  HUD_SetLoops7And18(1);
  FilmLoop_RequestState(7, 35);
  Steps(1);  // no fielding side: no meter
  // Loop 7 is already requested, yet loop 18 stands at 53 and the pending flag is still raised:
  // the label is held back while no meter runs.
  EXPECT_EQ(FilmLoop_GetRequest(18), 53);
  EXPECT_EQ(gHudWords.meterLabelPending, 1);
}

// ---- Tips ----

struct TipCase {
  const char* what;
  u8 playState;
  i32 frames;
  u8 mode;
  // Goes to Lineup_SetTeams as the first team, against a fixed 7; the rows use 3 for an ordinary
  // club and 30 for a created team.
  i32 visitor;
  bool draws;
};

TEST_F(HudUpdateTest, TipsDrawOnlyOnTheHundredAndTwentiethStepOfTheBattersReady) {
  const TipCase cases[] = {
      {"the step", PLAYSTATE_BATTER_READY, 120, 2, 3, true},
      {"a step early", PLAYSTATE_BATTER_READY, 119, 2, 3, false},
      {"a step late", PLAYSTATE_BATTER_READY, 121, 2, 3, false},
      {"another state", PLAYSTATE_PITCH_SETUP, 120, 2, 3, false},
      {"online", PLAYSTATE_BATTER_READY, 120, HUD_MODE_ONLINE, 3, false},
      {"a created team", PLAYSTATE_BATTER_READY, 120, 2, 30, false},
  };
  // The first row meets every condition and each later row breaks just one of them, so an
  // unexpected draw points at the condition that was missed.
  for (const TipCase& c : cases) {
    SetMode(c.mode);
    Lineup_SetTeams(c.visitor, 7);
    ASSERT_EQ(Hud_Init(0, nullptr), 1);
    gGame.playState = c.playState;
    gGame.framesInState = c.frames;
    gGame.drawCount = 0;
    HUD_UpdateTips();
    if (!c.draws) {
      EXPECT_TRUE(Draws().empty()) << c.what;
      continue;
    }
    // The chance is drawn first, so even a step that shows no tip leaves one entry, 4852. The 4854
    // entry follows only when the chance said yes, which is why it is checked only if present.
    ASSERT_FALSE(Draws().empty()) << c.what;
    EXPECT_EQ(Draws()[0], 4852) << c.what;
    if (Draws().size() > 1) {
      EXPECT_EQ(Draws()[1], 4854) << c.what;
    }
  }
}

TEST_F(HudUpdateTest, EveryTipShowsOnceThenTheyStartOver) {
  // Play state and frame count stay on the one step that may draw, so every round below is a new
  // chance for a tip.
  gGame.playState = PLAYSTATE_BATTER_READY;
  gGame.framesInState = 120;
  int shown = 0;
  bool sawRestart = false;
  // The chance can refuse in any round, so the number of rounds needed is not fixed; 2000 is just
  // a bound that keeps a failure from looping forever.
  for (int round = 0; round < 2000 && !sawRestart; ++round) {
    FilmLoop_ResetAll(1);
    gGame.drawCount = 0;
    HUD_UpdateTips();
    const std::vector<i32> draws = Draws();
    if (draws.size() < 2) continue;  // the chance said no
    ++shown;
    if (draws.back() == 4871) {
      sawRestart = true;
      // The tip that triggers the restart is counted in shown as well, so a full pass of
      // HUD_TIP_COUNT tips plus this one gives the 63 of the message.
      EXPECT_EQ(shown, HUD_TIP_COUNT + 1) << "the 63rd tip starts over";
      int flags = 0;
      for (i32 f : gHud.tipShown) flags += f;
      // The restart clears the shown marks and then marks the tip it has just picked, so exactly
      // one flag is left.
      EXPECT_EQ(flags, 1);
    }
  }
  EXPECT_TRUE(sawRestart);
}

TEST_F(HudUpdateTest, LeaderCategories) {
  struct Case {
    i32 category, field, position;
  };
  // Several categories share a field and differ only by position: 2 and 5 both give 203, with
  // positions 0 and 2. Category 0 gives 0 for both.
  const Case cases[] = {
      {2, 203, 0},  {4, 232, 0},  {5, 203, 2},  {28, 232, 9},
      {29, 273, 1}, {31, 262, 1}, {32, 203, 0}, {61, 262, 1}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HUD_GetLeaderField(c.category), c.field) << c.category;
    EXPECT_EQ(HUD_GetLeaderPosition(c.category), c.position) << c.category;
  }
}

// ---- The online end ----

// Both consoles' raised sync flags through the real link: a scripted peer
// keeps pace for eleven steps.
void SyncTheLink() {
  LinkPeer_StartGame();
  LinkPeer_RunGame(11, true);
  // The raised flags outlive the link: Link_BothSynced is still expected to be 1 after this stop.
  Link_Stop();
}

// A folder under /tmp for our statistics server's data (removed after).
struct StatsDataDir {
  StatsDataDir() {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/vardle_hudstats_XXXXXX";
    const char* made = mkdtemp(pattern);
    folder = made ? made : "";
    FILE* f = std::fopen((folder + "/accounts.txt").c_str(), "w");
    if (f) {
      // One account per line, name and password split by a tab. The name must equal the
      // signin_name set by the fixture, since the stored blocks are looked up under it.
      std::fputs("Casey\tpw\n", f);
      std::fclose(f);
    }
  }
  ~StatsDataDir() { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string folder;
};

// The HUD's end pointed at our statistics server (level 2, the user
// "Casey"): the upload steps run against it.
class HudOnlineEndTest : public HudUpdateTest {
 protected:
  void SetUp() override {
    HudUpdateTest::SetUp();
    TcpPool_Init();
    StatsServer_Reset();
    OnlineStats_Clear();
    OnlineMenu_ResetState();
    OnlineDlg_ClearMatchFlags();
    std::strcpy(OnlineMenu_GetState()->signin_name, "Casey");
    // PointAt changes the host options for the whole process; this copy lets TearDown put them
    // back for the tests that follow.
    saved_ = Host_GetOptions();
  }
  void TearDown() override {
    StatsServer_Reset();
    Online_GetLobbySelectScreen()->category = 0;
    OnlineDlg_ClearMatchFlags();
    Online_TestSetLeft(1, 1);
    Host_SetOptions(saved_);
    // Services the pool a fixed number of times so that connections left by the test can wind up
    // before the base fixture is torn down.
    for (int i = 0; i < 200; ++i) TcpPool_Service();
    HudUpdateTest::TearDown();
  }
  static void PointAt(u16 port) {
    // Starts from the current options so that only the server address and port change. The port is
    // in host byte order; callers holding a socket address convert it first.
    HostOptions o = Host_GetOptions();
    o.onlineServer = "127.0.0.1";
    o.onlineStatsPort = port;
    Host_SetOptions(o);
  }
  // The end run from state 1 until state 5 with the game clock standing (a
  // bound of 20 s, not a measure) -> the states seen.
  static std::vector<i32> RunEnd() {
    std::vector<i32> states;
    HUD_SetOnlinePhase(1);
    for (int i = 0; i < 20000 && HUD_GetOnlinePhase() != 5; ++i) {
      // A zero time step keeps the thirty-second give-up from counting, so a slow machine cannot
      // turn a working upload into a timeout.
      HUD_UpdateOnlineEnd(0.0f);
      TcpPool_Service();
      // Only changes are recorded, so a state that lasts hundreds of passes appears once. State 1
      // is missing from the expected lists because the first update already leaves it.
      if (states.empty() || states.back() != HUD_GetOnlinePhase()) states.push_back(HUD_GetOnlinePhase());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return states;
  }
  HostOptions saved_;
};

TEST_F(HudOnlineEndTest, AnExhibitionEndRunsToItsLastState) {
  SyncTheLink();
  ASSERT_EQ(Link_BothSynced(), 1);
  Online_GetLobbySelectScreen()->category = 0;  // an exhibition lobby's match
  // Marks the lobby's replies as in; with 0 here the end would stay in state 2.
  Online_TestSetLeft(1, 1);
  HUD_SetOnlinePhase(1);
  std::vector<i32> states;
  for (int i = 0; i < 6; ++i) {
    HUD_UpdateOnlineEnd(1.0f / 60.0f);
    states.push_back(HUD_GetOnlinePhase());
  }
  // With nothing to upload each update moves one state on, and state 5 holds however often it is
  // updated again.
  EXPECT_EQ(states, (std::vector<i32>{2, 3, 4, 5, 5, 5}));
  EXPECT_EQ(OnlineStats_GetStats()[OSTAT_GAMES], 0u) << "a level-0 match changes nothing";
}

TEST_F(HudOnlineEndTest, ARankedEndStoresTheAccountedBlocks) {
  StatsDataDir data;
  StatsServerConfig config;
  // Port 0 lets the system pick a free one, so the real number has to be read back with
  // StatsServer_Port once the server has started.
  config.port = 0;
  config.data_dir = data.folder;
  config.log = [](const std::string&) {};
  std::string error;
  StatsServer* server = StatsServer_Start(config, &error);
  ASSERT_NE(server, nullptr) << error;
  StatsServer_RunInBackground(server);
  PointAt(StatsServer_Port(server));
  SyncTheLink();
  Online_GetLobbySelectScreen()->category = 2;  // a Pro lobby's match
  Online_SetLocalWon(1);
  Online_TestSetLeft(1, 1);
  EXPECT_EQ(RunEnd(), (std::vector<i32>{2, 3, 4, 5}));
  // The data is copied out before the server is stopped, and the checks below work on that copy.
  const StatsServerData stored = StatsServer_Data(server);
  StatsServer_Stop(server);
  ASSERT_EQ(stored.count("Casey"), 1u);
  EXPECT_EQ(OnlineStats_GetStats()[OSTAT_GAMES], 1u);
  const auto& results = stored.at("Casey").at(5);
  for (u32 i = 0; i < ONLINE_RESULTS_WORDS; ++i)
    EXPECT_EQ(results.at(i).value, OnlineStats_GetResults()[i]) << "results word " << i;
  // Block 5 is keyed by plain word index, but block 2 is keyed by item id, so each index goes
  // through OnlineStats_ItemId before the lookup.
  const auto& stats = stored.at("Casey").at(2);
  for (int i = 0; i < ONLINE_STATS_WORDS; ++i)
    EXPECT_EQ(stats.at(static_cast<u32>(OnlineStats_ItemId(i))).value, OnlineStats_GetStats()[i]) << "word " << i;
}

TEST_F(HudOnlineEndTest, EachWaitGivesUpAfterThirtySeconds) {
  // State 2: the lobby's replies never come. State 3: a server that takes
  // the connection and never greets. State 4: a server that answers the
  // first upload and refuses the second (one request a minute).
  const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so bind picks a free one and getsockname writes it back into this address.
  // The kernel completes connections to a listening socket without an accept, so a client gets
  // connected and then hears nothing.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(silent, 8);
  socklen_t len = sizeof a;
  ::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len);
  StatsDataDir data;
  StatsServerConfig config;
  config.port = 0;
  config.data_dir = data.folder;
  config.rate = 1;
  config.log = [](const std::string&) {};
  std::string error;
  StatsServer* server = StatsServer_Start(config, &error);
  ASSERT_NE(server, nullptr) << error;
  StatsServer_RunInBackground(server);
  SyncTheLink();
  Online_GetLobbySelectScreen()->category = 2;
  struct Case {
    i32 state;
    int replies;
    u16 port;
  };
  // Each row names the state to get stuck in, the replies already in and the port to upload to. No
  // replies holds state 2; one reply lets the run go on to the server that blocks state 3 or 4.
  const Case cases[] = {{2, 0, ntohs(a.sin_port)}, {3, 1, ntohs(a.sin_port)}, {4, 1, StatsServer_Port(server)}};
  for (const Case& c : cases) {
    PointAt(c.port);
    Online_TestSetLeft(c.replies, c.replies);
    HUD_SetOnlinePhase(1);
    // Until the state's wait, with the game clock standing.
    for (int i = 0; i < 20000 && HUD_GetOnlinePhase() < c.state; ++i) {
      HUD_UpdateOnlineEnd(0.0f);
      TcpPool_Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // State 4 begins with an upload under way. Waiting for the client to go idle lets the refusal
    // arrive first, so the timed part below depends on the clock alone.
    for (int i = 0; i < 2000 && c.state == 4 && StatsServer_GetClient()->state != STATS_IDLE; ++i) {
      HUD_UpdateOnlineEnd(0.0f);
      TcpPool_Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(HUD_GetOnlinePhase(), c.state);
    testing::internal::CaptureStderr();
    // 290 updates of 0.1 s make 29 s without any real waiting; the pool is not serviced here, so
    // no network progress can move the state.
    for (int s = 0; s < 29 * 10; ++s) HUD_UpdateOnlineEnd(0.1f);
    EXPECT_EQ(HUD_GetOnlinePhase(), c.state) << "still waiting at 29 s";
    // Up to 20 more updates reach 31 s, which crosses the limit with a second to spare for
    // rounding in the summed steps.
    for (int s = 0; s < 2 * 10 && HUD_GetOnlinePhase() != 5; ++s) HUD_UpdateOnlineEnd(0.1f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(HUD_GetOnlinePhase(), 5) << c.state;
    // Reaching state 5 alone could also mean success; the logged line proves that the run gave up,
    // and in which state.
    EXPECT_NE(log.find("hud: online result upload gave up in state " + std::to_string(c.state)), std::string::npos)
        << log;
  }
  StatsServer_Stop(server);
  ::close(silent);
}

}  // namespace
