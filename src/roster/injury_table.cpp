// The injury table: "INJURIES.stats" read whole with the simulation data,
// checked, and its four weight totals summed.
#include <cstring>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "league/statsfile.h"
#include "platform/sys.h"
#include "roster/injury.h"

namespace {

// The loaded table: set by the simulation data's load, forgotten with
// that data (its block lives in the simulation data's heap region). Never
// saved.
InjuryTable sTable{};

constexpr const char* INJURY_FILE_NAME = "INJURIES.stats";

}  // namespace

// Returns null for a usable image, else the reason as text for the trace. The size test comes
// first because the row count is read from the header.
const char* Injury_CheckTable(const u8* image, size_t size) {
  if (!image || size < STATS_FILE_HEADER_SIZE) return "shorter than its header";
  const u32 count = StatsFile_GetCount(image);
  if (count == 0) return "no row";
  // The division rounds down, so a partial last row does not count and spare bytes at the end are
  // accepted.
  const size_t rows = (size - STATS_FILE_HEADER_SIZE) / INJURY_RECORD_SIZE;
  if (count > rows) return "its count of rows does not fit its size";
  return nullptr;
}

// Keeps a pointer into the image instead of a copy, so the image must outlive the table. A refused
// image leaves the table empty, since the old one is dropped before the check.
void Injury_InstallTable(const u8* image, size_t size) {
  sTable = InjuryTable{};
  if (const char* why = Injury_CheckTable(image, size)) {
    Sys_Trace("injuries: table refused: %s", why);
    return;
  }
  sTable.rows = image + STATS_FILE_HEADER_SIZE;
  sTable.count = static_cast<i32>(StatsFile_GetCount(image));
  for (i32 i = 0; i < sTable.count; ++i) {
    const u8* row = sTable.rows + static_cast<size_t>(i) * INJURY_RECORD_SIZE;
    // Weights are signed bytes: a stored 0xFF lowers the total by 1.
    sTable.totalHitter1 += static_cast<i8>(row[INJURY_OFFSET_HITTER_W1]);
    sTable.totalHitter2 += static_cast<i8>(row[INJURY_OFFSET_HITTER_W2]);
    sTable.totalPitcher1 += static_cast<i8>(row[INJURY_OFFSET_PITCHER_W1]);
    sTable.totalPitcher2 += static_cast<i8>(row[INJURY_OFFSET_PITCHER_W2]);
  }
}

// Drops the pointer and the totals but releases no memory.
void Injury_ForgetTable() { sTable = InjuryTable{}; }

const InjuryTable& Injury_GetTable() { return sTable; }

const u8* Injury_GetRow(i32 index) {
  if (!sTable.rows || index < 0 || index >= sTable.count) return nullptr;
  return sTable.rows + static_cast<size_t>(index) * INJURY_RECORD_SIZE;
}

// All the work happens in step 0, which returns 0 on failure too; any other step is handed back
// unchanged.
i32 Injury_LoadTableStep(int archive, i32 step) {
  if (step != 0) return step;
  // Emptied before the file is looked up, so a missing or unreadable file cannot leave rows of an
  // earlier load in use.
  sTable = InjuryTable{};
  const u32 size = SkyFS_GetEntrySize(archive, INJURY_FILE_NAME);
  if (size == 0) {
    Sys_Trace("injuries: table refused: %s is missing from the statistics archive", INJURY_FILE_NAME);
    return 0;
  }
  u8* block = static_cast<u8*>(Mem_Alloc("injury", size, 0));
  if (!SkyFS_ReadEntry(archive, INJURY_FILE_NAME, block, size)) {
    Sys_Trace("injuries: table refused: %s cannot be read", INJURY_FILE_NAME);
    return 0;
  }
  Injury_InstallTable(block, size);
  return 0;
}

const u8* Injury_GetRecordOfPlayer(const PlayerRecord* player) {
  if (!player) return nullptr;
  // The kind is the row index itself: 0 names the first row, and a negative kind gives null.
  return Injury_GetRow(PR_GetI8(player, PR_INJURY_KIND));
}

i32 Injury_GetTableCount() { return sTable.count; }

void Injury_GetRowName(const u8* row, char out[INJURY_NAME_BYTES + 1]) {
  // Zeroing the extra byte as well ends a name that fills its whole field.
  std::memset(out, 0, INJURY_NAME_BYTES + 1);
  if (!row) return;
  for (u32 i = 0; i < INJURY_NAME_BYTES && row[i]; ++i) out[i] = static_cast<char>(row[i]);
}

i32 Injury_GetBodyPartCode(const u8* row) {
  // A null row reads as 0 and so takes the default.
  switch (row ? row[INJURY_OFFSET_BODY_PART] : 0) {
    case 'A': return 1;
    case 'H': return 2;
    case 'F': return 3;
    case 'L': return 4;
    default: return 0;
  }
}

// Interpolates between the row's shortest and longest absence and drops the fraction: 10 and 20
// days with u = 0.58 give 15.8, so 15, if the cap is at least 20.
i32 Injury_DaysFromDraw(const u8* row, f32 u) {
  if (!row) return 1;
  const i32 minDays = static_cast<i8>(row[INJURY_OFFSET_MIN_DAYS]);
  i32 maxDays = static_cast<i16>(ReadLE16(row + INJURY_OFFSET_MAX_DAYS));
  // Capped before the interpolation, so draws spread over the allowed range instead of piling up
  // at the cap.
  if (maxDays > INJURY_MAX_DAYS_USED) maxDays = INJURY_MAX_DAYS_USED;
  i32 days = static_cast<i32>(static_cast<f32>(minDays) + static_cast<f32>(maxDays - minDays) * u);
  if (days < 1) days = 1;
  if (days > INJURY_MAX_DAYS_USED) days = INJURY_MAX_DAYS_USED;
  return days;
}
