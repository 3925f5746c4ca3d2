// The inbound dispatcher: one received message (checked, split off its
// datagram and in order) becomes a call of one handler slot, its payload's
// 32-bit fields converted to host order by the command's layout. Every read
// and conversion goes through LobbyPayload and stays inside the payload:
// record sizes are computed in 64 bits, and a record of size 0 or one that
// would pass the payload's end ends its walk.
#include <cstring>

#include "lobby/lobby_local.h"

namespace {

constexpr uint32_t kListHead = 12;        // request command, status, record count
constexpr uint32_t kListCap = 893;        // lists are converted only below it
constexpr uint32_t kRecipientCap = 224;
constexpr uint32_t kTagName = 0x4E414D45;  // "NAME": the value is text
constexpr int kNone = -1;

void Words(LobbyPayload& p, uint64_t first, uint64_t last) {
  for (uint64_t w = first; w <= last; ++w) p.ToHost32(w * 4);
}

// Records after the list head: fixed size, words first..last of each. The
// head's words from `head` on are converted (a reply's first two are).
void FixedRecords(LobbyPayload& p, uint64_t head, uint64_t size, uint64_t first, uint64_t last) {
  Words(p, head, 2);
  const uint32_t count = p.Word(8);
  if (count >= kListCap) return;
  uint64_t at = kListHead;
  for (uint32_t i = 0; i < count && p.Has(at, size); ++i, at += size)
    for (uint64_t w = first; w <= last; ++w) p.ToHost32(at + w * 4);
}

// Records whose size comes from their data length d (at `length_at`):
// (d + extra) with the low two bits cleared; words first..last converted.
void VariableRecords(LobbyPayload& p, uint64_t head, uint64_t length_at, uint64_t extra, uint64_t first,
                     uint64_t last, bool capped) {
  Words(p, head, 2);
  const uint32_t count = p.Word(8);
  if (capped && count >= kListCap) return;
  uint64_t at = kListHead;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t header = (last + 1) * 4;
    if (!p.Has(at, header)) return;
    for (uint64_t w = first; w <= last; ++w) p.ToHost32(at + w * 4);
    const uint64_t size = (static_cast<uint64_t>(p.Word(at + length_at)) + extra) & ~static_cast<uint64_t>(3);
    if (size == 0 || !p.Has(at, size)) return;
    at += size;
  }
}

// The layout of a command's payload (messages of that command, and replies
// to a list request, whose first two words are converted already: head 2).
void ConvertLayout(int command, LobbyPayload& p, uint64_t head = 0) {
  switch (command) {
    case 5: case 7: case 18: case 19: case 53: Words(p, 0, 0); break;
    case 12: Words(p, 0, 1); break;
    case 110: case 120: Words(p, 0, 3); break;
    case 3: Words(p, 4, 4); break;
    case 6: Words(p, 4, 5); break;
    case 4: Words(p, 4, 8); break;
    case 8: case 9:
      Words(p, 0, 1);
      if (p.Has(4, 4) && p.Word(4) != kTagName) Words(p, 2, 2);
      break;
    case 10: VariableRecords(p, head, 20, 27, 4, 5, true); break;
    case 11: case 71: case 72: FixedRecords(p, head, 36, 4, 8); break;
    case 14: FixedRecords(p, head, 28, 4, 6); break;
    case 73: FixedRecords(p, head, 40, 4, 9); break;
    case 37: VariableRecords(p, head, 28, 35, 4, 7, true); break;
    case 67: VariableRecords(p, head, 24, 31, 4, 6, false); break;
    case 16:
      if (p.ToHost32(0)) {
        const uint32_t n = p.Word(0);
        if (n < kRecipientCap && p.Has(4, 4ull * n)) Words(p, 1, n);
      }
      break;
    default: break;  // 15, 20, 50: as received
  }
}

bool IsListRequest(uint32_t command) {
  return command == 10 || command == 11 || command == 14 || command == 37 || command == 67 || command == 71 ||
         command == 72 || command == 73;
}

// The slot of a message by its command (scope clear, scope set); kNone
// drops it. Commands with handling of their own are not here.
struct SlotRow {
  uint8_t command;
  int8_t clear, set;
};
constexpr SlotRow kSlots[] = {
    {3, 0, 0},     {4, 4, 4},     {5, 5, 1},     {6, 2, 3},     {7, 6, 7},     {8, 8, 9},
    {9, 22, 23},   {10, 24, 25},  {11, 27, 27},  {12, 10, 10},  {14, 26, 26},  {18, 16, 16},
    {20, 40, 40},  {37, 41, 41},  {50, 15, 15},  {53, 45, 45},  {67, 46, kNone}, {71, 48, 48},
    {72, 49, 49},  {73, 50, 50},  {110, 43, 43}, {120, 44, 44},
};
static_assert(sizeof kSlots / sizeof kSlots[0] == 22);

int SlotOf(int command, bool scope) {
  for (const SlotRow& r : kSlots)
    if (r.command == command) return scope ? r.set : r.clear;
  return kNone;
}

// Command 15 (and a reply to it): text, reliable data or plain data.
int DataSlot(uint16_t flags, bool scope) {
  if (flags & LOBBY_FLAG_TEXT) return scope ? 13 : 11;
  if (scope) return kNone;
  return (flags & LOBBY_FLAG_RELIABLE) ? 18 : 20;
}

// The slot of a reply by its request's command (word 0), and the word the
// handler's payload starts at; kNone drops it.
struct Route {
  int slot = kNone;
  uint32_t from_word = 0;
};

Route RouteReply(LobbySession* s, LobbyPayload& p, const LobbyEvent& e, uint16_t flags) {
  const bool scope = e.scope != 0;
  const bool failed = e.status == LOBBY_POLL_FAILED;
  Route r;
  switch (p.Word(0)) {
    case 1: r.slot = LOBBY_LOGIN_SLOT; break;
    case 3: r.slot = 29; break;
    case 4: r.slot = 31; break;
    case 5: r.slot = scope ? 30 : 32; break;
    case 6:
      if (scope) r.slot = 33;
      else if (failed) r.slot = 34;
      else if (p.ToHost32(8)) r = Route{34, 1};
      break;
    case 7: r.slot = scope ? 35 : 36; break;
    case 8:
      if (failed) {
        r.slot = 37;
      } else if (p.ToHost32(8) && (p.Word(8) == kTagName || p.ToHost32(12))) {
        r = Route{37, 1};
      }
      break;
    case 9: r.slot = scope ? 23 : 22; break;
    case 10: r.slot = scope ? 25 : 24; break;
    case 11: r.slot = 27; break;
    case 12: r.slot = 38; break;
    case 13: r.slot = 39; break;
    case 14: r.slot = 26; break;
    case 15: r.slot = DataSlot(flags, scope); break;
    case 37: r.slot = 41; break;
    case 67: r.slot = scope ? kNone : 46; break;
    case 70: r.slot = 47; break;
    case 71: r.slot = 48; break;
    case 72: r.slot = 49; break;
    case 73: r.slot = 50; break;
    default: break;
  }
  (void)s;
  return r;
}

void Call(LobbySession* s, int slot, LobbyEvent e, LobbyPayload p, uint32_t from_word) {
  if (slot == kNone) return;
  const uint32_t skip = from_word * 4;
  if (skip > p.length) return;
  e.length = static_cast<uint16_t>(p.length - skip);
  Session_CallSlot(s, slot, e, p.data + skip);
}

// A reply (commands 40, 39, and 41 after its own handling): its first two
// words, then the request's layout where it is a list, then its slot.
void DispatchReply(LobbySession* s, LobbyPayload p, const LobbyEvent& e, uint16_t flags) {
  if (!p.Has(0, 8)) return;
  p.ToHost32(0);
  p.ToHost32(4);
  if (IsListRequest(p.Word(0))) ConvertLayout(static_cast<int>(p.Word(0)), p, 2);
  Route r = RouteReply(s, p, e, flags);
  Call(s, r.slot, e, p, r.from_word);
}

}  // namespace

void SessionDispatch(LobbySession* s, uint8_t* message, int length) {
  if (length < LOBBY_HEADER_SIZE || Msg_Length(message) != length) return;
  const uint16_t flags = Msg_Flags(message);
  const int command = Msg_Command(message) & 0x7F;
  LobbyEvent e{};
  e.status = 0;
  e.tagged = (flags & LOBBY_FLAG_SINGLE) ? 0 : 1;
  e.part = e.tagged ? Msg_Tag(message) : 0;
  e.length = static_cast<uint16_t>(length - LOBBY_HEADER_SIZE);
  e.scope = (flags & LOBBY_FLAG_SCOPE) ? LOBBY_FLAG_SCOPE : 0;
  e.sender = Msg_Connection(message);
  e.tag = Msg_Tag(message);
  const bool scope = e.scope != 0;
  LobbyPayload p{message + LOBBY_HEADER_SIZE, e.length};
  if (command < 3 || command > 120) return;

  switch (command) {
    case 15: {
      const int slot = DataSlot(flags, scope);
      // The zero after a text lands in the byte kept past every payload.
      if (slot != kNone && (flags & LOBBY_FLAG_TEXT)) p.data[p.length] = 0;
      Call(s, slot, e, p, 0);
      return;
    }
    case 16: {
      int slot = kNone;
      if (flags & LOBBY_FLAG_TEXT) slot = scope ? 14 : 12;
      else if (!scope) slot = (flags & LOBBY_FLAG_RELIABLE) ? 19 : 21;
      if (slot == kNone) return;
      ConvertLayout(16, p);
      Call(s, slot, e, p, 0);
      return;
    }
    case 19:
      ConvertLayout(19, p);
      Call(s, 17, e, p, 0);
      Call(s, 40, e, p, 0);
      return;
    case LOBBY_CMD_ERROR_REPLY:
      e.status = LOBBY_POLL_FAILED;
      DispatchReply(s, p, e, flags);
      return;
    case LOBBY_CMD_REPLY:
      DispatchReply(s, p, e, flags);
      return;
    case LOBBY_CMD_CONNECTED:
      // The new connection id, then a reply to command 1 from the second word.
      if (!OnConnected(s, p)) return;
      Call(s, LOBBY_LOGIN_SLOT, e, p, 1);
      return;
    case LOBBY_CMD_GRANT:
      OnLoginAccepted(s, p, e.sender);
      return;
    case LOBBY_CMD_REFUSED:
      OnLoginRefusedCode(s, p, e.sender);
      return;
    case LOBBY_CMD_CONNECT_REFUSED:
      OnConnectRefused(s, p, e);
      return;
    case LOBBY_CMD_CHALLENGE:
      LoginChallengeReply(s, p);
      return;
    default:
      break;
  }
  const int slot = SlotOf(command, scope);
  if (slot == kNone) return;
  ConvertLayout(command, p);
  Call(s, slot, e, p, 0);
}
