// User profiles: the user block loaded from "UserRecords.stats" and saved
// with the settings, the built-in "NO USER" and "CPU" records, creating,
// deleting and stepping profiles, the selected profile, the user fields the
// list views show and sort by, and the achievement records.
//
// A profile index is 1..N for a record of the file, 0 or -2 for the
// built-in "NO USER" record and -1 for the built-in "CPU" record. Records
// are handed out as their 596 bytes (layout in screens/userblock.h).
#pragma once

#include "league/statsdb.h"
#include "platform/types.h"
#include "screens/userblock.h"

struct PlayerRecord;

// ---- Loading and the save block ----
// Start-up load from the open statistics archive: reads "UserRecords.stats"
// and builds the block (UserRec_LoadImage).
void UserRec_Load(int archive);
// Builds the block from a file image in memory: a header whose count is
// not 1-10 or does not fit the size is refused with a message and the block
// gets 10 free records instead. Clears the ring, index, counters and the
// profile state, checks the records (UserRec_ValidateBlock) and fills the
// sort list. 1 when the image was taken, 0 when it was refused.
int UserRec_LoadImage(const u8* data, u32 size);
// Checks the block in place, as after a restore of its saved part: ids,
// names, achievement levels and teams, index entries; the log sequence
// continues above the restored games and writing resumes after the newest
// one. Returns the number of values mended.
i32 UserRec_ValidateBlock();
// The saved part (the first record and everything after it) and its size,
// 596 N + 8448 + 136 N; size may be null.
u8* UserRec_GetSaveBlock(u32* size);
u32 UserRec_GetSaveSize();
// N, the number of records of the file (0 before a load).
i32 UserRec_GetCount();

// ---- Records by profile index ----
// 0 and -2 "NO USER", -1 "CPU", 1..N the record; anything else null.
u8* Profile_GetUser(i32 index);
// The index's PitchCounterSet bytes by the same rules.
u8* Profile_GetPitchCounters(i32 index);
// The index when it names a record in use (not 0, not a free slot), else
// 0; -1 stays -1.
i32 Profile_ValidateIndex(i32 index);
// Records whose id, read signed, is above 0.
i32 Profile_CountUsers();
// Takes the first free slot: a clean record with its id set (the caller
// writes the name), with the slot's counters and logs cleared; null when
// the file is full.
u8* Profile_CreateUser();
// Frees the record's slot, clears its counters and logs, and takes it off
// the pregame sides that named it.
void Profile_DeleteUser(u8* record);
// The next index from `index` in the direction of delta (+1, -1), wrapping
// within 0-10 (-1-10 when the computer is allowed); 0 and -1 are stops of
// the cycle; free slots and indices above N are passed.
i32 Profile_StepUser(i32 index, i32 delta, i32 allowComputer);
// The same, also passing indices held in `excluded` (0 and -1 may repeat).
i32 Profile_StepUserExcluding(i32 index, i32 delta, const i32* excluded, i32 count, i32 allowComputer);
// Creates "USER0" and selects it when none of the indices 1-9 is in use.
void Profile_EnsureDefaultUser();

// The profile the screens show (0 at start-up).
u8* Profile_GetSelectedUser();
i32 Profile_GetSelectedIndex();
void Profile_SetSelectedIndex(i32 index);
// The profile whose name is being changed or that is to be deleted.
i32 Profile_GetTargetIndex();
void Profile_SetTargetIndex(i32 index);

// ---- A record's values ----
// The name (null for a null record).
const char* UserRec_GetName(const u8* record);
// Wins among the last 10 results; the current streak (+n won, -n lost,
// at most min(32, wins + losses) results, 0 without games).
i32 UserRec_GetLastTenWins(const u8* record);
i32 UserRec_GetStreak(const u8* record);

// ---- The user fields 321-371 as the list views read them ----
i32 UserRec_GetIntField(const void* record, i32 field);
f32 UserRec_GetFloatField(const void* record, i32 field);
// The text fields (321 the name, 367-370 the tendency texts); "" otherwise.
const char* UserRec_GetTextField(const void* record, i32 field);
// 1 for every field below 321 and every user field but the real ones.
int UserRec_IsIntegerField(i32 field);
// Reorder the user view: largest first (names Z to A) or smallest first.
void UserRec_SortDescending(i32 field);
void UserRec_SortAscending(i32 field);
// The next record of the user view after `previous` (null: from the first)
// that passes the query's term 322 (1 free slots, 2 records neither 0 nor
// free, 3 records not free; other values pass), skip matches passed over.
u8* UserRec_NextMatch(const u8* previous, const StatQuery* query, i32 skip);

// ---- Achievement records (the trophy room's) ----
// A single-game mark of a player (kinds 25-33) or of his team (34-42),
// reported by the box score at level 1-3; acts only with the counting flag.
void UserRec_RecordPlayerAward(i32 kind, i32 level, const PlayerRecord* player, i32 counting);
void UserRec_RecordPlayerMark(i32 kind, i32 level, const PlayerRecord* player, i32 counting);
// A season award (kinds 0-8) won by the player; a team mark (9-24).
void UserRec_RecordSeasonAward(i32 kind, i32 level, const PlayerRecord* player);
void UserRec_RecordTeamMark(i32 kind, i32 level, i32 team);
// The profile index of a game side; of the user running a team (-1 none).
i32 UserRec_GetSideUser(i32 side);
i32 UserRec_GetTeamUser(i32 team);
// The low byte of a kind's level; its player name (null for team kinds).
i32 UserRec_GetAchievementLevel(const u8* record, i32 kind);
const char* UserRec_GetAchievementName(const u8* record, i32 kind);
