// Stand-in for what the game in progress asks of the HUD, until it exists:
// the ticker panel's call is logged.
#include "base/standin_log.h"
#include "hud/hud.h"

void HUD_ShowTickerPanel() { StandIn_Log("HUD_ShowTickerPanel"); }
