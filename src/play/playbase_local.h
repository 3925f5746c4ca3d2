// The play-base decisions as functions of the situation, which the two
// public operations gather from the game.
#pragma once

#include "platform/types.h"

// A runner as the holds see him: his adjusted speed 0-100 and his lead-off
// in steps off the base.
struct PlayBaseRunner {
  bool present;
  i32 speed;
  i32 leadOff;
};
// The holds (PLAYBASE_HOLD_*) for the runners on first, second and third.
u32 PlayBase_DecideHolds(const PlayBaseRunner runners[3], i32 outs, i32 alignment);
// The positioning mode of the fielder in a field slot 0-8 under the holds.
// batterLeft: 1 left-handed, 0 right-handed, -1 no batter up.
i32 PlayBase_FielderMode(i32 slot, u32 holds, i32 batterLeft);

struct PlayBaseSituation {
  bool onBase[3];
  i32 outs, inning, half, scheduledInnings, lead;
  bool computerFielding;
  f32 batterRating;  // the batter's rating kind 10 against this pitcher
};
struct PlayBaseChoice {
  i32 playPriority, alignment, outfieldDepth;
};
PlayBaseChoice PlayBase_Decide(const PlayBaseSituation& s);
