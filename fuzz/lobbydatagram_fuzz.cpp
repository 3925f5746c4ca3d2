// Fuzz target of the lobby datagram: the input is one datagram received from
// the session's peer. It goes through the receive checks (length, trailer,
// the message walk with the headers converted to host order); a kept
// datagram's messages are walked as the session walks them, and each must
// lie inside the datagram with a zero after it. Every buffer goes back to
// the pool. Seeds: written by the lobby tests' codec (LobbyFuzzSeeds).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lobby/lobby.h"
#include "lobby/lobby_local.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr uint32_t kPeer = 0x0100007Fu;
constexpr uint16_t kPeerPort = 9090;

LobbyHeap* g_heap;
LobbySession* g_session;

int Send(void*, const uint8_t*, int length, uint32_t, uint16_t) { return length; }
int Pending(void*) { return 0; }
int Receive(void*, uint8_t*, int, uint32_t*, uint16_t*) { return -1; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_heap = LobbyHeap_New();
  LobbyTransport t{nullptr, Send, Pending, Receive};
  if (LobbyEngine_Open(g_heap, "127.0.0.1", 100, nullptr, &t, &g_session) != 0) std::abort();
  SessionSetPeer(g_session, kPeer, kPeerPort);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LobbyPacket* p = Session_NewReceiveBuffer(g_session);
  Check(p != nullptr);
  // A receive takes at most the buffer; a longer datagram arrives cut.
  const int n = size < LOBBY_DATAGRAM_MAX ? static_cast<int>(size) : LOBBY_DATAGRAM_MAX;
  if (n > 0) std::memcpy(Packet_Data(p), data, static_cast<size_t>(n));
  if (Session_CheckReceived(g_session, p, n, kPeer, kPeerPort) == 0) {
    Check(p->length == n - LOBBY_TRAILER_SIZE);
    const uint8_t* end = Packet_Data(p) + p->length;
    int walked = 0;
    for (uint8_t* m = Packet_Data(p); m != nullptr; m = Packet_NextMessage(p, m)) {
      Check(Msg_Length(m) >= LOBBY_HEADER_SIZE && m + Msg_Length(m) <= end);
      walked += Msg_Length(m);
    }
    Check(walked == p->length);
    Check(*end == 0);
  }
  Session_FreePacket(g_session, p);
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) Check(g_session->pool->free[c].count == g_session->pool->stats.made[c]);
  return 0;
}
