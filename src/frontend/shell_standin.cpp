#include "frontend/shell.h"

#include "core/appdir.h"
#include "render/render.h"
#include "sound/sound.h"

// Stand-ins until the shell exists; renders only pace the frame.
void Shell_Render(u32, u32, u8, f32) { Render_FlipOnVBlank(Render_GetCameraHolder(0)); }
void Title_EnterMode(u8) {}
void Title_ExitMode(u8) {}
void Shell_EnterAttractMode(u8) {}
// The shell's modes keep the sound system running.
int Shell_UpdateMode(f32 dt) {
  Audio_Update(dt);
  return 1;
}
void Shell_ExitMode(u8) {}
