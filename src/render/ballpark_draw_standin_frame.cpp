// Stand-in for the ballpark's draw until the frame primitives have it: the
// scene states, then the loaded ballpark clump through the kit's clump
// render (nothing without a ballpark).
#include "platform/kit/kit_draw.h"
#include "render/frame.h"
#include "render/gamerender.h"
#include "render/scene.h"

void Render_DrawBallpark() {
  Render_SetSceneStates();
  if (KitClump* ballpark = Ren_GetBallparkClump()) Kit_ClumpRender(ballpark);
}
