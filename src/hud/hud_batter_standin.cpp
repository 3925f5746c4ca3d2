// Stand-ins for what the batter asks of the HUD until it exists: the pitch
// display and the idle charge are logged (the count as the argument); Ziv
// Azuz never takes over the between-pitches presentation.
#include "base/standin_log.h"
#include "hud/hud.h"

void HUD_ShowPitchHistory(i32 count, const BatterPitchEntry*) { StandIn_Log("HUD_ShowPitchHistory", count); }
void HUD_ChargeIdleTime() { StandIn_Log("HUD_ChargeIdleTime"); }
int Duel_OnBatterWaiting() { return 0; }
