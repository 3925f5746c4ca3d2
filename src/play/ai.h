// The computer players' decisions and play estimates: what the rest of the
// game asks of them.
#pragma once

#include "base/math.h"
#include "platform/types.h"

// ---- AIState: the computer players' shared record ----
// One global record, cleared by the game set-up (AI_ClearState) for every
// game; never saved. The play estimates fill the throw frames; the ball's
// path prediction reads them and the infielder planes.
inline constexpr int AI_BASES = 4;  // bases 1-4 (4: home as a target)
inline constexpr int AI_PLANES = 6; // slot 0 the pitcher, 2-5 the infielders; slot 1 has none
struct AIPlane {
  Vec3 normal;  // (cos h, sin h, 0) of the fielder's heading; zero: no plane
  Vec3 point;   // the fielder's position
};
struct AIState {
  i32 throwFrames[AI_BASES];  // frames until a throw can reach base b (index b - 1)
  AIPlane infielderPlanes[AI_PLANES];
  // The batting AI's orders: pitch around the batter (the pitching AI reads
  // it), lay down a sacrifice bunt, fake and check the swing.
  bool pitchAround, sacrificeBunt, checkSwing;
  i32 pitchHistoryCount;  // pitches of the current at-bat; cleared at each new batter
  i32 wastePitchCount;  // pitches wasted while pitching around; cleared at each new batter
};
extern AIState gAIState;

// Clears the record (game set-up).
void AI_ClearState();
// The throw frames to base 1-4 (0 for any other base).
i32 AI_GetThrowFrames(i32 base);
// The vertical planes through the pitcher (field slot 0) and the
// infielders (slots 2-5), each facing its fielder's heading; rebuilt at
// every start of a ball-path prediction. An empty slot has no plane.
void AI_BuildInfielderPlanes();
// Whether the point is past the plane of field slot 0 or 2-5: (p - point)
// . normal <= 0. A slot without a plane is never passed.
bool AI_IsPastInfielder(i32 slot, const Vec3& point);

// The current inning + 9 - the scheduled innings: the last scheduled
// inning reads 9.
i32 AI_GetNormalizedInning();

// Position number (field slot + 1) of the fielder who has a sure play on
// the ball, or 0 when nobody has one.
u8 AI_GetPlayingFielderPosition(i32 flag);

// The AI's cut-off base (0 none) and its clearing once a relay man has
// received the throw.
i32 AI_GetCutoffBase();
void AI_ClearCutoffBase();

// Test control of the stand-in (removed with it): the answer it gives.
void AI_StandInSetPlayingFielderPosition(u8 position);
