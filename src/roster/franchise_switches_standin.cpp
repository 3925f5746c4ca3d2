// Stand-ins until the injury rules and the computer's trading keep their
// own switches: the values are only kept.
#include "roster/franchise_switches_standin.h"

namespace {
// The last values set; never saved.
i32 sInjuries = -1;
i32 sCpuTrading = -1;
}  // namespace

void Injury_SetEnabled(i32 flag) { sInjuries = flag; }
void CpuTrade_SetEnabled(i32 flag) { sCpuTrading = flag; }
i32 Injury_StandInGetSwitch() { return sInjuries; }
i32 CpuTrade_StandInGetSwitch() { return sCpuTrading; }
