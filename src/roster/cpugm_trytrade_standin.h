// One computer club's attempt at a trade, until the trades between clubs
// exist: kind 0-3 of proposal, `userInvolved` set when the partner was a
// user's club, `force` to offer it to a user even while a dialog is open.
// 1 when a trade between two computer clubs was made.
#pragma once

#include "platform/types.h"

i32 CpuGM_TryTrade(i32 club, i32 kind, i32* userInvolved, int force);

// Test controls of the stand-in (removed with it): what every attempt
// answers (0 unless set) and the attempts made since the last set.
void CpuGM_StandInSetTradeResult(i32 made);
i32 CpuGM_StandInTradeAttempts();
