// The lobby session's buffer pool, its packets and the queue records. Every
// datagram, queued message and received message lives in a buffer made at
// session open; the send and receive paths never allocate from the heap.
#include <cstring>

#include "lobby/lobby_local.h"

namespace {

// The three classes: payload room, buffers made at open, low mark.
struct ClassRow {
  // Payload bytes only; BufferPool_Create adds the packet header to get the class size that a
  // buffer records as its capacity.
  uint16_t room;
  // Below this many free buffers the list is flagged low, and the flag clears only above it. With
  // a mark of 6 it is set at 5 free, cleared at 7, and left as it was at 6.
  uint16_t low_mark;
};
constexpr ClassRow kClasses[LOBBY_POOL_CLASSES] = {
    {192, 6},  // 0: small
    {512, 3},  // 1: medium
    {896, 3},  // 2: large
};
static_assert(sizeof kClasses / sizeof kClasses[0] == LOBBY_POOL_CLASSES);

// A buffer's heap block: the packet header, the room and the zero byte
// kept after it.
uint32_t BlockSize(uint16_t size) { return static_cast<uint32_t>(size) + 1u; }

// Wipes the acknowledgement and resend state, so the next user of a recycled buffer doesn't
// inherit it.
void ClearDelivery(LobbyPacket* p) {
  p->retransmit_base = 0;
  p->last_send = 0;
  p->slack = 0;
  p->retransmit_count = 0;
  p->ack_to_carry = 0;
  p->reliable_sequence = 0;
}

}  // namespace

// The pool is handed out before its buffers are made. If one can't be allocated, the caller gets
// an error and also a partly filled pool in *out. BufferPool_Destroy can release that pool,
// because every list is already initialised and made counts only the buffers that were linked.
int BufferPool_Create(LobbyHeap* heap, int small, int medium, int large, LobbyBufferPool** out) {
  *out = nullptr;
  LobbyBufferPool* pool = static_cast<LobbyBufferPool*>(LobbyHeap_Alloc(heap, sizeof(LobbyBufferPool)));
  if (pool == nullptr) return LOBBY_ERR_NO_MEMORY;
  std::memset(pool, 0, sizeof *pool);
  pool->heap = heap;
  const int counts[LOBBY_POOL_CLASSES] = {small, medium, large};
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) {
    List_Init(&pool->free[c]);
    pool->classes[c].room = kClasses[c].room;
    pool->classes[c].size = static_cast<uint16_t>(kClasses[c].room + LOBBY_PACKET_HEADER);
    pool->classes[c].low_mark = kClasses[c].low_mark;
    pool->stats.buffer_size[c] = pool->classes[c].size;
  }
  *out = pool;
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) {
    for (int i = 0; i < counts[c]; ++i) {
      auto* p = static_cast<LobbyPacket*>(LobbyHeap_Alloc(heap, BlockSize(pool->classes[c].size)));
      if (p == nullptr) return LOBBY_ERR_NO_MEMORY;
      std::memset(p, 0, BlockSize(pool->classes[c].size));
      p->capacity = pool->classes[c].size;
      p->size_class = static_cast<uint16_t>(c);
      List_Append(&pool->free[c], &p->link);
      ++pool->stats.made[c];
    }
    pool->stats.lowest_free[c] = pool->stats.made[c];
  }
  return 0;
}

// Walks the classes upwards or downwards and takes the first one that fits and has a free buffer.
// For 300 bytes, small_first tries 512 then 896, and otherwise 896 then 512; the 192 class is
// skipped both ways. With honour_low, classes flagged low are passed over, which keeps their last
// buffers for callers that pass false, such as Session_ScheduleAck.
int BufferPool_Alloc(LobbyBufferPool* pool, int size, bool small_first, bool honour_low, LobbyPacket** out) {
  *out = nullptr;
  bool lastEmpty = false;
  bool anyTried = false;
  for (int i = 0; i < LOBBY_POOL_CLASSES; ++i) {
    int c = small_first ? i : LOBBY_POOL_CLASSES - 1 - i;
    if (size < 0 || pool->classes[c].room < size) continue;
    LobbyList* list = &pool->free[c];
    uint32_t* passed = small_first ? &pool->stats.passed_small_first : &pool->stats.passed_large_first;
    if (honour_low && List_TestFlag(list, LOBBY_LIST_LOW)) {
      ++*passed;
      continue;
    }
    anyTried = true;
    LobbyListNode* node;
    int r = List_PopFirst(list, &node);
    if (r == LOBBY_ERR_LIST_EMPTY) {
      lastEmpty = true;
      ++*passed;
      continue;
    }
    if (r != 0) return r;
    ++pool->stats.allocations[c];
    // The count is read after the pop, so it already excludes the buffer being handed out.
    if (list->count < pool->stats.lowest_free[c]) pool->stats.lowest_free[c] = list->count;
    if (list->count < pool->classes[c].low_mark) List_SetFlag(list, LOBBY_LIST_LOW);
    *out = Packet_FromNode(node);
    return 0;
  }
  // LIST_EMPTY means a fitting class was tried and had nothing free. NO_CLASS means that no class
  // fits, as with a negative size or one above 896, or that each fitting class was passed over as
  // low.
  return (anyTried && lastEmpty) ? LOBBY_ERR_LIST_EMPTY : LOBBY_ERR_NO_CLASS;
}

// The packet must be off every list first, because its link is reused for the free list. The class
// is found from the capacity, so that field must stay as BufferPool_Create set it. Payload bytes
// are not cleared.
void BufferPool_Free(LobbyBufferPool* pool, LobbyPacket* p) {
  if (p == nullptr) return;
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) {
    if (pool->classes[c].size != p->capacity) continue;
    ClearDelivery(p);
    p->length = 0;
    p->flags = 0;
    p->size_class = static_cast<uint16_t>(c);
    ++pool->stats.returns[c];
    LobbyList* list = &pool->free[c];
    List_Append(list, &p->link);
    if (list->count > pool->classes[c].low_mark) List_ClearFlag(list, LOBBY_LIST_LOW);
    return;
  }
  // A buffer of no class is not taken back.
}

// Refuses while any buffer is still out, and checks every class before freeing anything, so a
// refused call leaves the pool intact and can be repeated.
int BufferPool_Destroy(LobbyBufferPool* pool) {
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c)
    if (pool->free[c].count != pool->stats.made[c]) return LOBBY_ERR_BUFFERS_OUT;
  LobbyHeap* heap = pool->heap;
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) {
    // The node pointer is freed as the block itself, which relies on the link lying at the very
    // start of LobbyPacket.
    LobbyListNode* node;
    while (List_PopFirst(&pool->free[c], &node) == 0) LobbyHeap_Free(heap, node);
  }
  LobbyHeap_Free(heap, pool);
  return 0;
}

void BufferPool_GetStats(const LobbyBufferPool* pool, LobbyPoolStats* out) { *out = pool->stats; }

// The made counts survive because BufferPool_Destroy compares against them. The lowest-free figure
// restarts from made, even with buffers out, and the next allocation from the class pulls it down
// to the real count.
void BufferPool_ResetStats(LobbyBufferPool* pool) {
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) {
    pool->stats.allocations[c] = 0;
    pool->stats.returns[c] = 0;
    pool->stats.lowest_free[c] = pool->stats.made[c];
  }
  pool->stats.passed_large_first = 0;
  pool->stats.passed_small_first = 0;
}

// ---------------------------------------------------------------------------
// Packets.

uint8_t* Packet_Reserve(LobbyPacket* p, int n) {
  // A refused request leaves the length unchanged. The reserved bytes keep whatever the buffer
  // held before, so the caller must fill them.
  if (n < 0 || Packet_Room(p) < p->length + n) return nullptr;
  uint8_t* at = Packet_Data(p) + p->length;
  p->length = static_cast<uint16_t>(p->length + n);
  return at;
}

int Packet_Append(LobbyPacket* p, const void* bytes, int n) {
  uint8_t* at = Packet_Reserve(p, n);
  if (at == nullptr) return LOBBY_ERR_NO_ROOM;
  if (n > 0) std::memcpy(at, bytes, static_cast<size_t>(n));
  return 0;
}

// Copies bytes only: SendQueue_Coalesce updates the class flags, then unlinks and frees the
// source.
int Packet_AppendPacket(LobbyPacket* p, const LobbyPacket* other) {
  // Room is kept for the trailer the bundle will carry.
  if (Packet_FreeRoom(p) < other->length + LOBBY_TRAILER_SIZE) return LOBBY_ERR_NO_ROOM;
  return Packet_Append(p, Packet_Data(other), other->length);
}

// Replaces the destination's contents. Its capacity, size class and link are left alone, since
// they describe its own block and its place in a list. The zero byte after the payload isn't
// copied, so Session_AcceptDatagram writes it again.
int Packet_CopyInto(const LobbyPacket* source, LobbyPacket* destination) {
  if (Packet_Room(destination) < source->length) return LOBBY_ERR_NO_ROOM;
  destination->retransmit_base = source->retransmit_base;
  destination->last_send = source->last_send;
  destination->slack = source->slack;
  destination->retransmit_count = source->retransmit_count;
  destination->ack_to_carry = source->ack_to_carry;
  destination->reliable_sequence = source->reliable_sequence;
  std::memcpy(Packet_Data(destination), Packet_Data(source), source->length);
  destination->length = source->length;
  destination->flags = source->flags;
  return 0;
}

int Packet_AppendMessage(LobbyPacket* p, const uint8_t* message) {
  return Packet_Append(p, message, Msg_Length(message));
}

uint8_t* Packet_NextMessage(LobbyPacket* p, uint8_t* message) {
  int length = Msg_Length(message);
  // A length shorter than a header ends the walk; a zero length would otherwise yield the same
  // message forever.
  if (length < LOBBY_HEADER_SIZE) return nullptr;
  uint8_t* end = Packet_Data(p) + p->length;
  uint8_t* next = message + length;
  if (end - next < LOBBY_HEADER_SIZE) return nullptr;
  return next;
}

// ---------------------------------------------------------------------------
// Queue records.

LobbySendQueue* SendQueue_Create(LobbyHeap* heap) {
  auto* q = static_cast<LobbySendQueue*>(LobbyHeap_Alloc(heap, sizeof(LobbySendQueue)));
  if (q == nullptr) return nullptr;
  q->last_send = 0;
  q->pacing_interval = 0;
  List_Init(&q->list);
  return q;
}

LobbyReliableOut* ReliableOut_Create(LobbyHeap* heap) {
  auto* r = static_cast<LobbyReliableOut*>(LobbyHeap_Alloc(heap, sizeof(LobbyReliableOut)));
  if (r == nullptr) return nullptr;
  r->next_sequence = 0;
  r->sent_count = 0;
  List_Init(&r->unacked);
  return r;
}

LobbyReliableIn* ReliableIn_Create(LobbyHeap* heap) {
  auto* r = static_cast<LobbyReliableIn*>(LobbyHeap_Alloc(heap, sizeof(LobbyReliableIn)));
  if (r == nullptr) return nullptr;
  // Must match the first number a sender's ReliableOut_Create starts from, as
  // Session_DeliverInOrder moves only datagrams equal to next_expected.
  r->next_expected = 0;
  List_Init(&r->held);
  return r;
}

// Each packet is popped before it is freed, as the free list takes over the same link. The list
// ends up empty but still usable.
void List_FreePackets(LobbyBufferPool* pool, LobbyList* list) {
  LobbyListNode* node;
  while (List_PopFirst(list, &node) == 0) BufferPool_Free(pool, Packet_FromNode(node));
}

// Needs the pool alive, for the packets and for its heap pointer, so queue records go before
// BufferPool_Destroy.
void SendQueue_Destroy(LobbyBufferPool* pool, LobbySendQueue* queue) {
  List_FreePackets(pool, &queue->list);
  LobbyHeap_Free(pool->heap, queue);
}

void ReliableOut_Destroy(LobbyBufferPool* pool, LobbyReliableOut* out) {
  List_FreePackets(pool, &out->unacked);
  LobbyHeap_Free(pool->heap, out);
}

void ReliableIn_Destroy(LobbyBufferPool* pool, LobbyReliableIn* in) {
  List_FreePackets(pool, &in->held);
  LobbyHeap_Free(pool->heap, in);
}

// ---------------------------------------------------------------------------
// Session packets.

LobbyPacket* Session_NewPacket(LobbySession* session, int n) {
  LobbyPacket* p;
  // The n payload bytes are sized together with header and trailer, but only the header is
  // reserved. The caller appends the payload, and SessionSend rejects a packet whose length isn't
  // payload plus header.
  if (n < 0 || BufferPool_Alloc(session->pool, n + LOBBY_HEADER_SIZE + LOBBY_TRAILER_SIZE, true, true, &p) != 0)
    return nullptr;
  uint8_t* header = Packet_Reserve(p, LOBBY_HEADER_SIZE);
  if (header == nullptr) {
    BufferPool_Free(session->pool, p);
    return nullptr;
  }
  std::memset(header, 0, LOBBY_HEADER_SIZE);
  return p;
}

LobbyPacket* Session_NewMaxPacket(LobbySession* session) { return Session_NewPacket(session, LOBBY_PAYLOAD_MAX); }

LobbyPacket* Session_NewReceiveBuffer(LobbySession* session) {
  LobbyPacket* p;
  // Tries the largest class first and ignores the low mark, so receiving can use the last large
  // buffers that ordinary sends leave alone.
  if (BufferPool_Alloc(session->pool, LOBBY_DATAGRAM_MAX, false, false, &p) != 0) return nullptr;
  return p;
}

void Session_FreePacket(LobbySession* session, LobbyPacket* packet) { BufferPool_Free(session->pool, packet); }
