// Stand-ins until the franchise's staffing, scouting, money and signings
// reach the computer general managers: no manager candidate, no scout
// progress, in-season signings and extension offers refused, and no money
// to spend or expect. Offers, dismissals and hirings are logged (the team
// and the player's or coach's id); tests change the answers below.
#include "base/standin_log.h"
#include "franchise/contract.h"
#include "franchise/cpugm_franchise_standin.h"
#include "franchise/freeagent.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "league/news.h"

namespace {
u8* sCandidate = nullptr;
int sSignAccepts = 0;
int sExtendAccepts = 0;
i32 sSpendable = 0, sIncome = 0;
}  // namespace

u8* Staff_FindManagerCandidate(const u8*) { return sCandidate; }
void Staff_DismissCoach(u8* coach) { StandIn_Log("Staff_DismissCoach", coach ? 1 : 0); }
void Staff_AssignCoachToTeam(u8* coach, i32 team) { StandIn_Log("Staff_AssignCoachToTeam", coach ? 1 : 0, team); }

void Scout_AfterGameProgress() {}

i32 FreeAgent_CpuSignInSeason(PlayerRecord* player, i32 team) {
  StandIn_Log("FreeAgent_CpuSignInSeason", team, player ? PR_GetI16(player, PR_PLAYER_ID) : -1);
  if (!sSignAccepts || !player) return 0;
  FreeAgent_SignPlayer(player, team, 1);
  return 1;
}

void Contract_CpuExtend(i32 team, PlayerRecord* player) {
  StandIn_Log("Contract_CpuExtend", team, player ? PR_GetI16(player, PR_PLAYER_ID) : -1);
  if (!sExtendAccepts || !player) return;
  PR_SetI8(player, PR_CONTRACT_YEARS, 2);
  Franchise_AddNewsEntry(NEWS_CONTRACT_EXTENSION, Franchise_GetCurrentDate(), player, team);
}

i32 Payroll_GetSpendable(i32) { return sSpendable; }
i32 Payroll_GetExpectedIncome(i32) { return sIncome; }

void Staff_StandInSetManagerCandidate(u8* coach) { sCandidate = coach; }
void FreeAgent_StandInSetCpuSignAccepts(int accepts) { sSignAccepts = accepts; }
void Contract_StandInSetExtendAccepts(int accepts) { sExtendAccepts = accepts; }
void Payroll_StandInSetMoney(i32 spendable, i32 expectedIncome) { sSpendable = spendable, sIncome = expectedIncome; }
void CpuGM_StandInResetFranchise() {
  sCandidate = nullptr;
  sSignAccepts = sExtendAccepts = 0;
  sSpendable = sIncome = 0;
}
