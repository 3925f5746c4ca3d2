// Our lobby server and game server in one process, in place of the servers
// the console talked to. It speaks the lobby protocol with the lobby
// library's own engine: one engine session (over a heap of its own) per
// client address and port on each of its two UDP sockets, the lobby port
// (the login, its challenge and grant) and the game port (the connect, then
// every request). It keeps the users, the lobbies (a configured list and
// those users create) and the game rooms, answers the requests, relays
// chat, user messages and game-room data, and drops clients that are silent
// for 30 seconds. One poll loop; one log line per request, never a
// password, key, token or nonce. What it answers to each command is in
// docs/formats/lobby.md; the accounts file in docs/formats/accounts.md.
//
// It is for tests and self-hosting on a trusted network: it needs every
// password in the clear to seal its challenges.
//
// It runs as the tool `lobbyserver` (lobbyserver_main.cpp) or inside a
// program: the fuzz target and benches feed datagrams to it directly
// (LobbyServer_Receive) with its sockets left out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

enum LobbyServerSide { LOBBYSERVER_LOBBY = 0, LOBBYSERVER_GAME = 1 };

// Limits of the server's tables.
constexpr int LOBBYSERVER_MAX_LOBBIES = 1000;
constexpr int LOBBYSERVER_LOBBY_MEMBERS = 64;
constexpr int LOBBYSERVER_ROOM_MEMBERS = 2;
constexpr int LOBBYSERVER_MAX_ROOMS = 1000;
constexpr int LOBBYSERVER_MAX_USERS = 256;
constexpr int LOBBYSERVER_MAX_CONNECTIONS = 512;  // both sides together
constexpr uint32_t LOBBYSERVER_IDLE_MS = 30000;   // a client silent this long is dropped

// Reason codes of refused logins (commands 46 and 49).
constexpr uint32_t LOBBYSERVER_REASON_WRONG_PASSWORD = 21;
constexpr uint32_t LOBBYSERVER_REASON_UNKNOWN_USER = 22;
constexpr uint32_t LOBBYSERVER_REASON_BAD_TOKEN = 23;

// Error codes of refused requests (command 39's second word).
enum LobbyServerError : uint32_t {
  LOBBYSERVER_ERR_MALFORMED = 1,     // the payload does not fit the request's layout
  LOBBYSERVER_ERR_UNSUPPORTED = 2,   // a command or list term this server does not serve
  LOBBYSERVER_ERR_NOT_ALLOWED = 3,   // deleting a configured lobby, or another user's
  LOBBYSERVER_ERR_NO_LOBBY = 4,
  LOBBYSERVER_ERR_NO_ROOM = 5,
  LOBBYSERVER_ERR_NOT_IN_LOBBY = 6,
  LOBBYSERVER_ERR_NOT_IN_ROOM = 7,
  LOBBYSERVER_ERR_FULL = 8,
  LOBBYSERVER_ERR_NAME_TAKEN = 9,
  LOBBYSERVER_ERR_TOO_MANY = 10,
  LOBBYSERVER_ERR_WRONG_PASSWORD = 11,
  LOBBYSERVER_ERR_NOT_EMPTY = 12,
};

struct LobbyServerConfig {
  uint32_t bind_address = 0x0100007Fu;  // network order; 127.0.0.1
  uint16_t lobby_port = 9090;           // 0: any free port
  uint16_t game_port = 9091;
  // What the grant names as the game server (a proxy may stand in front);
  // 0: the bind address (loopback when bound to any) and the game port.
  uint32_t game_address = 0;
  uint16_t game_address_port = 0;
  std::string accounts_file;  // re-read when it changes; mode 0600
  std::vector<std::pair<std::string, std::string>> accounts;  // (name, password), besides the file
  std::vector<std::string> lobbies;  // empty: one per category letter
  std::string key_text = "kD4vQ9mZt";
  bool challenge = true;
  uint64_t seed = 0;  // nonces, answers and tokens; 0: the system's random source
  uint32_t idle_ms = LOBBYSERVER_IDLE_MS;
  // Without sockets: datagrams come in through LobbyServer_Receive and go
  // out through `send` (which may be empty).
  bool use_sockets = true;
  std::function<void(LobbyServerSide side, uint32_t address, uint16_t port, const uint8_t* data, int length)> send;
  // Each log line without its end; empty: stdout.
  std::function<void(const std::string& line)> log;
};

struct LobbyServerCounts {
  int connections = 0;
  int users = 0;
  int lobbies = 0;        // configured and created
  int lobby_members = 0;  // users in a lobby
  int rooms = 0;
  int room_members = 0;
  int tokens = 0;         // grants not yet presented
  uint64_t requests = 0;
  uint64_t datagrams_in = 0, datagrams_dropped = 0;
  uint64_t datagrams_cut = 0;  // cut to their acknowledgement (the sender held back)
};

struct LobbyServer;

// Binds the sockets (unless config.use_sockets is false) and loads the
// accounts: null with `error` set when it cannot.
LobbyServer* LobbyServer_Start(const LobbyServerConfig& config, std::string* error);
void LobbyServer_Stop(LobbyServer* server);
uint16_t LobbyServer_Port(const LobbyServer* server, LobbyServerSide side);
// One round of the loop: waits at most wait_ms for the sockets, reads what
// waits, then LobbyServer_Step.
void LobbyServer_Run(LobbyServer* server, int wait_ms);
// A datagram as if it came to a socket.
void LobbyServer_Receive(LobbyServer* server, LobbyServerSide side, uint32_t address, uint16_t port,
                         const uint8_t* data, int length);
// Polls every client's session, sends what waits, drops silent clients.
void LobbyServer_Step(LobbyServer* server);
LobbyServerCounts LobbyServer_Counts(const LobbyServer* server);
// Checks the tables against each other and their limits: empty when they
// agree, else what does not.
std::string LobbyServer_CheckTables(const LobbyServer* server);
// The server's figures in one line (tables, datagrams, resident size).
std::string LobbyServer_Summary(const LobbyServer* server);

// Tests, fuzzing and benches: a user connected from address and port on
// the game side as if it had logged in (its session numbers from 0); its
// id, or 0 when the tables are full.
uint32_t LobbyServer_AddUser(LobbyServer* server, const std::string& name, uint32_t address, uint16_t port,
                             uint32_t user_data_length);
// A request from the user as its session would hand it over (the payload in
// network order); the answers wait in the user's session. false without
// such a user.
bool LobbyServer_Request(LobbyServer* server, uint32_t user, uint16_t flags, int command, int tag,
                         const uint8_t* payload, int length);
// Gives back everything waiting to be sent to the user.
void LobbyServer_DropQueued(LobbyServer* server, uint32_t user);

// The accounts file: one account a line, fields separated by a tab, the
// name and password first; '#' starts a comment line. Fills `accounts` and
// says in `problems` which lines were skipped (by number, never content).
bool LobbyServer_ReadAccounts(const std::string& path, std::vector<std::pair<std::string, std::string>>* accounts,
                              std::string* problems);
