// Stand-in for the ballpark probe of the ball's flight step until the
// ballpark collision exists: nothing is ever met (predictions find their
// landings through the estimate's ground), and the calls are counted.
#include "render/render.h"

namespace {
i32 sBounceCalls = 0;  // since the last reset; never saved
}  // namespace

i32 Stadium_BounceBall(Ball*, u8* surface, i32) {
  sBounceCalls += 1;
  *surface = 0;
  return 0;
}
i32 Stadium_StandInGetBounceCalls() { return sBounceCalls; }
void Stadium_StandInResetBounceCalls() { sBounceCalls = 0; }
