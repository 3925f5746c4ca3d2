// The scouts' reports on a player, as the player card shows them.
#pragma once

#include "franchise/scout_estimate.h"
#include "league/playerrecord.h"

// The report's text, in a buffer the next call overwrites.
const char* Scout_BuildReport(const PlayerRecord* player);
// Appends the pitcher's pitch list to out (at most SCOUT_REPORT_BYTES in all).
inline constexpr i32 SCOUT_REPORT_BYTES = 1024;
void Scout_BuildPitchList(const PlayerRecord* player, char* out);
