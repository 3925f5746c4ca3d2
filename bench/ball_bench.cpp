// The ball's flight step and path prediction, without a ballpark world (the
// probe meets nothing; stadium_bench predicts over riverside). Budgets on one core: the flight step at
// 20 million steps a second or more; a 6-second fly ball's prediction at
// most 20 us for any continuation call and 10 us a call (one call a game
// step) on average over the flight. A whole game step has 83 us at 200
// times real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/ball.h"
#include "game/gameblock.h"

namespace {

Ball FlyBall() {
  // 140 ft/s at 43 degrees toward left-centre: about 5.8 s in the air.
  Ball b{};
  Ball_Reset(&b);
  Ball_SetState(&b, BALL_STATE_IN_FLIGHT);
  b.position = {0, 0, 3};
  b.liftFactor = 1.0f;
  b.spin = 20.0f;
  b.spinAxis = {0.7071f, -0.7071f, 0.0f};
  const f32 e = 0.75f, h = 0.9f;
  Ball_SetVelocity(&b, {140 * std::cos(e) * std::cos(h), 140 * std::cos(e) * std::sin(h), 140 * std::sin(e)}, 0);
  return b;
}

}  // namespace

static void BM_Ball_Integrate(benchmark::State& state) {
  const Ball start = FlyBall();
  Ball b = start;
  i64 steps = 0;
  for (auto _ : state) {
    Ball_Integrate(&b, 0, 1, 0, BALL_STEP);
    if (b.position.z < 0.0f) b = start;
    benchmark::DoNotOptimize(b.position);
    steps += 1;
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_Ball_Integrate);

// One whole prediction of the fly ball as the game makes it: the start at
// the launch, then one continuation call per step of the flight, up to the
// landing. Reports the calls' mean over the flight and the slowest one.
static void BM_Ball_PredictFlyBall(benchmark::State& state) {
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  const Ball ball = FlyBall();
  f64 slowest = 0.0, total = 0.0;
  i64 calls = 0;
  for (auto _ : state) {
    Ball_PredictPath(&ball, 1);
    const i32 flight = gBallEvents[BALL_EVENT_LANDING].sample;
    for (i32 step = 1; step < flight; ++step) {
      auto t0 = std::chrono::steady_clock::now();
      Ball_PredictPath(nullptr, 0);
      f64 us = std::chrono::duration<f64, std::micro>(std::chrono::steady_clock::now() - t0).count();
      slowest = std::max(slowest, us);
      total += us;
      calls += 1;
      gBallPath.current += 1;
    }
    benchmark::DoNotOptimize(gBallPath.count);
  }
  state.counters["calls_per_flight"] = static_cast<f64>(calls) / static_cast<f64>(state.iterations());
  state.counters["mean_call_us"] = total / static_cast<f64>(calls);
  state.counters["slowest_call_us_wall"] = slowest;  // includes preemption on a busy host
  gGame.playState = 0;
}
BENCHMARK(BM_Ball_PredictFlyBall)->Unit(benchmark::kMicrosecond);

// The heaviest continuation call: the first after the launch (15 exact
// steps, then the estimate to past the landing), from a snapshot of the
// path taken after the start (restoring it, 7 KB, is timed too).
static void BM_Ball_PredictContinue(benchmark::State& state) {
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  const Ball ball = FlyBall();
  Ball_PredictPath(&ball, 1);
  static BallPath path;
  static BallEvent events[BALL_EVENT_SLOTS];
  path = gBallPath;
  std::copy(gBallEvents, gBallEvents + BALL_EVENT_SLOTS, events);
  for (auto _ : state) {
    gBallPath = path;
    std::copy(events, events + BALL_EVENT_SLOTS, gBallEvents);
    Ball_PredictPath(nullptr, 0);
    benchmark::DoNotOptimize(gBallPath.count);
  }
  gGame.playState = 0;
}
BENCHMARK(BM_Ball_PredictContinue)->Unit(benchmark::kMicrosecond);

// The start of a prediction alone (the launch's call).
static void BM_Ball_PredictStart(benchmark::State& state) {
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  const Ball ball = FlyBall();
  for (auto _ : state) {
    Ball_PredictPath(&ball, 1);
    benchmark::DoNotOptimize(gBallPath.count);
  }
  gGame.playState = 0;
}
BENCHMARK(BM_Ball_PredictStart)->Unit(benchmark::kMicrosecond);
