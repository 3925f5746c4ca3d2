// Stand-in for the projected shadows' per-frame texture update until the
// shadows exist: no texture is rendered.
#include "render/gamerender.h"

void ShadowSys_Update(u32) {}
