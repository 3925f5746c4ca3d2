// The lobby session: opening and closing, its options, the handler table,
// the statistics and the peer. The entry points by id work on session id 1
// over the static heap; the engine's functions take the session itself.
#include <cstring>

#include "lobby/lobby_local.h"

int32_t LobbyLastError;

// The library's banner; nothing reads it.
extern const char g_lobbyVersion[];
const char g_lobbyVersion[] = "zqClient Ver 2.1 Build:Dec 18 2003 13:36:34\n";

namespace {

// The session table: only entry 1 is ever used. Set by SessionOpen, cleared
// by SessionClose; never saved.
LobbySession* g_sessions[2];

// The login's Blowfish key when the options name none (docs/formats/lobby.md;
// our server uses the same default).
constexpr char kDefaultKeyText[LOBBY_KEY_TEXT_LENGTH + 1] = "kD4vQ9mZt";

struct OpenSettings {
  uint32_t initial_latency = LOBBY_INITIAL_LATENCY_DEFAULT;
  uint32_t max_retries = LOBBY_MAX_RETRIES_DEFAULT;
  uint32_t server_port = LOBBY_SERVER_PORT_DEFAULT;
  uint32_t local_port = LOBBY_LOCAL_PORT_DEFAULT;
  char key_text[LOBBY_KEY_TEXT_LENGTH + 1];
};

// A decimal number of at most ten digits that fits 32 bits (and `limit`).
bool ParseDecimal(const char* text, uint32_t limit, uint32_t* out) {
  if (text == nullptr || *text == 0) return false;
  uint64_t v = 0;
  int digits = 0;
  for (const char* c = text; *c != 0; ++c) {
    if (*c < '0' || *c > '9' || ++digits > 10) return false;
    v = v * 10 + static_cast<uint64_t>(*c - '0');
  }
  if (v > limit) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

bool GoodKeyText(const char* text) {
  if (text == nullptr) return false;
  for (int i = 0; i < LOBBY_KEY_TEXT_LENGTH; ++i)
    if (text[i] < 0x20 || text[i] > 0x7E) return false;
  return text[LOBBY_KEY_TEXT_LENGTH] == 0;
}

// Reads the option list pair by pair; unknown names are skipped with their
// values, and a value that does not read keeps the default.
OpenSettings ReadOptions(const char* const* options) {
  OpenSettings s;
  std::memcpy(s.key_text, kDefaultKeyText, sizeof s.key_text);
  if (options == nullptr) return s;
  for (int i = 0; options[i] != nullptr && options[i + 1] != nullptr; i += 2) {
    const char* name = options[i];
    const char* value = options[i + 1];
    uint32_t v;
    if (std::strcmp(name, "INITIAL_LATENCY") == 0) {
      if (ParseDecimal(value, 0xFFFFFFFFu, &v)) s.initial_latency = v;
    } else if (std::strcmp(name, "MAX_RETRIES") == 0) {
      if (ParseDecimal(value, 0xFFFFFFFFu, &v)) s.max_retries = v;
    } else if (std::strcmp(name, "SERVER_PORT") == 0) {
      if (ParseDecimal(value, 65535, &v) && v != 0) s.server_port = v;
    } else if (std::strcmp(name, "LOCAL_PORT") == 0) {
      if (ParseDecimal(value, 65535, &v)) s.local_port = v;
    } else if (std::strcmp(name, "KEY_TEXT") == 0) {
      if (GoodKeyText(value)) std::memcpy(s.key_text, value, sizeof s.key_text);
    }
  }
  return s;
}

// Undoes an open that failed half-way: the queues give their packets back,
// then the pool and the session go, and the heap is left as one free block.
void UndoOpen(LobbySession* s, LobbyHeap* heap) {
  if (s->pool != nullptr) {
    if (s->ready != nullptr) {
      List_FreePackets(s->pool, s->ready);
      List_Destroy(heap, s->ready);
    }
    if (s->send_queue != nullptr) SendQueue_Destroy(s->pool, s->send_queue);
    if (s->reliable_in != nullptr) ReliableIn_Destroy(s->pool, s->reliable_in);
    if (s->reliable_out != nullptr) ReliableOut_Destroy(s->pool, s->reliable_out);
    BufferPool_Destroy(s->pool);
  }
  LobbyHeap_Free(heap, s);
  LobbyHeap_Reset(heap);
}

// Binds from the first port upward, trying at most the search's length.
int BindUpward(int fd, uint32_t first) {
  if (first == 0) return SocketShim_Bind(fd, 0) == 0 ? SocketShim_BoundPort(fd) : -1;
  for (uint32_t port = first; port < first + LOBBY_LOCAL_PORT_SEARCH && port <= 65535; ++port)
    if (SocketShim_Bind(fd, static_cast<uint16_t>(port)) == 0) return static_cast<int>(port);
  return -1;
}

}  // namespace

int LobbyEngine_Open(LobbyHeap* heap, const char* local_address, uint16_t link_rate, const char* const* options,
                     const LobbyTransport* transport, LobbySession** out) {
  *out = nullptr;
  OpenSettings settings = ReadOptions(options);
  LobbyHeap_Init(heap);
  auto* s = static_cast<LobbySession*>(LobbyHeap_Alloc(heap, sizeof(LobbySession)));
  if (s == nullptr) {
    LobbyHeap_Reset(heap);
    return -1;
  }
  std::memset(s, 0, sizeof *s);
  s->heap = heap;
  s->send_socket = -1;
  s->receive_socket = -1;
  if (local_address != nullptr) std::strncpy(s->local_address_text, local_address, LOBBY_TEXT_FIELD - 1);
  s->local_address = SocketShim_ParseAddress(s->local_address_text);
  s->closing_code = 0;
  s->local_port = LOBBY_LOCAL_PORT_DEFAULT;
  s->link_rate = link_rate;
  std::memcpy(s->key_text, settings.key_text, sizeof s->key_text);
  s->server_port = static_cast<uint16_t>(settings.server_port);

  if (BufferPool_Create(heap, LOBBY_POOL_SMALL, LOBBY_POOL_MEDIUM, LOBBY_POOL_LARGE, &s->pool) != 0) {
    s->pool = nullptr;  // the buffers made so far go with the heap's reset
    UndoOpen(s, heap);
    return -99;
  }
  SocketShim_Init();
  s->reliable_out = ReliableOut_Create(heap);
  if (s->reliable_out == nullptr) {
    UndoOpen(s, heap);
    return -2;
  }
  s->reliable_in = ReliableIn_Create(heap);
  if (s->reliable_in == nullptr) {
    UndoOpen(s, heap);
    return -3;
  }
  s->send_queue = SendQueue_Create(heap);
  if (s->send_queue == nullptr) {
    UndoOpen(s, heap);
    return -4;
  }
  s->ready = List_Create(heap);
  if (s->ready == nullptr) {
    UndoOpen(s, heap);
    return -5;
  }

  if (transport != nullptr && transport->send != nullptr) {
    s->transport = *transport;
    s->local_port = static_cast<uint16_t>(settings.local_port);
  } else {
    int fd = SocketShim_Socket(2, 2, 0);
    if (fd < 0) {
      UndoOpen(s, heap);
      return -8;
    }
    int port = BindUpward(fd, settings.local_port);
    if (port < 0) {
      SocketShim_Close(fd);
      UndoOpen(s, heap);
      return -8;
    }
    s->send_socket = fd;
    s->receive_socket = fd;
    s->owns_socket = true;
    s->local_port = static_cast<uint16_t>(port);
  }
  uint32_t hostAddress = Lobby_ReadBE32(&s->local_address);
  s->connection_id = (hostAddress << 16) | s->local_port;
  s->grant_value = 0;

  s->initial_latency = settings.initial_latency;
  s->max_retries = settings.max_retries;
  s->latency = s->initial_latency;
  s->clean_latency = s->latency;
  *out = s;
  return 0;
}

void LobbyEngine_Close(LobbySession* session) {
  LobbyHeap* heap = session->heap;
  if (session->owns_socket) SocketShim_Close(session->send_socket);
  // Zeroing the whole heap frees the session, its pool and every packet,
  // and wipes the password and user data the session held.
  LobbyHeap_Reset(heap);
}

LobbyHandler LobbyEngine_SetHandler(LobbySession* session, int slot, LobbyHandler handler) {
  if (slot < 0 || slot >= LOBBY_HANDLER_SLOTS) return nullptr;
  LobbyHandler old = session->handlers[slot];
  session->handlers[slot] = handler;
  return old;
}

void LobbyEngine_GetStats(const LobbySession* s, LobbyStats* out) {
  std::memset(out, 0, sizeof *out);
  BufferPool_GetStats(s->pool, &out->pool);
  out->receive_attempts = s->receive_attempts;
  out->receive_shortages = s->receive_shortages;
  out->datagrams_received = s->datagrams_received;
  out->datagrams_dropped = s->datagrams_dropped;
  out->polls_not_readable = s->polls_not_readable;
  out->polls_output_queued = s->polls_output_queued;
  out->sends_deferred = s->sends_deferred;
  out->polls_nothing_queued = s->polls_nothing_queued;
  out->datagrams_sent = s->datagrams_sent;
  out->retransmissions = s->retransmissions;
  out->held_high_water = s->held_high_water;
  out->heap_high_water = s->heap->high_water;
}

void LobbyEngine_ResetStats(LobbySession* s) {
  BufferPool_ResetStats(s->pool);
  s->receive_attempts = 0;
  s->receive_shortages = 0;
  s->datagrams_received = 0;
  s->datagrams_dropped = 0;
  s->polls_not_readable = 0;
  s->polls_output_queued = 0;
  s->sends_deferred = 0;
  s->polls_nothing_queued = 0;
  s->datagrams_sent = 0;
  s->retransmissions = 0;
  s->held_high_water = 0;
}

void LobbyEngine_SetMessageHook(LobbySession* session, LobbyMessageHook hook, void* context) {
  session->message_hook = hook;
  session->message_hook_context = context;
}

uint16_t LobbyEngine_LocalPort(const LobbySession* s) { return s->local_port; }
uint32_t LobbyEngine_ConnectionId(const LobbySession* s) { return s->connection_id; }
void LobbyEngine_SetConnectionId(LobbySession* s, uint32_t connection_id) { s->connection_id = connection_id; }
uint32_t LobbyEngine_ClosingCode(const LobbySession* s) { return s->closing_code; }
uint32_t LobbyEngine_Latency(const LobbySession* s) { return s->latency; }

namespace {

// A new peer numbers from 0: what the session still holds in the old
// numbering would be taken for the new peer's numbers. Datagrams sent and
// not acknowledged, numbered ones waiting to be sent again, acknowledgements
// of the old peer's datagrams and the messages held out of order go; plain
// messages are accepted again from 0.
void ForgetOldPeer(LobbySession* s) {
  List_FreePackets(s->pool, &s->reliable_out->unacked);
  List_FreePackets(s->pool, &s->reliable_in->held);
  LobbyList* q = &s->send_queue->list;
  for (LobbyListNode* n = List_First(q); !List_IsEnd(q, n);) {
    LobbyListNode* next = List_Next(n);
    LobbyPacket* p = Packet_FromNode(n);
    if (Packet_TestFlag(p, LOBBY_PKT_ACK_ONLY) ||
        (Packet_TestFlag(p, LOBBY_PKT_RELIABLE) && Packet_TestFlag(p, LOBBY_PKT_WIRE))) {
      List_Remove(q, n);
      Session_FreePacket(s, p);
    } else if (Packet_TestFlag(p, LOBBY_PKT_CARRIES_ACK)) {
      Packet_ClearFlag(p, LOBBY_PKT_CARRIES_ACK);
      p->ack_to_carry = 0;
    }
    n = next;
  }
  s->highest_unreliable_seen = 0;
}

}  // namespace

void SessionSetPeer(LobbySession* s, uint32_t address, uint16_t port) {
  if (address != 0) {
    s->peer_address = address;
    ++s->peer_epoch;
    s->next_unreliable = 0;
    s->reliable_out->next_sequence = 0;
    s->reliable_in->next_expected = 0;
    ForgetOldPeer(s);
  }
  if (port != 0) s->peer_port = port;
}

// ---------------------------------------------------------------------------
// The entry points by id.

LobbySession* Lobby_GetSession(int id) { return id == 1 ? g_sessions[1] : nullptr; }

int SessionOpen(const char* local_address, uint16_t link_rate, const char* const* options) {
  // A session still open is closed first: opening over it would reset the
  // heap under it and leave its socket open.
  if (g_sessions[1] != nullptr) SessionClose(1);
  LobbySession* s;
  int r = LobbyEngine_Open(&g_lobbyStaticHeap, local_address, link_rate, options, nullptr, &s);
  if (r != 0) return r;
  g_sessions[1] = s;
  return 1;
}

int SessionOpenPlain(const char* local_address, uint16_t link_rate) {
  return SessionOpen(local_address, link_rate, nullptr);
}

int SessionClose(int id) {
  LobbySession* s = Lobby_GetSession(id);
  if (s == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_SESSION;
    return -1;
  }
  LobbyEngine_Close(s);
  g_sessions[1] = nullptr;
  return 0;
}

LobbyHandler Lobby_SetHandler(int id, int slot, LobbyHandler handler) {
  LobbySession* s = Lobby_GetSession(id);
  if (s == nullptr) return nullptr;
  return LobbyEngine_SetHandler(s, slot, handler);
}

int SessionGetStats(int id, LobbyStats* out) {
  LobbySession* s = Lobby_GetSession(id);
  if (s == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_SESSION;
    return -1;
  }
  LobbyEngine_GetStats(s, out);
  return 0;
}

int SessionResetStats(int id) {
  LobbySession* s = Lobby_GetSession(id);
  if (s == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_SESSION;
    return -1;
  }
  LobbyEngine_ResetStats(s);
  return 0;
}
