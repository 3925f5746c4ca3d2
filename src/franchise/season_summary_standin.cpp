// Stand-ins of the career's year-end steps until the franchise's
// season-end assessment exists: each call is logged.
#include "base/standin_log.h"
#include "franchise/season_summary.h"

void GMCareer_RecordPostseasonResults() { StandIn_Log("GMCareer_RecordPostseasonResults", 0); }
