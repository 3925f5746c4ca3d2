// Stand-ins of what the list views read of the franchise until the coach
// table, the draft and the finances exist: no coaches (the sorts are
// logged), no roles, no draft filters; finances, the hiring post and the
// draft kind are what a test sets (off, 'F', none).
#include "base/standin_log.h"
#include "franchise/franchise_lists.h"

namespace {
int sPayrollActive = 0;
char sHiringType = 'F';
i32 sDraftKind = 0;
}  // namespace

u8* Staff_NextMatch(const u8*, const StatQuery*, i32) { return nullptr; }
void Staff_SortByField(i32 field) { StandIn_Log("Staff_SortByField", field); }
void Staff_SortByFieldAscending(i32 field) { StandIn_Log("Staff_SortByFieldAscending", field); }
i32 Staff_GetField(const u8*, i32) { return 0; }
f32 Staff_GetFieldFloat(const u8*, i32) { return 0.0f; }
int Staff_IsIntegerField(i32) { return 1; }
const StaffRoleInfo* Staff_GetRoleInfo(i32) { return nullptr; }

char FreeAgent_GetHiringCoachType() { return sHiringType; }
i32 Draft_GetKind() { return sDraftKind; }
const DraftPositionFilter* Draft_GetPositionFilter(i32) { return nullptr; }
int Payroll_IsActive() { return sPayrollActive; }

void Payroll_StandInSetActive(int active) { sPayrollActive = active; }
void FreeAgent_StandInSetHiringCoachType(char type) { sHiringType = type; }
void Draft_StandInSetKind(i32 kind) { sDraftKind = kind; }
