// Our lobby server in-process against the library's own session (id 1),
// both on loopback sockets and the test clock, pumped in turn: logins and
// their refusals, requests the server refuses (command 39, nothing
// changed), a long list in parts, the keep-alive probe and the drop of a
// silent client, and a client held back while its room mate lags behind.
#include <algorithm>
#include <functional>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "lobby_test_util.h"
#include "lobbyserver.h"

namespace {

struct Outcome {
  bool done = false;
  uint8_t status = 0;
  uint32_t second = 0;
};
Outcome g_login;
void OnLogin(const LobbyEvent* e, uint8_t* p) {
  g_login.done = true;
  g_login.status = e->status;
  g_login.second = e->length >= 8 ? Lobby_Load32(p + 4) : 0;
}

struct Part {
  uint8_t tagged;
  uint16_t part;
  uint32_t count;
  std::vector<uint32_t> ids;
};
std::vector<Part> g_parts;
void OnList(const LobbyEvent* e, uint8_t* p) {
  Part part{e->tagged, e->part, Lobby_Load32(p + 8), {}};
  for (uint32_t i = 0; i < part.count && 12 + (i + 1) * 36 <= e->length; ++i)
    part.ids.push_back(Lobby_Load32(p + 12 + i * 36 + 32));
  g_parts.push_back(part);
}

int g_replies;
void OnReply(const LobbyEvent*, uint8_t*) { ++g_replies; }

struct Rig {
  TestClock clock;
  std::vector<std::string> log;
  LobbyServer* server = nullptr;
  uint8_t data[256] = {'A'};

  explicit Rig(bool challenge = true, std::vector<std::string> lobbies = {}) {
    LobbyServerConfig c;
    c.lobby_port = 0;
    c.game_port = 0;
    c.accounts = {{"A", "apw"}};
    c.challenge = challenge;
    c.seed = 3;
    c.lobbies = std::move(lobbies);
    c.log = [this](const std::string& line) { log.push_back(line); };
    std::string error;
    server = LobbyServer_Start(c, &error);
    EXPECT_NE(server, nullptr) << error;
    const std::string port = std::to_string(LobbyServer_Port(server, LOBBYSERVER_LOBBY));
    const char* const options[] = {"LOCAL_PORT", "0", "SERVER_PORT", port.c_str(), "MAX_RETRIES", "24", nullptr};
    EXPECT_EQ(SessionOpen("127.0.0.1", 100, options), 1);
  }
  ~Rig() {
    SessionClose(1);
    LobbyServer_Stop(server);
  }

  // Both sides in turn, 5 ms of the clock a round, until done() or max_ms.
  bool Pump(uint32_t max_ms, const std::function<bool()>& done, bool client = true) {
    for (uint32_t t = 0; t < max_ms; t += 5) {
      if (client)
        for (int i = 0; i < 8; ++i) SessionPoll(1);
      LobbyServer_Run(server, 0);
      if (done()) return true;
      clock.Advance(5);
    }
    return false;
  }

  bool Login(const char* name, const char* password) {
    g_login = Outcome{};
    Lobby_Login(1, name, password, nullptr, name, "127.0.0.1", 19643, sizeof data, data, 0, OnLogin);
    return Pump(10000, [] { return g_login.done; });
  }

  bool Logged(const std::string& text) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

TEST(LobbyServer, LoginsAndTheirRefusals) {
  struct Case {
    bool challenge;
    const char *name, *password;
    uint8_t status;
    uint32_t reason;
  };
  const Case cases[] = {
      // challenge  name  password  status  reason (or the user id's first)
      {true, "A", "apw", 0, 1001},
      {true, "A", "x7-bad", 39, 21},
      {true, "Z", "zpw", 39, 22},
      {false, "A", "apw", 0, 1001},
      {false, "Z", "zpw", 39, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.password + (c.challenge ? " challenged" : " plain"));
    Rig rig(c.challenge);
    ASSERT_TRUE(rig.Login(c.name, c.password));
    EXPECT_EQ(g_login.status, c.status);
    EXPECT_EQ(g_login.second, c.reason);
    EXPECT_EQ(LobbyServer_Counts(rig.server).users, c.status == 0 ? 1 : 0);
    for (const std::string& line : rig.log) {
      EXPECT_EQ(line.find("apw"), std::string::npos) << line;
      EXPECT_EQ(line.find("x7-bad"), std::string::npos) << line;
      EXPECT_EQ(line.find("kD4vQ9mZt"), std::string::npos) << line;
    }
  }
}

// A raw request as a client that got its layout wrong would send it.
int Raw(uint16_t flags, int command, const Bytes& payload) {
  return LobbyEngine_Queue(Lobby_GetSession(1), flags, command, 0, 0, payload.data(), static_cast<int>(payload.size()));
}

TEST(LobbyServer, RefusedRequestsChangeNothing) {
  Rig rig;
  ASSERT_TRUE(rig.Login("A", "apw"));
  ASSERT_EQ(g_login.status, 0);
  static const uint32_t kOne = 1;
  static const LobbyQueryTerm kUnknown[] = {{0x41414141, 5, &kOne}, {0, 0, nullptr}};
  struct Case {
    const char* what;
    std::function<int()> send;
    const char* logged;
  };
  const Case cases[] = {
      {"join a lobby that is not there", [] { return Lobby_JoinLobby(1, 999, OnReply); }, "command 6 (lobby) refused 4"},
      {"leave no lobby", [] { return Lobby_LeaveLobby(1, OnReply); }, "command 7 (lobby) refused 6"},
      {"leave no room", [] { return Lobby_LeaveGame(1, OnReply); }, "command 7 refused 7"},
      {"a room outside a lobby", [] { return Lobby_CreateGame(1, "R", "", 2, 1, 0, OnReply); },
       "command 4 (lobby) refused 6"},
      {"join a room that is not there", [] { return Lobby_JoinGame(1, 999, "", 1, OnReply); }, "command 6 refused 5"},
      {"delete a configured lobby", [] { return Lobby_DeleteLobby(1, 1, OnReply); }, "command 5 (lobby) refused 3"},
      {"delete a room that is not there", [] { return Lobby_DeleteGame(1, 999, OnReply); }, "command 5 refused 5"},
      {"users of no lobby", [] { return Lobby_ListLobbyUsers(1, 999, OnReply); }, "command 10 (lobby) refused 4"},
      {"a query term not served", [] { return Lobby_ListQuery(1, kUnknown, 5, OnReply); },
       "command 72 (lobby) refused 2"},
      {"a query cut short", [] { return Raw(0xB000, 72, Bytes{0, 0, 0, 5, 1, 0, 0, 0, 'S', 'T'}); },
       "command 72 (lobby) refused 1"},
      {"a lobby name of 16 characters", [] { return Raw(0xB000, 3, Bytes(16, 'x')); }, "command 3 (lobby) refused 1"},
      {"a lobby name taken", [] { return Lobby_CreateLobby(1, "Rookie Park", OnReply); },
       "command 3 (lobby) refused 9"},
      {"user data of another length", [] { return Raw(0xA000, 12, Bytes{1, 2, 3}); }, "command 12 refused 1"},
      {"a recipient list past the message", [] { return Raw(0xA400, 16, Bytes{0, 0, 0, 100, 'A', 0}); },
       "command 16 refused 1"},
      {"a search cut short", [] { return Raw(0xB000, 37, Bytes(10, 'A')); }, "command 37 (lobby) refused 1"},
      {"chat outside a lobby", [] { return Lobby_SendLobbyText(1, "hi", 3, 0x1000); }, "command 15 (lobby) refused 6"},
      {"data outside a room", [] { return Lobby_SendData(1, 0x8000, "x", 1); }, "command 15 refused 7"},
      {"an attribute", [] { return Lobby_SetAttribute(1, 1, &kOne, 4, 0, OnReply); }, "command 8 refused 2"},
      {"a request not served", [] { return Lobby_Request14(1, OnReply); }, "command 14 (lobby) refused 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LobbyServerCounts before = LobbyServer_Counts(rig.server);
    rig.log.clear();
    ASSERT_GE(c.send(), 0);
    EXPECT_TRUE(rig.Pump(2000, [&] { return rig.Logged(c.logged); }));
    const LobbyServerCounts after = LobbyServer_Counts(rig.server);
    EXPECT_EQ(after.lobbies, before.lobbies);
    EXPECT_EQ(after.lobby_members, before.lobby_members);
    EXPECT_EQ(after.rooms, before.rooms);
    EXPECT_EQ(after.users, 1);
    EXPECT_EQ(LobbyServer_CheckTables(rig.server), "");
  }
}

TEST(LobbyServer, LongListsComeInParts) {
  std::vector<std::string> lobbies;
  for (int i = 1; i <= 100; ++i) lobbies.push_back("Pro " + std::to_string(i));
  Rig rig(true, lobbies);
  ASSERT_TRUE(rig.Login("A", "apw"));
  static const uint32_t kStat[2] = {0x40000000, 0x40000000};
  const LobbyQueryTerm stat[] = {{LOBBY_TERM_STAT, 33, kStat}, {0, 0, nullptr}};
  g_parts.clear();
  ASSERT_EQ(Lobby_ListQuery(1, stat, 64, OnList), 0);
  ASSERT_TRUE(rig.Pump(3000, [] { return !g_parts.empty() && g_parts.back().part == 0; }));
  // 24 records of 36 bytes fill a message after the 12-byte head.
  ASSERT_EQ(g_parts.size(), 3u);
  std::vector<uint32_t> ids;
  for (size_t i = 0; i < g_parts.size(); ++i) {
    EXPECT_EQ(g_parts[i].tagged, 1);
    EXPECT_EQ(g_parts[i].part, 2 - i);
    EXPECT_EQ(g_parts[i].count, i < 2 ? 24u : 16u);
    ids.insert(ids.end(), g_parts[i].ids.begin(), g_parts[i].ids.end());
  }
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], i + 1);

  // One lobby by its name; none for a name not there, in one part.
  for (const auto& [name, found] : {std::pair<const char*, uint32_t>{"Pro 77", 77}, {"Pro 777", 0}}) {
    g_parts.clear();
    const LobbyQueryTerm byName[] = {{LOBBY_TERM_NAME, 65, name}, {0, 0, nullptr}};
    ASSERT_EQ(Lobby_ListQuery(1, byName, 1, OnList), 0);
    ASSERT_TRUE(rig.Pump(2000, [] { return !g_parts.empty(); }));
    ASSERT_EQ(g_parts.size(), 1u);
    EXPECT_EQ(g_parts[0].tagged, 0);
    EXPECT_EQ(g_parts[0].ids, found ? std::vector<uint32_t>{found} : std::vector<uint32_t>{});
  }
}

TEST(LobbyServer, AnIdleClientIsProbedAndASilentOneDropped) {
  Rig rig;
  ASSERT_TRUE(rig.Login("A", "apw"));
  ASSERT_EQ(Lobby_JoinLobby(1, 2, OnReply), 0);
  ASSERT_TRUE(rig.Pump(1000, [&] { return LobbyServer_Counts(rig.server).lobby_members == 1; }));
  // A client that polls but has nothing to say for 45 s answers the
  // server's probes and stays.
  rig.Pump(45000, [] { return false; });
  EXPECT_EQ(LobbyServer_Counts(rig.server).users, 1);
  EXPECT_FALSE(rig.Logged("silent"));
  EXPECT_TRUE(rig.Logged("joined lobby 2"));
  // One that stops polling is gone within 30 s, and its lobby with it.
  const uint32_t stopped = TestClock::now;
  EXPECT_TRUE(rig.Pump(31000, [&] { return rig.Logged("session closed A (silent for 30 s)"); }, false));
  EXPECT_LE(TestClock::now - stopped, 30000u);
  EXPECT_EQ(LobbyServer_Counts(rig.server).users, 0);
  EXPECT_EQ(LobbyServer_Counts(rig.server).lobby_members, 0);
}

// The room data of another member, counted as it comes to session 1.
uint32_t g_data;
void OnData(const LobbyEvent*, uint8_t*) { ++g_data; }

// The most messages waiting for one session, from the server's figures.
size_t MostWaiting(const LobbyServer* server) {
  const std::string s = LobbyServer_Summary(server);
  const size_t at = s.find("(most ");
  return at == std::string::npos ? 0 : std::stoul(s.substr(at + 6));
}

// A's room mate B never acknowledges, so what the server relays to it
// waits. Past 2,048 waiting messages A is held back: what it sends waits in
// its own window, the server takes no more from it, and B's backlog stops
// growing; yet A's plain messages still go, and what comes to A still
// flows, as A's acknowledgements still count (B's 1,000 messages, more than
// the server's window holds, reach A while it is held). Once B's backlog is
// gone, A goes on, and every message A sent is relayed once.
TEST(LobbyServer, AClientIsHeldBackWhileItsRoomMateLagsBehind) {
  Rig rig;
  ASSERT_TRUE(rig.Login("A", "apw"));
  ASSERT_EQ(g_login.status, 0);
  ASSERT_EQ(Lobby_CreateLobby(1, "Hold", OnReply), 0);
  ASSERT_TRUE(rig.Pump(2000, [&] { return rig.Logged("created lobby 6"); }));
  ASSERT_EQ(Lobby_JoinLobby(1, 6, OnReply), 0);
  ASSERT_TRUE(rig.Pump(2000, [&] { return LobbyServer_Counts(rig.server).lobby_members == 1; }));
  ASSERT_EQ(Lobby_CreateGame(1, "R", "", 2, 1, 0, OnReply), 0);
  ASSERT_TRUE(rig.Pump(2000, [&] { return rig.Logged("created room 1"); }));
  Lobby_SetHandler(1, 18, OnData);  // reliable room data

  // B's address: a socket of this test that never reads.
  const int sink = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(sink, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  ASSERT_EQ(bind(sink, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(getsockname(sink, reinterpret_cast<sockaddr*>(&a), &size), 0);
  const uint32_t b = LobbyServer_AddUser(rig.server, "B", a.sin_addr.s_addr, ntohs(a.sin_port), 16);
  ASSERT_NE(b, 0u);
  uint8_t id[4];
  Lobby_WriteBE32(id, 6);
  ASSERT_TRUE(LobbyServer_Request(rig.server, b, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE,
                                  LOBBY_CMD_JOIN_LOBBY, 0, id, 4));
  Lobby_WriteBE32(id, 1);
  ASSERT_TRUE(
      LobbyServer_Request(rig.server, b, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE, LOBBY_CMD_JOIN_LOBBY, 0, id, 4));
  ASSERT_EQ(LobbyServer_Counts(rig.server).room_members, 2);

  // A sends as the scripted client does: a datagram's worth at a time into
  // an empty queue while its window has room.
  constexpr uint32_t kMessages = 4000;
  uint32_t next = 0;
  const auto send = [&] {
    const LobbySession* s = Lobby_GetSession(1);
    if (LobbyEngine_Queued(s) != 0 || LobbyEngine_Unacknowledged(s) >= LOBBY_WINDOW) return;
    for (int k = 0; k < 44 && next < kMessages; ++k, ++next) {
      uint8_t number[4];
      Lobby_WriteBE32(number, next);
      ASSERT_EQ(Lobby_SendData(1, LOBBY_FLAG_RELIABLE, number, 4), 0);
    }
  };
  ASSERT_TRUE(rig.Pump(20000, [&] {
    send();
    return LobbyServer_Counts(rig.server).datagrams_cut > 20;
  }));
  const uint32_t sentWhenHeld = next;
  EXPECT_LT(sentWhenHeld, kMessages);
  rig.Pump(1000, [&] {
    send();
    return false;
  });
  EXPECT_LE(next, sentWhenHeld + 44 * LOBBY_WINDOW) << "A's window is full";
  const size_t most = MostWaiting(rig.server);
  EXPECT_GE(most, 2048u);
  EXPECT_LT(most, 2048u + 44 * LOBBY_WINDOW);

  // While A is held, its plain data still goes (it would never come again)
  // and B's data reaches it.
  for (uint32_t i = 0; i < 100; ++i) {
    uint8_t number[4];
    Lobby_WriteBE32(number, i);
    ASSERT_EQ(Lobby_SendData(1, 0, number, 4), 0);
  }
  g_data = 0;
  for (uint32_t i = 0; i < 1000; ++i) {
    uint8_t number[4];
    Lobby_WriteBE32(number, i);
    ASSERT_TRUE(LobbyServer_Request(rig.server, b, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE, LOBBY_CMD_SEND_DATA, 0,
                                    number, 4));
  }
  EXPECT_TRUE(rig.Pump(5000, [] { return g_data == 1000; })) << g_data << " of 1000";

  // B's backlog given back whenever it grows: A sends the rest.
  ASSERT_TRUE(rig.Pump(20000, [&] {
    send();
    LobbyServer_DropQueued(rig.server, b);
    const LobbySession* s = Lobby_GetSession(1);
    return next == kMessages && LobbyEngine_Queued(s) == 0 && LobbyEngine_Unacknowledged(s) == 0;
  }));
  ASSERT_EQ(Lobby_LeaveGame(1, OnReply), 0);
  EXPECT_TRUE(rig.Pump(2000, [&] { return rig.Logged("A left room 1: relayed 4000 reliable and 100 plain"); }));
  EXPECT_FALSE(rig.Logged("held back 0 times"));
  close(sink);
}

}  // namespace
