// A downloaded roster file replaces the league's player image: any bytes,
// laid over a small league's image (and taken as they are), must be refused
// with the image unchanged, or taken whole with every history chain reset.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_league.h"
#include "league/statsdb.h"
#include "save/savegame.h"

namespace {

std::vector<u8> Image() {
  const u8* block = StatsDB_GetBlock();
  return std::vector<u8>(block, block + StatsDB_GetImageSize());
}

void Try(const u8* data, u32 size) {
  const std::vector<u8> before = Image();
  const int taken = SaveGame_ApplyDownloadedRoster(data, size);
  const std::vector<u8> after = Image();
  if (!taken) {
    if (after != before) std::abort();
    return;
  }
  if (size != before.size()) std::abort();
  const u32 count = StatsFile_GetCount(after.data());
  for (u32 i = 0; i < count; ++i) {
    const PlayerRecord* r = reinterpret_cast<const PlayerRecord*>(after.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    if (PR_GetI16(r, PR_HISTORY_HEAD) != 0) std::abort();
    const i32 team = PR_GetI8(r, PR_TEAM);
    if (team < -3 || team > 31) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<u8> heap(1u << 20);
  static MemPool pool;
  std::vector<u8> table = FuzzLeague_Begin(&pool, heap, 4);
  for (u32 i = 0; i < 4; ++i) {
    PlayerRecord* r = FuzzLeague_Player(table, i);
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i + 1));
    PR_SetI8(r, PR_TEAM, static_cast<i32>(i));
    PR_SetI8(r, PR_POSITION, static_cast<i32>(i + 1));
  }
  FuzzLeague_Load(table);
  Try(data, static_cast<u32>(size));
  // The same bytes laid over the image, at its exact size.
  std::vector<u8> laid = table;
  if (size) std::memcpy(laid.data(), data, size < laid.size() ? size : laid.size());
  Try(laid.data(), static_cast<u32>(laid.size()));
  StatsDB_ForgetForTests();
  return 0;
}
