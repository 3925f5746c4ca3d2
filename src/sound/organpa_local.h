// What the organ's files share among themselves.
#pragma once

#include "sound/organpa.h"

struct Player;

OrganPAState& OrganPA_State();
// The player's name clip of a name use from his side's spoken-name table,
// -1 when he has none.
i16 OrganPA_NameClipOf(const Player* player, i32 use);
