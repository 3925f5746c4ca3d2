// User profiles and user achievement records: what the box score calls.
#pragma once

#include "league/statsdb.h"
#include "platform/types.h"

struct PlayerRecord;

inline constexpr u32 USER_RECORD_SIZE = 596;
// UserRecord fields the box score adds to: i16 home runs, runs, wins,
// losses, hits, at-bats; u32 recent results (newest game in bit 0, 1 = win).
inline constexpr u32 USER_HOME_RUNS = 14, USER_RUNS = 16, USER_WINS = 18, USER_LOSSES = 20, USER_HITS = 22,
                     USER_AT_BATS = 24, USER_RECENT_RESULTS = 32;

// 0 and -2: a built-in default record; -1 a second built-in record; 1 to the
// number of stored users: that user's record; any other index null.
u8* Profile_GetUser(i32 user);
// The selected profile's record (the profile screens choose it).
u8* Profile_GetSelectedUser();
// Copies both box-score blocks' pitch logs into the two users' profiles
// (nothing when both indexes are below 1).
void Profile_CollectPitchLogs(i32 user0, i32 user1);
// A player's game count (kinds 25-33) or his team's game total (34-42)
// reached the value of a place 1-3; acts only with the check flag set.
void UserRec_RecordPlayerAward(i32 kind, i32 place, const PlayerRecord* player, i32 check);
void UserRec_RecordPlayerMark(i32 kind, i32 place, const PlayerRecord* player, i32 check);

// The user records as the list views read them: the next record after
// previous (null: from the first) that passes the query's user term (322),
// skip matches passed over; the number of users; the two sorts; a field as
// an integer or a real, and whether it reads as an integer.
u8* UserRec_NextMatch(const u8* previous, const StatQuery* query, i32 skip);
i32 UserRec_GetCount();
void UserRec_SortAscending(i32 field);
void UserRec_SortDescending(i32 field);
i32 UserRec_GetIntField(const void* record, i32 field);
f32 UserRec_GetFloatField(const void* record, i32 field);
int UserRec_IsIntegerField(i32 field);

// The next profile index from `user` in the direction of delta (+1, -1),
// wrapping within 0-10 (-1-10 when the computer is allowed); 0 ("no user")
// and -1 are stops of the cycle, indices without a stored user are passed.
i32 Profile_StepUser(i32 user, i32 delta, i32 allowComputer);

// Test controls of the stand-ins (removed with them): zeroes every record
// and selects the default one; selects a profile index.
void Profile_StandInReset();
void Profile_StandInSelectUser(i32 user);
