#include "render/render.h"

#include "core/ps2main.h"
#include "platform/kit/kit_objects.h"
#include "render/pushbuf.h"

// Stand-ins until the renderer exists. The flip is real: it paces the
// frame on the vertical blank.
static RenderCameraHolder sHolders[2];
static u32 sLastVblank = 0;

void Render_FlipOnVBlank(RenderCameraHolder*) { sLastVblank = Ps2Main_WaitVblankChange(sLastVblank); }
void Game_Render(u32, u32, u8, f32) { Render_FlipOnVBlank(nullptr); }
// The skin plugin's engine extension: its constructor runs when the kit's
// engine starts and starts the push buffer, as the real plugin's will.
int SkinPlugin_Attach() {
  auto open = [](void* object, i32, i32) -> void* {
    PushBuf_Start();
    return object;
  };
  return Kit_RegisterExtension(KIT_CLASS_ENGINE, 4, 0x116, open, nullptr, nullptr) >= 0;
}
int MatPlugin_Attach() { return 1; }
void Render_SetCameraHolder(int holder, KitCamera* camera) {
  if (holder >= 0 && holder < 2) sHolders[holder].camera = camera;
}
RenderCameraHolder* Render_GetCameraHolder(int holder) { return holder >= 0 && holder < 2 ? &sHolders[holder] : nullptr; }
