// Stand-in for the character model's play call until the character body
// exists: the last call is kept (tests read it); nothing is animated.
#include "anim/charmodel_play_standin.h"

#include "anim/motion.h"
#include "base/standin_log.h"

namespace {
// The last play handed to a model; never saved.
CharModelPlay sLast;
}  // namespace

void CharModel_PlayMotion(CharModel* model, i32 motionId, u32 flags, f32 blendSeconds, f32 speed) {
  StandIn_Log("CharModel_PlayMotion", motionId, static_cast<i32>(flags));
  sLast = CharModelPlay{model, motionId, flags, blendSeconds, speed};
}

CharModelPlay CharModel_StandInGetLastPlay() { return sLast; }
void CharModel_StandInReset() { sLast = CharModelPlay{}; }
