// Stand-in for the ball hand's position until the character bodies exist:
// the character's position plus an offset a test may set.
#include "anim/anim.h"

namespace {
f32 sOffset[3] = {0.0f, 0.0f, 0.0f};  // set by tests; never saved
}  // namespace

void Char_GetBallHandPosition(CharBody* body, f32 out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = body->position[i] + sOffset[i];
}
void Char_StandInSetBallHandOffset(f32 dx, f32 dy, f32 dz) {
  sOffset[0] = dx;
  sOffset[1] = dy;
  sOffset[2] = dz;
}
