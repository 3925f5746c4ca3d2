// What the in-game picture reads of the replays and the Traxa view.
#pragma once

#include "platform/types.h"

// 1 while an action replay plays (markers hidden, no ball distance scale).
int ActionReplay_IsPlaying();
// 1 when the replay hides its look-at cursor.
int Replay_IsCursorHidden();
// Test control of its stand-in (removed with it).
void Replay_StandInSetCursorHidden(int hidden);
// The Traxa and last-pitch data: a trail of up to 100 points {position,
// rotation} in each of two banks, the bank flag, the count and a float
// limit, the last-pitch point and the strike zone's height (ft).
inline constexpr int TRAXA_TRAIL_POINTS = 100;
struct TraxaTrailPoint {
  f32 position[3];
  f32 rotation[3];
};
struct TraxaTrail {
  i32 count;
  f32 limit;
  i32 bank;  // 0 or 1
  TraxaTrailPoint points[2][TRAXA_TRAIL_POINTS];
  f32 lastPitch[3];
  f32 zoneHeight;
};
TraxaTrail* Traxa_GetTrail();
