// Whether injuries happen (until the injury rules exist).
#pragma once

#include "platform/types.h"

// In game modes 2, 3 and 7 the game set-up's injuries setting; otherwise
// the season's "Injuries" option (0 without a season).
i32 Injury_IsEnabled();
