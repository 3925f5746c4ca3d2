// Stand-in for the HUD's ready-pitcher notice until the HUD exists: the
// bullpen's calls are logged.
#include "base/standin_log.h"
#include "hud/hud.h"

void HUD_ForgetReadyPitcher(i32 pitcherId) { StandIn_Log("HUD_ForgetReadyPitcher", pitcherId); }
