// Stand-in of the scouts' reports until the franchise's scouting exists:
// an empty report and no pitch list; scouting is off, so the past overall
// is the plain projection of one year back.
#include "franchise/scout.h"

#include "roster/progress.h"

const char* Scout_BuildReport(const PlayerRecord*) { return ""; }
void Scout_BuildPitchList(const PlayerRecord*, char*) {}
i32 Scout_GetScoutedPastOverall(const PlayerRecord* player, int) { return Progress_ProjectOverall(player, -1); }
