// The live defence's per-step load: the intercept evaluation of nine
// fielders on a long fly (1200-sample path; target: at most 20 us per step
// on one core) and one role assignment.
#include <benchmark/benchmark.h>

#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/roles.h"
#include "live_play.h"

namespace {

// The nine fielders on their usual spots, the batter-runner and a runner on
// first running; a long fly to right-centre whose path fills all 1200
// samples (a packed path of the flight and its roll, written directly).
void Build(LivePlay& play) {
  static const f32 spots[FIELDSLOT_COUNT][2] = {
      {42, 42}, {-3, -3}, {94, 12}, {98, 78}, {12, 94}, {82, 102}, {90, 250}, {220, 220}, {250, 90},
      {30, 1},  {95, 30}, {60, 92}, {1, 60}};
  play.Seat(spots);
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
    play.bodies[slot].actionState = 12;
    play.fielders[slot].mode = 1;
  }
  FieldSlot_SetPlayer(FIELDSLOT_RUNNER_SECOND, nullptr);
  FieldSlot_SetPlayer(FIELDSLOT_RUNNER_THIRD, nullptr);
  AI_ClearState();
  gBall = Ball{};
  gBall.state = BALL_STATE_IN_FLIGHT;
  gBall.position = Vec3{0, 0, 3};
  gBall.velocity = Vec3{62, 62, 70};
  gBall.speed = 112.0f;
  gBall.horizontalSpeed = 87.7f;
  gBall.exitSpeed = 112.0f;
  gBall.launchHeading = 0.7853982f;
  gBall.launchElevation = 0.68f;
  // Flight of 270 steps to 330 ft, then a roll that slows to a stop.
  const f32 h = 0.7853982f;
  f32 r = 0.0f, z = 3.0f, vr = 87.7f, vz = 70.0f;
  for (i32 i = 0; i < BALL_PATH_SAMPLES; ++i) {
    gBallPath.samples[i] = Ball_PackSample(Vec3{r * std::cos(h), r * std::sin(h), z});
    r += vr / 60.0f;
    if (z > 0.0f || vz > 0.0f) {
      vz -= 32.17f / 60.0f;
      z += vz / 60.0f;
      if (z < 0.0f) {
        z = 0.0f;
        vz = 0.0f;
      }
    } else {
      vr *= 0.995f;
    }
  }
  gBallPath.count = BALL_PATH_SAMPLES;
  gBallPath.current = 10;
  for (BallEvent& e : gBallEvents) e = BallEvent{};
  gBallEvents[BALL_EVENT_BELOW_6FT] = BallEvent{BALL_EVENT_EXACT, 262, Ball_UnpackSample(gBallPath.samples[262])};
  gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 266, Ball_UnpackSample(gBallPath.samples[266])};
  gBallEvents[BALL_EVENT_APEX] = BallEvent{BALL_EVENT_ESTIMATED, 130, Ball_UnpackSample(gBallPath.samples[130])};
  gPlayState.ballFielder = -1;
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  gAIState.playStepCount = 40;
}

void BM_EvaluateIntercepts(benchmark::State& state) {
  static LivePlay play;
  Build(play);
  for (auto _ : state) {
    PlayBase_EvaluateIntercepts();
    benchmark::DoNotOptimize(gPlayBaseLive.primary);
  }
  // What the evaluation found (a check that the load is the real one).
  state.counters["primary"] = gPlayBaseLive.primary;
  state.counters["playFrames"] = gPlayBaseLive.bestPlayFrames;
  FieldSlot_ClearAll();
  gGame.playState = 0;
}
BENCHMARK(BM_EvaluateIntercepts);

void BM_AssignRoles(benchmark::State& state) {
  static LivePlay play;
  Build(play);
  PlayBase_EvaluateIntercepts();
  gPlayState.ballFielder = static_cast<i8>(gPlayBaseLive.primary);
  for (auto _ : state) {
    for (i32 slot = 0; slot < 9; ++slot) play.fielders[slot].mode = 1;
    PlayBase_AssignRoles();
    benchmark::DoNotOptimize(play.fielders[0].mode);
  }
  FieldSlot_ClearAll();
  gGame.playState = 0;
}
BENCHMARK(BM_AssignRoles);

}  // namespace
