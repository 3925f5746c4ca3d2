// The franchise and general-manager career operations that the league
// database calls.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// The attached general-manager career record (52116 bytes), null when no
// franchise career is attached. i32 at 43884 the user's team, i16 at 43896
// the current year.
u8* GMCareer_GetRecord();
inline constexpr u32 GMCAREER_USER_TEAM = 43884;
inline constexpr u32 GMCAREER_YEAR = 43896;
// Byte 13 of the career's season options: coaching on (nonzero).
inline constexpr u32 GMCAREER_COACHING_OPTION = 37335;
// 1 when a career record is attached and its career is not switched off.
int GMCareer_IsActive();
// Records the player in every active owner goal that asks for such a player.
void GMCareer_OnPlayerAcquired(PlayerRecord* record);
// A value as the user's scout sees it (unchanged when no scouting applies).
i32 Scout_EstimateForUser(i32 value, i32 age, i32 pitcher, const PlayerRecord* record);
// The overall as the user's scout sees it.
i32 Scout_GetScoutedOverall(const PlayerRecord* record);
// Reads "COACHDB.stats" of the open statistics archive.
void CoachDB_Load(int archive);
