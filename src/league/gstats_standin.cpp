#include "core/standin_log.h"
#include "league/gstats.h"

// Stand-in until the box score exists: logged only.
void GStats_Init(i32 countToSeason, i32 active, i32 innings) {
  StandIn_Log("GStats_Init", countToSeason, active, innings);
}
