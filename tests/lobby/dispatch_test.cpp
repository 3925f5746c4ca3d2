// The inbound dispatcher as one table of cases: a message in, then the slot
// called with its event and the payload's words as the handler sees them;
// then the bounds of every list layout.
#include <cstring>
#include <utility>

#include "lobby_test_util.h"

namespace {

struct Call {
  int slot;
  LobbyEvent event;
  int offset;     // where the handler's payload starts in the message's payload
  Bytes payload;  // event.length bytes, copied during the call
  int after;      // the byte after them, read during the call
};
std::vector<Call> g_calls;
const uint8_t* g_payloadStart;

template <int N>
void Record(const LobbyEvent* e, uint8_t* payload) {
  g_calls.push_back(Call{N, *e, static_cast<int>(payload - g_payloadStart), Bytes(payload, payload + e->length),
                         payload[e->length]});
}

template <int... N>
void InstallAll(LobbySession* s, std::integer_sequence<int, N...>) {
  (LobbyEngine_SetHandler(s, N, &Record<N>), ...);
}

// A payload word: V(x) big-endian on the wire, H(x) as the handler expects
// it converted, R(x) left as received.
struct W {
  uint32_t value;
  bool host;
};
W V(uint32_t v) { return W{v, false}; }
W H(uint32_t v) { return W{v, true}; }
W R(uint32_t v) { return W{v, false}; }
Bytes Layout(std::initializer_list<W> words) {
  Bytes b;
  for (const W& w : words) {
    b.resize(b.size() + 4);
    if (w.host) Lobby_Store32(&b[b.size() - 4], w.value);
    else Lobby_WriteBE32(&b[b.size() - 4], w.value);
  }
  return b;
}

constexpr uint32_t kName = 0x4E414D45;

struct Row {
  const char* name;
  uint8_t command;
  uint16_t flags;
  uint8_t tag;
  Bytes payload;
  // Expected: the slots called in order (empty: dropped), then of the first
  // call its status, tagged, part, scope, start word and payload.
  std::vector<int> slots;
  uint8_t status;
  uint8_t tagged;
  uint16_t part;
  uint16_t scope;
  int from_word;
  Bytes seen;
};

std::vector<Row> Rows() {
  // A 36-byte lobby record: 16-byte name, then words 4-8.
  Bytes lobbyRecord = Layout({V(0x41424300), V(0), V(0), V(0), V(3), V(2), V(0), V(0), V(77)});
  Bytes lobbyRecordSeen = Layout({R(0x41424300), R(0), R(0), R(0), H(3), H(2), H(0), H(0), H(77)});
  Bytes list = Layout({V(72), V(0), V(1)});
  list.insert(list.end(), lobbyRecord.begin(), lobbyRecord.end());
  Bytes listSeen = Layout({H(72), H(0), H(1)});
  listSeen.insert(listSeen.end(), lobbyRecordSeen.begin(), lobbyRecordSeen.end());
  Bytes users893 = Layout({V(10), V(0), V(893), V(1), V(2), V(3), V(4), V(5), V(6)});
  Bytes users893Seen = Layout({H(10), H(0), H(893), R(1), R(2), R(3), R(4), R(5), R(6)});
  Bytes recipients = Layout({V(224), V(5), V(6)});
  recipients.insert(recipients.end(), {'h', 'i', 0});
  Bytes recipientsSeen = Layout({H(224), R(5), R(6)});
  recipientsSeen.insert(recipientsSeen.end(), {'h', 'i', 0});
  Bytes twoRecipients = Layout({V(2), V(5), V(6)});
  twoRecipients.insert(twoRecipients.end(), {'h', 'i', 0});
  Bytes twoRecipientsSeen = Layout({H(2), H(5), H(6)});
  twoRecipientsSeen.insert(twoRecipientsSeen.end(), {'h', 'i', 0});
  return {
      // name, command, flags, tag, payload; slots, status, tagged, part, scope, from word, seen
      {"a text of length 5", 15, 0xA400, 0, Bytes{'h', 'e', 'l', 'l', 'o'}, {11}, 0, 0, 0, 0, 0,
       Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"lobby text", 15, 0xB400, 0, Bytes{'x'}, {13}, 0, 0, 0, 0x1000, 0, Bytes{'x'}},
      {"reliable data", 15, 0xA000, 0, Bytes{1, 2}, {18}, 0, 0, 0, 0, 0, Bytes{1, 2}},
      {"plain data", 15, 0x2000, 0, Bytes{1, 2}, {20}, 0, 0, 0, 0, 0, Bytes{1, 2}},
      {"lobby data is dropped", 15, 0x3000, 0, Bytes{1}, {}, 0, 0, 0, 0, 0, {}},
      {"a reply for command 52 is dropped", 40, 0x2000, 0, Layout({V(52), V(1)}), {}, 0, 0, 0, 0, 0, {}},
      {"an error reply to a game join", 39, 0x2000, 0, Layout({V(6), V(17)}), {34}, 39, 0, 0, 0, 0,
       Layout({H(6), H(17)})},
      {"a game join's reply from word 1", 40, 0x2000, 0, Layout({V(6), V(0), V(5)}), {34}, 0, 0, 0, 0, 1,
       Layout({H(0), H(5)})},
      {"a game join's reply without word 2 is dropped", 40, 0x2000, 0, Layout({V(6), V(0)}), {}, 0, 0, 0, 0, 0, {}},
      {"a lobby join's reply", 40, 0x3000, 0, Layout({V(6), V(0), V(5)}), {33}, 0, 0, 0, 0x1000, 0,
       Layout({H(6), H(0), R(5)})},
      {"an attribute reply, NAME", 40, 0x2000, 0, Layout({V(8), V(0), V(kName), V(0x61626300)}), {37}, 0, 0, 0, 0, 1,
       Layout({H(0), H(kName), R(0x61626300)})},
      {"an attribute reply, a number", 40, 0x2000, 0, Layout({V(8), V(0), V(7), V(9)}), {37}, 0, 0, 0, 0, 1,
       Layout({H(0), H(7), H(9)})},
      {"a reply of one word is dropped", 40, 0x2000, 0, Layout({V(3)}), {}, 0, 0, 0, 0, 0, {}},
      {"command byte 168 acts as 40", 168, 0x2000, 0, Layout({V(3), V(42)}), {29}, 0, 0, 0, 0, 0,
       Layout({H(3), H(42)})},
      {"a list reply in parts", 40, 0x1000, 2, list, {49}, 0, 1, 2, 0x1000, 0, listSeen},
      {"a user list of 893 records", 10, 0x2000, 0, users893, {24}, 0, 0, 0, 0, 0, users893Seen},
      {"a recipient count of 224", 16, 0xA400, 0, recipients, {12}, 0, 0, 0, 0, 0, recipientsSeen},
      {"two recipients", 16, 0xA000, 0, twoRecipients, {19}, 0, 0, 0, 0, 0, twoRecipientsSeen},
      {"command 19 goes on to 20's handler", 19, 0x2000, 0, Layout({V(4)}), {17, 40}, 0, 0, 0, 0, 0,
       Layout({H(4)})},
      {"a game removed", 5, 0x2000, 0, Layout({V(9)}), {5}, 0, 0, 0, 0, 0, Layout({H(9)})},
      {"a lobby removed", 5, 0x3000, 0, Layout({V(9)}), {1}, 0, 0, 0, 0x1000, 0, Layout({H(9)})},
      {"a game created", 4, 0x2000, 0, Layout({V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(8), V(9), V(10)}), {4}, 0,
       0, 0, 0, 0, Layout({R(1), R(2), R(3), R(4), H(5), H(6), H(7), H(8), H(9), R(10)})},
      {"a tagged value, NAME", 8, 0x2000, 0, Layout({V(1), V(kName), V(0x61626300)}), {8}, 0, 0, 0, 0, 0,
       Layout({H(1), H(kName), R(0x61626300)})},
      {"a short game record converts what it holds", 4, 0x2000, 0, Layout({V(1), V(2), V(3), V(4), V(5)}), {4}, 0, 0,
       0, 0, 0, Layout({R(1), R(2), R(3), R(4), H(5)})},
      {"a list query's list with scope", 67, 0x3000, 0, Layout({V(67), V(0), V(0)}), {}, 0, 0, 0, 0, 0, {}},
      {"command 2 is not dispatched", 2, 0x2000, 0, Bytes{}, {}, 0, 0, 0, 0, 0, {}},
      {"command 121 is not dispatched", 121, 0x2000, 0, Bytes{}, {}, 0, 0, 0, 0, 0, {}},
      {"command 13 has no slot", 13, 0x2000, 0, Layout({V(1)}), {}, 0, 0, 0, 0, 0, {}},
  };
}

struct Fixture {
  MemoryTransport t;
  LobbyTransport hooks = t.Hooks();
  EngineSession e{nullptr, &hooks};
  Fixture() { InstallAll(e.session, std::make_integer_sequence<int, LOBBY_HANDLER_SLOTS>()); }
  // The message in a pool buffer with guard bytes after its payload; the
  // buffer is poisoned after the call, as the pool takes it back.
  LobbyPacket* Dispatch(uint8_t command, uint16_t flags, uint8_t tag, const Bytes& payload, uint32_t sender = 0x1234) {
    g_calls.clear();
    LobbyPacket* p = Session_NewReceiveBuffer(e.session);
    uint8_t* m = Packet_Reserve(p, 16);
    std::memset(m, 0, 16);
    Msg_SetFlagsLength(m, flags, 16 + static_cast<int>(payload.size()));
    m[LOBBY_HDR_TAG] = tag;
    m[LOBBY_HDR_COMMAND] = command;
    Lobby_Store32(m + LOBBY_HDR_CONNECTION, sender);
    Packet_Append(p, payload.data(), static_cast<int>(payload.size()));
    std::memset(Packet_Data(p) + p->length, 0xEE, static_cast<size_t>(Packet_Room(p) - p->length));
    g_payloadStart = m + 16;
    SessionDispatch(e.session, m, p->length);
    return p;
  }
};

TEST(LobbyDispatch, TheTable) {
  Fixture f;
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.name);
    LobbyPacket* p = f.Dispatch(r.command, r.flags, r.tag, r.payload);
    std::vector<int> slots;
    for (const Call& c : g_calls) slots.push_back(c.slot);
    EXPECT_EQ(slots, r.slots);
    if (!g_calls.empty()) {
      const Call& c = g_calls[0];
      EXPECT_EQ(c.event.status, r.status);
      EXPECT_EQ(c.event.tagged, r.tagged);
      EXPECT_EQ(c.event.part, r.part);
      EXPECT_EQ(c.event.scope, r.scope);
      EXPECT_EQ(c.event.sender, 0x1234u);
      EXPECT_EQ(c.event.tag, r.tag);
      EXPECT_EQ(c.offset, r.from_word * 4);
      EXPECT_EQ(c.event.length, r.payload.size() - static_cast<size_t>(r.from_word) * 4);
      EXPECT_EQ(ToHex(c.payload), ToHex(r.seen));
      // A text is ended with a zero (in the byte kept past the payload).
      if (r.command == 15 && (r.flags & LOBBY_FLAG_TEXT)) {
        EXPECT_EQ(c.after, 0);
      }
    }
    // The handler copied what it kept: the buffer can go.
    std::memset(Packet_Data(p), 0xAA, static_cast<size_t>(Packet_Room(p)));
    for (const Call& c : g_calls) EXPECT_EQ(ToHex(c.payload), ToHex(g_calls[0].payload));
    Session_FreePacket(f.e.session, p);
  }
}

// Every list layout's walk ends at the payload's end at once: a record that
// passes the end, a data length of 0xFFFFFFE5, a count of 2^32 - 1. Nothing
// after the payload is touched.
TEST(LobbyDispatch, ListWalksStayInsideThePayload) {
  Fixture f;
  struct Layouts {
    uint8_t command;
    uint32_t head_record;  // bytes of a record's fixed part
    int length_word;       // the word holding d, or -1
  } layouts[] = {{10, 24, 5}, {11, 36, -1}, {14, 28, -1}, {37, 32, 7}, {67, 28, 6}, {71, 36, -1}, {72, 36, -1},
                 {73, 40, -1}};
  for (const Layouts& l : layouts) {
    for (int variant = 0; variant < 3; ++variant) {
      SCOPED_TRACE(std::to_string(l.command) + " variant " + std::to_string(variant));
      const uint32_t count = variant == 2 ? 0xFFFFFFFFu : 5;
      if (variant == 2 && l.command != 67) continue;  // only 67 walks without the cap
      Bytes payload = Layout({V(l.command), V(0), V(count)});
      Bytes record(l.head_record);
      for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0x20 + i);
      if (l.length_word >= 0) Lobby_WriteBE32(&record[static_cast<size_t>(l.length_word) * 4], variant == 1 ? 0xFFFFFFE5u : 0);
      payload.insert(payload.end(), record.begin(), record.end());
      if (variant == 0) payload.insert(payload.end(), record.begin(), record.begin() + 10);  // one past the end
      if (variant == 2) {
        for (int i = 0; i < 3; ++i) payload.insert(payload.end(), record.begin(), record.end());
      }
      // As the command itself and as a reply to it.
      for (uint8_t command : {l.command, static_cast<uint8_t>(LOBBY_CMD_REPLY)}) {
        LobbyPacket* p = f.Dispatch(command, 0x2000, 0, payload);
        const uint8_t* after = Packet_Data(p) + p->length;
        for (const uint8_t* b = after; b < after + 16; ++b) ASSERT_EQ(*b, 0xEE);
        ASSERT_EQ(g_calls.size(), 1u);
        ASSERT_EQ(g_calls[0].payload.size(), payload.size());
        // The head is converted; a partial record at the end is left alone.
        EXPECT_EQ(Lobby_Load32(&g_calls[0].payload[8]), count);
        if (variant == 0) {
          EXPECT_EQ(Bytes(g_calls[0].payload.end() - 10, g_calls[0].payload.end()),
                    Bytes(payload.end() - 10, payload.end()));
        }
        Session_FreePacket(f.e.session, p);
      }
    }
  }
}

}  // namespace
