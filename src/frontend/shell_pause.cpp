// What the in-game pause asks of the shell: the instant replay from the
// pause and the way back to the pause with the game camera's view, and
// whether the game options screen that counts an online match's pause time
// is up.
#include "frontend/shell_pause.h"

#include "camera/camera.h"
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"

void Shell_StartInstantReplay() { AppDir_RequestMode(&gAppDirector, APPDIR_MODE_INSTANTREPLAY2); }

void Shell_ResumePauseWithCamera() {
  GameCam_ApplyToRender();
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_PAUSE);
}

int Shell_IsSettingsMode() { return Screen_GetCurrentMenu() == SYM_Exhibition_Rules_Menu ? 1 : 0; }
