// Reliable delivery over the lobby datagrams: queueing a message, bundling
// the head of the send queue, numbering and acknowledging reliable
// datagrams, the latency estimate, holding and ordering what arrives, and
// the retransmission timer. Sequence numbers, acknowledgements and resend
// times live here, apart from what the messages mean.
#include <cstring>

#include "lobby/lobby_local.h"

namespace {

// A receiver holds reliable datagrams at most this far above the number it
// expects; further ones are dropped unacknowledged and come again later. A
// sender keeps at most 10 unacknowledged, so a correct one never meets it.
constexpr uint32_t kHoldAhead = 64;
constexpr uint32_t kMinPacing = 17;
constexpr uint32_t kFirstSlack = 17;
constexpr uint32_t kRetrySlack = 200;
constexpr int kMaxBundleWalk = 56;

uint32_t RateOf(const LobbySession* s) { return s->link_rate != 0 ? s->link_rate : 1; }

// Milliseconds the link takes for `length` bytes, rounded up past one.
uint32_t TransmissionTime(const LobbySession* s, uint32_t length) {
  return (length + RateOf(s) + 31) / RateOf(s);
}

bool IsR(uint16_t c) { return c == LOBBY_PKT_ONE_RELIABLE || c == LOBBY_PKT_RELIABLES; }
bool IsU(uint16_t c) { return c == LOBBY_PKT_ONE_UNRELIABLE || c == LOBBY_PKT_UNRELIABLES; }

// The class of the message (or first message) in host order at m.
uint16_t ClassOf(const LobbyPacket* p) { return p->flags & LOBBY_PKT_CLASS_MASK; }

LobbyPacket* First(LobbyList* list) {
  return List_IsEnd(list, List_First(list)) ? nullptr : Packet_FromNode(List_First(list));
}
LobbyPacket* After(LobbyList* list, LobbyPacket* p) {
  LobbyListNode* n = List_Next(&p->link);
  return List_IsEnd(list, n) ? nullptr : Packet_FromNode(n);
}

// Writes the acknowledgement into the first message (in the order the
// packet's data is in) and sets the ack flag there.
void Packet_SetAck(LobbyPacket* p, uint32_t ack) {
  uint8_t* m = Packet_Data(p);
  if (Packet_TestFlag(p, LOBBY_PKT_WIRE)) {
    Lobby_WriteBE32(m + LOBBY_HDR_ACK, ack);
    Lobby_WriteBE16(m, static_cast<uint16_t>(Lobby_ReadBE16(m) | LOBBY_FLAG_ACK));
  } else {
    Lobby_Store32(m + LOBBY_HDR_ACK, ack);
    Lobby_Store16(m, static_cast<uint16_t>(Lobby_Load16(m) | LOBBY_FLAG_ACK));
  }
}

void Packet_WriteAckHeader(LobbySession* s, LobbyPacket* p) {
  p->length = 0;
  uint8_t* m = Packet_Reserve(p, LOBBY_HEADER_SIZE);
  std::memset(m, 0, LOBBY_HEADER_SIZE);
  Msg_SetFlagsLength(m, LOBBY_FLAGS_ACK_ONLY, LOBBY_HEADER_SIZE);
  Lobby_Store32(m + LOBBY_HDR_CONNECTION, s->connection_id);
}

// Whether the walk of the coalescing may take X after a bundle of class c;
// returns the class after appending, or -1.
int MergeAfter(uint16_t building, const LobbyPacket* x) {
  uint16_t next = ClassOf(x);
  return Bundle_MergeClass(building, next);
}

}  // namespace

int Bundle_MergeClass(uint16_t building, uint16_t next) {
  const bool r = IsR(next), u = IsU(next), mixed = next == LOBBY_PKT_MIXED, tail = next == LOBBY_PKT_MIXED_TAIL;
  if (IsR(building)) {
    if (r) return LOBBY_PKT_RELIABLES;
    if (u || mixed) return LOBBY_PKT_MIXED;
    return -1;
  }
  if (IsU(building)) {
    if (u) return LOBBY_PKT_UNRELIABLES;
    if (mixed || tail) return LOBBY_PKT_MIXED_TAIL;
    return -1;
  }
  if (building == LOBBY_PKT_MIXED) return u ? LOBBY_PKT_MIXED : -1;
  if (building == LOBBY_PKT_MIXED_TAIL) return u ? LOBBY_PKT_MIXED_TAIL : -1;
  return -1;
}

int SessionSend(LobbySession* s, LobbyPacket* p, uint16_t flags, int payload_length, int command, int tag) {
  if (s->closing_code != 0 || p->length != payload_length + LOBBY_HEADER_SIZE) return LOBBY_POLL_FAILED;
  uint8_t* m = Packet_Data(p);
  std::memset(m, 0, LOBBY_HEADER_SIZE);
  Msg_SetFlagsLength(m, flags, payload_length + LOBBY_HEADER_SIZE);
  m[LOBBY_HDR_TAG] = static_cast<uint8_t>(tag);
  m[LOBBY_HDR_COMMAND] = static_cast<uint8_t>(command);
  Lobby_Store32(m + LOBBY_HDR_CONNECTION, s->connection_id);
  if (flags & LOBBY_FLAG_RELIABLE) {
    p->flags = LOBBY_PKT_RELIABLE | LOBBY_PKT_ONE_RELIABLE;
    p->slack = kFirstSlack;
  } else {
    p->flags = LOBBY_PKT_ONE_UNRELIABLE;
    Lobby_Store32(m + LOBBY_HDR_SEQUENCE, s->next_unreliable++);
  }
  return List_Append(&s->send_queue->list, &p->link) == 0 ? 0 : LOBBY_POLL_FAILED;
}

// ---------------------------------------------------------------------------
// Bundling the head of the send queue.

int SendQueue_Coalesce(LobbySession* s) {
  LobbyList* q = &s->send_queue->list;
  if (List_Count(q) < 2) return 0;
  LobbyPacket* h = First(q);

  // The acknowledgement goes first.
  if (!Packet_TestFlag(h, LOBBY_PKT_CARRIES_ACK)) {
    for (LobbyPacket* x = After(q, h); x != nullptr; x = After(q, x)) {
      if (!Packet_TestFlag(x, LOBBY_PKT_CARRIES_ACK)) continue;
      h->ack_to_carry = x->ack_to_carry;
      Packet_SetFlag(h, LOBBY_PKT_CARRIES_ACK);
      Packet_ClearFlag(x, LOBBY_PKT_CARRIES_ACK);
      if (Packet_TestFlag(x, LOBBY_PKT_ACK_ONLY)) {
        List_Remove(q, &x->link);
        Session_FreePacket(s, x);
      }
      break;
    }
  }
  if (Packet_TestFlag(h, LOBBY_PKT_WIRE)) return 0;
  if (Packet_TestFlag(h, LOBBY_PKT_ACK_ONLY)) {
    LobbyPacket* next = After(q, h);
    if (next != nullptr && !Packet_TestFlag(next, LOBBY_PKT_CARRIES_ACK)) {
      next->ack_to_carry = h->ack_to_carry;
      Packet_SetFlag(next, LOBBY_PKT_CARRIES_ACK);
      List_Remove(q, &h->link);
      Session_FreePacket(s, h);
      h = next;
    }
  }
  if (Packet_TestFlag(h, LOBBY_PKT_WIRE) || Packet_TestFlag(h, LOBBY_PKT_ACK_ONLY)) return 0;

  // Measure what may follow H, room for the trailer included.
  int total = LOBBY_TRAILER_SIZE;
  uint16_t building = ClassOf(h);
  for (LobbyPacket* x = After(q, h); x != nullptr; x = After(q, x)) {
    if (Packet_TestFlag(x, LOBBY_PKT_ACK_ONLY) || Packet_TestFlag(x, LOBBY_PKT_WIRE)) continue;
    if (Packet_TestFlag(x, LOBBY_PKT_CARRIES_ACK)) break;
    int merged = MergeAfter(building, x);
    if (merged < 0 || h->length + total + x->length >= LOBBY_DATAGRAM_MAX) break;
    total += x->length;
    building = static_cast<uint16_t>(merged);
  }
  if (total == LOBBY_TRAILER_SIZE) return 0;

  // A larger buffer for H when the bundle needs one.
  if (Packet_Room(h) < h->length + total && h->size_class < LOBBY_POOL_CLASSES - 1) {
    LobbyPacket* bigger;
    if (BufferPool_Alloc(s->pool, h->length + total, true, true, &bigger) == 0) {
      if (bigger->capacity > h->capacity) {
        List_InsertAfter(q, &h->link, &bigger->link);
        if (Packet_CopyInto(h, bigger) != 0) return LOBBY_ERR_NO_ROOM;
        List_Remove(q, &h->link);
        Session_FreePacket(s, h);
        h = bigger;
      } else {
        Session_FreePacket(s, bigger);
      }
    }
  }

  // Append.
  total = LOBBY_TRAILER_SIZE;
  building = ClassOf(h);
  for (LobbyPacket* x = After(q, h); x != nullptr;) {
    LobbyPacket* next = After(q, x);
    if (Packet_TestFlag(x, LOBBY_PKT_ACK_ONLY) || Packet_TestFlag(x, LOBBY_PKT_WIRE)) {
      x = next;
      continue;
    }
    if (Packet_TestFlag(x, LOBBY_PKT_CARRIES_ACK)) break;
    int merged = MergeAfter(building, x);
    if (merged < 0 || h->length + total + x->length >= LOBBY_DATAGRAM_MAX) break;
    if (Packet_AppendPacket(h, x) != 0) break;
    total += x->length;
    building = static_cast<uint16_t>(merged);
    h->flags = static_cast<uint16_t>((h->flags & ~LOBBY_PKT_CLASS_MASK) | building);
    List_Remove(q, &x->link);
    Session_FreePacket(s, x);
    x = next;
  }
  if (building == LOBBY_PKT_UNRELIABLES || building == LOBBY_PKT_MIXED || building == LOBBY_PKT_MIXED_TAIL ||
      building == LOBBY_PKT_RELIABLES) {
    uint8_t* m = Packet_Data(h);
    Lobby_Store16(m, static_cast<uint16_t>(Lobby_Load16(m) | LOBBY_FLAG_MORE));
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Sending.

void Session_SendNext(LobbySession* s, uint32_t now) {
  LobbyList* q = &s->send_queue->list;
  if (List_Count(q) == 0) return;
  if (SendQueue_Coalesce(s) != 0) {
    s->closing_code = LOBBY_CLOSE_BUNDLE;
    return;
  }
  LobbyListNode* node;
  if (List_PopFirst(q, &node) != 0) return;
  LobbyPacket* p = Packet_FromNode(node);

  if (Packet_TestFlag(p, LOBBY_PKT_CARRIES_ACK)) {
    if (Packet_TestFlag(p, LOBBY_PKT_ACK_ONLY)) Packet_WriteAckHeader(s, p);
    Packet_SetAck(p, p->ack_to_carry);
  }
  uint32_t interval = TransmissionTime(s, p->length);
  s->send_queue->pacing_interval = interval < kMinPacing + 1 ? kMinPacing : interval;

  if (Packet_TestFlag(p, LOBBY_PKT_RELIABLE)) {
    if (!Packet_TestFlag(p, LOBBY_PKT_WIRE)) {
      // The number goes into the first reliable message only.
      for (uint8_t* m = Packet_Data(p); m != nullptr; m = Packet_NextMessage(p, m)) {
        if (!(Msg_Flags(m) & LOBBY_FLAG_RELIABLE)) continue;
        Lobby_Store32(m + LOBBY_HDR_SEQUENCE, s->reliable_out->next_sequence);
        p->reliable_sequence = s->reliable_out->next_sequence++;
        ++s->reliable_out->sent_count;
        break;
      }
    }
    p->last_send = now;
    p->retransmit_base = TransmissionTime(s, p->length) + s->latency;
  }
  Packet_HeadersToWire(p);

  int sent;
  if (s->transport.send != nullptr)
    sent = s->transport.send(s->transport.context, Packet_Data(p), p->length, s->peer_address, s->peer_port);
  else
    sent = SocketShim_SendTo(s->send_socket, Packet_Data(p), p->length, s->peer_address, s->peer_port);
  if (sent == LOBBY_SEND_WOULD_BLOCK) {
    // The kernel's buffer is full: the datagram waits at the head, as it is.
    List_InsertAfter(q, &q->node, &p->link);
    ++s->sends_deferred;
    return;
  }
  if (sent < p->length) {
    s->closing_code = LOBBY_CLOSE_SHORT_SEND;
    Session_FreePacket(s, p);
    return;
  }
  if (Packet_TestFlag(p, LOBBY_PKT_RELIABLE))
    List_Append(&s->reliable_out->unacked, &p->link);
  else
    Session_FreePacket(s, p);
  s->send_queue->last_send = now;
}

// ---------------------------------------------------------------------------
// Acknowledgements and the latency.

int Session_ScheduleAck(LobbySession* s, uint32_t sequence) {
  LobbyList* q = &s->send_queue->list;
  LobbyPacket* chosen = nullptr;
  for (LobbyPacket* x = First(q); x != nullptr; x = After(q, x)) {
    if (!Packet_TestFlag(x, LOBBY_PKT_CARRIES_ACK)) {
      chosen = x;
      break;
    }
  }
  if (chosen == nullptr) {
    if (BufferPool_Alloc(s->pool, LOBBY_HEADER_SIZE, true, false, &chosen) != 0) return LOBBY_ERR_NO_MEMORY;
    List_Append(q, &chosen->link);
    Packet_SetFlag(chosen, LOBBY_PKT_ACK_ONLY);
  }
  Packet_SetFlag(chosen, LOBBY_PKT_CARRIES_ACK);
  chosen->ack_to_carry = sequence;
  return 0;
}

void Latency_Update(LobbySession* s, uint32_t now, uint32_t sent, uint32_t adjusted, uint32_t retransmissions) {
  uint32_t sample;
  if (retransmissions == 0) sample = now - sent;
  else if (adjusted != 0) sample = now - adjusted;
  else sample = now - sent + 34;
  if (sample < 17) sample = 17;
  if (sample > 32000) sample = 32000;
  const uint32_t l = s->latency;
  if (l > 0 && sample / l >= 11) sample = l * 10;
  s->latency = sample;
}

void Session_UpdateLatency(LobbySession* s, const LobbyPacket* p) {
  const uint32_t r = p->retransmit_count;
  // The adjusted time takes off the estimate of the last datagram that was
  // sent once, not one that itself came from a retransmitted datagram. And
  // the sample of a retransmitted datagram, measured from the adjusted time
  // (about its first transmission), is only an upper bound of the round
  // trip: it may lower the estimate, never raise it. Taken as it came, each
  // such sample added the waits before the retransmissions: under steady
  // loss the estimate grew to seconds (to 32 s with the current estimate in
  // the adjusted time), every time-out with it, and a session stalled.
  const uint32_t adjusted = r > 0 ? p->last_send - r * s->clean_latency - p->slack : 0;
  const uint32_t before = s->latency;
  Latency_Update(s, s->now, p->last_send, adjusted, r);
  if (r == 0) s->clean_latency = s->latency;
  else if (s->latency > before) s->latency = before;
}

void Session_HandleAck(LobbySession* s, uint32_t ack) {
  LobbyList* lists[2] = {&s->reliable_out->unacked, &s->send_queue->list};
  for (int i = 0; i < 2; ++i) {
    for (LobbyPacket* x = First(lists[i]); x != nullptr; x = After(lists[i], x)) {
      // In the send queue only a numbered datagram waiting to be sent again.
      if (i == 1 && !(Packet_TestFlag(x, LOBBY_PKT_RELIABLE) && Packet_TestFlag(x, LOBBY_PKT_WIRE))) continue;
      if (x->reliable_sequence != ack) continue;
      Packet_SetFlag(x, LOBBY_PKT_ACKNOWLEDGED);
      List_Remove(lists[i], &x->link);
      Session_UpdateLatency(s, x);
      // An acknowledgement it was to carry goes on another packet.
      const bool carried = Packet_TestFlag(x, LOBBY_PKT_CARRIES_ACK);
      const uint32_t carry = x->ack_to_carry;
      Session_FreePacket(s, x);
      if (carried) Session_ScheduleAck(s, carry);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Receiving.

namespace {

bool Held(LobbySession* s, uint32_t sequence) {
  LobbyList* held = &s->reliable_in->held;
  for (LobbyPacket* x = First(held); x != nullptr; x = After(held, x))
    if (x->reliable_sequence == sequence) return true;
  return false;
}

// What becomes of a reliable datagram numbered S: kept for the hold list,
// a duplicate (acknowledged again, dropped), or not to be held (dropped
// without an acknowledgement, so that it comes again): too far ahead of the
// number expected, or ahead of it when holding it would leave no buffer to
// receive the missing ones into.
enum class Reliable { Keep, Duplicate, NotHeld };

Reliable Judge(LobbySession* s, uint32_t sequence, bool can_hold) {
  const uint32_t expected = s->reliable_in->next_expected;
  if (sequence >= expected && (sequence - expected > kHoldAhead || (sequence != expected && !can_hold)))
    return Reliable::NotHeld;
  Session_ScheduleAck(s, sequence);
  if (sequence < expected || Held(s, sequence)) return Reliable::Duplicate;
  return Reliable::Keep;
}

// The smallest class with a free buffer for `size` bytes, below the
// receive buffers' class; -1 when none.
int SmallerClass(const LobbySession* s, int size) {
  for (int c = 0; c < LOBBY_POOL_CLASSES - 1; ++c)
    if (s->pool->classes[c].room >= size && List_Count(&s->pool->free[c]) > 0) return c;
  return -1;
}

// Whether a datagram ahead of the expected one, `length` bytes kept, may be
// held: after holding it (in the smallest buffer that takes it) the pool
// must still have a large buffer to receive the next datagram into and the
// small class's low mark for its acknowledgement and split messages, or the
// missing datagram could never come in. Called with the datagram's own
// receive buffer taken.
bool CanHold(const LobbySession* s, int length) {
  int large = List_Count(&s->pool->free[LOBBY_POOL_CLASSES - 1]);
  int small = List_Count(&s->pool->free[0]);
  const int c = SmallerClass(s, length);
  if (c >= 0) {
    ++large;  // its receive buffer goes back
    if (c == 0) --small;
  }
  return large >= 1 && small >= s->pool->classes[0].low_mark;
}

// The messages of a received datagram, walked once: the first, then at
// most 56 more while a whole header fits.
struct Walk {
  uint8_t* messages[1 + 56];
  int count = 0;
  int leading_reliable = 0;  // the reliable messages that lead it
};

Walk WalkDatagram(LobbyPacket* p) {
  Walk w;
  uint8_t* first = Packet_Data(p);
  w.messages[w.count++] = first;
  if (Msg_Flags(first) & LOBBY_FLAG_MORE) {
    for (uint8_t* m = Packet_NextMessage(p, first); m != nullptr && w.count < 1 + kMaxBundleWalk;
         m = Packet_NextMessage(p, m))
      w.messages[w.count++] = m;
  }
  while (w.leading_reliable < w.count && (Msg_Flags(w.messages[w.leading_reliable]) & LOBBY_FLAG_RELIABLE))
    ++w.leading_reliable;
  return w;
}

// Whether the pool can take everything the datagram may need besides the
// buffer it came in: one for each message that is copied out and one for
// its acknowledgement (counted small-first, as they are taken).
bool RoomFor(LobbySession* s, const Walk& w) {
  int free[LOBBY_POOL_CLASSES];
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) free[c] = List_Count(&s->pool->free[c]);
  auto take = [&](int size) {
    for (int c = 0; c < LOBBY_POOL_CLASSES; ++c) {
      if (s->pool->classes[c].room >= size && free[c] > 0) {
        --free[c];
        return true;
      }
    }
    return false;
  };
  bool reliable = w.leading_reliable > 0;
  for (int i = w.leading_reliable > 0 ? w.leading_reliable : 1; i < w.count; ++i) {
    if (Msg_Flags(w.messages[i]) & LOBBY_FLAG_RELIABLE) reliable = true;
    if (!take(Msg_Length(w.messages[i]))) return false;
  }
  return !reliable || take(LOBBY_HEADER_SIZE);
}

// Copies one message into a buffer of its own on `list`: 0 or 6002-6004.
int CopyOut(LobbySession* s, const uint8_t* m, uint32_t sequence, LobbyList* list) {
  LobbyPacket* copy;
  if (BufferPool_Alloc(s->pool, Msg_Length(m), true, false, &copy) != 0) return 6002;
  if (Packet_AppendMessage(copy, m) != 0) {
    Session_FreePacket(s, copy);
    return 6003;
  }
  Packet_Data(copy)[copy->length] = 0;
  copy->reliable_sequence = sequence;
  Packet_SetFlag(copy, LOBBY_PKT_RECEIVED);
  if (List_Append(list, &copy->link) != 0) {
    Session_FreePacket(s, copy);
    return 6004;
  }
  return 0;
}

}  // namespace

// The reliable messages that lead a datagram stay together in the buffer it
// came in (moved to a smaller one when they fit), held and delivered as one
// and dispatched one by one; any other message kept is copied into a buffer
// of its own. A datagram is dropped whole, unacknowledged, when the pool
// could not take what it needs.
int Session_AcceptDatagram(LobbySession* s, LobbyPacket* p) {
  uint8_t* first = Packet_Data(p);
  const uint16_t flags = Msg_Flags(first);
  if (flags & LOBBY_FLAG_ACK) Session_HandleAck(s, Msg_Ack(first));
  if (flags == LOBBY_FLAGS_ACK_ONLY && Msg_Length(first) == LOBBY_HEADER_SIZE) {
    // An acknowledgement alone has nothing to deliver.
    Session_FreePacket(s, p);
    return 0;
  }
  const Walk w = WalkDatagram(p);
  if (!RoomFor(s, w)) {
    ++s->receive_shortages;
    Session_FreePacket(s, p);
    return 0;
  }

  // What P keeps: the leading reliable run, or the first message.
  const int keptMessages = w.leading_reliable > 0 ? w.leading_reliable : 1;
  const uint8_t* keptLast = w.messages[keptMessages - 1];
  const int keptLength = static_cast<int>(keptLast + Msg_Length(keptLast) - first);

  LobbyList* target = nullptr;
  bool haveSequence = false;
  bool skipReliable = false;
  uint32_t sequence = 0;
  if (flags & LOBBY_FLAG_RELIABLE) {
    sequence = Msg_Sequence(first);
    haveSequence = true;
    Reliable j = Judge(s, sequence, CanHold(s, keptLength));
    if (j == Reliable::NotHeld) {
      Session_FreePacket(s, p);
      return 0;
    }
    if (j == Reliable::Keep) target = &s->reliable_in->held;
    else skipReliable = true;
    p->reliable_sequence = sequence;
  } else if (Msg_Sequence(first) >= s->highest_unreliable_seen) {
    s->highest_unreliable_seen = Msg_Sequence(first);
    target = s->ready;
  }
  if (target != nullptr && List_Append(target, &p->link) != 0) {
    Session_FreePacket(s, p);
    LobbyLastError = 6001;
    return 6001;
  }

  int result = 0;
  for (int i = keptMessages; i < w.count && result == 0; ++i) {
    uint8_t* m = w.messages[i];
    if (Msg_Flags(m) & LOBBY_FLAG_RELIABLE) {
      // Only a sender that puts a reliable message after a plain one gets here.
      if (!haveSequence) {
        sequence = Msg_Sequence(m);
        haveSequence = true;
        skipReliable = Judge(s, sequence, true) != Reliable::Keep;
      }
      if (!skipReliable) result = CopyOut(s, m, sequence, &s->reliable_in->held);
    } else if (Msg_Sequence(m) >= s->highest_unreliable_seen) {
      s->highest_unreliable_seen = Msg_Sequence(m);
      result = CopyOut(s, m, sequence, s->ready);
    }
  }

  if (target == nullptr) {
    Session_FreePacket(s, p);
  } else {
    p->length = static_cast<uint16_t>(keptLength);
    Packet_Data(p)[p->length] = 0;
    const int c = SmallerClass(s, keptLength);
    LobbyPacket* smaller;
    if (c >= 0 && c < p->size_class && BufferPool_Alloc(s->pool, keptLength, true, false, &smaller) == 0) {
      if (smaller->size_class < p->size_class && Packet_CopyInto(p, smaller) == 0) {
        Packet_Data(smaller)[smaller->length] = 0;
        List_InsertAfter(target, &p->link, &smaller->link);
        List_Remove(target, &p->link);
        Session_FreePacket(s, p);
      } else {
        Session_FreePacket(s, smaller);
      }
    }
  }
  const uint32_t held = static_cast<uint32_t>(List_Count(&s->reliable_in->held));
  if (held > s->held_high_water) s->held_high_water = held;
  if (result != 0) LobbyLastError = result;
  return result;
}

int Session_DeliverInOrder(LobbySession* s) {
  LobbyList* held = &s->reliable_in->held;
  while (List_Count(held) > 0) {
    bool moved = false;
    for (LobbyPacket* x = First(held); x != nullptr;) {
      LobbyPacket* next = After(held, x);
      if (x->reliable_sequence == s->reliable_in->next_expected) {
        List_Remove(held, &x->link);
        int r = List_Append(s->ready, &x->link);
        if (r != 0) {
          Session_FreePacket(s, x);
          return r;
        }
        moved = true;
      }
      x = next;
    }
    if (!moved) break;
    ++s->reliable_in->next_expected;
  }
  return 0;
}

int Session_RetransmitDue(LobbySession* s, uint32_t now) {
  LobbyList* unacked = &s->reliable_out->unacked;
  for (LobbyPacket* x = First(unacked); x != nullptr;) {
    LobbyPacket* next = After(unacked, x);
    if (now - x->last_send >= x->retransmit_base + x->slack) {
      if (++x->retransmit_count > s->max_retries) {
        s->closing_code = LOBBY_CLOSE_RETRIES;
        return -1;
      }
      List_Remove(unacked, &x->link);
      ++s->retransmissions;
      Packet_SetFlag(x, LOBBY_PKT_RETRANSMITTED);
      x->slack += kRetrySlack;
      Packet_ClearFlag(x, LOBBY_PKT_CARRIES_ACK);
      x->ack_to_carry = 0;
      if (List_Append(&s->send_queue->list, &x->link) != 0) {
        s->closing_code = LOBBY_CLOSE_REQUEUE;
        Session_FreePacket(s, x);
        return -1;
      }
    }
    x = next;
  }
  return 0;
}

void Session_ReleasePackets(LobbySession* s) {
  List_FreePackets(s->pool, &s->send_queue->list);
  List_FreePackets(s->pool, &s->reliable_out->unacked);
  List_FreePackets(s->pool, &s->reliable_in->held);
  List_FreePackets(s->pool, s->ready);
}
