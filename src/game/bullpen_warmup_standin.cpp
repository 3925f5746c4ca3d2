// Stand-in for the bullpen's warm-up of a pitcher until the bullpen exists:
// every pitcher is fully warm, as with the bullpen option off.
#include "anim/motion.h"

f32 Bullpen_GetWarmupFraction(i32, i32) { return 1.0f; }
