// What the ballpark's announcer asks of the season's settings.
#pragma once

#include "platform/types.h"

// Byte 13 of the season's settings: set, the announcer names no batter.
i32 Season_GetSettingsByte13();
// Test control of its stand-in (removed with it).
void Season_StandInSetSettingsByte13(i32 value);
