// Stand-ins for the roster and payroll operations that the team, game-team
// and history code calls, until their owners exist: every roster valid, no
// payroll.
#include "base/standin_log.h"
#include "league/neighbours.h"
#include "league/neighbours_standin.h"
#include "league/teamdb.h"

namespace {

// The stand-ins' state: set by tests only, never saved.
u32 sValidMask = 0x3FFFFFFFu;
i32 sPayroll = 0;
i32 sContractYears = 0;

}  // namespace

void Roster_StandinSetValidMask(u32 mask) { sValidMask = mask; }
void Payroll_StandinSet(i32 payroll, i32 contractYears) {
  sPayroll = payroll;
  sContractYears = contractYears;
}

int Roster_IsMajorRosterValid(i32 team) { return team >= 0 && team < 30 && ((sValidMask >> team) & 1u); }
// Fixing marks the roster valid (logged).
void Roster_FixMajorRoster(i32 team) {
  StandIn_Log("Roster_FixMajorRoster", team);
  if (team >= 0 && team < 30) sValidMask |= 1u << team;
}

i32 Payroll_GetTeamPayroll(i32, i32) { return sPayroll; }
i32 Payroll_GetTeamContractYears(i32) { return sContractYears; }
