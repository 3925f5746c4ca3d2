#include "frontend/shell.h"

#include "core/appdir.h"
#include "platform/kit/kit.h"
#include "render/frame.h"
#include "render/render.h"
#include "sound/sound.h"

// Stand-ins until the shell exists. The render slot draws only the current
// screen: on black (no background scene or trophy room yet), inside the
// main camera's update, then the flip.
void Shell_Render(u32, u32, u8, f32) {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  if (Screen_GetCurrent())
    if (KitCamera* camera = Render_GetHolderCamera(holder)) {
      static constexpr u8 kBlack[4] = {0, 0, 0, 0};
      Kit_CameraClear(camera, kBlack, 3);  // image and depth
    }
  if (Render_CameraBeginUpdate(holder)) {
    Screen_Render(0);
    Render_CameraEndUpdate(holder);
  }
  Render_FlipOnVBlank(holder);
}
void Title_EnterMode(u8) {}
void Title_ExitMode(u8) {}
void Shell_EnterAttractMode(u8) {}
// The shell's modes keep the sound system running.
int Shell_UpdateMode(f32 dt) {
  Audio_Update(dt);
  return 1;
}
void Shell_ExitMode(u8) {}
