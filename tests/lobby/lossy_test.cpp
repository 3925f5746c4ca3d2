// Two sessions through the lossy proxy on loopback, on the real clock:
// numbered reliable messages each way arrive exactly once and in order,
// plain ones never out of order; with the default max retries a session
// on a link that falls silent ends with code 300.
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "lobby_test_util.h"
#include "udpproxy.h"

namespace {

constexpr int kReliableCommand = 15;
constexpr int kPlainCommand = 20;

struct Side {
  EngineSession e;
  std::vector<uint32_t> reliable, plain;  // numbers received
  uint32_t nextReliable = 0, nextPlain = 0;
  uint32_t latencyLow = 0xFFFFFFFFu, latencyHigh = 0;
  int result = 0;
  explicit Side(const char* const* options) : e(options) {
    LobbyEngine_SetMessageHook(e.session, Hook, this);
  }
  static void Hook(LobbySession*, void* context, uint8_t* m, int length) {
    auto* self = static_cast<Side*>(context);
    if (length != 20) return;
    const uint32_t n = Lobby_ReadBE32(m + 16);
    (Msg_Command(m) == kReliableCommand ? self->reliable : self->plain).push_back(n);
  }
  bool Queue(int command, uint16_t flags, uint32_t n) {
    LobbyPacket* p = Session_NewPacket(e.session, 4);
    if (p == nullptr) return false;
    Lobby_WriteBE32(Packet_Reserve(p, 4), n);
    return SessionSend(e.session, p, flags, 4, command, 0) == 0;
  }
  // Queues what the pool allows, keeping buffers for what arrives: reliable
  // messages first, so that they bundle, then plain ones.
  void Feed(uint32_t count) {
    for (int i = 0; i < 24 && List_Count(&e.session->pool->free[0]) > 50; ++i)
      if (nextReliable < count && Queue(kReliableCommand, 0xA000, nextReliable)) ++nextReliable;
    for (int i = 0; i < 24 && List_Count(&e.session->pool->free[0]) > 50; ++i)
      if (nextPlain < count && Queue(kPlainCommand, 0x2000, nextPlain)) ++nextPlain;
  }
  // Polls until nothing moves, as the online session does each frame.
  void Pump() {
    LobbyStats before, after;
    LobbyEngine_GetStats(e.session, &before);
    for (int i = 0; i < 50 && result == 0; ++i) {
      result = LobbyEngine_Poll(e.session);
      LobbyEngine_GetStats(e.session, &after);
      if (after.datagrams_received == before.datagrams_received && after.datagrams_sent == before.datagrams_sent) break;
      before = after;
    }
    const uint32_t l = LobbyEngine_Latency(e.session);
    latencyLow = std::min(latencyLow, l);
    latencyHigh = std::max(latencyHigh, l);
  }
  // Everything queued has left (an acknowledgement may still be on its way).
  bool Sent() const { return List_Count(&e.session->send_queue->list) == 0; }
};

struct LossyRun {
  std::unique_ptr<Side> a, b;
  UdpProxy* proxy = nullptr;
  // A link that goes silent both ways from silenceFromMs on (0: never).
  explicit LossyRun(const char* retries, uint64_t seed, uint32_t silenceFromMs = 0) {
    const char* const options[] = {"LOCAL_PORT", "0", "MAX_RETRIES", retries, nullptr};
    a = std::make_unique<Side>(options);
    b = std::make_unique<Side>(options);
    UdpProxyConfig c;
    c.routes.push_back(UdpProxyRoute{0, kLoopback, LobbyEngine_LocalPort(b->e.session)});
    UdpProxyFaults f;
    f.loss = 0.20;
    f.duplicate = 0.05;
    f.reorder = 0.10;
    f.reorder_depth = 2;
    f.delay_ms = 20;
    f.jitter_ms = 40;
    if (silenceFromMs != 0) f.silences.push_back(UdpProxySilence{silenceFromMs, 600000});
    c.up = f;
    c.down = f;
    c.seed = seed;
    std::string error;
    proxy = UdpProxy_Start(c, &error);
    EXPECT_NE(proxy, nullptr) << error;
    SessionSetPeer(a->e.session, kLoopback, UdpProxy_ListenPort(proxy, 0));
  }
  ~LossyRun() { UdpProxy_Stop(proxy); }

  // Runs until both sides have every reliable message and have sent every
  // plain one, a side fails, or the time is up; true when done.
  bool Run(uint32_t count, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    bool peerKnown = false;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
      if (!peerKnown) {
        // B answers the proxy's upstream port once A's first datagram made it.
        const uint16_t up = UdpProxy_UpstreamPort(proxy, 0, LobbyEngine_LocalPort(a->e.session));
        if (up != 0) {
          SessionSetPeer(b->e.session, kLoopback, up);
          peerKnown = true;
        }
      }
      a->Feed(count);
      if (peerKnown) b->Feed(count);
      a->Pump();
      b->Pump();
      if (a->result != 0 || b->result != 0) return false;
      if (a->reliable.size() == count && b->reliable.size() == count && a->nextPlain == count &&
          b->nextPlain == count && a->Sent() && b->Sent())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (Side* s : {a.get(), b.get()}) {
      LobbySession* x = s->e.session;
      std::printf("queue %d unacked %d held %d expected %u nextseq %u free %d %d %d latency %u recv %zu\n",
                  List_Count(&x->send_queue->list), List_Count(&x->reliable_out->unacked),
                  List_Count(&x->reliable_in->held), x->reliable_in->next_expected, x->reliable_out->next_sequence,
                  List_Count(&x->pool->free[0]), List_Count(&x->pool->free[1]), List_Count(&x->pool->free[2]),
                  x->latency, s->reliable.size());
      LobbyStats st;
      LobbyEngine_GetStats(x, &st);
      std::printf("sent %u recv %u dropped %u short %u retrans %u deferred %u\n", st.datagrams_sent, st.datagrams_received,
                  st.datagrams_dropped, st.receive_shortages, st.retransmissions, st.sends_deferred);
    }
    std::printf("%s", UdpProxy_Summary(proxy).c_str());
    return false;
  }
};

void ExpectExactlyOnceInOrder(const std::vector<uint32_t>& got, uint32_t count) {
  ASSERT_EQ(got.size(), count);
  for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(got[i], i);
}

// Plain messages: never out of order (a duplicate may repeat one).
uint32_t ExpectNonDecreasing(const std::vector<uint32_t>& got) {
  uint32_t distinct = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(got[i], got[i - 1]);
    }
    if (i == 0 || got[i] != got[i - 1]) ++distinct;
  }
  return distinct;
}

TEST(LobbyLossy, EveryReliableMessageOnceAndInOrder) {
  constexpr uint32_t kCount = 2000;
  LossyRun run("24", 11);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(run.Run(kCount, 20.0)) << "a: " << run.a->reliable.size() << " b: " << run.b->reliable.size()
                                     << " results " << run.a->result << " " << run.b->result << " error "
                                     << LobbyLastError;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ExpectExactlyOnceInOrder(run.a->reliable, kCount);
  ExpectExactlyOnceInOrder(run.b->reliable, kCount);
  const uint32_t plainA = ExpectNonDecreasing(run.a->plain);
  const uint32_t plainB = ExpectNonDecreasing(run.b->plain);
  // At close every buffer is back in its class.
  for (Side* s : {run.a.get(), run.b.get()}) {
    Session_ReleasePackets(s->e.session);
    EXPECT_TRUE(PoolWhole(s->e.session));
  }
  for (Side* s : {run.a.get(), run.b.get()}) {
    LobbyStats st;
    LobbyEngine_GetStats(s->e.session, &st);
    std::printf("%s: %u datagrams sent, %u received, %u retransmissions, %u held at most, latency %u-%u ms, "
                "heap %u of 52000 bytes\n",
                s == run.a.get() ? "a" : "b", st.datagrams_sent, st.datagrams_received, st.retransmissions,
                st.held_high_water, s->latencyLow, s->latencyHigh, st.heap_high_water);
    EXPECT_LE(st.heap_high_water, 52000u);
  }
  std::printf("plain messages: %u of %u reached a, %u of %u reached b; %.1f s\n", plainA, kCount, plainB, kCount,
              seconds);
  std::printf("%s", UdpProxy_Summary(run.proxy).c_str());
}

// Loss alone ends a session only when one message happens to lose every try,
// which depends on timing; a link that falls silent after a second of lossy
// traffic always runs a message out of tries.
TEST(LobbyLossy, TheDefaultRetriesEndASession) {
  LossyRun run("4", 12, 1000);
  EXPECT_FALSE(run.Run(2000, 20.0));
  EXPECT_TRUE(run.a->result == LOBBY_POLL_FAILED || run.b->result == LOBBY_POLL_FAILED);
  EXPECT_EQ(LobbyLastError, 300);
}

}  // namespace
