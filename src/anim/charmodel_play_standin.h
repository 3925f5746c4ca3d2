// Test controls of the model play stand-in (removed with it).
#pragma once

#include "platform/types.h"

struct CharModel;
struct CharModelPlay {
  CharModel* model;
  i32 motion;
  u32 flags;
  f32 blendSeconds;
  f32 speed;
};
// The last CharModel_PlayMotion call (all zero after a reset).
CharModelPlay CharModel_StandInGetLastPlay();
void CharModel_StandInReset();
