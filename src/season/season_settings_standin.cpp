// Stand-ins for the season's settings until the season exists: byte 13 is
// what a test sets, else 0; the selected game's local date is what a test
// sets, else none.
#include "season/season_settings.h"

namespace {
i32 sByte13 = 0;
const u8* sLocalDate = nullptr;
}  // namespace

i32 Season_GetSettingsByte13() { return sByte13; }
void Season_StandInSetSettingsByte13(i32 value) { sByte13 = value; }
const u8* Season_GetSelectedGameLocalDate() { return sLocalDate; }
void Season_StandInSetSelectedGameLocalDate(const u8* date) { sLocalDate = date; }
