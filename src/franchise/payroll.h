// A player's worth in budget points, the measure of salaries and trades.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// Worth of a pitcher and of a hitter, 1..150 budget points.
f32 Payroll_ComputePitcherWorth(const PlayerRecord* pitcher);
f32 Payroll_ComputeHitterWorth(const PlayerRecord* hitter);

// What the club can still spend this year (next-year flag clear) or next:
// truncate(cash + (budget points - payroll)).
i32 Payroll_GetBudgetBalance(const u8* team, int nextYear);
