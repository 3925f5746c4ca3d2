// Stand-ins for what the game in progress asks of the renderer and the
// ballpark scene, until they exist: each does nothing but log its call;
// motions have no events and last 1 s.
#include "base/standin_log.h"
#include "render/render.h"

void SceneObjects_Update(i32 controller) { StandIn_Log("SceneObjects_Update", controller); }
void Tex_LockRasterSet(const char*, u32 flags) { StandIn_Log("Tex_LockRasterSet", static_cast<i32>(flags)); }
const char* Render_GetPlayfieldTextureSetName(i32) { return nullptr; }
void Render_GetVramCounts(i32* freeCount, i32* lockedCount) {
  *freeCount = 0;
  *lockedCount = 0;
}
