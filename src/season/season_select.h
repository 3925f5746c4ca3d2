// What the team select asks of the season: the All-Star game's ballpark.
#pragma once

#include "platform/types.h"

// The All-Star game's ballpark (nationalHosts 1 when the National League
// hosts): 7 in the first franchise year (and outside a franchise), 22 in
// the second, afterwards a random park of the host league (0-15 National,
// 16-29 American).
i32 Season_PickAllStarBallpark(i32 nationalHosts);
