// Frame primitives: camera holders and updates, the scene states, the
// shadow and deferred passes, the skinned-clump draw and the flip.
#include "render/frame.h"

#include <algorithm>
#include <cstdint>

#include "core/ps2main.h"
#include "core/skeleton.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/drawcalls.h"
#include "render/lights.h"
#include "render/meshblob.h"
#include "render/scene.h"
#include "resource/resource.h"

namespace {

// ---------------------------------------------------------------------------
// The camera holders (0 the render camera, 1 the scene camera), set by the
// skeleton's start-up; the last vertical-blank count seen by a flip (lives
// for the program's run); the deferred list (empty). None is saved.
// ---------------------------------------------------------------------------
constexpr f32 kKitUnitsPerFoot = 30.48f;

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

int Render_GameToKitMatrices(const Mat4* matrices, const i32* map, u32 bones, Mat4* out, u32 capacity) {
  u32 count = 0;
  for (u32 i = 0; i < bones; ++i)
    if (map[i] >= 0 && static_cast<u32>(map[i]) < capacity) count = std::max(count, static_cast<u32>(map[i]) + 1);
  for (u32 b = 0; b < count; ++b) {
    // Row form (a point times the matrix): each row (x, y, z) in feet, z up
    // becomes (30.48 x, 30.48 z, -30.48 y) in centimetres, y up.
    for (int r = 0; r < 4; ++r) {
      const f32* in = &matrices[b].m[r * 4];
      f32* o = &out[b].m[r * 4];
      const f32 x = in[0], y = in[1], z = in[2];
      o[0] = kKitUnitsPerFoot * x;
      o[1] = kKitUnitsPerFoot * z;
      o[2] = -kKitUnitsPerFoot * y;
      o[3] = in[3];
    }
  }
  return static_cast<int>(count);
}

void Render_SkinnedClump(KitClump* clump, const Mat4* matrices, const i32* matrixIndexMap) {
  // The animation builds bone matrices in game space (feet, z up); the
  // scene cameras and the ballpark are in the kit's space (centimetres,
  // y up), so each atomic gets its bones carried over before it is drawn.
  // Without matrices or a map the push buffer takes the hierarchy's own
  // (already kit-space) matrices, so those go through as they are.
  alignas(16) static Mat4 sKitBones[256];
  const intptr_t mapValue = reinterpret_cast<intptr_t>(matrixIndexMap);
  const bool convert = matrices && mapValue != 0 && mapValue != -1;
  bool handed = false;
  const int n = Kit_ClumpCountAtomics(clump);
  for (int i = 0; i < n; ++i) {
    KitAtomic* atomic = Kit_ClumpGetAtomic(clump, i);
    const KitGeometry* geometry = atomic ? Kit_AtomicGetGeometry(atomic) : nullptr;
    const SkinRecord* skin = geometry ? Skin_GeometryGetSkin(geometry) : nullptr;
    if (convert && skin && skin->boneCount > 0) {
      Render_GameToKitMatrices(matrices, matrixIndexMap, std::min<u32>(skin->boneCount, 256), sKitBones, 256);
      RpSkinSetHierarchyMatrices(sKitBones, matrixIndexMap);
      handed = false;  // the next atomic's bones are its own
    } else if (!handed) {
      RpSkinSetHierarchyMatrices(matrices, matrixIndexMap);
      handed = true;
    }
    PushBuf_DrawAtomic(atomic);
  }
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

void Render_FollowShadowPass(u32 frameCounter) {
  if (KitWorld* shadow = Resource_GetShadowWorld()) ShadowSys_Follow(shadow, frameCounter);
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
