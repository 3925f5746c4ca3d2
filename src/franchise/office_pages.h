// The general manager's office: the goals page with the retire and quit
// buttons, the new-goal page, the goal list, the completed and failed goal
// pages, the season summary with the employment history, and the owner
// page. The franchise menu handler hands each page's messages here.
#pragma once

#include "platform/types.h"

struct ScreenMessage;

// Page functions: (message) -> the reply, null when not handled.
void* GMOffice_GoalsPage(const ScreenMessage& message);          // Franchise_Goals_Menu
void* GMOffice_AssignGoalPage(const ScreenMessage& message);     // Franchise_Goal_Assign_Menu
void* GMOffice_GoalListPage(const ScreenMessage& message);       // Franchise_ViewGoals_Menu
void* GMOffice_FailedGoalPage(const ScreenMessage& message);     // Franchise_Goal_Failed_Menu
void* GMOffice_CompletedGoalPage(const ScreenMessage& message);  // Franchise_Goal_Completed_Menu
void* GMOffice_SummaryPage(const ScreenMessage& message);        // gm_SeasonSummary_Menu
void* GMOffice_OwnerPage(const ScreenMessage& message);          // Franchise_Owner_Menu

// The employment history (jobs, then the career counters), terminated, at
// most capacity bytes.
inline constexpr i32 GM_HISTORY_BYTES = 4096;
void GMCareer_BuildJobHistory(char* out, i32 capacity);
// "Currently Employed", "Fired", "Quit" or "Contract Expired" for 0-3 (""
// otherwise).
const char* GMCareer_GetJobStatusName(i32 status);
