// The datagram on the wire: headers to network order and back against
// datagrams written out by hand, the receive checks, the option list.
#include <cstring>

#include "lobby_test_util.h"

namespace {

// Walks the packet with Packet_NextMessage and compares each message in host order. An ASSERT
// failing here leaves only this helper; the calling test goes on.
void ExpectMessages(LobbyPacket* p, const std::vector<Message>& messages) {
  uint8_t* m = Packet_Data(p);
  for (size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(m, nullptr);
    const Message& e = messages[i];
    EXPECT_EQ(Msg_Flags(m), e.flags);
    // The length counts the 16 bytes of header too: a payload of "abcd" gives 20.
    EXPECT_EQ(Msg_Length(m), LOBBY_HEADER_SIZE + static_cast<int>(e.payload.size()));
    EXPECT_EQ(Msg_Tag(m), e.tag);
    EXPECT_EQ(Msg_Command(m), e.command);
    EXPECT_EQ(Msg_Connection(m), e.connection);
    EXPECT_EQ(Msg_Sequence(m), e.sequence);
    EXPECT_EQ(Msg_Ack(m), e.ack);
    EXPECT_EQ(Bytes(m + LOBBY_HEADER_SIZE, m + Msg_Length(m)), e.payload);
    m = Packet_NextMessage(p, m);
  }
  // After the last expected message the walk must end, so a surplus message fails here.
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(Packet_Data(p)[p->length], 0);  // the zero after the last payload
}

struct RoundTrip {
  const char* name;
  std::vector<Message> messages;
  // The first two bytes hold flags and length together: 0xB000 with length 20 is B0 14. Tag,
  // command, connection, sequence and ack follow, high byte first. Messages stand end to end
  // without padding, so in the bundle the third starts at 18 + 16 = 34, and one four-byte trailer
  // closes the datagram.
  const char* wire;
};

const RoundTrip kRoundTrips[] = {
    {"one reliable request",
     {{0xB000, 5, 3, 0x000107D0, 7, 0, {'a', 'b', 'c', 'd'}}},
     "B0 14 05 03 00 01 07 D0 00 00 00 07 00 00 00 00 61 62 63 64 BA 47 66 11"},
    {"a bundle of three, 0x0800 on the first",
     {{0xE800, 0, 15, 0x11223344, 1, 9, {0xAA, 0xBB}},
      {0xA000, 2, 16, 0x11223344, 0, 0, {}},
      {0x2400, 0, 15, 0x11223344, 0x01020304, 0, {'h'}}},
     "E8 12 00 0F 11 22 33 44 00 00 00 01 00 00 00 09 AA BB "
     "A0 10 02 10 11 22 33 44 00 00 00 00 00 00 00 00 "
     "24 11 00 0F 11 22 33 44 01 02 03 04 00 00 00 00 68 "
     "BA 47 66 11"},
    {"an acknowledgement alone",
     {{0x6000, 0, 0, 0x000107D0, 0, 0xFFFFFFFE, {}}},
     "60 10 00 00 00 01 07 D0 00 00 00 00 FF FF FF FE BA 47 66 11"},
};

TEST(LobbyWire, RoundTrips) {
  MemoryTransport t;
  LobbyTransport hooks = t.Hooks();
  EngineSession e(nullptr, &hooks);
  SessionSetPeer(e.session, kLoopback, 9090);
  for (const RoundTrip& r : kRoundTrips) {
    SCOPED_TRACE(r.name);
    LobbyPacket* p = Build(e.session, r.messages);
    Packet_HeadersToWire(p);
    EXPECT_TRUE(Packet_TestFlag(p, LOBBY_PKT_WIRE));
    // A copy, because the packet is freed before the bytes are used again as the received
    // datagram. On the sending side length includes the trailer.
    Bytes wire(Packet_Data(p), Packet_Data(p) + p->length);
    EXPECT_EQ(ToHex(wire), ToHex(Hex(r.wire)));
    Packet_HeadersToWire(p);  // converted once only
    EXPECT_EQ(Bytes(Packet_Data(p), Packet_Data(p) + p->length), wire);
    Session_FreePacket(e.session, p);

    LobbyPacket* in = Session_NewReceiveBuffer(e.session);
    std::memcpy(Packet_Data(in), wire.data(), wire.size());
    ASSERT_EQ(Session_CheckReceived(e.session, in, static_cast<int>(wire.size()), kLoopback, 9090), 0);
    EXPECT_TRUE(Packet_TestFlag(in, LOBBY_PKT_RECEIVED));
    // The check takes the trailer off the length: 24 bytes received leave 20 bytes of messages.
    EXPECT_EQ(in->length, wire.size() - 4);
    ExpectMessages(in, r.messages);
    Session_FreePacket(e.session, in);
  }
  // Both packets of every row were freed, so a buffer missing here was lost along the way.
  EXPECT_TRUE(PoolWhole(e.session));
}

TEST(LobbyWire, ReceiveChecks) {
  const Bytes good = Hex("B0 14 05 03 00 01 07 D0 00 00 00 07 00 00 00 00 61 62 63 64 BA 47 66 11");
  // Changes one byte in a copy of the good datagram. Offset 1 is the length byte; 22 and 23 are
  // the trailer's last two bytes, of which only a change to 22 is refused.
  auto with = [&](int at, uint8_t v) {
    Bytes b = good;
    b[static_cast<size_t>(at)] = v;
    return b;
  };
  Bytes stray = good;
  // The extra bytes go in front of the trailer, which stays valid, so the refusal comes from the
  // messages: 3 bytes are too few for a header.
  stray.insert(stray.end() - 4, {1, 2, 3});
  struct Row {
    const char* name;
    // The limits are tried one step beyond: 19 bytes is one less than a header and trailer, a
    // length of 15 one less than a header, and 0x15 (21) one more than the 20 bytes before the
    // trailer.
    Bytes datagram;
    uint32_t address;
    uint16_t port;
    bool kept;
  } rows[] = {
      {"the datagram as sent", good, kLoopback, 9090, true},
      {"19 bytes", Bytes(good.begin(), good.begin() + 19), kLoopback, 9090, false},
      {"the trailer's low byte changed", with(23, 0x00), kLoopback, 9090, true},
      {"the trailer's third byte changed", with(22, 0x67), kLoopback, 9090, false},
      {"3 stray bytes after the last message", stray, kLoopback, 9090, false},
      {"a length field of 15", with(1, 0x0F), kLoopback, 9090, false},
      {"a length past the datagram", with(1, 0x15), kLoopback, 9090, false},
      {"the right address from another port", good, kLoopback, 9091, false},
      {"another address", good, 0x0200007Fu, 9090, false},
  };
  MemoryTransport t;
  LobbyTransport hooks = t.Hooks();
  EngineSession e(nullptr, &hooks);
  SessionSetPeer(e.session, kLoopback, 9090);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LobbyPacket* in = Session_NewReceiveBuffer(e.session);
    std::memcpy(Packet_Data(in), r.datagram.data(), r.datagram.size());
    int result = Session_CheckReceived(e.session, in, static_cast<int>(r.datagram.size()), r.address, r.port);
    // Only kept or refused is checked; the code itself is printed when that fails.
    EXPECT_EQ(result == 0, r.kept) << result;
    // The caller still owns the buffer after a refusal and frees it in either case.
    Session_FreePacket(e.session, in);
  }
}

TEST(LobbyWire, OptionList) {
  // A two-byte count and room for two entries of six bytes, a two-byte name and a four-byte value,
  // so 14 bytes in all.
  uint8_t block[2 + 6 * 2];
  OptionList_Init(block);
  ASSERT_EQ(OptionList_Put(block, sizeof block, LOBBY_OPTION_LATENCY, 34), 0);
  ASSERT_EQ(OptionList_Put(block, sizeof block, LOBBY_OPTION_RETRIES, 4), 0);
  EXPECT_EQ(OptionList_Size(block), 14);
  ASSERT_EQ(OptionList_Put(block, sizeof block, LOBBY_OPTION_LATENCY, 100), 0);  // only its value changes
  EXPECT_EQ(OptionList_Size(block), 14);
  EXPECT_EQ(OptionList_Put(block, sizeof block, 0x5858, 1), -1);  // no room for a third
  uint32_t v = 0;
  // The refused entry left no trace in the list.
  EXPECT_EQ(OptionList_Find(block, sizeof block, 0x5858, &v), -1);

  OptionList_ToWire(block);
  // Reads as count 2, then the first name with 0x64 = 100, then the second with 4. The changed
  // value kept its place in front.
  EXPECT_EQ(ToHex(block, sizeof block), "00 02 4C 43 00 00 00 64 4D 52 00 00 00 04");
  ASSERT_EQ(OptionList_ToHost(block, sizeof block), 0);
  ASSERT_EQ(OptionList_Find(block, sizeof block, LOBBY_OPTION_RETRIES, &v), 0);
  EXPECT_EQ(v, 4u);
  ASSERT_EQ(OptionList_Find(block, sizeof block, LOBBY_OPTION_LATENCY, &v), 0);
  EXPECT_EQ(v, 100u);
  // A count that runs past the block is refused.
  uint8_t bad[8] = {0x00, 0x02, 0x4C, 0x43, 0, 0, 0, 1};
  // Two entries need 2 + 6 * 2 = 14 bytes and the block has 8, enough for one.
  EXPECT_EQ(OptionList_ToHost(bad, sizeof bad), -1);
}

}  // namespace
