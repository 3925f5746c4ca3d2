// Stand-ins until the coaches' development and the general manager's
// season verdict exist: each call is logged and
// changes nothing.
#include "base/standin_log.h"
#include "franchise/season_books.h"

void Staff_StepRatingsTowardTargets() { StandIn_Log("Staff_StepRatingsTowardTargets"); }
void GMCareer_SeasonEndTeamReview() { StandIn_Log("GMCareer_SeasonEndTeamReview"); }
