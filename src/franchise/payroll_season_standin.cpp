// Stand-ins until the franchise's money exists: a game's bookings, the
// fan-interest review and the season-end budgets are logged (the team by
// index) and change nothing.
#include "base/standin_log.h"
#include "franchise/season_books.h"

void Payroll_BookGame(i32 team) { StandIn_Log("Payroll_BookGame", team); }
void Payroll_ReviewFanInterest(i32 team) { StandIn_Log("Payroll_ReviewFanInterest", team); }
void Payroll_SeasonEndBudgets() { StandIn_Log("Payroll_SeasonEndBudgets"); }
