// Fuzz target of the lobby datagram and reliable delivery. An input is a
// first byte (bits 0-1: how the transport takes sends: whole, would-block,
// short; bits 2-4: reliable messages the session queues first; bits 5-7:
// plain ones), then records of one byte of clock advance (ms), a big-endian
// u16 length and that many bytes: a datagram received from the peer. Each
// is fed to a fresh session through its poll, with the test clock moving,
// so that the receive checks, acceptance, holding, in-order delivery,
// acknowledgements and retransmission run. Checked per input: every message
// handed over lies inside its datagram with a zero after it; reliable
// datagrams are delivered in sequence order and none twice; after the
// session gives its packets back every buffer is in its class. Seeds: made
// by the lobby tests' codec (LobbyFuzzSeeds). Each input runs four times,
// once in each login state, through the dispatcher with every handler slot
// installed; a handler checks that what it is handed lies inside the
// message, and reads all of it.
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
LobbyHeap* g_fresh;
LobbySession* g_session;
uint32_t g_now;

struct Feed {
  const uint8_t* data = nullptr;
  int length = -1;  // -1: nothing waits
  int send_mode = 0;
  // Delivery record.
  uint32_t poll = 0;
  bool delivered_any = false;
  uint32_t last_sequence = 0;
  uint32_t last_poll = 0;
  uint32_t epoch = 0;
} g_feed;

uint32_t Now() { return g_now; }

int Send(void*, const uint8_t*, int length, uint32_t, uint16_t) {
  if (g_feed.send_mode == 1) return LOBBY_SEND_WOULD_BLOCK;
  if (g_feed.send_mode == 2) return length - 1;
  return length;
}
int Pending(void*) { return g_feed.length >= 0 ? 1 : 0; }
int Receive(void*, uint8_t* buffer, int capacity, uint32_t* address, uint16_t* port) {
  if (g_feed.length < 0) return -1;
  const int n = g_feed.length < capacity ? g_feed.length : capacity;
  if (n > 0) std::memcpy(buffer, g_feed.data, static_cast<size_t>(n));
  g_feed.length = -1;
  *address = kPeer;
  *port = kPeerPort;
  return n;
}

void Hook(LobbySession* s, void*, uint8_t* m, int length) {
  Check(length >= LOBBY_HEADER_SIZE && length == Msg_Length(m) && m[length] == 0);
  Check(m >= s->heap->bytes && m + length < s->heap->bytes + LOBBY_HEAP_SIZE);
  if (!(Msg_Flags(m) & LOBBY_FLAG_RELIABLE)) return;
  // A datagram's reliable messages all go in one poll; a number once
  // delivered never comes again, and numbers only grow, until a new peer
  // (the login's game server) starts the numbering again.
  if (s->peer_epoch != g_feed.epoch) g_feed.delivered_any = false;
  g_feed.epoch = s->peer_epoch;
  const uint32_t sequence = s->dispatching_sequence;
  if (g_feed.delivered_any) {
    Check(sequence >= g_feed.last_sequence);
    Check(sequence != g_feed.last_sequence || g_feed.last_poll == g_feed.poll);
  }
  g_feed.delivered_any = true;
  g_feed.last_sequence = sequence;
  g_feed.last_poll = g_feed.poll;
}

// Every handler slot: what it is handed lies inside the message being
// dispatched (or is the login's own 8-byte pair), and it reads all of it.
uint8_t* g_messageStart;
uint8_t* g_messageEnd;
uint32_t g_sum;

void AnyHandler(const LobbyEvent* e, uint8_t* payload) {
  const bool inMessage = payload >= g_messageStart && payload + e->length <= g_messageEnd;
  Check(inMessage || e->length == 8);
  for (int i = 0; i < e->length; ++i) g_sum += payload[i];
}

void DispatchHook(LobbySession* s, void*, uint8_t* m, int length) {
  Hook(s, nullptr, m, length);
  g_messageStart = m + LOBBY_HEADER_SIZE;
  g_messageEnd = m + length;
  SessionDispatch(s, m, length);
}

void Queue(LobbySession* s, uint16_t flags, int n) {
  LobbyPacket* p = Session_NewPacket(s, 4);
  if (p == nullptr) return;
  Lobby_WriteBE32(Packet_Reserve(p, 4), static_cast<uint32_t>(n));
  if (SessionSend(s, p, flags, 4, 15, 0) != 0) Session_FreePacket(s, p);
}

void Poll(LobbySession* s) {
  ++g_feed.poll;
  LobbyEngine_Poll(s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // One session, opened once; its heap (links included: the area never
  // moves) is copied back before every input.
  g_heap = LobbyHeap_New();
  Clock_SetSource(Now);
  g_now = 1000;
  LobbyTransport t{nullptr, Send, Pending, Receive};
  const char* const options[] = {"MAX_RETRIES", "2", nullptr};
  Check(LobbyEngine_Open(g_heap, "127.0.0.1", 100, options, &t, &g_session) == 0);
  SessionSetPeer(g_session, kPeer, kPeerPort);
  LobbyEngine_SetMessageHook(g_session, DispatchHook, nullptr);
  for (int slot = 0; slot < LOBBY_HANDLER_SLOTS; ++slot) LobbyEngine_SetHandler(g_session, slot, AnyHandler);
  g_fresh = new LobbyHeap(*g_heap);
  return 0;
}

namespace {

// One run of the input in a login state (0 idle, 1 login sent, 2 granted,
// 3 connect sent).
void RunInState(const uint8_t* data, size_t size, uint32_t state) {
  std::memcpy(g_heap->bytes, g_fresh->bytes, sizeof g_heap->bytes);
  LobbySession* s = g_session;
  g_feed = Feed{};
  g_feed.send_mode = data[0] & 3;
  g_feed.epoch = s->peer_epoch;
  g_now = 1000;
  s->login_state = state;
  s->login_timer_base = g_now;
  s->login_timeout = 5088;
  std::memcpy(s->user_name, "ann", 4);
  std::memset(s->password, 0, sizeof s->password);
  if (state == 1) std::memcpy(s->password, "pw", 2);
  s->game_server_address = kPeer;
  s->game_server_port = kPeerPort;
  for (int i = 0; i < ((data[0] >> 2) & 7); ++i) Queue(s, 0xA000, i);
  for (int i = 0; i < (data[0] >> 5); ++i) Queue(s, 0x2000, i);

  size_t at = 1;
  while (at + 3 <= size) {
    g_now += data[at];
    const int length = Lobby_ReadBE16(data + at + 1);
    at += 3;
    const int n = static_cast<size_t>(length) <= size - at ? length : static_cast<int>(size - at);
    g_feed.data = data + at;
    g_feed.length = n;
    at += static_cast<size_t>(n);
    Poll(s);
    Poll(s);
  }
  // Time passes: acknowledgements go out, retransmissions and the login run out.
  for (int i = 0; i < 12; ++i) {
    g_now += 500;
    Poll(s);
  }
  Session_ReleasePackets(s);
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) Check(s->pool->free[c].count == s->pool->stats.made[c]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  for (uint32_t state = 0; state < 4; ++state) RunInState(data, size, state);
  return 0;
}
