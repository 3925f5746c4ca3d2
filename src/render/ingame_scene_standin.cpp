// Stand-ins for what the game in progress asks of the renderer and the
// ballpark scene, until they exist: each does nothing but log its call;
// the particle loader is done at once; motions have no events and last 1 s.
#include "base/standin_log.h"
#include "render/render.h"

void View_Create(RenderView* view, f32 fieldOfView) {
  StandIn_Log("View_Create");
  view->fieldOfView = fieldOfView;
}
void Render_UseMainCamera() { StandIn_Log("Render_UseMainCamera"); }
void AnimTex_UpdateAll() { StandIn_Log("AnimTex_UpdateAll"); }
void SceneObjects_Update(i32 controller) { StandIn_Log("SceneObjects_Update", controller); }
void Swipe_Update() { StandIn_Log("Swipe_Update"); }
void Swipe_Reset() { StandIn_Log("Swipe_Reset"); }
void Swipe_Release() { StandIn_Log("Swipe_Release"); }
void DynamicObj_UpdateAll(f32) { StandIn_Log("DynamicObj_UpdateAll"); }
i32 Particles_LoadStep(i32 step) {
  StandIn_Log("Particles_LoadStep", step);
  return 0;
}
void Particles_Update(f32) { StandIn_Log("Particles_Update"); }
void Particles_Release() { StandIn_Log("Particles_Release"); }
void Light_SetSceneLight(const SceneLightRecord* light, i32 mode) { StandIn_Log("Light_SetSceneLight", light->level, mode); }
void Tex_LockRasterSet(const char*, u32 flags) { StandIn_Log("Tex_LockRasterSet", static_cast<i32>(flags)); }
const char* Render_GetPlayfieldTextureSetName(i32) { return nullptr; }
void Render_GetVramCounts(i32* freeCount, i32* lockedCount) {
  *freeCount = 0;
  *lockedCount = 0;
}
