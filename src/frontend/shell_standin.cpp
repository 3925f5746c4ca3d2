#include "frontend/shell.h"

#include "core/appdir.h"
#include "render/render.h"
#include "sound/sound.h"

// Stand-ins until the movie runtime and the shell exist; renders only pace
// the frame.
// The loading movie has nothing to show yet: it hands over to the title at
// once. (The in-game initialisation calls this too, for its loading screen.)
int Screen_Update(f32) {
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_LOADINGMOVIE) AppDir_RequestMode(&gAppDirector, APPDIR_MODE_TITLE);
  return 1;
}
void Shell_Render(u32, u32, u8, f32) { Render_FlipOnVBlank(Render_GetCameraHolder(0)); }
void LoadingMovie_EnterMode(u8) {}
void Title_EnterMode(u8) {}
void Title_ExitMode(u8) {}
void Shell_EnterAttractMode(u8) {}
// The shell's modes keep the sound system running.
int Shell_UpdateMode(f32 dt) {
  Audio_Update(dt);
  return 1;
}
void Shell_ExitMode(u8) {}
void Movie_TimingSetup() {}
