#include "render/render.h"

#include "core/ps2main.h"
#include "render/pushbuf.h"

// Stand-ins until the renderer exists. The flip is real: it paces the
// frame on the vertical blank.
static RenderCameraHolder sHolders[2];
static u32 sLastVblank = 0;

void Render_FlipOnVBlank(RenderCameraHolder*) { sLastVblank = Ps2Main_WaitVblankChange(sLastVblank); }
void Game_Render(u32, u32, u8, f32) { Render_FlipOnVBlank(nullptr); }
void Swipe_UpdateMode(f32) {}
void Render_SetCameraHolder(int holder, KitCamera* camera) {
  if (holder >= 0 && holder < 2) sHolders[holder].camera = camera;
}
RenderCameraHolder* Render_GetCameraHolder(int holder) { return holder >= 0 && holder < 2 ? &sHolders[holder] : nullptr; }
