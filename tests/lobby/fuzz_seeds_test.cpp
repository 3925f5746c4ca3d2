// The lobbydatagram fuzz target's seeds are made by the library's own codec:
// this test makes them and compares them with fuzz/corpus/lobbydatagram/.
// Run with LOBBY_REWRITE_SEEDS=1 to write them after a change of format.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "lobby/lobby_cipher.h"
#include "lobby_test_util.h"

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
