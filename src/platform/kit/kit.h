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
