// What only the league database's own files share.
#pragma once

#include "league/statsdb.h"

inline constexpr u32 STATS_LEAGUE_SORT_LIST_SIZE = 6300;  // 1575 slots
inline constexpr u32 STATS_GAME_SORT_LIST_SIZE = 200;     // 50 slots
inline constexpr u32 GTDB_BLOCK_SIZE = 16812;             // header, 50 records, 50 origins

// The StatsDB state: cleared by StatsDB_Init; never saved (the block it
// points at is in the persistent image).
struct StatsDBState {
  StatsView league;
  StatsView game;
  StatsView* current;
  u32 blockSize;
  u8* block;
  u8* history;
  StatField sortField;
  const FieldDescriptor* sortDescriptor;
  StatField accessorField;
  i32 oldestHistoryYear;
};
extern StatsDBState gStatsDB;

// The game team block the game view looks at.
u8* StatsDB_GetGTDBBlock();
// Records of a view's table, by index.
PlayerRecord* StatsDB_ViewRecord(const StatsView* view, u32 index);
// The league table's records were replaced or written: the best values a
// game keeps for its ranks are taken again (rank_cache.cpp).
void StatsDB_NoteLeagueChanged();
// A rank up to cap (at most 6) from the best values kept while the game
// view is current; false (nothing read) otherwise.
bool StatsDB_CachedLeagueRankUpTo(const PlayerRecord* record, StatField id, int league, i32 cap, i32* rank);
// Rating ranges of the league (rating accessors); rebuilt by every load.
void StatsDB_ComputeRatingRanges();
// The box-score line of a player for a side, null when he has none.
struct GamePlayerLine;
GamePlayerLine* GStats_FindPlayerLine(i32 side, const PlayerRecord* record);
// The newest entry of a player's history chain, 0 when none.
i32 StatsDB_GetNewestHistoryIndex(const PlayerRecord* record);
// The season year of a history entry (its low 12 bits).
i32 StatsDB_GetHistoryYear(i32 index);
// Sort direction step counters, kept between sorts.
extern u32 gStatsSortSteps[2];

// Clears the state, allocates both sort lists and points the game view at
// the game team block (the first half of StatsDB_Init).
void StatsDB_ResetState();
// Back to program start: the next load is a first load again (tests only).
void StatsDB_ForgetForTests();
// Loads the player table of `size` bytes after checking its header (12
// bytes); `read` fills the destination with the whole entry.
void StatsDB_LoadLeagueChecked(u32 size, const u8* header, bool (*read)(u8* dst, void* user), void* user);
