// What the franchise's menu handler shares between its files, and the
// handlers of the pages it hands whole to other parts of the franchise.
#pragma once

#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "platform/types.h"

// ---- Shared steps (menus.cpp) ----
// The integer answer -1: the runtime skips its own action.
void* CareerMenus_Consume();
// Menu sound mask, reset of the menu stack then side 0 = the user's club.
void CareerMenus_ResetAndSide();
// The save menu of the mode (the career's or the plain franchise's).
i32 CareerMenus_SaveMenu();
// Asks to save unsaved changes, then leaves the mode.
void CareerMenus_BackOut();
// Sound effect n at full volume.
void CareerMenus_Sound(i32 effect);
// Opens a box with one of the career's prompts.
void CareerMenus_Say(DialogAnswerFn prompt);        // Season_Custom_Dialog
void CareerMenus_Ask(DialogAnswerFn prompt);        // TradeVerify_Dialog
void CareerMenus_Progress(DialogAnswerFn prompt);   // Generic_VMU
// 1 for the advance, action and A presses.
bool CareerMenus_IsPress(u16 kind);
bool CareerMenus_IsButton(const ScreenMessage& m, u16 button);

// ---- The pages of each file ----
void* CareerMenus_PickPage(const ScreenMessage& m);         // menus_pick.cpp
void* CareerMenus_EndOfSeason(const ScreenMessage& m);      // menus_offseason.cpp
void* CareerMenus_OffSeason0(const ScreenMessage& m);
void* CareerMenus_OffSeason1(const ScreenMessage& m);
void* CareerMenus_OffSeason2(const ScreenMessage& m);
void* CareerMenus_FreeAgentMain(const ScreenMessage& m);
void* CareerMenus_TrainingResults(const ScreenMessage& m);
// The menu the off-season's draft button leads to once the staff is whole.
void CareerMenus_GotoDraft(int includeUserTeam);

// ---- Pages other parts of the franchise answer ----
// The general manager's desk: the budget pages with their forwards, the
// coach reports and trade ideas, the office pages and the career's end.
void* Budget_MenuHandler(const ScreenMessage& message);
void* Staff_ReportsMenuHandler(const ScreenMessage& message);
void* Staff_TradeOptionsMenuHandler(const ScreenMessage& message);
// The seven coaching-staff focus pages.
void* Staff_FocusPageHandler(const ScreenMessage& message);
void* GMOffice_OwnerPage(const ScreenMessage& message);
void* GMOffice_GoalListPage(const ScreenMessage& message);
void* GMOffice_GoalsPage(const ScreenMessage& message);
void* GMOffice_AssignGoalPage(const ScreenMessage& message);
void* GMOffice_FailedGoalPage(const ScreenMessage& message);
void* GMOffice_CompletedGoalPage(const ScreenMessage& message);
void* GMOffice_SummaryPage(const ScreenMessage& message);
void* GMOffice_GameOverPage(const ScreenMessage& message);
void* GMOffice_HallOfFamePage(const ScreenMessage& message);
void* GMOffice_HighScorePage(const ScreenMessage& message);
// Coach hiring's pages.
void* CoachFA_MenuHandler(const ScreenMessage& message);
// The free-agency screens, the amateur draft's and the off-season news pages.
void* FreeAgency_MenuHandler(const ScreenMessage& message);
void* Draft_SummaryMenuHandler(const ScreenMessage& message);
void* OffSeason_NewsMenuHandler(const ScreenMessage& message);
// The free-agency period as the off-season menus ask it.
int FreeAgent_IsPeriodOver();
void FreeAgent_EndPeriod();
