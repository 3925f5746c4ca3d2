// Stand-in declarations until the computer's trades exist.
#pragma once

#include "platform/types.h"

// 1 while the season's "CPU Trading" option is on (0 without a season).
int CpuGM_IsTradingOn();
// The deadline deals of one computer club drawn at random: -> the club, or
// -1 when the draw fell on a user-run club.
i32 CpuGM_DeadlineDealsForRandomTeam();
