// The 3-D swipe that covers a cut between two presentation modes, the
// view and the point projection of the HUD, and the ballpark's load and
// unload steps.
#include <cmath>
#include <cstring>

#include "base/mem.h"
#include "core/appdir.h"
#include "core/skeleton.h"
#include "game/gameblock.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/databody.h"
#include "render/render.h"
#include "render/scene.h"
#include "resource/resource.h"
#include "sound/sfx.h"
#include "sound/sound.h"

// The transition: cleared by Transition_Init at each game's set-up; never
// saved.
TransitionState gTransition;
SwipeEntry gSwipeTable[1] = {{1.0f, 0.8f, 0.0f, nullptr}};

namespace {

constexpr u8 kSfxSwipe = 37;
constexpr f32 kSwipeDistance = 1524.0f;  // cm in front of the camera (50 ft)
constexpr f32 kSwipeWindow = 0.29f;

// The point projection's matrix, filled by the HUD; identity at start-up.
f32 sProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The ballpark between Ren_Load and Ren_Unload.
KitClump* sBallpark = nullptr;
KitWorld* sCollisionWorld = nullptr;
i32 sInner = 0;

KitAtomic* PrepareSwipeAtomic(KitAtomic* atomic, void*) {
  Model_ClearGeometryLit(atomic);
  Model_SetAtomicFlags(atomic, 4);
  return atomic;
}

KitAtomic* ClearLit(KitAtomic* atomic, void*) {
  Model_ClearGeometryLit(atomic);
  return atomic;
}

void EndTransition() {
  if (gTransition.returnMode) {
    AppDir_RequestMode(&gAppDirector, gTransition.returnMode);
    gTransition.returnMode = 0;
  }
}

}  // namespace

u32 Transition_GetFrameCounter() { return static_cast<u32>(gGame.stepCounter); }

void Swipe_Load() {
  ResourceManager* r = Main_GetResources();
  KitClump* clump = r->models[SWIPE_MODEL];
  gTransition.swipeClump = clump;
  if (clump) Kit_ClumpForAllAtomics(clump, PrepareSwipeAtomic, nullptr);
  KitHierarchy* h = clump ? Model_FindHierarchy(clump) : nullptr;
  gTransition.swipeHierarchy = h;
  SwipeEntry& e = gSwipeTable[0];
  e.animation = r->animations[SWIPE_ANIMATION];
  e.animStep = e.animation ? (1.0f / 60.0f) * Kit_AnimationGetDuration(e.animation) / e.duration : 0.0f;
  if (!h) return;
  const int n = Kit_ClumpCountAtomics(clump);
  for (int i = 0; i < n; ++i) Model_BindSkinnedAtomicHierarchy(Kit_ClumpGetAtomic(clump, i), h);
  Kit_HierarchySetFlags(h, 0x7000);
  if (e.animation) Kit_HierarchySetCurrentAnim(h, e.animation);
  // The hierarchy is attached where the model carries it.
  KitFrame* carrier = HAnimCtrl_FindHierarchyFrame(Kit_ClumpGetFrame(clump));
  Kit_HierarchyAttach(h, carrier);
  Kit_HierarchyUpdateMatrices(h);
}

void Transition_Init() {
  gTransition = TransitionState{};
  Swipe_Load();
  gTransition.loaded = 1;
}

void Transition_Release() {
  if (!gTransition.loaded) return;
  // The clump and its animation belong to the resource manager. The
  // hierarchy read with the model goes with the clump, so it is detached
  // only while the manager still holds that clump (the game's unload may
  // have released it first).
  const ResourceManager* r = Main_GetResources();
  if (gTransition.swipeHierarchy && r && r->models[SWIPE_MODEL] == gTransition.swipeClump)
    Kit_HierarchyAttach(gTransition.swipeHierarchy, nullptr);
  gTransition.swipeClump = nullptr;
  gTransition.swipeHierarchy = nullptr;
  gSwipeTable[0].animation = nullptr;
  gTransition.loaded = 0;
}

void Swipe_Start(u8 returnMode, f32 startFraction) {
  gTransition.returnMode = returnMode;
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_SWIPE);
  Transition_Begin(1, 0, startFraction);
}

i32 Transition_Begin(u8 swipeFlag, u8 variant, f32 startFraction) {
  const u32 now = Transition_GetFrameCounter();
  if (now - gTransition.startFrame < TRANSITION_MIN_FRAMES) return 0;
  gTransition.startFrame = now;
  gTransition.elapsed = 0.0f;
  if (swipeFlag) {
    if (variant > 1) return 1;
    gTransition.variant = variant;
    gTransition.swipeFlag = 1;
    const SwipeEntry& e = gSwipeTable[0];
    gTransition.duration = e.duration;
    if (gTransition.swipeHierarchy && e.animation) {
      Kit_HierarchySetCurrentTime(gTransition.swipeHierarchy, startFraction * Kit_AnimationGetDuration(e.animation));
      Kit_HierarchyUpdateMatrices(gTransition.swipeHierarchy);
    }
    const i32 voice = Sfx_Play(kSfxSwipe, 0, nullptr, 2);
    Sfx_SetVolume(voice, 0, 1.0f);
  }
  return 1;
}

i32 Swipe_Update() {
  gTransition.elapsed += TRANSITION_STEP;
  const SwipeEntry& e = gSwipeTable[0];
  if (gTransition.swipeFlag && gTransition.swipeHierarchy) {
    Kit_HierarchyAddTime(gTransition.swipeHierarchy, e.animStep);
    Kit_HierarchyUpdateMatrices(gTransition.swipeHierarchy);
  }
  if (gTransition.elapsed > gTransition.duration) EndTransition();
  else if (gTransition.swipeFlag && gTransition.elapsed >= e.endTime) EndTransition();
  return 1;
}

void Swipe_ModeUpdate(f32 dt) {
  Audio_Update(dt);
  Swipe_Update();
  Audio_ResetEventClock();
  gGame.stepCounter += 1;
  gGame.clock += dt;
}

i32 Transition_IsVisible() { return gTransition.elapsed > 0.0f && gTransition.elapsed < gTransition.duration; }

void Swipe_DrawModel(KitClump* clump) {
  Kit_RenderStateSet(KIT_RS_ZTEST, 0);
  Kit_ClumpRender(clump);
  Kit_RenderStateSet(KIT_RS_ZTEST, 1);
}

void Transition_Render() {
  if (!Transition_IsVisible() || !gTransition.swipeFlag || !gTransition.swipeClump) return;
  KitCamera* camera = Main_GetCamera();
  if (!camera) return;
  Kit_RenderStateSet(KIT_RS_CULL_MODE, 2);
  Kit_RenderStateSet(KIT_RS_ZTEST, 1);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
  Kit_RenderStateSet(KIT_RS_SHADE_MODE, 2);
  Kit_RenderStateSet(KIT_RS_VERTEX_ALPHA, 1);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, 5);
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, 6);
  Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 2);
  Kit_CameraEndUpdate(camera);
  KitFrame* cf = Kit_CameraGetFrame(camera);
  KitFrame* sf = Kit_ClumpGetFrame(gTransition.swipeClump);
  if (cf && sf) {
    const KitMatrix* c = Kit_FrameGetLTM(cf);
    KitMatrix* m = Kit_FrameGetMatrix(sf);
    m->right = {-c->right.x, -c->right.y, -c->right.z};
    m->up = c->at;
    m->at = c->up;
    m->pos = {c->pos.x + c->at.x * kSwipeDistance, c->pos.y + c->at.y * kSwipeDistance,
              c->pos.z + c->at.z * kSwipeDistance};
    Kit_FrameUpdateObjects(sf);
  }
  f32 wx = 0.0f, wy = 0.0f;
  Kit_CameraGetViewWindow(camera, &wx, &wy);
  Kit_CameraSetViewWindow(camera, kSwipeWindow, 0.75f * kSwipeWindow);
  Kit_CameraBeginUpdate(camera);
  Swipe_DrawModel(gTransition.swipeClump);
  Kit_CameraEndUpdate(camera);
  Kit_CameraSetViewWindow(camera, wx, wy);
  Kit_CameraBeginUpdate(camera);
}

// ---------------------------------------------------------------------------
// View and point projection
// ---------------------------------------------------------------------------

void View_Create(View* view, f32 fieldOfView) {
  view->projection = static_cast<f32*>(Mem_Alloc("View", 64, 0));
  view->second = static_cast<f32*>(Mem_Alloc("View", 64, 0));
  view->halfWidth = 320.0f;
  view->halfHeight = 240.0f;
  for (int i = 0; i < 16; ++i) view->projection[i] = i % 5 == 0 ? 1.0f : 0.0f;
  view->halfFieldOfView = fieldOfView / 2.0f;
  View_Update(view);
}

void View_Update(View* view) {
  view->dirty = 0;
  const f32 f = 320.0f / std::tan(view->halfFieldOfView);
  view->projection[0] = f;
  view->projection[5] = -f;
  view->projection[8] = view->halfWidth;
  view->projection[9] = view->halfHeight;
}

f32* Render_GetProjectionMatrix() { return sProjection; }

i32 Render_ProjectPoints(i32 count, const f32* points, f32* out) {
  const f32* m = sProjection;
  for (i32 i = 0; i < count; ++i) {
    const f32* p = points + 3 * i;
    const f32 x = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
    const f32 y = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
    const f32 w = p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14];
    const f32 s = w <= 1.0f ? 1.0f : 1.0f / w;
    f32* o = out + 4 * i;
    o[0] = 0.0f;
    o[1] = x * s;
    o[2] = y * s;
    o[3] = s;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Ballpark load and unload
// ---------------------------------------------------------------------------

i32 Ren_Load(i32 state, GameSettings*) {
  if (state == 0) return 1;
  switch (sInner) {
    case 0:
      sInner = 3;
      break;
    case 3: {
      ResourceManager* r = Main_GetResources();
      sBallpark = r->models[BALLPARK_MODEL];
      sCollisionWorld = r->ballparkWorld;
      sInner = 4;
      break;
    }
    case 4:
      sInner = 5;
      break;
    case 5:
      if (sBallpark) {
        if (KitWorld* world = Main_GetWorld()) Kit_WorldAddClump(world, sBallpark);
        Kit_ClumpForAllAtomics(sBallpark, ClearLit, nullptr);
      }
      sInner = 7;
      break;
    default:
      sInner = 0;
      break;
  }
  return sInner != 0 ? 1 : 0;
}

// The dynamic objects are not this unload's to clear: the resource
// manager's release of the ballpark, which follows it when a game is left,
// releases each listed object's emitter and animated textures before it
// empties the list (emptied here first, they would never be released), and
// forgets the scene object as it destroys the scenery model.
void Ren_Unload() {
  if (KitWorld* world = Main_GetWorld(); world && sBallpark) Kit_WorldRemoveClump(world, sBallpark);
  sBallpark = nullptr;
  AnimTex_ReleaseAll();
  sCollisionWorld = nullptr;
}

KitClump* Ren_GetBallparkClump() { return sBallpark; }
KitWorld* Ren_GetCollisionWorld() { return sCollisionWorld; }
i32 Ren_GetInnerState() { return sInner; }

void SceneObjects_Release() {}
