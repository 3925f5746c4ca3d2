// The throw solver: its trial flights use the real flight step without the
// ballpark probe, so it costs the same over any ballpark. Budget on one
// core: a 300-ft throw solved in at most 100 us (it runs once per throw or
// pitch, never per step). The pitch's solve and the zone of a point are
// timed beside it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/ball_launch_local.h"

namespace {

Vec3 UnitFrom(const Vec3& from, const Vec3& to) {
  Vec3 d{from.x - to.x, from.y - to.y, from.z - to.z};
  f32 l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return Vec3{d.x / l, d.y / l, d.z / l};
}

// A throw of `distance` ft from deep right-centre to home plate.
void SolveThrow(benchmark::State& state, f32 distance, f32 speed) {
  const f32 a = 0.7853982f;  // 45 degrees
  const Vec3 from{distance * std::cos(a) + 0.6f, distance * std::sin(a) + 0.6f, 6.0f};
  const Vec3 home{0.6f, 0.6f, 4.0f};
  Ball start{};
  Ball_Reset(&start);
  start.position = from;
  const BallThrowTarget target{home, UnitFrom(from, home)};
  BallSolverTrace trace{};
  i32 steps = 0;
  for (auto _ : state) {
    Ball b = start;
    steps = Ball_SolveThrowVelocityTraced(&b, &target, speed, &trace);
    benchmark::DoNotOptimize(b.velocity);
  }
  state.counters["trials"] = trace.trials;
  state.counters["steps"] = steps;
  state.counters["miss_ft"] = trace.trials ? trace.trial[trace.trials - 1].miss : 0.0f;
}

void BM_Ball_SolveThrow300ft(benchmark::State& state) { SolveThrow(state, 300.0f, 130.0f); }
BENCHMARK(BM_Ball_SolveThrow300ft)->Unit(benchmark::kMicrosecond);

void BM_Ball_SolveThrow120ft(benchmark::State& state) { SolveThrow(state, 120.0f, 110.0f); }
BENCHMARK(BM_Ball_SolveThrow120ft)->Unit(benchmark::kMicrosecond);

// A breaking pitch: spin, lift and both breaks in every trial.
void BM_Ball_SolvePitch(benchmark::State& state) {
  Ball start{};
  Ball_Reset(&start);
  start.position = {41.0f, 41.0f, 6.0f};
  start.spin = 4.0f;
  start.liftFactor = 0.8f;
  start.spinAxis = {0, 0, 1};
  start.breakA = {6, -6, -12};
  start.breakB = {-10, 10, 8};
  const BallThrowTarget plate{{0.75f, 0.75f, 2.5f}, {0.7071f, 0.7071f, 0.0f}};
  BallSolverTrace trace{};
  for (auto _ : state) {
    Ball b = start;
    Ball_SolveThrowVelocityTraced(&b, &plate, 130.0f, &trace);
    benchmark::DoNotOptimize(b.velocity);
  }
  state.counters["trials"] = trace.trials;
}
BENCHMARK(BM_Ball_SolvePitch)->Unit(benchmark::kMicrosecond);

// The zone of a point, over a spread of points in fair and foul ground.
void BM_Coll_ClassifyFieldZone(benchmark::State& state) {
  Coll_BuildFenceZones(0);
  i32 i = 0;
  for (auto _ : state) {
    const f32 a = 0.05f * static_cast<f32>(i % 150) - 1.0f;
    const f32 r = 3.0f * static_cast<f32>(i % 157);
    benchmark::DoNotOptimize(Coll_ClassifyFieldZone(Vec3{r * std::cos(a), r * std::sin(a), 0.0f}));
    ++i;
  }
}
BENCHMARK(BM_Coll_ClassifyFieldZone);

}  // namespace
