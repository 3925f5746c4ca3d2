// The franchise and general-manager career operations that the league
// database calls.
#pragma once

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "platform/types.h"

struct PlayerRecord;

// Records the player in every active owner goal that asks for such a player.
void GMCareer_OnPlayerAcquired(PlayerRecord* record);
// A value as the user's scout sees it (unchanged when no scouting applies).
i32 Scout_EstimateForUser(i32 value, i32 age, i32 pitcher, const PlayerRecord* record);
// The overall as the user's scout sees it.
i32 Scout_GetScoutedOverall(const PlayerRecord* record);
// Reads "COACHDB.stats" of the open statistics archive into the
// persistent image's coach block (franchise/staff.h).
void CoachDB_Load(int archive);
