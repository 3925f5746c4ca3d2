// Test control of the spending-limit stand-in (removed with it).
#pragma once

#include "platform/types.h"

// The limit GMCareer_GetSpendingLimit answers; the largest i32 (no limit)
// until a test sets one.
void GMCareer_StandInSetSpendingLimit(i32 limit);
