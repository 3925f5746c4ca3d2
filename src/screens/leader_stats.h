// The statistics notes of the in-game player cards.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// Appends "- " and, for each field of a 0-ended list, "value label", with a
// "*" when the mark list (parallel, may be null) asks for it and the player
// leads his team in the field; entries apart by two blanks, then a line
// feed. An empty list appends only the line feed.
void StatTable_AppendLeaderStats(const PlayerRecord* player, const i32* fields, const i32* marks, char* out,
                                 i32 capacity);
