// The frame primitives the frame renderers and the screens build a frame
// from: camera updates through a holder, the scene's base render states,
// the shadow pass, the deferred-draw pass, skinned clumps and the flip.
#pragma once

#include "base/math.h"
#include "platform/types.h"
#include "render/render.h"

struct KitCamera;
struct KitClump;
struct KitLight;
struct KitWorld;

// The camera stored in the holder (null for none).
KitCamera* Render_GetHolderCamera(const RenderCameraHolder* holder);
// Re-evaluates the camera frame's matrix, then begins the camera's update.
// -> the camera, null when the update did not begin.
KitCamera* Render_CameraBeginUpdate(RenderCameraHolder* holder);
void Render_CameraEndUpdate(RenderCameraHolder* holder);
// Texture filter 4, depth test and write on, source alpha over inverse
// source alpha; the world's flags := 0x48 (prelit, modulate material
// colour; not lit). -> the world.
KitWorld* Render_SetSceneStates();
// The scene states, then the ballpark clump (loaded by Ren_Load) through
// the kit's clump render; nothing more without a ballpark.
void Render_DrawBallpark();
// The scene states, then the shadow world's draw (when it exists) with the
// scene's first directional light.
void Render_DrawShadowPass(u32 frameCounter);
// The shadow pass of a frame that is not drawn: the shadows follow their
// casters in the shadow world, nothing is drawn.
void Render_FollowShadowPass(u32 frameCounter);
// The scene states, then the deferred-draw pass.
void Render_DrawShellScene();
// The deferred list drawn opaque, then blended; render states 6, 8, 10 and
// 11 as they were afterwards.
void Render_DrawDeferred();

// The world flags the scene states set.
inline constexpr u32 RENDER_SCENE_WORLD_FLAGS = 0x48;

// The deferred-draw list: nodes {data, second word, next}, one callback
// applied to every node's data, one extra block released with the list.
// Nothing adds nodes today; the list stays empty.
struct DeferredNode {
  void* data;
  u32 word;
  DeferredNode* next;
};
using DeferredDrawFn = void (*)(void* data);
struct DeferredList {
  DeferredNode* head;
  DeferredDrawFn draw;
  void* extra;
};
DeferredList* Render_GetDeferredList();

// The projected-shadow system's draw of a shadow world.
void ShadowSys_Draw(KitWorld* world, i32 mode, KitLight* light, u32 frameCounter);
void ShadowSys_Follow(KitWorld* world, u32 frameCounter);
