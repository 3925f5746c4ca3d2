// New players: an existing player record turned into a freshly generated
// player in place.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// Regenerates the player in place (a minor leaguer with the flag; a new
// name with the name flag).
void PlayerGen_NewPlayer(PlayerRecord* player, int minorLeague, int nameFlag);
