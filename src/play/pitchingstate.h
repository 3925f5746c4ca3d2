// The current pitcher's pitching record (`PitchingState`): 580 bytes inside
// each side's GameTeam, cleared and filled when a pitcher takes the mound.
// The pitcher's delivery and the computer pitcher read and write it; the
// pitch-slot queries read its slots.
#pragma once

#include <cstddef>

#include "base/math.h"
#include "platform/types.h"

struct GameTeam;

inline constexpr i32 PITCHING_SLOTS = 5;

struct PitchTypeEntry {
  u32 owned;
  f32 velocity;  // mph
  f32 movement;  // 0-1
  f32 control;   // 0-1
  f32 usage;     // weight
};
struct PitchSlot {
  i8 type;       // PitchType 0-16, -1 empty
  u8 pad[3];
  f32 velocity;  // mph, within the type's speed range
  f32 movement;  // 0-1
  f32 control;   // 0-1
  f32 usage;     // weight
};
struct PitchingState {
  u8 menuSelection;  // 255 none
  u8 pad0[3];
  f32 control;       // lowest control over the owned pitches, at most 1
  PitchTypeEntry types[17];
  PitchSlot slots[PITCHING_SLOTS];
  i16 windupMotion;  // 0: no wind-up
  i16 stretchSetMotion;
  i16 stretchDeliveryMotion;
  u8 pad1[2];
  f32 energy;        // 0-1
  f32 energyScale;
  f32 energyDrop;    // per pitch
  f32 locationError; // 0-1.25
  i32 selectedSlot;  // 0-4, -1 none
  u32 pitchOut;
  u32 beanBall;       // the pitch is set to hit the batter: the side's one hit-batter mark
  f32 effort;        // 0-1
  Vec3 aimPoint;     // ft
  Vec3 targetPoint;  // ft
  f32 targetU, targetV;
  i32 flightSteps;
  u32 pitchesThrown;
  f32 deliveryStart;  // game clock, s
  f32 releaseTime;    // game clock, s
  u8 watchedRunner;   // 0 none, 1-3 the base
  u8 pad2[3];
  i32 aimCell;        // 5 x 5 cell 0-24 of the last pitch's aim point
  u8 rest[36];
};
static_assert(sizeof(PitchTypeEntry) == 20 && sizeof(PitchSlot) == 20);
static_assert(offsetof(PitchingState, types) == 8 && offsetof(PitchingState, slots) == 348);
static_assert(offsetof(PitchingState, windupMotion) == 448 && offsetof(PitchingState, energy) == 456);
static_assert(offsetof(PitchingState, selectedSlot) == 472 && offsetof(PitchingState, aimPoint) == 488);
static_assert(offsetof(PitchingState, watchedRunner) == 536 && sizeof(PitchingState) == 580);

// The side's pitching record (null for a null side).
PitchingState* Team_GetPitchingState(GameTeam* team);
