// Stand-in until the front end's pad ownership exists: pad 0 steers the
// screen.
#include "frontend/screen_pads.h"

i32 Screen_GetControllingPad() { return 1; }
