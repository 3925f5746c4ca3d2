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
