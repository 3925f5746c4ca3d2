// Stand-ins for the pause mode's operations the HUD update calls, until
// the pause mode exists: entering a pause frame succeeds and is logged; the
// controller check is logged. The pause pages' handler answers nothing and
// counts the messages it is asked (not logged: the overlay asks it every
// frame outside play).
#include "base/standin_log.h"
#include "hud/hud.h"

int HUD_EnterPauseFrame(u16 menu) {
  StandIn_Log("HUD_EnterPauseFrame", menu);
  return 1;
}
void HUD_CheckControllers() { StandIn_Log("HUD_CheckControllers"); }
namespace {
i32 sPauseMenuAsked = 0;  // test control; never saved
}  // namespace
void* HUD_PauseMenuHandler(const ScreenMessage&) {
  ++sPauseMenuAsked;
  return nullptr;
}
i32 HUD_StandInPauseMenuAsked() { return sPauseMenuAsked; }
