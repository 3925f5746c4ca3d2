// Stand-ins of the lists' other sources until their owners exist: no news,
// no games on any date; the save list's count is what a test sets (0).
#include "season/list_sources.h"

namespace {
i32 sSaveCount = 0;
}

i32 SaveList_GetCount() { return sSaveCount; }
void SaveList_StandInSetCount(i32 count) { sSaveCount = count; }
const void* Season_FindNewsEntry(i32, i32) { return nullptr; }
const void* Schedule_FindNextGameOnDate(const u8*, i32) { return nullptr; }
