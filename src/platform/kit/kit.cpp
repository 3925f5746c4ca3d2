#include "platform/kit/kit.h"

// Lifecycle states of the engine, in order.
static int sEngineState = 0;  // 0 none, 1 initialised, 2 opened, 3 started

struct KitWorld {
  f32 min[3];
  f32 max[3];
};

int Kit_EngineInit(u32) {
  if (sEngineState != 0) return 0;
  sEngineState = 1;
  return 1;
}
int Kit_EngineOpen(void*) {
  if (sEngineState != 1) return 0;
  sEngineState = 2;
  return 1;
}
int Kit_EngineStart() {
  if (sEngineState != 2) return 0;
  sEngineState = 3;
  return 1;
}
int Kit_EngineStop() {
  if (sEngineState != 3) return 0;
  sEngineState = 2;
  return 1;
}
int Kit_EngineClose() {
  if (sEngineState != 2) return 0;
  sEngineState = 1;
  return 1;
}
int Kit_EngineTerm() {
  if (sEngineState != 1) return 0;
  sEngineState = 0;
  return 1;
}
void Kit_ResourceArenaFlush() {}

int Kit_VideoModeSet(int) { return 1; }
int Kit_VideoModeGetInfo(int, KitVideoMode* out) {
  *out = KitVideoMode{640, 448, 0};
  return 1;
}

KitWorld* Kit_WorldCreate(const f32 min[3], const f32 max[3]) {
  KitWorld* w = new KitWorld;
  for (int i = 0; i < 3; ++i) {
    w->min[i] = min[i];
    w->max[i] = max[i];
  }
  return w;
}
void Kit_WorldDestroy(KitWorld* world) { delete world; }

int Kit_AttachPlugin(KitPluginId, u32) { return 1; }

static KitTextureReadFn sTextureRead = nullptr;
KitTextureReadFn Kit_TextureGetReadCallback() { return sTextureRead; }
void Kit_TextureSetReadCallback(KitTextureReadFn fn) { sTextureRead = fn; }

struct KitRaster {
  KitRaster* parent;
  i32 x, y, width, height, depth;
  int type;
};

struct KitCamera {
  KitRaster* raster;
  KitRaster* zRaster;
  f32 viewWindow[2];
  f32 nearClip, farClip;
  KitWorld* world;
};

KitRaster* Kit_RasterCreate(i32 width, i32 height, i32 depth, int type) {
  return new KitRaster{nullptr, 0, 0, width, height, depth, type};
}
KitRaster* Kit_RasterCreateSub(KitRaster* parent, i32 x, i32 y, i32 width, i32 height) {
  if (!parent) return nullptr;
  return new KitRaster{parent, x, y, width, height, parent->depth, parent->type};
}
void Kit_RasterDestroy(KitRaster* raster) { delete raster; }

KitCamera* Kit_CameraCreate() { return new KitCamera{nullptr, nullptr, {1.0f, 1.0f}, 0.05f, 10.0f, nullptr}; }
void Kit_CameraDestroy(KitCamera* camera) { delete camera; }
void Kit_CameraSetRaster(KitCamera* camera, KitRaster* raster) { camera->raster = raster; }
KitRaster* Kit_CameraGetRaster(const KitCamera* camera) { return camera->raster; }
void Kit_CameraSetZRaster(KitCamera* camera, KitRaster* raster) { camera->zRaster = raster; }
KitRaster* Kit_CameraGetZRaster(const KitCamera* camera) { return camera->zRaster; }
void Kit_CameraSetViewWindow(KitCamera* camera, f32 x, f32 y) {
  camera->viewWindow[0] = x;
  camera->viewWindow[1] = y;
}
void Kit_CameraSetNearClip(KitCamera* camera, f32 distance) { camera->nearClip = distance; }
void Kit_CameraSetFarClip(KitCamera* camera, f32 distance) { camera->farClip = distance; }
void Kit_WorldAddCamera(KitWorld* world, KitCamera* camera) { camera->world = world; }
void Kit_WorldRemoveCamera(KitWorld*, KitCamera* camera) { camera->world = nullptr; }
