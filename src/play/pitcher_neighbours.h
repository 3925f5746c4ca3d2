// What the pitcher and the computer pitcher ask of their neighbours that
// have no public header of their own yet: the fielder behaviours of the
// catching and wall states, the fielder task, leaving the field, the steal
// query,
// and the intercept choices.
#pragma once

#include "platform/types.h"

struct Player;

// The fielder behaviour after a catch that got away (action state 24) and
// at the wall (action state 13).
void Fielder_UpdateAfterCatch(Player* player);
void Fielder_UpdateAtWall(Player* player);
// The fielder's task byte (0-9); a change keeps the old one as previous.
void Fielder_SetTask(Player* player, u8 task);
// The leaving-the-field behaviour (action state 31).
void Player_LeaveField(Player* player);
// The first active runner (third, second, first) whose steal flag is set;
// null when none.
Player* BaseRunner_FindStealer();
