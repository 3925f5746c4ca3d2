// What the batter and the play estimates ask of the base runners, the
// fielders, the throws, the base cover and the play-base logic.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

// ---- Base runners ----
// Resets the player's runner part (with its destination when asked).
void BaseRunner_ResetPart(Player* player, i32 withDestination);
// The batter puts the ball in play and starts for first base.
void BaseRunner_StartBatterRunning(Player* player);
// The runner's speed factor (the batter-runner's before first x 0.95 ...).
f32 BaseRunner_GetRunningSpeed(Player* player);
// 1 while the batter-runner is live.
int BaseRunner_IsBatterRunnerLive();
// 1 for an active runner (not out, on the field).
int BaseRunner_IsActiveRunner(Player* runner);

// ---- Fielders and throws ----
// Throw speed (ft/s) toward a base.
f32 Fielder_GetThrowSpeed(Player* player, i32 base, i32 noStealAdjustment, f32 scale);
// The throw motion toward a point, 0 when none fits.
u16 Fielder_ChooseThrowMotion(Player* player, const Vec3& target);
// A motion's length in frames.
i32 Fielder_GetMotionFrames(i32 motion);
// Frames until a fielder can be on the base to take a throw.
i32 Fielder_GetBaseCoverFrames(i32 base);

// ---- Play-base logic and the computer's decisions ----
void AI_ChooseThrowTarget();
void AI_PreparePitchDecisions();

