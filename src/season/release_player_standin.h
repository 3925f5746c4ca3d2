// The user-side release of a player at a cost, until the releases and
// their costs exist.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The club pays the cost (with payroll), news 6 names the player with his
// old club, and he becomes a free agent.
void Roster_ReleasePlayer(PlayerRecord* player, f32 cost);
