// The request builders: one per request the client can send, all over one
// pattern (the session, a packet, the payload laid out big-endian, the
// message queued, the reply's slot installed), and the list query's
// encoding. Nothing is queued when a builder fails, and its packet goes
// back to the pool.
#include <cstdarg>
#include <cstring>

#include "lobby/lobby_local.h"

namespace {

// The request kinds with a rolling tag counter (the session's request
// sequence bytes): the letters of the command table.
enum TagKind : int {
  // Finish sends tag 0 for this kind and touches no counter, so a builder using it returns 0 on
  // every success.
  KIND_NONE = -1,
  KIND_A = 0,  // 3 create lobby, 70
  KIND_B,      // 5 delete lobby
  KIND_C,      // 4 create game
  KIND_D,      // 5 delete game
  KIND_E,      // 6 join lobby (both)
  KIND_F,      // 6 join game
  KIND_G,      // 7 leave lobby
  KIND_H,      // 7 leave game
  KIND_I,      // 8 set attribute
  KIND_J,      // 9 game variant
  KIND_K,      // 9 lobby variant
  KIND_L,      // 12 post user data
  KIND_M,      // 13
  KIND_N,      // 20
};
// The kinds index request_sequence directly, so growing the enum trips this check until the
// counters are looked at again.
static_assert(KIND_N == 13, "fourteen counters");

// Lobby and game requests share command numbers, and the scope flag tells them apart. Deleting a
// lobby and deleting a game are both command 5, sent with 0xB000 and 0xA000.
constexpr uint16_t kLobbyFlags = LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE;  // 0xB000
constexpr uint16_t kGameFlags = LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE;                      // 0xA000
constexpr uint16_t kTextFlags = kGameFlags | LOBBY_FLAG_TEXT;                                  // 0xA400
constexpr uint16_t kPlainFlags = LOBBY_FLAG_SINGLE;                                            // 0x2000
// With this slot Finish leaves the handler table alone, so whatever handler it was given is
// dropped.
constexpr int kNoSlot = -1;

constexpr int kTextField = 16;
// The widest term is a text: 4 bytes of tag, 1 of kind and 16 of value make 21, and 8 + 32 * 21 =
// 680.
constexpr int kListQueryRoom = 680;
constexpr int kText52Max = 872;
constexpr int kTagged63Max = 872;
static_assert(8 + LOBBY_QUERY_TERMS_MAX * 21 == kListQueryRoom, "32 terms of 21 bytes and the head fill it");
static_assert(4 + kTagged63Max == LOBBY_PAYLOAD_MAX);

// What a request is: its header flags, command, counter and reply slot.
struct RequestKind {
  // The builders fill this struct with positional braces, so the field order must not change
  // without changing each of them.
  uint16_t flags;
  uint8_t command;
  int8_t kind;
  // Index into the session's handlers, or kNoSlot. The highest slot used here, 50, fits the signed
  // byte.
  int8_t slot;
};

LobbySession* Check(int id) {
  LobbySession* s = Lobby_GetSession(id);
  if (s == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_SESSION;
    return nullptr;
  }
  // A session that is closing still exists but takes no new requests, so it gets a different error
  // from a missing one.
  if (s->closing_code != 0) {
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return nullptr;
  }
  return s;
}

// A packet with n payload bytes reserved and zeroed; null (101) when none.
LobbyPacket* Begin(LobbySession* s, int n, uint8_t** payload) {
  LobbyPacket* p = Session_NewPacket(s, n);
  uint8_t* q = p != nullptr ? Packet_Reserve(p, n) : nullptr;
  if (q == nullptr) {
    // The caller sees only null and could not return the packet itself, so a failed reservation
    // gives it back here.
    if (p != nullptr) Session_FreePacket(s, p);
    LobbyLastError = LOBBY_ERROR_NO_PACKET;
    return nullptr;
  }
  // Layouts rely on this: ListQuery never writes bytes 5 to 7 of its head, and they must go out as
  // zeros.
  std::memset(q, 0, static_cast<size_t>(n));
  *payload = q;
  return p;
}

// Queues the packet; on success installs the slot and moves the counter on.
int Finish(LobbySession* s, LobbyPacket* p, const RequestKind& r, int n, LobbyHandler handler) {
  // The tag is only read here. It advances after the send succeeds, so a refused request uses up
  // no number.
  const int tag = r.kind == KIND_NONE ? 0 : s->request_sequence[r.kind];
  // A failed send leaves the packet with this function, which must free it. After a success it
  // belongs to the session and is not touched again here.
  if (SessionSend(s, p, r.flags, n, r.command, tag) != 0) {
    Session_FreePacket(s, p);
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return -1;
  }
  // The counter is one byte and wraps: tag 255 is returned as 255 and the next request of that
  // kind gets 0.
  if (r.kind != KIND_NONE) s->request_sequence[r.kind] = static_cast<uint8_t>(tag + 1);
  // There is one handler per slot, so a second request of the same kind replaces the first one's
  // handler, even with null. Setting it only after the send keeps the earlier handler when a
  // request fails.
  if (r.slot != kNoSlot) s->handlers[r.slot] = handler;
  return tag;
}

// The whole pattern for a payload of n bytes that `lay` fills. Arguments a
// caller got wrong (`valid` false) are refused with 102 once the session
// is known.
template <typename Lay>
int Build(int id, const RequestKind& r, int n, LobbyHandler handler, Lay lay, bool valid = true) {
  LobbySession* s = Check(id);
  if (s == nullptr) return -1;
  // This must stay ahead of Begin and lay: n may make no sense for bad arguments, and lay would
  // read through the bad pointer.
  if (!valid) {
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return -1;
  }
  uint8_t* q;
  LobbyPacket* p = Begin(s, n, &q);
  if (p == nullptr) return -1;
  // lay cannot report failure and must stay within the n bytes reserved. It runs before Build
  // returns, so lambdas may hold the caller's pointers or references without copying what they
  // point to.
  lay(s, q);
  return Finish(s, p, r, n, handler);
}

// A text into a field of `width` bytes: at most `limit` characters, the
// rest zeros (null: all zeros).
void PutText(uint8_t* field, int width, int limit, const char* text) {
  std::memset(field, 0, static_cast<size_t>(width));
  if (text == nullptr) return;
  // limit must not exceed width. With limit 15 in a 16-byte field a zero always follows the text;
  // with limit 16, a text of 16 characters fills the field and has no terminator.
  const size_t n = strnlen(text, static_cast<size_t>(limit));
  std::memcpy(field, text, n);
}

void PutWord(uint8_t* at, uint32_t v) { Lobby_WriteBE32(at, v); }

// A request with no payload.
int Empty(int id, const RequestKind& r, LobbyHandler handler) {
  // An empty payload still takes a packet and goes through Finish, so the tag and the handler work
  // as for any other request.
  return Build(id, r, 0, handler, [](LobbySession*, uint8_t*) {});
}

// A request of one word.
int OneWord(int id, const RequestKind& r, uint32_t a, LobbyHandler handler) {
  return Build(id, r, 4, handler, [a](LobbySession*, uint8_t* q) { PutWord(q, a); });
}

int TwoWords(int id, const RequestKind& r, uint32_t a, uint32_t b, LobbyHandler handler) {
  return Build(id, r, 8, handler, [a, b](LobbySession*, uint8_t* q) {
    PutWord(q, a);
    PutWord(q + 4, b);
  });
}

// A message of caller bytes (copied as they are); a negative length finds
// no packet (101).
int Raw(int id, const RequestKind& r, const void* data, int length, LobbyHandler handler) {
  return Build(
      id, r, length, handler,
      [data, length](LobbySession*, uint8_t* q) {
        // Null data with length 0 is a valid empty message, and the test keeps that null away from
        // memcpy.
        if (length > 0) std::memcpy(q, data, static_cast<size_t>(length));
      },
      length <= 0 || data != nullptr);
}

// The bitwise or yields an int, which the braces of RequestKind would reject as narrowing without
// the cast. Extra flags can add bits but never clear the base ones.
uint16_t Plus(uint16_t flags, uint16_t extra) { return static_cast<uint16_t>(flags | extra); }

// Command 16: u32 count, the ids, then the text or data. A list that does
// not fit one message is refused with 101 before anything is read past it.
int UserMessage(int id, uint16_t flags, const void* data, int length, uint32_t count, const uint32_t* ids) {
  const bool valid = length >= 0 && (length == 0 || data != nullptr) && (count == 0 || ids != nullptr);
  // The sum is made in 64 bits because count comes from the caller: 0x40000000 ids times 4 would
  // wrap to 0 in 32 bits and pass the size test. A negative length counts as 0 here, since valid
  // already refuses it.
  const uint64_t n = 4 + 4ull * count + static_cast<uint64_t>(length < 0 ? 0 : length);
  if (valid && n > static_cast<uint64_t>(LOBBY_PAYLOAD_MAX)) {
    // Checking the session first keeps the order of errors the same as in Build: a missing or
    // closing session is reported before the size.
    if (Check(id) == nullptr) return -1;
    LobbyLastError = LOBBY_ERROR_NO_PACKET;
    return -1;
  }
  const RequestKind r{flags, LOBBY_CMD_USER_MESSAGE, KIND_NONE, kNoSlot};
  // Narrowing n to int is harmless: a valid n has passed the size test, and an invalid call is
  // refused before Build uses it.
  return Build(
      id, r, static_cast<int>(n), nullptr,
      [&](LobbySession*, uint8_t* q) {
        PutWord(q, count);
        // With two ids and 5 bytes of data, n is 4 + 8 + 5 = 17: the count at 0, the ids at 4 and
        // 8, the data from 12 to 16.
        for (uint32_t i = 0; i < count; ++i) PutWord(q + 4 + 4 * i, ids[i]);
        if (length > 0) std::memcpy(q + 4 + 4 * count, data, static_cast<size_t>(length));
      },
      valid);
}

// The ids of a variadic call (at most what one message could carry).
int UserMessageVa(int id, uint16_t flags, const void* data, int length, int count, va_list ids) {
  // LOBBY_PAYLOAD_MAX is 4 + 872 = 876, so this is 218 ids, which fill a message that carries no
  // data.
  constexpr int kMostIds = (LOBBY_PAYLOAD_MAX - 4) / 4;
  if (count < 0) {
    if (Check(id) == nullptr) return -1;
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return -1;
  }
  // The test must come before the loop, as list has room for kMostIds entries only. Whether the
  // ids and the data fit together is left to UserMessage.
  if (count > kMostIds) {
    if (Check(id) == nullptr) return -1;
    LobbyLastError = LOBBY_ERROR_NO_PACKET;
    return -1;
  }
  uint32_t list[kMostIds];
  // The caller must pass at least count ids, each a 32-bit unsigned value, because a variadic call
  // carries no types or number of its own.
  for (int i = 0; i < count; ++i) list[i] = va_arg(ids, uint32_t);
  return UserMessage(id, flags, data, length, static_cast<uint32_t>(count), list);
}

// Commands 72 and 73: u32 max results, u8 term count, 3 zero bytes, then
// each term's tag, kind byte and value, built in a buffer with room for
// 680 bytes.
int ListQuery(int id, int command, int slot, const LobbyQueryTerm* terms, uint32_t max_results,
              LobbyHandler handler) {
  LobbySession* s = Check(id);
  if (s == nullptr) return -1;
  uint8_t* q;
  // The size is known only after walking the terms, so the largest query is reserved and the
  // length cut down afterwards.
  LobbyPacket* p = Begin(s, kListQueryRoom, &q);
  if (p == nullptr) return -1;
  PutWord(q, max_results);
  int at = 8;
  int count = 0;
  // The list ends at a zero tag or after 32 terms. The count is tested before the tag is read, so
  // a full list of 32 needs no end marker. Null terms give a query of the 8-byte head alone.
  for (; terms != nullptr && count < LOBBY_QUERY_TERMS_MAX && terms[count].tag != 0; ++count) {
    const LobbyQueryTerm& t = terms[count];
    PutWord(q + at, t.tag);
    q[at + 4] = static_cast<uint8_t>(t.kind);
    at += 5;
    // The top three bits of the kind byte choose the value's form: 0x25 >> 5 is 1, two words; 0x45
    // >> 5 is 2, a text; anything else is one word. The whole byte is still sent.
    const uint32_t type = (t.kind & 0xFF) >> 5;
    if (type == 1) {
      uint32_t v[2] = {0, 0};
      // Copying the bytes means the value need not be aligned, and a null value goes out as zeros.
      if (t.value != nullptr) std::memcpy(v, t.value, sizeof v);
      // The two words keep their order in memory and are each written big-endian; they are not
      // swapped as one 64-bit number.
      PutWord(q + at, v[0]);
      PutWord(q + at + 4, v[1]);
      at += 8;
    } else if (type == 2) {
      // All 16 characters may be used, so a full-length text is sent without a terminator.
      PutText(q + at, kTextField, kTextField, static_cast<const char*>(t.value));
      at += kTextField;
    } else {
      uint32_t v = 0;
      if (t.value != nullptr) std::memcpy(&v, t.value, sizeof v);
      PutWord(q + at, v);
      at += 4;
    }
  }
  // For a text term and a one-word term the count is 2 and at ends at 8 + 21 + 9 = 38.
  q[4] = static_cast<uint8_t>(count);
  // The message is as long as what was built.
  p->length = static_cast<uint16_t>(LOBBY_HEADER_SIZE + at);
  const RequestKind r{kLobbyFlags, static_cast<uint8_t>(command), KIND_NONE, static_cast<int8_t>(slot)};
  // Finish gets the built size, not the 680 reserved, so it agrees with the packet length set
  // above.
  return Finish(s, p, r, at, handler);
}

// The slot is used as an index without a range test, so callers must pass a valid constant. Unlike
// Lobby_SetHandler, this refuses a closing session and returns 0 rather than the old handler.
int SetSlot(int id, int slot, LobbyHandler handler) {
  LobbySession* s = Check(id);
  if (s == nullptr) return -1;
  s->handlers[slot] = handler;
  return 0;
}

}  // namespace

int Lobby_CreateLobby(int id, const char* name, LobbyHandler handler) {
  return Build(id, {kLobbyFlags, 3, KIND_A, 29}, kTextField, handler,
               [name](LobbySession*, uint8_t* q) { PutText(q, kTextField, 15, name); });
}

int Lobby_CreateGame(int id, const char* name, const char* text, uint32_t a, uint32_t b, uint32_t c,
                     LobbyHandler handler) {
  return Build(id, {kLobbyFlags, 4, KIND_C, 31}, 44, handler, [=](LobbySession*, uint8_t* q) {
    PutText(q, kTextField, 15, name);
    // Only the low 16 bits travel, in a full word: 0x12345 is sent as 0x00002345. The same goes
    // for b below.
    PutWord(q + 16, a & 0xFFFF);
    PutText(q + 20, kTextField, 15, text);
    PutWord(q + 36, b & 0xFFFF);
    PutWord(q + 40, c);
  });
}

int Lobby_DeleteLobby(int id, uint32_t lobby_id, LobbyHandler handler) {
  return OneWord(id, {kLobbyFlags, 5, KIND_B, 30}, lobby_id, handler);
}

int Lobby_DeleteGame(int id, uint32_t game_id, LobbyHandler handler) {
  return OneWord(id, {kGameFlags, 5, KIND_D, 32}, game_id, handler);
}

int Lobby_JoinLobby(int id, uint32_t lobby_id, LobbyHandler handler) {
  return OneWord(id, {kLobbyFlags, LOBBY_CMD_JOIN_LOBBY, KIND_E, 33}, lobby_id, handler);
}

// Shares command, counter and slot with Lobby_JoinLobby, so the two draw tags from one sequence
// and replace each other's handler. The payload is 20 bytes instead of 4.
int Lobby_JoinLobbyWithPassword(int id, uint32_t lobby_id, const char* text, LobbyHandler handler) {
  return Build(id, {kLobbyFlags, LOBBY_CMD_JOIN_LOBBY, KIND_E, 33}, 20, handler, [=](LobbySession*, uint8_t* q) {
    PutWord(q, lobby_id);
    PutText(q + 4, kTextField, 15, text);
  });
}

int Lobby_JoinGame(int id, uint32_t game_id, const char* text, uint32_t n, LobbyHandler handler) {
  // The command is the one for joining a lobby, but the flags lack the scope bit. On the wire n
  // comes before the text, the reverse of the parameter order.
  return Build(id, {kGameFlags, LOBBY_CMD_JOIN_LOBBY, KIND_F, 34}, 24, handler, [=](LobbySession*, uint8_t* q) {
    PutWord(q, game_id);
    PutWord(q + 4, n);
    PutText(q + 8, kTextField, 15, text);
  });
}

int Lobby_LeaveLobby(int id, LobbyHandler handler) {
  return Empty(id, {kLobbyFlags, LOBBY_CMD_LEAVE_LOBBY, KIND_G, 35}, handler);
}

int Lobby_LeaveGame(int id, LobbyHandler handler) {
  return Empty(id, {kGameFlags, LOBBY_CMD_LEAVE_LOBBY, KIND_H, 36}, handler);
}

int Lobby_SetAttribute(int id, uint32_t tag, const void* data, int length, uint16_t extra_flags,
                       LobbyHandler handler) {
  const bool valid = length >= 0 && (length == 0 || data != nullptr);
  return Build(
      id, {Plus(kGameFlags, extra_flags), 8, KIND_I, 37}, 4 + (valid ? length : 0), handler,
      [=](LobbySession*, uint8_t* q) {
        PutWord(q, tag);
        if (length > 0) std::memcpy(q + 4, data, static_cast<size_t>(length));
        // For tags other than LOBBY_TERM_NAME the first four bytes are taken as a word and
        // rewritten big-endian. This has to follow the plain copy, which would otherwise overwrite
        // it. Later bytes, and values shorter than four, go as given.
        if (tag != LOBBY_TERM_NAME && length >= 4) PutWord(q + 4, Lobby_Load32(data));
      },
      valid);
}

// Has its own counter and slot, so it does not disturb Lobby_LobbyRequest9, which shares the
// command number.
int Lobby_GameRequest9(int id, uint32_t a, uint32_t b, LobbyHandler handler) {
  return TwoWords(id, {kGameFlags, 9, KIND_J, 22}, a, b, handler);
}

int Lobby_LobbyRequest9(int id, uint32_t a, uint32_t b, LobbyHandler handler) {
  return TwoWords(id, {kLobbyFlags, 9, KIND_K, 23}, a, b, handler);
}

int Lobby_ListLobbyUsers(int id, uint32_t lobby_id, LobbyHandler handler) {
  return OneWord(id, {kLobbyFlags, 10, KIND_NONE, 25}, lobby_id, handler);
}

int Lobby_ListGameUsers(int id, uint32_t game_id, LobbyHandler handler) {
  return OneWord(id, {kGameFlags, 10, KIND_NONE, 24}, game_id, handler);
}

int Lobby_Request11(int id, uint32_t a, LobbyHandler handler) {
  return OneWord(id, {kLobbyFlags, 11, KIND_NONE, 27}, a, handler);
}

int Lobby_PostUserData(int id, const void* data, LobbyHandler handler) {
  LobbySession* s = Lobby_GetSession(id);
  // The length comes from the session, not the caller, so data must hold at least user_data_length
  // bytes. Without a session 0 is enough, because Raw then fails in Check and sets the error.
  const int n = s != nullptr ? static_cast<int>(s->user_data_length) : 0;
  return Raw(id, {kGameFlags, LOBBY_CMD_POST_USER_DATA, KIND_L, 38}, data, n, handler);
}

int Lobby_Request13(int id, uint32_t a, LobbyHandler handler) {
  return OneWord(id, {kGameFlags, 13, KIND_M, 39}, a, handler);
}

int Lobby_Request14(int id, LobbyHandler handler) { return Empty(id, {kLobbyFlags, 14, KIND_NONE, 26}, handler); }

int Lobby_SendLobbyText(int id, const char* text, int length, uint16_t extra_flags) {
  return Raw(id, {Plus(kTextFlags, extra_flags), LOBBY_CMD_SEND_DATA, KIND_NONE, kNoSlot}, text, length, nullptr);
}

// Uses the same command as Lobby_SendLobbyText but without the reliable and text flags, and takes
// the flags before the data.
int Lobby_SendData(int id, uint16_t extra_flags, const void* data, int length) {
  return Raw(id, {Plus(kPlainFlags, extra_flags), LOBBY_CMD_SEND_DATA, KIND_NONE, kNoSlot}, data, length, nullptr);
}

int Lobby_SendUserText(int id, const char* text, int length, uint16_t extra_flags, int count, ...) {
  va_list ids;
  va_start(ids, count);
  const int r = UserMessageVa(id, Plus(kTextFlags, extra_flags), text, length, count, ids);
  va_end(ids);
  return r;
}

int Lobby_SendUserTextList(int id, const char* text, int length, uint16_t extra_flags,
                           const LobbyRecipientList* recipients) {
  const LobbyRecipientList none{0, nullptr};
  // A null list is treated as an empty one, so the message goes out with a count word of 0
  // followed directly by the text.
  if (recipients == nullptr) recipients = &none;
  return UserMessage(id, Plus(kTextFlags, extra_flags), text, length, recipients->count, recipients->ids);
}

int Lobby_SendUserData(int id, uint16_t extra_flags, const void* data, int length, int count, ...) {
  va_list ids;
  va_start(ids, count);
  const int r = UserMessageVa(id, Plus(kPlainFlags, extra_flags), data, length, count, ids);
  va_end(ids);
  return r;
}

int Lobby_SendUserDataList(int id, uint16_t extra_flags, const void* data, int length,
                           const LobbyRecipientList* recipients) {
  const LobbyRecipientList none{0, nullptr};
  if (recipients == nullptr) recipients = &none;
  return UserMessage(id, Plus(kPlainFlags, extra_flags), data, length, recipients->count, recipients->ids);
}

int Lobby_SendData17(int id, uint16_t extra_flags, const void* data, int length) {
  return Raw(id, {Plus(kPlainFlags, extra_flags), 17, KIND_NONE, kNoSlot}, data, length, nullptr);
}

int Lobby_Send18(int id) { return Empty(id, {kPlainFlags, 18, KIND_NONE, kNoSlot}, nullptr); }

int Lobby_Send19(int id) { return Empty(id, {kPlainFlags, 19, KIND_NONE, kNoSlot}, nullptr); }

// Alone among the requests built on kPlainFlags, this one has a rolling tag and a reply slot.
int Lobby_SendData20(int id, uint16_t extra_flags, const void* data, int length, LobbyHandler handler) {
  return Raw(id, {Plus(kPlainFlags, extra_flags), 20, KIND_N, 40}, data, length, handler);
}

int Lobby_SearchUser(int id, const char* name, uint32_t a, uint32_t b, LobbyHandler handler) {
  return Build(id, {kLobbyFlags, LOBBY_CMD_SEARCH_USER, KIND_NONE, 41}, 24, handler, [=](LobbySession*, uint8_t* q) {
    PutText(q, kTextField, kTextField, name);  // zero-padded, not necessarily ended
    PutWord(q + 16, a);
    PutWord(q + 20, b);
  });
}

int Lobby_SendRaw50(int id, const void* data, int length) {
  return Raw(id, {kPlainFlags, 50, KIND_NONE, kNoSlot}, data, length, nullptr);
}

int Lobby_SendText52(int id, const char* text, LobbyHandler handler) {
  // Text beyond 872 characters is cut off silently. The terminator is not sent, and a null text
  // becomes an empty message.
  const int n = text != nullptr ? static_cast<int>(strnlen(text, kText52Max)) : 0;
  return Raw(id, {kLobbyFlags, 52, KIND_NONE, 42}, text, n, handler);
}

int Lobby_SendBlob62(int id, const void* data, int length) {
  // Data that is too long is cut to one full message rather than refused, so the caller is not
  // told that the tail was left out.
  if (length > LOBBY_PAYLOAD_MAX) length = LOBBY_PAYLOAD_MAX;
  return Build(
      id, {kLobbyFlags, 62, KIND_NONE, kNoSlot}, length < 0 ? 0 : length, nullptr,
      [=](LobbySession*, uint8_t* q) {
        if (length > 0) std::memcpy(q, data, static_cast<size_t>(length));
      },
      length >= 0 && (length == 0 || data != nullptr));
}

int Lobby_SendTaggedBlob63(int id, uint32_t value, const void* data, int length) {
  // A negative length would have the builder read 872 bytes the caller
  // never gave: refused.
  const bool valid = length >= 0 && (length == 0 || data != nullptr);
  // Lengths up to 871 pass unchanged, 872 stays, and 900 becomes 872, which with the 4-byte head
  // fills the payload exactly.
  if (length > kTagged63Max - 1) length = kTagged63Max;
  return Build(
      id, {kLobbyFlags, 63, KIND_NONE, kNoSlot}, 4 + (valid ? length : 0), nullptr,
      [=](LobbySession*, uint8_t* q) {
        // This word goes out low byte first, unlike those written by PutWord: 0x11223344 is sent
        // as 44 33 22 11.
        q[0] = static_cast<uint8_t>(value);
        q[1] = static_cast<uint8_t>(value >> 8);
        q[2] = static_cast<uint8_t>(value >> 16);
        q[3] = static_cast<uint8_t>(value >> 24);
        if (length > 0) std::memcpy(q + 4, data, static_cast<size_t>(length));
      },
      valid);
}

int Lobby_Request67(int id, uint32_t a, LobbyHandler handler) {
  return OneWord(id, {kGameFlags, 67, KIND_NONE, 46}, a, handler);
}

int Lobby_Request70(int id, const char* name, const char* text, uint32_t a, uint32_t b, LobbyHandler handler) {
  // Draws its tags from the same counter as Lobby_CreateLobby: if that call got tag 4, a request
  // 70 right after it gets 5. The reply slot is its own.
  return Build(id, {kLobbyFlags, 70, KIND_A, 47}, 40, handler, [=](LobbySession*, uint8_t* q) {
    PutText(q, kTextField, kTextField, name);
    q[15] = 0;  // bytes 15 and 16 are forced to zero before the text's
    q[16] = 0;  // field, which starts at 16, is written
    PutText(q + 16, kTextField, 15, text);
    PutWord(q + 32, a & 0xFFFF);
    PutWord(q + 36, b);
  });
}

int Lobby_Request71(int id, LobbyHandler handler) { return Empty(id, {kLobbyFlags, 71, KIND_NONE, 48}, handler); }

// Differs from Lobby_ListQuery73 only in command and reply slot, so each can have its own handler
// waiting.
int Lobby_ListQuery(int id, const LobbyQueryTerm* terms, uint32_t max_results, LobbyHandler handler) {
  return ListQuery(id, LOBBY_CMD_LIST, 49, terms, max_results, handler);
}

int Lobby_ListQuery73(int id, const LobbyQueryTerm* terms, uint32_t max_results, LobbyHandler handler) {
  return ListQuery(id, 73, 50, terms, max_results, handler);
}

// No request builder here installs slots 43 to 45, so these three setters fill them directly,
// without queueing anything.
int Lobby_SetHandler110(int id, LobbyHandler handler) { return SetSlot(id, 43, handler); }
int Lobby_SetHandler120(int id, LobbyHandler handler) { return SetSlot(id, 44, handler); }
int Lobby_SetHandler53(int id, LobbyHandler handler) { return SetSlot(id, 45, handler); }

// ---------------------------------------------------------------------------
// The engine's queue for our server.

int LobbyEngine_Queue(LobbySession* s, uint16_t flags, int command, int tag, uint32_t connection,
                      const void* payload, int length) {
  // A negative length is refused with 102 here, while the client's Raw reports it as 101.
  if (s->closing_code != 0 || length < 0 || (length > 0 && payload == nullptr)) {
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return -1;
  }
  LobbyPacket* p = Session_NewPacket(s, length);
  uint8_t* q = p != nullptr ? Packet_Reserve(p, length) : nullptr;
  if (q == nullptr) {
    if (p != nullptr) Session_FreePacket(s, p);
    LobbyLastError = LOBBY_ERROR_NO_PACKET;
    return -1;
  }
  if (length > 0) std::memcpy(q, payload, static_cast<size_t>(length));
  // The tag comes from the caller: unlike Finish, this function advances no counter and installs
  // no handler.
  if (SessionSend(s, p, flags, length, command, tag) != 0) {
    Session_FreePacket(s, p);
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return -1;
  }
  // The header waits in host order until it is sent.
  Lobby_Store32(Packet_Data(p) + LOBBY_HDR_CONNECTION, connection);
  return 0;
}

// Counts whatever waits on the send list, which can include packets that only carry an
// acknowledgement and numbered ones due to be sent again.
int LobbyEngine_Queued(const LobbySession* s) { return List_Count(&s->send_queue->list); }

// Setting a new peer address empties this list, so the count drops to 0 then without anything
// having been acknowledged.
int LobbyEngine_Unacknowledged(const LobbySession* s) { return List_Count(&s->reliable_out->unacked); }
