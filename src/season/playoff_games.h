// The games of a playoff series as the loading screens list them: which
// seed is at home in each game.
#pragma once

#include "platform/types.h"

struct PlayoffSeries;

// The seed index that is at home (home 1) or visiting (home 0) in the
// series' game (from 0); -1 without a series.
i32 Playoffs_GetGameSide(const PlayoffSeries* series, i32 game, i32 home);
