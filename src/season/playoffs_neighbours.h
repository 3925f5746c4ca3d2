// What the playoffs' series play asks of the roster moves (the owner's
// events are the season's, franchise/season_books.h).
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// Exchanges the roster status and lineup places of two players (with the
// flag, also the pitchers' rotation slots and role letters).
void Roster_SwapPlaces(PlayerRecord* a, PlayerRecord* b, int swapRoles);
// The player to send down when a player of the club must come up at the
// primary position (1-10); null when none.
PlayerRecord* Roster_FindDemotionCandidate(i32 club, i32 position);
