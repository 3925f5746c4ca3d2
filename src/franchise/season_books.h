// What the season's booking of a game and the end of its regular season
// ask of the franchise: the coaches' steps, the payroll's bookings, and the
// general manager's owner goals, owner events and season-end steps.
#pragma once

#include "franchise/payroll.h"
#include "platform/types.h"

// Each coach of the user's team one rating step toward his targets.
void Staff_StepRatingsTowardTargets();
// The owner's reaction to an event (codes 21-26 come from the season's
// games); the argument is a goal or 0.
void GMCareer_OnOwnerEvent(i32 code, i32 argument);
// The owner-goal steps after a game of the user's team.
void GMCareer_CheckGoalsMet(int force);
void GMCareer_CheckGoalsFailed(int force);
void GMCareer_OfferRivalSeriesGoal(const u8* entry);
void GMCareer_CheckBudgetGoal();
// The general manager's end of the regular season.
void GMCareer_SeasonEndTeamReview();
void GMCareer_SeasonEndAttitudes();
void GMCareer_RecordSeasonYear(int flag);
