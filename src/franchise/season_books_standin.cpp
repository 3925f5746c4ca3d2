// Stand-ins until the coaches' development, the owner's goals and temper
// and the general manager's season verdict exist: each call is logged and
// changes nothing.
#include "base/standin_log.h"
#include "franchise/season_books.h"

void Staff_StepRatingsTowardTargets() { StandIn_Log("Staff_StepRatingsTowardTargets"); }
void GMCareer_OnOwnerEvent(i32 code, i32 argument) { StandIn_Log("GMCareer_OnOwnerEvent", code, argument); }
void GMCareer_CheckGoalsMet(int force) { StandIn_Log("GMCareer_CheckGoalsMet", force); }
void GMCareer_CheckGoalsFailed(int force) { StandIn_Log("GMCareer_CheckGoalsFailed", force); }
void GMCareer_OfferRivalSeriesGoal(const u8*) { StandIn_Log("GMCareer_OfferRivalSeriesGoal"); }
void GMCareer_CheckBudgetGoal() { StandIn_Log("GMCareer_CheckBudgetGoal"); }
void GMCareer_SeasonEndTeamReview() { StandIn_Log("GMCareer_SeasonEndTeamReview"); }
void GMCareer_SeasonEndAttitudes() { StandIn_Log("GMCareer_SeasonEndAttitudes"); }
void GMCareer_RecordSeasonYear(int flag) { StandIn_Log("GMCareer_RecordSeasonYear", flag); }
