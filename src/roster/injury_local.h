// What only the injury files share.
#pragma once

#include "league/playerrecord.h"

// The question's player and whether it came from a game the user played.
void Injury_SetPrompt(PlayerRecord* player, int fromPlayedGame);
// A hurt player handled without asking, by his injury days: below 10 the
// lineups and rotation rebuilt (or the roster fixed when too few are
// left), 10-29 the 15-day list, 30 or more the 60-day list from `date`.
void Injury_HandleAutomatically(PlayerRecord* player, const u8* date);
