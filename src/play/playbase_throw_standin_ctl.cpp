// Stand-ins for the play-base logic's throw and fielder choices until they
// exist: a throw makes sense to a base whose ball is 15-415 ft away and that
// a test marks covered (none by default); the throw base is the test's
// (2 by default); the best fielder is the play estimates' intercepting
// fielder; a smart run target is the command point itself.
#include <cmath>

#include "game/ball.h"
#include "game/control.h"
#include "play/ai.h"
#include "play/playbase_standin.h"

namespace {
// Set by tests only; never saved.
u32 sCovered = 0;  // bit b: base b covered
i32 sThrowBase = 2;
}  // namespace

int PlayBase_CanThrowTo(i32 base) {
  if (base < 1 || base > 4 || !(sCovered & (1u << base))) return 0;
  const f32 d = std::hypot(gBall.position.x - kAIBasePoints[base].x, gBall.position.y - kAIBasePoints[base].y);
  return d >= 15.0f && d <= 415.0f ? 1 : 0;
}
i32 PlayBase_GetThrowBase() { return sThrowBase; }
i32 PlayBase_FindBestFielder(i32, i32, i32, i32) { return gAIState.interceptingFielder; }
void PlayBase_GetRunTarget(f32 out[3], Player*, const f32 point[3]) {
  for (int i = 0; i < 3; ++i) out[i] = point[i];
}

void PlayBase_StandInSetCovered(u32 bases) { sCovered = bases; }
void PlayBase_StandInSetThrowBase(i32 base) { sThrowBase = base; }
