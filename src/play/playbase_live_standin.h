// Test controls of the live-play roles' stand-ins
// (playbase_live_neighbours_standin.cpp; removed with them).
#pragma once

#include "platform/types.h"

void PlayBaseLive_StandInReset();
// Fielder_CoverBeatsRunner's answer for base 1-4 (-1: by the coverer).
void PlayBaseLive_StandInSetCoverBeats(i32 base, i32 beats);
