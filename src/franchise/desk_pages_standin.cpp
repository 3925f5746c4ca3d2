// Stand-in of the general manager's desk until its pages exist: the budget
// handler hands the coach reports and the minor-league report to their
// pages' handlers; the budget, focus, trade-idea and office pages answer
// nothing.
#include "franchise/career_menus_local.h"
#include "frontend/flash_symbol_ids.h"
#include "roster/cpugm.h"

void* Budget_MenuHandler(const ScreenMessage& message) {
  if (message.menu == SYM_Franchise_CoachReports_Menu) return Staff_ReportsMenuHandler(message);
  if (message.menu == SYM_Franchise_MinorLeagueReport) return CpuGM_MinorReportHandler(message);
  return nullptr;
}
void* Staff_ReportsMenuHandler(const ScreenMessage&) { return nullptr; }
void* Staff_TradeOptionsMenuHandler(const ScreenMessage&) { return nullptr; }
void* Staff_FocusPageHandler(const ScreenMessage&) { return nullptr; }
void* GMOffice_OwnerPage(const ScreenMessage&) { return nullptr; }
void* GMOffice_GoalListPage(const ScreenMessage&) { return nullptr; }
void* GMOffice_GoalsPage(const ScreenMessage&) { return nullptr; }
void* GMOffice_AssignGoalPage(const ScreenMessage&) { return nullptr; }
void* GMOffice_FailedGoalPage(const ScreenMessage&) { return nullptr; }
void* GMOffice_CompletedGoalPage(const ScreenMessage&) { return nullptr; }
void* GMOffice_SummaryPage(const ScreenMessage&) { return nullptr; }
