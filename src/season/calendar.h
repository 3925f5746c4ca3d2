// What the HUD asks of the season's calendar.
#pragma once

#include "platform/types.h"

// The day number of a season date ({i8 weekday, i8 month 0-11, i8 day
// 1-31, ...}): later days have larger numbers.
i32 Calendar_DayNumber(const u8* date);
