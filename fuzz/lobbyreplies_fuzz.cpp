// Every reply and inbound handler of the online session manager takes what
// the lobby server sends: arbitrary payloads, lengths, statuses and part
// counters must keep the lists within 64 entries and the texts terminated,
// and nothing may be read outside the payload. The lobby tables are then
// built from the lists at a room the input chooses.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_online_tables.h"
#include "online/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    Online_Reset();
    ready = true;
  }
  // Each record: handler, status, tagged, part, sender byte, length (two
  // bytes), then that many payload bytes.
  size_t at = 0;
  while (at + 7 <= size) {
    const int which = data[at] % ONLINE_TEST_HANDLERS;
    LobbyEvent e{};
    e.status = (data[at + 1] & 1) ? 39 : 0;
    e.tagged = data[at + 2] & 1;
    e.part = data[at + 3];
    e.sender = 1000u + data[at + 4] % 80;
    size_t length = static_cast<size_t>(data[at + 5]) << 8 | data[at + 6];
    at += 7;
    if (length > size - at) length = size - at;
    // Exactly the payload (and no byte after it) in a block of its own.
    std::vector<uint8_t> payload(data + at, data + at + length);
    at += length;
    e.length = static_cast<uint16_t>(length);
    if (which == 10) Online_TestSetState(ONLINE_SEARCH_WAIT);
    Online_TestHandler(which)(&e, payload.empty() ? nullptr : payload.data());
    if (Online_GetLobbyCount() > 64 || Online_GetUserCount() > 64 || Online_GetGameCount() > 64) std::abort();
    for (int i = 0; i < Online_GetLobbyCount(); ++i)
      if (std::strlen(Online_GetLobbyName(i)) > 15) std::abort();
    for (int i = 0; i < Online_GetGameCount(); ++i)
      if (std::strlen(Online_GetGameName(i)) > 15) std::abort();
    for (int i = 0; i < Online_GetUserCount(); ++i)
      if (!std::memchr(Online_GetUserByIndex(i)->name, 0, 64)) std::abort();
    FuzzOnline_BuildTables(static_cast<uint8_t>(e.part));
  }
  return 0;
}
