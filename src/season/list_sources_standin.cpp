// Stand-ins of the lists' other sources until their owners exist: the save
// list's count and the awards page's
// category and league are what a test sets (0).
#include "season/list_sources.h"

namespace {
i32 sSaveCount = 0;
i32 sAwardsCategory = 0, sAwardsLeague = 0;
}  // namespace

i32 SaveList_GetCount() { return sSaveCount; }
void SaveList_StandInSetCount(i32 count) { sSaveCount = count; }
i32 Info_GetAwardsCategory() { return sAwardsCategory; }
i32 Info_GetAwardsLeague() { return sAwardsLeague; }
void Info_StandInSetAwards(i32 category, i32 league) {
  sAwardsCategory = category;
  sAwardsLeague = league;
}
