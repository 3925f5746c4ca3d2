// Stand-in for the ballpark probe of the ball's flight step until the
// ballpark collision exists: nothing is ever met (predictions find their
// landings through the estimate's ground) unless a test sets a contact,
// and the calls are counted.
#include "game/ball.h"
#include "render/render.h"

namespace {
// Set by the calls and by tests; never saved.
i32 sBounceCalls = 0;
f32 sBeyond = 0.0f;
u8 sSurface = 0;
}  // namespace

i32 Stadium_BounceBall(Ball* ball, u8* surface, i32) {
  sBounceCalls += 1;
  const Vec3& p = ball->position;
  *surface = sSurface != 0 && p.x * p.x + p.y * p.y > sBeyond * sBeyond ? sSurface : 0;
  return *surface != 0;
}
i32 Stadium_StandInGetBounceCalls() { return sBounceCalls; }
void Stadium_StandInResetBounceCalls() {
  sBounceCalls = 0;
  sSurface = 0;
}
void Stadium_StandInSetContact(f32 beyond, u8 surface) {
  sBeyond = beyond;
  sSurface = surface;
}
