// The injury table ("INJURIES.stats"): one 88-byte record a kind of injury,
// its name text first.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

inline constexpr u32 INJURY_RECORD_SIZE = 88;
inline constexpr u32 INJURY_NAME_BYTES = 28;  // zero-terminated text at byte 0

// The injury record of the player's current injury (row byte 206); null
// when there is none or no table is loaded.
const u8* Injury_GetRecordOfPlayer(const PlayerRecord* player);

// 1 when the player has injury days left, after telling the user "%s is
// injured and may not be put in the game."; 0 when he may play.
i32 Injury_CheckPlayerUsable(const PlayerRecord* player);
// The injury prompt of a user's injured player (disabled list for 15 or 60
// days).
void Franchise_SelfManageInjury_Dialog(const PlayerRecord* player);
// Of the team's hurt position players on the major roster and off the
// disabled list, the one with the most injury days (first of equals). When
// there is none the view is sorted by the roster byte and the roster checked
// and fixed (no ask): null.
PlayerRecord* Injury_FindLongestHurtHitter(i32 team);
// The number of injury kinds (records of "INJURIES.stats"); at least 1.
i32 Injury_GetKindCount();

// One step of loading "INJURIES.stats" from the open statistics archive:
// -> the next step, 0 when finished.
i32 Injury_LoadTableStep(int archive, i32 step);

// The injury roll of a simulated batter before he comes up (divisor 5, or
// more for a steadier player in a franchise).
void Injury_SimRoll(PlayerRecord* batter, i32 side, f32 divisor);
// Calls of the roll so far (tests of the stand-in's callers).
i32 Injury_SimRollCallCount();
