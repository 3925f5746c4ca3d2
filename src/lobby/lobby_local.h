// What only the lobby library uses: the private heap, the intrusive lists,
// the buffer pool and its packets, the queue records, the session record and
// the host layer's sockets. Tests read it too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lobby/lobby.h"
#include "lobby/lobby_format.h"

// ---------------------------------------------------------------------------
// The private heap: 52,000 bytes of 8-byte block headers (marker, payload
// size) each followed by its payload; payloads rounded up to 32 bytes.

constexpr int LOBBY_HEAP_SIZE = 52000;
constexpr uint32_t LOBBY_BLOCK_FREE = 0xFAFAFAFAu;
constexpr uint32_t LOBBY_BLOCK_USED = 0xFBFBFBFBu;
constexpr int LOBBY_BLOCK_HEADER = 8;

// One heap area: the static one for the session of id 1, or one per further
// session (LobbyHeap_New). Wiped by LobbyHeap_Reset at every close; the
// bookkeeping after the area is the host's own.
struct LobbyHeap {
  alignas(16) uint8_t bytes[LOBBY_HEAP_SIZE];
  uint32_t high_water;    // the highest end of a block ever handed out
  int32_t fail_countdown = -1;  // tests: the allocation that many from now fails (-1 none)
};

// The heap of the session of id 1.
extern LobbyHeap g_lobbyStaticHeap;

void LobbyHeap_Init(LobbyHeap* heap);
void LobbyHeap_Reset(LobbyHeap* heap);
void* LobbyHeap_Alloc(LobbyHeap* heap, uint32_t size);
void LobbyHeap_Free(LobbyHeap* heap, void* block);
// Tests: the number of blocks and whether the area is one free block.
int LobbyHeap_CountBlocks(const LobbyHeap* heap, int* free_blocks);

// ---------------------------------------------------------------------------
// Intrusive lists. Elements begin with their links; an empty list's first
// and last point at the head itself, which ends every walk.

constexpr int LOBBY_ERR_NO_MEMORY = -6999;
constexpr int LOBBY_ERR_LIST_EMPTY = -6998;
constexpr int LOBBY_ERR_LIST_NOT_EMPTY = -6997;
constexpr int LOBBY_ERR_BAD_LENGTH = -7995;
constexpr int LOBBY_ERR_NO_CLASS = -7996;
constexpr int LOBBY_ERR_SHORT_HEADER = -7997;
constexpr int LOBBY_ERR_NO_ROOM = -7998;
constexpr int LOBBY_ERR_BUFFERS_OUT = -7999;

struct LobbyListNode {
  LobbyListNode* next;
  LobbyListNode* prev;
};

struct LobbyList;
using LobbyListCheck = int (*)(LobbyList* list, LobbyListNode* element);
using LobbyListVisit = int (*)(LobbyListNode* element, void* context);

constexpr uint16_t LOBBY_LIST_LOW = 0x0001;

struct LobbyList {
  LobbyListNode node;     // node.next the first element, node.prev the last
  LobbyListCheck check;   // validation before an append; always empty here
  uint16_t count;
  uint16_t flags;
};

LobbyList* List_Create(LobbyHeap* heap);
void List_Init(LobbyList* list);
int List_Append(LobbyList* list, LobbyListNode* element);
int List_PopFirst(LobbyList* list, LobbyListNode** out);
void List_Remove(LobbyList* list, LobbyListNode* element);
void List_InsertAfter(LobbyList* list, LobbyListNode* after, LobbyListNode* element);
inline int List_Count(const LobbyList* list) { return list->count; }
inline LobbyListNode* List_First(LobbyList* list) { return list->node.next; }
inline LobbyListNode* List_Next(LobbyListNode* element) { return element->next; }
inline LobbyListNode* List_Prev(LobbyListNode* element) { return element->prev; }
inline bool List_IsEnd(const LobbyList* list, const LobbyListNode* element) { return element == &list->node; }
// Stops at the first non-zero result and returns it.
int List_ForEach(LobbyList* list, LobbyListVisit visit, void* context);
// Stops at the first positive result (out: that element, return 0); a
// negative result is returned as the error; 0 with out null when none.
int List_FindFirst(LobbyList* list, LobbyListVisit visit, void* context, LobbyListNode** out);
int List_Destroy(LobbyHeap* heap, LobbyList* list);
inline void List_SetFlag(LobbyList* list, uint16_t flag) { list->flags = static_cast<uint16_t>(list->flags | flag); }
inline void List_ClearFlag(LobbyList* list, uint16_t flag) { list->flags = static_cast<uint16_t>(list->flags & ~flag); }
inline bool List_TestFlag(const LobbyList* list, uint16_t flag) { return (list->flags & flag) != 0; }

// ---------------------------------------------------------------------------
// Packets: a pool buffer with a host header, then the data. The header's
// links are host pointers: a packet is never stored or sent whole, only its
// data. The data room of a class is followed by one more byte, so a message
// that fills its buffer still has a zero after its payload.

constexpr uint16_t LOBBY_PKT_ONE_RELIABLE = 0x0001;
constexpr uint16_t LOBBY_PKT_ONE_UNRELIABLE = 0x0002;
constexpr uint16_t LOBBY_PKT_UNRELIABLES = 0x0004;
constexpr uint16_t LOBBY_PKT_MIXED = 0x0008;
constexpr uint16_t LOBBY_PKT_MIXED_TAIL = 0x0010;
constexpr uint16_t LOBBY_PKT_RELIABLES = 0x0020;
constexpr uint16_t LOBBY_PKT_CLASS_MASK = 0x003F;
constexpr uint16_t LOBBY_PKT_ACK_ONLY = 0x0200;
constexpr uint16_t LOBBY_PKT_RETRANSMITTED = 0x0400;
constexpr uint16_t LOBBY_PKT_ACKNOWLEDGED = 0x0800;
constexpr uint16_t LOBBY_PKT_CARRIES_ACK = 0x1000;
constexpr uint16_t LOBBY_PKT_WIRE = 0x2000;
constexpr uint16_t LOBBY_PKT_RECEIVED = 0x4000;
constexpr uint16_t LOBBY_PKT_RELIABLE = 0x8000;

struct LobbyPacket {
  LobbyListNode link;
  uint16_t capacity;      // the class's buffer size, header included
  uint16_t size_class;    // 0, 1 or 2
  uint16_t length;        // data bytes in use
  uint16_t flags;
  uint32_t retransmit_base;   // ms: transmission time plus latency at the last send
  uint32_t last_send;         // ms
  uint32_t slack;             // ms added to the time-out: 17, +200 per retransmission
  uint32_t retransmit_count;
  uint32_t ack_to_carry;      // the sequence this datagram acknowledges
  uint32_t reliable_sequence; // given at the first send, or the one it came with
};
constexpr int LOBBY_PACKET_HEADER = static_cast<int>(sizeof(LobbyPacket));
static_assert(LOBBY_PACKET_HEADER == 48);

inline uint8_t* Packet_Data(LobbyPacket* p) { return reinterpret_cast<uint8_t*>(p + 1); }
inline const uint8_t* Packet_Data(const LobbyPacket* p) { return reinterpret_cast<const uint8_t*>(p + 1); }
inline int Packet_Room(const LobbyPacket* p) { return p->capacity - LOBBY_PACKET_HEADER; }
inline int Packet_FreeRoom(const LobbyPacket* p) { return Packet_Room(p) - p->length; }
inline LobbyPacket* Packet_FromNode(LobbyListNode* n) { return reinterpret_cast<LobbyPacket*>(n); }
inline void Packet_SetFlag(LobbyPacket* p, uint16_t f) { p->flags = static_cast<uint16_t>(p->flags | f); }
inline void Packet_ClearFlag(LobbyPacket* p, uint16_t f) { p->flags = static_cast<uint16_t>(p->flags & ~f); }
inline bool Packet_TestFlag(const LobbyPacket* p, uint16_t f) { return (p->flags & f) != 0; }
// (mask << 16 | value): whether the flags under mask equal value.
inline bool Packet_TestFlags(const LobbyPacket* p, uint32_t mask_value) {
  return (p->flags & (mask_value >> 16)) == (mask_value & 0xFFFF);
}

uint8_t* Packet_Reserve(LobbyPacket* p, int n);
int Packet_Append(LobbyPacket* p, const void* bytes, int n);
int Packet_AppendPacket(LobbyPacket* p, const LobbyPacket* other);
int Packet_CopyInto(const LobbyPacket* source, LobbyPacket* destination);
int Packet_AppendMessage(LobbyPacket* p, const uint8_t* message);
// The message after `message` (a header in host order), or null when fewer
// than 16 bytes would remain after it.
uint8_t* Packet_NextMessage(LobbyPacket* p, uint8_t* message);

// Header fields of a message in host order.
inline uint16_t Msg_Flags(const uint8_t* m) { return Lobby_Load16(m) & LOBBY_FLAGS_MASK; }
inline int Msg_Length(const uint8_t* m) { return Lobby_Load16(m) & LOBBY_LENGTH_MASK; }
inline uint8_t Msg_Tag(const uint8_t* m) { return m[LOBBY_HDR_TAG]; }
inline uint8_t Msg_Command(const uint8_t* m) { return m[LOBBY_HDR_COMMAND]; }
inline uint32_t Msg_Connection(const uint8_t* m) { return Lobby_Load32(m + LOBBY_HDR_CONNECTION); }
inline uint32_t Msg_Sequence(const uint8_t* m) { return Lobby_Load32(m + LOBBY_HDR_SEQUENCE); }
inline uint32_t Msg_Ack(const uint8_t* m) { return Lobby_Load32(m + LOBBY_HDR_ACK); }
inline void Msg_SetFlagsLength(uint8_t* m, uint16_t flags, int length) {
  Lobby_Store16(m, static_cast<uint16_t>((flags & LOBBY_FLAGS_MASK) | (length & LOBBY_LENGTH_MASK)));
}

// ---------------------------------------------------------------------------
// The buffer pool: three classes of buffers made once at open.

constexpr int LOBBY_POOL_CLASSES = 3;
constexpr int LOBBY_POOL_SMALL = 110;
constexpr int LOBBY_POOL_MEDIUM = 15;
constexpr int LOBBY_POOL_LARGE = 10;

struct LobbyPoolClass {
  uint16_t room;      // payload bytes: 192, 512, 896
  uint16_t size;      // room + the packet header
  uint16_t low_mark;  // below it the class list is low
};

struct LobbyBufferPool {
  LobbyList free[LOBBY_POOL_CLASSES];
  LobbyPoolStats stats;
  LobbyPoolClass classes[LOBBY_POOL_CLASSES];
  LobbyHeap* heap;
};

int BufferPool_Create(LobbyHeap* heap, int small, int medium, int large, LobbyBufferPool** out);
int BufferPool_Alloc(LobbyBufferPool* pool, int size, bool small_first, bool honour_low, LobbyPacket** out);
void BufferPool_Free(LobbyBufferPool* pool, LobbyPacket* packet);
int BufferPool_Destroy(LobbyBufferPool* pool);
void BufferPool_GetStats(const LobbyBufferPool* pool, LobbyPoolStats* out);
void BufferPool_ResetStats(LobbyBufferPool* pool);

// ---------------------------------------------------------------------------
// Queue records.

struct LobbySendQueue {
  uint32_t last_send;        // ms
  uint32_t pacing_interval;  // ms, of that send
  LobbyList list;
};
struct LobbyReliableOut {
  uint32_t next_sequence;
  uint32_t sent_count;       // reliable datagrams numbered
  LobbyList unacked;
};
struct LobbyReliableIn {
  uint32_t next_expected;
  LobbyList held;
};

LobbySendQueue* SendQueue_Create(LobbyHeap* heap);
LobbyReliableOut* ReliableOut_Create(LobbyHeap* heap);
LobbyReliableIn* ReliableIn_Create(LobbyHeap* heap);
void SendQueue_Destroy(LobbyBufferPool* pool, LobbySendQueue* queue);
void ReliableOut_Destroy(LobbyBufferPool* pool, LobbyReliableOut* out);
void ReliableIn_Destroy(LobbyBufferPool* pool, LobbyReliableIn* in);
// Gives every packet of the list back to the pool.
void List_FreePackets(LobbyBufferPool* pool, LobbyList* list);

// ---------------------------------------------------------------------------
// The session record. One per open session, taken from its heap and zeroed
// at open; wiped with the heap at close. Never saved.

constexpr int LOBBY_LOGIN_RECORD_AREA = 1024;
constexpr int LOBBY_TEXT_FIELD = 40;

struct LobbySession {
  int32_t send_socket;
  int32_t receive_socket;
  uint16_t local_port;
  uint32_t next_unreliable;
  uint32_t highest_unreliable_seen;
  char local_address_text[LOBBY_TEXT_FIELD];
  uint32_t local_address;       // network order
  uint32_t link_rate;           // bytes per ms
  uint32_t connection_id;
  uint32_t peer_address;        // network order
  uint16_t peer_port;           // host order
  LobbyReliableOut* reliable_out;
  LobbyReliableIn* reliable_in;
  LobbySendQueue* send_queue;
  uint32_t user_data_length;
  LobbyList* ready;
  uint32_t login_timer_base;
  uint32_t login_state;
  uint8_t login_record[LOBBY_LOGIN_RECORD_AREA];
  char password[LOBBY_TEXT_FIELD];
  char user_name[LOBBY_TEXT_FIELD];
  char key_text[LOBBY_KEY_TEXT_LENGTH + 1];
  uint32_t now;
  uint32_t game_server_address;
  uint32_t game_server_port;
  uint32_t grant_value;
  uint32_t closing_code;
  uint32_t latency;
  uint32_t initial_latency;
  uint32_t max_retries;
  uint32_t login_timeout;
  LobbyBufferPool* pool;
  uint32_t receive_attempts;
  uint32_t receive_shortages;
  uint32_t datagrams_received;
  uint32_t datagrams_dropped;
  uint32_t polls_not_readable;
  uint32_t polls_output_queued;
  uint32_t sends_deferred;
  uint32_t polls_nothing_queued;
  uint32_t datagrams_sent;
  LobbyHandler handlers[LOBBY_HANDLER_SLOTS];
  uint8_t request_sequence[16];
  // The host's own: where the session lives and how it talks, and two
  // figures of the statistics.
  LobbyHeap* heap;
  uint32_t retransmissions;
  uint32_t held_high_water;
  uint32_t clean_latency;       // the estimate from the last datagram sent once
  uint32_t dispatching_sequence; // the reliable number of the message being handed over
  uint32_t peer_epoch;          // raised each time a peer address restarts the numbering
  uint16_t server_port;         // option "SERVER_PORT"
  bool owns_socket;
  LobbyTransport transport;     // used when transport.send is set
  LobbyMessageHook message_hook;
  void* message_hook_context;
};

// Session packets: a buffer for n payload bytes plus header and trailer
// (small-first, honouring the low marks) with the 16 header bytes reserved;
// the largest message's; a receive buffer of 896 bytes (large-first, not
// honouring them).
LobbyPacket* Session_NewPacket(LobbySession* session, int n);
LobbyPacket* Session_NewMaxPacket(LobbySession* session);
LobbyPacket* Session_NewReceiveBuffer(LobbySession* session);
void Session_FreePacket(LobbySession* session, LobbyPacket* packet);

// ---------------------------------------------------------------------------
// The wire format.

void OptionList_Init(uint8_t* block);
// Sets the tag's value, or appends it (the block holds `capacity` bytes; an
// entry that would pass them is refused with -1).
int OptionList_Put(uint8_t* block, int capacity, uint16_t tag, uint32_t value);
int OptionList_Size(const uint8_t* block);
void OptionList_ToWire(uint8_t* block);
// Reverse conversion and look-up on a block of `size` bytes: entries past
// the size are left alone; -1 when the list does not fit it.
int OptionList_ToHost(uint8_t* block, int size);
int OptionList_Find(const uint8_t* block, int size, uint16_t tag, uint32_t* value);

// Converts every header of the packet's data to network order, appends the
// trailer and marks the packet; a packet in wire order is left alone.
void Packet_HeadersToWire(LobbyPacket* p);
// Checks a received datagram of `length` bytes and converts its headers to
// host order (trailer excluded): 0, or the layer's negative code. Nothing is
// read outside [data, data + length).
int Wire_CheckDatagram(uint8_t* data, int length);
// Poll's receive checks on a datagram of `length` bytes received into p from
// address and port: at least 20 bytes, from the peer, a good trailer and
// lengths that walk it exactly. Then the headers are in host order, the
// trailer is cut, a zero follows the data and p is marked received: 0, or a
// negative code (p unchanged but for its bytes).
int Session_CheckReceived(LobbySession* session, LobbyPacket* p, int length, uint32_t address, uint16_t port);
// The trailer test alone.
inline bool Wire_TrailerGood(uint32_t trailer) { return (trailer & LOBBY_MAGIC_MASK) == (LOBBY_MAGIC & LOBBY_MAGIC_MASK); }

// ---------------------------------------------------------------------------
// The host layer: sockets and the clock (the one place that includes socket
// and clock headers).

constexpr int LOBBY_SOCKET_ERROR_INVALID = 22;
constexpr int LOBBY_SOCKET_ERROR_NO_SIZE = 134;
constexpr uint32_t LOBBY_IOCTL_PENDING_SIZE = 0x71045EADu;

void SocketShim_Init();
int SocketShim_Socket(int family, int type, int protocol);
int SocketShim_Close(int fd);
// Binds to the wildcard address and the port (0: any); 0 or -1.
int SocketShim_Bind(int fd, uint16_t port);
// The same on one address (network order; 0 the wildcard): our server's.
int SocketShim_BindAddress(int fd, uint32_t address, uint16_t port);
uint16_t SocketShim_BoundPort(int fd);
// Returns the bytes sent, LOBBY_SEND_WOULD_BLOCK, or -1.
int SocketShim_SendTo(int fd, const uint8_t* data, int length, uint32_t address, uint16_t port);
// Returns the datagram's length, or -1 when none waits.
int SocketShim_RecvFrom(int fd, uint8_t* buffer, int capacity, uint32_t* address, uint16_t* port);
// Zero-time-out readiness of one socket: bit 1 readable, bit 4 writable
// (a datagram socket asked for writing always is); -1 on failure.
int SocketShim_Ready(int fd, bool test_write);
int SocketShim_Ioctl(int fd, uint32_t request, void* argument);
int SocketShim_GetHostName(char* buffer, int size);
int SocketShim_LastError();
// Dotted-quad text to a network-order address; all ones when unparsable.
uint32_t SocketShim_ParseAddress(const char* text);

constexpr int LOBBY_READY_READ = 1;
constexpr int LOBBY_READY_WRITE = 4;

// Tests: make the next socket creations or every bind fail.
constexpr uint32_t LOBBY_FAULT_SOCKET = 1;
constexpr uint32_t LOBBY_FAULT_BIND = 2;
void SocketShim_SetFaults(uint32_t faults);

// The reliable engine's and the login's steps inside the session (the
// transport, the dispatcher).
int SessionSend(LobbySession* session, LobbyPacket* packet, uint16_t flags, int payload_length, int command, int tag);
void SessionDispatch(LobbySession* session, uint8_t* message, int length);

// The steps of the session poll (lobby_reliable.cpp, lobby_poll.cpp).
int Bundle_MergeClass(uint16_t building, uint16_t next);
int SendQueue_Coalesce(LobbySession* session);
void Session_SendNext(LobbySession* session, uint32_t now);
int Session_ScheduleAck(LobbySession* session, uint32_t sequence);
void Session_HandleAck(LobbySession* session, uint32_t ack);
void Latency_Update(LobbySession* session, uint32_t now, uint32_t sent, uint32_t adjusted, uint32_t retransmissions);
void Session_UpdateLatency(LobbySession* session, const LobbyPacket* packet);
// Takes a checked datagram: its acknowledgement, then its messages to the
// hold or ready list; 0, or 6001-6004 (also in LobbyLastError).
int Session_AcceptDatagram(LobbySession* session, LobbyPacket* packet);
int Session_DeliverInOrder(LobbySession* session);
int Session_DispatchReady(LobbySession* session);
int Session_RetransmitDue(LobbySession* session, uint32_t now);
// Gives every queued, held and ready packet back to the pool.
void Session_ReleasePackets(LobbySession* session);

// ---------------------------------------------------------------------------
// The one reader of received payloads: every field is read, converted or
// written through it, inside the payload's length.

struct LobbyPayload {
  uint8_t* data;
  uint32_t length;
  bool Has(uint64_t offset, uint64_t size) const { return offset + size <= length; }
  // The 32-bit word at `offset` in network order to host order; false (and
  // nothing touched) when it does not lie inside.
  bool ToHost32(uint64_t offset) {
    if (!Has(offset, 4)) return false;
    Lobby_Swap32ToHost(data + offset);
    return true;
  }
  // Host-order and network-order reads; 0 outside.
  uint32_t Word(uint64_t offset) const { return Has(offset, 4) ? Lobby_Load32(data + offset) : 0; }
  uint32_t WireWord(uint64_t offset) const { return Has(offset, 4) ? Lobby_ReadBE32(data + offset) : 0; }
};

// The login's messages and timer (lobby_login.cpp).
constexpr int LOBBY_LOGIN_REQUEST_SIZE = 134;
constexpr int LOBBY_LOGIN_RECORD_SIZE = 296;
constexpr int LOBBY_USER_DATA_MAX = LOBBY_PAYLOAD_MAX - LOBBY_LOGIN_RECORD_SIZE - 14;  // 566
constexpr int LOBBY_CHALLENGE_SIZE = 276;
constexpr int LOBBY_CHALLENGE_ROOM = 280;  // 35 whole blocks
constexpr int LOBBY_CHALLENGE_REPLY_SIZE = 136;
constexpr int LOBBY_GRANT_SIZE = 320;
constexpr int LOBBY_LOGIN_SLOT = 28;
constexpr uint32_t LOBBY_REASON_WRONG_NAME = 19;
constexpr uint32_t LOBBY_REASON_TIMEOUT = 20;
static_assert(LOBBY_USER_DATA_MAX == 566);
static_assert(LOBBY_CHALLENGE_ROOM % 8 == 0 && LOBBY_CHALLENGE_ROOM >= LOBBY_CHALLENGE_SIZE);
static_assert(LOBBY_CHALLENGE_REPLY_SIZE % 8 == 0 && LOBBY_GRANT_SIZE % 8 == 0);

void LoginChallengeReply(LobbySession* session, LobbyPayload payload);
int OnLoginAccepted(LobbySession* session, LobbyPayload payload, uint32_t sender);
void OnLoginRefusedCode(LobbySession* session, LobbyPayload payload, uint32_t sender);
// Commands 41 and 49: false when the message is too short (dropped).
bool OnConnected(LobbySession* session, LobbyPayload payload);
bool OnConnectRefused(LobbySession* session, LobbyPayload payload, const LobbyEvent& event);
void Session_SendConnect(LobbySession* session);
void Session_LoginTimer(LobbySession* session);
void Session_ReportTimeout(LobbySession* session);
// Calls a handler slot (nothing when it is empty).
void Session_CallSlot(LobbySession* session, int slot, const LobbyEvent& event, uint8_t* payload);
// The login has ended: the password field is wiped, the state is 0.
void Session_EndLogin(LobbySession* session);
