// The broadcast behaviours' own tests and memos (gamecam_broadcast.cpp):
// what the behaviours decide their hand-overs by, for the camera's tests
// and diagnostics. The behaviours themselves are in gamecam_local.h.
#pragma once

#include "platform/types.h"

// The batted ball's hit kind as the batted-ball view classifies it: 0 foul
// into the stands or not toward fair ground, 1 short (landing within 170 ft)
// or low (launched at 11 degrees or less), 2 a long fly. The view keeps the
// kind it took at its start and turns 2 into 3 (a home run) once the fly
// leaves the park.
u8 GameCam_ClassifyHit();
u8 GameCam_GetHitKind();
// The fielder settling under a fly with no runners on (view 14), and the
// fielder chosen to catch it, in front of the plate (view 15).
int GameCam_IsFielderLow();
int GameCam_IsFielderHigh();
// A catcher's throw on a steal of second or third: draws one number from
// the game generator when, and only when, every condition holds.
int GameCam_IsStealThrow();
// A throw to first that arrives within 0.3 s of the batter-runner.
int GameCam_IsClosePlayAtFirst();
// The ground-ball view's heading row (0-6), the steal view's and the
// pick-off view's base (0 none).
i32 GameCam_GetGroundBallRow();
u8 GameCam_GetStealBase();
u8 GameCam_GetPickoffBase();
