#include "resource/rendercam.h"

#include <cmath>

#include "platform/kit/kit.h"

namespace {

// The raster size the camera had on the first resize: kept so a failed
// resize can go back to it. Cleared by RenderCamera_ForgetSavedSize.
RenderCameraRect sSavedSize;
int sHaveSavedSize = 0;
RenderCameraRect sDefaultRect;

KitV3 Normalise(KitV3 v) {
  f32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0.0f ? KitV3{v.x / len, v.y / len, v.z / len} : v;
}
KitV3 Cross(KitV3 a, KitV3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Rasters of the camera's size and types; 0 when either is missing (then
// neither is left).
int MakeRasters(KitCamera* camera, i32 w, i32 h) {
  KitRaster* r = Kit_RasterCreate(w, h, 0, KIT_RASTER_CAMERA);
  KitRaster* z = Kit_RasterCreate(w, h, 0, KIT_RASTER_ZBUFFER);
  if (!r || !z) {
    Kit_RasterDestroy(r);
    Kit_RasterDestroy(z);
    return 0;
  }
  Kit_CameraSetRaster(camera, r);
  Kit_CameraSetZRaster(camera, z);
  return 1;
}

}  // namespace

KitCamera* RenderCamera_Create(i32 width, i32 height, int depthBuffer, int rasterType) {
  KitCamera* camera = Kit_CameraCreate();
  if (!camera) return nullptr;
  KitFrame* frame = Kit_FrameCreate();
  Kit_CameraSetFrame(camera, frame);
  KitRaster* raster = Kit_RasterCreate(width, height, 0, rasterType);
  KitRaster* zRaster = depthBuffer ? Kit_RasterCreate(width, height, 0, KIT_RASTER_ZBUFFER) : nullptr;
  Kit_CameraSetRaster(camera, raster);
  Kit_CameraSetZRaster(camera, zRaster);
  if (!frame || !raster || (depthBuffer && !zRaster)) {
    RenderCamera_Destroy(camera);
    return nullptr;
  }
  return camera;
}

void RenderCamera_Destroy(KitCamera* camera) {
  if (!camera) return;
  KitFrame* frame = Kit_CameraGetFrame(camera);
  Kit_CameraSetFrame(camera, nullptr);
  Kit_FrameDestroy(frame);
  Kit_RasterDestroy(Kit_CameraGetRaster(camera));
  Kit_RasterDestroy(Kit_CameraGetZRaster(camera));
  Kit_CameraSetRaster(camera, nullptr);
  Kit_CameraSetZRaster(camera, nullptr);
  Kit_CameraDestroy(camera);
}

KitCamera* RenderCamera_CreateInWorld(KitCamera** holder, i32 width, i32 height, int depthBuffer, KitWorld* world,
                                      f32 nearClip, f32 farClip, f32 viewWidth, f32 viewHeight) {
  if (!*holder) {
    *holder = RenderCamera_Create(width, height, depthBuffer, KIT_RASTER_CAMERA);
    if (*holder && world) Kit_WorldAddCamera(world, *holder);
  }
  // Creation can fail on the host (a size the kit refuses); the console
  // form never checked, which would have used a null camera here.
  if (!*holder) return nullptr;
  Kit_CameraSetFarClip(*holder, farClip);
  Kit_CameraSetNearClip(*holder, nearClip);
  Kit_CameraSetViewWindow(*holder, viewWidth, viewHeight);
  return *holder;
}

void RenderCamera_DestroyInWorld(KitCamera** holder, KitWorld* world) {
  if (!holder || !*holder) return;
  if (world) Kit_WorldRemoveCamera(world, *holder);
  RenderCamera_Destroy(*holder);
  *holder = nullptr;
}

void RenderCamera_ForgetSavedSize() { sHaveSavedSize = 0; }

void RenderCamera_Resize(KitCamera* camera, RenderCameraRect* rect, f32 viewWindow, f32 aspect) {
  if (!camera) return;
  KitRaster* present = Kit_CameraGetRaster(camera);
  if (!sHaveSavedSize && present) {
    sSavedSize = RenderCameraRect{0, 0, Kit_RasterGetWidth(present), Kit_RasterGetHeight(present)};
    sHaveSavedSize = 1;
  }
  KitVideoMode mode{};
  Kit_VideoModeGetInfo(Kit_VideoModeGet(), &mode);
  if (!rect) {
    sDefaultRect = RenderCameraRect{0, 0, present ? Kit_RasterGetWidth(present) : 0,
                                    present ? Kit_RasterGetHeight(present) : 0};
    rect = &sDefaultRect;
  }
  const int fullScreen = (mode.flags & KIT_VIDEO_MODE_EXCLUSIVE) != 0;
  if (fullScreen) *rect = RenderCameraRect{0, 0, mode.width, mode.height};
  if (rect->w < 1 || rect->h < 1) return;
  Kit_RasterDestroy(Kit_CameraGetRaster(camera));
  Kit_RasterDestroy(Kit_CameraGetZRaster(camera));
  Kit_CameraSetRaster(camera, nullptr);
  Kit_CameraSetZRaster(camera, nullptr);
  if (MakeRasters(camera, rect->w, rect->h)) {
    if (fullScreen) {
      Kit_CameraSetViewWindow(camera, viewWindow, viewWindow / aspect);
    } else {
      KitRaster* r = Kit_CameraGetRaster(camera);
      rect->w = Kit_RasterGetWidth(r);
      rect->h = Kit_RasterGetHeight(r);
      const f32 w = static_cast<f32>(rect->w), h = static_cast<f32>(rect->h);
      if (rect->w > rect->h) Kit_CameraSetViewWindow(camera, viewWindow, h * viewWindow / w);
      else Kit_CameraSetViewWindow(camera, w * viewWindow / h, viewWindow);
    }
  } else if (sHaveSavedSize) {
    MakeRasters(camera, sSavedSize.w, sSavedSize.h);
  }
}

int Resource_ApplyCameraView(KitCamera* camera, const RenderCameraView* view) {
  const f32 s = RENDERCAM_FEET_TO_KIT;
  KitV3 eye = {view->eye[0] * s, view->eye[1] * s, view->eye[2] * s};
  KitV3 target = {view->target[0] * s, view->target[1] * s, view->target[2] * s};
  // In game axes: view direction, right and up with z up.
  KitV3 d = Normalise(KitV3{target.x - eye.x, target.y - eye.y, target.z - eye.z});
  KitV3 r = Normalise(Cross(d, KitV3{0, 0, 1}));
  KitV3 u = Normalise(Cross(r, d));
  // The kit's right axis points to the picture's left, hence the minus.
  KitMatrix m;
  m.right = KitV3{-r.x, -r.z, r.y};
  m.up = KitV3{u.x, u.z, -u.y};
  m.at = KitV3{d.x, d.z, -d.y};
  m.pos = KitV3{eye.x, eye.z, -eye.y};
  KitFrame* frame = Kit_CameraGetFrame(camera);
  if (frame) {
    Kit_FrameSetIdentity(frame);
    Kit_FrameTransform(frame, &m, KIT_COMBINE_AFTER);
  }
  const f32 x = std::tan(view->fov / 2.0f);
  Kit_CameraSetViewWindow(camera, x, x * 0.825f * 0.93333334f);
  // Very narrow views (zoomed replays) get fixed clip planes in centimetres.
  if (static_cast<f64>(view->fov) < 0.0698131700797732) {
    Kit_CameraSetNearClip(camera, 75.0f);
    Kit_CameraSetFarClip(camera, 100000.0f);
  } else {
    Kit_CameraSetNearClip(camera, view->nearClip * s);
    Kit_CameraSetFarClip(camera, view->farClip * s);
  }
  if (frame) Kit_FrameOrthoNormalize(frame);
  Kit_CameraBeginUpdate(camera);
  Kit_CameraEndUpdate(camera);
  return 1;
}

void Resource_GetSphereCuller(const KitCamera* camera, ResourceSphereCuller* out) {
  f32 vw = 1.0f;
  Kit_CameraGetViewWindow(camera, &vw, nullptr);
  const KitPlane* planes = Kit_CameraGetFrustumPlanes(camera);
  for (int i = 0; i < 6; ++i) {
    const KitPlane* p = &planes[i];
    // Kit normal (x, y, z) in game axes is (x, -z, y); the distance in feet.
    out->normal[i][0] = p->normal.x;
    out->normal[i][1] = -p->normal.z;
    out->normal[i][2] = p->normal.y;
    out->distance[i] = RENDERCAM_KIT_TO_FEET * p->distance;
  }
  out->nearMargin = 1.0f / vw;
}

int Resource_SphereCulled(const ResourceSphereCuller& culler, const f32 centre[3], f32 radius) {
  for (int i = 0; i < 6; ++i) {
    const f32* n = culler.normal[i];
    const f32 s = centre[0] * n[0] + centre[1] * n[1] + centre[2] * n[2] - culler.distance[i];
    // Plane 1 (near) culls what comes closer than the radius plus one over
    // the view-window width in front of it.
    const f32 bound = i == 1 ? -(radius + culler.nearMargin) : radius;
    if (s > bound) return 1;
  }
  return 0;
}

int Resource_SphereCulledByCamera(const f32 centre[3], const KitCamera* camera, f32 radius) {
  ResourceSphereCuller culler;
  Resource_GetSphereCuller(camera, &culler);
  return Resource_SphereCulled(culler, centre, radius);
}
