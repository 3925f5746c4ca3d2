// The lobbydatagram fuzz target's seeds are made by the library's own codec:
// this test makes them and compares them with fuzz/corpus/lobbydatagram/.
// Run with LOBBY_REWRITE_SEEDS=1 to write them after a change of format.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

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
