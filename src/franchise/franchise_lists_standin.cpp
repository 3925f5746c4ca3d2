// Stand-ins of what the list views read of the franchise until the draft
// and free agency exist: no draft filters; the hiring post and the draft
// kind are what a test sets ('F', none).
#include "franchise/franchise_lists.h"

namespace {
char sHiringType = 'F';
i32 sDraftKind = 0;
}  // namespace

char FreeAgent_GetHiringCoachType() { return sHiringType; }
i32 Draft_GetKind() { return sDraftKind; }
const DraftPositionFilter* Draft_GetPositionFilter(i32) { return nullptr; }

void FreeAgent_StandInSetHiringCoachType(char type) { sHiringType = type; }
void Draft_StandInSetKind(i32 kind) { sDraftKind = kind; }
