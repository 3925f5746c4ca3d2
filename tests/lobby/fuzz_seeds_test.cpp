// The lobbydatagram and lobbyserver fuzz targets' seeds are made by the
// library's own codec: this test makes them and compares them with their
// folders under fuzz/corpus/.
// Run with LOBBY_REWRITE_SEEDS=1 to write them after a change of format.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "lobby/lobby_cipher.h"
#include "lobby_test_util.h"
#include "lobbyserver.h"

namespace {

Bytes Datagram(LobbySession* s, const std::vector<Message>& messages) {
  LobbyPacket* p = Build(s, messages);
  Packet_HeadersToWire(p);
  Bytes b(Packet_Data(p), Packet_Data(p) + p->length);
  Session_FreePacket(s, p);
  return b;
}

// One record of the fuzz input: clock advance, big-endian length, datagram.
void Record(Bytes* input, uint8_t advance, const Bytes& datagram) {
  input->push_back(advance);
  input->push_back(static_cast<uint8_t>(datagram.size() >> 8));
  input->push_back(static_cast<uint8_t>(datagram.size()));
  input->insert(input->end(), datagram.begin(), datagram.end());
}

Bytes Input(uint8_t head, const std::vector<std::pair<uint8_t, Bytes>>& records) {
  Bytes input{head};
  for (const auto& [advance, datagram] : records) Record(&input, advance, datagram);
  return input;
}

std::map<std::string, Bytes> MakeSeeds(LobbySession* s) {
  const Bytes one = Datagram(s, {{0xB000, 5, 3, 0x000107D0, 0, 0, {'a', 'b', 'c', 'd'}}});
  const Bytes three = Datagram(s, {{0xE800, 0, 15, 1, 1, 9, {0xAA, 0xBB}},
                                   {0xA000, 2, 16, 1, 0, 0, {}},
                                   {0x2400, 0, 15, 1, 4, 0, {'h', 'i'}}});
  const Bytes ack = Datagram(s, {{0x6000, 0, 0, 1, 0, 0, {}}});
  const Bytes plain = Datagram(s, {{0x2000, 0, 20, 1, 3, 0, {'p'}}});
  Bytes bad = one;
  bad[1] = 0x0F;  // a length of 15
  std::map<std::string, Bytes> seeds;
  // Head bytes: 0x04 one reliable message queued, 0x24 and a plain one.
  seeds["one_message.bin"] = Input(0x00, {{0, one}});
  seeds["out_of_order.bin"] = Input(0x04, {{5, three}, {40, one}, {1, three}});
  seeds["acknowledged.bin"] = Input(0x24, {{20, ack}, {20, plain}});
  seeds["would_block.bin"] = Input(0x05, {{10, one}, {10, ack}});
  seeds["length_15.bin"] = Input(0x06, {{0, bad}});

  // The login's messages (the harness runs every login state, with the
  // password "pw" in state 1) and a few the dispatcher converts.
  const uint8_t* keyText = reinterpret_cast<const uint8_t*>("kD4vQ9mZt");
  Bytes challenge(280, 0);
  Lobby_WriteBE32(&challenge[4], 4);
  Lobby_WriteBE32(&challenge[136], 8);
  Lobby_WriteBE32(&challenge[140], 5);
  Blowfish_Encipher(challenge.data(), challenge.data(), 280, keyText, 9);
  Bytes grant(320, 0);
  std::memcpy(grant.data(), "ann", 3);
  Lobby_WriteBE32(&grant[44], 9090);
  Lobby_WriteBE32(&grant[52], 4);
  Blowfish_Encipher(grant.data(), grant.data(), 320, keyText, 9);
  auto words = [](std::initializer_list<uint32_t> w) {
    Bytes b;
    for (uint32_t v : w) {
      b.resize(b.size() + 4);
      Lobby_WriteBE32(&b[b.size() - 4], v);
    }
    return b;
  };
  seeds["login.bin"] = Input(0x00, {{1, Datagram(s, {{0xB000, 0, 64, 1, 0, 0, challenge}})},
                                    {1, Datagram(s, {{0xB000, 0, 45, 1, 1, 0, grant}})},
                                    {200, Datagram(s, {{0x3000, 0, 41, 1, 0, 0, words({0, 0, 0x77})}})}});
  seeds["refusals.bin"] = Input(0x00, {{1, Datagram(s, {{0x3000, 0, 46, 1, 0, 0, words({0, 21})}})},
                                       {1, Datagram(s, {{0x3000, 0, 49, 1, 1, 0, words({0, 1, 23})}})}});
  Bytes list = words({72, 0, 2});
  for (int i = 0; i < 2; ++i) {
    const Bytes record = words({0x41424300, 0, 0, 0, 3, 2, 0, 0, 77});
    list.insert(list.end(), record.begin(), record.end());
  }
  seeds["dispatch.bin"] = Input(0x00, {{1, Datagram(s, {{0xB800, 1, 40, 1, 0, 0, list},
                                                        {0xA400, 0, 15, 1, 0, 0, {'h', 'i'}},
                                                        {0xA400, 0, 16, 1, 0, 0, words({1, 5, 0x68690000})},
                                                        {0x2000, 0, 10, 1, 2, 0, words({10, 0, 1, 0, 0, 0, 0, 9, 4, 7})}})}});
  return seeds;
}

TEST(LobbyFuzzSeeds, CorpusIsTheCodecs) {
  MemoryTransport t;
  LobbyTransport hooks = t.Hooks();
  EngineSession e(nullptr, &hooks);
  const std::filesystem::path dir = std::filesystem::path(VARDLE_SOURCE_DIR) / "fuzz/corpus/lobbydatagram";
  const bool rewrite = std::getenv("LOBBY_REWRITE_SEEDS") != nullptr;
  if (rewrite) std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : MakeSeeds(e.session)) {
    SCOPED_TRACE(name);
    if (rewrite) {
      std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
      continue;
    }
    std::ifstream in(dir / name, std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing seed; LOBBY_REWRITE_SEEDS=1 writes it";
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ToHex(file), ToHex(bytes));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The lobbyserver fuzz target's seeds: requests of two users connected at
// the start (A 1001, B 1002, reliable numbers from 0 each), a login and a
// connect from a stranger, and requests that do not fit their layouts. The
// test makes them, compares them with fuzz/corpus/lobbyserver/ and runs each
// through a server as the target does, to show it reaches what it was made
// for.

namespace {

// A record of the lobbyserver input: selector (bit 0 user B, bit 1 the lobby
// port, bit 2 the stranger, bits 3-7 clock advance in 20 ms), length, bytes.
void ServerRecord(Bytes* input, uint8_t selector, const Bytes& datagram) {
  input->push_back(selector);
  input->push_back(static_cast<uint8_t>(datagram.size() >> 8));
  input->push_back(static_cast<uint8_t>(datagram.size()));
  input->insert(input->end(), datagram.begin(), datagram.end());
}

constexpr uint8_t kA = 0x08, kB = 0x09, kStrangerLobby = 0x0E, kStrangerGame = 0x0C;

Bytes BE(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t v : words) {
    b.resize(b.size() + 4);
    Lobby_WriteBE32(&b[b.size() - 4], v);
  }
  return b;
}

Bytes Field(const std::string& text, size_t width) {
  Bytes b(width, 0);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), width)), b.begin());
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Seed {
  Bytes input;
  std::vector<std::string> reaches;  // log lines it must bring about
};

std::map<std::string, Seed> MakeServerSeeds(LobbySession* s) {
  std::map<std::string, Seed> seeds;
  uint32_t a = 0, b = 0;  // each user's next reliable number
  auto one = [&](uint32_t* seq, uint16_t flags, int command, const Bytes& payload) {
    const uint32_t n = (flags & 0x8000) ? (*seq)++ : 0;
    return Datagram(s, {{flags, 1, static_cast<uint8_t>(command), 0, n, 0, payload}});
  };
  const Bytes stat = Cat({BE({64}), Bytes{1, 0, 0, 0}, BE({0x53544154}), Bytes{0x21}, BE({0x40000000, 0x40000000})});
  Seed requests;
  requests.input = {0x02};
  ServerRecord(&requests.input, kA, one(&a, 0xB000, 3, Field("Z1", 16)));
  ServerRecord(&requests.input, kA, one(&a, 0xB000, 6, BE({6})));
  ServerRecord(&requests.input, kB, one(&b, 0xB000, 6, BE({6})));
  ServerRecord(&requests.input, kA, one(&a, 0xB000, 72, stat));
  ServerRecord(&requests.input, kA, one(&a, 0xB000, 10, BE({6})));
  ServerRecord(&requests.input, kA, one(&a, 0xB400, 15, Bytes{'h', 'i', 0}));
  ServerRecord(&requests.input, kA, one(&a, 0xA000, 12, Bytes(256, 'p')));
  ServerRecord(&requests.input, kA, one(&a, 0xB000, 4, Cat({Field("R", 16), BE({2}), Field("", 16), BE({1, 0})})));
  ServerRecord(&requests.input, kB, one(&b, 0xA000, 6, Cat({BE({1, 1}), Field("", 16)})));
  ServerRecord(&requests.input, kA, one(&a, 0xA000, 15, Bytes{'x'}));
  ServerRecord(&requests.input, kA, one(&a, 0x2000, 15, Bytes{'y'}));
  ServerRecord(&requests.input, kB, one(&b, 0xB400, 16, Cat({BE({1, 1001}), Bytes{'A', 0}})));
  ServerRecord(&requests.input, kA, one(&a, 0xB000, 37, Cat({Field("B", 16), BE({1, 1})})));
  ServerRecord(&requests.input, kA, one(&a, 0xA000, 7, {}));
  ServerRecord(&requests.input, kB, one(&b, 0xB000, 7, {}));
  ServerRecord(&requests.input, kA, one(&a, 0xB000, 2, {}));
  requests.reaches = {"created lobby 6", "joined lobby 6 \"Z1\" (2 members)", "lobby list: 6 of 6",
                      "users of lobby 6: 2", "chat in lobby 6", "posted 256 bytes", "created room 1",
                      "B: joined room 1", "A left room 1: relayed 1 reliable and 1 plain", "message of 2 bytes to 1",
                      "search \"B\": 1 found", "B: left lobby 6", "session closed A (bye)"};
  seeds["requests.bin"] = requests;

  // Two requests in one datagram, the second without a number of its own.
  a = 0;
  Seed bundle;
  bundle.input = {0x00};
  ServerRecord(&bundle.input, kA,
               Datagram(s, {{0xB800, 1, 3, 0, 0, 0, Field("Q", 16)}, {0xB000, 2, 6, 0, 0, 0, BE({6})}}));
  bundle.reaches = {"created lobby 6", "joined lobby 6"};
  seeds["bundle.bin"] = bundle;

  // A login, a wrong answer to its challenge, the same request again within
  // the duplicate window and later; a connect with a token never granted.
  const Bytes login = Cat({Field("A", 40), Field("A@nq-auth", 60), BE({19643, 0, kLoopback, 40003, 100}),
                           Bytes{0, 2, 0x4C, 0x43, 0, 0, 0, 34, 0x4D, 0x52, 0, 0, 0, 24}});
  uint32_t stranger = 0;
  Seed logins;
  logins.input = {0x01};
  ServerRecord(&logins.input, kStrangerLobby, one(&stranger, 0x3000, 44, login));
  ServerRecord(&logins.input, kStrangerLobby, one(&stranger, 0x3000, 44, login));
  ServerRecord(&logins.input, static_cast<uint8_t>(kStrangerLobby | 0xF8), one(&stranger, 0xB000, 65, Bytes(136, 7)));
  stranger = 0;
  ServerRecord(&logins.input, static_cast<uint8_t>(kStrangerLobby | 0xF8), one(&stranger, 0x3000, 44, login));
  Bytes record = Cat({BE({kLoopback, 0, 0}), Bytes{0x9C, 0x43, 0, 100}, Field("A", 16), BE({19643, 4}),
                      Field("TOKN", 256), Bytes{0, 2, 0x4D, 0x52, 0, 0, 0, 24, 0x4C, 0x43, 0, 0, 0, 34}});
  stranger = 0;
  ServerRecord(&logins.input, kStrangerGame, one(&stranger, 0x3000, 1, record));
  logins.reaches = {"login A from 127.0.0.1:40003: challenged", "login A: refused 21 (wrong password)",
                    "refused 23 (bad token)"};
  seeds["login.bin"] = logins;

  // Requests that do not fit their layouts, a command not served, a
  // datagram with a message length of 15.
  a = 0;
  Seed bad;
  bad.input = {0x00};
  ServerRecord(&bad.input, kA, one(&a, 0xB000, 6, Bytes{0, 6}));
  ServerRecord(&bad.input, kA, one(&a, 0xB000, 72, Bytes{0, 0, 0, 5, 3}));
  ServerRecord(&bad.input, kA, one(&a, 0xA400, 16, Cat({BE({200}), Bytes{'A', 0}})));
  ServerRecord(&bad.input, kA, one(&a, 0xB000, 99, BE({1})));
  ServerRecord(&bad.input, kA, one(&a, 0xB000, 3, Bytes(16, 'z')));
  Bytes fifteen = one(&a, 0xB000, 14, {});
  fifteen[1] = 0x0F;
  ServerRecord(&bad.input, kA, fifteen);
  bad.reaches = {"command 6 (lobby) refused 1", "command 72 (lobby) refused 1", "command 16 refused 1",
                 "command 99 (lobby) refused 2", "command 3 (lobby) refused 1"};
  seeds["malformed.bin"] = bad;
  return seeds;
}

// Runs an input as the fuzz target does; the server's log lines.
std::vector<std::string> RunServerInput(const Bytes& input) {
  TestClock clock;
  std::vector<std::string> log;
  LobbyServerConfig c;
  c.use_sockets = false;
  c.accounts = {{"A", "apw"}, {"B", "bpw"}};
  c.challenge = (input[0] & 1) != 0;
  c.seed = 1;
  c.log = [&log](const std::string& line) { log.push_back(line); };
  std::string error;
  LobbyServer* server = LobbyServer_Start(c, &error);
  EXPECT_NE(server, nullptr) << error;
  LobbyServer_AddUser(server, "A", kLoopback, 40001, 256);
  if (input[0] & 2) LobbyServer_AddUser(server, "B", kLoopback, 40002, 16);
  for (size_t at = 1; at + 3 <= input.size();) {
    const uint8_t selector = input[at];
    const size_t n = (static_cast<size_t>(input[at + 1]) << 8) | input[at + 2];
    at += 3;
    const uint16_t port = (selector & 4) ? 40003 : (selector & 1) ? 40002 : 40001;
    LobbyServer_Receive(server, (selector & 2) ? LOBBYSERVER_LOBBY : LOBBYSERVER_GAME, kLoopback, port,
                        &input[at], static_cast<int>(n));
    at += n;
    clock.Advance((selector >> 3) * 20u);
    LobbyServer_Step(server);
    EXPECT_EQ(LobbyServer_CheckTables(server), "");
  }
  LobbyServer_Stop(server);
  return log;
}

TEST(LobbyFuzzSeeds, ServerCorpus) {
  MemoryTransport t;
  LobbyTransport hooks = t.Hooks();
  EngineSession e(nullptr, &hooks);
  const std::filesystem::path dir = std::filesystem::path(VARDLE_SOURCE_DIR) / "fuzz/corpus/lobbyserver";
  const bool rewrite = std::getenv("LOBBY_REWRITE_SEEDS") != nullptr;
  if (rewrite) std::filesystem::create_directories(dir);
  for (const auto& [name, seed] : MakeServerSeeds(e.session)) {
    SCOPED_TRACE(name);
    const std::vector<std::string> log = RunServerInput(seed.input);
    for (const std::string& wanted : seed.reaches) {
      const bool found = std::any_of(log.begin(), log.end(),
                                     [&](const std::string& l) { return l.find(wanted) != std::string::npos; });
      EXPECT_TRUE(found) << "never logged: " << wanted;
    }
    if (rewrite) {
      std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(seed.input.data()),
                                                        static_cast<std::streamsize>(seed.input.size()));
      continue;
    }
    std::ifstream in(dir / name, std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing seed; LOBBY_REWRITE_SEEDS=1 writes it";
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ToHex(file), ToHex(seed.input));
  }
}

}  // namespace
