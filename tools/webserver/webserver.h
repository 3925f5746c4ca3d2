// Our web server for online play's account registration, news and roster
// downloads, over HTTP/1.1 on one TCP port. One poll loop serves every
// connection; each answer closes its connection. What it serves
// (docs/formats/webserver.md):
//   POST /nq_auth/servlets/login  the account form: 200 "<SUCCESS>", 409
//                                 "Account already exists." (a name taken in
//                                 any letter case) or 400 with the rule the
//                                 form broke; the account goes to the
//                                 accounts file (docs/formats/accounts.md)
//   GET /latestnews               DATA/news.txt
//   GET /rosterlisting            the listing of DATA/rosters.txt's index
//   GET /NAME                     DATA/NAME when NAME is in the index
// Anything else gets 404. A request is held to 8 KiB and a connection to
// 10 s. One log line per request, never a body.
//
// It is for tests and self-hosting on a trusted network: the accounts file
// keeps every password in the clear (the lobby login needs it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr uint32_t WEBSERVER_REQUEST_MAX = 8192;
constexpr uint32_t WEBSERVER_DEADLINE_MS = 10000;
constexpr int WEBSERVER_MAX_CONNECTIONS = 256;
constexpr size_t WEBSERVER_NAME_MAX = 64;  // a roster file's name

// Test faults of the answers, for the client's paths.
enum WebServerFault {
  WEBFAULT_NONE = 0,
  WEBFAULT_STATUS,     // every answer has the status `fault_status` (its body unchanged)
  WEBFAULT_TRUNCATE,   // the full length is announced, half the body sent, then the close
  WEBFAULT_NO_LENGTH,  // no Content-Length: the body runs until the close
  WEBFAULT_CHUNKED,    // the body in chunks of at most 1000 bytes
  WEBFAULT_SLOW,       // 16 bytes every 100 ms
  WEBFAULT_CLOSE,      // the connection closes without an answer
};

struct WebServerConfig {
  uint32_t bind_address = 0x0100007Fu;  // network order; 127.0.0.1
  uint16_t port = 8080;                 // 0: any free port
  std::string data_dir;                 // news.txt, rosters.txt and the roster files
  std::string accounts_file;            // empty: DATA/accounts.txt
  WebServerFault fault = WEBFAULT_NONE;
  int fault_status = 500;
  // Today's date for the age rule (year, month 1-12, day); 0: the system's.
  int today_year = 0, today_month = 0, today_day = 0;
  // Each log line without its end; empty: stdout.
  std::function<void(const std::string& line)> log;
};

struct WebServer;

// Binds the socket and reads the index and the accounts: null with `error`
// set when it cannot.
WebServer* WebServer_Start(const WebServerConfig& config, std::string* error);
void WebServer_Stop(WebServer* server);
uint16_t WebServer_Port(const WebServer* server);
// One round of the loop: waits at most wait_ms, then accepts, reads, answers
// and sends what it can, and closes connections past their deadline.
void WebServer_Run(WebServer* server, int wait_ms);
// A background thread runs the loop until WebServer_Stop (tests).
void WebServer_RunInBackground(WebServer* server);

// ---- The account form ----
struct WebAccount {
  std::string name, password, first_name, last_name, email, zip;
  int year = 0, month = 0, day = 0;  // month 1-12
  int64_t created = 0;               // seconds since 1970
};

// Decodes an application/x-www-form-urlencoded body ("+" a blank, "%XX" a
// byte); a trailing line end is not part of the last value. false on a bad
// escape or a name given twice.
bool WebServer_DecodeForm(const std::string& body, std::vector<std::pair<std::string, std::string>>* fields);
// Checks the registration form against the account form's rules -> empty
// when it holds (the account filled in), else the message of the first
// rule it breaks.
std::string WebServer_CheckForm(const std::vector<std::pair<std::string, std::string>>& fields, int todayYear,
                                int todayMonth, int todayDay, WebAccount* account);

// ---- The accounts file ----
struct WebAccountsFile {
  std::vector<std::string> lines;     // every line as read (without its line feed), written back unchanged
  std::vector<std::string> names;     // the names of the well-formed accounts
  std::vector<int> skipped;           // numbers of lines that break the rules
};
// Reads the file's text (no file: empty text).
void WebServer_ReadAccounts(const std::string& text, WebAccountsFile* out);
// One account's line (without its end).
std::string WebServer_AccountLine(const WebAccount& account);
// Writes the lines through a temporary file, flushed, mode 0600, renamed
// over the file -> true.
bool WebServer_WriteAccounts(const std::string& path, const std::vector<std::string>& lines);
// Test control: the next write stops before its rename, as a server killed
// there would (false returned).
void WebServer_TestStopBeforeRename(bool stop);

// ---- The roster index ----
// A roster file's name: letters, digits, ".", "_" and "-", not starting
// with ".", 1 to 64 characters.
bool WebServer_IsRosterName(const std::string& name);
