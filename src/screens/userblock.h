// The user block's stored layouts: the "UserRecords.stats" file, the
// 596-byte UserRecord with its achievement entries, and the pitch-log ring,
// log index and pitch counters that follow the file image in memory. The
// block's saved part (the records and everything after them) goes to the
// memory card whole, so every layout here is a file format: little-endian,
// read and written field by field at these offsets; the structs only pin
// the offsets and are never laid over the bytes.
#pragma once

#include <cstddef>

#include "platform/types.h"

// ---- "UserRecords.stats": the league's 12-byte header (three u32 words,
// the third the record count N) and N records.
inline constexpr u32 USER_FILE_HEADER_SIZE = 12;
inline constexpr u32 USER_FILE_COUNT_WORD = 8;  // byte offset of N
inline constexpr i32 USER_MAX_RECORDS = 10;     // the screens cycle 1-10
inline constexpr const char* USER_RECORDS_ENTRY = "UserRecords.stats";

// ---- UserRecord (596 bytes) ----
inline constexpr u32 USER_RECORD_SIZE = 596;
inline constexpr u32 USER_NAME_SIZE = 12;  // zero-terminated, 11 characters at most
// Record ids: a profile in use holds its index + 1 (its profile index).
inline constexpr u16 USER_ID_NONE = 0;       // the built-in "NO USER" record
inline constexpr u16 USER_ID_FREE = 0xFFFE;  // a slot never used or deleted
inline constexpr u16 USER_ID_CPU = 0xFFFF;   // the built-in "CPU" record

// Field offsets: u16 id, char[12] name, i16 home runs, runs, wins, losses,
// hits, at-bats, 6 unused bytes, u32 recent results (newest game in bit 0,
// 1 = win), then the four tables of achievement entries.
inline constexpr u32 USER_ID = 0, USER_NAME = 2, USER_HOME_RUNS = 14, USER_RUNS = 16, USER_WINS = 18,
                     USER_LOSSES = 20, USER_HITS = 22, USER_AT_BATS = 24, USER_UNUSED = 26, USER_RECENT_RESULTS = 32,
                     USER_SEASON_AWARDS = 36,   // 9 player entries: season awards (kinds 0-8)
                     USER_TEAM_MARKS = 216,     // 16 team entries: season and career marks (kinds 9-24)
                     USER_GAME_MARKS = 344,     // 9 player entries: single-game marks (kinds 25-33)
                     USER_TEAM_GAME_MARKS = 524;  // 9 team entries: team single-game marks (kinds 34-42)

// A player's achievement entry (20 bytes): i16 level (0 not earned), the
// player's short name, i16 team index, u32 date ((year mod 100) x 10000 +
// day x 100 + month).
struct UserPlayerAchievement {
  i16 level;
  char name[12];
  i16 team;
  u32 date;
};
inline constexpr u32 USER_PLAYER_ACHIEVEMENT_SIZE = 20;
inline constexpr u32 ACH_LEVEL = 0, ACH_PLAYER_NAME = 2, ACH_PLAYER_TEAM = 14, ACH_PLAYER_DATE = 16;
static_assert(sizeof(UserPlayerAchievement) == USER_PLAYER_ACHIEVEMENT_SIZE);
static_assert(offsetof(UserPlayerAchievement, name) == ACH_PLAYER_NAME &&
              offsetof(UserPlayerAchievement, team) == ACH_PLAYER_TEAM &&
              offsetof(UserPlayerAchievement, date) == ACH_PLAYER_DATE);

// A team's achievement entry (8 bytes): i16 level, i16 team index, u32 date.
struct UserTeamAchievement {
  i16 level;
  i16 team;
  u32 date;
};
inline constexpr u32 USER_TEAM_ACHIEVEMENT_SIZE = 8;
inline constexpr u32 ACH_TEAM_TEAM = 2, ACH_TEAM_DATE = 4;
static_assert(sizeof(UserTeamAchievement) == USER_TEAM_ACHIEVEMENT_SIZE);
static_assert(offsetof(UserTeamAchievement, team) == ACH_TEAM_TEAM &&
              offsetof(UserTeamAchievement, date) == ACH_TEAM_DATE);

struct UserRecord {
  u16 id;
  char name[12];
  i16 homeRuns;
  i16 runs;
  i16 wins;
  i16 losses;
  i16 hits;
  i16 atBats;
  u8 unused[6];
  u32 recentResults;
  UserPlayerAchievement seasonAwards[9];
  UserTeamAchievement teamMarks[16];
  UserPlayerAchievement gameMarks[9];
  UserTeamAchievement teamGameMarks[9];
};
static_assert(sizeof(UserRecord) == USER_RECORD_SIZE);
static_assert(offsetof(UserRecord, name) == USER_NAME && offsetof(UserRecord, homeRuns) == USER_HOME_RUNS &&
              offsetof(UserRecord, runs) == USER_RUNS && offsetof(UserRecord, wins) == USER_WINS &&
              offsetof(UserRecord, losses) == USER_LOSSES && offsetof(UserRecord, hits) == USER_HITS &&
              offsetof(UserRecord, atBats) == USER_AT_BATS && offsetof(UserRecord, unused) == USER_UNUSED &&
              offsetof(UserRecord, recentResults) == USER_RECENT_RESULTS &&
              offsetof(UserRecord, seasonAwards) == USER_SEASON_AWARDS &&
              offsetof(UserRecord, teamMarks) == USER_TEAM_MARKS &&
              offsetof(UserRecord, gameMarks) == USER_GAME_MARKS &&
              offsetof(UserRecord, teamGameMarks) == USER_TEAM_GAME_MARKS);

// ---- PitchLogEntry (16 bits): one plate appearance of a logged game ----
// bit 0 the side (0 visitor, 1 home) whose pitcher threw; bits 1-4 the
// pitch kind & 15; bits 5-9 the zone 0-24 (row x 5 + column, row 0 high,
// column 0 inside); bits 10-14 the result code; bit 15 zero.
struct PitchLogEntry {
  u16 bits;
};
static_assert(sizeof(PitchLogEntry) == 2);
inline constexpr u32 PITCH_LOG_ENTRY_SIZE = 2;
inline constexpr i32 PITCH_LOG_ZONES = 25;
inline constexpr i32 PITCH_LOG_MAX_PER_SIDE = 127;  // a box-score side's log

inline u16 PitchLog_Make(i32 side, i32 kind, i32 zone, i32 result) {
  return static_cast<u16>((side & 1) | ((kind & 15) << 1) | ((zone & 31) << 5) | ((result & 31) << 10));
}
inline i32 PitchLog_GetSide(u16 e) { return e & 1; }
inline i32 PitchLog_GetKind(u16 e) { return (e >> 1) & 15; }
inline i32 PitchLog_GetZone(u16 e) { return (e >> 5) & 31; }
inline i32 PitchLog_GetResult(u16 e) { return (e >> 10) & 31; }

// Result codes: 1-12 outs; 13-14 neither; 15 walk, 16 hit by pitch, 17
// reached another way (not at-bats); 18-21 single to home run; 0 ends a log.
inline constexpr i32 PITCH_RESULT_END = 0, PITCH_RESULT_WALK = 15, PITCH_RESULT_REACHED = 17,
                     PITCH_RESULT_SINGLE = 18, PITCH_RESULT_HOME_RUN = 21;

// ---- The pitch-log ring: 8192 bytes of entries; a game's entries (the
// home side's log, then the visitor's) always lie together. A position in
// the index is the entry's index in the ring + 1, so 0 stays "empty".
inline constexpr u32 PITCH_LOG_RING_SIZE = 8192;
inline constexpr u32 PITCH_LOG_RING_ENTRIES = PITCH_LOG_RING_SIZE / PITCH_LOG_ENTRY_SIZE;  // 4096
// An index entry's range never covers more than two full box-score logs.
inline constexpr u32 PITCH_LOG_MAX_GAME_ENTRIES = 2 * PITCH_LOG_MAX_PER_SIDE;  // 254

// ---- PitchLogIndexEntry (16 bytes; 16 of them, one per logged game) ----
struct PitchLogIndexEntry {
  u16 homeUser;     // profile index of side 1, low 16 bits (0xFFFF "CPU")
  u16 visitorUser;  // profile index of side 0
  u32 sequence;     // higher is newer
  u32 first;        // position of the game's first entry; 0 = empty entry
  u32 last;         // position of the game's last entry
};
inline constexpr u32 PITCH_LOG_INDEX_ENTRY_SIZE = 16;
inline constexpr i32 PITCH_LOG_INDEX_COUNT = 16;
inline constexpr u32 PITCH_LOG_INDEX_SIZE = PITCH_LOG_INDEX_ENTRY_SIZE * PITCH_LOG_INDEX_COUNT;  // 256
inline constexpr u32 PLI_HOME_USER = 0, PLI_VISITOR_USER = 2, PLI_SEQUENCE = 4, PLI_FIRST = 8, PLI_LAST = 12;
static_assert(sizeof(PitchLogIndexEntry) == PITCH_LOG_INDEX_ENTRY_SIZE);
static_assert(offsetof(PitchLogIndexEntry, visitorUser) == PLI_VISITOR_USER &&
              offsetof(PitchLogIndexEntry, sequence) == PLI_SEQUENCE &&
              offsetof(PitchLogIndexEntry, first) == PLI_FIRST && offsetof(PitchLogIndexEntry, last) == PLI_LAST);

// ---- PitchCounterSet (136 bytes; one per record, one each for the
// built-in records): four arrays of 17 i16 by pitch kind 0-16.
inline constexpr i32 PITCH_KIND_COUNT = 17;
enum PitchCounterArray : i32 {
  PITCH_COUNTERS_BAT_OUTSIDE = 0,    // pitches outside the zone the profile's batters saw
  PITCH_COUNTERS_BAT_SWUNG = 1,      // of those, the ones they swung at
  PITCH_COUNTERS_PITCH_OUTSIDE = 2,  // pitches outside the zone the profile's pitchers threw
  PITCH_COUNTERS_PITCH_SWUNG = 3,    // of those, the ones the opposing batters swung at
};
struct PitchCounterSet {
  i16 counts[4][PITCH_KIND_COUNT];
};
inline constexpr u32 PITCH_COUNTER_SET_SIZE = 136;
static_assert(sizeof(PitchCounterSet) == PITCH_COUNTER_SET_SIZE);
// Byte offset of one counter in a set.
inline constexpr u32 PitchCounters_Offset(i32 array, i32 kind) {
  return static_cast<u32>(array * PITCH_KIND_COUNT + kind) * 2u;
}

// ---- The user block: the file image (12 + 596 N), the ring, the index
// and N counter sets. The saved part starts at the first record.
inline constexpr u32 USER_BLOCK_WORK_SIZE = PITCH_LOG_RING_SIZE + PITCH_LOG_INDEX_SIZE;  // 8448
static_assert(USER_BLOCK_WORK_SIZE == 8448);
inline constexpr u32 UserBlock_FileSize(u32 n) { return USER_FILE_HEADER_SIZE + USER_RECORD_SIZE * n; }
inline constexpr u32 UserBlock_SaveSize(u32 n) {
  return USER_RECORD_SIZE * n + USER_BLOCK_WORK_SIZE + PITCH_COUNTER_SET_SIZE * n;
}
inline constexpr u32 UserBlock_RingOffset(u32 n) { return UserBlock_FileSize(n); }
inline constexpr u32 UserBlock_IndexOffset(u32 n) { return UserBlock_FileSize(n) + PITCH_LOG_RING_SIZE; }
inline constexpr u32 UserBlock_CountersOffset(u32 n) { return UserBlock_FileSize(n) + USER_BLOCK_WORK_SIZE; }
inline constexpr u32 USER_BLOCK_MAX_SIZE = USER_FILE_HEADER_SIZE + UserBlock_SaveSize(USER_MAX_RECORDS);
static_assert(UserBlock_FileSize(10) == 5972 && UserBlock_SaveSize(10) == 15768);

// One stored field of the saved part, for reports that name what differs:
// the record kind, the field and its offset within its record.
struct UserBlockField {
  const char* record;
  const char* field;
  u32 offset;
  u32 width;
};
// Describes the byte at `offset` of the saved part of a block of n records:
// the record kind, its index and the field; false outside the part.
bool UserBlock_DescribeOffset(u32 n, u32 offset, UserBlockField* field, i32* recordIndex);
