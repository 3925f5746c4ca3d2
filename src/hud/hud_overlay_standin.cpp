// Stand-ins for the overlay's operations Ziv Azuz asks, until the overlay's
// event handling and pitcher plate exist: each call is logged and does
// nothing else.
#include "base/standin_log.h"
#include "hud/hud_local.h"

void HUD_ClearFilmLoops(i32 includeTicker) { StandIn_Log("HUD_ClearFilmLoops", includeTicker); }
void HUD_ResetSpriteAnswers() { StandIn_Log("HUD_ResetSpriteAnswers"); }
void HUD_RefreshPitchNames() { StandIn_Log("HUD_RefreshPitchNames"); }
void HUD_RefreshPitcherPlate() { StandIn_Log("HUD_RefreshPitcherPlate"); }
