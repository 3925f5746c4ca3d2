// The playoff record: format tables, building and seeding the bracket,
// resolving series, the checks of a loaded record and the read-only
// questions the rest of the game asks.
#include <cstring>

#include "franchise/career.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "screens/profile.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "season/season.h"
#include "season/season_local.h"
#include "season/season_record.h"

namespace {

// The format tables: {rounds, lengths of rounds 1-3}.
constexpr PlayoffFormat kTwoTeams[] = {
    {1, {1, 0, 0}},  // 0 best of 1
    {1, {3, 0, 0}},  // 1 best of 3
    {1, {5, 0, 0}},  // 2 best of 5
    {1, {7, 0, 0}},  // 3 best of 7
};
// Lengths run from the first round played to the final, while series depth counts from the final,
// so a lookup uses length[rounds - 1 - depth]. Row 5 here means best of 5 at depth 1 and best of 7
// at depth 0.
constexpr PlayoffFormat kFourTeams[] = {
    {2, {1, 1, 0}},  // 0 1-1
    {2, {1, 3, 0}},  // 1 1-3
    {2, {3, 3, 0}},  // 2 3-3
    {2, {3, 5, 0}},  // 3 3-5
    {2, {5, 5, 0}},  // 4 5-5
    {2, {5, 7, 0}},  // 5 5-7
    {2, {7, 7, 0}},  // 6 7-7
};
constexpr PlayoffFormat kEightTeams[] = {
    {3, {1, 1, 1}},  // 0 1-1-1
    {3, {1, 1, 3}},  // 1 1-1-3
    {3, {1, 3, 5}},  // 2 1-3-5
    {3, {3, 3, 3}},  // 3 3-3-3
    {3, {3, 3, 5}},  // 4 3-3-5
    {3, {3, 5, 5}},  // 5 3-5-5
    {3, {3, 5, 7}},  // 6 3-5-7
    {3, {5, 5, 5}},  // 7 5-5-5
    {3, {5, 5, 7}},  // 8 5-5-7
    {3, {5, 7, 7}},  // 9 5-7-7
    {3, {7, 7, 7}},  // 10 7-7-7
};
// The row counts are written by hand in kRules, so a row added to a table stops the build here
// until both are brought into line.
static_assert(sizeof kTwoTeams / sizeof kTwoTeams[0] == 4);
static_assert(sizeof kFourTeams / sizeof kFourTeams[0] == 7);
static_assert(sizeof kEightTeams / sizeof kEightTeams[0] == 11);

// The rules rows: {table, default row, row count} by team-count choice.
struct RulesRow {
  const PlayoffFormat* table;
  // An index into table, not a reference as made by Playoffs_FormatReference.
  i32 defaultRow;
  i32 rows;
};
// The index in this array is stored in saved records as part of the format reference, so
// reordering the rows would change the meaning of those records.
constexpr RulesRow kRules[PLAYOFFS_FORMAT_TABLES] = {
    {kTwoTeams, 3, 4},     // 0 two teams
    {kFourTeams, 5, 7},    // 1 four teams
    {kEightTeams, 9, 11},  // 2 eight teams
};
constexpr i32 kConstantRow = 9;  // 5-7-7 of the 8-team table

constexpr i32 kLeagueTeams = 30;

// The shown series of the bracket screen (an index into the current
// record): 0 at start-up and after a new record; never saved.
i32 sShownSeries = 0;

// The table of a team count (2: 0, 4: 1, 8: 2), -1 for others.
i32 TableOfCount(i32 count) { return count == 2 ? 0 : count == 4 ? 1 : count == 8 ? 2 : -1; }

// Depth of series k in the heap: 0, 1, 1, 2, 2, 2, 2.
i32 HeapDepth(i32 k) { return k == 0 ? 0 : k < 3 ? 1 : 2; }

u8* Current() { return Playoffs_GetRecord(); }

// A bracket of n teams has n - 1 series, which is why count - 2 is the last valid series index in
// the checks below.
i32 CountOf(const u8* record) { return PlayoffsRec_I32(record, PLAYOFFS_TEAM_COUNT); }

// Counting wins over a series' games played (equal runs go to side 1).
i32 Wins(const PlayoffSeries* s, i32 side) {
  const i32 played = s->word[PLAYOFF_SERIES_WORD_PLAYED];
  i32 wins[2] = {0, 0};
  // The second bound keeps the read inside the runs arrays even if the played word exceeds their
  // size.
  for (i32 g = 0; g < played && g < PLAYOFF_SERIES_GAMES; ++g)
    ++wins[PlayoffsSeries_Runs(s, 1, g) < PlayoffsSeries_Runs(s, 0, g) ? 0 : 1];
  return wins[side & 1];
}

// Fills in what can be decided at and below a series, writing it into the record, and returns the
// seed index of the series' winner or -1 while it is open. Seeds and winners that are already set
// stay as they are, so repeated calls do no harm.
i32 ResolveAt(u8* record, i32 index, i32 levels) {
  const i32 count = CountOf(record);
  // The levels limit ends the recursion if feeders ever form a loop; the deepest real bracket
  // needs only levels 0 to 2.
  if (index < 0 || index > count - 2 || levels > 3) return -1;
  PlayoffSeries* s = PlayoffsRec_Series(record, index);
  for (i32 side = 0; side < 2; ++side) {
    // A reference, so the assignment below stores the feeder's winner in the record itself.
    i32& seed = s->word[PLAYOFF_SERIES_WORD_SEED + side];
    if (seed != -1) continue;
    const i32 feeder = s->word[PLAYOFF_SERIES_WORD_FEEDER + side];
    // An open feeder returns -1, which leaves the seed unknown for a later call. In an 8-team
    // bracket series 1 takes side 0 from series 3 and side 1 from series 4.
    if (feeder >= 0) seed = ResolveAt(record, feeder, levels + 1);
  }
  i32& winner = s->word[PLAYOFF_SERIES_WORD_WINNER];
  if (winner == -1 && s->word[PLAYOFF_SERIES_WORD_SEED] >= 0 && s->word[PLAYOFF_SERIES_WORD_SEED + 1] >= 0) {
    // A majority of the length: 4 wins of 7, 3 of 5, 2 of 3, 1 of 1.
    const i32 need = s->word[PLAYOFF_SERIES_WORD_LENGTH] / 2 + 1;
    if (Wins(s, 0) >= need)
      winner = 0;
    else if (Wins(s, 1) >= need)
      winner = 1;
  }
  // The winner word holds a side (0 or 1); callers need the seed index that played on that side.
  return winner == 0 || winner == 1 ? s->word[PLAYOFF_SERIES_WORD_SEED + winner] : -1;
}

// Compares one series with the shape Playoffs_Build gives it for this format. Returns the name of
// the first mismatch, or null when the series fits.
const char* CheckSeries(const u8* record, i32 k, i32 count, const PlayoffFormat* format) {
  const PlayoffSeries* s = reinterpret_cast<const PlayoffSeries*>(record + PLAYOFFS_SERIES + k * PLAYOFFS_SERIES_SIZE);
  const i32* w = s->word;
  // Series past the bracket keep the -1 words that Playoffs_Build wrote; with 4 teams these are
  // series 3 to 6.
  if (k > count - 2) {
    for (i32 i = 0; i <= PLAYOFF_SERIES_WORD_FEEDER + 1; ++i)
      if (w[i] != -1) return "an unused series is not empty (winner, seeds, feeders)";
    return nullptr;
  }
  const i32 rounds = format->rounds;
  const i32 depth = HeapDepth(k);
  // Only the first round played, which has the greatest depth, has no feeders. Elsewhere the heap
  // rule gives series k the feeders 2k + 1 and 2k + 2, so series 2 is fed by 5 and 6.
  const bool fed = depth < rounds - 1;
  if (w[PLAYOFF_SERIES_WORD_FEEDER] != (fed ? 2 * k + 1 : -1) ||
      w[PLAYOFF_SERIES_WORD_FEEDER + 1] != (fed ? 2 * k + 2 : -1))
    return "a series' feeders";
  if (w[PLAYOFF_SERIES_WORD_DEPTH] != depth) return "a series' round depth";
  if (w[PLAYOFF_SERIES_WORD_LENGTH] != format->length[rounds - 1 - depth]) return "a series' length";
  const i32 played = w[PLAYOFF_SERIES_WORD_PLAYED];
  if (played < 0 || played > w[PLAYOFF_SERIES_WORD_LENGTH]) return "a series' games played";
  if (w[PLAYOFF_SERIES_WORD_WINNER] < -1 || w[PLAYOFF_SERIES_WORD_WINNER] > 1) return "a series' winner";
  for (i32 side = 0; side < 2; ++side) {
    const i32 seed = w[PLAYOFF_SERIES_WORD_SEED + side];
    // A seed of -1 is valid: its feeder series has not been decided yet.
    if (seed < -1 || seed >= count) return "a series' seed";
  }
  return nullptr;
}

}  // namespace

// ---- The field table ----
const PlayoffsField kPlayoffsFields[] = {
    {0, 4, 1, 4, "team count"},
    {4, 4, 1, 4, "reserved"},
    {8, 4, 1, 4, "format reference"},
    {12, 4, 8, 12, "seed team"},
    {16, 4, 8, 12, "seed user"},
    {20, 4, 8, 12, "seed place"},
    {108, 4, 7, 144, "series winner"},
    {112, 8, 7, 144, "series seeds"},
    {120, 8, 7, 144, "series feeders"},
    {128, 28, 7, 144, "series runs of side 0"},
    {156, 28, 7, 144, "series runs of side 1"},
    {184, 28, 7, 144, "series winning pitchers"},
    {212, 28, 7, 144, "series losing pitchers"},
    {240, 4, 7, 144, "series length"},
    {244, 4, 7, 144, "series games played"},
    {248, 4, 7, 144, "series depth"},
    {1116, 4, 1, 4, "current series"},
    {1120, 4, 1, 4, "started flag"},
    {1124, 4, 1, 4, "roster cursor"},
    {1128, 2, 1, 2, "menu after the trophy screen"},
    {1130, 2, 1, 2, "padding"},
    {1132, 4, 1, 4, "series MVP line"},
    {1136, 18, 8, 1372, "statistics team totals"},
    {1154, 2, 8, 1372, "statistics reserved"},
    {1156, 1250, 8, 1372, "statistics player lines"},
    {2406, 2, 8, 1372, "statistics padding"},
    {2408, 100, 8, 1372, "statistics sort list"},
};
const i32 kPlayoffsFieldCount = static_cast<i32>(sizeof kPlayoffsFields / sizeof kPlayoffsFields[0]);
static_assert(sizeof kPlayoffsFields / sizeof kPlayoffsFields[0] == 27);

// Searches in table order, not byte order: every element of one field is compared before the next
// field. A difference in the last seed's team (byte 96) is thus reported ahead of one in the first
// seed's user (byte 16). When the records agree it returns null and leaves element untouched.
const PlayoffsField* Playoffs_FirstDifference(const u8* a, const u8* b, u32* element) {
  for (const PlayoffsField& f : kPlayoffsFields)
    for (u32 e = 0; e < f.count; ++e) {
      // The third series' winner, element 2, lies at 108 + 2 * 144 = 396.
      const u32 at = f.offset + e * f.stride;
      if (std::memcmp(a + at, b + at, f.size) != 0) {
        if (element) *element = e;
        return &f;
      }
    }
  return nullptr;
}

// ---- Formats ----
u32 Playoffs_FormatReference(i32 table, i32 row) {
  if (table < 0 || table >= PLAYOFFS_FORMAT_TABLES || row < 0 || row >= kRules[table].rows) return 0;
  // Each table has 16 numbers, more than its longest row count of 11, and the 1 keeps 0 free for
  // "no format". Table 2, row 9 gives 1 + 32 + 9 = 42.
  return static_cast<u32>(1 + 16 * table + row);
}

const PlayoffFormat* Playoffs_GetFormat(u32 reference) {
  if (reference == 0) return nullptr;
  // Undoes Playoffs_FormatReference: 42 gives 41 / 16 = 2 and 41 % 16 = 9.
  const u32 table = (reference - 1) / 16, row = (reference - 1) % 16;
  // The table test must come first because the row test indexes kRules with it. Numbers in the
  // gaps, such as 5 to 16 after the four rows of table 0, give null.
  if (table >= static_cast<u32>(PLAYOFFS_FORMAT_TABLES) || row >= static_cast<u32>(kRules[table].rows)) return nullptr;
  return &kRules[table].table[row];
}

// With 0 rows for an unknown table, a caller's "row < count" test fails for every row from 0 up.
i32 Playoffs_GetFormatRowCount(i32 table) { return table >= 0 && table < PLAYOFFS_FORMAT_TABLES ? kRules[table].rows : 0; }
i32 Playoffs_GetFormatDefaultRow(i32 table) {
  return table >= 0 && table < PLAYOFFS_FORMAT_TABLES ? kRules[table].defaultRow : 0;
}
u32 Playoffs_ConstantFormat() { return Playoffs_FormatReference(2, kConstantRow); }

// ---- Building ----
void Playoffs_Build(u8* record, const PlayoffTemplate& templ) {
  // Made current before it is filled: Playoffs_SeedFirstRound, which Playoffs_CreateFromSeason
  // calls next, finds the record through Current() and not through a parameter.
  Playoffs_SetCurrentRecord(record);
  sShownSeries = 0;
  SeriesStat_ResetGlobals();
  // Leaves runs, pitchers, games played, the started flag and the roster cursor at 0. Words for
  // which 0 is a real index or side are set to -1 below.
  std::memset(record, 0, PLAYOFFS_SIZE);
  PlayoffsRec_SetI32(record, PLAYOFFS_TEAM_COUNT, templ.teamCount);
  PlayoffsRec_SetI32(record, PLAYOFFS_RESERVED, templ.reserved);
  WriteLE32(record + PLAYOFFS_FORMAT, templ.format);
  for (i32 s = 0; s < PLAYOFFS_MAX_SEEDS; ++s) {
    PlayoffsRec_SetI32(record, PlayoffsRec_SeedAt(s, PLAYOFF_SEED_TEAM), templ.seeds[s].team);
    PlayoffsRec_SetI32(record, PlayoffsRec_SeedAt(s, PLAYOFF_SEED_USER), templ.seeds[s].user);
    PlayoffsRec_SetI32(record, PlayoffsRec_SeedAt(s, PLAYOFF_SEED_PLACE), templ.seeds[s].place);
  }
  PlayoffsRec_SetI32(record, PLAYOFFS_CURRENT, -1);
  for (i32 k = 0; k < PLAYOFFS_MAX_SERIES; ++k) {
    PlayoffSeries* s = PlayoffsRec_Series(record, k);
    // Covers the winner, both seeds and both feeders of all series, including those the format
    // does not use; CheckSeries expects them so.
    for (i32 i = 0; i <= PLAYOFF_SERIES_WORD_FEEDER + 1; ++i) s->word[i] = -1;
  }
  const PlayoffFormat* format = Playoffs_GetFormat(templ.format);
  // An invalid format reference gives no rounds, so no series is laid out.
  const i32 rounds = format ? format->rounds : 0;
  // Series are numbered level by level from the final, and next is the first index not yet given
  // to a parent. For 8 teams series 0 gets feeders 1 and 2, series 1 gets 3 and 4, series 2 gets 5
  // and 6, and series 3 to 6 get none.
  i32 index = 0, next = 1;
  for (i32 d = 0; d < rounds; ++d)
    for (i32 n = 0; n < (1 << d) && index < PLAYOFFS_MAX_SERIES; ++n, ++index) {
      PlayoffSeries* s = PlayoffsRec_Series(record, index);
      s->word[PLAYOFF_SERIES_WORD_LENGTH] = format->length[rounds - 1 - d];
      s->word[PLAYOFF_SERIES_WORD_DEPTH] = d;
      if (d < rounds - 1) {
        s->word[PLAYOFF_SERIES_WORD_FEEDER] = next;
        s->word[PLAYOFF_SERIES_WORD_FEEDER + 1] = next + 1;
        next += 2;
      }
    }
  Playoffs_ClearSeriesStats(-1);
}

// Pairs neighbouring seeds into the series without feeders. With 8 teams seeds 0 and 1 meet in
// series 3, 2 and 3 in series 4, and so on to seeds 6 and 7 in series 6. Later rounds get their
// seeds from ResolveAt.
void Playoffs_SeedFirstRound() {
  u8* record = Current();
  if (!record) return;
  const i32 count = CountOf(record);
  i32 seed = 0;
  for (i32 k = 0; k <= count - 2 && k < PLAYOFFS_MAX_SERIES; ++k) {
    PlayoffSeries* s = PlayoffsRec_Series(record, k);
    // Skips series that wait for feeders, and stops handing out pairs once all seeds are used.
    if (s->word[PLAYOFF_SERIES_WORD_FEEDER] >= 0 || seed + 1 >= PLAYOFFS_MAX_SEEDS + 1) continue;
    const i32 a = seed, b = seed + 1;
    seed += 2;
    // The better place (a lower value) is side 1; on equal places the first.
    const bool bBetter = Playoffs_SeedPlace(b) < Playoffs_SeedPlace(a);
    s->word[PLAYOFF_SERIES_WORD_SEED] = bBetter ? a : b;
    s->word[PLAYOFF_SERIES_WORD_SEED + 1] = bBetter ? b : a;
  }
}

void Playoffs_CreateFromSeason(u8* record, const PlayoffSeed seeds[PLAYOFFS_MAX_SEEDS]) {
  PlayoffTemplate templ{};
  templ.teamCount = 8;
  templ.reserved = 0;
  const u8* season = Season_GetRecord();
  // The settings byte is unsigned, so a row from a season is never negative; the -1 only stands
  // for no season.
  const i32 row = season ? season[SEASON_SETTINGS + 3] : -1;
  // A row beyond the 8-team table falls back to the constant 5-7-7 format, as does a missing
  // season.
  templ.format = season && row < Playoffs_GetFormatRowCount(2) ? Playoffs_FormatReference(2, row)
                                                                 : Playoffs_ConstantFormat();
  for (i32 s = 0; s < PLAYOFFS_MAX_SEEDS; ++s) templ.seeds[s] = seeds[s];
  Playoffs_Build(record, templ);
  // Must follow Playoffs_Build, which resets every series seed to -1 and lays out the feeders that
  // mark the first round.
  Playoffs_SeedFirstRound();
  // Set last because Playoffs_Build clears the whole record, this flag included.
  PlayoffsRec_SetI32(record, PLAYOFFS_STARTED, 1);
}

// Starting at series 0 carries results up through the open part of the bracket and returns the
// champion's seed index, or -1 while the final is open.
i32 Playoffs_ResolveSeries(u8* record, i32 series) { return record ? ResolveAt(record, series, 0) : -1; }

// ---- A loaded record ----
const char* Playoffs_CheckRecord(const u8* record) {
  if (!record) return "no record";
  const i32 count = CountOf(record);
  const i32 table = TableOfCount(count);
  if (table < 0) return "team count";
  const u32 reference = ReadLE32(record + PLAYOFFS_FORMAT);
  const PlayoffFormat* format = Playoffs_GetFormat(reference);
  // The reference must also belong to the table of this team count: 42 is a valid format but is
  // refused for a 4-team record.
  if (!format || (reference - 1) / 16 != static_cast<u32>(table)) return "format reference";
  u32 seen = 0;
  for (i32 s = 0; s < count; ++s) {
    const i32 team = PlayoffsRec_I32(record, PlayoffsRec_SeedAt(s, PLAYOFF_SEED_TEAM));
    if (team < 0 || team >= kLeagueTeams) return "seed team";
    // One bit a team; 30 teams fit in 32 bits, and the range test above keeps the shift valid.
    if (seen & (1u << team)) return "seed team used twice";
    seen |= 1u << team;
  }
  for (i32 k = 0; k < PLAYOFFS_MAX_SERIES; ++k)
    if (const char* why = CheckSeries(record, k, count, format)) return why;
  const i32 current = PlayoffsRec_I32(record, PLAYOFFS_CURRENT);
  // -1 stands for no current series.
  if (current < -1 || current > count - 2) return "current series";
  const i32 cursor = PlayoffsRec_I32(record, PLAYOFFS_CURSOR);
  if (cursor < 0 || cursor >= count) return "roster cursor";
  // All eight lists are checked, even when fewer teams play.
  for (i32 seed = 0; seed < PLAYOFFS_MAX_SEEDS; ++seed) {
    const u8* list = record + PLAYOFFS_STATS + seed * SERIES_STATS_SIZE + SERIES_STATS_SORT;
    u32 used = 0;
    for (i32 i = 0; i < SERIES_STAT_LINE_COUNT; ++i) {
      const u32 line = ReadLE32(list + 4 * i);
      // Every entry must be in range and occur once, so each list is a complete reordering of the
      // line numbers. The range test comes first to keep the shift valid.
      if (line >= static_cast<u32>(SERIES_STAT_LINE_COUNT) || (used & (1u << line))) return "statistics sort list";
      used |= 1u << line;
    }
  }
  // The upper limit itself is accepted; read as unsigned, a negative value is refused too.
  if (ReadLE32(record + PLAYOFFS_MVP_LINE) > static_cast<u32>(PLAYOFFS_MAX_SEEDS * SERIES_STAT_LINE_COUNT))
    return "series MVP line";
  return nullptr;
}

int Playoffs_Attach(u8* record) {
  // The check runs before any global state changes, so a refused record leaves the current one in
  // place.
  if (const char* why = Playoffs_CheckRecord(record)) {
    Sys_Warnf("playoffs: the loaded playoff record is refused: %s", why);
    return 0;
  }
  Playoffs_SetCurrentRecord(record);
  sShownSeries = 0;
  SeriesStat_ResetGlobals();
  // In the stand-alone mode no season or career may stay attached beside the playoffs; otherwise
  // the record belongs to a running season, which is kept.
  if (Playoffs_IsPlayoffMode()) {
    Season_Detach();
    GMCareer_Detach();
  }
  for (i32 s = 0; s < PLAYOFFS_MAX_SEEDS; ++s) {
    const u32 at = PlayoffsRec_SeedAt(s, PLAYOFF_SEED_USER);
    // The stored profile indexes come from the time of saving, so each is passed through the
    // profile check and the result written back.
    PlayoffsRec_SetI32(record, at, Profile_ValidateIndex(PlayoffsRec_I32(record, at)));
  }
  if (Playoffs_IsPlayoffMode()) Screen_GotoMenu(nullptr, SYM_Trny_Play_Menu);
  return 1;
}

// ---- Seeds ----
namespace {
// Answers -1 for a seed of -1 too, so callers can pass on the seed of an undecided series without
// testing it.
i32 SeedField(i32 seed, u32 field) {
  const u8* record = Current();
  if (!record || seed < 0 || seed >= PLAYOFFS_MAX_SEEDS) return -1;
  return PlayoffsRec_I32(record, PlayoffsRec_SeedAt(seed, field));
}
}  // namespace

i32 Playoffs_SeedTeam(i32 seed) { return SeedField(seed, PLAYOFF_SEED_TEAM); }
i32 Playoffs_SeedUser(i32 seed) { return SeedField(seed, PLAYOFF_SEED_USER); }
i32 Playoffs_SeedPlace(i32 seed) { return SeedField(seed, PLAYOFF_SEED_PLACE); }

char Playoffs_TeamLeague(i32 team) {
  const u8* t = team >= 0 && team < kLeagueTeams ? TeamDB_GetTeam(team) : nullptr;
  // The 0 for an unknown team matches neither 'N' nor 'A' in the league tests.
  return t ? static_cast<char>(t[TR_LEAGUE]) : 0;
}

// ---- Queries ----
i32 Playoffs_GetTeamCount() { return Current() ? CountOf(Current()) : 0; }

// Series 0 is the final. The result is a side of that series, not a seed or a team.
i32 Playoffs_GetChampionSide() {
  const u8* record = Current();
  if (!record) return -1;
  const i32 w = PlayoffsRec_I32(record, PLAYOFFS_SERIES + 4 * PLAYOFF_SERIES_WORD_WINNER);
  return w == 0 || w == 1 ? w : -1;
}

// 0 without a record, but -1 when a record exists and no series is current; Playoffs_GetSeries
// turns both cases into null.
i32 Playoffs_GetCurrentSeriesIndex() { return Current() ? PlayoffsRec_I32(Current(), PLAYOFFS_CURRENT) : 0; }

PlayoffSeries* Playoffs_GetSeries(i32 index) {
  u8* record = Current();
  if (!record || index < 0 || index > CountOf(record) - 2 || index >= PLAYOFFS_MAX_SERIES) return nullptr;
  return PlayoffsRec_Series(record, index);
}

PlayoffSeries* Playoffs_GetCurrentSeries() { return Current() ? Playoffs_GetSeries(Playoffs_GetCurrentSeriesIndex()) : nullptr; }

u8* Playoffs_GetShownSeries() {
  PlayoffSeries* s = Playoffs_GetSeries(sShownSeries);
  return s ? reinterpret_cast<u8*>(s) : nullptr;
}
// Stored as given; Playoffs_GetShownSeries applies the range check and returns null for an index
// outside the bracket.
void Playoffs_SetShownSeriesIndex(i32 index) { sShownSeries = index; }

i32 Playoffs_GetSeriesTeam(const PlayoffSeries* series, i32 side) {
  return series ? Playoffs_SeedTeam(PlayoffsSeries_Seed(series, side)) : -1;
}
i32 Playoffs_GetSeriesUser(const PlayoffSeries* series, i32 side) {
  return series ? Playoffs_SeedUser(PlayoffsSeries_Seed(series, side)) : -1;
}

i32 Playoffs_CountSeriesWins(const PlayoffSeries* series, i32 side) { return series ? Wins(series, side) : 0; }

// Counts back from the latest game to the side's last loss: loss, win, win gives 2, and a loss in
// the latest game gives 0.
i32 Playoffs_GetSeriesStreak(const PlayoffSeries* series, i32 side) {
  if (!series) return -1;
  const i32 played = series->word[PLAYOFF_SERIES_WORD_PLAYED];
  i32 n = 0;
  for (i32 g = (played < PLAYOFF_SERIES_GAMES ? played : PLAYOFF_SERIES_GAMES) - 1; g >= 0; --g) {
    if (PlayoffsSeries_Runs(series, side, g) < PlayoffsSeries_Runs(series, 1 - (side & 1), g)) break;
    ++n;
  }
  return n;
}

i32 Playoffs_CountSeriesWon(i32 team) {
  u8* record = Current();
  if (!record) return 0;
  // During a season no series counts until the date mark is reached.
  if (Season_GetRecord() && !Franchise_HasReachedDateMark()) return 0;
  const i32 count = CountOf(record);
  i32 won = 0;
  for (i32 k = count - 2; k >= 0; --k) {
    if (k >= PLAYOFFS_MAX_SERIES) continue;
    const PlayoffSeries* s = PlayoffsRec_Series(record, k);
    const i32 w = s->word[PLAYOFF_SERIES_WORD_WINNER];
    // The winner is a side, so it is turned into a seed and then a team before the comparison.
    if ((w == 0 || w == 1) && Playoffs_SeedTeam(PlayoffsSeries_Seed(s, w)) == team) ++won;
  }
  return won;
}

int Playoffs_IsTeamInPlayoffs(i32 team) {
  const u8* record = Current();
  if (!record) return 0;
  for (i32 s = 0; s < CountOf(record) && s < PLAYOFFS_MAX_SEEDS; ++s)
    if (Playoffs_SeedTeam(s) == team) return 1;
  return 0;
}

// The -1 can mean that the team is not seeded or that its seed has no user;
// Playoffs_IsTeamInPlayoffs tells the two apart.
i32 Playoffs_GetSeededUserProfile(i32 team) {
  const u8* record = Current();
  if (!record) return -1;
  for (i32 s = 0; s < CountOf(record) && s < PLAYOFFS_MAX_SEEDS; ++s)
    if (Playoffs_SeedTeam(s) == team) return Playoffs_SeedUser(s);
  return -1;
}

int Playoffs_IsUserSeedTeam(i32 team) {
  const u8* record = Current();
  if (!record) return 0;
  for (i32 s = 0; s < CountOf(record) && s < PLAYOFFS_MAX_SEEDS; ++s)
    if (Playoffs_SeedTeam(s) == team && Playoffs_SeedUser(s) >= 0) return 1;
  return 0;
}

i32 Playoffs_GetSeriesKind() {
  const PlayoffSeries* s = Playoffs_GetCurrentSeries();
  if (!s) return 0;
  const i32 depth = s->word[PLAYOFF_SERIES_WORD_DEPTH];
  if (depth == 0) return 7;
  const char a = Playoffs_TeamLeague(Playoffs_GetSeriesTeam(s, 0));
  const char b = Playoffs_TeamLeague(Playoffs_GetSeriesTeam(s, 1));
  // Two teams of different leagues, or one whose league is unknown, give 3. Depth 2 uses codes 1
  // to 3, depth 1 adds 3 for codes 4 to 6, and the final is always 7: an all-'A' series at depth 1
  // gives 5.
  const i32 kind = a == 'N' && b == 'N' ? 1 : a == 'A' && b == 'A' ? 2 : 3;
  return depth == 1 ? kind + 3 : kind;
}

int Playoffs_IsPlayoffMode() { return Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_PLAYOFFS ? 1 : 0; }

int Playoffs_IsActive() {
  if (Playoffs_IsPlayoffMode()) return 1;
  // Inside a season the playoffs count as active only from the date mark on.
  return Season_GetRecord() && Franchise_HasReachedDateMark() ? 1 : 0;
}

i32 Playoffs_GetModeMainMenu() {
  // The order matters when several of these tests hold at once: the career menu wins over the
  // franchise menu, and that over the season menu.
  if (GMCareer_IsActive()) return SYM_GM_MainPost_Menu;
  if (Franchise_IsActive()) return SYM_Franchise_MainPost_Menu;
  if (Season_GetRecord()) return SYM_Season_MainPost_Menu;
  return SYM_Trny_Play_Menu;
}

i32 Playoffs_GetLadderMenu() {
  const i32 count = Playoffs_GetTeamCount();
  // Any count other than 2 or 4, including the 0 of no record, gets the third menu.
  return count == 2 ? SYM_Trny_Ladder1_Menu : count == 4 ? SYM_Trny_Ladder2_Menu : SYM_Trny_Ladder3_Menu;
}
