// What the team select asks of the season: the All-Star game's ballpark.
#pragma once

#include "platform/types.h"

// The All-Star game's ballpark of a league (1 the first league's parks
// 0-15, 0 the second's 16-29).
i32 Season_GetAllStarBallpark(i32 league);
