// Frame primitives: camera holders and updates, the scene states, the
// shadow and deferred passes, the skinned-clump draw and the flip.
#include "render/frame.h"

#include "core/ps2main.h"
#include "core/skeleton.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/drawcalls.h"
#include "render/lights.h"
#include "render/scene.h"
#include "resource/resource.h"

namespace {

// ---------------------------------------------------------------------------
// The camera holders (0 the render camera, 1 the scene camera), set by the
// skeleton's start-up; the last vertical-blank count seen by a flip (lives
// for the program's run); the deferred list (empty). None is saved.
// ---------------------------------------------------------------------------
RenderCameraHolder sHolders[2];
u32 sLastVblank = 0;
DeferredList sDeferred = {};

constexpr int kDeferredStates[4] = {KIT_RS_ZTEST, KIT_RS_ZWRITE, KIT_RS_SRC_BLEND, KIT_RS_DEST_BLEND};

void SetStates(KitStateValue ztest, KitStateValue zwrite, KitStateValue src, KitStateValue dst) {
  Kit_RenderStateSet(KIT_RS_ZTEST, ztest);
  Kit_RenderStateSet(KIT_RS_ZWRITE, zwrite);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, src);
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, dst);
}

void DrawList() {
  if (!sDeferred.draw) return;
  for (DeferredNode* n = sDeferred.head; n; n = n->next) sDeferred.draw(n->data);
}

}  // namespace

void Render_SetCameraHolder(int holder, KitCamera* camera) {
  if (holder >= 0 && holder < 2) sHolders[holder].camera = camera;
}
RenderCameraHolder* Render_GetCameraHolder(int holder) { return holder >= 0 && holder < 2 ? &sHolders[holder] : nullptr; }
KitCamera* Render_GetHolderCamera(const RenderCameraHolder* holder) { return holder ? holder->camera : nullptr; }

KitCamera* Render_CameraBeginUpdate(RenderCameraHolder* holder) {
  KitCamera* camera = Render_GetHolderCamera(holder);
  if (!camera) return nullptr;
  // The kit keeps no matrix type flags (every matrix is general): marking
  // the frame changed is what re-evaluating them amounts to here.
  if (KitFrame* frame = Kit_CameraGetFrame(camera)) Kit_FrameUpdateObjects(frame);
  return Kit_CameraBeginUpdate(camera) ? camera : nullptr;
}

void Render_CameraEndUpdate(RenderCameraHolder* holder) {
  if (KitCamera* camera = Render_GetHolderCamera(holder)) Kit_CameraEndUpdate(camera);
}

void Render_FlipOnVBlank(RenderCameraHolder* holder) {
  // At most one flip per vertical blank; a frame that took longer flips at
  // once. The wait sleeps on the host clock (headless: the virtual one).
  sLastVblank = Ps2Main_WaitVblankChange(sLastVblank);
  if (KitCamera* camera = Render_GetHolderCamera(holder)) Kit_CameraShowRaster(camera);
  Kit_DmaFlush();
  Kit_DmaFlush();
}

void Render_SkinnedClump(KitClump* clump, const Mat4* matrices, const i32* matrixIndexMap) {
  RpSkinSetHierarchyMatrices(matrices, matrixIndexMap);
  const int n = Kit_ClumpCountAtomics(clump);
  for (int i = 0; i < n; ++i) PushBuf_DrawAtomic(Kit_ClumpGetAtomic(clump, i));
}

KitWorld* Render_SetSceneStates() {
  Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 4);
  Kit_RenderStateSet(KIT_RS_ZTEST, 1);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, 5);
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, 6);
  KitWorld* world = Main_GetWorld();
  if (world) Kit_WorldSetFlags(world, RENDER_SCENE_WORLD_FLAGS);
  return world;
}

void Render_DrawBallpark() {
  Render_SetSceneStates();
  if (KitClump* park = Ren_GetBallparkClump()) Kit_ClumpRender(park);
}

void Render_DrawShadowPass(u32 frameCounter) {
  Render_SetSceneStates();
  if (KitWorld* shadow = Resource_GetShadowWorld()) ShadowSys_Draw(shadow, 1, gLightRig.directional[0], frameCounter);
}

void Render_DrawShellScene() {
  Render_SetSceneStates();
  Render_DrawDeferred();
}

void Render_DrawDeferred() {
  KitStateValue saved[4] = {};
  for (int i = 0; i < 4; ++i) Kit_RenderStateGet(kDeferredStates[i], &saved[i]);
  SetStates(1, 1, 2, 1);  // opaque
  DrawList();
  SetStates(1, 0, 5, 6);  // blended
  DrawList();
  for (int i = 0; i < 4; ++i) Kit_RenderStateSet(kDeferredStates[i], saved[i]);
}

void Render_ReleaseDeferred(int releaseExtra) {
  DeferredNode* n = sDeferred.head;
  while (n) {
    DeferredNode* next = n->next;
    Kit_MemFree(n);
    n = next;
  }
  sDeferred.head = nullptr;
  if (releaseExtra) {
    Kit_MemFree(sDeferred.extra);
    sDeferred.extra = nullptr;
  }
}

DeferredList* Render_GetDeferredList() { return &sDeferred; }
