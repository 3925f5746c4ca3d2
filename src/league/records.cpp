// The records book in the loaded season record.
#include "league/records.h"

#include <cstring>

#include "league/franchise_state.h"
#include "league/playerrecord.h"

namespace {

// Returns a pointer straight into the loaded season record, so writes through it change the season
// itself. The entry's size is the stride, so each type must match the stored layout exactly. Null
// means no season is loaded or the index is out of range.
template <typename Entry>
Entry* InSeason(u32 offset, u32 count, u32 index) {
  u8* season = Franchise_GetSeasonRecord();
  if (!season || index >= count) return nullptr;
  return reinterpret_cast<Entry*>(season + offset + index * sizeof(Entry));
}

// The holder test and the bounded copy: at most 23 characters, NUL-filled.
int WriteHolder(char (&holder)[24], const char* text) {
  if (!text) text = "";
  // Must run before the copy, which overwrites the old holder. The text must not overlap the
  // holder field.
  const int differs = std::strncmp(holder, text, sizeof holder) != 0 ? 1 : 0;
  // strncpy fills the rest with zeros, so nothing of a longer earlier name remains.
  std::strncpy(holder, text, sizeof holder - 1);
  holder[sizeof holder - 1] = 0;
  return differs;
}

// The result reports a change of holder alone: the same name with a new year or value is written
// but returns 0. A null entry is accepted, which lets the setters pass on a failed lookup
// unchecked.
int SetSeason(RecordBookSeasonEntry* e, const char* holder, i32 year, i32 value) {
  if (!e) return 0;
  const int differs = WriteHolder(e->holder, holder);
  WriteLE32(e->year, static_cast<u32>(year));
  WriteLE32(e->value, static_cast<u32>(value));
  return differs;
}

int SetCareer(RecordBookCareerEntry* e, const char* holder, i32 value) {
  if (!e) return 0;
  const int differs = WriteHolder(e->holder, holder);
  WriteLE32(e->value, static_cast<u32>(value));
  return differs;
}

}  // namespace

RecordBookSeasonEntry* Records_GetCategoryAEntry(u32 index) {
  return InSeason<RecordBookSeasonEntry>(RECORDS_A_OFFSET, RECORDS_A_COUNT, index);
}
RecordBookSeasonEntry* Records_GetCategoryBEntry(u32 index) {
  return InSeason<RecordBookSeasonEntry>(RECORDS_B_OFFSET, RECORDS_B_COUNT, index);
}
RecordBookCareerEntry* Records_GetCategoryCEntry(u32 index) {
  return InSeason<RecordBookCareerEntry>(RECORDS_C_OFFSET, RECORDS_C_COUNT, index);
}
RecordBookCareerEntry* Records_GetCategoryDEntry(u32 index) {
  return InSeason<RecordBookCareerEntry>(RECORDS_D_OFFSET, RECORDS_D_COUNT, index);
}

const RecordBookGameEntry* Records_GetSingleGameEntry(u32 index) {
  // Checked here as well as in InSeason, because the default table below is indexed directly.
  if (index >= RECORDS_E_COUNT) return nullptr;
  // With no season loaded the built-in entry is shown, which is why the result is const. The other
  // four categories answer null in that case.
  if (!Franchise_GetSeasonRecord()) return &RECORDS_DEFAULT_E[index];
  return InSeason<RecordBookGameEntry>(RECORDS_E_OFFSET, RECORDS_E_COUNT, index);
}

int Records_SetCategoryAEntry(u32 index, const char* holder, i32 year, i32 value) {
  return SetSeason(Records_GetCategoryAEntry(index), holder, year, value);
}
int Records_SetCategoryBEntry(u32 index, const char* holder, i32 year, i32 value) {
  return SetSeason(Records_GetCategoryBEntry(index), holder, year, value);
}
int Records_SetCategoryCEntry(u32 index, const char* holder, i32 value) {
  return SetCareer(Records_GetCategoryCEntry(index), holder, value);
}
int Records_SetCategoryDEntry(u32 index, const char* holder, i32 value) {
  return SetCareer(Records_GetCategoryDEntry(index), holder, value);
}

// Looks the entry up directly and not through the getter, which could hand out a built-in default
// that must not be written.
int Records_SetSingleGameEntry(u32 index, const PlayerRecord* player, i32 value) {
  RecordBookGameEntry* e = InSeason<RecordBookGameEntry>(RECORDS_E_OFFSET, RECORDS_E_COUNT, index);
  if (!e) return 0;
  // No player means the entry is emptied: value, team and date become zero, the holder a dash, and
  // the title comes back from the defaults. The result is 0 even if a holder was removed.
  if (!player) {
    std::memset(e, 0, sizeof *e);
    e->holder[0] = '-';
    std::memcpy(e->title, RECORDS_DEFAULT_E[index].title, sizeof e->title);
    return 0;
  }
  char name[24];
  // Copies a fixed 24 bytes and then forces the terminator, so a name that fills its field still
  // ends.
  std::memcpy(name, PR_GetText(player, PR_NAME), sizeof name);
  name[sizeof name - 1] = 0;
  const int differs = WriteHolder(e->holder, name);
  e->team = static_cast<u8>(PR_GetU8(player, PR_TEAM));
  // Kept in 16 bits, so a value above 65535 loses its upper part.
  WriteLE16(e->value, static_cast<u16>(value));
  // Without a current date the entry keeps its earlier date beside the new holder and value.
  if (const u8* today = Franchise_GetCurrentDate()) {
    e->month = today[1];
    e->day = today[2];
    WriteLE16(e->year, static_cast<u16>(Franchise_GetYear()));
  }
  return differs;
}

// The index is not checked, and the sum is cut to 8 bits, so it wraps past 255. The same holds for
// the four functions below.
u8 Records_GetRecordNumberA(u32 index) { return static_cast<u8>(index + RECORDS_A_BASE); }
u8 Records_GetRecordNumberB(u32 index) { return static_cast<u8>(index + RECORDS_B_BASE); }
u8 Records_GetRecordNumberC(u32 index) { return static_cast<u8>(index + RECORDS_C_BASE); }
u8 Records_GetRecordNumberD(u32 index) { return static_cast<u8>(index + RECORDS_D_BASE); }
u8 Records_GetRecordNumberE(u32 index) { return static_cast<u8>(index + RECORDS_E_BASE); }

void Records_ResetToDefaults() {
  // Also guards the block copy at the end, which adds an offset to this pointer.
  if (!Franchise_GetSeasonRecord()) return;
  for (u32 i = 0; i < RECORDS_A_COUNT; ++i)
    SetSeason(Records_GetCategoryAEntry(i), RECORDS_DEFAULT_A[i].holder, RECORDS_DEFAULT_A[i].year,
              RECORDS_DEFAULT_A[i].value);
  for (u32 i = 0; i < RECORDS_B_COUNT; ++i)
    SetSeason(Records_GetCategoryBEntry(i), RECORDS_DEFAULT_B[i].holder, RECORDS_DEFAULT_B[i].year,
              RECORDS_DEFAULT_B[i].value);
  for (u32 i = 0; i < RECORDS_C_COUNT; ++i)
    SetCareer(Records_GetCategoryCEntry(i), RECORDS_DEFAULT_C[i].holder, RECORDS_DEFAULT_C[i].value);
  for (u32 i = 0; i < RECORDS_D_COUNT; ++i)
    SetCareer(Records_GetCategoryDEntry(i), RECORDS_DEFAULT_D[i].holder, RECORDS_DEFAULT_D[i].value);
  // Copied as one block, titles included, so the default table must have the same byte layout as
  // the stored entries.
  std::memcpy(Franchise_GetSeasonRecord() + RECORDS_E_OFFSET, RECORDS_DEFAULT_E, sizeof RECORDS_DEFAULT_E);
}
