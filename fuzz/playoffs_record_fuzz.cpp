// Fuzz target of a loaded playoff record: the input is the record (12,112
// bytes; a shorter input is zero-filled, a longer one cut). An accepted
// record is attached and asked every question: the queries of every series
// and team, resolving from the final, the four trophy pages of every seed
// at small capacities, the loading screen's series lines, and the bracket's
// and series schedule's field texts (team and score fields, series lines,
// both sides' pitcher lines of every row). Every text must end within its
// capacity.
#include <cstdint>
#include <cstring>

#include "frontend/matchup.h"
#include "fuzz_buffer.h"
#include "fuzz_untraced.h"
#include "frontend/flash_symbol_ids.h"
#include "season/playoffs.h"
#include "season/playoffs_menus.h"
#include "season/season.h"

namespace {

FuzzBuffer gRecord(PLAYOFFS_SIZE);
FuzzBuffer gText(4096);

FUZZ_UNTRACED void CheckText(const char* text, size_t capacity) {
  if (strnlen(text, capacity) >= capacity) __builtin_trap();
}

void AskSeries() {
  for (i32 k = -1; k <= PLAYOFFS_MAX_SERIES; ++k) {
    const PlayoffSeries* s = Playoffs_GetSeries(k);
    for (i32 side = 0; side < 2; ++side) {
      Playoffs_GetSeriesTeam(s, side);
      Playoffs_GetSeriesUser(s, side);
      Playoffs_CountSeriesWins(s, side);
      Playoffs_GetSeriesStreak(s, side);
    }
    if (!s) continue;
    for (i32 g = 0; g < 8; ++g) {
      const i32 home = Playoffs_GetGameSide(s, g, 1);
      if (home < -1 || home >= PLAYOFFS_MAX_SEEDS) __builtin_trap();
    }
  }
  Playoffs_GetSeriesKind();
  Playoffs_GetChampionSide();
  Playoffs_GetShownSeries();
  Playoffs_GetLadderMenu();
  for (i32 t = -1; t <= 30; ++t) {
    Playoffs_CountSeriesWon(t);
    Playoffs_IsTeamInPlayoffs(t);
    Playoffs_IsUserSeedTeam(t);
  }
}

void BuildPages() {
  for (i32 seed = 0; seed < PLAYOFFS_MAX_SEEDS; ++seed)
    for (i32 page = 0; page < SERIES_PAGE_COUNT; ++page)
      for (const size_t capacity : {size_t{1}, size_t{9}, size_t{64}, size_t{4096}}) {
        char* out = reinterpret_cast<char*>(gText.Take(capacity, 'x'));
        SeriesPage_Build(page, seed, out, static_cast<i32>(capacity));
        CheckText(out, capacity);
      }
}

// The bracket's fields and the series schedule's texts of every series.
void BuildFieldTexts() {
  static constexpr u16 kFields[] = {
      SYM_Team00_field,         SYM_Team01_field,         SYM_Team02_field,         SYM_Team03_field,
      SYM_Team10_field,         SYM_Team11_field,         SYM_Team20_field,         SYM_Team21_field,
      SYM_Team30_field,         SYM_Team31_field,         SYM_Team40_field,         SYM_Team41_field,
      SYM_Team42_field,         SYM_Team43_field,         SYM_BracketScore00_Field, SYM_BracketScore01_Field,
      SYM_BracketScore02_Field, SYM_BracketScore03_Field, SYM_BracketScore10_Field, SYM_BracketScore11_Field,
      SYM_BracketScore20_Field, SYM_BracketScore21_Field, SYM_BracketScore30_Field, SYM_BracketScore31_Field,
      SYM_BracketScore40_Field, SYM_BracketScore41_Field, SYM_BracketScore42_Field, SYM_BracketScore43_Field,
  };
  for (const u16 field : kFields) {
    char* out = reinterpret_cast<char*>(gText.Take(32, 'x'));
    Playoffs_BracketFieldText(field, out, 32);
    CheckText(out, 32);
  }
  for (i32 k = -1; k <= PLAYOFFS_MAX_SERIES; ++k) {
    const PlayoffSeries* s = Playoffs_GetSeries(k);
    char* line = reinterpret_cast<char*>(gText.Take(96, 'x'));
    Playoffs_SeriesLine(s, line, 96);
    CheckText(line, 96);
    for (i32 side = 0; side < 2; ++side)
      for (i32 row = -1; row <= 8; ++row) {
        char team[48], name[48], stats[48];
        Playoffs_PitcherLines(s, side, row, team, name, stats, 48);
        CheckText(team, 48);
        CheckText(name, 48);
        CheckText(stats, 48);
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Playoffs_InitRecordSlot();
  u8* record = gRecord.Take(PLAYOFFS_SIZE);
  std::memcpy(record, data, size < PLAYOFFS_SIZE ? size : PLAYOFFS_SIZE);
  if (Playoffs_CheckRecord(record)) {
    if (Playoffs_Attach(record) != 0 || Playoffs_GetRecord()) __builtin_trap();
    return 0;
  }
  if (Playoffs_Attach(record) != 1 || Playoffs_GetRecord() != record) __builtin_trap();
  AskSeries();
  BuildFieldTexts();
  Playoffs_ResolveSeries(record, 0);
  AskSeries();
  BuildFieldTexts();
  SeriesStat_SetQualifiers(2, 5);
  BuildPages();
  Playoffs_ClearSeriesMvp();
  SeriesStat_SetQualifiers(0, 0);
  BuildPages();
  for (i32 k = -1; k <= PLAYOFFS_MAX_SERIES; ++k) {
    WriteLE32(record + PLAYOFFS_CURRENT, static_cast<u32>(k));
    MatchupPlayoffPage page;
    Matchup_BuildPlayoffPage(&page);
    CheckText(page.title, sizeof page.title);
    CheckText(page.status, sizeof page.status);
    CheckText(page.games, sizeof page.games);
  }
  Playoffs_Detach();
  return 0;
}
