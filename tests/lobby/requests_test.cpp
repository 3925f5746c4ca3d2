// The request builders against the command table, written out by hand: a
// row per builder with the header it queues, its payload and the reply slot
// it installs; then the tag counters, the list query's limits and the
// failures, where nothing may be queued.
#include <cstring>
#include <functional>

#include "lobby_test_util.h"

namespace {

void Mark(const LobbyEvent*, uint8_t*) {}

struct Queued {
  uint16_t flags;
  int tag, command;
  uint32_t connection;
  Bytes payload;
};

// The last message queued, header in host order as it waits.
Queued Last(LobbySession* s) {
  LobbyList* q = &s->send_queue->list;
  const LobbyPacket* p = Packet_FromNode(q->node.prev);
  const uint8_t* m = Packet_Data(p);
  return Queued{Msg_Flags(m), Msg_Tag(m), Msg_Command(m), Msg_Connection(m),
                Bytes(m + LOBBY_HEADER_SIZE, m + Msg_Length(m))};
}

struct Rig {
  LobbySession* s = nullptr;
  Rig() {
    const char* const options[] = {"LOCAL_PORT", "0", nullptr};
    EXPECT_EQ(SessionOpen("127.0.0.1", 100, options), 1);
    s = Lobby_GetSession(1);
    s->user_data_length = 4;  // as a login with 4 bytes of user data leaves it
    SessionSetPeer(s, kLoopback, 9090);
  }
  ~Rig() { SessionClose(1); }
  int QueuedCount() const { return List_Count(&s->send_queue->list); }
};

const uint8_t kData[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
const uint32_t kHostWord = 0x11223344;
const uint32_t kTwoWords[2] = {0x40000000, 0x40000000};
const uint32_t kOneWord = 7;
const uint32_t kIds[2] = {1001, 1002};
const LobbyRecipientList kRecipients{2, kIds};
const LobbyQueryTerm kLobbyList[] = {{LOBBY_TERM_STAT, 33, kTwoWords}, {LOBBY_TERM_NAME, 65, "Rookie Park"}, {0, 0, nullptr}};
const LobbyQueryTerm kOneWordTerm[] = {{0x11111111, 5, &kOneWord}, {0, 0, nullptr}};
const char kLong[] = "ABCDEFGHIJKLMNOPQ";  // 17 characters

struct Row {
  const char* builder;
  std::function<int(int id)> call;
  uint16_t flags;
  int command, tag;
  const char* payload;
  int slot;  // -1: none installed
};

// Run in this order on one session, so the tags show who shares a counter.
const Row kRows[] = {
    // builder              call                                                                  flags  cmd tag payload                                                  slot
    {"CreateLobby", [](int id) { return Lobby_CreateLobby(id, kLong, Mark); }, 0xB000, 3, 0,
     "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 00", 29},
    {"CreateGame", [](int id) { return Lobby_CreateGame(id, "1001", "", 0x12340002, 1, 0, Mark); }, 0xB000, 4, 0,
     "31 30 30 31 00 00 00 00 00 00 00 00 00 00 00 00  00 00 00 02  00*16  00 00 00 01  00 00 00 00", 31},
    {"DeleteLobby", [](int id) { return Lobby_DeleteLobby(id, 7, Mark); }, 0xB000, 5, 0, "00 00 00 07", 30},
    {"DeleteGame", [](int id) { return Lobby_DeleteGame(id, 9, Mark); }, 0xA000, 5, 0, "00 00 00 09", 32},
    {"JoinLobby", [](int id) { return Lobby_JoinLobby(id, 7, Mark); }, 0xB000, 6, 0, "00 00 00 07", 33},
    {"JoinLobbyWithPassword", [](int id) { return Lobby_JoinLobbyWithPassword(id, 7, "pw", Mark); }, 0xB000, 6, 1,
     "00 00 00 07  70 77 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 33},
    {"JoinGame", [](int id) { return Lobby_JoinGame(id, 9, "", 1, Mark); }, 0xA000, 6, 0,
     "00 00 00 09  00 00 00 01  00*16", 34},
    {"LeaveLobby", [](int id) { return Lobby_LeaveLobby(id, Mark); }, 0xB000, 7, 0, "", 35},
    {"LeaveGame", [](int id) { return Lobby_LeaveGame(id, Mark); }, 0xA000, 7, 0, "", 36},
    {"SetAttribute", [](int id) { return Lobby_SetAttribute(id, 0x01020304, &kHostWord, 4, 0x1000, Mark); }, 0xB000,
     8, 0, "01 02 03 04  11 22 33 44", 37},
    {"SetAttribute NAME", [](int id) { return Lobby_SetAttribute(id, LOBBY_TERM_NAME, "abc", 4, 0, Mark); }, 0xA000,
     8, 1, "4E 41 4D 45  61 62 63 00", 37},
    {"GameRequest9", [](int id) { return Lobby_GameRequest9(id, 1, 2, Mark); }, 0xA000, 9, 0,
     "00 00 00 01 00 00 00 02", 22},
    {"LobbyRequest9", [](int id) { return Lobby_LobbyRequest9(id, 3, 4, Mark); }, 0xB000, 9, 0,
     "00 00 00 03 00 00 00 04", 23},
    {"ListLobbyUsers", [](int id) { return Lobby_ListLobbyUsers(id, 7, Mark); }, 0xB000, 10, 0, "00 00 00 07", 25},
    {"ListGameUsers", [](int id) { return Lobby_ListGameUsers(id, 9, Mark); }, 0xA000, 10, 0, "00 00 00 09", 24},
    {"Request11", [](int id) { return Lobby_Request11(id, 5, Mark); }, 0xB000, 11, 0, "00 00 00 05", 27},
    {"PostUserData", [](int id) { return Lobby_PostUserData(id, kData, Mark); }, 0xA000, 12, 0, "DE AD BE EF", 38},
    {"Request13", [](int id) { return Lobby_Request13(id, 6, Mark); }, 0xA000, 13, 0, "00 00 00 06", 39},
    {"Request14", [](int id) { return Lobby_Request14(id, Mark); }, 0xB000, 14, 0, "", 26},
    {"SendLobbyText", [](int id) { return Lobby_SendLobbyText(id, "hi", 3, 0x1000); }, 0xB400, 15, 0, "68 69 00",
     -1},
    {"SendData reliable", [](int id) { return Lobby_SendData(id, 0x8000, kData, 2); }, 0xA000, 15, 0, "DE AD", -1},
    {"SendData plain", [](int id) { return Lobby_SendData(id, 0, kData, 2); }, 0x2000, 15, 0, "DE AD", -1},
    {"SendUserText", [](int id) { return Lobby_SendUserText(id, "A", 2, 0x1000, 2, 1001u, 1002u); }, 0xB400, 16, 0,
     "00 00 00 02  00 00 03 E9  00 00 03 EA  41 00", -1},
    {"SendUserTextList", [](int id) { return Lobby_SendUserTextList(id, "A", 2, 0, &kRecipients); }, 0xA400, 16, 0,
     "00 00 00 02  00 00 03 E9  00 00 03 EA  41 00", -1},
    {"SendUserData", [](int id) { return Lobby_SendUserData(id, 0x8000, kData, 2, 1, 1001u); }, 0xA000, 16, 0,
     "00 00 00 01  00 00 03 E9  DE AD", -1},
    {"SendUserDataList", [](int id) { return Lobby_SendUserDataList(id, 0, kData, 1, &kRecipients); }, 0x2000, 16,
     0, "00 00 00 02  00 00 03 E9  00 00 03 EA  DE", -1},
    {"SendData17", [](int id) { return Lobby_SendData17(id, 0, kData, 1); }, 0x2000, 17, 0, "DE", -1},
    {"Send18", [](int id) { return Lobby_Send18(id); }, 0x2000, 18, 0, "", -1},
    {"Send19", [](int id) { return Lobby_Send19(id); }, 0x2000, 19, 0, "", -1},
    {"SendData20", [](int id) { return Lobby_SendData20(id, 0, kData, 1, Mark); }, 0x2000, 20, 0, "DE", 40},
    {"SearchUser", [](int id) { return Lobby_SearchUser(id, kLong, 3, 1, Mark); }, 0xB000, 37, 0,
     "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  00 00 00 03  00 00 00 01", 41},
    {"SendRaw50", [](int id) { return Lobby_SendRaw50(id, kData, 1); }, 0x2000, 50, 0, "DE", -1},
    {"SendText52", [](int id) { return Lobby_SendText52(id, "hello", Mark); }, 0xB000, 52, 0, "68 65 6C 6C 6F", 42},
    {"SendBlob62", [](int id) { return Lobby_SendBlob62(id, kData, 3); }, 0xB000, 62, 0, "DE AD BE", -1},
    {"SendTaggedBlob63", [](int id) { return Lobby_SendTaggedBlob63(id, 0x11223344, kData, 10); }, 0xB000, 63, 0,
     "44 33 22 11  DE AD BE EF 01 02 03 04 05 06", -1},
    {"Request67", [](int id) { return Lobby_Request67(id, 8, Mark); }, 0xA000, 67, 0, "00 00 00 08", 46},
    {"Request70", [](int id) { return Lobby_Request70(id, kLong, "pw", 0x10005, 6, Mark); }, 0xB000, 70, 1,
     "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 00  70 77 00*14  00 00 00 05  00 00 00 06", 47},
    {"Request71", [](int id) { return Lobby_Request71(id, Mark); }, 0xB000, 71, 0, "", 48},
    {"ListQuery", [](int id) { return Lobby_ListQuery(id, kLobbyList, 64, Mark); }, 0xB000, 72, 0,
     "00 00 00 40  02 00 00 00  53 54 41 54 21 40 00 00 00 40 00 00 00"
     "  4E 41 4D 45 41 52 6F 6F 6B 69 65 20 50 61 72 6B 00 00 00 00 00",
     49},
    {"ListQuery73", [](int id) { return Lobby_ListQuery73(id, kOneWordTerm, 1, Mark); }, 0xB000, 73, 0,
     "00 00 00 01  01 00 00 00  11 11 11 11 05 00 00 00 07", 50},
    {"Disconnect", [](int id) { return Lobby_Disconnect(id); }, 0xB000, 2, 0, "", -1},
};

// "00*16" stands for sixteen zero bytes.
Bytes Expand(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '*') {
      size_t end = i + 1;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      const int n = std::stoi(text.substr(i + 1, end - i - 1));
      for (int k = 1; k < n; ++k) out += " 00";
      i = end - 1;
    } else {
      out += text[i];
    }
  }
  return Hex(out);
}

TEST(LobbyRequests, EveryBuilderQueuesItsRowOfTheCommandTable) {
  Rig rig;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.builder);
    for (LobbyHandler& h : rig.s->handlers) h = nullptr;
    const int before = rig.QueuedCount();
    ASSERT_EQ(row.call(1), row.tag);
    ASSERT_EQ(rig.QueuedCount(), before + 1);
    const Queued q = Last(rig.s);
    EXPECT_EQ(q.flags, row.flags);
    EXPECT_EQ(q.command, row.command);
    EXPECT_EQ(q.tag, row.tag);
    EXPECT_EQ(q.connection, rig.s->connection_id);
    EXPECT_EQ(ToHex(q.payload), ToHex(Expand(row.payload)));
    int installed = 0;
    for (int slot = 0; slot < LOBBY_HANDLER_SLOTS; ++slot) {
      if (rig.s->handlers[slot] == nullptr) continue;
      ++installed;
      EXPECT_EQ(slot, row.slot);
    }
    EXPECT_EQ(installed, row.slot >= 0 ? 1 : 0);
    Session_ReleasePackets(rig.s);
  }
  EXPECT_TRUE(PoolWhole(rig.s));
}

TEST(LobbyRequests, KindsShareTheirTagCountersAsTheTableSays) {
  Rig rig;
  EXPECT_EQ(Lobby_JoinLobby(1, 1, Mark), 0);
  EXPECT_EQ(Lobby_JoinLobby(1, 1, Mark), 1);
  EXPECT_EQ(Lobby_JoinLobbyWithPassword(1, 1, "x", Mark), 2);
  EXPECT_EQ(Lobby_JoinGame(1, 1, "", 1, Mark), 0);
  EXPECT_EQ(Lobby_CreateLobby(1, "a", Mark), 0);
  EXPECT_EQ(Lobby_Request70(1, "b", "", 0, 0, Mark), 1);
  EXPECT_EQ(Lobby_CreateLobby(1, "c", Mark), 2);
  // The game and lobby variants of 5, 7 and 9 count apart.
  EXPECT_EQ(Lobby_DeleteGame(1, 1, Mark), 0);
  EXPECT_EQ(Lobby_LeaveLobby(1, Mark), 0);
  EXPECT_EQ(Lobby_LeaveGame(1, Mark), 0);
  EXPECT_EQ(Lobby_LobbyRequest9(1, 0, 0, Mark), 0);
  EXPECT_EQ(Lobby_GameRequest9(1, 0, 0, Mark), 0);
  Session_ReleasePackets(rig.s);
  // The 256th delete-lobby sends 255; the counter wraps to 0.
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(Lobby_DeleteLobby(1, 1, Mark), i);
    Session_ReleasePackets(rig.s);
  }
  EXPECT_EQ(Lobby_DeleteLobby(1, 1, Mark), 0);
  EXPECT_EQ(Last(rig.s).tag, 0);
  // A refused request does not move its counter.
  Session_ReleasePackets(rig.s);
  rig.s->closing_code = LOBBY_CLOSE_RETRIES;
  EXPECT_EQ(Lobby_DeleteLobby(1, 1, Mark), -1);
  rig.s->closing_code = 0;
  EXPECT_EQ(Lobby_DeleteLobby(1, 1, Mark), 1);
}

TEST(LobbyRequests, ListQueryTermsAndTheirLimits) {
  Rig rig;
  // A first term with tag 0: the head alone, count 0.
  const LobbyQueryTerm none[] = {{0, 33, kTwoWords}};
  ASSERT_EQ(Lobby_ListQuery(1, none, 64, Mark), 0);
  EXPECT_EQ(ToHex(Last(rig.s).payload), "00 00 00 40 00 00 00 00");
  Session_ReleasePackets(rig.s);

  // 32 text terms of 21 bytes fill the 680 bytes; a 33rd is not sent.
  std::vector<LobbyQueryTerm> texts(34, LobbyQueryTerm{LOBBY_TERM_NAME, 65, "0123456789ABCDEFGH"});
  texts.back() = LobbyQueryTerm{0, 0, nullptr};
  ASSERT_EQ(Lobby_ListQuery(1, texts.data(), 1, Mark), 0);
  const Bytes full = Last(rig.s).payload;
  ASSERT_EQ(full.size(), 680u);
  EXPECT_EQ(full[4], 32);
  // Each text is cut to its 16-byte field, unterminated.
  EXPECT_EQ(std::string(full.begin() + 8 + 5, full.begin() + 8 + 21), "0123456789ABCDEF");
  EXPECT_EQ(std::string(full.end() - 16, full.end()), "0123456789ABCDEF");
}

// Every builder, called as its row does.
std::vector<std::function<int(int)>> AllCalls() {
  std::vector<std::function<int(int)>> calls;
  for (const Row& row : kRows) calls.push_back(row.call);
  calls.push_back([](int id) { return Lobby_SetHandler110(id, Mark); });
  calls.push_back([](int id) { return Lobby_SetHandler120(id, Mark); });
  calls.push_back([](int id) { return Lobby_SetHandler53(id, Mark); });
  return calls;
}

TEST(LobbyRequests, RefusalsQueueNothing) {
  // Without a session: 100.
  for (const auto& call : AllCalls()) {
    LobbyLastError = 0;
    EXPECT_EQ(call(1), -1);
    EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_SESSION);
  }
  Rig rig;
  for (const auto& call : AllCalls()) {
    LobbyLastError = 0;
    EXPECT_EQ(call(2), -1);
    EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_SESSION);
  }
  // After the closing code: 102, and the handler-only entry points too.
  rig.s->closing_code = LOBBY_CLOSE_RETRIES;
  for (const auto& call : AllCalls()) {
    LobbyLastError = 0;
    EXPECT_EQ(call(1), -1);
    EXPECT_EQ(LobbyLastError, LOBBY_ERROR_REFUSED);
  }
  for (LobbyHandler h : rig.s->handlers) EXPECT_EQ(h, nullptr);
  rig.s->closing_code = 0;

  // No buffer left: 101 from every builder that queues.
  LobbyList taken[LOBBY_POOL_CLASSES];
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) {
    List_Init(&taken[c]);
    LobbyListNode* n;
    while (List_PopFirst(&rig.s->pool->free[c], &n) == 0) List_Append(&taken[c], n);
  }
  for (const Row& row : kRows) {
    LobbyLastError = 0;
    EXPECT_EQ(row.call(1), -1) << row.builder;
    EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_PACKET) << row.builder;
  }
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) {
    LobbyListNode* n;
    while (List_PopFirst(&taken[c], &n) == 0) List_Append(&rig.s->pool->free[c], n);
  }

  // A caller's mistakes: a negative length is refused (102), a recipient
  // list that does not fit one message finds no packet (101).
  struct Mistake {
    const char* what;
    std::function<int()> call;
    int32_t error;
  };
  std::vector<uint32_t> many(219, 1001);
  const LobbyRecipientList tooMany{219, many.data()};
  const Mistake mistakes[] = {
      {"TaggedBlob63 -1", [] { return Lobby_SendTaggedBlob63(1, 1, kData, -1); }, LOBBY_ERROR_REFUSED},
      {"Blob62 -1", [] { return Lobby_SendBlob62(1, kData, -1); }, LOBBY_ERROR_REFUSED},
      {"SetAttribute -1", [] { return Lobby_SetAttribute(1, 1, kData, -1, 0, Mark); }, LOBBY_ERROR_REFUSED},
      {"UserText count -1", [] { return Lobby_SendUserText(1, "A", 2, 0, -1); }, LOBBY_ERROR_REFUSED},
      {"UserTextList 219 ids", [&] { return Lobby_SendUserTextList(1, "A", 1, 0, &tooMany); }, LOBBY_ERROR_NO_PACKET},
      {"UserData 300 ids", [] { return Lobby_SendUserData(1, 0, kData, 1, 300); }, LOBBY_ERROR_NO_PACKET},
      {"SendData 877 bytes", [] { return Lobby_SendData(1, 0, kData, 877); }, LOBBY_ERROR_NO_PACKET},
  };
  for (const Mistake& m : mistakes) {
    LobbyLastError = 0;
    EXPECT_EQ(m.call(), -1) << m.what;
    EXPECT_EQ(LobbyLastError, m.error) << m.what;
  }
  EXPECT_EQ(rig.QueuedCount(), 0);
  EXPECT_TRUE(PoolWhole(rig.s));

  // The largest that fits: 217 ids and 4 bytes; a blob of 900 is cut to 876;
  // a tagged blob above 871 sends 872.
  const LobbyRecipientList fits{217, many.data()};
  std::vector<uint8_t> big(900, 0x5A);
  EXPECT_EQ(Lobby_SendUserDataList(1, 0, big.data(), 4, &fits), 0);
  EXPECT_EQ(Last(rig.s).payload.size(), 876u);
  EXPECT_EQ(Lobby_SendBlob62(1, big.data(), 900), 0);
  EXPECT_EQ(Last(rig.s).payload.size(), 876u);
  EXPECT_EQ(Lobby_SendTaggedBlob63(1, 1, big.data(), 872), 0);
  EXPECT_EQ(Last(rig.s).payload.size(), 876u);
}

}  // namespace
