// Stand-ins for the score ticker's display until it exists: it never runs,
// so its per-step advance does nothing and the stop is logged.
#include "base/standin_log.h"
#include "hud/hud.h"

void HUD_AdvanceTicker() {}
void HUD_StopTicker() { StandIn_Log("HUD_StopTicker"); }
