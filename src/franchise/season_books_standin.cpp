// Stand-in until the coaches' development exists: each call is logged and
// changes nothing.
#include "base/standin_log.h"
#include "franchise/season_books.h"

void Staff_StepRatingsTowardTargets() { StandIn_Log("Staff_StepRatingsTowardTargets"); }
