// Stand-in for the season's settings until the season exists: byte 13 is
// what a test sets, else 0.
#include "season/season_settings.h"

namespace {
i32 sByte13 = 0;
}  // namespace

i32 Season_GetSettingsByte13() { return sByte13; }
void Season_StandInSetSettingsByte13(i32 value) { sByte13 = value; }
