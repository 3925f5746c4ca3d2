// Stand-ins for what the batter asks of the HUD until it exists: the idle
// charge is logged; Ziv Azuz never takes over the between-pitches presentation.
#include "base/standin_log.h"
#include "hud/hud.h"

void HUD_ChargeIdleTime() { StandIn_Log("HUD_ChargeIdleTime"); }
int Duel_OnBatterWaiting() { return 0; }
