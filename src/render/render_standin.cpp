#include "render/render.h"

#include "core/ps2main.h"
#include "platform/kit/kit_objects.h"
#include "render/pushbuf.h"

// Stand-ins until the renderer exists.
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
