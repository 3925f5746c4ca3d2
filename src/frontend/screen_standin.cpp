#include "base/standin_log.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "core/ps2main.h"
#include "resource/resource.h"

// Stand-ins until the movie runtime exists: no loading screen holds the
// game; calls logged.
namespace {
i32 sLoadingFlag = 0;
}  // namespace

// Of the title's resources only the attract set is loaded today: a game
// starting releases it (the end of the game has the title load it again).
void Title_ReleaseResources() {
  StandIn_Log("Title_ReleaseResources");
  if (ResourceManager* resources = Main_GetResources()) Resource_UnloadAttractSet(resources);
}
void FrontEnd_SetLoadingFlag(i32 flag) {
  StandIn_Log("FrontEnd_SetLoadingFlag", flag);
  sLoadingFlag = flag;
}
i32 FrontEnd_GetLoadingFlag() { return sLoadingFlag; }
void FrontEnd_GameInitHook() { StandIn_Log("FrontEnd_GameInitHook"); }
void Shell_ResetBackgroundCamera() { StandIn_Log("Shell_ResetBackgroundCamera"); }
