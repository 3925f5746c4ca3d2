// Kit cameras with their rasters, created and placed for the game's views.
#pragma once

#include "platform/types.h"

struct KitCamera;
struct KitWorld;

// A kit camera with a frame, a frame-buffer raster of width x height of the
// given type and, with the flag, a depth raster; null when any is missing.
KitCamera* RenderCamera_Create(i32 width, i32 height, int depthBuffer, int rasterType);
void RenderCamera_Destroy(KitCamera* camera);
// Destroys the holder's camera (removed from the world when one is given)
// and empties the holder.
void RenderCamera_DestroyInWorld(KitCamera** holder, KitWorld* world);
