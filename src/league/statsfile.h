// The ".stats" tables of "STATS\STATS.dir": a 12-byte header, then records
// of one fixed size per table. Words 0 and 1 of the header are not read by
// the game; the league builder writes the record size and a version there.
#pragma once

#include "platform/types.h"

inline constexpr u32 STATS_FILE_HEADER_SIZE = 12;
inline constexpr u32 STATS_FILE_COUNT_OFFSET = 8;

inline constexpr const char STATS_ARCHIVE_PATH[] = "STATS\\STATS.dir";
inline constexpr const char STATS_PLAYER_ENTRY[] = "FullLeagueStats.stats";
inline constexpr const char STATS_TEAM_ENTRY[] = "TeamDB.stats";

// Capacities of the tables the loaders fill.
inline constexpr u32 STATS_MAX_PLAYERS = 1575;   // league sort list slots
inline constexpr u32 STATS_MAX_GAME_PLAYERS = 50;
inline constexpr u32 STATS_TEAM_COUNT = 30;       // the league's clubs, teams 0-29
// Rows of the team table: the clubs, then the All-Star sides 30 and 31, the
// legends team 32 and the special teams 33-42. A table holds the clubs and
// at most these rows; the persistent image keeps room for all of them.
inline constexpr u32 STATS_TEAM_TABLE_ROWS = 43;

// Checks a table's header against the entry's size and the table's
// capacity: the entry must hold at least the header, and exactly count
// records of recordSize after it, with count <= capacity. Returns null when
// the table fits, else the message the loader reports.
const char* StatsFile_Check(const u8* data, u32 size, u32 recordSize, u32 capacity);

inline u32 StatsFile_GetCount(const u8* header) { return ReadLE32(header + STATS_FILE_COUNT_OFFSET); }
