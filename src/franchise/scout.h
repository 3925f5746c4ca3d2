// The scouts' reports on a player, as the player card shows them.
#pragma once

#include "league/playerrecord.h"

// The report's text, in a buffer the next call overwrites.
const char* Scout_BuildReport(const PlayerRecord* player);
// Appends the pitcher's pitch list to out (at most SCOUT_REPORT_BYTES in all).
inline constexpr i32 SCOUT_REPORT_BYTES = 1024;
void Scout_BuildPitchList(const PlayerRecord* player, char* out);

// 1 in franchise mode with a career attached whose scouting option is on.
int Scout_IsScoutingActive();
// The player's overall one year ago as the user's scout sees it: the
// projection of one year back; with the flag set and scouting active, the
// scout's estimate of it.
i32 Scout_GetScoutedPastOverall(const PlayerRecord* player, int scouted);
