// Stand-ins for the pause mode's operations the HUD update calls, until
// the pause mode exists: entering a pause frame succeeds and is logged; the
// controller check is logged. The pause pages' handler answers nothing and
// logs each message's kind and object.
#include "base/standin_log.h"
#include "frontend/movie.h"
#include "hud/hud.h"

int HUD_EnterPauseFrame(u16 menu) {
  StandIn_Log("HUD_EnterPauseFrame", menu);
  return 1;
}
void HUD_CheckControllers() { StandIn_Log("HUD_CheckControllers"); }
void* HUD_PauseMenuHandler(const ScreenMessage& m) {
  StandIn_Log("HUD_PauseMenuHandler", m.kind, m.object);
  return nullptr;
}
