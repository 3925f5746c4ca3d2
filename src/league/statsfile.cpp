/*
 * Decides whether a stats table's size, count and capacity agree.
 */
#include "league/statsfile.h"

const char* StatsFile_Check(const u8* header, u32 size, u32 recordSize, u32 capacity) {
  // Comes first because reading the count needs all 12 header bytes.
  if (size < STATS_FILE_HEADER_SIZE) return "stats table shorter than its header";
  u32 count = StatsFile_GetCount(header);
  if (count > capacity) return "stats table holds more records than its table can take";
  if (static_cast<u64>(count) * recordSize != size - STATS_FILE_HEADER_SIZE)
    return "stats table size does not match its record count";
  return nullptr;
}
