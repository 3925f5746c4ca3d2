// The statistics notes of the in-game player cards.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// Appends "value label" pieces of the player's fields (a 0-ended list of
// field ids) to out; with the mark, the first field is marked when he
// leads the league in it.
void StatTable_AppendLeaderStats(char* out, i32 capacity, const PlayerRecord* player, const i32* fields,
                                 i32 markFirst);
