// Payroll questions a trade asks: a player's overpay, a club's pay factor
// and budget, and the salaries and overpays of a list of players.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// 0 outside franchise mode; else his salary minus his worth (byte 224),
// the salary being the future one (byte 228) when positive with two or
// more years left and the flag clear, else the current one (byte 216).
i32 Payroll_GetOverpay(const PlayerRecord* player, i32 useCurrentSalary);
// (950 - the club's budget points) / 950.
f32 Payroll_GetPayFactor(i32 team);
// 1 when payroll is active and the club's payroll exceeds margin + budget
// points + cash on hand.
i32 Payroll_IsOverBudget(i32 team, i32 nextYear, i32 margin);
// Sum of the contract salaries (the future salary when positive with two
// or more years left, else the current one).
i32 Payroll_SumListSalary(i32 count, PlayerRecord* const* list);
// Sum of Payroll_GetOverpay (player, 0).
i32 Payroll_SumListOverpay(i32 count, PlayerRecord* const* list);
// The first player with the highest current salary / overpay; the first
// player when the count is below 2.
PlayerRecord* Payroll_GetHighestPaid(i32 count, PlayerRecord* const* list);
PlayerRecord* Payroll_GetMostOverpaid(i32 count, PlayerRecord* const* list);
