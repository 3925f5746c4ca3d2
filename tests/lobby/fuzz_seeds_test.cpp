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

std::map<std::string, Bytes> MakeSeeds(LobbySession* s) {
  std::map<std::string, Bytes> seeds;
  seeds["one_message.bin"] = Datagram(s, {{0xB000, 5, 3, 0x000107D0, 7, 0, {'a', 'b', 'c', 'd'}}});
  seeds["bundle_of_three.bin"] = Datagram(s, {{0xE800, 0, 15, 1, 1, 9, {0xAA, 0xBB}},
                                              {0xA000, 2, 16, 1, 0, 0, {}},
                                              {0x2400, 0, 15, 1, 4, 0, {'h', 'i'}}});
  seeds["ack_only.bin"] = Datagram(s, {{0x6000, 0, 0, 1, 0, 3, {}}});
  Bytes bad = seeds["one_message.bin"];
  bad[1] = 0x0F;  // a length of 15
  seeds["length_15.bin"] = bad;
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
