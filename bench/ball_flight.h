// The fly ball both ball benches predict, and the two ways they time its
// prediction: the whole flight call by call, and the heaviest continuation
// call alone. With no ballpark world the probe meets nothing; over a park
// every exact step probes it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/ball.h"
#include "game/gameblock.h"

namespace ballbench {

// 140 ft/s at 43 degrees toward left-centre: about 5.8 s in the air.
inline Ball FlyBall() {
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

// One whole prediction as the game makes it: the start at the launch, then
// one continuation call per step of the flight, up to the landing. Reports
// the calls' mean over the flight and the slowest one. onFlight runs after
// each flight (counters of its own).
template <typename OnFlight>
void PredictWholeFlight(benchmark::State& state, OnFlight onFlight) {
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
    onFlight();
    benchmark::DoNotOptimize(gBallPath.count);
  }
  state.counters["calls_per_flight"] = static_cast<f64>(calls) / static_cast<f64>(state.iterations());
  state.counters["mean_call_us"] = total / static_cast<f64>(calls);
  state.counters["slowest_call_us_wall"] = slowest;  // includes preemption on a busy host
  gGame.playState = 0;
}

// The heaviest continuation call: the first after the launch (15 exact
// steps, then the estimate to past the landing), from a snapshot of the
// path taken after the start (restoring it, 7 KB, is timed too).
inline void PredictFirstContinuation(benchmark::State& state) {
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

}  // namespace ballbench
