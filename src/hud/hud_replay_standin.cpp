// Stand-ins for the overlay's replay frames until the in-game HUD exists:
// the action replay's frame and the way back to the in-game frame are
// logged.
#include "base/standin_log.h"
#include "hud/hud.h"

void HUD_ShowActionReplay() { StandIn_Log("HUD_ShowActionReplay"); }
void HUD_ReturnToHudMenu() { StandIn_Log("HUD_ReturnToHudMenu"); }
