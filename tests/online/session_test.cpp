// The online session manager against our lobby server, run in this process
// on 127.0.0.1 with its ports chosen by the system. The manager is one
// global record; the server's further users are its own test users
// (LobbyServer_AddUser), whose requests the test hands it directly, or
// tools/onlinepeer in a process of its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lobby/lobby_format.h"
#include "lobby/lobby_local.h"
#include "lobbyserver.h"
#include "online/netstart.h"
#include "online/session.h"
#include "online_fixture.h"
#include "platform/hostsock.h"
#include "platform/sys.h"

namespace {

constexpr uint32_t kLoopback = 0x0100007Fu;  // network order

class OnlineSession : public testing::Test {
 protected:
  void Start(std::vector<std::string> lobbies) {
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
    config.lobbies = std::move(lobbies);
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
  }
  void TearDown() override {
    HostSock_TestHoldResolver(false);
    SocketShim_SetFaults(0);
    Online_Close();
    OnlineConnectUpdate();
    Online_TestSetSessionOptions(nullptr);
    if (server_) LobbyServer_Stop(server_);
    NetIf_TestReset();
    TestDisc_Unmount();
  }
  // Frames of the server and the manager until `done`, at most `frames`.
  bool Pump(int frames, const std::function<bool()>& done) {
    for (int i = 0; i < frames; ++i) {
      LobbyServer_Run(server_, 1);
      OnlineConnectUpdate();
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
    EXPECT_EQ(Online_GetState(), ONLINE_IFACE_WAIT);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(Online_GetFlags().session_open, 0);
    ASSERT_EQ(Online_BeginLocate(), 1);
    EXPECT_EQ(Online_GetState(), ONLINE_CONNECTING);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(Online_GetFlags().session_open, 1);
    EXPECT_STREQ(Online_GetServerAddressText(), "127.0.0.1");
  }
  void Login(const char* name = "alice", const char* password = "secret") {
    ASSERT_EQ(OnlineLogin(name, password), 1);
    EXPECT_EQ(Online_GetState(), ONLINE_LOGIN_WAIT);
    ASSERT_TRUE(WaitReady());
  }
  // Waits for the reply of a request that went out.
  void Request(int sent) {
    ASSERT_EQ(sent, 1);
    ASSERT_NE(Online_GetState(), ONLINE_READY);
    ASSERT_TRUE(WaitReady());
  }
  // A further user of the server, logged in from a port of its own.
  uint32_t AddUser(const std::string& name, uint16_t port, uint32_t dataLength) {
    return LobbyServer_AddUser(server_, name, kLoopback, port, dataLength);
  }
  void UserRequest(uint32_t user, uint16_t flags, int command, const std::vector<uint8_t>& payload) {
    ASSERT_TRUE(LobbyServer_Request(server_, user, flags, command, 0, payload.data(), static_cast<int>(payload.size())));
  }
  static std::vector<uint8_t> Be32(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> v;
    for (uint32_t w : words) {
      uint8_t b[4];
      Lobby_WriteBE32(b, w);
      v.insert(v.end(), b, b + 4);
    }
    return v;
  }

  OnlineCard card_;
  LobbyServer* server_ = nullptr;
  std::vector<std::string> log_;
  std::string port_;
  const char* options_[5] = {};
};

std::vector<std::string> ManyLobbies(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("Lobby " + std::to_string(100 + i));
  return v;
}

TEST_F(OnlineSession, ConnectsLocatesAndLogsIn) {
  Start({});
  Connect();
  Login();
  EXPECT_EQ(Online_GetFlags().logged_in, 1);
  EXPECT_GE(Online_GetOwnUserId(), 1001);
  // The ten inbound handlers are in their slots.
  for (int slot : {18, 20, 13, 11, 14, 12, 7, 3, 4, 5}) {
    LobbyHandler h = Lobby_SetHandler(Online_GetSessionId(), slot, nullptr);
    EXPECT_NE(h, nullptr) << slot;
    Lobby_SetHandler(Online_GetSessionId(), slot, h);
  }
}

TEST_F(OnlineSession, RefusedLoginsLeaveTheServersReason) {
  Start({});
  Connect();
  // A 16-character name never reaches the server.
  const size_t before = log_.size();
  EXPECT_EQ(OnlineLogin("sixteencharsname", "x"), 0);
  EXPECT_EQ(Online_GetState(), ONLINE_READY);
  Pump(20, [] { return false; });
  for (size_t i = before; i < log_.size(); ++i) EXPECT_EQ(log_[i].find("sixteen"), std::string::npos) << log_[i];
  struct Case {
    const char* name;
    const char* password;
    i32 reason;
  };
  const Case cases[] = {{"mallory", "x", LOBBYSERVER_REASON_UNKNOWN_USER}, {"bob", "wrong", 21}};
  for (const Case& c : cases) {
    Login(c.name, c.password);
    EXPECT_EQ(Online_GetFlags().logged_in, 0) << c.name;
    EXPECT_EQ(Online_GetLastError(), c.reason) << c.name;
  }
}

TEST_F(OnlineSession, TheLobbyListKeepsSixtyFourAndLeagueInfoFindsOneByName) {
  Start(ManyLobbies(70));
  Connect();
  Login();
  Request(Online_RequestLobbyList());
  EXPECT_EQ(Online_GetLobbyCount(), 64);
  EXPECT_EQ(Online_GetFlags().list_complete, 1);
  EXPECT_STREQ(Online_GetLobbyName(0), "Lobby 100");
  EXPECT_STREQ(Online_GetLobbyName(63), "Lobby 163");
  EXPECT_EQ(Online_FindLobby("Lobby 105"), 5);
  // A full list refuses a new lobby, the state unchanged.
  EXPECT_EQ(Online_CreateLobby("Mine"), 0);
  EXPECT_EQ(Online_GetState(), ONLINE_READY);
  Request(Online_RequestLeagueInfo("Lobby 105"));
  EXPECT_EQ(Online_GetFlags().league_info_ok, 1);
  EXPECT_EQ(Online_GetLeagueValue1(), Online_GetLobbyId(5));
  EXPECT_EQ(Online_GetLeagueValue2(), 0);
  EXPECT_EQ(Online_GetLeagueValue3(), 0);
  Request(Online_RequestLeagueInfo("Nowhere"));
  EXPECT_EQ(Online_GetFlags().league_info_ok, 0);
  EXPECT_EQ(Online_GetLeagueValue1(), -1);
}

TEST_F(OnlineSession, EachRequestWaitsForItsReply) {
  Start({});
  Connect();
  Login();
  Request(Online_RequestLobbyList());
  const int configured = Online_GetLobbyCount();
  ASSERT_EQ(configured, 5);
  // Create, then join the new lobby.
  Request(Online_CreateLobby("Mine"));
  ASSERT_EQ(Online_GetLobbyCount(), configured + 1);
  EXPECT_STREQ(Online_GetLobbyName(configured), "Mine");
  EXPECT_GT(Online_GetLobbyId(configured), 0);
  Request(Online_JoinLobby(configured));
  EXPECT_EQ(Online_GetFlags().in_lobby, 1);
  Request(Online_RequestUserList());
  ASSERT_EQ(Online_GetUserCount(), 1);
  EXPECT_STREQ(Online_GetLobbyUserName(0), "alice");
  EXPECT_EQ(Online_GetLobbyUserId(0), Online_GetOwnUserId());
  // A game room: created, announced to the lobby, left, gone.
  Request(Online_CreateGame("Room"));
  EXPECT_EQ(Online_GetFlags().game_created, 1);
  Pump(200, [] { return Online_GetGameCount() == 1; });
  ASSERT_EQ(Online_GetGameCount(), 1);
  EXPECT_STREQ(Online_GetGameName(0), "Room");
  Request(Online_LeaveGame());
  EXPECT_EQ(Online_GetFlags().game_left, 1);
  Pump(200, [] { return Online_GetGameCount() == 0; });
  EXPECT_EQ(Online_GetGameCount(), 0);
  // Search: found (in the lobby just made) and not found.
  Request(Online_SearchUser("alice"));
  EXPECT_EQ(Online_GetFlags().user_found, 1);
  EXPECT_EQ(Online_GetSearchedUserId(), Online_GetOwnUserId());
  EXPECT_EQ(Online_FindSearchedUserLobby(), configured);
  Request(Online_SearchUser("nobody"));
  EXPECT_EQ(Online_GetFlags().user_found, 0);
  // Post the user data.
  u8 data[ONLINE_USER_DATA_SIZE] = {1, 2, 3};
  Request(Online_PostUserData(data));
  EXPECT_EQ(Online_GetFlags().user_data_posted, 1);
  // Leave the lobby, then delete it: the list shifts.
  Request(Online_LeaveLobby());
  EXPECT_EQ(Online_GetFlags().lobby_left, 1);
  Request(Online_CreateLobby("Second"));
  ASSERT_EQ(Online_GetLobbyCount(), configured + 2);
  Pump(50, [] { return false; });  // the server drops "Mine" once it is empty
  Request(Online_RequestLobbyList());
  ASSERT_EQ(Online_FindLobby("Mine"), -1);
  const int second = Online_FindLobby("Second");
  ASSERT_GE(second, 0);
  const std::string after = second + 1 < Online_GetLobbyCount() ? Online_GetLobbyName(second + 1) : "";
  const int count = Online_GetLobbyCount();
  Request(Online_DeleteLobby(second));
  EXPECT_EQ(Online_GetLobbyCount(), count - 1);
  EXPECT_EQ(Online_FindLobby("Second"), -1);
  if (!after.empty()) {
    EXPECT_STREQ(Online_GetLobbyName(second), after.c_str());
  }
  // A configured lobby cannot be deleted: nothing moves.
  Request(Online_DeleteLobby(0));
  EXPECT_EQ(Online_GetLobbyCount(), count - 1);
}

TEST_F(OnlineSession, UsersOfTheLobbyTheirDataJoinsLeavesTextsAndPings) {
  Start({});
  Connect();
  Login();
  Request(Online_RequestLobbyList());
  Request(Online_JoinLobby(0));
  const u32 lobby = static_cast<u32>(Online_GetLobbyId(0));
  // Seven users with 1 to 7 bytes of data, and one with none.
  std::vector<uint32_t> ids;
  for (uint32_t d = 0; d < 8; ++d) {
    const uint32_t id = AddUser("user" + std::to_string(d), static_cast<uint16_t>(41000 + d), d);
    ASSERT_NE(id, 0u);
    ids.push_back(id);
    UserRequest(id, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE, LOBBY_CMD_JOIN_LOBBY, Be32({lobby}));
    std::vector<uint8_t> data;
    for (uint32_t k = 0; k < d; ++k) data.push_back(static_cast<uint8_t>(0xA0 + d * 8 + k));
    if (d) UserRequest(id, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE, LOBBY_CMD_POST_USER_DATA, data);
  }
  // Their joins arrive as notifications first (the list is not asked yet).
  Pump(300, [] { return Online_GetUserCount() >= 8; });
  Pump(100, [] { return false; });
  Request(Online_RequestUserList());
  ASSERT_EQ(Online_GetUserCount(), 9);
  for (uint32_t d = 0; d < 8; ++d) {
    const int i = static_cast<int>(d) + 1;  // alice first
    EXPECT_EQ(std::string(Online_GetLobbyUserName(i)), "user" + std::to_string(d));
    EXPECT_EQ(Online_GetLobbyUserId(i), static_cast<i32>(ids[d]));
    const LobbyUserRecord* u = Online_GetUserByIndex(i);
    for (uint32_t k = 0; k < d; ++k) EXPECT_EQ(u->user_data[k], 0xA0 + d * 8 + k) << d << " " << k;
    EXPECT_EQ(u->user_data[d], 0) << d;
    EXPECT_EQ(u->ping_countdown, i * 4);
  }
  // One leaves: removed, the others keep their order.
  UserRequest(ids[3], LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE, LOBBY_CMD_LEAVE_LOBBY, {});
  Pump(200, [] { return Online_GetUserCount() == 8; });
  ASSERT_EQ(Online_GetUserCount(), 8);
  EXPECT_STREQ(Online_GetLobbyUserName(3), "user2");
  EXPECT_STREQ(Online_GetLobbyUserName(4), "user4");
  // One joins: appended.
  const uint32_t late = AddUser("late", 41100, 0);
  UserRequest(late, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE, LOBBY_CMD_JOIN_LOBBY, Be32({lobby}));
  Pump(200, [] { return Online_GetUserCount() == 9; });
  ASSERT_EQ(Online_GetUserCount(), 9);
  EXPECT_STREQ(Online_GetLobbyUserName(8), "late");
  // A text from a user reaches the text callback, terminated.
  static std::string got;
  static u32 from;
  got.clear();
  Online_SetTextCallback([](const LobbyEvent* e, u8*, const char* text) {
    got = text;
    from = e->sender;
  });
  std::vector<uint8_t> message = Be32({1, static_cast<uint32_t>(Online_GetOwnUserId())});
  for (char ch : std::string("Dchallenge")) message.push_back(static_cast<uint8_t>(ch));
  message.push_back(0);
  UserRequest(ids[0], LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_TEXT, LOBBY_CMD_USER_MESSAGE, message);
  Pump(200, [] { return !got.empty(); });
  EXPECT_EQ(got, "Dchallenge");
  EXPECT_EQ(from, ids[0]);
  // The test users never answer a ping: after 32 frames it reads 500.
  LobbyUserRecord* first = Online_GetUserByIndex(1);
  first->ping_countdown = 0;
  first->ping_outstanding = 0;
  Online_PingUsers();
  EXPECT_EQ(first->ping_outstanding, 1);
  for (int i = 0; i < 31; ++i) Online_PingUsers();
  EXPECT_EQ(first->ping_ms, 496);
  EXPECT_EQ(Online_GetUserPing(1), first->last_ping_ms);
  Online_PingUsers();
  EXPECT_EQ(first->ping_outstanding, 0);
  EXPECT_EQ(Online_GetUserPing(1), 500);
  // Local data before any search.
  Online_GetLocalUserData()[0] = 0x5A;
  EXPECT_EQ(Online_GetUserData(-1)[0], 0x5A);
  Online_SetTextCallback(nullptr);
}

TEST_F(OnlineSession, ALostInterfaceEndsTheSessionAndTheNextCloseTearsDown) {
  Start({});
  Connect();
  Login();
  NetIf_InjectDown();
  OnlineConnectUpdate();
  EXPECT_EQ(Online_GetState(), ONLINE_IDLE);
  EXPECT_EQ(Online_GetFlags().connection_lost, 1);
  EXPECT_EQ(Online_IsConnectionLost(), 1);
  Online_Close();
  EXPECT_EQ(Online_GetState(), ONLINE_CLOSING);
  OnlineConnectUpdate();
  EXPECT_EQ(Online_GetState(), ONLINE_IDLE);
  EXPECT_EQ(Online_GetSessionId(), -1);
  EXPECT_EQ(Lobby_GetSession(1), nullptr);
  EXPECT_EQ(NetIsInterfaceUp(), 0);
}

TEST_F(OnlineSession, AFailedOpenStillReachesReadyAndRequestsAreRefused) {
  Start({});
  ASSERT_EQ(Online_Connect(100, 0), 1);
  ASSERT_TRUE(WaitReady());
  SocketShim_SetFaults(LOBBY_FAULT_SOCKET);
  ASSERT_EQ(Online_BeginLocate(), 1);
  ASSERT_TRUE(WaitReady());
  SocketShim_SetFaults(0);
  EXPECT_EQ(Online_GetFlags().session_open, 0);
  EXPECT_EQ(Online_RequestLobbyList(), 0);
  EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_SESSION);
  EXPECT_EQ(Online_GetState(), ONLINE_READY);
}

TEST_F(OnlineSession, ANameThatResolvesNowhereIsLookedUpAgainAndAgain) {
  Start({});
  ASSERT_EQ(Online_Connect(100, 0), 1);
  ASSERT_TRUE(WaitReady());
  HostOptions options = Host_GetOptions();
  const HostOptions saved = options;
  options.onlineServer = "lobby.nowhere";
  Host_SetOptions(options);
  HostSock_TestFailNames(true);
  const int calls = HostSock_TestResolverCalls();
  ASSERT_EQ(Online_BeginLocate(), 1);
  int looked = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const int before = HostSock_TestResolverCalls();
    OnlineConnectUpdate();
    // The worker answers within the frame's wait.
    for (int i = 0; i < 1000 && HostSock_TestResolverCalls() == before; ++i) std::this_thread::yield();
    looked = HostSock_TestResolverCalls() - calls;
  }
  HostSock_TestFailNames(false);
  Host_SetOptions(saved);
  EXPECT_EQ(Online_GetState(), ONLINE_CONNECTING);
  EXPECT_EQ(Online_GetFlags().session_open, 0);
  EXPECT_GE(looked, 40);  // one look-up every frame or two, never given up
  EXPECT_STREQ(Online_GetServerAddressText(), "");
}

TEST_F(OnlineSession, TeardownNeverWaitsForALookUpInTheResolver) {
  Start({});
  ASSERT_EQ(Online_Connect(100, 0), 1);
  ASSERT_TRUE(WaitReady());
  HostSock_TestHoldResolver(true);
  const int calls = HostSock_TestResolverCalls();
  ASSERT_EQ(Online_BeginLocate(), 1);
  for (int i = 0; i < 50 && HostSock_TestResolverCalls() == calls; ++i) Pump(1, [] { return false; });
  EXPECT_EQ(Online_GetState(), ONLINE_CONNECTING);
  Online_Close();
  OnlineConnectUpdate();  // tears down at once
  EXPECT_EQ(Online_GetState(), ONLINE_IDLE);
  EXPECT_EQ(NetIsInterfaceUp(), 0);
  HostSock_TestHoldResolver(false);
}

// The lobby library's session fails inside the poll (a datagram given up):
// the manager drops the session, keeps the library's error and tears down.
TEST_F(OnlineSession, APollErrorClosesTheSession) {
  Start({});
  Connect();
  Login();
  LobbySession* session = Lobby_GetSession(Online_GetSessionId());
  ASSERT_NE(session, nullptr);
  session->closing_code = LOBBY_CLOSE_RETRIES;
  Online_Poll();
  EXPECT_EQ(Online_GetFlags().session_open, 0);
  EXPECT_EQ(Online_GetState(), ONLINE_CLOSING);
  EXPECT_EQ(Online_GetLastError(), static_cast<i32>(LOBBY_CLOSE_RETRIES));
  OnlineConnectUpdate();
  EXPECT_EQ(Online_GetState(), ONLINE_IDLE);
  EXPECT_EQ(Online_GetSessionId(), -1);
  EXPECT_EQ(Lobby_GetSession(1), nullptr);
  EXPECT_EQ(NetIsInterfaceUp(), 0);
}

// Every request the library refuses on a closing session answers 0, the
// state stays ONLINE_READY and the library's error is left.
TEST_F(OnlineSession, ARefusedRequestOnAClosingSessionAnswersZeroInReady) {
  Start({});
  Connect();
  Login();
  Request(Online_RequestLobbyList());
  ASSERT_EQ(Online_GetLobbyCount(), 5);
  const int lobbies = Online_GetLobbyCount();
  struct Case {
    const char* what;
    int (*call)();
  };
  static u8 data[ONLINE_USER_DATA_SIZE];
  const Case cases[] = {
      {"login", [] { return OnlineLogin("alice", "secret"); }},
      {"lobby list", [] { return Online_RequestLobbyList(); }},
      {"league info", [] { return Online_RequestLeagueInfo("Lobby 100"); }},
      {"create lobby", [] { return Online_CreateLobby("Mine"); }},
      {"delete lobby", [] { return Online_DeleteLobby(0); }},
      {"join lobby", [] { return Online_JoinLobby(0); }},
      {"join with password", [] { return Online_JoinLobbyWithPassword(Online_GetLobbyId(0), "pw"); }},
      {"user list", [] { return Online_RequestUserList(); }},
      {"create game", [] { return Online_CreateGame("Room"); }},
      {"leave lobby", [] { return Online_LeaveLobby(); }},
      {"leave game", [] { return Online_LeaveGame(); }},
      {"search", [] { return Online_SearchUser("bob"); }},
      {"post user data", [] { return Online_PostUserData(data); }},
  };
  LobbySession* session = Lobby_GetSession(Online_GetSessionId());
  ASSERT_NE(session, nullptr);
  session->closing_code = LOBBY_CLOSE_RETRIES;
  for (const Case& c : cases) {
    LobbyLastError = 0;
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(Online_GetState(), ONLINE_READY) << c.what;
    EXPECT_EQ(LobbyLastError, LOBBY_ERROR_REFUSED) << c.what;
    EXPECT_EQ(Online_GetLobbyCount(), lobbies) << c.what;
  }
  session->closing_code = 0;
}

// The threads of this process, by id.
std::set<std::string> Threads() {
  std::set<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(entry.path().filename());
  return ids;
}

// Teardown stops the configuration scan's worker as well as the look-up's:
// its thread ends, its result goes, and the next scan starts a new one.
TEST_F(OnlineSession, TeardownStopsTheConfigScanWorker) {
  Start({});
  for (int run = 0; run < 2; ++run) {
    const std::set<std::string> before = Threads();
    ASSERT_EQ(Online_StartConfigScan(), 1) << run;
    for (int i = 0; i < 1000000 && Online_IsConfigScanBusy(); ++i) std::this_thread::yield();
    ASSERT_EQ(Online_IsConfigScanBusy(), 0) << run;
    EXPECT_EQ(Online_GetConfigCount(), 1) << run;
    std::vector<std::string> added;
    for (const std::string& id : Threads())
      if (!before.count(id)) added.push_back(id);
    ASSERT_EQ(added.size(), 1u) << run;
    Online_Teardown();
    EXPECT_EQ(Online_GetState(), ONLINE_IDLE);
    EXPECT_EQ(Online_IsConfigScanBusy(), 0) << run;
    EXPECT_EQ(Online_GetConfigCount(), 0) << run;
    const std::string task = "/proc/self/task/" + added[0];
    for (int i = 0; i < 100000 && std::filesystem::exists(task); ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_FALSE(std::filesystem::exists(task)) << run;
  }
}

#ifdef ONLINEPEER_PROGRAM
// tools/onlinepeer run with `steps` against the server on `port`; what it
// prints goes to a file of its own.
class OnlinePeer {
 public:
  OnlinePeer(const std::string& port, const std::vector<std::string>& steps) {
    char pattern[] = "/tmp/vardle_onlinepeer_XXXXXX";
    const int fd = mkstemp(pattern);
    out_ = pattern;
    std::vector<std::string> args = {ONLINEPEER_PROGRAM, "--server", "127.0.0.1:" + port, "--name", "bob"};
    args.insert(args.end(), steps.begin(), steps.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
  }
  ~OnlinePeer() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::remove(out_.c_str());
  }
  bool Started() const { return pid_ > 0; }
  bool Exited() {
    if (!exited_ && pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_;
  }
  int ExitCode() const { return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  // Its events, without the label and the clock.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    std::ifstream in(out_);
    for (std::string line; std::getline(in, line);) {
      const size_t colon = line.find(": ");
      const size_t space = colon == std::string::npos ? colon : line.find(' ', colon + 2);
      events.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return events;
  }
  std::string Output() const {
    std::string all;
    for (const std::string& e : Events()) all += e + "\n";
    return all;
  }

 private:
  std::string out_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
};

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (unsigned char b : bytes) {
    char t[3];
    std::snprintf(t, sizeof t, "%02x", b);
    hex += t;
  }
  return hex;
}

// The manager's texts and match data reach another user, a process of its
// own, byte for byte; and his text reaches the text callback.
TEST_F(OnlineSession, TextsAndMatchDataReachAnotherUserByteForByte) {
  Start({"Home"});
  Connect();
  Login();
  Request(Online_RequestLobbyList());
  Request(Online_JoinLobby(0));
  struct Case {
    const char* what;
    std::string sent;  // what the call is given
    std::string kind;  // how the peer reports it
    std::string came;  // the bytes that arrive
    int (*send)(const std::string& bytes, i32 peer);
  };
  const std::string odd("\x00\xff" "A\n\x7f\x80", 6);
  const std::string reliable("\xca\xfe\x00\x00\x07\x08\x09\x0a", 8);
  const std::string plain("\x01\x02\x00\xfe\x10", 5);
  const Case cases[] = {
      {"Online_SendText", "Hello, bob", "text", std::string("Hello, bob", 11),
       [](const std::string& b, i32 peer) { return Online_SendText(b.c_str(), peer); }},
      {"Online_SendBytes", odd, "text", odd,
       [](const std::string& b, i32 peer) { return Online_SendBytes(b.data(), peer, static_cast<int>(b.size())); }},
      {"Online_BroadcastText", "To all: 3-2 in the 9th", "chat", std::string("To all: 3-2 in the 9th", 23),
       [](const std::string& b, i32) { return Online_BroadcastText(b.c_str()); }},
      {"match data, mode 1", plain, "plain", plain,
       [](const std::string& b, i32) { return Online_SendMatchData(b.data(), static_cast<int>(b.size()), 1); }},
      {"match data, mode 0", reliable, "reliable", reliable,
       [](const std::string& b, i32) { return Online_SendMatchData(b.data(), static_cast<int>(b.size()), 0); }},
  };
  // The manager's lists outlive a reset, so the room's name is new each run.
  static int run = 0;
  const std::string room = "Room" + std::to_string(++run);
  std::vector<std::string> steps = {"login bob hunter2", "join Home", "users", "room create " + room,
                                    "expect room member joined alice", "text alice Dfrom_bob"};
  for (const Case& c : cases) steps.push_back("expect bytes " + c.kind + " alice " + Hex(c.came));
  steps.push_back("bye");
  OnlinePeer peer(port_, steps);
  ASSERT_TRUE(peer.Started());
  static std::string got;
  static u32 from;
  got.clear();
  Online_SetTextCallback([](const LobbyEvent* e, u8*, const char* text) {
    got = text;
    from = e->sender;
  });
  // His room is announced; the manager joins it, and his text comes.
  ASSERT_TRUE(Pump(60000, [&] { return Online_FindGame(room.c_str()) >= 0 || peer.Exited(); })) << peer.Output();
  ASSERT_GE(Online_FindGame(room.c_str()), 0) << peer.Output();
  Request(Online_JoinGame(Online_FindGame(room.c_str())));
  EXPECT_EQ(Online_GetFlags().game_joined, 1) << Online_GetLastError();
  ASSERT_TRUE(Pump(60000, [&] { return !got.empty() || peer.Exited(); })) << peer.Output();
  Online_SetTextCallback(nullptr);
  EXPECT_EQ(got, "Dfrom_bob");
  for (const Case& c : cases) EXPECT_EQ(c.send(c.sent, static_cast<i32>(from)), 1) << c.what;
  // Mode 2 is no mode: nothing goes.
  const std::string none("\x5a\x5a", 2);
  EXPECT_EQ(Online_SendMatchData(none.data(), 2, 2), 0);
  ASSERT_TRUE(Pump(60000, [&] { return peer.Exited(); })) << peer.Output();
  EXPECT_EQ(peer.ExitCode(), 0) << peer.Output();
  // Each came once, exactly; nothing else did.
  const std::vector<std::string> events = peer.Events();
  int bytes = 0;
  for (const std::string& e : events) bytes += e.rfind("bytes ", 0) == 0 ? 1 : 0;
  for (const Case& c : cases)
    EXPECT_EQ(std::count(events.begin(), events.end(), "bytes " + c.kind + " alice " + Hex(c.came)), 1)
        << c.what << "\n" << peer.Output();
  EXPECT_EQ(bytes, static_cast<int>(std::size(cases))) << peer.Output();
}
// Another user's joins, rooms and leaves reach the manager as the server's
// notifications: user joined, game added, game removed, user left.
TEST_F(OnlineSession, AnotherUsersActionsArriveAsNotifications) {
  Start({"Home"});
  Connect();
  Login();
  Request(Online_RequestLobbyList());
  Request(Online_JoinLobby(0));
  Request(Online_RequestUserList());
  ASSERT_EQ(Online_GetUserCount(), 1);
  const int games = Online_GetGameCount();
  char dir[] = "/tmp/vardle_onlinepeer_go_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string go = std::string(dir) + "/go";
  static int run = 0;
  const std::string room = "Notice" + std::to_string(++run);
  OnlinePeer peer(port_, {"login bob hunter2", "join Home", "room create " + room, "until " + go, "room leave",
                          "leave", "bye"});
  ASSERT_TRUE(peer.Started());
  auto bob = [] {
    for (int i = 0; i < Online_GetUserCount(); ++i)
      if (std::strcmp(Online_GetLobbyUserName(i), "bob") == 0) return i;
    return -1;
  };
  struct Stage {
    const char* what;
    std::function<bool()> seen;
    bool signal;  // tell the peer to go on once seen
  };
  const Stage stages[] = {
      {"user joined", [&] { return bob() >= 0; }, false},
      {"game added", [&] { return Online_FindGame(room.c_str()) >= 0 && Online_GetGameCount() == games + 1; }, true},
      // The lists outlive a reset: a room of an earlier session in this
      // process may carry the same id and go first, so the count is checked.
      {"game removed", [&] { return Online_GetGameCount() == games; }, false},
      {"user left", [&] { return bob() < 0; }, false},
  };
  i32 bobId = -1;
  for (const Stage& s : stages) {
    Pump(60000, [&] {
      if (bob() >= 0) bobId = Online_GetLobbyUserId(bob());
      return s.seen() || peer.Exited();
    });
    EXPECT_TRUE(s.seen()) << s.what << "\n" << peer.Output();
    if (s.signal) {
      const int game = Online_FindGame(room.c_str());
      EXPECT_GT(Online_GetGameId(game), 0);
      std::ofstream(go).put('\n');
    }
  }
  ASSERT_TRUE(Pump(60000, [&] { return peer.Exited(); })) << peer.Output();
  std::remove(go.c_str());
  ::rmdir(dir);
  EXPECT_EQ(peer.ExitCode(), 0) << peer.Output();
  // The joined user is the peer, by the id the server gave him.
  const std::vector<std::string> events = peer.Events();
  const std::string login = "login ok " + std::to_string(bobId) + " ";
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(login, 0) == 0; }))
      << bobId << "\n" << peer.Output();
  EXPECT_EQ(Online_GetUserCount(), 1);
  EXPECT_STREQ(Online_GetLobbyUserName(0), "alice");
}
#endif

}  // namespace
