#include "frontend/screen_pads.h"

// Stand-in of the screens' pad ownership until the movie runtime exists: no
// pad has claimed a screen unless a test says so. Cleared at program start.
namespace {
i32 sClaimingController = -1;
}  // namespace

i32 Screen_GetActivePadIndex(void*) { return sClaimingController; }
void Screen_StandInSetClaimingPad(i32 controller) { sClaimingController = controller; }
