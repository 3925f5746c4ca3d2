// The records book of a season or franchise: single-season, career and
// single-game league records with their holders, kept in the season record
// (bytes 41288-43883) and started from a built-in set of holders. Every
// index is range-checked: an index at or past a category's count reads as
// none and writes nothing.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// Season shape (categories A and B), 32 bytes.
struct RecordBookSeasonEntry {
  char holder[24];
  u8 year[4];   // i32
  u8 value[4];  // i32
};
// Career shape (C and D), 28 bytes.
struct RecordBookCareerEntry {
  char holder[24];
  u8 value[4];  // i32
};
// Single-game shape (E), 64 bytes.
struct RecordBookGameEntry {
  char holder[24];
  u8 team;
  u8 pad;
  u8 value[2];  // i16
  u8 month;     // 0-11
  u8 day;
  u8 year[2];   // i16
  char title[32];
};
static_assert(sizeof(RecordBookSeasonEntry) == 32);
static_assert(sizeof(RecordBookCareerEntry) == 28);
static_assert(sizeof(RecordBookGameEntry) == 64);

inline constexpr u32 RECORDS_A_OFFSET = 41288, RECORDS_A_COUNT = 15;  // single-season batting
inline constexpr u32 RECORDS_C_OFFSET = 41768, RECORDS_C_COUNT = 14;  // career batting
inline constexpr u32 RECORDS_B_OFFSET = 42160, RECORDS_B_COUNT = 10;  // single-season pitching
inline constexpr u32 RECORDS_D_OFFSET = 42480, RECORDS_D_COUNT = 9;   // career pitching
inline constexpr u32 RECORDS_E_OFFSET = 42732, RECORDS_E_COUNT = 18;  // single game
inline constexpr u8 RECORDS_A_BASE = 32, RECORDS_B_BASE = 47, RECORDS_C_BASE = 57, RECORDS_D_BASE = 71,
                    RECORDS_E_BASE = 80;

// Writes holder, year and value; -> 1 when the holder text differs from
// the present holder, else 0 (0 and nothing written without a season
// record or for an index out of range).
int Records_SetCategoryAEntry(u32 index, const char* holder, i32 year, i32 value);
int Records_SetCategoryBEntry(u32 index, const char* holder, i32 year, i32 value);
int Records_SetCategoryCEntry(u32 index, const char* holder, i32 value);
int Records_SetCategoryDEntry(u32 index, const char* holder, i32 value);
// With a player: his name, team and the value, with today's date and the
// current year; -> 1 when the name differs from the present holder. With
// none: the entry is cleared to holder "-" and its built-in title; -> 0.
// 0 without a season record.
int Records_SetSingleGameEntry(u32 index, const PlayerRecord* player, i32 value);
// Entries of the loaded season record; null without one.
RecordBookSeasonEntry* Records_GetCategoryAEntry(u32 index);
RecordBookSeasonEntry* Records_GetCategoryBEntry(u32 index);
RecordBookCareerEntry* Records_GetCategoryCEntry(u32 index);
RecordBookCareerEntry* Records_GetCategoryDEntry(u32 index);
// The season record's entry, or the built-in entry without a season record.
const RecordBookGameEntry* Records_GetSingleGameEntry(u32 index);
// (index + base) as a byte: the record's number and its news kind.
u8 Records_GetRecordNumberA(u32 index);
u8 Records_GetRecordNumberB(u32 index);
u8 Records_GetRecordNumberC(u32 index);
u8 Records_GetRecordNumberD(u32 index);
u8 Records_GetRecordNumberE(u32 index);
// Writes the built-in holders into A-D and the 18 built-in single-game
// entries into E of the loaded season record.
void Records_ResetToDefaults();

// The built-in holders (program data).
struct RecordsDefaultSeasonRow {
  const char* holder;
  i32 year;
  i32 value;
};
struct RecordsDefaultCareerRow {
  const char* holder;
  i32 value;
};
extern const RecordsDefaultSeasonRow RECORDS_DEFAULT_A[RECORDS_A_COUNT];
extern const RecordsDefaultSeasonRow RECORDS_DEFAULT_B[RECORDS_B_COUNT];
extern const RecordsDefaultCareerRow RECORDS_DEFAULT_C[RECORDS_C_COUNT];
extern const RecordsDefaultCareerRow RECORDS_DEFAULT_D[RECORDS_D_COUNT];
extern const RecordBookGameEntry RECORDS_DEFAULT_E[RECORDS_E_COUNT];
