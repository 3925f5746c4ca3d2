// Stand-in of the save list's count until the saves area exists: what a
// test sets (0).
#include "season/list_sources.h"

namespace {
i32 sSaveCount = 0;
}  // namespace

i32 SaveList_GetCount() { return sSaveCount; }
void SaveList_StandInSetCount(i32 count) { sSaveCount = count; }
