// What the ballpark's announcer asks of the season's settings.
#pragma once

#include "platform/types.h"

// Byte 13 of the season's settings: set, the announcer names no batter.
i32 Season_GetSettingsByte13();
// The selected scheduled game's date (a SeasonDate: i8 weekday, i8 month,
// i8 day, u8 sequence, i16 time of day hhmm) in the home team's local
// time; null without a loaded season.
const u8* Season_GetSelectedGameLocalDate();
// Test controls of its stand-in (removed with it).
void Season_StandInSetSettingsByte13(i32 value);
void Season_StandInSetSelectedGameLocalDate(const u8* date);
