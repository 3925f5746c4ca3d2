#include "render/render.h"

#include "core/ps2main.h"
#include "render/pushbuf.h"

// Stand-ins until the renderer exists.
void Game_Render(u32, u32, u8, f32) { Render_FlipOnVBlank(nullptr); }
