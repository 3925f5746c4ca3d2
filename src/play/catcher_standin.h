// Test controls of the stand-ins the catcher and the walk-off call
// (catcher_fielder_standin.cpp; removed with them).
#pragma once

#include "platform/types.h"

// What the catch matcher answers next: motion 0 finds nothing.
void Fielder_StandInSetCatchMatch(i32 motion, i32 frames);
