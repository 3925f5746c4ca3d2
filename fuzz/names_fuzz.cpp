// Fuzz target of the name list reader: the two name files of
// STATS\NAMES.dir as NameDB_Load takes them, then picks and the formatted
// names. The first byte splits the rest into the first-name and the
// last-name file.
#include <cstdint>
#include <vector>

#include "base/mem.h"
#include "base/rand.h"
#include "league/names.h"
#include "league/playerrecord.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  const u32 length = static_cast<u32>(size - 1);
  const u32 split = length == 0 ? 0 : (static_cast<u32>(data[0]) * length) / 255u;
  const std::vector<u8> first(data + 1, data + 1 + split);
  const std::vector<u8> last(data + 1 + split, data + size);
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  Mem_PushMark();
  NameDB_LoadListsFromMemory(first.data(), static_cast<u32>(first.size()), last.data(), static_cast<u32>(last.size()));
  char out[24];
  for (f32 fraction : {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, -1.0f}) {
    NameDB_PickFirstName(out, sizeof out, fraction);
    NameDB_PickLastName(out, sizeof out, fraction);
  }
  Rand_Seed(&gRandSecond, 7);
  PlayerRecord record{};
  NameDB_AssignRandomName(&record);
  char shortName[18];
  NameDB_FormatRandomShortName(shortName);
  Mem_PopMark(0);
  return 0;
}
