// What the play-base logic asks of the fielders, the batter and the
// runners; stand-ins answer until their owners exist
// (playbase_neighbours_standin.cpp).
#pragma once

#include "platform/types.h"

struct Player;

// Sets the fielder's positioning mode (keeping the previous nonzero mode).
void Fielder_SetAlignment(Player* player, i32 mode);
// The runner's lead level: steps off his base (2 on second at the start);
// less 2 after a second lead-off unless raw is set.
i32 BaseRunner_GetLeadLevel(const Player* runner, i32 raw);

// Test controls of the stand-ins above (removed with them).
void BaseRunner_StandInSetLeadLevel(const Player* runner, i32 level);
void PlayBase_StandInReset();
