// Reliable delivery and the session poll on the test clock: bundling,
// acknowledgements, ordering, pacing, the window, retransmission times, the
// latency estimate and the closing codes. Two sessions talk over loopback
// sockets, or one session talks to datagrams the test writes and reads.
#include <cstring>
#include <string>

#include "lobby_test_util.h"

namespace {

struct Received {
  uint16_t flags;
  uint8_t command;
  uint32_t sequence;
  std::string payload;
};

struct Inbox {
  std::vector<Received> messages;
  static void Hook(LobbySession*, void* context, uint8_t* m, int length) {
    auto* self = static_cast<Inbox*>(context);
    EXPECT_EQ(Msg_Length(m), length);
    EXPECT_EQ(m[length], 0);  // the zero after the payload
    self->messages.push_back(Received{Msg_Flags(m), Msg_Command(m), Msg_Sequence(m),
                                      std::string(reinterpret_cast<char*>(m) + 16, static_cast<size_t>(length - 16))});
  }
  std::vector<std::string> Payloads() const {
    std::vector<std::string> out;
    for (const Received& r : messages) out.push_back(r.payload);
    return out;
  }
};

void Queue(LobbySession* s, uint16_t flags, int command, const std::string& payload) {
  LobbyPacket* p = Session_NewPacket(s, static_cast<int>(payload.size()));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(Packet_Append(p, payload.data(), static_cast<int>(payload.size())), 0);
  ASSERT_EQ(SessionSend(s, p, flags, static_cast<int>(payload.size()), command, 0), 0);
}

LobbyStats Stats(const LobbySession* s) {
  LobbyStats st;
  LobbyEngine_GetStats(s, &st);
  return st;
}

const char* const kOptions[] = {"LOCAL_PORT", "0", nullptr};

// Two sessions on loopback sockets, each the other's peer.
struct SocketPair {
  EngineSession a{kOptions};
  EngineSession b{kOptions};
  Inbox inA, inB;
  SocketPair() {
    SessionSetPeer(a.session, kLoopback, LobbyEngine_LocalPort(b.session));
    SessionSetPeer(b.session, kLoopback, LobbyEngine_LocalPort(a.session));
    LobbyEngine_SetMessageHook(a.session, Inbox::Hook, &inA);
    LobbyEngine_SetMessageHook(b.session, Inbox::Hook, &inB);
  }
};

// One session whose peer is the test: what it sends is kept, what the test
// writes is received from the peer's address.
struct Scripted {
  MemoryTransport t;
  LobbyTransport hooks = t.Hooks();
  EngineSession e;
  Inbox in;
  explicit Scripted(const char* const* options = nullptr) : e(options, &hooks) {
    SessionSetPeer(e.session, kLoopback, 9090);
    LobbyEngine_SetMessageHook(e.session, Inbox::Hook, &in);
  }
  LobbySession* s() { return e.session; }
  void Receive(const std::vector<Message>& messages) {
    LobbyPacket* p = Build(e.session, messages);
    Packet_HeadersToWire(p);
    t.inbox.emplace_back(Packet_Data(p), Packet_Data(p) + p->length);
    Session_FreePacket(e.session, p);
  }
  // The acknowledgement numbers of the datagrams sent since `from`.
  std::vector<uint32_t> AcksSent(size_t from = 0) const {
    std::vector<uint32_t> acks;
    for (size_t i = from; i < t.sent.size(); ++i)
      if (Lobby_ReadBE16(t.sent[i].data()) & LOBBY_FLAG_ACK) acks.push_back(Lobby_ReadBE32(t.sent[i].data() + 12));
    return acks;
  }
};

Message Reliable(uint32_t sequence, const std::string& text) {
  return Message{0xA000, 0, 15, 1, sequence, 0, Bytes(text.begin(), text.end())};
}

TEST(LobbyReliable, TwoReliableMessagesLeaveAsOneDatagram) {
  TestClock clock;
  SocketPair p;
  Queue(p.a.session, 0xA000, 15, "one");
  Queue(p.a.session, 0xA000, 15, "two");
  ASSERT_EQ(LobbyEngine_Poll(p.a.session), 0);
  ASSERT_EQ(LobbyEngine_Poll(p.b.session), 0);
  EXPECT_EQ(Stats(p.b.session).datagrams_received, 1u);
  ASSERT_EQ(p.inB.Payloads(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(p.inB.messages[0].flags & LOBBY_FLAG_MORE);
  EXPECT_FALSE(p.inB.messages[1].flags & LOBBY_FLAG_MORE);
  EXPECT_EQ(p.inB.messages[0].sequence, 0u);  // the one number, on the first
  EXPECT_EQ(p.a.session->reliable_out->next_sequence, 1u);

  // B acknowledges once, in a datagram of its own; A frees the datagram.
  ASSERT_EQ(LobbyEngine_Poll(p.b.session), 0);
  ASSERT_EQ(LobbyEngine_Poll(p.a.session), 0);
  EXPECT_EQ(Stats(p.a.session).datagrams_received, 1u);
  EXPECT_EQ(List_Count(&p.a.session->reliable_out->unacked), 0);
  EXPECT_EQ(List_Count(&p.b.session->send_queue->list), 0);
  EXPECT_TRUE(p.inA.messages.empty());
  EXPECT_TRUE(PoolWhole(p.a.session));
  EXPECT_TRUE(PoolWhole(p.b.session));
}

TEST(LobbyReliable, AnUnreliableMessageIsNotMergedWithALaterReliableOne) {
  TestClock clock;
  SocketPair p;
  Queue(p.a.session, 0x2000, 20, "plain");
  Queue(p.a.session, 0xA000, 15, "sure");
  LobbyEngine_Poll(p.a.session);
  LobbyEngine_Poll(p.b.session);
  EXPECT_EQ(p.inB.Payloads(), std::vector<std::string>{"plain"});
  LobbyEngine_Poll(p.a.session);  // pacing: 17 ms not yet over
  LobbyEngine_Poll(p.b.session);
  EXPECT_EQ(p.inB.messages.size(), 1u);
  clock.Advance(18);
  LobbyEngine_Poll(p.a.session);
  LobbyEngine_Poll(p.b.session);
  EXPECT_EQ(p.inB.Payloads(), (std::vector<std::string>{"plain", "sure"}));
  EXPECT_EQ(Stats(p.b.session).datagrams_received, 2u);
}

TEST(LobbyReliable, HoldingDuplicatesAndTheHoldBound) {
  TestClock clock;
  Scripted x;
  x.Receive({Reliable(1, "b")});  // ahead of 0: acknowledged, held
  LobbyEngine_Poll(x.s());
  EXPECT_TRUE(x.in.messages.empty());
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.AcksSent(), std::vector<uint32_t>{1});

  x.Receive({Reliable(1, "b")});  // again while held: acknowledged, not kept twice
  LobbyEngine_Poll(x.s());
  x.Receive({Reliable(0, "a")});
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.in.Payloads(), (std::vector<std::string>{"a", "b"}));
  x.Receive({Reliable(0, "a")});  // a duplicate of a delivered one
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.in.messages.size(), 2u);
  for (int i = 0; i < 4; ++i) {
    clock.Advance(20);
    LobbyEngine_Poll(x.s());
  }
  EXPECT_EQ(x.AcksSent(), (std::vector<uint32_t>{1, 1, 0, 0}));

  // 65 above the expected 2: dropped without an acknowledgement.
  const size_t before = x.t.sent.size();
  x.Receive({Reliable(2 + 65, "far")});
  LobbyEngine_Poll(x.s());
  clock.Advance(20);
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.t.sent.size(), before);
  EXPECT_EQ(List_Count(&x.s()->reliable_in->held), 0);
  // Delivered after its resend, once the numbers below it came.
  x.Receive({Reliable(2 + 64, "edge")});
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(List_Count(&x.s()->reliable_in->held), 1);
  for (uint32_t n = 2; n < 2 + 64; ++n) {
    x.Receive({Reliable(n, std::to_string(n))});
    LobbyEngine_Poll(x.s());
  }
  x.Receive({Reliable(2 + 65, "far")});
  LobbyEngine_Poll(x.s());
  ASSERT_EQ(x.in.messages.size(), 2u + 66u);
  EXPECT_EQ(x.in.messages[2 + 64].payload, "edge");
  EXPECT_EQ(x.in.messages.back().payload, "far");
  EXPECT_EQ(x.s()->reliable_in->next_expected, 2u + 66u);
}

TEST(LobbyReliable, RetransmissionTimes) {
  TestClock clock;
  Scripted x;
  Queue(x.s(), 0xA000, 15, std::string(84, 'r'));  // a 100-byte datagram
  const uint32_t t0 = clock.now;
  LobbyEngine_Poll(x.s());
  ASSERT_EQ(x.t.sent.size(), 1u);
  const Bytes first = x.t.sent[0];
  EXPECT_EQ(first.size(), 104u);
  auto pollsAt = [&](uint32_t when) {
    clock.now = when;
    LobbyEngine_Poll(x.s());
    LobbyEngine_Poll(x.s());
    return x.t.sent.size();
  };
  // 36 ms (2 of transmission, 34 of latency) and 17 of slack.
  EXPECT_EQ(pollsAt(t0 + 52), 1u);
  EXPECT_EQ(pollsAt(t0 + 53), 2u);
  EXPECT_EQ(x.t.sent[1], first);  // the same bytes again
  const uint32_t t1 = t0 + 53;
  EXPECT_EQ(pollsAt(t1 + 36 + 216), 2u);
  EXPECT_EQ(pollsAt(t1 + 36 + 217), 3u);
  EXPECT_EQ(Stats(x.s()).retransmissions, 2u);
  // An acknowledgement now: the sample comes from the adjusted time, r = 2
  // and slack 417: adjusted = t2 - 2 x 34 - 417, sample = 10 + 485. An upper
  // bound of the round trip, it lowers an estimate above it...
  const uint32_t t2 = t1 + 36 + 217;
  clock.now = t2 + 10;
  x.s()->latency = 2000;
  x.Receive({{0x6000, 0, 0, 1, 0, 0, {}}});  // acknowledges number 0
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(List_Count(&x.s()->reliable_out->unacked), 0);
  EXPECT_EQ(LobbyEngine_Latency(x.s()), 495u);
  EXPECT_TRUE(PoolWhole(x.s()));

  // ...and never raises one below it.
  x.s()->latency = 34;
  Queue(x.s(), 0xA000, 15, std::string(84, 's'));
  const uint32_t t3 = clock.now + 100;
  pollsAt(t3);
  pollsAt(t3 + 53);
  ASSERT_EQ(x.t.sent.size(), 5u);
  clock.now = t3 + 53 + 10;
  x.Receive({{0x6000, 0, 0, 1, 0, 1, {}}});  // acknowledges number 1
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(List_Count(&x.s()->reliable_out->unacked), 0);
  EXPECT_EQ(LobbyEngine_Latency(x.s()), 34u);
  // A datagram sent once sets it, as it comes.
  Queue(x.s(), 0xA000, 15, "once");
  pollsAt(clock.now + 100);
  clock.now += 70;
  x.Receive({{0x6000, 0, 0, 1, 0, 2, {}}});
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(LobbyEngine_Latency(x.s()), 70u);
}

TEST(LobbyReliable, LatencySamples) {
  Scripted x;
  struct Row {
    uint32_t latency, now, sent, adjusted, retransmissions, expected;
  } rows[] = {
      {34, 1005, 1000, 0, 0, 17},            // below 17
      {20, 1400, 1000, 0, 0, 200},           // 20 times the estimate: held to 10 times
      {20, 1200, 1000, 0, 0, 200},           // 10 times: taken as it is
      {0, 60000, 0, 0, 0, 32000},            // above 32,000
      {100, 1300, 1000, 900, 1, 400},        // retransmitted: from the adjusted time
      {100, 1300, 1000, 0, 1, 334},          // adjusted 0: the time plus 34
      {100, 5, 0xFFFFFFF0u, 0, 0, 21},       // across the wrap of the clock
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    x.s()->latency = r.latency;
    Latency_Update(x.s(), r.now, r.sent, r.adjusted, r.retransmissions);
    EXPECT_EQ(x.s()->latency, r.expected);
  }
}

TEST(LobbyReliable, WindowAndPacing) {
  TestClock clock;
  const char* const slow[] = {"INITIAL_LATENCY", "5000", nullptr};  // no time-outs here
  Scripted x(slow);
  // Pacing: a second datagram waits 17 ms.
  Queue(x.s(), 0x2000, 20, "p1");
  LobbyEngine_Poll(x.s());
  Queue(x.s(), 0x2000, 20, "p2");
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.t.sent.size(), 1u);
  clock.Advance(17);
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.t.sent.size(), 1u);
  clock.Advance(1);
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.t.sent.size(), 2u);

  // Ten reliable datagrams unacknowledged: nothing more leaves...
  for (int i = 0; i < 10; ++i) {
    clock.Advance(18);
    Queue(x.s(), 0xA000, 15, "w");
    LobbyEngine_Poll(x.s());
  }
  ASSERT_EQ(x.t.sent.size(), 12u);
  ASSERT_EQ(List_Count(&x.s()->reliable_out->unacked), 10);
  Queue(x.s(), 0xA000, 15, "eleventh");
  clock.Advance(18);
  const uint32_t deferred = Stats(x.s()).sends_deferred;
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.t.sent.size(), 12u);
  EXPECT_EQ(Stats(x.s()).sends_deferred, deferred + 1);
  // ...but a packet that carries an acknowledgement.
  x.Receive({Reliable(0, "in")});
  LobbyEngine_Poll(x.s());
  LobbyEngine_Poll(x.s());
  ASSERT_EQ(x.t.sent.size(), 13u);
  EXPECT_EQ(x.AcksSent(12), std::vector<uint32_t>{0});
}

TEST(LobbyReliable, AcknowledgementConsolidation) {
  TestClock clock;
  Scripted x;
  LobbyList* q = &x.s()->send_queue->list;
  // A later packet's acknowledgement moves to the head.
  Queue(x.s(), 0xA000, 15, "head");
  Queue(x.s(), 0xA000, 15, "later");
  LobbyPacket* later = Packet_FromNode(List_Next(List_First(q)));
  Packet_SetFlag(later, LOBBY_PKT_CARRIES_ACK);
  later->ack_to_carry = 5;
  ASSERT_EQ(SendQueue_Coalesce(x.s()), 0);
  ASSERT_EQ(List_Count(q), 1);  // and the later one merged into it
  LobbyPacket* head = Packet_FromNode(List_First(q));
  EXPECT_TRUE(Packet_TestFlag(head, LOBBY_PKT_CARRIES_ACK));
  EXPECT_EQ(head->ack_to_carry, 5u);
  EXPECT_EQ(head->flags & LOBBY_PKT_CLASS_MASK, LOBBY_PKT_RELIABLES);
  Session_ReleasePackets(x.s());

  // An acknowledgement alone at the head merges into the next and is freed.
  ASSERT_EQ(Session_ScheduleAck(x.s(), 9), 0);
  ASSERT_TRUE(Packet_TestFlag(Packet_FromNode(List_First(q)), LOBBY_PKT_ACK_ONLY));
  Queue(x.s(), 0x2000, 20, "next");
  ASSERT_EQ(SendQueue_Coalesce(x.s()), 0);
  ASSERT_EQ(List_Count(q), 1);
  head = Packet_FromNode(List_First(q));
  EXPECT_FALSE(Packet_TestFlag(head, LOBBY_PKT_ACK_ONLY));
  EXPECT_EQ(head->ack_to_carry, 9u);
  LobbyEngine_Poll(x.s());
  ASSERT_EQ(x.t.sent.size(), 1u);
  EXPECT_EQ(x.AcksSent(), std::vector<uint32_t>{9});
  EXPECT_EQ(x.t.sent[0].size(), 16u + 4u + 4u);
  EXPECT_TRUE(PoolWhole(x.s()));
}

TEST(LobbyReliable, TheMergeTable) {
  const uint16_t R1 = LOBBY_PKT_ONE_RELIABLE, RR = LOBBY_PKT_RELIABLES, U1 = LOBBY_PKT_ONE_UNRELIABLE,
                 UU = LOBBY_PKT_UNRELIABLES, M = LOBBY_PKT_MIXED, T = LOBBY_PKT_MIXED_TAIL;
  struct Row {
    uint16_t building;
    int next_r, next_u, next_m, next_t;
  } rows[] = {
      {R1, RR, M, M, -1}, {RR, RR, M, M, -1}, {U1, -1, UU, T, T}, {UU, -1, UU, T, T},
      {M, -1, M, -1, -1}, {T, -1, T, -1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.building);
    for (uint16_t n : {R1, RR}) EXPECT_EQ(Bundle_MergeClass(r.building, n), r.next_r);
    for (uint16_t n : {U1, UU}) EXPECT_EQ(Bundle_MergeClass(r.building, n), r.next_u);
    EXPECT_EQ(Bundle_MergeClass(r.building, M), r.next_m);
    EXPECT_EQ(Bundle_MergeClass(r.building, T), r.next_t);
  }
}

TEST(LobbyReliable, ClosingCodes) {
  {
    // Max retries 4: five sends, then the session closes with 300.
    TestClock clock;
    Scripted x;
    Queue(x.s(), 0xA000, 15, "lost");
    int result = 0;
    for (int i = 0; i < 10000 && result == 0; ++i) {
      result = LobbyEngine_Poll(x.s());
      clock.Advance(1);
    }
    EXPECT_EQ(result, LOBBY_POLL_FAILED);
    EXPECT_EQ(LobbyLastError, 300);
    EXPECT_EQ(x.t.sent.size(), 5u);
    LobbyLastError = 0;
    EXPECT_EQ(LobbyEngine_Poll(x.s()), LOBBY_POLL_FAILED);
    EXPECT_EQ(LobbyLastError, 300);
  }
  {
    // A send the socket takes short: 500.
    TestClock clock;
    Scripted x;
    x.t.send_result = 3;
    Queue(x.s(), 0x2000, 20, "short");
    EXPECT_EQ(LobbyEngine_Poll(x.s()), LOBBY_POLL_FAILED);
    EXPECT_EQ(LobbyLastError, 500);
    EXPECT_EQ(LobbyEngine_ClosingCode(x.s()), 500u);
  }
  {
    // A full kernel buffer only defers the send.
    TestClock clock;
    Scripted x;
    x.t.send_result = LOBBY_SEND_WOULD_BLOCK;
    Queue(x.s(), 0xA000, 15, "later");
    EXPECT_EQ(LobbyEngine_Poll(x.s()), 0);
    EXPECT_EQ(List_Count(&x.s()->send_queue->list), 1);
    x.t.send_result = 0;
    clock.Advance(1);
    EXPECT_EQ(LobbyEngine_Poll(x.s()), 0);
    EXPECT_EQ(x.t.sent.size(), 1u);
    EXPECT_EQ(List_Count(&x.s()->reliable_out->unacked), 1);
  }
  // Without a session: -1.
  LobbyLastError = 0;
  EXPECT_EQ(SessionPoll(1), -1);
  EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_SESSION);
}

TEST(LobbyReliable, AReceiveBufferShortageKeepsNothingAndAcknowledgesNothing) {
  TestClock clock;
  Scripted x;
  // Take every buffer but a small one (the bundle's plain message is copied
  // out into it, and its acknowledgement needs another) and the large one
  // the receive takes.
  std::vector<LobbyPacket*> taken;
  LobbyPacket* p;
  const int keep[LOBBY_POOL_CLASSES] = {1, 0, 1};
  const int sizes[LOBBY_POOL_CLASSES] = {1, 200, 600};
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c)
    while (List_Count(&x.s()->pool->free[c]) > keep[c] && BufferPool_Alloc(x.s()->pool, sizes[c], true, false, &p) == 0)
      taken.push_back(p);
  const std::vector<Message> mixed = {{0xA800, 0, 15, 1, 0, 0, {'a'}}, {0x2000, 0, 20, 1, 0, 0, {'b'}}};
  x.Receive(mixed);
  LobbyEngine_Poll(x.s());
  EXPECT_TRUE(x.in.messages.empty());
  EXPECT_EQ(x.s()->reliable_in->next_expected, 0u);
  EXPECT_EQ(Stats(x.s()).receive_shortages, 1u);
  for (LobbyPacket* t : taken) Session_FreePacket(x.s(), t);
  x.Receive(mixed);
  LobbyEngine_Poll(x.s());
  // The plain message is ready at once, the reliable one once in order.
  EXPECT_EQ(x.in.Payloads(), (std::vector<std::string>{"b", "a"}));
  clock.Advance(20);
  LobbyEngine_Poll(x.s());
  EXPECT_EQ(x.AcksSent(), std::vector<uint32_t>{0});
  EXPECT_TRUE(PoolWhole(x.s()));
}

// Out-of-order bundles are held whole, one buffer each: a peer's bundles of
// forty small messages never exhaust the pool while it waits for a gap.
TEST(LobbyReliable, HeldBundlesTakeOneBufferEach) {
  TestClock clock;
  Scripted x;
  auto bundle = [](uint32_t sequence) {
    std::vector<Message> b;
    for (int i = 0; i < 40; ++i)
      b.push_back(Message{static_cast<uint16_t>(i == 0 ? 0xA800 : 0xA000), 0, 15, 1, sequence, 0,
                          Bytes{static_cast<uint8_t>(sequence), static_cast<uint8_t>(i), 0, 0}});
    return b;
  };
  for (uint32_t n = 1; n <= 8; ++n) {
    x.Receive(bundle(n));
    LobbyEngine_Poll(x.s());
  }
  EXPECT_EQ(List_Count(&x.s()->reliable_in->held), 8);
  EXPECT_GE(List_Count(&x.s()->pool->free[0]), LOBBY_POOL_SMALL - 2);
  x.Receive(bundle(0));
  LobbyEngine_Poll(x.s());
  ASSERT_EQ(x.in.messages.size(), 9u * 40u);
  for (size_t i = 0; i < x.in.messages.size(); ++i) {
    ASSERT_EQ(x.in.messages[i].payload[0], static_cast<char>(i / 40));
    ASSERT_EQ(x.in.messages[i].payload[1], static_cast<char>(i % 40));
  }
  for (int i = 0; i < 20; ++i) {
    clock.Advance(20);
    LobbyEngine_Poll(x.s());
  }
  EXPECT_TRUE(PoolWhole(x.s()));
}

}  // namespace

namespace {

// A new peer numbers from 0: nothing of the old numbering may pass for it.
// Kept: a datagram sent and not acknowledged, one held out of order, an
// acknowledgement waiting, plain messages seen up to 50. A stale
// retransmission with number 0 would otherwise take the new peer's first
// number, and its plain messages would be dropped until they pass 50.
TEST(LobbyReliable, ANewPeerForgetsTheOldNumbering) {
  TestClock clock;
  Scripted x;
  Queue(x.s(), 0xA000, 15, "to the old peer");
  ASSERT_EQ(LobbyEngine_Poll(x.s()), 0);
  ASSERT_EQ(LobbyEngine_Unacknowledged(x.s()), 1);
  x.Receive({Message{0x2000, 0, 20, 1, 50, 0, Bytes{'p'}}});
  x.Receive({Reliable(3, "held")});
  ASSERT_EQ(LobbyEngine_Poll(x.s()), 0);
  ASSERT_EQ(LobbyEngine_Poll(x.s()), 0);
  ASSERT_EQ(List_Count(&x.s()->reliable_in->held), 1);
  ASSERT_EQ(x.s()->highest_unreliable_seen, 50u);
  ASSERT_GT(LobbyEngine_Queued(x.s()), 0);  // the acknowledgement of 3
  x.in.messages.clear();

  SessionSetPeer(x.s(), 0x0200007Fu, 9191);
  EXPECT_EQ(LobbyEngine_Unacknowledged(x.s()), 0);
  EXPECT_EQ(LobbyEngine_Queued(x.s()), 0);
  EXPECT_EQ(List_Count(&x.s()->reliable_in->held), 0);
  EXPECT_TRUE(PoolWhole(x.s()));

  // The new peer's first messages: plain 0 and reliable 0, delivered.
  x.t.from_address = 0x0200007Fu;
  x.t.from_port = 9191;
  x.Receive({Message{0x2000, 0, 20, 1, 0, 0, Bytes{'q'}}});
  x.Receive({Reliable(0, "first")});
  clock.Advance(20);
  ASSERT_EQ(LobbyEngine_Poll(x.s()), 0);
  ASSERT_EQ(LobbyEngine_Poll(x.s()), 0);
  EXPECT_EQ(x.in.Payloads(), (std::vector<std::string>{"q", "first"}));
}

}  // namespace
