// The computer general managers' trades: the season's "CPU Trading" option,
// one attempt of a computer-run club to make a trade, and the deadline-day
// deals of a club drawn at random.
#pragma once

#include "platform/types.h"

// The season option "CPU Trading" (settings byte 5); 0 without a season.
i32 CpuGM_IsTradingOn();
// Writes that option (nothing without a season).
void CpuGM_SetTradingOn(i32 value);
// One attempt of the club to trade (kind 0-3, see TradeKind): 1 when it
// made a trade with another computer club, else 0. *userInvolved (may be
// null) tells whether the partner was a user's club; an offer to a user is
// staged for him to decide and answers 0. Without `force` no offer is put
// to a user while a dialog box is open.
i32 CpuGM_TryTrade(i32 club, i32 kind, i32* userInvolved, i32 force);
// One club drawn at random makes up to three last attempts before the
// deadline; -> the club, or -1 when the drawn club is user-run.
i32 CpuGM_DeadlineDealsForRandomTeam();
