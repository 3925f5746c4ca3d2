// What the ballpark's announcer and the commentary ask of the season's
// settings.
#pragma once

#include "platform/types.h"

// Byte 13 of the season's settings ("All Fictional Players"): set, the
// announcer names no batter. 0 without a season.
i32 Season_GetSettingsByte13();
