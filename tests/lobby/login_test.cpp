// The login on the test clock against a scripted peer: two engine sessions
// on loopback sockets play the lobby server and the game server, building
// their messages with the library's codec and cipher.
#include <cstring>
#include <string>

#include "lobby/lobby_cipher.h"
#include "lobby_test_util.h"

namespace {

// Plays both servers of a login against the real client and checks each step and each way it
// fails. A Rig opens the client and the two servers; Rig::Login starts the exchange and Pump polls
// all three while moving the clock. Server::Hook records what a server receives, the test answers
// with Server::Send, and OnLogin puts the client's results in g_outcomes. The servers hand this
// key text to the client by enciphering the challenge with it, and after a challenge it also opens
// the grant.
constexpr char kKeyText[] = "kD4vQ9mZt";

struct Outcome {
  uint8_t status;
  uint16_t length, scope;
  uint32_t sender;
  uint32_t first, second;
};
// Global because the callback has no context parameter. Each Rig clears it, so two rigs must not
// be alive at once.
std::vector<Outcome> g_outcomes;

void OnLogin(const LobbyEvent* e, uint8_t* payload) {
  Outcome o{e->status, e->length, e->scope, e->sender, 0, 0};
  // The payload words are in host order. On failure the second is the reason, such as 20 for a
  // time-out; on success it is the connection id.
  if (e->length >= 8) {
    o.first = Lobby_Load32(payload);
    o.second = Lobby_Load32(payload + 4);
  }
  g_outcomes.push_back(o);
}

struct Request {
  int command;
  uint16_t flags;
  uint32_t connection;
  Bytes payload;
};

// A server: an engine session whose messages the test reads and answers.
struct Server {
  EngineSession e;
  std::vector<Request> got;
  // The hook keeps a pointer to this Server, which therefore has to stay in place. LOCAL_PORT 0
  // lets the host choose the port, read back through Port.
  Server() : e(Options()) { LobbyEngine_SetMessageHook(e.session, Hook, this); }
  static const char* const* Options() {
    static const char* const o[] = {"LOCAL_PORT", "0", nullptr};
    return o;
  }
  // length includes the 16-byte header. The payload is copied, so a test can read it after the
  // poll has ended.
  static void Hook(LobbySession*, void* context, uint8_t* m, int length) {
    static_cast<Server*>(context)->got.push_back(
        Request{Msg_Command(m), Msg_Flags(m), Msg_Connection(m), Bytes(m + 16, m + length)});
  }
  uint16_t Port() const { return LobbyEngine_LocalPort(e.session); }
  // The default flags have bit 0x8000, which marks a message with a reliable number; answers sent
  // with 0x3000 go without one.
  void Send(int command, const Bytes& payload, uint16_t flags = 0xB000) {
    LobbyPacket* p = Session_NewPacket(e.session, static_cast<int>(payload.size()));
    ASSERT_NE(p, nullptr);
    Packet_Append(p, payload.data(), static_cast<int>(payload.size()));
    ASSERT_EQ(SessionSend(e.session, p, flags, static_cast<int>(payload.size()), command, 0), 0);
  }
  // Gives the first match, so a repeated command is not noticed. The pointer goes into got and may
  // dangle once a later poll records another message.
  const Request* Find(int command) const {
    for (const Request& r : got)
      if (r.command == command) return &r;
    return nullptr;
  }
};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The challenge: port word, nonce, the answer sealed with SHA-1 of the
// password and the nonce, all enciphered with the key text.
Bytes Challenge(const std::string& password, const Bytes& nonce, const Bytes& answer, uint32_t n_field = 0,
                uint32_t l1_field = 0, uint32_t l2_field = 0, size_t size = 280) {
  Bytes c(280, 0);
  // A zero n_field, l1_field or l2_field means the true length; another value lets a test announce
  // a length that does not match the data.
  Lobby_WriteBE32(&c[4], n_field ? n_field : static_cast<uint32_t>(nonce.size()));
  std::copy(nonce.begin(), nonce.end(), c.begin() + 8);
  // Blowfish works on 8-byte blocks, so a 13-byte answer is sealed as 16 bytes. Both lengths
  // travel: the first to decipher, the second to cut off the padding.
  const int sealed = Blowfish_Rounded(static_cast<int>(answer.size()));
  Lobby_WriteBE32(&c[136], l1_field ? l1_field : static_cast<uint32_t>(sealed));
  Lobby_WriteBE32(&c[140], l2_field ? l2_field : static_cast<uint32_t>(answer.size()));
  std::copy(answer.begin(), answer.end(), c.begin() + 148);
  Bytes keyText = Text(password);
  keyText.insert(keyText.end(), nonce.begin(), nonce.end());
  uint8_t key[LOBBY_SHA1_SIZE];
  Sha1_Digest(keyText.data(), keyText.size(), key);
  // The answer is sealed before the whole record is enciphered, so the client has to open the
  // outer layer first to find the nonce that its inner key needs.
  Blowfish_Encipher(&c[148], &c[148], sealed, key, LOBBY_SHA1_SIZE);
  Blowfish_Encipher(c.data(), c.data(), 280, reinterpret_cast<const uint8_t*>(kKeyText), 9);
  // Cut after enciphering, so a 275-byte challenge differs from a valid one in its size alone.
  c.resize(size);
  return c;
}

Bytes Grant(const std::string& name, uint16_t game_port, const std::string& key, const Bytes& token,
            uint32_t value = 77) {
  Bytes g(320, 0);
  std::copy(name.begin(), name.end(), g.begin());
  // kLoopback is already in network order and is copied as it stands, while the numbers around it
  // are converted.
  std::memcpy(&g[40], &kLoopback, 4);
  Lobby_WriteBE32(&g[44], game_port);
  Lobby_WriteBE32(&g[52], static_cast<uint32_t>(token.size()));
  Lobby_WriteBE32(&g[56], value);
  std::copy(token.begin(), token.end(), g.begin() + 60);
  // The key is the password when no challenge came before, and the key text after one.
  Blowfish_Encipher(g.data(), g.data(), 320, reinterpret_cast<const uint8_t*>(key.data()), static_cast<int>(key.size()));
  return g;
}

Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t w : words) {
    b.resize(b.size() + 4);
    Lobby_WriteBE32(&b[b.size() - 4], w);
  }
  return b;
}

// The client (session id 1) and the two servers.
struct Rig {
  // Declared first, so the clock is in place before the sessions open and outlives them. The
  // destructor body closes the client while the servers still exist.
  TestClock clock;
  Server lobby, game;
  LobbySession* client = nullptr;
  explicit Rig(const char* latency = "34") {
    g_outcomes.clear();
    const std::string port = std::to_string(lobby.Port());
    const char* const options[] = {"LOCAL_PORT", "0", "SERVER_PORT", port.c_str(), "INITIAL_LATENCY", latency, nullptr};
    // The tests use the literal session id 1, which holds only if the rig before has closed its
    // client.
    EXPECT_EQ(SessionOpen("127.0.0.1", 100, options), 1);
    client = Lobby_GetSession(1);
    SessionSetPeer(lobby.e.session, kLoopback, client->local_port);
    SessionSetPeer(game.e.session, kLoopback, client->local_port);
  }
  ~Rig() { SessionClose(1); }
  void Login(const char* password = "pw") {
    const uint8_t data[4] = {'D', 'A', 'T', 'A'};
    ASSERT_EQ(Lobby_Login(1, "ann", password, "ann@nq-auth", "ann", "127.0.0.1", 19643, 4, data,
                          static_cast<uint32_t>(-2095871), OnLogin),
              0);
  }
  // A few polls of all three, `ms` apart.
  void Pump(int rounds = 4, uint32_t ms = 20) {
    // The client is polled first, so the servers can read its datagrams in the same round, while
    // an answer reaches it in the next round at the earliest. The clock moves after the polls.
    for (int i = 0; i < rounds; ++i) {
      SessionPoll(1);
      LobbyEngine_Poll(lobby.e.session);
      LobbyEngine_Poll(game.e.session);
      clock.Advance(ms);
    }
  }
};

TEST(LobbyLogin, TheWholeExchange) {
  Rig r;
  r.Login();
  EXPECT_EQ(r.client->login_timeout, 5088u);
  r.Pump();
  const Request* login = r.lobby.Find(LOBBY_CMD_LOGIN);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->flags, 0x3000);
  // The request, field by field: name (40), account (60), client number, 0,
  // address, port, link rate, the option list.
  Bytes expected(134, 0);
  std::memcpy(&expected[0], "ann", 3);
  std::memcpy(&expected[40], "ann@nq-auth", 11);
  Lobby_WriteBE32(&expected[100], 19643);
  std::memcpy(&expected[108], &kLoopback, 4);
  Lobby_WriteBE32(&expected[112], r.client->local_port);
  Lobby_WriteBE32(&expected[116], 100);
  // A count of 2, then two entries of a two-byte tag and a four-byte value: 2 + 6 + 6 = 14 bytes,
  // which makes 134 with the 120 before. 0x22 is 34, the rig's default latency.
  const Bytes options = Hex("00 02 4C 43 00 00 00 22 4D 52 00 00 00 04");
  std::copy(options.begin(), options.end(), expected.begin() + 120);
  EXPECT_EQ(ToHex(login->payload), ToHex(expected));

  const Bytes nonce = Text("NONCE-0123");
  const Bytes answer = Text("the answer!!!");  // 13 bytes
  r.lobby.Send(LOBBY_CMD_CHALLENGE, Challenge("pw", nonce, answer));
  r.Pump();
  const Request* reply = r.lobby.Find(LOBBY_CMD_CHALLENGE_REPLY);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->flags & 0xB000, 0xB000);
  ASSERT_EQ(reply->payload.size(), 136u);
  Bytes record = reply->payload;
  // Blowfish_Decipher takes the key before the length, unlike Blowfish_Encipher.
  Blowfish_Decipher(record.data(), reinterpret_cast<const uint8_t*>(kKeyText), 136, 9);
  Bytes expectedRecord(136, 0);
  // The reply states the answer's true length, 13 and not the sealed 16, and the rest of its
  // 128-byte field is zero.
  Lobby_WriteBE32(&expectedRecord[0], 13);
  std::copy(answer.begin(), answer.end(), expectedRecord.begin() + 8);
  EXPECT_EQ(ToHex(record), ToHex(expectedRecord));
  EXPECT_STREQ(r.client->password, kKeyText);  // the password is gone

  r.lobby.Send(LOBBY_CMD_GRANT, Grant("ann", r.game.Port(), kKeyText, Text("TOKEN123")));
  r.Pump();
  EXPECT_EQ(r.client->login_state, 2u);
  EXPECT_EQ(Bytes(r.client->password, r.client->password + 40), Bytes(40, 0));
  EXPECT_EQ(Lobby_GetGrantValue(1), 77);
  EXPECT_EQ(r.game.Find(LOBBY_CMD_CONNECT), nullptr);
  // The client's polls fall 0, 200, 400 and 600 ms into this call, so the fourth is past the wait
  // whatever the rounds before added. The game server is polled after the client and sees the
  // request in that same round.
  r.Pump(4, 200);  // 500 ms later, with nothing queued
  const Request* connect = r.game.Find(LOBBY_CMD_CONNECT);
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(r.client->login_state, 3u);
  ASSERT_EQ(connect->payload.size(), 296u + 4u + 14u);
  EXPECT_EQ(Lobby_ReadBE32(&connect->payload[4]), 4u);  // the user data length, in network order
  EXPECT_EQ(Lobby_ReadBE32(&connect->payload[36]), 8u);
  EXPECT_EQ(std::string(connect->payload.begin() + 40, connect->payload.begin() + 48), "TOKEN123");
  EXPECT_EQ(std::string(connect->payload.begin() + 296, connect->payload.begin() + 300), "DATA");
  // The same two entries as in the login request, in the opposite order.
  EXPECT_EQ(ToHex(Bytes(connect->payload.begin() + 300, connect->payload.end())),
            "00 02 4D 52 00 00 00 04 4C 43 00 00 00 22");

  r.game.Send(LOBBY_CMD_CONNECTED, Words({0, 5, 0x00ABCDEF}), 0x3000);
  r.Pump();
  ASSERT_EQ(g_outcomes.size(), 1u);
  EXPECT_EQ(g_outcomes[0].status, 0);
  EXPECT_EQ(g_outcomes[0].first, 1u);
  EXPECT_EQ(g_outcomes[0].second, 0x00ABCDEFu);
  EXPECT_EQ(r.client->login_state, 0u);
  // Later headers carry the new connection id.
  ASSERT_EQ(Lobby_Disconnect(1), 0);
  r.Pump();
  const Request* bye = r.game.Find(LOBBY_CMD_BYE);
  ASSERT_NE(bye, nullptr);
  EXPECT_EQ(bye->connection, 0x00ABCDEFu);
}

TEST(LobbyLogin, GrantsWithoutAChallengeAndAnEmptyNonce) {
  {
    // No challenge: the grant is opened with the password.
    Rig r;
    r.Login("pw");
    r.Pump();
    r.lobby.Send(LOBBY_CMD_GRANT, Grant("ann", r.game.Port(), "pw", Text("T")));
    r.Pump();
    EXPECT_EQ(r.client->login_state, 2u);
    EXPECT_EQ(r.client->game_server_port, r.game.Port());
  }
  {
    // A nonce of length 0: the answer opens with SHA-1 of the password alone.
    Rig r;
    r.Login("pw");
    r.Pump();
    // Challenge writes a nonce length of 0 here, and the 8-byte answer fills one cipher block
    // without padding.
    r.lobby.Send(LOBBY_CMD_CHALLENGE, Challenge("pw", Bytes{}, Text("12345678")));
    r.Pump();
    const Request* reply = r.lobby.Find(LOBBY_CMD_CHALLENGE_REPLY);
    ASSERT_NE(reply, nullptr);
    Bytes record = reply->payload;
    Blowfish_Decipher(record.data(), reinterpret_cast<const uint8_t*>(kKeyText), 136, 9);
    EXPECT_EQ(std::string(record.begin() + 8, record.begin() + 16), "12345678");
  }
}

TEST(LobbyLogin, Refusals) {
  {
    // A grant naming another user: (1, 19).
    Rig r;
    r.Login();
    r.Pump();
    // The key is right, so the grant opens properly and the name alone causes the refusal.
    r.lobby.Send(LOBBY_CMD_GRANT, Grant("bob", r.game.Port(), "pw", Text("T")));
    r.Pump();
    ASSERT_EQ(g_outcomes.size(), 1u);
    EXPECT_EQ(g_outcomes[0].status, LOBBY_POLL_FAILED);
    EXPECT_EQ(g_outcomes[0].length, 8);
    EXPECT_EQ(g_outcomes[0].scope, LOBBY_FLAG_SCOPE);
    EXPECT_EQ(g_outcomes[0].first, 1u);
    EXPECT_EQ(g_outcomes[0].second, 19u);
    EXPECT_EQ(r.client->login_state, 0u);
    EXPECT_EQ(Bytes(r.client->password, r.client->password + 40), Bytes(40, 0));
  }
  {
    // Command 46: (1, reason).
    Rig r;
    r.Login();
    r.Pump();
    r.lobby.Send(LOBBY_CMD_REFUSED, Words({0, 21}), 0x3000);
    r.Pump();
    ASSERT_EQ(g_outcomes.size(), 1u);
    EXPECT_EQ(g_outcomes[0].status, LOBBY_POLL_FAILED);
    EXPECT_EQ(g_outcomes[0].second, 21u);
    // A refusal carries the id of the server that sent it; a time-out, which no server sent,
    // reports 0.
    EXPECT_EQ(g_outcomes[0].sender, LobbyEngine_ConnectionId(r.lobby.e.session));
    EXPECT_EQ(r.client->login_state, 0u);
  }
  {
    // Command 49: command 2 queued, (second word, reason).
    Rig r;
    r.Login();
    r.Pump();
    r.lobby.Send(LOBBY_CMD_GRANT, Grant("ann", r.game.Port(), "pw", Text("T")));
    r.Pump(6, 200);
    ASSERT_NE(r.game.Find(LOBBY_CMD_CONNECT), nullptr);
    // The callback receives the second and third words, 6 and 23; the leading 0 is not passed on.
    r.game.Send(LOBBY_CMD_CONNECT_REFUSED, Words({0, 6, 23}), 0x3000);
    r.Pump();
    ASSERT_EQ(g_outcomes.size(), 1u);
    EXPECT_EQ(g_outcomes[0].status, LOBBY_POLL_FAILED);
    EXPECT_EQ(g_outcomes[0].first, 6u);
    EXPECT_EQ(g_outcomes[0].second, 23u);
    EXPECT_NE(r.game.Find(LOBBY_CMD_BYE), nullptr);
    EXPECT_EQ(r.client->login_state, 0u);
  }
  {
    // A grant in state 0, or in state 2, is ignored.
    Rig r;
    r.lobby.Send(LOBBY_CMD_GRANT, Grant("ann", r.game.Port(), "pw", Text("T")));
    // The lobby server is now the client's peer, so this checks the login state and not an unknown
    // sender.
    SessionSetPeer(r.client, kLoopback, r.lobby.Port());
    r.Pump();
    EXPECT_EQ(r.client->login_state, 0u);
    EXPECT_EQ(r.client->game_server_port, 0u);
    SessionSetPeer(r.lobby.e.session, kLoopback, 0);  // a new login: both ends number from 0
    r.Login();
    r.Pump();
    // The values 77 and 99 show which grant was taken: the second must not replace the first.
    r.lobby.Send(LOBBY_CMD_GRANT, Grant("ann", r.game.Port(), "pw", Text("T"), 77));
    r.Pump();
    ASSERT_EQ(r.client->login_state, 2u);
    r.lobby.Send(LOBBY_CMD_GRANT, Grant("ann", r.game.Port(), "pw", Text("T"), 99));
    r.Pump();
    EXPECT_EQ(Lobby_GetGrantValue(1), 77);
    EXPECT_TRUE(g_outcomes.empty());
  }
}

TEST(LobbyLogin, TimeOuts) {
  // Both pairs fit 4000 + 32 * latency: 34 gives 5088 and 100 gives 7200.
  for (const auto& [latency, timeout] : {std::pair<const char*, uint32_t>{"34", 5088}, {"100", 7200}}) {
    // No answer to the login request.
    Rig r(latency);
    r.Login();
    EXPECT_EQ(r.client->login_timeout, timeout);
    const uint32_t start = r.clock.now;
    // At exactly the time-out nothing happens yet; the login fails one millisecond later.
    r.clock.now = start + timeout;
    SessionPoll(1);
    EXPECT_TRUE(g_outcomes.empty());
    r.clock.now = start + timeout + 1;
    SessionPoll(1);
    ASSERT_EQ(g_outcomes.size(), 1u);
    EXPECT_EQ(g_outcomes[0].first, 1u);
    EXPECT_EQ(g_outcomes[0].second, 20u);
    EXPECT_EQ(g_outcomes[0].sender, 0u);
    EXPECT_EQ(r.client->login_state, 0u);
  }
  {
    // Granted, but datagrams stay queued: command 1 is not sent, and the
    // time-out runs.
    Rig r;
    r.Login();
    r.Pump();
    r.lobby.Send(LOBBY_CMD_GRANT, Grant("ann", r.game.Port(), "pw", Text("T")));
    r.Pump();
    ASSERT_EQ(r.client->login_state, 2u);
    // The grant restarts the timer, so the limits below count from here and not from the login
    // request.
    const uint32_t granted = r.client->login_timer_base;
    LobbyPacket* p = Session_NewPacket(r.client, 0);
    SessionSend(r.client, p, 0xB000, 0, 9, 0);
    // The interval is far longer than the time-out and starts now, so the message stays queued and
    // keeps the connect request back until the login fails.
    r.client->send_queue->pacing_interval = 100000;  // held by the pacing
    r.client->send_queue->last_send = r.clock.now;
    r.clock.now = granted + 5088;
    // A single round polls before it moves the clock, so the client sees exactly the time set
    // above.
    r.Pump(1);
    EXPECT_TRUE(g_outcomes.empty());
    r.clock.now = granted + 5089;
    r.Pump(1);
    EXPECT_EQ(r.game.Find(LOBBY_CMD_CONNECT), nullptr);
    ASSERT_EQ(g_outcomes.size(), 1u);
    EXPECT_EQ(g_outcomes[0].second, 20u);
  }
}

TEST(LobbyLogin, BadChallengesAreDropped) {
  const Bytes nonce = Text("N");
  const Bytes answer = Text("A");
  // Each row spoils one property of a valid challenge. The nonce and answer fields hold 128 bytes,
  // so 129 is the first length out of range.
  struct Row {
    const char* name;
    Bytes challenge;
  } rows[] = {
      {"a 275-byte payload", Challenge("pw", nonce, answer, 0, 0, 0, 275)},
      {"N = 129", Challenge("pw", nonce, answer, 129)},
      {"L1 = 129", Challenge("pw", nonce, answer, 0, 129)},
      {"L2 = 129", Challenge("pw", nonce, answer, 0, 0, 129)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rig r;
    r.Login();
    const uint32_t start = r.clock.now;
    r.Pump();
    r.lobby.Send(LOBBY_CMD_CHALLENGE, row.challenge);
    r.Pump();
    EXPECT_EQ(r.lobby.Find(LOBBY_CMD_CHALLENGE_REPLY), nullptr);
    EXPECT_STREQ(r.client->password, "pw");
    // Counted from the login request: a dropped challenge must not restart the timer.
    r.clock.now = start + 5089;
    SessionPoll(1);
    ASSERT_EQ(g_outcomes.size(), 1u);
    EXPECT_EQ(g_outcomes[0].second, 20u);
  }
}

}  // namespace
