// Stand-in for the texture subsystem's raster-lock budget until it exists:
// the sizes are not kept.
#include "render/pushbuf.h"

void Tex_SetLockBudget(u32, u32) {}
