#include "core/testhooks.h"

#include "core/appdir.h"
#include "core/gameinit.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

namespace {
// 0 waiting for the loading movie, 1 the game under way, 2 done.
int sStage = 0;
int sChecked = 0;
int sOn = 0;
}  // namespace

void TestHooks_AfterFrame() {
  if (!sChecked) {
    sOn = Host_TestStartGame();
    sChecked = 1;
  }
  if (!sOn || sStage == 2) return;
  u8 mode = AppDir_GetMode(&gAppDirector);
  if (sStage == 0) {
    if (mode != APPDIR_MODE_LOADINGMOVIE) return;
    Sys_Trace("test hook: starting a game");
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_PRE_GAMEINIT);
    sStage = 1;
    return;
  }
  switch (mode) {
    case APPDIR_MODE_GAMEINIT:
      GameInit_SetAdvanceFlag();
      break;
    case APPDIR_MODE_CUTSCENE2:
      AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
      break;
    case APPDIR_MODE_GAME:
      Sys_Trace("test hook: leaving the game");
      GameInit_RequestGameToShell();
      sStage = 2;
      break;
    default:
      break;
  }
}
