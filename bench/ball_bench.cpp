// The ball's flight step and path prediction, without a ballpark world (the
// probe meets nothing; stadium_bench predicts over riverside). Budgets on one core: the flight step at
// 20 million steps a second or more; a 6-second fly ball's prediction at
// most 20 us for any continuation call and 10 us a call (one call a game
// step) on average over the flight. A whole game step has 83 us at 200
// times real time.
#include "ball_flight.h"

using ballbench::FlyBall;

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
  ballbench::PredictWholeFlight(state, [] {});
}
BENCHMARK(BM_Ball_PredictFlyBall)->Unit(benchmark::kMicrosecond);

// The heaviest continuation call: the first after the launch (15 exact
// steps, then the estimate to past the landing), from a snapshot of the
// path taken after the start (restoring it, 7 KB, is timed too).
static void BM_Ball_PredictContinue(benchmark::State& state) { ballbench::PredictFirstContinuation(state); }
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
