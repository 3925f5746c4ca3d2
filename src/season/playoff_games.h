// The games of a playoff series as the loading screens list them: which
// seed is at home in each game.
#pragma once

#include "platform/types.h"

struct PlayoffSeries;

// The seed index that is at home (home 1) or visiting (home 0) in the
// series' game (from 0).
i32 Playoffs_GetGameSide(const PlayoffSeries* series, i32 game, i32 home);

// Test control of the stand-in (removed with it): bit g set puts side 1 of
// the series at home in game g; 0 (the start) keeps side 0 at home.
void Playoffs_StandInSetHomeSides(u32 sideOneAtHomeMask);
