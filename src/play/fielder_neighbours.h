// What the fielders ask of the base runners and of leaving the field.
#pragma once

#include "platform/types.h"

struct Player;

// Active runners in slots 10-12.
i32 BaseRunner_CountRunners();
int BaseRunner_AreBasesEmpty();
// Slots 12 down to 9 holding a player not out (the batter only while the
// batter-runner is live).
i32 BaseRunner_CountLiveRunners();
// From slot 12 down to 10 the first runner not out with progress below 4
// (at most 3 with beforeThird); the batter (slot 9) when none.
Player* BaseRunner_FindLeadRunnerBefore(i32 beforeThird);
// The walk-off of a defender in action state 31.
void Player_LeaveField(Player* player);
