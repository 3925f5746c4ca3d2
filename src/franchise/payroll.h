// The franchise's money: budget points (BP), the one unit of salaries,
// budgets and cash. A club's yearly income is its budget points (team byte
// 50), its bank its cash (f32 at 44); its payroll is what its players, its
// coaches (with the coaching staff on) and, for the user's club in a
// career, the general manager earn. Each game moves one game's share of
// income and payroll through the bank. Outside franchise mode every money
// query answers 0 (the cash scores 5) and the bookings do nothing.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// 1 when team finances apply (franchise mode).
int Payroll_IsActive();

// ---- Queries ----
// The club's payroll this year, or (flag set) what it already owes next
// year: contracts with one year left are not counted, and a positive next
// salary replaces the salary.
i32 Payroll_GetTeamPayroll(i32 team, i32 nextYear);
// What the club can still spend this year (next-year flag clear) or next:
// truncate(cash + (budget points - payroll)).
i32 Payroll_GetBudgetBalance(const u8* team, int nextYear);
// The same with the flag clear: team field 16, "Budget Remaining".
i32 Payroll_GetBudgetRemaining(const u8* team);
// What the club expects to earn this year: its budget points weighed
// against its winning percentage as its season goes on.
i32 Payroll_GetExpectedIncome(i32 team);
// Cash + expected income - payroll, plus the salaries of its active
// major-leaguers in their last contract year.
i32 Payroll_GetSpendable(i32 team);
// 1 when the payroll exceeds extra + budget points + cash (as floats).
i32 Payroll_IsOverBudgetWith(i32 team, i32 nextYear, i32 extra);
// Worth (i16 at 224).
i32 Payroll_GetWorth(const PlayerRecord* player);
// Salary minus worth; the salary is the next one when it is positive with
// two or more years left and the flag is clear, else the current one.
i32 Payroll_GetOverpay(const PlayerRecord* player, i32 useCurrentSalary);
// The club's most overpaid player (at least `minimum`, none of x1-x3, with
// the flag set none of loyalty 50 or more), the first of equals; null none.
PlayerRecord* Payroll_FindOverpaidPlayer(i32 team, i32 minimum, const PlayerRecord* x1, const PlayerRecord* x2,
                                         const PlayerRecord* x3, int skipContent);
// Integer average of the current salaries of the club's players (0 none).
i32 Payroll_GetAverageSalary(i32 team);
// The budget points the club can expect next season.
i32 Payroll_ProjectBudget(i32 team);
// What the club can spend next season.
i32 Payroll_GetNextYearRoom(i32 team);
// The spending total plus the payroll still due this season.
i32 Payroll_ProjectSeasonSpending(const u8* team);
// (950 - budget points) / 950.
f32 Payroll_GetBudgetShortfall(i32 team);
// 0..10 by the club's place in cash (place 1 is 10, 29-30 are 0); 5
// outside franchise mode.
i32 Payroll_GetCashScore(const u8* team);
i32 Payroll_GetUserCashScore();
// Worth of a pitcher and of a hitter, 1..150 budget points.
f32 Payroll_ComputePitcherWorth(const PlayerRecord* pitcher);
f32 Payroll_ComputeHitterWorth(const PlayerRecord* hitter);

// ---- Lists of players (a trade's sides); not gated by franchise mode ----
i32 Payroll_SumSalaries(i32 count, PlayerRecord* const* list);
i32 Payroll_SumOverpay(i32 count, PlayerRecord* const* list);
// The first player with the highest current salary / overpay; the first
// player when the count is below 2; null for an empty list.
PlayerRecord* Payroll_FindHighestPaid(i32 count, PlayerRecord* const* list);
PlayerRecord* Payroll_FindMostOverpaid(i32 count, PlayerRecord* const* list);

// ---- Bookings ----
// amount > 0 adds to the income total, < 0 to the spending total; cash and
// career profit always move by it.
void Payroll_AddTeamCash(i32 team, f32 amount);
// One game's share of payroll and budget points (and the general
// manager's pay for the user's club).
void Payroll_BookGame(i32 team);
void GMCareer_PayGMSalary();
// Every 30 decisions: budget points move a tenth toward 950 x the winning
// fraction; a clear change makes news (the user's club five a season).
void Payroll_ReviewFanInterest(i32 team);
// The season's end: every club's budget points move a quarter of the way.
void Payroll_SeasonEndBudgets();

// ---- Yearly steps ----
// 1 when the contract ran out.
i32 Payroll_AdvancePlayerContract(PlayerRecord* player);
i32 Payroll_AdvanceCoachContract(u8* coach);
// Worth of every player of the database.
void Payroll_RecomputeAllWorth();
// Budget set-ups at a franchise's creation (one franchise draw a club).
void Payroll_RandomBudgets(int fantasyDraft);
void Payroll_StandardBudgets();
void Payroll_FlatBudgets();
void Payroll_CustomStartBudgets();
void Payroll_ClearMinorLeagueSalaries();
void Payroll_SetBudgetOption(i32 value);
// One step of the custom budgets page; 1 when the budget points changed.
i32 Payroll_AdjustBudget(i32 team, i32 delta, int atLeastPayroll);
void Payroll_ClearFreeAgentSalaries();
