// The lobby protocol library: the client half of the session protocol the
// game speaks over UDP with the lobby server and the game server it names.
// Built apart from the game: it depends on none of our libraries, keeps its
// memory in a private heap and reports only through return codes,
// LobbyLastError and handler calls.
//
// The entry points by session id (SessionOpen, SessionPoll, ...) work on the
// one static heap and session id 1. The engine under them takes its records
// as arguments (LobbyEngine_*), so a test or our lobby server can run further
// sessions, each over a LobbyHeap of its own and, where it wants, a
// transport of its own in place of a socket.
#pragma once

#include <cstdint>

struct LobbySession;
struct LobbyHeap;

// ---------------------------------------------------------------------------
// The error word.

// The library's last error: entry points that return -1 leave the reason
// here; SessionPoll copies its failure code here before returning 39.
// Cleared by nobody: it holds the last failure until the next one.
extern int32_t LobbyLastError;

constexpr int32_t LOBBY_ERROR_NO_SESSION = 100;
constexpr int32_t LOBBY_ERROR_NO_PACKET = 101;
constexpr int32_t LOBBY_ERROR_REFUSED = 102;
constexpr int32_t LOBBY_ERROR_HEAP_CORRUPT = 9000;  // a block of the private heap lost its marker

// Closing codes (SessionPoll's failures).
constexpr uint32_t LOBBY_CLOSE_REQUEUE = 200;     // a list failed while requeueing a time-out
constexpr uint32_t LOBBY_CLOSE_RETRIES = 300;     // a datagram timed out more than max retries times
constexpr uint32_t LOBBY_CLOSE_SHORT_SEND = 500;  // the socket took fewer bytes than the datagram
constexpr uint32_t LOBBY_CLOSE_BUNDLE = 501;      // bundling failed in the list or pool layer

constexpr int LOBBY_POLL_FAILED = 39;  // SessionPoll's failure, and an error event's status

// ---------------------------------------------------------------------------
// Events and handlers.

// What a handler is told about one received message; valid only during the
// handler call, like the payload it comes with (a handler copies what it
// keeps).
struct LobbyEvent {
  uint8_t status;   // 0; 39 for an error reply and the login's failures
  uint8_t tagged;   // 1 when the message's single flag is clear
  uint16_t part;    // when tagged: the parts still to come (0 the last)
  uint16_t length;  // payload bytes
  uint16_t scope;   // 0x1000 when the message has the scope flag
  uint32_t sender;  // the message's connection id
  uint32_t tag;     // the message's request-tag byte
};

using LobbyHandler = void (*)(const LobbyEvent* event, uint8_t* payload);

constexpr int LOBBY_HANDLER_SLOTS = 51;

// ---------------------------------------------------------------------------
// Statistics.

// The buffer pool's counters: allocations and returns per size class,
// classes passed over in each order, then per class the buffers made, the
// buffer size and the lowest free count seen.
struct LobbyPoolStats {
  uint32_t allocations[3];
  uint32_t returns[3];
  uint32_t passed_large_first;
  uint32_t passed_small_first;
  uint16_t made[3];
  uint16_t buffer_size[3];
  uint16_t lowest_free[3];
};

struct LobbyStats {
  LobbyPoolStats pool;
  uint32_t receive_attempts;       // the socket was readable
  uint32_t receive_shortages;      // no receive buffer
  uint32_t datagrams_received;
  uint32_t datagrams_dropped;
  uint32_t polls_not_readable;
  uint32_t polls_output_queued;
  uint32_t sends_deferred;         // pacing or the window
  uint32_t polls_nothing_queued;
  uint32_t datagrams_sent;
  // The host's own figures.
  uint32_t retransmissions;        // reliable datagrams requeued after a time-out
  uint32_t held_high_water;        // most datagrams held out of order at once
  uint32_t heap_high_water;        // bytes of the private heap ever in use
};

// ---------------------------------------------------------------------------
// The session by id (id 1 only).

// Opens the session on the static heap. options: null, or pairs of texts
// (name, decimal value) ended by a null pointer: "INITIAL_LATENCY" (34),
// "MAX_RETRIES" (4), "SERVER_PORT" (9090), "LOCAL_PORT" (2000; 0 lets the
// system choose), "KEY_TEXT" (nine printable characters); unknown names are
// skipped with their values, a bad value keeps the default. Returns 1, or
// -1 (no memory), -99 (pool), -2, -3, -4, -5 (queue records), -8 (socket).
int SessionOpen(const char* local_address, uint16_t link_rate, const char* const* options);
int SessionOpenPlain(const char* local_address, uint16_t link_rate);
// Closes the socket and wipes the heap whole. 0, or -1 when none is open.
int SessionClose(int id);
// Installs a handler; returns the one that was in the slot, 0 when there is
// no session or the slot is outside 0-50 (nothing changes then).
LobbyHandler Lobby_SetHandler(int id, int slot, LobbyHandler handler);
int SessionGetStats(int id, LobbyStats* out);
int SessionResetStats(int id);
// One step of the transport (at most one datagram out and one in, handlers
// called): 0, -1 without a session, 39 on failure (LobbyLastError says why).
int SessionPoll(int id);
// The open session of id 1, or null.
LobbySession* Lobby_GetSession(int id);

// ---------------------------------------------------------------------------
// The login: the request to the lobby server (its address text, the port of
// option "SERVER_PORT"), its challenge and grant, then the connect to the
// game server it names. Every outcome reaches handler slot 28: status 0 with
// (1, new connection id), or status 39 with (1 or the message's second word,
// reason): 19 the grant named another user, 20 no answer in time, else the
// server's reason. The user name is shorter than 16 characters; the user
// data block at most 566 bytes (the most the connect message carries).
// Returns 0, or -1 with LobbyLastError 100 (no session), 101 (no packet) or
// 102 (refused).
int Lobby_Login(int id, const char* user_name, const char* password, const char* account, const char* record_name,
                const char* server_address, uint32_t client_number, uint32_t user_data_length,
                const uint8_t* user_data, uint32_t client_word, LobbyHandler handler);
// Queue command 2 (leaving the server): 0, or -1 with 100, 101 or 102.
int Lobby_SendBye(LobbySession* session);
int Lobby_Disconnect(int id);
// The value granted with the login, or -1 with 100.
int32_t Lobby_GetGrantValue(int id);

// ---------------------------------------------------------------------------
// The requests. Every builder checks the session (LobbyLastError 100 and -1
// without one; 102 when its closing code is set), takes a packet (101 when
// there is none; nothing is queued and the packet goes back to the pool on
// any failure), lays out the payload big-endian with texts zero-padded and
// cut to their fields, queues it and installs the reply's handler slot. A
// builder of a request kind with a rolling tag counter returns the tag it
// sent (the counter then moves on, 255 wrapping to 0); the others return 0.
// The table of commands, flags, payloads and reply slots is in
// docs/formats/lobby.md.

// One term of a list query: the tag, the kind (its low byte is sent; kind
// >> 5 gives the value: 1 two 32-bit words, 2 a 16-byte text, else one
// word) and the value. A term with tag 0 ends an array.
struct LobbyQueryTerm {
  uint32_t tag;
  uint32_t kind;
  const void* value;
};
constexpr uint32_t LOBBY_TERM_STAT = 0x53544154;  // "STAT": the lobby list, kind 33
constexpr uint32_t LOBBY_TERM_NAME = 0x4E414D45;  // "NAME": one lobby by name, kind 65
constexpr int LOBBY_QUERY_TERMS_MAX = 32;

// The user ids a user message goes to.
struct LobbyRecipientList {
  uint32_t count;
  const uint32_t* ids;
};

int Lobby_CreateLobby(int id, const char* name, LobbyHandler handler);
int Lobby_CreateGame(int id, const char* name, const char* text, uint32_t a, uint32_t b, uint32_t c,
                     LobbyHandler handler);
int Lobby_DeleteLobby(int id, uint32_t lobby_id, LobbyHandler handler);
int Lobby_DeleteGame(int id, uint32_t game_id, LobbyHandler handler);
int Lobby_JoinLobby(int id, uint32_t lobby_id, LobbyHandler handler);
int Lobby_JoinLobbyWithPassword(int id, uint32_t lobby_id, const char* text, LobbyHandler handler);
int Lobby_JoinGame(int id, uint32_t game_id, const char* text, uint32_t n, LobbyHandler handler);
int Lobby_LeaveLobby(int id, LobbyHandler handler);
int Lobby_LeaveGame(int id, LobbyHandler handler);
// The data's first 32-bit word (host order) is sent big-endian unless the
// tag is "NAME", whose data is text.
int Lobby_SetAttribute(int id, uint32_t tag, const void* data, int length, uint16_t extra_flags,
                       LobbyHandler handler);
int Lobby_GameRequest9(int id, uint32_t a, uint32_t b, LobbyHandler handler);
int Lobby_LobbyRequest9(int id, uint32_t a, uint32_t b, LobbyHandler handler);
int Lobby_ListLobbyUsers(int id, uint32_t lobby_id, LobbyHandler handler);
int Lobby_ListGameUsers(int id, uint32_t game_id, LobbyHandler handler);
int Lobby_Request11(int id, uint32_t a, LobbyHandler handler);
// Sends the user data length given at the login, from data.
int Lobby_PostUserData(int id, const void* data, LobbyHandler handler);
int Lobby_Request13(int id, uint32_t a, LobbyHandler handler);
int Lobby_Request14(int id, LobbyHandler handler);
// To the sender's lobby (text) and game room (data); extra_flags adds
// header flags (0x1000 the lobby variant, 0x8000 reliable data).
int Lobby_SendLobbyText(int id, const char* text, int length, uint16_t extra_flags);
int Lobby_SendData(int id, uint16_t extra_flags, const void* data, int length);
// To the listed users: count user ids (uint32_t) follow count. A list that
// does not fit one message with the text is refused (101).
int Lobby_SendUserText(int id, const char* text, int length, uint16_t extra_flags, int count, ...);
int Lobby_SendUserTextList(int id, const char* text, int length, uint16_t extra_flags,
                           const LobbyRecipientList* recipients);
int Lobby_SendUserData(int id, uint16_t extra_flags, const void* data, int length, int count, ...);
int Lobby_SendUserDataList(int id, uint16_t extra_flags, const void* data, int length,
                           const LobbyRecipientList* recipients);
int Lobby_SendData17(int id, uint16_t extra_flags, const void* data, int length);
int Lobby_Send18(int id);
int Lobby_Send19(int id);
int Lobby_SendData20(int id, uint16_t extra_flags, const void* data, int length, LobbyHandler handler);
int Lobby_SearchUser(int id, const char* name, uint32_t a, uint32_t b, LobbyHandler handler);
int Lobby_SendRaw50(int id, const void* data, int length);
// The text without its zero, at most 872 bytes.
int Lobby_SendText52(int id, const char* text, LobbyHandler handler);
// At most 876 bytes (longer data is cut); a negative length is refused (102).
int Lobby_SendBlob62(int id, const void* data, int length);
// The value little-endian, then the data; a length above 871 sends 872
// bytes, a negative one is refused (102).
int Lobby_SendTaggedBlob63(int id, uint32_t value, const void* data, int length);
int Lobby_Request67(int id, uint32_t a, LobbyHandler handler);
int Lobby_Request70(int id, const char* name, const char* text, uint32_t a, uint32_t b, LobbyHandler handler);
int Lobby_Request71(int id, LobbyHandler handler);
// At most 32 terms, until one with tag 0; terms may be null (no terms).
int Lobby_ListQuery(int id, const LobbyQueryTerm* terms, uint32_t max_results, LobbyHandler handler);
int Lobby_ListQuery73(int id, const LobbyQueryTerm* terms, uint32_t max_results, LobbyHandler handler);
// Handlers of the unsolicited commands 110, 120 and 53 (slots 43, 44, 45):
// 0, or -1 with 100 or 102.
int Lobby_SetHandler110(int id, LobbyHandler handler);
int Lobby_SetHandler120(int id, LobbyHandler handler);
int Lobby_SetHandler53(int id, LobbyHandler handler);

// Sets the peer: address in network order (0 keeps it), port in host order
// (0 keeps it). Giving an address restarts the three sequence counters.
void SessionSetPeer(LobbySession* session, uint32_t address, uint16_t port);

// ---------------------------------------------------------------------------
// The engine: the same session over records the caller provides.

// A transport in place of the session's own socket (our server's sessions
// share its sockets; tests inject datagrams). send returns the bytes taken,
// or LOBBY_SEND_WOULD_BLOCK when the datagram cannot be taken now (it stays
// queued); pending says whether a datagram waits; receive takes one
// (returning its length, its sender's address in network order and port in
// host order) or -1 when none waits.
constexpr int LOBBY_SEND_WOULD_BLOCK = -2;
struct LobbyTransport {
  void* context;
  int (*send)(void* context, const uint8_t* data, int length, uint32_t address, uint16_t port);
  int (*pending)(void* context);
  int (*receive)(void* context, uint8_t* buffer, int capacity, uint32_t* address, uint16_t* port);
};

// Handles a ready message in place of the dispatcher (our server reads the
// requests itself); null gives the dispatcher back. message points at the
// 16-byte header in host order, then the payload; the byte after the payload
// is zero.
using LobbyMessageHook = void (*)(LobbySession* session, void* context, uint8_t* message, int length);

// A heap area of its own for a further session (52,000 bytes and its
// bookkeeping); the caller keeps it alive while the session is open.
LobbyHeap* LobbyHeap_New();
void LobbyHeap_Delete(LobbyHeap* heap);

int LobbyEngine_Open(LobbyHeap* heap, const char* local_address, uint16_t link_rate, const char* const* options,
                     const LobbyTransport* transport, LobbySession** out);
void LobbyEngine_Close(LobbySession* session);
int LobbyEngine_Poll(LobbySession* session);
LobbyHandler LobbyEngine_SetHandler(LobbySession* session, int slot, LobbyHandler handler);
void LobbyEngine_GetStats(const LobbySession* session, LobbyStats* out);
void LobbyEngine_ResetStats(LobbySession* session);
void LobbyEngine_SetMessageHook(LobbySession* session, LobbyMessageHook hook, void* context);
// Queues one message as given (our server's replies and relays): header
// flags, command, tag byte and connection id field, then the payload. 0, or
// -1 with LobbyLastError 101 (no packet: nothing queued) or 102 (closing).
int LobbyEngine_Queue(LobbySession* session, uint16_t flags, int command, int tag, uint32_t connection,
                      const void* payload, int length);
// Packets waiting in the send queue, and reliable datagrams sent and not
// yet acknowledged.
int LobbyEngine_Queued(const LobbySession* session);
int LobbyEngine_Unacknowledged(const LobbySession* session);

// What tests and our server read of a session.
uint16_t LobbyEngine_LocalPort(const LobbySession* session);
uint32_t LobbyEngine_ConnectionId(const LobbySession* session);
void LobbyEngine_SetConnectionId(LobbySession* session, uint32_t connection_id);
uint32_t LobbyEngine_ClosingCode(const LobbySession* session);
uint32_t LobbyEngine_LoginState(const LobbySession* session);
uint32_t LobbyEngine_Latency(const LobbySession* session);

// ---------------------------------------------------------------------------
// The clock: a millisecond count that only grows, modulo 2^32. Tests replace
// its source (null gives the monotonic clock back); returns the old source.

using LobbyClockSource = uint32_t (*)();
uint32_t Clock_NowMs();
LobbyClockSource Clock_SetSource(LobbyClockSource source);
