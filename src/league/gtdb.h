// The game team database (`GTDB`): working copies of the players of the two
// teams of a game. While a game runs the game view over these copies is the
// current view; when the game counts the copies are written back over the
// league records they came from, otherwise they are dropped.
//
// The block (16812 bytes, a static array owned by the player database):
// a StatsFileHeader whose count is the number of copies, 50 PlayerRecord
// slots, then 50 origin words. An origin word holds the league record's
// index in the league table + 1 (0: none), never a host address; the save
// chunk holds the origin's player id instead (0x80000000: none).
#pragma once

#include "league/playerrecord.h"

inline constexpr u32 GTDB_MAX_COPIES = 50;
inline constexpr u32 GTDB_SIZE = 16812;
inline constexpr u32 GTDB_ORIGINS_OFFSET = 16612;  // 12 + 50 x 332
inline constexpr i32 GTDB_SAVE_CHUNK = 3;           // in-game save chunk index
inline constexpr u32 GTDB_NO_ORIGIN_ID = 0x80000000u;

// Copy count 0 and an empty game view. Does nothing while an active
// situation game is set up.
void StatsDB_ClearGTDB();
// Adds a copy of a league record for a game side (0 visitors, 1 home) and
// returns it. A full block (50 copies) reports the fault and returns null.
PlayerRecord* StatsDB_AddToGTDB(i32 side, PlayerRecord* leagueRecord);
// Adds the active major-league players of team A (side 0) and team B
// (side 1; each only when its index is 0 or more) in league-view order, then
// points the game view at all copies and makes it current. Does nothing
// while the game view is current.
void StatsDB_BuildGTDB(i32 teamA, i32 teamB);
// The start of a game: restores the block from in-game save chunk 3 when a
// saved game is being resumed (then only points the view at the copies),
// else builds it for the two teams. Does nothing in an active situation game.
void StatsDB_InitGTDB(i32 teamA, i32 teamB);
// The chunk writer: null buffer -> the chunk's size (16812); with a buffer
// also fills it with the block, origins turned into player ids.
u32 Stats_GTDB_Save(u8* buffer);
// Puts a saved chunk back into the block: ids become league records again
// (an id no league player has becomes "no origin"). A chunk of the wrong
// size or whose count is above 50 is refused: 0, nothing changed; else 1.
int StatsDB_RestoreGTDB(const u8* chunk, u32 size);
// The end of a game: with commit, every copy with a known origin gets game
// side 0 and is written over its origin (copies whose origin is unknown are
// skipped); then the league view is current. Does nothing unless the game
// view is current, or in an active situation game.
void StatsDB_EndGTDB(int commit);
// The league record a copy was made from; null for a record that is not a
// copy in use, or whose origin is unknown.
PlayerRecord* StatsDB_GetGTDBOrigin(const PlayerRecord* copy);
// The copy made from a league record, null when there is none.
PlayerRecord* StatsDB_FindGTDBCopy(const PlayerRecord* leagueRecord);
// The origin of the copy whose origin has the record's player id; null when
// none.
PlayerRecord* StatsDB_FindOriginById(const PlayerRecord* record);
// The n-th (0-based) record of the current view on that game side, on the
// major-league roster and not on the disabled list; null when fewer.
PlayerRecord* StatsDB_GetNthGamePlayer(i32 side, i32 n);
// Number of copies in the block.
u32 StatsDB_GetGTDBCount();
