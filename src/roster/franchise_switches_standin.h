// The league switches a franchise's creation sets, until injuries and the
// computer's trading read switches of their own (stand-ins in
// franchise_switches_standin.cpp).
#pragma once

#include "platform/types.h"

// Switch injuries / the computer's trading on (1) or off (0).
void Injury_SetEnabled(i32 flag);
void CpuTrade_SetEnabled(i32 flag);
// What was last set (-1 never).
i32 Injury_StandInGetSwitch();
i32 CpuTrade_StandInGetSwitch();
