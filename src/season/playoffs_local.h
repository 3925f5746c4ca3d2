// What only the playoffs' own files (and their tests) use.
#pragma once

#include "platform/types.h"
#include "season/playoffs.h"

// Field readers over a record (stored words are little-endian).
inline i32 PlayoffsRec_I32(const u8* record, u32 at) { return static_cast<i32>(ReadLE32(record + at)); }
inline void PlayoffsRec_SetI32(u8* record, u32 at, i32 v) { WriteLE32(record + at, static_cast<u32>(v)); }
inline u32 PlayoffsRec_SeedAt(i32 seed, u32 field) {
  return PLAYOFFS_SEEDS + static_cast<u32>(seed) * PLAYOFFS_SEED_SIZE + field;
}
inline PlayoffSeries* PlayoffsRec_Series(u8* record, i32 index) {
  return reinterpret_cast<PlayoffSeries*>(record + PLAYOFFS_SERIES + static_cast<u32>(index) * PLAYOFFS_SERIES_SIZE);
}
// The seed entry's team / user of a seed index of the current record; -1
// for a seed outside 0-7 or without a record.
i32 Playoffs_SeedTeam(i32 seed);
i32 Playoffs_SeedUser(i32 seed);
i32 Playoffs_SeedPlace(i32 seed);
// The series' seed index of a side, -1 unknown.
inline i32 PlayoffsSeries_Seed(const PlayoffSeries* s, i32 side) { return s->word[PLAYOFF_SERIES_WORD_SEED + (side & 1)]; }
inline i32 PlayoffsSeries_Runs(const PlayoffSeries* s, i32 side, i32 game) {
  return s->word[PLAYOFF_SERIES_WORD_RUNS + (side & 1) * PLAYOFF_SERIES_GAMES + game];
}
// The league letter ('N' or 'A') of a team, 0 for none.
char Playoffs_TeamLeague(i32 team);
// The side at home in the series' games by the better side's place (0/1).
i32 Playoffs_GetBetterSide(const PlayoffSeries* series);

// One row of the record's field table: offset, size, count, stride, name.
// It describes every stored field once; the checks name these fields and
// the round-trip test compares records field by field through it.
struct PlayoffsField {
  u32 offset;
  u32 size;
  u32 count;
  u32 stride;
  const char* name;
};
extern const PlayoffsField kPlayoffsFields[];
extern const i32 kPlayoffsFieldCount;
// The first field whose bytes differ between two records, null when equal;
// *element gets the element index.
const PlayoffsField* Playoffs_FirstDifference(const u8* a, const u8* b, u32* element);

// The series-statistics globals reset (sort category, qualifiers, the
// once-per-series overflow warning).
void SeriesStat_ResetGlobals();
