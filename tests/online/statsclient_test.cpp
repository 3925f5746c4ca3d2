// The statistics-server client: its message layer, then whole requests
// against our statistics server on loopback and against crafted replies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "online/stats/statscipher.h"
#include "stats_support.h"

namespace {

// Drives the statistics client through its one shared state, first message by message and then in
// whole exchanges over loopback. A request is built by a Begin call, Add calls and, for records,
// an End call. A send then answers 0 when the exchange has started, and StatsTest_Drive runs it to
// its final status: 0, -1 or 1. Answers are read back from the same tables that held the request,
// so tests reset between requests to keep old values from passing as fetched ones. The fixture
// also resets the client and its random source around each test, and services the pool so that
// released connections are closed.
class StatsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TcpPool_Init();
    StatsServer_Reset();
    StatsServer_TestSetRandom(nullptr);
  }
  void TearDown() override {
    StatsServer_Reset();
    StatsServer_TestSetRandom(nullptr);
    for (int i = 0; i < 200; ++i) TcpPool_Service();
  }
};

// One record of `type` with `count` items of the given ids (values or none).
void BuildRecord(const char* name, u32 type, const std::vector<i32>& ids, const std::vector<u32>* values) {
  StatsServer_BeginRecords();
  StatsServer_AddRecord(name, type);
  // `ids` and `values` run in parallel, so `values` needs at least as many entries as `ids`. A
  // null value is how a fetch is built: in mode 1 the item then carries all bits set, which later
  // tests use to tell an unanswered item from a fetched one.
  for (size_t i = 0; i < ids.size(); ++i) StatsServer_AddItem(1, ids[i], values ? &(*values)[i] : nullptr);
  StatsServer_EndRecord();
}

std::vector<i32> Ids(int n) {
  std::vector<i32> ids;
  for (int i = 0; i < n; ++i) ids.push_back(i);
  return ids;
}

// The 8-byte body gives the same sum as the empty one, so its 0x33 bytes count for nothing. Nine
// zero bytes give a different sum, because the ninth byte is taken in even though it is zero.
TEST_F(StatsClientTest, ChecksumSkipsTheFirstEightBytes) {
  struct Case {
    std::vector<u8> body;
    u32 checksum;
  };
  std::vector<u8> counting;
  for (int i = 0; i < 20; ++i) counting.push_back(static_cast<u8>(i));
  const Case cases[] = {
      {counting, 0x59534D47u},
      {std::vector<u8>(9, 0), 0xFFFFFF07u},
      {std::vector<u8>(8, 0x33), 0xFFFFFFFFu},
      {{}, 0xFFFFFFFFu},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StatsServer_Checksum(c.body.data(), static_cast<int>(c.body.size())), c.checksum) << c.body.size();
}

// Modes 1 and 3 keep the caller's id and copy four raw bytes; without a value they write all bits
// set and the bits of -1.0f. Mode 4 writes an item of zeros. Modes 5 and 6 ignore the id and write
// 0xFFFFFFFF and 0xFFFFFFFE in its place, and mode 5 ignores the value as well.
TEST_F(StatsClientTest, ItemModes) {
  const u32 word = 0x12345678u;
  const f32 real = 2.5f;
  u32 realBits, minusOne;
  // Items hold a float as its bit pattern, so the expected words are copied bit by bit; a cast
  // would turn 2.5 into 2.
  std::memcpy(&realBits, &real, 4);
  const f32 m = -1.0f;
  std::memcpy(&minusOne, &m, 4);
  struct Case {
    int mode;
    i32 id;
    const void* value;
    StatsItem item;
  };
  // mode, id, value -> the item written
  const Case cases[] = {
      {1, 7, &word, {7, 1, word}},
      {1, 7, nullptr, {7, 1, 0xFFFFFFFFu}},
      {3, 8, &real, {8, 3, realBits}},
      {3, 8, nullptr, {8, 3, minusOne}},
      {4, 9, &word, {0, 0, 0}},
      {5, 9, &word, {0xFFFFFFFFu, 1, 0xFFFFFFFFu}},
      {6, 9, &word, {0xFFFFFFFEu, 1, word}},
      {6, 9, nullptr, {0xFFFFFFFEu, 1, 0xFFFFFFFFu}},
  };
  StatsServer_BeginRecords();
  StatsServer_AddRecord("Casey", 5);
  for (const Case& c : cases) StatsServer_AddItem(c.mode, c.id, c.value);
  const StatsRecord& rec = StatsServer_GetClient()->records[0];
  // The mode 4 item takes a place although it is all zeros. Were it skipped, row i would no longer
  // match case i below.
  ASSERT_EQ(rec.item_count, std::size(cases)) << "every mode counts its item";
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(rec.items[i].id, cases[i].item.id) << "row " << i;
    EXPECT_EQ(rec.items[i].type, cases[i].item.type) << "row " << i;
    EXPECT_EQ(rec.items[i].value, cases[i].item.value) << "row " << i;
  }
}

TEST_F(StatsClientTest, RequestsBeyondTheTablesAreRefused) {
  StatsServer_BeginRecords();
  // Two records more than the table holds; the surplus Add and End calls must leave the count at
  // the maximum.
  for (int r = 0; r < STATS_RECORDS_MAX + 2; ++r) {
    StatsServer_AddRecord("Casey", 5);
    StatsServer_EndRecord();
  }
  EXPECT_EQ(StatsServer_GetRecordCount(), STATS_RECORDS_MAX);
  // 16 records of 68 items: 1,088 items, then one more is refused.
  StatsServer_BeginRecords();
  // 16 records of 69 offer 1,104 items, 16 more than the 1,088 that all records share, so the
  // count has to stop at the table's end.
  for (int r = 0; r < STATS_RECORDS_MAX; ++r) {
    StatsServer_AddRecord("Casey", 5);
    for (int i = 0; i < 69; ++i) StatsServer_AddItem(1, i, nullptr);
    StatsServer_EndRecord();
  }
  EXPECT_EQ(StatsServer_GetClient()->items_used, STATS_RECORD_ITEMS_MAX);
  // A body beyond 4,096 bytes is not sent.
  EXPECT_EQ(StatsServer_SendGetRecords(), -1);
  // The refusal comes before an exchange begins, so the client is at once ready for another
  // request.
  EXPECT_EQ(StatsServer_GetClient()->state, STATS_IDLE);
}

TEST_F(StatsClientTest, ARequestGoesOutEnciphered) {
  // A 13-byte body: 16 enciphered bytes, word 2 = 13.
  StatsOneExchange peer(StatsTest_PlainReply(STATS_KIND_DONE, ""));
  u8 random[16];
  // The largest byte is 15 * 7 = 105, so no value wraps and all sixteen differ.
  for (int i = 0; i < 16; ++i) random[i] = static_cast<u8>(i * 7);
  StatsServer_TestSetRandom(random);
  BuildRecord("Casey", 5, {}, nullptr);
  ASSERT_EQ(StatsServer_SendGetRecords(), 0);
  StatsClient* c = StatsServer_GetClient();
  // The body is changed after the send call and before the drive, which works because enciphering
  // happens only while the exchange is driven. Offsets 8 and 12 both lie past the eight bytes the
  // checksum skips, and 12 is the last byte of a 13-byte body.
  c->request_length = 13;
  c->request[8] = 0x11, c->request[12] = 0x22;
  // Copies 16 bytes, not 13: the three bytes after the body are enciphered as padding and are
  // compared below too.
  const std::vector<u8> plain(c->request, c->request + 16);
  EXPECT_EQ(StatsTest_Drive(), 0);
  const std::string wire = peer.Request();
  // 28 bytes of header are three words and the 16 random bytes; the body of 13 is rounded up to
  // 16.
  ASSERT_EQ(wire.size(), 28u + 16u);
  const auto* w = reinterpret_cast<const u8*>(wire.data());
  u32 w0, w1, w2;
  std::memcpy(&w0, w, 4), std::memcpy(&w1, w + 4, 4), std::memcpy(&w2, w + 8, 4);
  // The shift binds tighter than the ors: 16 << 8 puts the padded length into the bits above the
  // kind byte, and the top bit marks the body as enciphered.
  EXPECT_EQ(w0, STATS_KIND_FETCH | 16u << 8 | STATS_ENCIPHERED_BIT);
  // The checksum covers the 13 plain bytes, before enciphering and without the padding.
  EXPECT_EQ(w1, StatsServer_Checksum(plain.data(), 13));
  EXPECT_EQ(w2, 13u);
  EXPECT_EQ(std::memcmp(w + 12, random, 16), 0);
  std::vector<u8> body(w + 28, w + 44);
  // Deciphering needs both the server's greeting and the client's random bytes, which is why the
  // latter travel unenciphered in the header.
  StatsCipher_Decipher(body.data(), 16, peer.Greeting(), 16, random, 16);
  EXPECT_EQ(body, plain);
}

// Records and item counts of a crafted kind-131 body.
std::string RecordsBody(u32 records, u32 itemsEach, int cutShort = 0) {
  std::string body;
  StatsTest_Put32(&body, 0);
  StatsTest_Put32(&body, records);
  for (u32 r = 0; r < records; ++r) {
    // The explicit length keeps the NULs; without it the string would end after "Rival" and each
    // later word would sit 11 bytes too early.
    body += std::string("Rival\0\0\0\0\0\0\0\0\0\0\0", 16);
    StatsTest_Put32(&body, 5);
    StatsTest_Put32(&body, itemsEach);
    for (u32 i = 0; i < itemsEach; ++i) {
      StatsTest_Put32(&body, i);
      StatsTest_Put32(&body, 1);
      // Values start at 100 so that they differ from their ids: item 2 reads back as 102.
      StatsTest_Put32(&body, 100 + i);
    }
  }
  // Cuts bytes off the end while the counts stay as written. With 2 records of 3 items and a cut
  // of 4, the last item loses just its value word.
  body.resize(body.size() - static_cast<size_t>(cutShort));
  return body;
}

// The field count stands after the names, so a reader can find it only by trusting the row count:
// with 25 rows it is at offset 8 + 25 * 16 = 408. Then come rows * fields items of 12 bytes, row
// by row.
std::string BoardBody(u32 rows, u32 fields) {
  std::string body;
  StatsTest_Put32(&body, 99);
  StatsTest_Put32(&body, rows);
  for (u32 r = 0; r < rows; ++r) body += std::string("Row\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
  StatsTest_Put32(&body, fields);
  for (u32 i = 0; i < rows * fields; ++i) {
    StatsTest_Put32(&body, i);
    StatsTest_Put32(&body, 1);
    StatsTest_Put32(&body, i);
  }
  return body;
}

TEST_F(StatsClientTest, CraftedRepliesAreCheckedBeforeAnythingIsKept) {
  const std::string good = StatsTest_PlainReply(STATS_KIND_RECORDS, RecordsBody(1, 3));
  std::string overLong = good;
  overLong[1] = 0, overLong[2] = static_cast<char>(0x81), overLong[3] = 0;  // 33,024 bytes announced
  std::string encipheredOdd = StatsTest_PlainReply(STATS_KIND_DONE, std::string(12, '\0'));
  // Sets the top bit of word 0. The byte also holds the highest length bits, but those are zero
  // for a length of 12, so 12 stays announced.
  encipheredOdd[3] = static_cast<char>(0x80);
  std::string encipheredLonger(28 + 8, '\0');
  // Eight bytes on the wire claim nine plain ones. The length is a proper multiple of 8, so only
  // the plain length is at odds.
  const u32 w0 = STATS_KIND_DONE | 8u << 8 | STATS_ENCIPHERED_BIT, plainLength = 9;
  std::memcpy(encipheredLonger.data(), &w0, 4);
  std::memcpy(encipheredLonger.data() + 8, &plainLength, 4);
  struct Case {
    const char* what;
    bool board;  // the request was a board query
    std::string reply;
    int status;
  };
  // Each count is one past its limit while the rest stays legal: 11 * 99 = 1,089 items in only 11
  // records, or 25 * 74 = 1,850 board items with neither 26 rows nor 75 fields. Both bodies are
  // under 32 KiB (13,340 and 22,612 bytes), so the size check cannot be what turns them away.
  // Status -1 marks a malformed, mismatched or refused reply, and 1 a wrong checksum or an unknown
  // kind.
  const Case cases[] = {
      {"a good records reply", false, good, 0},
      {"17 records", false, StatsTest_PlainReply(STATS_KIND_RECORDS, RecordsBody(17, 1)), -1},
      {"1,089 items", false, StatsTest_PlainReply(STATS_KIND_RECORDS, RecordsBody(11, 99)), -1},
      {"an item past the body", false, StatsTest_PlainReply(STATS_KIND_RECORDS, RecordsBody(2, 3, 4)), -1},
      {"a records reply to a board query", true, good, -1},
      {"a board page to a records request", false, StatsTest_PlainReply(STATS_KIND_BOARD_PAGE, BoardBody(2, 3)), -1},
      {"a good board page", true, StatsTest_PlainReply(STATS_KIND_BOARD_PAGE, BoardBody(25, 27)), 0},
      {"26 rows", true, StatsTest_PlainReply(STATS_KIND_BOARD_PAGE, BoardBody(26, 1)), -1},
      {"75 fields", true, StatsTest_PlainReply(STATS_KIND_BOARD_PAGE, BoardBody(1, 75)), -1},
      {"1,850 items", true, StatsTest_PlainReply(STATS_KIND_BOARD_PAGE, BoardBody(25, 74)), -1},
      {"more than 32 KiB announced", false, overLong, -1},
      {"an enciphered length not a multiple of 8", false, encipheredOdd, -1},
      {"a plain length beyond the wire length", false, encipheredLonger, -1},
      {"a wrong checksum", false, StatsTest_PlainReply(STATS_KIND_RECORDS, RecordsBody(1, 3), 1), 1},
      {"an unknown kind", false, StatsTest_PlainReply(77, ""), 1},
      {"a server text", false, StatsTest_PlainReply(STATS_KIND_TEXT, std::string("busy\0", 5)), 0},
      {"refused", false, StatsTest_PlainReply(STATS_KIND_REFUSED, ""), -1},
  };
  const u8 greeting[16] = {};
  for (const Case& c : cases) {
    StatsServer_Reset();
    // The Begin call decides which kind of reply fits: the same good records reply is accepted
    // after BeginRecords and fails after BeginBoard.
    if (c.board) {
      StatsServer_BeginBoard();
    } else {
      StatsServer_BeginRecords();
    }
    EXPECT_EQ(StatsServer_TestReply(reinterpret_cast<const u8*>(c.reply.data()), static_cast<int>(c.reply.size()),
                                    greeting),
              c.status)
        << c.what;
    // Begin leaves both counts at zero, so a nonzero count here would mean a failed reply had been
    // partly stored before its check.
    if (c.status != 0) {
      EXPECT_EQ(StatsServer_GetRecordCount(), 0) << c.what << ": nothing kept";
      EXPECT_EQ(StatsServer_GetBoardRows(), 0u) << c.what << ": nothing kept";
    }
  }
  // The good one's values.
  StatsServer_Reset();
  StatsServer_BeginRecords();
  StatsServer_TestReply(reinterpret_cast<const u8*>(good.data()), static_cast<int>(good.size()), greeting);
  ASSERT_NE(StatsServer_GetItemValue(0, 2), nullptr);
  EXPECT_EQ(*StatsServer_GetItemValue(0, 2), 102u);
  EXPECT_STREQ(StatsServer_GetRecordName(0), "Rival");
  // The reply had one record of three items. Indexes past either count answer null instead of
  // whatever the table holds there.
  EXPECT_EQ(StatsServer_GetItemValue(0, 3), nullptr);
  EXPECT_EQ(StatsServer_GetItemValue(1, 0), nullptr);
}

TEST_F(StatsClientTest, AReplyHeaderInPiecesIsAssembled) {
  // The first cut, after five bytes, falls one byte into the second header word, so the client has
  // to keep a partial header between reads.
  StatsOneExchange peer(StatsTest_PlainReply(STATS_KIND_RECORDS, RecordsBody(1, 2)), {5, 3});
  BuildRecord("Casey", 5, Ids(2), nullptr);
  ASSERT_EQ(StatsServer_SendGetRecords(), 0);
  EXPECT_EQ(StatsTest_Drive(), 0);
  ASSERT_NE(StatsServer_GetItemValue(0, 1), nullptr);
  // 101 can only come from the reply, since the request's own item held all bits set.
  EXPECT_EQ(*StatsServer_GetItemValue(0, 1), 101u);
}

// ---- Against our server ----

class StatsServerLoopback : public StatsClientTest {};

TEST_F(StatsServerLoopback, RecordsRoundTripByName) {
  struct Case {
    u32 type;
    std::vector<i32> ids;
  };
  std::vector<i32> levelIds = Ids(25);
  // Stored as unsigned ids these are 0xFFFFFFFE and 0xFFFFFFFF, the two that modes 6 and 5 write,
  // so the ids at the very top of the range are covered as well.
  levelIds.push_back(-2);
  levelIds.push_back(-1);
  const Case cases[] = {{5, Ids(20)}, {3, levelIds}, {16, Ids(64)}};
  for (bool plain : {false, true}) {
    StatsServerConfig config;
    config.plain_replies = plain;
    StatsServerRun server(config, {"Casey", "Mudville"});
    for (const Case& c : cases) {
      std::vector<u32> values;
      // The type is part of the value (type 3 gives 3000 to 3026, type 16 gives 16000 to 16063),
      // so an answer from another type's record would show.
      for (size_t i = 0; i < c.ids.size(); ++i) values.push_back(static_cast<u32>(1000 * c.type + i));
      StatsServer_Reset();
      BuildRecord("Casey", c.type, c.ids, &values);
      ASSERT_EQ(StatsServer_SendPutRecords(), 0);
      EXPECT_EQ(StatsTest_Drive(), 0) << "store type " << c.type << (plain ? " plain" : "");
      // Clears the values just stored; otherwise the checks below could read them from the
      // client's own table.
      StatsServer_Reset();
      BuildRecord("Casey", c.type, c.ids, nullptr);
      ASSERT_EQ(StatsServer_SendGetRecords(), 0);
      ASSERT_EQ(StatsTest_Drive(), 0) << "fetch type " << c.type;
      ASSERT_EQ(StatsServer_GetRecordCount(), 1);
      for (size_t i = 0; i < c.ids.size(); ++i) {
        const u32* v = StatsServer_GetItemValue(0, static_cast<int>(i));
        ASSERT_NE(v, nullptr) << "type " << c.type << " item " << i;
        EXPECT_EQ(*v, values[i]) << "type " << c.type << " item " << i;
      }
      // Another name's record of the same type is empty.
      StatsServer_Reset();
      BuildRecord("Mudville", c.type, c.ids, nullptr);
      ASSERT_EQ(StatsServer_SendGetRecords(), 0);
      ASSERT_EQ(StatsTest_Drive(), 0);
      // Mudville has an account but stored nothing. The fetched record arrives without items and
      // replaces the requested one, hence null and not all bits set.
      EXPECT_EQ(StatsServer_GetItemValue(0, 0), nullptr);
    }
  }
}

TEST_F(StatsServerLoopback, BoardPages) {
  // 30 users on board 2 with points 0..29 (by name order reversed).
  StatsServerData seed;
  for (int i = 0; i < 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "User%02d", i);
    // The board is ranked by this item, highest first, so UserNN has rank 30 - NN.
    seed[name][2][0xFFFFFFFEu] = {1, static_cast<uint32_t>(i)};
    seed[name][2][10] = {1, static_cast<uint32_t>(i * 2)};
  }
  // A user on another board, who must not raise the total of 30 checked below.
  seed["Loner"][3][0] = {1, 1};
  HttpDataDir seedDir;
  ASSERT_TRUE(StatsServer_WriteDataFile(seedDir.Folder() + "/seed.dat", seed));
  StatsServerConfig config;
  config.seed_file = seedDir.Folder() + "/seed.dat";
  StatsServerRun server(config, {});
  struct Case {
    u32 first;
    const char* name;
    u32 rows;
    const char* firstName;
  };
  // first rank, name -> rows, the first row's user
  const Case cases[] = {
      {1, nullptr, 25, "User29"},
      {26, nullptr, 5, "User04"},
      {0, nullptr, 25, "User29"},
      {0, "User02", 5, "User04"},
      {0, "User20", 25, "User29"},
  };
  // Rank 26 leaves five of the 30 users, User04 down to User00. With a name and first rank 0 the
  // page holding that user is answered, in steps of 25: User02 has rank 28 and gets the page from
  // 26, and User20 has rank 10 and gets the page from 1. With neither, the first page comes.
  for (const Case& c : cases) {
    StatsServer_Reset();
    StatsServer_BeginBoard();
    // The order of these calls is the order of the items in each row: item 0 is field 10 and item
    // 1 the points.
    StatsServer_AddBoardField(10);
    StatsServer_AddBoardField(0xFFFFFFFEu);
    ASSERT_EQ(StatsServer_SendBoardQuery(2, c.name, c.first, 25), 0);
    ASSERT_EQ(StatsTest_Drive(), 0);
    EXPECT_EQ(StatsServer_GetBoardTotal(), 30u);
    EXPECT_EQ(StatsServer_GetBoardRows(), c.rows) << "first " << c.first;
    EXPECT_STREQ(StatsServer_GetRecordName(0), c.firstName) << "first " << c.first;
    // Skips the four letters of "User" to get the points from the name: "User04" gives 4, so field
    // 10 must be 8.
    const u32 points = static_cast<u32>(std::atoi(c.firstName + 4));
    ASSERT_NE(StatsServer_GetItemValue(0, 1), nullptr);
    EXPECT_EQ(*StatsServer_GetItemValue(0, 0), points * 2);
    EXPECT_EQ(*StatsServer_GetItemValue(0, 1), points);
  }
}

TEST_F(StatsServerLoopback, FaultsEndTheRequest) {
  struct Case {
    StatsServerFault fault;
    int status;
  };
  // the server's fault -> the request's end
  const Case cases[] = {
      {STATSFAULT_REFUSE, -1},      {STATSFAULT_CLOSE_EARLY, -1}, {STATSFAULT_OVERSIZE_COUNT, -1},
      {STATSFAULT_BAD_CHECKSUM, 1}, {STATSFAULT_TEXT, 0},         {STATSFAULT_SPLIT_HEADER, 0},
      {STATSFAULT_SLOW, 0},
  };
  for (const Case& c : cases) {
    // Each fault has to end the request the same way whether replies are plain or enciphered.
    for (bool plain : {false, true}) {
      StatsServerConfig config;
      config.fault = c.fault;
      config.plain_replies = plain;
      StatsServerRun server(config, {"Casey"});
      StatsServer_Reset();
      BuildRecord("Casey", 5, Ids(20), nullptr);
      ASSERT_EQ(StatsServer_SendGetRecords(), 0);
      EXPECT_EQ(StatsTest_Drive(), c.status) << "fault " << c.fault << (plain ? " plain" : "");
      EXPECT_EQ(StatsServer_GetClient()->state, STATS_IDLE);
      if (c.status != 0) {
        // The request's own record stays as it was sent (fetched values
        // all bits set).
        ASSERT_EQ(StatsServer_GetRecordCount(), 1);
        ASSERT_NE(StatsServer_GetItemValue(0, 0), nullptr);
        EXPECT_EQ(*StatsServer_GetItemValue(0, 0), 0xFFFFFFFFu) << "fault " << c.fault;
      }
    }
  }
}

TEST_F(StatsServerLoopback, NoConnectionAnswersMinusOne) {
  // An exhausted pool: the send answers -1.
  std::vector<TcpConnection*> taken;
  while (TcpConnection* c = TcpPool_Acquire()) taken.push_back(c);
  BuildRecord("Casey", 5, Ids(20), nullptr);
  EXPECT_EQ(StatsServer_SendGetRecords(), -1);
  EXPECT_EQ(StatsServer_GetClient()->state, STATS_IDLE);
  for (TcpConnection* c : taken) TcpPool_Release(c);
  // Release only marks a slot; servicing the pool is what frees it for the next request.
  for (int i = 0; i < 200; ++i) TcpPool_Service();
  // An unreachable server (a port nobody listens on): the request ends -1.
  HttpDataDir unused;
  // StatsTest_PointAt changes options that later tests share, so they are put back at the end.
  const HostOptions saved = Host_GetOptions();
  {
    // Binding with port 0 gets a free port from the system. The socket never listens and is closed
    // again, so a connect to that port finds nobody.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    StatsTest_PointAt(ntohs(a.sin_port));
    ::close(fd);
  }
  StatsServer_Reset();
  BuildRecord("Casey", 5, Ids(20), nullptr);
  // The failure may show in the send itself or later while driving; both are accepted, but a
  // started request has to end with -1.
  if (StatsServer_SendGetRecords() == 0) {
    EXPECT_EQ(StatsTest_Drive(), -1);
  }
  Host_SetOptions(saved);
}

TEST_F(StatsServerLoopback, StoresOnlyForAccounts) {
  StatsServerRun server({}, {"Casey"});
  std::vector<u32> values(20, 7);
  BuildRecord("Nobody", 5, Ids(20), &values);
  ASSERT_EQ(StatsServer_SendPutRecords(), 0);
  EXPECT_EQ(StatsTest_Drive(), -1);
  // The refusal must leave no trace, not even an empty entry under the name.
  EXPECT_TRUE(StatsServer_Data(server.Server()).empty());
  EXPECT_NE(server.Log().find("Nobody store type 5 (no such account) refused"), std::string::npos) << server.Log();
  // An account written later is taken without a restart.
  server.Data().Write("accounts.txt", "Casey\tpw\nNobody\tpw\n");
  // Drops the refused request's record, so that the second store sends one record and not a
  // leftover.
  StatsServer_Reset();
  BuildRecord("Nobody", 5, Ids(20), &values);
  ASSERT_EQ(StatsServer_SendPutRecords(), 0);
  EXPECT_EQ(StatsTest_Drive(), 0);
  EXPECT_EQ(StatsServer_Data(server.Server()).count("Nobody"), 1u);
}

}  // namespace
