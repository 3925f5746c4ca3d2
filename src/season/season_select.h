// What the team select asks of the season: the All-Star game's ballpark
// and the watch-game choice.
#pragma once

#include "platform/types.h"

// The All-Star game's ballpark of a league (1 the first league's parks
// 0-15, 0 the second's 16-29).
i32 Season_GetAllStarBallpark(i32 league);
// 1 when the season or playoff game menu chose to watch the game.
int Season_IsWatchGame();

// Test control of the stand-in (removed with it).
void Season_StandInSetWatchGame(int watch);
