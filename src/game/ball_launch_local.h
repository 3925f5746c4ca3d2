// What only the launch code and its tests use: the throw solver with a
// record of its trials.
#pragma once

#include "game/ball_launch.h"

struct BallSolverTrial {
  Vec3 velocity;  // ft/s: the velocity the trial flew
  i32 steps;      // its steps to the target's plane (or to the cap)
  f32 miss;       // ft: its crossing's distance from the target point
};
struct BallSolverTrace {
  f32 firstTime;  // s: the first estimate's flight time
  Vec3 firstAim;  // the first aim vector
  i32 trials;     // trials flown
  i32 capped;     // 1 when the last trial reached the step cap
  BallSolverTrial trial[BALL_SOLVER_TRIALS];
};

// Ball_SolveThrowVelocity, recording its trials when trace is not null.
i32 Ball_SolveThrowVelocityTraced(Ball* ball, const BallThrowTarget* target, f32 speed, BallSolverTrace* trace);
