#include "base/standin_log.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "core/ps2main.h"
#include "resource/resource.h"

// Stand-ins of the title's game resources and the pause camera; calls
// logged. Of the title's resources only the attract set is loaded today: a game
// starting releases it (the end of the game has the title load it again).
void Title_ReleaseResources() {
  StandIn_Log("Title_ReleaseResources");
  if (ResourceManager* resources = Main_GetResources()) Resource_UnloadAttractSet(resources);
}
void Shell_ResetBackgroundCamera() { StandIn_Log("Shell_ResetBackgroundCamera"); }
