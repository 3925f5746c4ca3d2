// Stand-in for what the batter asks of the HUD until it exists: the idle
// charge is logged.
#include "base/standin_log.h"
#include "hud/hud.h"

void HUD_ChargeIdleTime() { StandIn_Log("HUD_ChargeIdleTime"); }
