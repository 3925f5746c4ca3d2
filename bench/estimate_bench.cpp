// The play estimates of one live step: reach tables of the 13 field slots,
// ball-at-base frames and the runner assessment (the per-step load of a
// ball in play). Target: at most 5 us per step on one core.
#include <benchmark/benchmark.h>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/roles.h"
#include "live_play.h"

namespace {

// Nine fielders spread over the field, the batter-runner and three runners
// between bases; the ball in flight toward the gap.
void Build(LivePlay& play) {
  static const f32 spots[FIELDSLOT_COUNT][2] = {
      {42, 42}, {-3, -3}, {85, 20}, {120, 70}, {20, 85}, {70, 120}, {60, 250}, {220, 220}, {250, 60},
      {30, 1},  {95, 30}, {60, 92},  {1, 60}};
  play.Seat(spots);
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) play.bodies[slot].actionId = 200;
  AI_ClearState();
  gAIState.interceptingFielder = 7;
  gAIState.interceptPoint = Vec3{200, 200, 0};
  gAIState.framesToIntercept = 90;
  gBall = Ball{};
  gBall.state = BALL_STATE_IN_FLIGHT;
  gBall.position = Vec3{150, 150, 40};
  gBall.horizontalSpeed = 120.0f;
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
}

void BM_LiveStepEstimates(benchmark::State& state) {
  static LivePlay play;
  Build(play);
  for (auto _ : state) {
    AI_UpdateReachTables();
    AI_EstimateBallToBases();
    AI_AssessRunners();
    benchmark::DoNotOptimize(gAIState.ballAtBaseFrames[1]);
  }
  FieldSlot_ClearAll();
  gGame.playState = 0;
}
BENCHMARK(BM_LiveStepEstimates);

}  // namespace
