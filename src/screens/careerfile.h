// The career statistics files and the player card's rows. Every real
// player has one line per past season in "CAREERSTATSBATTING.car" and
// "CAREERSTATSPITCHER.car" of "STATS\CARSTATS.dir": the 12-byte statistics
// file header (the row count in its third word), then rows sorted by
// player id, one per season in season order, all fields little-endian.
// The card keeps one player's first 40 rows of each file.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

inline constexpr char CAREER_ARCHIVE[] = "STATS\\CARSTATS.dir";
inline constexpr char CAREER_BATTING_FILE[] = "CAREERSTATSBATTING.car";
inline constexpr char CAREER_PITCHING_FILE[] = "CAREERSTATSPITCHER.car";

inline constexpr u32 CAREER_HEADER_SIZE = 12;
inline constexpr u32 CAREER_COUNT_OFFSET = 8;
inline constexpr i32 CAREER_MAX_ROWS = 40;
inline constexpr i32 CAREER_CHUNK_ROWS = 200;  // rows read at a time

// Hitting row (28 bytes). Bytes 5, 17, 26 and 27 are kept, never read.
inline constexpr u32 CAREER_BATTING_ROW = 28;
enum CareerBattingOffset : u32 {
  CARB_ID = 0,          // i16 player id
  CARB_YEAR = 2,        // i16
  CARB_TEAM = 4,        // i8 0-42, other values a free agent
  CARB_GAMES = 6,       // i16
  CARB_AT_BATS = 8,     // i16
  CARB_RUNS = 10,       // i16
  CARB_HITS = 12,       // i16
  CARB_DOUBLES = 14,    // i8
  CARB_TRIPLES = 15,    // i8
  CARB_HOME_RUNS = 16,  // i8
  CARB_RBI = 18,        // i16
  CARB_WALKS = 20,      // i16
  CARB_STRIKEOUTS = 22, // i16
  CARB_STEALS = 24,     // i16
};

// Pitching row (24 bytes). Bytes 11, 22 and 23 are kept, never read.
inline constexpr u32 CAREER_PITCHING_ROW = 24;
enum CareerPitchingOffset : u32 {
  CARP_ID = 0,          // i16 player id
  CARP_YEAR = 2,         // i16
  CARP_TEAM = 4,        // i8
  CARP_WINS = 5,         // i8
  CARP_LOSSES = 6,       // i8
  CARP_GAMES = 7,        // i8
  CARP_COMPLETE = 8,     // i8
  CARP_SHUTOUTS = 9,     // i8
  CARP_SAVES = 10,       // i8
  CARP_OUTS = 12,        // i16 innings x 3
  CARP_HITS = 14,        // i16
  CARP_EARNED_RUNS = 16, // i16
  CARP_WALKS = 18,       // i16
  CARP_STRIKEOUTS = 20,  // i16
};

// A career file as the loader sees it: its size in bytes and a reader of
// length bytes at offset -> the bytes it really read (0..length).
using CareerFileRead = i32 (*)(void* context, void* dst, i32 offset, i32 length);
struct CareerFileSource {
  CareerFileRead read;
  void* context;
  u32 size;
};

// One player's rows of a file (row size 28 or 24) copied into table (room
// for CAREER_MAX_ROWS rows) -> their count. The header is not trusted: the
// rows scanned are min(its count, (size - 12) / row size). A binary search
// finds the first row whose id is not below the player's, then rows are
// copied forward until an id above his or 40 rows; a row below his id is
// skipped, so an unsorted file never gives another player's row.
i32 CareerFile_Load(const CareerFileSource& file, u32 rowSize, i16 playerId, u8* table);
// The same from the first row on, by reading every row before his (the
// reference the search is measured against).
i32 CareerFile_LoadLinear(const CareerFileSource& file, u32 rowSize, i16 playerId, u8* table);
// The rows of a file read since the counter was last cleared (tests).
i32 CareerFile_GetRowsRead();
void CareerFile_ClearRowsRead();

// Tests: the two files taken from memory instead of the disc's archive
// (both null: the disc again). The bytes stay the caller's.
void CareerFile_SetMemoryFiles(const u8* batting, u32 battingSize, const u8* pitching, u32 pitchingSize);

// --- The card's rows ---
void CareerCard_LoadBattingRows(const PlayerRecord* record);
void CareerCard_LoadPitchingRows(const PlayerRecord* record);
// 1 when the table's first row is the player's.
int CareerCard_HasBattingRows(const PlayerRecord* record);
int CareerCard_HasPitchingRows(const PlayerRecord* record);
i32 CareerCard_GetBattingRowCount();
i32 CareerCard_GetPitchingRowCount();
void CareerCard_ClearRows();  // both counts 0 (a player made in the game)
const u8* CareerCard_GetBattingRow(i32 row);
const u8* CareerCard_GetPitchingRow(i32 row);
// An item of the card player's n-th season: the file rows first, then his
// in-game season history. Averages are x 1000, the earned run average x 100.
i32 CareerCard_GetBattingItem(i32 item, i32 n);
i32 CareerCard_GetPitchingItem(i32 item, i32 n);
inline constexpr i32 CAREER_BATTING_ITEMS = 17;   // 16 is the year
inline constexpr i32 CAREER_PITCHING_ITEMS = 14;  // 13 is the year
