// Generated names: the weighted first and last name lists and the draws.
#include "league/names.h"

#include <cstring>

#include "base/mem.h"
#include "base/rand.h"
#include "base/str_format.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "league/playerrecord.h"
#include "league/statsfile.h"
#include "platform/sys.h"

namespace {

struct NameTable {
  NameDbEntry* entries;
  u32 count;
  f32 sum;
};

// The two tables: filled by NameDB_Load above its memory mark, forgotten by
// NameDB_Free. `marked` says a mark of ours is on the pool.
NameTable sTables[2] = {};
bool sMarked = false;

const char* const LIST_ENTRY[2] = {NAMES_FIRST_ENTRY, NAMES_LAST_ENTRY};
const char* const LIST_TAG[2] = {"First Names File", "Last Names File"};

// Whole rows the image holds: its header's count, cut to the rows that fit.
u32 RowsOf(const u8* file, u32 size) {
  if (!file || size < STATS_FILE_HEADER_SIZE) return 0;
  const u32 fit = (size - STATS_FILE_HEADER_SIZE) / NAMES_ROW_SIZE;
  const u32 count = StatsFile_GetCount(file);
  return count < fit ? count : fit;
}

const u8* Row(const u8* file, u32 i) { return file + STATS_FILE_HEADER_SIZE + i * NAMES_ROW_SIZE; }

// A row's name may fill all 16 bytes without a terminator.
void CopyRowName(char* out, u32 capacity, const u8* row) {
  char name[NAMES_ROW_NAME + 1];
  std::memcpy(name, row, NAMES_ROW_NAME);
  name[NAMES_ROW_NAME] = 0;
  Str_Format(out, capacity, "%s", name);
}

void FillTable(NameTable* t, const u8* file, u32 size) {
  const u32 rows = RowsOf(file, size);
  t->sum = 0.0f;
  t->count = rows;
  t->entries = static_cast<NameDbEntry*>(Mem_Alloc("Name DB", rows * sizeof(NameDbEntry), 0));
  if (rows) std::memset(t->entries, 0, rows * sizeof(NameDbEntry));
  for (u32 i = 0; i < rows; ++i) {
    const u8* row = Row(file, i);
    std::memcpy(t->entries[i].name, row, NAMES_ROW_NAME);  // the rest stays 0: always terminated
    std::memcpy(t->entries[i].weight, row + NAMES_ROW_NAME, 4);
    t->sum += ReadLEF32(row + NAMES_ROW_NAME);
  }
}

// The walk of both picks: the first entry at which the running sum is no
// longer below the target, else the last.
template <typename WeightOf>
u32 Walk(u32 count, f32 target, WeightOf weight) {
  f32 running = 0.0f;
  for (u32 i = 0; i < count; ++i) {
    running += weight(i);
    if (!(running < target)) return i;
  }
  return count - 1;
}

void Pick(i32 list, char* out, u32 capacity, f32 fraction) {
  if (capacity == 0) return;
  out[0] = 0;
  const NameTable& t = sTables[list];
  if (t.entries) {
    if (t.count == 0) return;
    const u32 i = Walk(t.count, fraction * t.sum, [&](u32 k) { return ReadLEF32(t.entries[k].weight); });
    Str_Format(out, capacity, "%s", t.entries[i].name);
    return;
  }
  // Not loaded: read the list for this one name, against the unscaled
  // fraction.
  Mem_PushMark();
  const int archive = SkyFS_OpenDir(NAMES_ARCHIVE_PATH, 0);
  if (archive) {
    const u32 size = SkyFS_GetEntrySize(archive, LIST_ENTRY[list]);
    const u8* file = size ? static_cast<const u8*>(SkyFS_LoadEntry(archive, LIST_ENTRY[list], LIST_TAG[list])) : nullptr;
    const u32 rows = RowsOf(file, size);
    if (rows) {
      const u32 i = Walk(rows, fraction, [&](u32 k) { return ReadLEF32(Row(file, k) + NAMES_ROW_NAME); });
      CopyRowName(out, capacity, Row(file, i));
    }
    SkyFS_CloseDir(archive);
  }
  Mem_PopMark(0);
}

f32 Draw() { return static_cast<f32>(Rand_Int(&gRandSecond)) / static_cast<f32>(RAND_INT_MAX); }

// Two draws, first name then last name, "%s %s" cut to `limit` characters.
void FormatName(char* out, u32 limit) {
  const f32 first = Draw();
  const f32 last = Draw();
  char a[32], b[32], full[72];
  NameDB_PickFirstName(a, sizeof a, first);
  NameDB_PickLastName(b, sizeof b, last);
  Str_Format(full, sizeof full, "%s %s", a, b);
  Str_Format(out, limit + 1, "%s", full);
}

}  // namespace

void NameDB_LoadListsFromMemory(const u8* first, u32 firstSize, const u8* last, u32 lastSize) {
  FillTable(&sTables[0], first, firstSize);
  FillTable(&sTables[1], last, lastSize);
}

void NameDB_Load() {
  sTables[0].sum = sTables[1].sum = 0.0f;
  Mem_PushMark();
  sMarked = true;
  const int archive = SkyFS_OpenDir(NAMES_ARCHIVE_PATH, 0);
  for (i32 list = 0; list < 2; ++list) {
    const u32 size = archive ? SkyFS_GetEntrySize(archive, LIST_ENTRY[list]) : 0;
    const u8* file = size ? static_cast<const u8*>(SkyFS_LoadEntry(archive, LIST_ENTRY[list], LIST_TAG[list])) : nullptr;
    if (!file) Sys_Printf("NameDB_Load: %s could not be read\n", LIST_ENTRY[list]);
    FillTable(&sTables[list], file, file ? size : 0);
  }
  if (archive) SkyFS_CloseDir(archive);
  Rand_Seed(&gRandSecond, static_cast<u32>(Ps2Main_GetMilliseconds()));
}

void NameDB_Free() {
  if (sMarked) Mem_PopMark(0);
  sMarked = false;
  sTables[0] = sTables[1] = NameTable{};
}

void NameDB_PickFirstName(char* out, u32 capacity, f32 fraction) { Pick(0, out, capacity, fraction); }
void NameDB_PickLastName(char* out, u32 capacity, f32 fraction) { Pick(1, out, capacity, fraction); }

void NameDB_AssignRandomName(PlayerRecord* record) {
  char name[24];
  FormatName(name, 23);
  PR_SetText(record, PR_NAME, 24, name);
  PR_SetI16(record, PR_NAME_MARK, 0);
}

void NameDB_FormatRandomName(char* out) { FormatName(out, 23); }
void NameDB_FormatRandomShortName(char* out) { FormatName(out, 17); }

void NameDB_AssignRandomCoachName(u8* coach) {
  char name[18] = {};
  NameDB_FormatRandomShortName(name);
  std::memcpy(coach, name, sizeof name);
}

u32 NameDB_GetCount(i32 list) { return list == 0 || list == 1 ? sTables[list].count : 0; }
f32 NameDB_GetWeightSum(i32 list) { return list == 0 || list == 1 ? sTables[list].sum : 0.0f; }
