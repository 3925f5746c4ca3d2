// What the team select asks of the season: the All-Star game's ballpark
// and the watch-game choice.
#pragma once

#include "platform/types.h"

// The All-Star game's ballpark (nationalHosts 1 when the National League
// hosts): 7 in the first franchise year (and outside a franchise), 22 in
// the second, afterwards a random park of the host league (0-15 National,
// 16-29 American).
i32 Season_PickAllStarBallpark(i32 nationalHosts);
// 1 when the season or playoff game menu chose to watch the game.
int Season_IsWatchGame();

// Test control of the watch-game stand-in (removed with it).
void Season_StandInSetWatchGame(int watch);
