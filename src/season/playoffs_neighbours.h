// What the playoffs' series play asks of the roster moves and of the
// general manager's career.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// Exchanges the roster status and lineup places of two players (with the
// flag, also the pitchers' rotation slots and role letters).
void Roster_SwapPlaces(PlayerRecord* a, PlayerRecord* b, int swapRoles);
// The player to send down when a player of the club must come up at the
// primary position (1-10); null when none.
PlayerRecord* Roster_FindDemotionCandidate(i32 club, i32 position);
// An owner event of the career (27 the user's team won a playoff game, 28
// it lost one and the series goes on); nothing without an active career.
void GMCareer_OnOwnerEvent(i32 event, const char* text);
