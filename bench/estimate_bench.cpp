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

namespace {

struct LivePlay {
  CharBody bodies[FIELDSLOT_COUNT] = {};
  Player players[FIELDSLOT_COUNT] = {};
  PlayerBatter batters[FIELDSLOT_COUNT] = {};
  PlayerBaserunner runners[FIELDSLOT_COUNT] = {};
  PlayerFielder fielders[FIELDSLOT_COUNT] = {};
};

// Nine fielders spread over the field, the batter-runner and three runners
// between bases; the ball in flight toward the gap.
void Build(LivePlay& play) {
  static const f32 spots[FIELDSLOT_COUNT][2] = {
      {42, 42}, {-3, -3}, {85, 20}, {120, 70}, {20, 85}, {70, 120}, {60, 250}, {220, 220}, {250, 60},
      {30, 1},  {95, 30}, {60, 92},  {1, 60}};
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
    play.bodies[slot].position[0] = spots[slot][0];
    play.bodies[slot].position[1] = spots[slot][1];
    play.bodies[slot].actionId = 200;
    play.fielders[slot].speedFactor = 1.0f;
    play.runners[slot].progress = slot >= FIELDSLOT_BATTER ? static_cast<f32>(slot - FIELDSLOT_BATTER) + 0.4f : 0.0f;
    play.runners[slot].runningState = 1;
    play.players[slot].character = &play.bodies[slot];
    play.players[slot].batter = &play.batters[slot];
    play.players[slot].runner = &play.runners[slot];
    play.players[slot].fielder = &play.fielders[slot];
    FieldSlot_SetPlayer(slot, &play.players[slot]);
  }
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
