// What the in-game picture reads of the replays and the Traxa view.
#pragma once

#include "base/math.h"
#include "platform/types.h"

// 1 while an action replay plays (markers hidden, no ball distance scale).
int ActionReplay_IsPlaying();
// 1 when the replay hides its look-at cursor (while the instant replay
// shows the recorded camera: the cursor marks the free camera's look-at
// point).
int Replay_IsCursorHidden();

// The last pitch's trail, recorded once per ball step while the pitch flies
// and kept until the next pitch starts. Rail a is the ball's position and
// rail b its display angles (tilt, roll, heading). The resampled copy,
// built when a view of the pitch opens, puts the point with the crossing
// index exactly on the plate line x + y = 2 ft. Never saved.
inline constexpr i32 TRAXA_TRAIL_SEGMENTS = 100;
inline constexpr f32 TRAXA_PLATE_LINE = 2.0f;  // ft: x + y at the front of home plate
struct TraxaSegment {
  Vec3 a;
  Vec3 b;
};
struct TraxaTrail {
  i32 count;  // recorded segments, 0-100
  TraxaSegment segments[TRAXA_TRAIL_SEGMENTS];
  u32 ready;           // 1 once the resampled trail is built
  i32 crossingIndex;   // the first segment whose point a reaches the plate line
  TraxaSegment resampled[TRAXA_TRAIL_SEGMENTS];
  f32 zoneTop;         // ft: the batter's strike zone for this pitch
  f32 zoneBottom;
  Vec3 aimPoint;       // the fielding side's pitch aim point
};
TraxaTrail* Traxa_GetTrail();

// The last-pitch and Traxa modes' own state: the frame timer (from -5, +1
// an update; the trail draws itself in as it grows) and TRAXA's pending
// exit. Never saved.
struct TraxaModeState {
  f32 timer;
  u32 exitPending;
};
TraxaModeState* Traxa_GetModeState();
