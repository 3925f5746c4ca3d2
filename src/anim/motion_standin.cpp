// Stand-ins for the motion module until the motion and action tables'
// operations exist: names from the generated table; an action plays the
// first motion of its range; the rotation counter's reset is logged.
#include "anim/animdata.h"
#include "anim/animseq.h"
#include "anim/animtables.h"
#include "anim/character.h"
#include "base/standin_log.h"

const char* Motion_GetName(i32 motionId) {
  u32 id = static_cast<u32>(motionId) & 0xEFFFu;
  return id < static_cast<u32>(MOTION_COUNT) ? MOTION_RECORDS[id].name : "";
}

namespace {
i32 Play(i32 motion, i32 noBlend, CharModel* model, i32 mirrored, f32 speed) {
  const u32 flags = mirrored ? ANIM_PLAY_MIRRORED : ANIM_PLAY_HEADER_FLAGS;
  const f32 blend = noBlend ? 0.0f : MOTION_RECORDS[motion].blendSeconds;
  CharModel_PlayMotion(model, motion, flags, blend, speed);
  return motion;
}
}  // namespace

i32 Motion_PlayAction(i32 actionId, CharModel* model, i32 mirrored, f32 speed) {
  const i32 action = actionId & ~static_cast<i32>(MOTION_NO_BLEND);
  if (action < 0 || action >= MOTION_ACTION_COUNT) return 0;
  return Play(MOTION_ACTION_RANGES[action].firstMotion, actionId & MOTION_NO_BLEND, model, mirrored, speed);
}

i32 Motion_PlayMotion(i32 motionId, CharModel* model, i32 mirrored, f32 speed) {
  const i32 motion = motionId & ~static_cast<i32>(MOTION_NO_BLEND);
  if (motion < 0 || motion >= MOTION_COUNT) return 0;
  Play(motion, motionId & MOTION_NO_BLEND, model, mirrored, speed);
  return MOTION_RECORDS[motion].actionGroup;
}

void Motion_ResetRotationCounter() { StandIn_Log("Motion_ResetRotationCounter"); }
