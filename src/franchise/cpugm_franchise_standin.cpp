// Stand-ins until the franchise's staffing, scouting, money and signings
// reach the computer general managers: no manager candidate and no money
// to spend or expect. Dismissals and hirings are logged (the coach and the
// team); tests change the answers below.
#include "base/standin_log.h"
#include "franchise/cpugm_franchise_standin.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"

namespace {
u8* sCandidate = nullptr;
i32 sSpendable = 0, sIncome = 0;
}  // namespace

u8* Staff_FindManagerCandidate(const u8*) { return sCandidate; }
void Staff_DismissCoach(u8* coach) { StandIn_Log("Staff_DismissCoach", coach ? 1 : 0); }
void Staff_AssignCoachToTeam(u8* coach, i32 team) { StandIn_Log("Staff_AssignCoachToTeam", coach ? 1 : 0, team); }

i32 Payroll_GetSpendable(i32) { return sSpendable; }
i32 Payroll_GetExpectedIncome(i32) { return sIncome; }

void Staff_StandInSetManagerCandidate(u8* coach) { sCandidate = coach; }
void Payroll_StandInSetMoney(i32 spendable, i32 expectedIncome) { sSpendable = spendable, sIncome = expectedIncome; }
void CpuGM_StandInResetFranchise() {
  sCandidate = nullptr;
  sSpendable = sIncome = 0;
}
