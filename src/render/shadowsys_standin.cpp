// Stand-in for the projected-shadow system's draw until it exists: the
// call is logged and draws nothing.
#include "base/standin_log.h"
#include "render/frame.h"

void ShadowSys_Draw(KitWorld*, i32 mode, KitLight*, u32 frameCounter) {
  StandIn_Log("ShadowSys_Draw", mode, static_cast<i32>(frameCounter));
}
