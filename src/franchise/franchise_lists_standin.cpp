// Stand-ins of what the list views read of the franchise until the draft
// and free agency exist: the hiring post, the draft kind and the draft
// filters are what a test sets ('F', none, no filters).
#include "franchise/franchise_lists.h"

namespace {
char sHiringType = 'F';
i32 sDraftKind = 0;
const DraftPositionFilter* sFilters = nullptr;
i32 sFilterCount = 0;
}  // namespace

char FreeAgent_GetHiringCoachType() { return sHiringType; }
i32 Draft_GetKind() { return sDraftKind; }
const DraftPositionFilter* Draft_GetPositionFilter(i32 index) {
  return sFilters && index >= 0 && index < sFilterCount ? &sFilters[index] : nullptr;
}

void FreeAgent_StandInSetHiringCoachType(char type) { sHiringType = type; }
void Draft_StandInSetKind(i32 kind) { sDraftKind = kind; }
void Draft_StandInSetPositionFilters(const DraftPositionFilter* filters, i32 count) {
  sFilters = filters;
  sFilterCount = filters ? count : 0;
}
