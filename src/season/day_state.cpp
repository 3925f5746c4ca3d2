#include "season/day_state.h"

SeasonDayState gSeasonDay = {};

i32 Season_GetLineupVariantDH() { return static_cast<i32>(gSeasonDay.lineupVariantSelector / 2); }
i32 Season_GetLineupVariantRHP() { return static_cast<i32>(gSeasonDay.lineupVariantSelector & 1u); }
