// What the list views read of the other pages' own lists (their row counts
// and items); the save list is save/saveflow.h, the season's news and games
// season/season.h and season/schedule.h.
#pragma once

#include "platform/types.h"

// The award contenders page's award index (0-21) and league (0 National,
// 1 American): season/season_summary_screens.h.
i32 Info_GetAwardCursor();
i32 Info_GetAwardsLeague();
