// Our own scene layer in place of the console's graphics kit. This first
// cut holds the engine lifecycle and the objects the start-up creates; the
// scene objects, streams and drawing grow here.
#pragma once

#include "platform/types.h"

struct KitWorld;
struct KitCamera;
struct KitRaster;

int Kit_EngineInit(u32 resourceArenaSize);
int Kit_EngineOpen(void* display);
int Kit_EngineStart();
int Kit_EngineStop();
int Kit_EngineClose();
int Kit_EngineTerm();
void Kit_ResourceArenaFlush();
int Kit_VideoModeSet(int mode);
// The kit's description of a video mode: size and flags.
struct KitVideoMode {
  i32 width;
  i32 height;
  u32 flags;
};
int Kit_VideoModeGetInfo(int mode, KitVideoMode* out);

// Worlds: an axis-aligned box in centimetres.
KitWorld* Kit_WorldCreate(const f32 min[3], const f32 max[3]);
void Kit_WorldDestroy(KitWorld* world);

// Plugins the start-up attaches. -> 1, 0 on failure.
enum KitPluginId {
  KIT_PLUGIN_PIPELINE_DELIVERY,
  KIT_PLUGIN_FILE_SYSTEM,
  KIT_PLUGIN_WORLD,
  KIT_PLUGIN_HIERARCHICAL_ANIM,
  KIT_PLUGIN_COLLISION,
  KIT_PLUGIN_USER_DATA,
  KIT_PLUGIN_MATERIAL_EFFECTS,
  KIT_PLUGIN_PARTICLE_TANK,
};
int Kit_AttachPlugin(KitPluginId plugin, u32 parameter);

// Texture reading: the kit asks this callback for a texture by name first.
struct KitTexture;
using KitTextureReadFn = KitTexture* (*)(const char* name, const char* maskName);
KitTextureReadFn Kit_TextureGetReadCallback();
void Kit_TextureSetReadCallback(KitTextureReadFn fn);

// Rasters and cameras.
inline constexpr int KIT_RASTER_CAMERA = 2;
inline constexpr int KIT_RASTER_ZBUFFER = 1;
KitRaster* Kit_RasterCreate(i32 width, i32 height, i32 depth, int type);
// A raster that shows a rectangle of its parent.
KitRaster* Kit_RasterCreateSub(KitRaster* parent, i32 x, i32 y, i32 width, i32 height);
void Kit_RasterDestroy(KitRaster* raster);
KitCamera* Kit_CameraCreate();
void Kit_CameraDestroy(KitCamera* camera);
void Kit_CameraSetRaster(KitCamera* camera, KitRaster* raster);
KitRaster* Kit_CameraGetRaster(const KitCamera* camera);
void Kit_CameraSetZRaster(KitCamera* camera, KitRaster* raster);
KitRaster* Kit_CameraGetZRaster(const KitCamera* camera);
void Kit_CameraSetViewWindow(KitCamera* camera, f32 x, f32 y);
void Kit_CameraSetNearClip(KitCamera* camera, f32 distance);
void Kit_CameraSetFarClip(KitCamera* camera, f32 distance);
void Kit_WorldAddCamera(KitWorld* world, KitCamera* camera);
void Kit_WorldRemoveCamera(KitWorld* world, KitCamera* camera);
