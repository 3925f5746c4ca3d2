// The ballpark database "STADIUMDB.stats" on arbitrary bytes: whatever the
// loader accepts is read row by row through every accessor, texts must end
// inside their fields, and indices outside the rows read row 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/stadium.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<u8> block(data, data + size);
  if (!Stadium_LoadDBFromMemory(block.data(), static_cast<u32>(block.size()))) {
    if (Stadium_GetRecord(0) || Stadium_GetCount() != 0) std::abort();
    return 0;
  }
  const i32 n = Stadium_GetCount();
  for (i32 i = -3; i <= n + 1; ++i) {
    const StadiumRecord* r = Stadium_GetRecord(i);
    if (!r) std::abort();
    if (std::strlen(Stadium_GetName(r)) >= STADIUM_NAME_SIZE) std::abort();
    if (std::strlen(Stadium_GetPath(r)) >= STADIUM_PATH_SIZE) std::abort();
    for (int k = 0; k < 8; ++k) (void)(Stadium_GetFenceDistance(r, k) + Stadium_GetWallHeight(r, k));
    (void)Stadium_GetCentreFieldDepth(r);
    for (i32 row = -1; row <= 9; ++row) {
      for (i32 f = 0; f < 3; ++f) {
        f32 spot[3];
        Stadium_GetOutfieldSpot(r, row, f, row & 1, spot);
      }
    }
  }
  if (Stadium_GetRecord(n) != Stadium_GetRecord(0) || Stadium_GetRecord(-1) != Stadium_GetRecord(20)) std::abort();
  Stadium_ForgetDB();
  return 0;
}
