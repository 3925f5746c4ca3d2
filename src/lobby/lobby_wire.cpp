// The lobby datagram on the wire: the option list, the conversion of a
// bundle's headers to network order with the trailer, and the checks a
// received datagram passes before any of its headers is used.
#include <cstring>

#include "lobby/lobby_local.h"

// ---------------------------------------------------------------------------
// The option list, built in host order and converted whole before sending.

void OptionList_Init(uint8_t* block) { Lobby_Store16(block, 0); }

// The count is read in host order, so this holds before OptionList_ToWire or after
// OptionList_ToHost, not on a block in wire order.
int OptionList_Size(const uint8_t* block) {
  return Lobby_Load16(block) * LOBBY_OPTION_ENTRY_SIZE + LOBBY_OPTION_HEAD_SIZE;
}

// A tag already listed gets its new value in place, so tags stay unique and a full list can still
// be updated. A new tag goes to the end; -1 leaves the block as it was when capacity has no room
// for another entry.
int OptionList_Put(uint8_t* block, int capacity, uint16_t tag, uint32_t value) {
  int count = Lobby_Load16(block);
  for (int i = 0; i < count; ++i) {
    uint8_t* e = block + LOBBY_OPTION_HEAD_SIZE + i * LOBBY_OPTION_ENTRY_SIZE;
    if (Lobby_Load16(e) == tag) {
      Lobby_Store32(e + 2, value);
      return 0;
    }
  }
  if (OptionList_Size(block) + LOBBY_OPTION_ENTRY_SIZE > capacity) return -1;
  uint8_t* e = block + OptionList_Size(block);
  Lobby_Store16(e, tag);
  Lobby_Store32(e + 2, value);
  Lobby_Store16(block, static_cast<uint16_t>(count + 1));
  return 0;
}

void OptionList_ToWire(uint8_t* block) {
  // The count is taken before its own swap, since the loop needs it in host order.
  int count = Lobby_Load16(block);
  Lobby_Swap16ToWire(block);
  for (int i = 0; i < count; ++i) {
    uint8_t* e = block + LOBBY_OPTION_HEAD_SIZE + i * LOBBY_OPTION_ENTRY_SIZE;
    Lobby_Swap16ToWire(e);
    Lobby_Swap32ToWire(e + 2);
  }
}

int OptionList_ToHost(uint8_t* block, int size) {
  if (size < LOBBY_OPTION_HEAD_SIZE) return -1;
  int count = Lobby_ReadBE16(block);
  // The count comes from the peer, so its entries must fit in size before the block is changed.
  // Spare bytes after the list are accepted.
  if (count * LOBBY_OPTION_ENTRY_SIZE + LOBBY_OPTION_HEAD_SIZE > size) return -1;
  Lobby_Store16(block, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    uint8_t* e = block + LOBBY_OPTION_HEAD_SIZE + i * LOBBY_OPTION_ENTRY_SIZE;
    Lobby_Swap16ToHost(e);
    Lobby_Swap32ToHost(e + 2);
  }
  return 0;
}

int OptionList_Find(const uint8_t* block, int size, uint16_t tag, uint32_t* value) {
  if (size < LOBBY_OPTION_HEAD_SIZE) return -1;
  int count = Lobby_Load16(block);
  for (int i = 0; i < count; ++i) {
    int at = LOBBY_OPTION_HEAD_SIZE + i * LOBBY_OPTION_ENTRY_SIZE;
    // An entry reaching past size ends the search whatever the count says, and *value stays
    // untouched.
    if (at + LOBBY_OPTION_ENTRY_SIZE > size) return -1;
    if (Lobby_Load16(block + at) == tag) {
      *value = Lobby_Load32(block + at + 2);
      return 0;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Headers.

namespace {

void HeaderToWire(uint8_t* m) {
  Lobby_Swap16ToWire(m + LOBBY_HDR_FLAGS_LENGTH);
  Lobby_Swap32ToWire(m + LOBBY_HDR_CONNECTION);
  Lobby_Swap32ToWire(m + LOBBY_HDR_SEQUENCE);
  Lobby_Swap32ToWire(m + LOBBY_HDR_ACK);
}

void HeaderToHost(uint8_t* m) {
  Lobby_Swap16ToHost(m + LOBBY_HDR_FLAGS_LENGTH);
  Lobby_Swap32ToHost(m + LOBBY_HDR_CONNECTION);
  Lobby_Swap32ToHost(m + LOBBY_HDR_SEQUENCE);
  Lobby_Swap32ToHost(m + LOBBY_HDR_ACK);
}

}  // namespace

void Packet_HeadersToWire(LobbyPacket* p) {
  // The flag guards a repeated call, which would swap the headers again and add a second trailer.
  if (Packet_TestFlag(p, LOBBY_PKT_WIRE)) return;
  uint8_t* data = Packet_Data(p);
  int at = 0;
  // The length is read before each conversion to find the next message.
  while (p->length - at >= LOBBY_HEADER_SIZE) {
    int length = Msg_Length(data + at);
    HeaderToWire(data + at);
    if (length < LOBBY_HEADER_SIZE) break;
    at += length;
  }
  uint8_t* trailer = Packet_Reserve(p, LOBBY_TRAILER_SIZE);
  if (trailer != nullptr) Lobby_WriteBE32(trailer, LOBBY_MAGIC);
  Packet_SetFlag(p, LOBBY_PKT_WIRE);
}

// Headers are converted in place during the walk, so a datagram goes through here once, and a
// failure partway leaves the earlier headers already in host order.
int Wire_CheckDatagram(uint8_t* data, int length) {
  if (length < LOBBY_DATAGRAM_MIN) return LOBBY_ERR_SHORT_HEADER;
  if (!Wire_TrailerGood(Lobby_ReadBE32(data + length - LOBBY_TRAILER_SIZE))) return LOBBY_ERR_BAD_LENGTH;
  int left = length - LOBBY_TRAILER_SIZE;
  uint8_t* m = data;
  while (left > 0) {
    if (left < LOBBY_HEADER_SIZE) return LOBBY_ERR_SHORT_HEADER;
    HeaderToHost(m);
    int message = Msg_Length(m);
    // With 40 bytes left, a message length of 48 is refused. The lower bound makes the walk
    // advance and the upper one keeps it inside the data.
    if (message < LOBBY_HEADER_SIZE || message > left) return LOBBY_ERR_BAD_LENGTH;
    m += message;
    left -= message;
  }
  return 0;
}

int Session_CheckReceived(LobbySession* session, LobbyPacket* p, int length, uint32_t address, uint16_t port) {
  if (length < LOBBY_DATAGRAM_MIN || length > Packet_Room(p)) return LOBBY_ERR_SHORT_HEADER;
  // The sender is compared before any header is converted, so a datagram from elsewhere leaves the
  // packet unchanged.
  if (address != session->peer_address || port != session->peer_port) return LOBBY_ERR_BAD_LENGTH;
  int r = Wire_CheckDatagram(Packet_Data(p), length);
  if (r != 0) return r;
  p->length = static_cast<uint16_t>(length - LOBBY_TRAILER_SIZE);
  // The zero falls on the trailer's first byte, which length no longer counts, and terminates text
  // that ends the last message.
  Packet_Data(p)[p->length] = 0;
  Packet_SetFlag(p, LOBBY_PKT_RECEIVED);
  return 0;
}
