/*
 * Builds one request to the statistics server in memory, sends it enciphered over a pooled TCP
 * connection and unpacks the reply into the same tables. A begin call resets the client and
 * allocates the tables, the add calls fill them, and a send call serialises them and starts the
 * connection. From then on StatsServer_Update moves the shared sClient through its states, a step
 * per call, without waiting for the network. The getters read what the reply left in the tables,
 * which stays there until the next begin or reset.
 */
#include "online/stats/statsclient.h"

#include <sys/random.h>

#include <cstdlib>
#include <cstring>

#include "online/net/tcppool.h"
#include "online/stats/statscipher.h"
#include "platform/sys.h"

namespace {

// The single client that all functions here share. Its request, reply and table pointers are owned
// by it and freed by StatsServer_Reset.
StatsClient sClient;
char sNameBuffer[STATS_NAME_BYTES];
bool sFixedRandom = false;
u8 sRandom[STATS_RANDOM_BYTES];

// Reads byte by byte, so neither the host's byte order nor the pointer's alignment matters. Each
// byte is widened to u32 before its shift, since shifting a promoted int by 24 could reach the
// sign bit.
u32 ReadLE32At(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
void WriteLE32At(u8* p, u32 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
  p[2] = static_cast<u8>(v >> 16);
  p[3] = static_cast<u8>(v >> 24);
}

// The 16 random bytes of a request: from the operating system, whose bytes
// an onlooker cannot predict (the run-time generator's could be).
void FillRandom(u8* out) {
  if (sFixedRandom) {
    std::memcpy(out, sRandom, STATS_RANDOM_BYTES);
    return;
  }
  // getrandom may deliver fewer bytes than asked, so the loop asks for the rest until all 16 are
  // there.
  size_t got = 0;
  while (got < STATS_RANDOM_BYTES) {
    const ssize_t n = getrandom(out + got, STATS_RANDOM_BYTES - got, 0);
    // An interrupted call returns -1 and must not be added to the count; the loop then simply asks
    // again.
    if (n > 0) got += static_cast<size_t>(n);
  }
}

// At most 16 bytes of a name, the rest zero (a 16-character name has no
// terminator on the wire).
void CopyName(char* out, const char* name) {
  std::memset(out, 0, STATS_NAME_BYTES);
  // strnlen stops at 16, so a longer name is cut and a source without a terminator in its first 16
  // bytes is not read past them. A null name leaves the field all zero.
  if (name) std::memcpy(out, name, strnlen(name, STATS_NAME_BYTES));
}

// Leaves the pointers as they were, so the caller must overwrite the client right afterwards, as
// StatsServer_Reset does. reply_body is not freed because it points into reply.
void FreeAll(StatsClient& c) {
  std::free(c.request);
  std::free(c.reply);
  std::free(c.records);
  std::free(c.items);
  std::free(c.board);
}

// Drops whatever request or answer the client still held, then makes zeroed tables for one family.
// A failed allocation is not reported here: the send calls return -1 when the records, the items
// or, for a board query, the board are absent.
void Begin(int recordsMax, int itemsMax, bool board) {
  StatsServer_Reset();
  StatsClient& c = sClient;
  c.records = static_cast<StatsRecord*>(std::calloc(static_cast<size_t>(recordsMax), sizeof(StatsRecord)));
  c.items = static_cast<StatsItem*>(std::calloc(static_cast<size_t>(itemsMax), sizeof(StatsItem)));
  if (board) c.board = static_cast<StatsBoard*>(std::calloc(1, sizeof(StatsBoard)));
  c.records_max = recordsMax;
  c.items_max = itemsMax;
}

// Only starts the connection; StatsServer_Update waits for it to complete. On failure the state
// stays idle and the acquired connection goes back to the pool.
int Connect() {
  StatsClient& c = sClient;
  // One request at a time: a send while another is still running is turned down here.
  if (c.state != STATS_IDLE) return 0;
  TcpConnection* connection = TcpPool_Acquire();
  if (!connection) return 0;
  if (!TcpConn_Connect(connection, Host_GetOptions().onlineServer, Host_GetOptions().onlineStatsPort, 0)) {
    TcpPool_Release(connection);
    return 0;
  }
  c.connection = connection;
  c.state = STATS_CONNECTING;
  return 1;
}

// The request's body: its size first, so that a body over the buffer is
// refused before a byte is written.
int RecordsBodySize() {
  const StatsClient& c = sClient;
  // The 8 bytes are the magic word and the record count. Each record adds 24 (a 16-byte name, type
  // and item count) and each item 12. Two records with 3 and 5 items give 8 + 60 + 84 = 152. A
  // single record fits with 338 items (4088 bytes) but not with 339 (4100), which yields -1.
  long size = 8;
  for (int r = 0; r < c.record_count; ++r) size += 24 + 12L * c.records[r].item_count;
  return size > STATS_REQUEST_BYTES ? -1 : static_cast<int>(size);
}

// Starts a request whose body `write` fills -> 0 or -1.
template <typename Write>
int Send(u32 kind, int bodySize, Write write) {
  StatsClient& c = sClient;
  // Tested before Connect, so a refused body never takes a connection from the pool.
  if (bodySize < 0 || !c.records || !c.items) return -1;
  if (!Connect()) return -1;
  // Zeroed, so the bytes that pad the last cipher block after the body are zero. The buffer size
  // is itself a multiple of 8, so rounding up a body that fits cannot pass its end.
  c.request = static_cast<u8*>(std::calloc(STATS_REQUEST_BYTES, 1));
  if (!c.request) {
    TcpPool_Release(c.connection);
    c.connection = nullptr;
    c.state = STATS_IDLE;
    return -1;
  }
  u8* cursor = c.request;
  c.request_length = StatsCursor_WriteU32(&cursor, STATS_REQUEST_MAGIC);
  // The length comes from what `write` reports, not from bodySize, which serves only to refuse the
  // request.
  c.request_length += write(&cursor);
  // Status 1 means unanswered; it keeps that value until a reply or a failure sets it.
  c.status = 1;
  c.request_kind = kind;
  return 0;
}

// Must write exactly the layout that RecordsBodySize adds up, since that sum is the only check
// against the end of the request buffer.
int WriteRecords(u8** cursor) {
  const StatsClient& c = sClient;
  int n = StatsCursor_WriteU32(cursor, static_cast<u32>(c.record_count));
  for (int r = 0; r < c.record_count; ++r) {
    const StatsRecord& rec = c.records[r];
    n += StatsCursor_WriteBytes(cursor, rec.name, STATS_NAME_BYTES);
    n += StatsCursor_WriteU32(cursor, rec.record_type);
    n += StatsCursor_WriteU32(cursor, rec.item_count);
    for (u32 i = 0; i < rec.item_count; ++i) {
      n += StatsCursor_WriteU32(cursor, rec.items[i].id);
      n += StatsCursor_WriteU32(cursor, rec.items[i].type);
      n += StatsCursor_WriteU32(cursor, rec.items[i].value);
    }
  }
  return n;
}

// Builds the request header in the step where the greeting completes:
// checksum, plain length, random bytes, then the body enciphered in place.
void BuildHeader() {
  StatsClient& c = sClient;
  u8* h = c.request_header;
  // The checksum and the plain length describe the body before enciphering, so both must be taken
  // before StatsCipher_Encipher overwrites it in place.
  WriteLE32At(h + 4, StatsServer_Checksum(c.request, c.request_length));
  WriteLE32At(h + 8, static_cast<u32>(c.request_length));
  FillRandom(h + 12);
  // From here request_length is the rounded length that goes on the wire. A board query with all
  // 74 fields is 332 bytes plain and 336 enciphered.
  c.request_length = StatsCipher_Encipher(c.request, c.request_length, c.greeting, STATS_GREETING_BYTES, h + 12,
                                          STATS_RANDOM_BYTES);
  // Written last because it carries the enciphered length. For kind 3 and 336 (0x150) bytes the
  // word is 0x80015003: kind in the low byte, length from bit 8, the enciphered flag on top.
  WriteLE32At(h, (c.request_kind & 0xFF) | (static_cast<u32>(c.request_length) & STATS_LENGTH_MASK) << 8 |
                     STATS_ENCIPHERED_BIT);
  c.header_sent = 0;
}

// Leaves the connection in place; the next StatsServer_Update releases it in the finishing step,
// and the call after that returns -1.
void Fail() {
  sClient.status = -1;
  sClient.state = STATS_FINISHING;
}

// The flag is atomic and loaded with acquire order, so what was written before it was set is
// visible here as well. Having no connection also counts as lost.
bool Lost() { return !sClient.connection || !sClient.connection->connected.load(std::memory_order_acquire); }

// A bounded reader over the reply body: a field past the end marks it bad.
struct Reader {
  const u8* p;
  int left;
  bool bad = false;
  u32 U32() {
    // Setting `left` to 0 makes the later reads of a field fail too, so a caller may read several
    // fields and test `bad` once before using them.
    if (left < 4) {
      bad = true;
      left = 0;
      return 0;
    }
    const u32 v = ReadLE32At(p);
    p += 4;
    left -= 4;
    return v;
  }
  const u8* Bytes(int n) {
    if (n < 0 || left < n) {
      bad = true;
      left = 0;
      return nullptr;
    }
    const u8* at = p;
    p += n;
    left -= n;
    return at;
  }
};

// Kind 131: checked whole first, then copied, so a bad reply keeps nothing.
bool TakeRecords(const u8* body, int length) {
  StatsClient& c = sClient;
  // A records reply is accepted only for a fetch or store request; a board request has tables of
  // other sizes.
  if (c.request_kind == STATS_KIND_BOARD || !c.records || !c.items) return false;
  Reader check{body, length};
  check.U32();
  const u32 count = check.U32();
  if (check.bad || count > static_cast<u32>(c.records_max)) return false;
  u32 itemsTotal = 0;
  for (u32 r = 0; r < count; ++r) {
    check.Bytes(STATS_NAME_BYTES + 4);
    const u32 items = check.U32();
    // itemsTotal never exceeds items_max, so the subtraction cannot wrap. With 1088 places and
    // 1000 taken, a record of 88 items passes and one of 89 is refused. The bound also keeps the
    // multiplication by 12 below within an int.
    if (check.bad || items > static_cast<u32>(c.items_max) - itemsTotal) return false;
    itemsTotal += items;
    check.Bytes(static_cast<int>(items) * 12);
    if (check.bad) return false;
  }
  // The second pass repeats the reads of the first, so none can fail and Bytes cannot return null.
  // It reuses the request's tables, whose contents were already serialised by the send call.
  Reader read{body, length};
  read.U32();
  c.record_count = static_cast<int>(read.U32());
  c.items_used = 0;
  for (int r = 0; r < c.record_count; ++r) {
    StatsRecord& rec = c.records[r];
    std::memcpy(rec.name, read.Bytes(STATS_NAME_BYTES), STATS_NAME_BYTES);
    rec.record_type = read.U32();
    rec.item_count = read.U32();
    // Records share one item table: each one's items start where the previous one's end.
    rec.items = c.items + c.items_used;
    for (u32 i = 0; i < rec.item_count; ++i) {
      rec.items[i].id = read.U32();
      rec.items[i].type = read.U32();
      rec.items[i].value = read.U32();
    }
    c.items_used += static_cast<int>(rec.item_count);
  }
  return true;
}

// Kind 132, checked whole first as above.
bool TakeBoard(const u8* body, int length) {
  StatsClient& c = sClient;
  if (c.request_kind != STATS_KIND_BOARD || !c.board || !c.records || !c.items) return false;
  Reader check{body, length};
  check.U32();
  const u32 rows = check.U32();
  if (check.bad || rows > static_cast<u32>(c.records_max)) return false;
  // Rows are bounded before this product, and fields before the next, so neither can overflow.
  check.Bytes(static_cast<int>(rows) * STATS_NAME_BYTES);
  const u32 fields = check.U32();
  // Both limits can hold while the product is too large: 23 rows of 74 fields need 1702 items and
  // the table has 1700, while 22 rows need 1628.
  if (check.bad || fields > STATS_BOARD_FIELDS_MAX || rows * fields > static_cast<u32>(c.items_max)) return false;
  check.Bytes(static_cast<int>(rows * fields) * 12);
  if (check.bad) return false;
  Reader read{body, length};
  c.board->total_entries = read.U32();
  c.board->row_count = read.U32();
  // On the wire the names of all rows come first, then the field count, then the items row by row.
  for (u32 r = 0; r < rows; ++r) std::memcpy(c.records[r].name, read.Bytes(STATS_NAME_BYTES), STATS_NAME_BYTES);
  c.board->field_count = read.U32();
  c.record_count = static_cast<int>(rows);
  c.items_used = 0;
  for (u32 r = 0; r < rows; ++r) {
    StatsRecord& rec = c.records[r];
    rec.items = c.items + c.items_used;
    rec.item_count = fields;
    for (u32 i = 0; i < fields; ++i) {
      rec.items[i].id = read.U32();
      rec.items[i].type = read.U32();
      rec.items[i].value = read.U32();
    }
    c.items_used += static_cast<int>(fields);
  }
  return true;
}

}  // namespace

StatsClient* StatsServer_GetClient() { return &sClient; }

void StatsServer_TestSetRandom(const u8* bytes) {
  sFixedRandom = bytes != nullptr;
  if (bytes) std::memcpy(sRandom, bytes, STATS_RANDOM_BYTES);
}

// Each byte plus its index is added, modulo 256, to one of four running bytes chosen by index
// modulo 4. Counting starts at byte 8, so a body of 8 bytes or fewer gives 0xFFFFFFFF. If byte 8
// is 1 and is the last, s[0] becomes 0xFF + 1 + 8 = 0x08 and the result is 0xFFFFFF08.
u32 StatsServer_Checksum(const u8* body, int length) {
  u8 s[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  for (int i = 8; i < length; ++i) s[i % 4] = static_cast<u8>(s[i % 4] + body[i] + i);
  return ReadLE32At(s);
}

void StatsServer_BeginRecords() { Begin(STATS_RECORDS_MAX, STATS_RECORD_ITEMS_MAX, false); }
void StatsServer_BeginBoard() { Begin(STATS_BOARD_ROWS_MAX, STATS_BOARD_ITEMS_MAX, true); }

// Fills the slot at record_count without counting it; StatsServer_EndRecord does that. A second
// call before the end call starts the same slot again.
void StatsServer_AddRecord(const char* name, u32 recordType) {
  StatsClient& c = sClient;
  if (!c.records || c.record_count >= c.records_max) return;
  StatsRecord& rec = c.records[c.record_count];
  CopyName(rec.name, name);
  rec.record_type = recordType;
  rec.item_count = 0;
  rec.items = c.items + c.items_used;
}

// Adds to the record opened by StatsServer_AddRecord, which must come first because it sets the
// item pointer.
void StatsServer_AddItem(int mode, i32 id, const void* value) {
  StatsClient& c = sClient;
  if (!c.records || c.record_count >= c.records_max) return;
  StatsRecord& rec = c.records[c.record_count];
  // items_used covers only ended records, so the open record's own items are added to find the
  // next free place.
  if (c.items_used + static_cast<int>(rec.item_count) >= c.items_max) return;
  StatsItem& item = rec.items[rec.item_count];
  u32 word = 0xFFFFFFFFu;
  if (value) std::memcpy(&word, value, 4);
  switch (mode) {
    case 1:
      item = {static_cast<u32>(id), STATS_ITEM_INT, word};
      break;
    case 3: {
      f32 real = -1.0f;
      if (value) std::memcpy(&real, value, 4);
      const f32 single = static_cast<f32>(static_cast<double>(real));
      // Stores the bits of the real, not a converted integer: a null value gives -1.0, which is
      // 0xBF800000.
      std::memcpy(&word, &single, 4);
      item = {static_cast<u32>(id), STATS_ITEM_REAL, word};
      break;
    }
    case 5:
      item = {0xFFFFFFFFu, STATS_ITEM_INT, 0xFFFFFFFFu};
      break;
    case 6:
      item = {0xFFFFFFFEu, STATS_ITEM_INT, word};
      break;
    default:
      break;
  }
  rec.item_count += 1;
}

// Moves items_used past the record's items, so the next record's items begin behind them. A record
// that is never ended is not sent.
void StatsServer_EndRecord() {
  StatsClient& c = sClient;
  if (!c.records || c.record_count >= c.records_max) return;
  c.items_used += static_cast<int>(c.records[c.record_count].item_count);
  c.record_count += 1;
}

int StatsServer_SendGetRecords() { return Send(STATS_KIND_FETCH, RecordsBodySize(), WriteRecords); }
int StatsServer_SendPutRecords() { return Send(STATS_KIND_STORE, RecordsBodySize(), WriteRecords); }

void StatsServer_AddBoardField(u32 field) {
  StatsBoard* b = sClient.board;
  if (!b || b->field_count >= STATS_BOARD_FIELDS_MAX) return;
  b->fields[b->field_count++] = field;
}

int StatsServer_SendBoardQuery(u32 boardId, const char* name, u32 firstRank, u32 rowCount) {
  StatsBoard* b = sClient.board;
  if (!b) return -1;
  const int size = 4 + 4 + STATS_NAME_BYTES + 12 + 4 * static_cast<int>(b->field_count);
  // The lambda captures by reference, which holds because Send calls it before returning.
  return Send(STATS_KIND_BOARD, size, [&](u8** cursor) {
    char padded[STATS_NAME_BYTES] = {};
    CopyName(padded, name);
    int n = StatsCursor_WriteU32(cursor, boardId);
    n += StatsCursor_WriteBytes(cursor, padded, STATS_NAME_BYTES);
    n += StatsCursor_WriteU32(cursor, firstRank);
    n += StatsCursor_WriteU32(cursor, rowCount);
    n += StatsCursor_WriteU32(cursor, b->field_count);
    for (u32 i = 0; i < b->field_count; ++i) n += StatsCursor_WriteU32(cursor, b->fields[i]);
    return n;
  });
}

// Needs the whole message in `reply`. Deciphering happens in place, so one buffer can be processed
// only once.
void StatsServer_ProcessReply() {
  StatsClient& c = sClient;
  const u32 word0 = ReadLE32At(c.reply);
  const int wire = static_cast<int>((word0 >> 8) & STATS_LENGTH_MASK);
  int plain = wire;
  int headerSize = STATS_PLAIN_HEADER;
  if (word0 & STATS_ENCIPHERED_BIT) {
    headerSize = STATS_ENCIPHERED_HEADER;
    const u32 announced = ReadLE32At(c.reply + 8);
    // Compared as unsigned, so a huge announced length is refused instead of turning negative in
    // the cast below. The plain body may be shorter than the wire length by its padding.
    if (announced > static_cast<u32>(wire) || wire % 8 != 0) {
      c.status = -1;
      return;
    }
    plain = static_cast<int>(announced);
    // The key comes from the connection's greeting and the 16 random bytes at offset 12 of the
    // reply's own header, which is itself not enciphered.
    StatsCipher_Decipher(c.reply + headerSize, wire, c.greeting, STATS_GREETING_BYTES, c.reply + 12,
                         STATS_RANDOM_BYTES);
  }
  c.reply_body = c.reply + headerSize;
  // A wrong checksum drops the reply: the wait's own time-out ends it.
  if (StatsServer_Checksum(c.reply_body, plain) != ReadLE32At(c.reply + 4)) return;
  switch (word0 & 0xFF) {
    case STATS_KIND_DONE:
    case STATS_KIND_TEXT:
      c.status = 0;
      break;
    case STATS_KIND_REFUSED:
      c.status = -1;
      break;
    case STATS_KIND_RECORDS:
      c.status = TakeRecords(c.reply_body, plain) ? 0 : -1;
      break;
    case STATS_KIND_BOARD_PAGE:
      c.status = TakeBoard(c.reply_body, plain) ? 0 : -1;
      break;
    // An unknown kind leaves the status at 1, like a dropped reply.
    default:
      break;
  }
}

// Handles one state per call and returns 1 while any step remains, even in the call that finishes.
// The result shows only in the call after that, once the state is idle.
int StatsServer_Update() {
  StatsClient& c = sClient;
  switch (c.state) {
    case STATS_IDLE:
      return c.status;
    case STATS_CONNECTING:
      // When the worker has stopped without a connection, the attempt has failed.
      if (c.connection->connected.load(std::memory_order_acquire)) {
        c.state = STATS_GREETING;
        std::memset(c.greeting, 0, sizeof c.greeting);
        c.received = 0;
      } else if (!c.connection->worker_running.load(std::memory_order_acquire)) {
        Fail();
      }
      break;
    case STATS_GREETING: {
      if (Lost()) {
        Fail();
        break;
      }
      // The greeting may arrive in pieces over several calls. The header can be built only once it
      // is complete, since the cipher key depends on it.
      c.received += TcpConn_Recv(c.connection, c.greeting + c.received, STATS_GREETING_BYTES - c.received);
      if (c.received < STATS_GREETING_BYTES) break;
      BuildHeader();
      if (c.request_length < 1) {
        Fail();
        break;
      }
      c.header_sent = TcpConn_Send(c.connection, c.request_header, STATS_ENCIPHERED_HEADER);
      c.sent = 0;
      c.state = STATS_SENDING;
      break;
    }
    case STATS_SENDING:
      if (Lost()) {
        Fail();
        break;
      }
      // The header goes whole before the body.
      if (c.header_sent < STATS_ENCIPHERED_HEADER) {
        c.header_sent += TcpConn_Send(c.connection, c.request_header + c.header_sent,
                                      STATS_ENCIPHERED_HEADER - c.header_sent);
        break;
      }
      c.sent += TcpConn_Send(c.connection, c.request + c.sent, c.request_length - c.sent);
      if (c.sent >= c.request_length) {
        // The counter served the greeting and now starts again for the reply.
        c.received = 0;
        c.state = STATS_RECEIVING;
      }
      break;
    case STATS_RECEIVING: {
      if (!c.reply) {
        if (Lost()) {
          Fail();
          break;
        }
        // Only the first 8 bytes are read here, which both header forms share and which hold the
        // flag and the length.
        c.received += TcpConn_Recv(c.connection, c.reply_header + c.received, STATS_PLAIN_HEADER - c.received);
        if (c.received < STATS_PLAIN_HEADER) break;
        const u32 word0 = ReadLE32At(c.reply_header);
        const int wire = static_cast<int>((word0 >> 8) & STATS_LENGTH_MASK);
        const bool enciphered = (word0 & STATS_ENCIPHERED_BIT) != 0;
        // Checked before anything is allocated.
        if (wire > STATS_REPLY_MAX || (enciphered && wire % 8 != 0)) {
          Fail();
          break;
        }
        // The 20 further header bytes of an enciphered reply are read together with the body: a
        // wire length of 336 makes a message of 364 bytes.
        c.reply_length = wire + (enciphered ? STATS_ENCIPHERED_HEADER : STATS_PLAIN_HEADER);
        c.reply = static_cast<u8*>(std::malloc(static_cast<size_t>(c.reply_length)));
        if (!c.reply) {
          Fail();
          break;
        }
        std::memcpy(c.reply, c.reply_header, STATS_PLAIN_HEADER);
        c.received = STATS_PLAIN_HEADER;
      }
      if (c.received < c.reply_length) {
        c.received += TcpConn_Recv(c.connection, c.reply + c.received, c.reply_length - c.received);
      }
      // Completeness is tested before the loss of the connection, so a server that closes right
      // after its last byte does not turn a whole reply into a failure.
      if (c.received >= c.reply_length) {
        StatsServer_ProcessReply();
        c.state = STATS_FINISHING;
      } else if (Lost()) {
        Fail();
      }
      break;
    }
    case STATS_FINISHING:
    default:
      // Ends success and failure alike. The request, reply and tables stay allocated for the
      // getters.
      c.state = STATS_IDLE;
      TcpPool_Release(c.connection);
      c.connection = nullptr;
      break;
  }
  return 1;
}

// The pointer leads into the item table and dies with the next begin or reset. Empty items and
// indexes out of range give null.
u32* StatsServer_GetItemValue(int record, int item) {
  const StatsClient& c = sClient;
  if (!c.records || record < 0 || record >= c.record_count) return nullptr;
  const StatsRecord& rec = c.records[record];
  if (item < 0 || static_cast<u32>(item) >= rec.item_count) return nullptr;
  StatsItem& it = rec.items[item];
  return it.type == STATS_ITEM_INT || it.type == STATS_ITEM_REAL ? &it.value : nullptr;
}

// Copies at most 15 characters so that the zeroed last byte ends the string; a 16-character name
// loses its last one. An index out of range gives an empty string.
const char* StatsServer_GetRecordName(int record) {
  std::memset(sNameBuffer, 0, sizeof sNameBuffer);
  const StatsClient& c = sClient;
  if (c.records && record >= 0 && record < c.record_count)
    std::memcpy(sNameBuffer, c.records[record].name, STATS_NAME_BYTES - 1);
  return sNameBuffer;
}

int StatsServer_GetRecordCount() { return sClient.record_count; }
u32 StatsServer_GetBoardRows() { return sClient.board ? sClient.board->row_count : 0; }
u32 StatsServer_GetBoardTotal() { return sClient.board ? sClient.board->total_entries : 0; }

// The connection is returned before the assignment, which would otherwise lose the only pointer to
// it.
void StatsServer_Reset() {
  if (sClient.connection) TcpPool_Release(sClient.connection);
  FreeAll(sClient);
  sClient = StatsClient{};
}

void StatsServer_Clear() { sClient = StatsClient{}; }

// Needs a begin call first: without tables, a records reply gives -1. Status 1 means the message
// is incomplete or was dropped.
int StatsServer_TestReply(const u8* message, int length, const u8* greeting) {
  StatsClient& c = sClient;
  std::free(c.reply);
  c.reply = nullptr;
  c.request_kind = c.board ? STATS_KIND_BOARD : STATS_KIND_FETCH;
  c.status = 1;
  std::memcpy(c.greeting, greeting, STATS_GREETING_BYTES);
  if (length < STATS_PLAIN_HEADER) return c.status;
  const u32 word0 = ReadLE32At(message);
  const int wire = static_cast<int>((word0 >> 8) & STATS_LENGTH_MASK);
  const bool enciphered = (word0 & STATS_ENCIPHERED_BIT) != 0;
  if (wire > STATS_REPLY_MAX || (enciphered && wire % 8 != 0)) return c.status = -1;
  c.reply_length = wire + (enciphered ? STATS_ENCIPHERED_HEADER : STATS_PLAIN_HEADER);
  if (length < c.reply_length) return c.status;  // still coming
  c.reply = static_cast<u8*>(std::malloc(static_cast<size_t>(c.reply_length)));
  // Copied because processing deciphers in place and the caller's message is const.
  std::memcpy(c.reply, message, static_cast<size_t>(c.reply_length));
  StatsServer_ProcessReply();
  return c.status;
}
