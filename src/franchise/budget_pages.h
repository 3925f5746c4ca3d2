// The team budget pages: a pie of where a club's payroll goes, split one
// of nine ways, and four bars comparing the club with the league in one of
// six money columns. The same handler serves the general manager's menu
// and hands on the coach reports, the minor-league report and the
// contracts pages.
#pragma once

#include "platform/types.h"

struct ScreenMessage;

// Slices 0-4, slice 5 (the rest), word 6 the total the slices are drawn
// against.
struct BudgetBreakdown {
  i32 words[7];
};
static_assert(sizeof(BudgetBreakdown) == 28);
inline constexpr i32 BUDGET_SLICES = 6;
inline constexpr i32 BUDGET_TOTAL = 6;
inline constexpr i32 BUDGET_BREAKDOWNS = 9;
inline constexpr i32 BUDGET_COLUMNS = 6;

// The comparison of the second page: league maximum, minimum, sum, average
// (sum / 30) and the shown club's value.
struct BudgetComparison {
  i32 maximum;
  i32 minimum;
  i32 sum;
  i32 average;
  i32 club;
};

// Franchise_GenManager_Menu, Franchise_TeamBudget1_Menu,
// Franchise_TeamBudget2_Menu, Franchise_CoachReports_Menu,
// Franchise_MinorLeagueReport, Franchise_Contracts_Menu,
// Franchise_MidSeasonFA_Menu (the menu in message.menu) -> the reply, null
// when not handled.
void* Budget_MenuHandler(const ScreenMessage& message);
// The breakdown of the row under list 0's cursor for list 0's club.
void Budget_ComputeBreakdown();
// The same for a given club and row (0-8), with the labels of rows 1, 2
// and 4 filled with player names.
void Budget_ComputeBreakdownFor(i32 team, i32 row);
// The comparison column under list 0's cursor over the 30 clubs (the
// columns are GMCareer_GetBudgetColumn's).
void Budget_ComputeComparison();
void Budget_ComputeComparisonFor(i32 team, i32 column);
// The bar clip frame of a value against the comparison's maximum.
i32 Budget_BarFrame(i32 value);
// What the pages last computed.
const BudgetBreakdown& Budget_GetBreakdown();
const BudgetComparison& Budget_GetComparison();
// The label of slice 0-5 of the current breakdown row ("" when empty).
const char* Budget_GetSliceLabel(i32 slice);
