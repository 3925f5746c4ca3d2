// The franchise and general-manager career operations that the league
// database calls.
#pragma once

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/scout_estimate.h"
#include "platform/types.h"

struct PlayerRecord;

// Records the player in every active owner goal that asks for such a player
// (franchise/owner_goals.h).
void OwnerGoal_NoteAcquiredPlayer(PlayerRecord* player);
// Reads "COACHDB.stats" of the open statistics archive into the
// persistent image's coach block (franchise/staff.h).
void CoachDB_Load(int archive);
