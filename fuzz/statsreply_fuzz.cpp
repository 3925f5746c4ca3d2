// The statistics client reads replies from the statistics server: any reply
// must end the request with a status of -1, 0 or 1, and one that is taken
// must leave the tables within their sizes. The first byte picks the
// request family (bit 0: a board query) and the framing (bit 1: the rest is
// a whole message as it came; else the rest after one kind byte is a plain
// body, framed here and enciphered under a fixed greeting when bit 2 is set).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/stats/statscipher.h"
#include "online/stats/statsclient.h"

namespace {
void Put32(std::vector<u8>* out, u32 v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<u8>(v >> (8 * i)));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 40000) return 0;
  u8 greeting[16];
  for (int i = 0; i < 16; ++i) greeting[i] = static_cast<u8>(0x40 + i);
  const u8 mode = data[0];
  std::vector<u8> message;
  if (mode & 2) {
    message.assign(data + 1, data + size);
  } else {
    const u32 kind = data[1];
    std::vector<u8> body(data + 2, data + size);
    const u32 sum = StatsServer_Checksum(body.data(), static_cast<int>(body.size()));
    if (mode & 4) {
      const u32 plain = static_cast<u32>(body.size());
      body.resize((body.size() + 7) / 8 * 8, 0);
      u8 random[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
      StatsCipher_Encipher(body.data(), static_cast<int>(body.size()), greeting, 16, random, 16);
      Put32(&message, kind | static_cast<u32>(body.size()) << 8 | STATS_ENCIPHERED_BIT);
      Put32(&message, sum);
      Put32(&message, plain);
      message.insert(message.end(), random, random + 16);
    } else {
      Put32(&message, kind | static_cast<u32>(body.size() & STATS_LENGTH_MASK) << 8);
      Put32(&message, sum);
    }
    message.insert(message.end(), body.begin(), body.end());
  }
  StatsServer_Reset();
  if (mode & 1) {
    StatsServer_BeginBoard();
  } else {
    StatsServer_BeginRecords();
  }
  const int status = StatsServer_TestReply(message.data(), static_cast<int>(message.size()), greeting);
  if (status < -1 || status > 1) std::abort();
  const StatsClient* c = StatsServer_GetClient();
  if (c->record_count < 0 || c->record_count > c->records_max || c->items_used < 0 || c->items_used > c->items_max)
    std::abort();
  if (status != 0 && (c->record_count != 0 || StatsServer_GetBoardRows() != 0)) std::abort();
  for (int r = 0; r < StatsServer_GetRecordCount(); ++r) {
    (void)StatsServer_GetRecordName(r);
    for (u32 i = 0; i < c->records[r].item_count; ++i) {
      const u32* v = StatsServer_GetItemValue(r, static_cast<int>(i));
      if (v && (v < &c->items[0].value || v > &c->items[c->items_max - 1].value)) std::abort();
    }
  }
  StatsServer_Reset();
  return 0;
}
