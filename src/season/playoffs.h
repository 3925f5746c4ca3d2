// The playoffs: one fixed-size record (`PlayoffsRecord`, 12112 bytes) with
// the seeded teams, a bracket of best-of-N series in heap order, the runs
// and pitchers of record of every game, and each seed's statistics of the
// series in progress. The same record serves the stand-alone playoffs (the
// game-mode block of the persistent image) and a season's postseason
// (inside the season record at byte 24844), so its layout is a storage
// format: little-endian, every stored reference a small number, never a
// host address.
#pragma once

#include "platform/types.h"
#include "season/series.h"

// ---- PlayoffsRecord layout ----
inline constexpr u32 PLAYOFFS_SIZE = 12112;
inline constexpr u32 PLAYOFFS_TEAM_COUNT = 0;      // i32: 2, 4 or 8
inline constexpr u32 PLAYOFFS_RESERVED = 4;        // i32: copied from the template, never read
inline constexpr u32 PLAYOFFS_FORMAT = 8;          // u32 format reference (below)
inline constexpr u32 PLAYOFFS_SEEDS = 12;          // 8 x PlayoffSeed entries (12 bytes)
inline constexpr u32 PLAYOFFS_SERIES = 108;        // 7 x PlayoffSeries (144 bytes), heap order
inline constexpr u32 PLAYOFFS_CURRENT = 1116;      // i32 current series index, -1 before the first
inline constexpr u32 PLAYOFFS_STARTED = 1120;      // i32 started flag
inline constexpr u32 PLAYOFFS_CURSOR = 1124;       // i32 seed whose team the roster screens show
inline constexpr u32 PLAYOFFS_AFTER_TROPHY = 1128; // u16 menu to open when the trophy screen is left
inline constexpr u32 PLAYOFFS_MVP_LINE = 1132;     // u32 cached series-MVP line reference, 0 none
inline constexpr u32 PLAYOFFS_STATS = 1136;        // 8 x statistics block (1372 bytes), one per seed
inline constexpr u32 PLAYOFFS_SEED_SIZE = 12;
inline constexpr u32 PLAYOFFS_SERIES_SIZE = 144;
inline constexpr i32 PLAYOFFS_MAX_SEEDS = 8;
inline constexpr i32 PLAYOFFS_MAX_SERIES = 7;
inline constexpr u32 PLAYOFFS_SEEDS_SIZE = PLAYOFFS_MAX_SEEDS * PLAYOFFS_SEED_SIZE;
static_assert(PLAYOFFS_SEEDS + PLAYOFFS_MAX_SEEDS * PLAYOFFS_SEED_SIZE == PLAYOFFS_SERIES);
static_assert(PLAYOFFS_SERIES + PLAYOFFS_MAX_SERIES * PLAYOFFS_SERIES_SIZE == PLAYOFFS_CURRENT);

// Seed entry (12 bytes): team 0-29, the user-profile index of the user who
// runs it (-1 the computer), and the place (a lower value is the better
// seed for home field).
inline constexpr u32 PLAYOFF_SEED_TEAM = 0;
inline constexpr u32 PLAYOFF_SEED_USER = 4;
inline constexpr u32 PLAYOFF_SEED_PLACE = 8;
struct PlayoffSeed {
  i32 team;
  i32 user;
  i32 place;
};
static_assert(sizeof(PlayoffSeed) == PLAYOFFS_SEED_SIZE);

// Series statistics block (1372 bytes): 9 i16 team totals, 25 player lines
// of 50 bytes from byte 20, a sort list of 25 u32 line indexes at 1272.
inline constexpr u32 SERIES_STATS_SIZE = 1372;
inline constexpr u32 SERIES_STATS_LINES = 20;
inline constexpr u32 SERIES_STATS_SORT = 1272;
inline constexpr u32 SERIES_STAT_LINE_SIZE = 50;
inline constexpr i32 SERIES_STAT_LINE_COUNT = 25;
inline constexpr u32 SERIES_STAT_NAME_SIZE = 18;
static_assert(SERIES_STATS_LINES + SERIES_STAT_LINE_COUNT * SERIES_STAT_LINE_SIZE + 2 == SERIES_STATS_SORT);
static_assert(SERIES_STATS_SORT + SERIES_STAT_LINE_COUNT * 4 == SERIES_STATS_SIZE);
static_assert(PLAYOFFS_STATS + PLAYOFFS_MAX_SEEDS * SERIES_STATS_SIZE == PLAYOFFS_SIZE);

// A playoff format: rounds, then the series length of rounds 1-3 (the last
// used one is the final's).
struct PlayoffFormat {
  i16 rounds;
  i16 length[3];
};
static_assert(sizeof(PlayoffFormat) == 8);

// The template a bracket is built from: team count, reserved word, format
// reference, and the eight seed entries in bracket order.
struct PlayoffTemplate {
  i32 teamCount;
  i32 reserved;
  u32 format;
  PlayoffSeed seeds[PLAYOFFS_MAX_SEEDS];
};

// ---- Formats ----
// A stored format reference is 1 + 16 x table (0: 2 teams, 1: 4, 2: 8) +
// row; 0 is none. The rules rows tie the team-count choice 0-2 to a table,
// its default row and its row count.
inline constexpr i32 PLAYOFFS_FORMAT_TABLES = 3;
u32 Playoffs_FormatReference(i32 table, i32 row);
// The row a reference names; null for 0 or a reference outside the tables.
const PlayoffFormat* Playoffs_GetFormat(u32 reference);
i32 Playoffs_GetFormatRowCount(i32 table);
i32 Playoffs_GetFormatDefaultRow(i32 table);
// The format used without a season record: 5-7-7 (the 8-team row 9).
u32 Playoffs_ConstantFormat();

// ---- Building and attaching ----
// Clears the record and builds the bracket from the template; the record
// becomes current.
void Playoffs_Build(u8* record, const PlayoffTemplate& templ);
// Places the seeds into the first-round series of the current record.
void Playoffs_SeedFirstRound();
// A season's postseason: 8 teams, the season's format row (the constant
// row without a season record), built, seeded and marked started.
void Playoffs_CreateFromSeason(u8* record, const PlayoffSeed seeds[PLAYOFFS_MAX_SEEDS]);
// Null when the record is fit to attach, else the reason naming the field.
const char* Playoffs_CheckRecord(const u8* record);
// Makes a loaded record current -> 1; a refused record attaches nothing
// -> 0 (its reason goes to the host's diagnostics). In game mode 3 the
// season record is let go, the career detached and the playoffs' main menu
// opened; deleted user profiles become 0.
int Playoffs_Attach(u8* record);
// Resolves the series (and first its feeders) -> the winning seed, -1 open.
i32 Playoffs_ResolveSeries(u8* record, i32 series);

// ---- Queries (no record: 0, or -1 where said) ----
i32 Playoffs_GetTeamCount();
// Winner side of the final, -1 while open or without a record.
i32 Playoffs_GetChampionSide();
i32 Playoffs_GetCurrentSeriesIndex();
// Series `index` of the current record, null outside 0..count-2.
PlayoffSeries* Playoffs_GetSeries(i32 index);
// The series the bracket screen shows (index 0 until it moves it).
u8* Playoffs_GetShownSeries();
void Playoffs_SetShownSeriesIndex(i32 index);
// Series the team has won (open series count for nobody; 0 while the
// regular season runs).
i32 Playoffs_CountSeriesWon(i32 team);
int Playoffs_IsTeamInPlayoffs(i32 team);
// 1 when a seed has the team and a user-profile index of 0 or more.
int Playoffs_IsUserSeedTeam(i32 team);
// The user profile of a team's seeded entry in the current playoffs; -1
// when none.
i32 Playoffs_GetSeededUserProfile(i32 team);
int Playoffs_IsPlayoffMode();
// 1 in playoff mode, or when a season is loaded and its regular season over.
int Playoffs_IsActive();
i32 Playoffs_GetModeMainMenu();
i32 Playoffs_GetLadderMenu();

// ---- Series play ----
// The seed at home (home 1) or visiting (home 0) in game `game` (from 0).
i32 Playoffs_GetGameSide(const PlayoffSeries* series, i32 game, i32 home);
// Fills the set-up record for the series' next game -> 1 when a side has a
// user, 0 when both are the computer's.
i32 Playoffs_SetUpSeriesGame(const PlayoffSeries* series);
// After a game, while its box score is present: pitchers of record and the
// series statistics. Runs before Playoffs_RecordGame.
void Playoffs_RecordGameStats();
// Records the game just finished (played 1) into the current series,
// resolves the bracket and rests both teams -> the menu to open next.
i32 Playoffs_RecordGame(int played);
// Rest and repairs of the team of game side 0/1 after a series game.
void Playoffs_TickTeamBetweenGames(i32 side);
// Simulates and records the current series' next game.
void Playoffs_SimulateSeriesGame();
// Keeps `menu` for after the trophy screen -> the trophy screen for a
// user-run winner of the current series, else 0.
i32 Playoffs_GetTrophyMenu(i32 menu);

// ---- Series statistics and the trophy pages ----
// Zeroes a seed's block (-1: all eight) and resets its sort list.
void Playoffs_ClearSeriesStats(i32 seed);
struct GameStatsTeam;
// Adds one game's lines of a box-score side to the seed's block.
void Playoffs_AddGameLines(i32 seed, const GameStatsTeam* side);
// The line of the player in the block whose first line is given (found, or
// the first empty one taken for him); null when all 25 are others'.
u8* Playoffs_FindOrAddStatLine(u8* firstLine, const struct PlayerRecord* player);
// Statistics block of a seed of the current record, null outside.
u8* Playoffs_GetStatsBlock(i32 seed);

// Statistic categories 0-38 and their kinds (0 i8, 1 i16, 2 rate).
inline constexpr i32 SERIES_STAT_CATEGORIES = 39;
inline constexpr i32 SERIES_STAT_MVP = 13;
inline constexpr i32 SERIES_STAT_ERA = 24;
i32 SeriesStat_GetKind(i32 category);
const char* SeriesStat_GetLabel(i32 category);
// Sorts the 25 line indexes of a sort list by the category.
void SeriesStat_SortBy(u32* sortList, const u8* firstLine, i32 category);
i32 SeriesStat_GetInt(const u8* line, i32 category);
f32 SeriesStat_GetFloat(const u8* line, i32 category);
void SeriesStat_GetValue(i32 kind, const u8* line, i32 category, i32* outInt, f32* outFloat);
i32 SeriesStat_GetTeamInt(const u8* block, i32 category);
f32 SeriesStat_GetTeamFloat(const u8* block, i32 category);
void SeriesStat_GetTeamValue(i32 kind, const u8* block, i32 category, i32* outInt, f32* outFloat);
i32 SeriesStat_CompareValues(i32 kind, i32 a, i32 b, f32 fa, f32 fb);
void SeriesStat_Format(i32 kind, char* out, i32 capacity, i32 value, f32 rate);
void SeriesStat_FormatRate(i32 kind, char* out, i32 capacity, f32 rate);
// The qualifiers: at-bats for the batting rates, whole innings for the
// pitching rates (the trophy screen sets 2 x games played and 5).
void SeriesStat_SetQualifiers(i32 atBats, i32 innings);
// Clears the cached series MVP (a new trophy screen).
void Playoffs_ClearSeriesMvp();

// The four trophy pages (0 "SERIES MVP", 1 "TEAM BATTING LEADERS", 2 "TEAM
// PITCHING LEADERS", 3 "KEY TEAM STATS") of a seed: positioned text into
// out (capacity bytes, always terminated) -> the length written.
inline constexpr i32 SERIES_PAGE_COUNT = 4;
i32 SeriesPage_Mvp(i32 page, i32 seed, char* out, i32 capacity);
i32 SeriesPage_Leaders(i32 page, i32 seed, char* out, i32 capacity);
i32 SeriesPage_TeamStats(i32 page, i32 seed, char* out, i32 capacity);
// The builder of a page index.
i32 SeriesPage_Build(i32 page, i32 seed, char* out, i32 capacity);
