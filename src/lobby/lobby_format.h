// The lobby protocol's records and constants as they travel: the datagram
// and its trailer, the 16-byte message header with its flags, the option
// list, the command numbers, and the login messages' layouts. Every field on
// the wire is big-endian and is read and written one by one through the
// helpers below, never by copying a host struct.
#pragma once

#include <cstdint>
#include <cstring>

// ---------------------------------------------------------------------------
// Byte order helpers. The BE pair reads and writes network order; the Load
// and Store pair move a value in host order to or from an unaligned place
// (a header in host order inside a packet, a converted payload word).

inline uint16_t Lobby_ReadBE16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}
inline uint32_t Lobby_ReadBE32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
         (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}
inline void Lobby_WriteBE16(void* p, uint16_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = static_cast<uint8_t>(v >> 8);
  b[1] = static_cast<uint8_t>(v);
}
inline void Lobby_WriteBE32(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = static_cast<uint8_t>(v >> 24);
  b[1] = static_cast<uint8_t>(v >> 16);
  b[2] = static_cast<uint8_t>(v >> 8);
  b[3] = static_cast<uint8_t>(v);
}
inline uint16_t Lobby_Load16(const void* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t Lobby_Load32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Lobby_Store16(void* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void Lobby_Store32(void* p, uint32_t v) { std::memcpy(p, &v, 4); }
// In place: network order to host order and back.
inline void Lobby_Swap16ToHost(void* p) { Lobby_Store16(p, Lobby_ReadBE16(p)); }
inline void Lobby_Swap32ToHost(void* p) { Lobby_Store32(p, Lobby_ReadBE32(p)); }
inline void Lobby_Swap16ToWire(void* p) { Lobby_WriteBE16(p, Lobby_Load16(p)); }
inline void Lobby_Swap32ToWire(void* p) { Lobby_WriteBE32(p, Lobby_Load32(p)); }

// ---------------------------------------------------------------------------
// The datagram: messages back to back, then the trailer.

constexpr uint32_t LOBBY_MAGIC = 0xBA476611u;       // the trailer as sent
constexpr uint32_t LOBBY_MAGIC_MASK = 0xFFFFFF00u;  // a receiver ignores the low byte
constexpr int LOBBY_DATAGRAM_MAX = 896;             // the receive buffer; bundles stay below it
constexpr int LOBBY_DATAGRAM_MIN = 20;              // one header and the trailer
constexpr int LOBBY_HEADER_SIZE = 16;
constexpr int LOBBY_TRAILER_SIZE = 4;
constexpr int LOBBY_PAYLOAD_MAX = LOBBY_DATAGRAM_MAX - LOBBY_HEADER_SIZE - LOBBY_TRAILER_SIZE;
static_assert(LOBBY_PAYLOAD_MAX == 876);

// The message header (16 bytes), offsets of its fields.
constexpr int LOBBY_HDR_FLAGS_LENGTH = 0;  // u16: flags in the top 6 bits, length in the low 10
constexpr int LOBBY_HDR_TAG = 2;           // u8: request tag, or parts still to come
constexpr int LOBBY_HDR_COMMAND = 3;       // u8: the receiver uses the low 7 bits
constexpr int LOBBY_HDR_CONNECTION = 4;    // u32: the sender's connection id
constexpr int LOBBY_HDR_SEQUENCE = 8;      // u32
constexpr int LOBBY_HDR_ACK = 12;          // u32, meaningful with LOBBY_FLAG_ACK
static_assert(LOBBY_HDR_ACK + 4 == LOBBY_HEADER_SIZE);

constexpr uint16_t LOBBY_FLAG_RELIABLE = 0x8000;  // numbered, acknowledged, in order
constexpr uint16_t LOBBY_FLAG_ACK = 0x4000;       // offset 12 acknowledges (first message only)
constexpr uint16_t LOBBY_FLAG_SINGLE = 0x2000;    // clear: the tag counts the parts to come
constexpr uint16_t LOBBY_FLAG_SCOPE = 0x1000;     // the lobby variant of a command
constexpr uint16_t LOBBY_FLAG_MORE = 0x0800;      // further messages follow (first message)
constexpr uint16_t LOBBY_FLAG_TEXT = 0x0400;      // the payload is text
constexpr uint16_t LOBBY_FLAGS_MASK = 0xFC00;
constexpr uint16_t LOBBY_LENGTH_MASK = 0x03FF;
constexpr uint16_t LOBBY_FLAGS_ACK_ONLY = LOBBY_FLAG_ACK | LOBBY_FLAG_SINGLE;  // 0x6000

// ---------------------------------------------------------------------------
// The option list inside the login request and the connect message: u16
// count, then count entries of u16 tag and u32 value, unpadded.

constexpr uint16_t LOBBY_OPTION_LATENCY = 0x4C43;  // "LC": current latency, ms
constexpr uint16_t LOBBY_OPTION_RETRIES = 0x4D52;  // "MR": max retries
constexpr int LOBBY_OPTION_ENTRY_SIZE = 6;
constexpr int LOBBY_OPTION_HEAD_SIZE = 2;

// ---------------------------------------------------------------------------
// Ports and defaults.

constexpr uint16_t LOBBY_SERVER_PORT_DEFAULT = 9090;  // where the login goes
constexpr uint16_t LOBBY_LOCAL_PORT_DEFAULT = 2000;   // the first port the bind tries
constexpr int LOBBY_LOCAL_PORT_SEARCH = 1000;         // ports tried upward from it
constexpr int LOBBY_KEY_TEXT_LENGTH = 9;              // printable characters
constexpr int LOBBY_INITIAL_LATENCY_DEFAULT = 34;     // ms
constexpr int LOBBY_MAX_RETRIES_DEFAULT = 4;
constexpr int LOBBY_WINDOW = 10;  // reliable datagrams unacknowledged before only acknowledgements go

// ---------------------------------------------------------------------------
// Command numbers (both directions); the others are used by number.

constexpr int LOBBY_CMD_CONNECT = 1;
constexpr int LOBBY_CMD_BYE = 2;
constexpr int LOBBY_CMD_JOIN_LOBBY = 6;
constexpr int LOBBY_CMD_LEAVE_LOBBY = 7;
constexpr int LOBBY_CMD_POST_USER_DATA = 12;
constexpr int LOBBY_CMD_SEND_DATA = 15;
constexpr int LOBBY_CMD_USER_MESSAGE = 16;
constexpr int LOBBY_CMD_SEARCH_USER = 37;
constexpr int LOBBY_CMD_ERROR_REPLY = 39;
constexpr int LOBBY_CMD_REPLY = 40;
constexpr int LOBBY_CMD_CONNECTED = 41;
constexpr int LOBBY_CMD_LOGIN = 44;
constexpr int LOBBY_CMD_GRANT = 45;
constexpr int LOBBY_CMD_REFUSED = 46;
constexpr int LOBBY_CMD_CONNECT_REFUSED = 49;
constexpr int LOBBY_CMD_CHALLENGE = 64;
constexpr int LOBBY_CMD_CHALLENGE_REPLY = 65;
constexpr int LOBBY_CMD_LIST = 72;
