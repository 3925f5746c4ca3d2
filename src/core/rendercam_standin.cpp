/*
 * Pairs each camera with its own rasters, so that destroying the camera frees them too.
 */
#include "core/rendercam.h"

#include "platform/kit/kit.h"

// Stand-in until the camera utilities exist: cameras with rasters, no frame.
KitCamera* RenderCamera_Create(i32 width, i32 height, int depthBuffer, int rasterType) {
  KitCamera* camera = Kit_CameraCreate();
  if (!camera) return nullptr;
  Kit_CameraSetRaster(camera, Kit_RasterCreate(width, height, 0, rasterType));
  if (depthBuffer) Kit_CameraSetZRaster(camera, Kit_RasterCreate(width, height, 0, KIT_RASTER_ZBUFFER));
  return camera;
}

void RenderCamera_Destroy(KitCamera* camera) {
  if (!camera) return;
  // Rasters are reached through the camera, so they go first; a depth raster shared with another
  // camera must be detached beforehand, as Main_Shutdown does.
  Kit_RasterDestroy(Kit_CameraGetRaster(camera));
  Kit_RasterDestroy(Kit_CameraGetZRaster(camera));
  Kit_CameraDestroy(camera);
}

void RenderCamera_DestroyInWorld(KitCamera** holder, KitWorld* world) {
  if (!holder || !*holder) return;
  // The world must drop the camera while it still exists.
  if (world) Kit_WorldRemoveCamera(world, *holder);
  RenderCamera_Destroy(*holder);
  *holder = nullptr;
}
