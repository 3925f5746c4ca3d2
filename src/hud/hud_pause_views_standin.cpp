// Stand-ins until the pause menu exists: the saved mode and the close are
// logged; controller 0 owns the pause menu (a new owner is logged).
#include "base/standin_log.h"
#include "hud/hud.h"

void HUD_SetSavedMode(u8 mode) { StandIn_Log("HUD_SetSavedMode", mode); }
void HUD_ClosePauseMenu() { StandIn_Log("HUD_ClosePauseMenu"); }
i32 HUD_GetPauseController() { return 0; }
void HUD_SetPauseController(i32 controller) { StandIn_Log("HUD_SetPauseController", controller); }
