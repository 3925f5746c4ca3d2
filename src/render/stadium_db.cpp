// The ballpark database: "STADIUMDB.stats" read whole with the league.
#include <cmath>
#include <cstring>

#include "base/event.h"
#include "base/mem.h"
#include "disc/skyfs.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "render/stadium.h"

namespace {

// The loaded database: set by the league load, kept in the game heap for
// the program's life (the game never frees it); never saved.
const u8* sRows = nullptr;
i32 sCount = 0;

constexpr f32 kDegrees = 0.017453292f;  // radians per degree

}  // namespace

void Stadium_LoadDB(int archive) {
  const char* const entry = "STADIUMDB.stats";
  const u32 size = SkyFS_GetEntrySize(archive, entry);
  if (size < STATS_FILE_HEADER_SIZE) Err_Error("STADIUMDB.stats is missing from the statistics archive");
  u8* block = static_cast<u8*>(Mem_Alloc("StadiumDB", size, 0));
  if (!SkyFS_ReadEntry(archive, entry, block, 0)) Err_Error("STADIUMDB.stats could not be read");
  if (!Stadium_LoadDBFromMemory(block, size))
    Err_Error("STADIUMDB.stats: the header's row count does not fit the entry");
}

int Stadium_LoadDBFromMemory(u8* block, u32 size) {
  Stadium_ForgetDB();
  if (size < STATS_FILE_HEADER_SIZE) return 0;
  const u32 count = StatsFile_GetCount(block);
  // The rows the header counts must lie inside the entry; row 20 (the
  // default) and row 0 (what an index outside the rows reads) must exist.
  if (count <= static_cast<u32>(STADIUM_DEFAULT_ROW) || count > (size - STATS_FILE_HEADER_SIZE) / STADIUM_RECORD_SIZE)
    return 0;
  u8* rows = block + STATS_FILE_HEADER_SIZE;
  // The name and the stem are read as zero-terminated texts: each field's
  // last byte is made a terminator, so no reader runs past its field.
  for (u32 i = 0; i < count; ++i) {
    u8* r = rows + i * STADIUM_RECORD_SIZE;
    r[STADIUM_NAME + STADIUM_NAME_SIZE - 1] = 0;
    r[STADIUM_RECORD_PATH + STADIUM_PATH_SIZE - 1] = 0;
  }
  sRows = rows;
  sCount = static_cast<i32>(count);
  return 1;
}

void Stadium_ForgetDB() {
  sRows = nullptr;
  sCount = 0;
}

const StadiumRecord* Stadium_GetRecord(i32 index) {
  if (!sRows) return nullptr;
  if (index == -1) index = STADIUM_DEFAULT_ROW;
  if (index < 0 || index >= sCount) index = 0;
  return reinterpret_cast<const StadiumRecord*>(sRows + static_cast<u32>(index) * STADIUM_RECORD_SIZE);
}

i32 Stadium_GetCount() { return sCount; }

i32 Stadium_GetTeamStadiumIndex(i32 team) {
  const u8* record = TeamDB_GetTeam(team);
  return record ? static_cast<i8>(record[8]) : 0;
}

const StadiumRecord* Stadium_GetTeamRecord(i32 team) { return Stadium_GetRecord(Stadium_GetTeamStadiumIndex(team)); }

const char* Stadium_GetName(const StadiumRecord* r) { return reinterpret_cast<const char*>(r->bytes + STADIUM_NAME); }
const char* Stadium_GetPath(const StadiumRecord* r) {
  return reinterpret_cast<const char*>(r->bytes + STADIUM_RECORD_PATH);
}
i32 Stadium_GetFenceDistance(const StadiumRecord* r, i32 k) {
  return static_cast<i16>(ReadLE16(r->bytes + STADIUM_FENCES + 2 * (k & 7)));
}
i32 Stadium_GetWallHeight(const StadiumRecord* r, i32 k) { return static_cast<i8>(r->bytes[STADIUM_WALLS + (k & 7)]); }
f32 Stadium_GetCentreFieldDepth(const StadiumRecord* r) { return ReadLEF32(r->bytes + STADIUM_CENTRE_DEPTH); }

void Stadium_GetOutfieldSpot(const StadiumRecord* r, i32 row, i32 fielder, int batterBatsLeft, f32 out[3]) {
  if (row < 0 || row >= static_cast<i32>(STADIUM_OUTFIELD_ROWS)) row = 0;
  if (fielder < 0 || fielder > 2) fielder = 0;
  const u8* g = r->bytes + STADIUM_OUTFIELD + static_cast<u32>(row) * STADIUM_OUTFIELD_ROW_SIZE +
                4 * static_cast<u32>(fielder);
  const f32 d = static_cast<i16>(ReadLE16(g));
  i32 angle = static_cast<i8>(g[2]);
  if (fielder == 1 && angle == 45) angle = batterBatsLeft ? 44 : 46;
  const f32 a = static_cast<f32>(angle) * kDegrees;
  out[0] = d * std::cos(a);
  out[1] = d * std::sin(a);
  out[2] = 0.0f;
}
