// The lobby library, one core: the pool, the datagram codec, the session
// poll, the dispatcher, the cipher, the request builders and our lobby
// server's answer to the lobby list. Each figure's bound is in its name's
// comment; the library's closing notes (docs/formats/lobby.md) quote them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "lobby/lobby.h"
#include "lobby/lobby_cipher.h"
#include "lobby/lobby_local.h"
#include "lobbyserver.h"

namespace {

int SendAll(void*, const uint8_t*, int length, uint32_t, uint16_t) { return length; }
int NothingPending(void*) { return 0; }
int NothingToReceive(void*, uint8_t*, int, uint32_t*, uint16_t*) { return -1; }

constexpr uint32_t kPeer = 0x0100007Fu;

// A session over a heap of its own, on a transport that takes every send.
struct BenchSession {
  LobbyHeap* heap = LobbyHeap_New();
  LobbySession* session = nullptr;
  explicit BenchSession(const LobbyTransport& t) {
    LobbyEngine_Open(heap, "127.0.0.1", 100, nullptr, &t, &session);
    SessionSetPeer(session, kPeer, 9090);
  }
  BenchSession() : BenchSession(LobbyTransport{nullptr, SendAll, NothingPending, NothingToReceive}) {}
  ~BenchSession() {
    LobbyEngine_Close(session);
    LobbyHeap_Delete(heap);
  }
};

// Three messages filling an 896-byte datagram, in host order.
void FillThree(LobbyPacket* p) {
  const int payloads[3] = {300, 300, 876 - 300 - 300 - 32};
  const uint16_t flags[3] = {0xA800, 0xA000, 0x2000};
  for (int i = 0; i < 3; ++i) {
    uint8_t* h = Packet_Reserve(p, LOBBY_HEADER_SIZE);
    std::memset(h, 0, LOBBY_HEADER_SIZE);
    Msg_SetFlagsLength(h, flags[i], LOBBY_HEADER_SIZE + payloads[i]);
    h[LOBBY_HDR_COMMAND] = 15;
    Lobby_Store32(h + LOBBY_HDR_CONNECTION, 0x00010800);
    Lobby_Store32(h + LOBBY_HDR_SEQUENCE, static_cast<uint32_t>(i));
    std::memset(Packet_Reserve(p, payloads[i]), 'x', static_cast<size_t>(payloads[i]));
  }
}

// <= 50 ns
void BM_PoolAllocFree(benchmark::State& state) {
  BenchSession b;
  for (auto _ : state) {
    LobbyPacket* p;
    BufferPool_Alloc(b.session->pool, 100, true, true, &p);
    benchmark::DoNotOptimize(p);
    BufferPool_Free(b.session->pool, p);
  }
}
BENCHMARK(BM_PoolAllocFree);

// <= 0.5 us: the headers of a three-message 896-byte datagram to the wire,
// and its trailer.
void BM_HeadersToWire(benchmark::State& state) {
  BenchSession b;
  LobbyPacket* p = Session_NewReceiveBuffer(b.session);
  FillThree(p);
  const uint16_t length = p->length;
  std::vector<uint8_t> host(Packet_Data(p), Packet_Data(p) + length);
  for (auto _ : state) {
    std::memcpy(Packet_Data(p), host.data(), 48);  // the headers back in host order
    std::memcpy(Packet_Data(p) + 316, host.data() + 316, 16);
    std::memcpy(Packet_Data(p) + 632, host.data() + 632, 16);
    p->length = length;
    Packet_ClearFlag(p, LOBBY_PKT_WIRE);
    Packet_HeadersToWire(p);
    benchmark::DoNotOptimize(Packet_Data(p));
  }
  if (p->length != LOBBY_DATAGRAM_MAX) state.SkipWithError("the datagram is not 896 bytes");
  Session_FreePacket(b.session, p);
}
BENCHMARK(BM_HeadersToWire);

// <= 1 us: the receive checks of the same datagram and the walk over its
// messages.
void BM_CheckAndWalk(benchmark::State& state) {
  BenchSession b;
  LobbyPacket* p = Session_NewReceiveBuffer(b.session);
  FillThree(p);
  Packet_HeadersToWire(p);
  std::vector<uint8_t> wire(Packet_Data(p), Packet_Data(p) + p->length);
  Session_FreePacket(b.session, p);
  LobbyPacket* in = Session_NewReceiveBuffer(b.session);
  for (auto _ : state) {
    std::memcpy(Packet_Data(in), wire.data(), wire.size());
    int r = Session_CheckReceived(b.session, in, static_cast<int>(wire.size()), kPeer, 9090);
    int walked = 0;
    for (uint8_t* m = Packet_Data(in); r == 0 && m != nullptr; m = Packet_NextMessage(in, m)) ++walked;
    benchmark::DoNotOptimize(walked);
  }
  Session_FreePacket(b.session, in);
}
BENCHMARK(BM_CheckAndWalk);

// A session on a loopback socket of its own.
struct SocketSession {
  LobbyHeap* heap = LobbyHeap_New();
  LobbySession* session = nullptr;
  SocketSession() {
    const char* const options[] = {"LOCAL_PORT", "0", nullptr};
    LobbyEngine_Open(heap, "127.0.0.1", 100, options, nullptr, &session);
  }
  ~SocketSession() {
    LobbyEngine_Close(session);
    LobbyHeap_Delete(heap);
  }
};

void QueuePlain(LobbySession* s, int n) {
  LobbyPacket* p = Session_NewPacket(s, 100);
  std::memset(Packet_Reserve(p, 100), n, 100);
  SessionSend(s, p, 0x2000, 100, 15, 0);
}

// <= 2 us: nothing queued, nothing to read.
void BM_PollIdle(benchmark::State& state) {
  SocketSession a;
  SessionSetPeer(a.session, kPeer, 9);
  for (auto _ : state) benchmark::DoNotOptimize(LobbyEngine_Poll(a.session));
}
BENCHMARK(BM_PollIdle);

// <= 10 us: a poll that bundles three queued messages into one datagram,
// sends it, and receives one datagram from the peer.
void BM_PollSendAndReceive(benchmark::State& state) {
  SocketSession a, b;
  SessionSetPeer(a.session, kPeer, LobbyEngine_LocalPort(b.session));
  SessionSetPeer(b.session, kPeer, LobbyEngine_LocalPort(a.session));
  uint32_t now = 1000;
  Clock_SetSource(+[]() -> uint32_t { return 0; });
  LobbyPacket* in = Session_NewReceiveBuffer(b.session);
  FillThree(in);
  Packet_HeadersToWire(in);
  uint8_t drain[LOBBY_DATAGRAM_MAX];
  for (auto _ : state) {
    state.PauseTiming();
    static uint32_t s_now;
    s_now = (now += 100);
    Clock_SetSource(+[]() -> uint32_t { return s_now; });
    for (int i = 0; i < 3; ++i) QueuePlain(a.session, i);
    // A datagram from the peer waits at A's socket.
    a.session->highest_unreliable_seen = 0;
    SocketShim_SendTo(b.session->send_socket, Packet_Data(in), in->length, kPeer, LobbyEngine_LocalPort(a.session));
    state.ResumeTiming();
    LobbyEngine_Poll(a.session);
    state.PauseTiming();
    uint32_t address;
    uint16_t port;
    while (SocketShim_RecvFrom(b.session->receive_socket, drain, sizeof drain, &address, &port) >= 0) {
    }
    state.ResumeTiming();
  }
  Clock_SetSource(nullptr);
  LobbyStats st;
  LobbyEngine_GetStats(a.session, &st);
  if (st.datagrams_received != st.datagrams_sent || st.datagrams_dropped != 0)
    state.SkipWithError("every poll should send one datagram and receive one");
  Session_FreePacket(b.session, in);
}
BENCHMARK(BM_PollSendAndReceive);

// <= 5 us: a 64-entry lobby-list reply dispatched: its conversion and the
// handler (which reads every entry).
uint32_t g_listSum;
void OnList(const LobbyEvent* e, uint8_t* payload) {
  const uint32_t count = Lobby_Load32(payload + 8);
  for (uint32_t i = 0; i < count && 12 + (i + 1) * 36 <= e->length; ++i)
    g_listSum += Lobby_Load32(payload + 12 + i * 36 + 32) + Lobby_Load32(payload + 12 + i * 36 + 16);
}

void BM_DispatchLobbyList(benchmark::State& state) {
  BenchSession b;
  LobbyEngine_SetHandler(b.session, 49, OnList);
  // The reply in its three parts (24, 24 and 16 entries: 876 payload bytes
  // fill a message), each a 12-byte head and 36-byte records.
  std::vector<std::vector<uint8_t>> parts;
  int entry = 0;
  for (int count : {24, 24, 16}) {
    std::vector<uint8_t> m(16 + 12 + static_cast<size_t>(count) * 36 + 1, 0);
    const int length = static_cast<int>(m.size()) - 1;
    Msg_SetFlagsLength(m.data(), 0x1000, length);  // parts: the single flag clear
    m[LOBBY_HDR_TAG] = static_cast<uint8_t>(parts.size() < 2 ? 2 - parts.size() : 0);
    m[LOBBY_HDR_COMMAND] = LOBBY_CMD_REPLY;
    uint8_t* p = m.data() + 16;
    Lobby_WriteBE32(p, 72);
    Lobby_WriteBE32(p + 8, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i, ++entry) {
      std::memcpy(p + 12 + i * 36, "Rookie Park", 11);
      Lobby_WriteBE32(p + 12 + i * 36 + 16, static_cast<uint32_t>(entry));
      Lobby_WriteBE32(p + 12 + i * 36 + 32, static_cast<uint32_t>(1000 + entry));
    }
    parts.push_back(m);
  }
  std::vector<std::vector<uint8_t>> work = parts;
  for (auto _ : state) {
    for (size_t i = 0; i < parts.size(); ++i) {
      std::memcpy(work[i].data(), parts[i].data(), parts[i].size());  // back in network order
      SessionDispatch(b.session, work[i].data(), static_cast<int>(parts[i].size()) - 1);
    }
    benchmark::DoNotOptimize(g_listSum);
  }
  if (g_listSum == 0) state.SkipWithError("the handler saw no entry");
}
BENCHMARK(BM_DispatchLobbyList);

// <= 25 us: Blowfish over 320 bytes with its key schedule.
void BM_Blowfish320(benchmark::State& state) {
  uint8_t grant[320] = {};
  const uint8_t key[] = "kD4vQ9mZt";
  for (auto _ : state) {
    Blowfish_Decipher(grant, key, sizeof grant, 9);
    benchmark::DoNotOptimize(grant);
  }
}
BENCHMARK(BM_Blowfish320);

// <= 2 us: SHA-1 of 168 bytes (a 40-byte password and a 128-byte nonce).
void BM_Sha1Of168(benchmark::State& state) {
  uint8_t text[168] = {};
  uint8_t digest[LOBBY_SHA1_SIZE];
  for (auto _ : state) {
    Sha1_Digest(text, sizeof text, digest);
    benchmark::DoNotOptimize(digest);
  }
}
BENCHMARK(BM_Sha1Of168);

// <= 1 us each: a request builder from its call to the packet queued (the
// packet then given back): a lobby join, and a reliable data message of 20
// bytes, the match link's carrier.
void BM_BuilderJoinLobby(benchmark::State& state) {
  const char* const options[] = {"LOCAL_PORT", "0", nullptr};
  SessionOpen("127.0.0.1", 100, options);
  LobbySession* s = Lobby_GetSession(1);
  SessionSetPeer(s, kPeer, 9090);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lobby_JoinLobby(1, 7, OnList));
    Session_ReleasePackets(s);
  }
  SessionClose(1);
}
BENCHMARK(BM_BuilderJoinLobby);

void BM_BuilderSendData(benchmark::State& state) {
  const char* const options[] = {"LOCAL_PORT", "0", nullptr};
  SessionOpen("127.0.0.1", 100, options);
  LobbySession* s = Lobby_GetSession(1);
  SessionSetPeer(s, kPeer, 9090);
  uint8_t record[20] = {1, 2, 3};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lobby_SendData(1, LOBBY_FLAG_RELIABLE, record, sizeof record));
    Session_ReleasePackets(s);
  }
  SessionClose(1);
}
BENCHMARK(BM_BuilderSendData);

// <= 20 us: our server's answer to one "STAT" list query over 64 lobbies, in
// process: the request checked, the 64 records built and the reply's three
// parts queued in the asking user's session (then given back), its log
// line included.
void BM_ServerLobbyList(benchmark::State& state) {
  LobbyServerConfig c;
  c.use_sockets = false;
  for (int i = 0; i < 64; ++i) c.lobbies.push_back("Rookie " + std::to_string(i));
  c.log = [](const std::string&) {};
  std::string error;
  LobbyServer* server = LobbyServer_Start(c, &error);
  const uint32_t user = LobbyServer_AddUser(server, "A", kPeer, 40001, 256);
  const uint8_t query[] = {0, 0, 0, 64, 1, 0, 0, 0, 'S', 'T', 'A', 'T', 33, 0x40, 0, 0, 0, 0x40, 0, 0, 0};
  for (auto _ : state) {
    LobbyServer_Request(server, user, 0xB000, LOBBY_CMD_LIST, 0, query, sizeof query);
    LobbyServer_DropQueued(server, user);
  }
  LobbyServer_Stop(server);
}
BENCHMARK(BM_ServerLobbyList);

}  // namespace
