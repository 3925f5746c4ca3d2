// Kit cameras with their rasters, created, resized and placed for the
// game's views, and the view-frustum test in game coordinates.
//
// Units: the game works in feet with z up; the kit in centimetres with y
// up. A game point (x, y, z) is the kit point (x, z, -y) x 30.48.
#pragma once

#include "platform/types.h"

struct KitCamera;
struct KitWorld;

inline constexpr f32 RENDERCAM_FEET_TO_KIT = 30.48f;
inline constexpr f32 RENDERCAM_KIT_TO_FEET = 0.0328084f;

// What placing a camera reads of a game-camera record: eye and target in
// feet, the field of view in radians, near and far clip distances in feet.
struct RenderCameraView {
  f32 eye[3];
  f32 target[3];
  f32 fov;
  f32 nearClip;
  f32 farClip;
};

// A kit camera with a new frame, a frame-buffer raster of width x height
// of the given type (the kit's default depth) and, with the flag, a depth
// raster of the same size; null (nothing left behind) when any is missing.
KitCamera* RenderCamera_Create(i32 width, i32 height, int depthBuffer, int rasterType);
// Detaches and destroys the frame, destroys both rasters and the camera.
// Null ignored.
void RenderCamera_Destroy(KitCamera* camera);
// With an empty holder: creates a camera as above (camera and depth raster
// types) and adds it to the world when one is given. Every call then sets
// the far clip, the near clip and the view window. -> the holder's camera.
KitCamera* RenderCamera_CreateInWorld(KitCamera** holder, i32 width, i32 height, int depthBuffer, KitWorld* world,
                                      f32 nearClip, f32 farClip, f32 viewWidth, f32 viewHeight);
// Destroys the holder's camera (removed from the world when one is given)
// and empties the holder.
void RenderCamera_DestroyInWorld(KitCamera** holder, KitWorld* world);
// A rectangle of the display.
struct RenderCameraRect {
  i32 x, y, w, h;
};
// Remakes the camera's rasters at the rectangle's size (the whole video
// mode when it is exclusive; the present raster size without a rectangle)
// and sets its view window from viewWindow and aspect; falls back to the
// size the camera had on the first call when a raster cannot be made.
void RenderCamera_Resize(KitCamera* camera, RenderCameraRect* rect, f32 viewWindow, f32 aspect);
// Forgets the size saved by the first resize (the next call saves anew).
void RenderCamera_ForgetSavedSize();

// Places the camera from a game-camera record (feet, z up): frame, view
// window, clip planes (75 and 100000 cm for a field of view under 4
// degrees), then a begin and end update so the frustum is current. -> 1.
int Resource_ApplyCameraView(KitCamera* camera, const RenderCameraView* view);
// 1 when the sphere (centre in game feet, radius in feet) lies outside the
// camera's frustum as last built, else 0.
int Resource_SphereCulledByCamera(const f32 centre[3], const KitCamera* camera, f32 radius);
// A camera's culling planes in game axes (feet), read once for many spheres:
// Resource_SphereCulled with it answers as Resource_SphereCulledByCamera.
struct ResourceSphereCuller {
  f32 normal[6][3];
  f32 distance[6];
  f32 nearMargin;  // one over the view-window width
};
void Resource_GetSphereCuller(const KitCamera* camera, ResourceSphereCuller* out);
int Resource_SphereCulled(const ResourceSphereCuller& culler, const f32 centre[3], f32 radius);
