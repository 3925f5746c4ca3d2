// Stand-ins until the franchise's creation and the career's season start
// exist: both only logged.
#include "base/standin_log.h"
#include "franchise/season_start.h"

void GMCareer_StoreTeamRatings() { StandIn_Log("GMCareer_StoreTeamRatings"); }
void Franchise_CreateFromMenu() { StandIn_Log("Franchise_CreateFromMenu"); }
