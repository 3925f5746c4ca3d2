// Our statistics server for online play's records and leader boards, over
// TCP (port 19999). Each connection: a 16-byte random greeting, one
// enciphered request, one reply, the close. One poll loop serves every
// connection (docs/formats/statsserver.md):
//   kind 1  fetch records: the asked items of each (name, type) record
//           (absent items empty) -> 131
//   kind 2  store records: only for names in the accounts file -> 129
//   kind 3  board query: the users holding the board's record type, ranked
//           by ranking points (item -2), highest first, then by name -> 132
// Anything it cannot take is refused (130); a request whose header cannot be
// read closes the connection. Every request is checked as outside data.
//
// It is for tests and self-hosting on a trusted network: the protocol
// carries no proof of who sends a record, so anyone who knows an account's
// name can store under it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t STATSSERVER_PORT = 19999;
constexpr uint32_t STATSSERVER_DEADLINE_MS = 10000;
constexpr int STATSSERVER_MAX_CONNECTIONS = 256;
constexpr uint32_t STATSSERVER_REQUEST_MAX = 4096;  // the client's request buffer
constexpr uint32_t STATSSERVER_MAGIC = 19643;
constexpr int STATSSERVER_RECORDS_MAX = 16;
constexpr int STATSSERVER_ITEMS_MAX = 1088;
constexpr int STATSSERVER_ROWS_MAX = 25;
constexpr int STATSSERVER_FIELDS_MAX = 74;
constexpr int STATSSERVER_BOARD_ITEMS_MAX = 1700;

enum StatsServerFault {
  STATSFAULT_NONE = 0,
  STATSFAULT_REFUSE,          // every request answered 130
  STATSFAULT_TEXT,            // every request answered with a server text (255)
  STATSFAULT_BAD_CHECKSUM,    // the reply's checksum is wrong
  STATSFAULT_SPLIT_HEADER,    // the reply's first 8 bytes in pieces of 5 and 3, apart in time
  STATSFAULT_CLOSE_EARLY,     // the connection closes after half the reply
  STATSFAULT_OVERSIZE_COUNT,  // a records reply announces 17 records
  STATSFAULT_SLOW,            // 16 bytes every 100 ms
};
// The fault's name on the command line ("refuse", "split-header", ...) ->
// the fault, or -1.
int StatsServer_FaultByName(const std::string& name);

struct StatsServerConfig {
  uint32_t bind_address = 0x0100007Fu;  // network order; 127.0.0.1
  uint16_t port = STATSSERVER_PORT;     // 0: any free port
  std::string data_dir;                 // stats.dat
  std::string seed_file;                // records loaded at start when the data file is absent
  std::string accounts_file;            // empty: DATA/accounts.txt
  bool plain_replies = false;
  StatsServerFault fault = STATSFAULT_NONE;
  int rate = 120;                       // requests a minute from one address
  int max_connections = STATSSERVER_MAX_CONNECTIONS;
  // Each log line without its end; empty: stdout.
  std::function<void(const std::string& line)> log;
};

// ---- The records ----
struct StatsServerItem {
  uint32_t type = 0;  // 1 integer, 3 real
  uint32_t value = 0;
  bool operator==(const StatsServerItem&) const = default;
};
// name -> record type -> item id -> item.
using StatsServerData = std::map<std::string, std::map<uint32_t, std::map<uint32_t, StatsServerItem>>>;

// The data file's bytes and back. Reading answers false with the cause.
std::string StatsServer_EncodeData(const StatsServerData& data);
bool StatsServer_DecodeData(const std::string& bytes, StatsServerData* data, std::string* cause);
// Writes through PATH.tmp, flushed, renamed over PATH -> true.
bool StatsServer_WriteDataFile(const std::string& path, const StatsServerData& data);
// Test control: the next write stops before its rename, as a server killed
// there would (false returned).
void StatsServer_TestStopBeforeRename(bool stop);

struct StatsServer;

// Loads the data (or the seed), binds: null with `error` set when it cannot.
StatsServer* StatsServer_Start(const StatsServerConfig& config, std::string* error);
void StatsServer_Stop(StatsServer* server);
uint16_t StatsServer_Port(const StatsServer* server);
// One round of the loop: waits at most wait_ms.
void StatsServer_Run(StatsServer* server, int wait_ms);
// A background thread runs the loop until StatsServer_Stop (tests).
void StatsServer_RunInBackground(StatsServer* server);
// A copy of the records (tests; not while the background loop runs a store).
StatsServerData StatsServer_Data(StatsServer* server);

// The request reader: a whole or partial message after the greeting ->
// 0 more bytes are needed, 1 answered (`reply` holds the whole reply
// message), -1 the header is unreadable (close). `what` gets the log's
// words (name, kind, result).
int StatsServer_Answer(StatsServer* server, const uint8_t greeting[16], const uint8_t* message, size_t length,
                       const std::string& peerAddress, std::string* reply, std::string* what);
