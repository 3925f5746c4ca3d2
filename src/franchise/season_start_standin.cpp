// Stand-in until the franchise's creation exists: only logged.
#include "base/standin_log.h"
#include "franchise/season_start.h"

void Franchise_CreateFromMenu() { StandIn_Log("Franchise_CreateFromMenu"); }
