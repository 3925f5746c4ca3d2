#include "hud/hud.h"

// Stand-ins until the HUD exists.
int Pause_UpdateMode(u32, u8, f32) { return 1; }
