// What the play-base logic asks of the fielders, the batter and the
// runners.
#pragma once

#include "platform/types.h"

struct Player;

// Sets the fielder's positioning mode (keeping the previous nonzero mode).
void Fielder_SetAlignment(Player* player, i32 mode);
// Puts field slots 2-8 on the spots of the defensive alignment and of the
// ballpark's outfield depth.
void Fielder_PlaceAtDefaultPositions();
// The runner's lead level (play/baserunner.h): steps off his base (2 on second at the start);
// less 2 after a second lead-off unless raw is set.
i32 BaseRunner_GetLeadLevel(const Player* runner, i32 raw);
