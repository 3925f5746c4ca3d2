// Fuzz target of our lobby server's receive path, in-process on a test
// clock. An input is a first byte (bit 0: the server challenges logins;
// bit 1: a second user), then records of a selector byte (bit 0: user B's
// address instead of A's; bit 1: the lobby port instead of the game port;
// bit 2: a third client's port, not logged in; bits 3-7: the clock moves
// that many times 20 ms), a big-endian u16 length and that many bytes: a
// datagram from that client. Users A (and B) are connected at the start as
// if they had logged in, so their game-side sessions take reliable numbers
// from 0. After every datagram the server steps and its tables must agree
// with each other and stay within their limits; at the end the clock passes
// the silence limit and every user, lobby membership and room must be gone.
// Seeds: made by the lobby tests (LobbyFuzzSeeds.ServerCorpus).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lobby/lobby.h"
#include "lobbyserver.h"

namespace {

constexpr uint32_t kLoopback = 0x0100007Fu;
constexpr uint16_t kPortA = 40001, kPortB = 40002, kPortStranger = 40003;

uint32_t g_now;
uint32_t Now() { return g_now; }

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  g_now = 1000;
  Clock_SetSource(Now);
  LobbyServerConfig config;
  config.use_sockets = false;
  config.lobby_port = 9090;
  config.game_port = 9091;
  config.accounts = {{"A", "apw"}, {"B", "bpw"}};
  config.challenge = (data[0] & 1) != 0;
  config.seed = 1;
  config.log = [](const std::string&) {};
  std::string error;
  LobbyServer* server = LobbyServer_Start(config, &error);
  Check(server != nullptr);
  Check(LobbyServer_AddUser(server, "A", kLoopback, kPortA, 256) != 0);
  if (data[0] & 2) Check(LobbyServer_AddUser(server, "B", kLoopback, kPortB, 16) != 0);

  size_t at = 1;
  while (at + 3 <= size) {
    const uint8_t selector = data[at];
    const size_t length = (static_cast<size_t>(data[at + 1]) << 8) | data[at + 2];
    at += 3;
    const size_t n = length < size - at ? length : size - at;
    const uint16_t port = (selector & 4) ? kPortStranger : (selector & 1) ? kPortB : kPortA;
    const LobbyServerSide side = (selector & 2) ? LOBBYSERVER_LOBBY : LOBBYSERVER_GAME;
    // An exact copy, so that a read past the datagram is seen.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(n ? n : 1));
    for (size_t i = 0; i < n; ++i) copy[i] = data[at + i];
    LobbyServer_Receive(server, side, kLoopback, port, copy, static_cast<int>(n));
    std::free(copy);
    at += n;
    g_now += static_cast<uint32_t>(selector >> 3) * 20;
    LobbyServer_Step(server);
    Check(LobbyServer_CheckTables(server).empty());
  }

  // Everyone falls silent: in the end nobody is left anywhere.
  for (int i = 0; i < 4; ++i) {
    g_now += 31000;
    LobbyServer_Step(server);
  }
  const LobbyServerCounts c = LobbyServer_Counts(server);
  Check(c.users == 0 && c.lobby_members == 0 && c.rooms == 0 && c.room_members == 0 && c.connections == 0);
  Check(LobbyServer_CheckTables(server).empty());
  LobbyServer_Stop(server);
  Clock_SetSource(nullptr);
  return 0;
}
