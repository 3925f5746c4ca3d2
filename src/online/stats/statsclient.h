// The statistics-server client: one request at a time over one pooled TCP
// connection to the statistics server (the host of --online-server, port
// 19999): connect, take the server's 16-byte greeting, send one enciphered
// request, read one reply, close. The result accounting builds the requests
// and reads the answers; the waiting screens call StatsServer_Update once a
// frame until it reports the end.
//
// A reply is outside data: it is read only within what arrived, and one that
// would run past the tables or its own body fails (`status` -1) and changes
// nothing.
#pragma once

#include <cstddef>

#include "platform/types.h"

struct TcpConnection;

inline constexpr u32 STATS_SERVER_PORT = 19999;
inline constexpr u32 STATS_REQUEST_MAGIC = 19643;  // the first word of every request body
inline constexpr int STATS_NAME_BYTES = 16;
inline constexpr int STATS_GREETING_BYTES = 16;
inline constexpr int STATS_RANDOM_BYTES = 16;
inline constexpr int STATS_PLAIN_HEADER = 8;
inline constexpr int STATS_ENCIPHERED_HEADER = 28;
inline constexpr int STATS_REQUEST_BYTES = 4096;
// The largest reply the client takes (the largest valid one is a board page
// of about 23 KB); a longer announced length fails before anything is
// allocated.
inline constexpr int STATS_REPLY_MAX = 32768;
inline constexpr u32 STATS_LENGTH_MASK = 0x000FFFFFu;  // bits 8-27 of word 0, shifted down
inline constexpr u32 STATS_ENCIPHERED_BIT = 0x80000000u;

// The two request families' tables.
inline constexpr int STATS_RECORDS_MAX = 16;
inline constexpr int STATS_RECORD_ITEMS_MAX = 1088;
inline constexpr int STATS_BOARD_ROWS_MAX = 25;
inline constexpr int STATS_BOARD_ITEMS_MAX = 1700;
inline constexpr int STATS_BOARD_FIELDS_MAX = 74;

enum StatsState : u32 {
  STATS_IDLE = 0,
  STATS_CONNECTING = 1,
  STATS_GREETING = 2,
  STATS_SENDING = 3,
  STATS_RECEIVING = 4,
  STATS_FINISHING = 5,
};

enum StatsKind : u32 {
  STATS_KIND_FETCH = 1,
  STATS_KIND_STORE = 2,
  STATS_KIND_BOARD = 3,
  STATS_KIND_DONE = 129,
  STATS_KIND_REFUSED = 130,
  STATS_KIND_RECORDS = 131,
  STATS_KIND_BOARD_PAGE = 132,
  STATS_KIND_TEXT = 255,
};

enum StatsItemType : u32 { STATS_ITEM_EMPTY = 0, STATS_ITEM_INT = 1, STATS_ITEM_REAL = 3 };

// One item, also its wire layout (three little-endian words).
struct StatsItem {
  u32 id;    // field number, or -2 / -1 for the two special items
  u32 type;  // StatsItemType
  u32 value; // an integer for type 1, an IEEE single's bits for type 3
};
static_assert(sizeof(StatsItem) == 12);

struct StatsRecord {
  char name[STATS_NAME_BYTES];  // zero-padded
  u32 record_type;
  u32 item_count;
  StatsItem* items;  // its first item in the client's item table
};

struct StatsBoard {
  u32 fields[STATS_BOARD_FIELDS_MAX];
  u32 row_count;
  u32 field_count;
  u32 total_entries;
};
static_assert(sizeof(StatsBoard) == 77 * 4);

// The one client: cleared by StatsServer_Clear and StatsServer_Reset;
// buffers and tables come from the run-time heap. Never saved.
struct StatsClient {
  u32 state;
  TcpConnection* connection;
  u8* reply;
  u8* reply_body;
  int reply_length;
  int received;
  u8* request;
  int request_length;
  u32 request_kind;
  int sent;
  i32 status;
  StatsRecord* records;
  StatsItem* items;
  StatsBoard* board;
  int record_count;
  int items_used;
  int records_max;  // the family's table sizes (0 before a begin)
  int items_max;
  u8 greeting[STATS_GREETING_BYTES];
  u8 reply_header[STATS_PLAIN_HEADER];
  u8 request_header[STATS_ENCIPHERED_HEADER];
  int header_sent;  // bytes of request_header sent (28 when whole)
};

// ---- Building and sending (the caller resets first) ----
void StatsServer_BeginRecords();
// Refused (nothing written or counted) past the family's records.
void StatsServer_AddRecord(const char* name, u32 recordType);
// Modes: 1 the given id, an integer (all bits set for null); 3 the given id,
// a real (-1.0 for null); 5 id -1, all bits set; 6 id -2, the integer (all
// bits set for null); any other mode counts an item left empty. Refused past
// the family's items.
void StatsServer_AddItem(int mode, i32 id, const void* value);
void StatsServer_EndRecord();
// -> 0 sent (status 1), or -1 (no connection, no buffer, a body beyond 4096
// bytes).
int StatsServer_SendGetRecords();
int StatsServer_SendPutRecords();
void StatsServer_BeginBoard();
void StatsServer_AddBoardField(u32 field);
int StatsServer_SendBoardQuery(u32 boardId, const char* name, u32 firstRank, u32 rowCount);

// ---- Running and reading ----
// -> 1 while a request runs, else `status` (0 done, -1 failed; 1 when the
// reply was dropped).
int StatsServer_Update();
// -> the item's value for integer and real items, else null.
u32* StatsServer_GetItemValue(int record, int item);
// -> the record's name in one static buffer (overwritten by the next call).
const char* StatsServer_GetRecordName(int record);
int StatsServer_GetRecordCount();
u32 StatsServer_GetBoardRows();
u32 StatsServer_GetBoardTotal();
// Gives the connection back, frees everything, clears the client.
void StatsServer_Reset();
// Clears the client without freeing (the online session's start).
void StatsServer_Clear();
// The end-of-match hand-off: nothing when the match was quit by consent;
// else the client is reset and the league-result upload wait opens.
void StatsServer_FinishMatch();

// ---- The message layer (the client's own steps, the server and the fuzz
// targets use them too) ----
// The checksum of a plain body.
u32 StatsServer_Checksum(const u8* body, int length);
// Processes the whole reply in `reply` (reply_length bytes) as the receive
// step does: sets `status` and the tables.
void StatsServer_ProcessReply();
// Takes a whole reply message (header included) as if it had arrived on a
// connection whose greeting was `greeting` (fuzz targets and tests) -> the
// status. The request family is whatever the last begin made.
int StatsServer_TestReply(const u8* message, int length, const u8* greeting);
StatsClient* StatsServer_GetClient();
// Test control: the 16 random bytes of each request's header (null: the
// operating system's random source again).
void StatsServer_TestSetRandom(const u8* bytes);
