#include "base/standin_log.h"
#include "frontend/shell.h"
#include "game/game.h"

// Stand-ins until the movie runtime exists: no loading screen holds the
// game; calls logged.
namespace {
i32 sLoadingFlag = 0;
}  // namespace

void Screen_OpenSet(const ScreenSet* set) { StandIn_Log("Screen_OpenSet", set->movieSlot); }
int Screen_GotoMenu(void*, i32 menuSymbol) {
  StandIn_Log("Screen_GotoMenu", menuSymbol);
  return 1;
}
void Screen_ClearCurrent(void*) { StandIn_Log("Screen_ClearCurrent"); }
void Title_ReleaseResources() { StandIn_Log("Title_ReleaseResources"); }
void FrontEnd_SetLoadingFlag(i32 flag) {
  StandIn_Log("FrontEnd_SetLoadingFlag", flag);
  sLoadingFlag = flag;
}
i32 FrontEnd_GetLoadingFlag() { return sLoadingFlag; }
void FrontEnd_GameInitHook() { StandIn_Log("FrontEnd_GameInitHook"); }
void Shell_ResetBackgroundCamera() { StandIn_Log("Shell_ResetBackgroundCamera"); }
