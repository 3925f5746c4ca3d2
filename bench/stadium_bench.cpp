// The ballpark collision queries over riverside as built for the sample
// disc (about 2,600 triangles) and over the same ballpark cut into small
// ground cells (about 50,000 triangles): ground probes, ball-step
// segments, sphere probes and 600-ft wall rays, each over a fixed set of
// spots spread over the field. Argument 0 is riverside, 1 the dense one.
// And a 6-second fly ball's path prediction with the ballpark probe over
// riverside: budget 30 us for the slowest continuation call and 15 us a
// call (one a game step) on average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ball_flight.h"
#include "parkbuild.h"
#include "platform/kit/kit_collision.h"
#include "render/stadium.h"

namespace {

KitWorld* gWorlds[2] = {};

KitWorld* MakeWorld(f32 cell) {
  ParkSpec spec;
  ParkMesh mesh;
  std::string error;
  if (!ParkBuild_ReadFile(std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/riverside.park", &spec, &error) ||
      !ParkBuild_Generate(spec, cell, &mesh, &error))
    return nullptr;
  return ParkBuild_MakeWorld(mesh);
}

// Riverside, or riverside with ground cells chosen for about 50,000 triangles.
KitWorld* World(int dense) {
  if (gWorlds[dense]) return gWorlds[dense];
  KitWorld* w = MakeWorld(0.0f);
  if (dense) {
    f32 cell = 10.0f;
    for (int i = 0; i < 3 && w; ++i) {
      cell *= std::sqrt(Kit_WorldGetNumTriangles(w) / 50000.0f);
      Kit_WorldDestroy(w);
      w = MakeWorld(cell);
    }
  }
  gWorlds[dense] = w;
  return w;
}

struct Spot {
  f32 p[3];
  f32 v[3];
  f32 heading;
};

// Spots over fair and foul ground, each with a ball velocity and a heading.
const std::vector<Spot>& Spots() {
  static std::vector<Spot> spots;
  if (spots.empty()) {
    std::mt19937 rng(125);
    std::uniform_real_distribution<f32> r(0.0f, 420.0f), a(-0.3f, 1.87f), z(0.0f, 60.0f), s(-120.0f, 120.0f);
    std::uniform_real_distribution<f32> h(0.0f, 6.2831853f);
    for (int i = 0; i < 4096; ++i) {
      const f32 d = r(rng), t = a(rng);
      spots.push_back({{d * std::cos(t), d * std::sin(t), z(rng)}, {s(rng), s(rng), s(rng) * 0.5f}, h(rng)});
    }
  }
  return spots;
}

void Setup(benchmark::State& state) {
  KitWorld* w = World(static_cast<int>(state.range(0)));
  if (!w) {
    state.SkipWithError("no ballpark");
    return;
  }
  Stadium_InitWorldFrom(w);
  state.counters["triangles"] = Kit_WorldGetNumTriangles(w);
}

template <typename Fn>
void Run(benchmark::State& state, Fn fn) {
  Setup(state);
  const std::vector<Spot>& spots = Spots();
  size_t i = 0;
  for (auto _ : state) {
    fn(spots[i]);
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_GroundProbe(benchmark::State& state) {
  Run(state, [](const Spot& s) {
    u8 surface;
    benchmark::DoNotOptimize(Stadium_GetGroundHeight(s.p, &surface));
  });
}

// One 1/60 s step of a ball: the bounce test's segment (ground and objects count).
void BM_BallStepSegment(benchmark::State& state) {
  Run(state, [](const Spot& s) {
    StadiumQuery q;
    Stadium_InitCollisionQuery(&q, 0, 1, 0, 0);
    const f32 from[3] = {s.p[0] - s.v[0] / 60.0f, s.p[1] - s.v[1] / 60.0f, s.p[2] - s.v[2] / 60.0f};
    const f32 to[3] = {s.p[0], s.p[1], s.p[2] - STADIUM_BALL_RADIUS};
    Stadium_QueryLine(from, to, &q);
    benchmark::DoNotOptimize(q.best);
  });
}

// The wall push's probe: 2.51 ft around a point 3 ft over the ground.
void BM_SphereProbe(benchmark::State& state) {
  Run(state, [](const Spot& s) {
    StadiumQuery q;
    Stadium_InitCollisionQuery(&q, 0, 1, 1, 1);
    const f32 c[3] = {s.p[0], s.p[1], 3.0f};
    Stadium_QuerySphere(c, &q, 2.51f);
    benchmark::DoNotOptimize(q.best);
  });
}

void BM_WallRay600(benchmark::State& state) {
  Run(state, [](const Spot& s) {
    StadiumWallHit hit;
    Stadium_CastWallRay(s.p, &hit, s.heading);
    benchmark::DoNotOptimize(hit.distance);
  });
}

// The fly ball's whole prediction as the game makes it (the start at the
// launch, then one continuation call per step up to the landing), every
// exact step probing riverside.
void BM_PredictFlyBallOverRiverside(benchmark::State& state) {
  Setup(state);
  i64 probes = 0;
  Stadium_ResetBounceProbeCount();
  ballbench::PredictWholeFlight(state, [&probes] {
    probes += Stadium_GetBounceProbeCount();
    Stadium_ResetBounceProbeCount();
  });
  state.counters["probes_per_flight"] = static_cast<f64>(probes) / static_cast<f64>(state.iterations());
}

// The heaviest continuation call over riverside: the first after the
// launch (15 probed steps, then the estimate past the landing), from a
// snapshot of the path after the start (restoring it is timed too).
void BM_PredictContinueOverRiverside(benchmark::State& state) {
  Setup(state);
  ballbench::PredictFirstContinuation(state);
}

}  // namespace



BENCHMARK(BM_GroundProbe)->Arg(0)->Arg(1);
BENCHMARK(BM_BallStepSegment)->Arg(0)->Arg(1);
BENCHMARK(BM_SphereProbe)->Arg(0)->Arg(1);
BENCHMARK(BM_WallRay600)->Arg(0)->Arg(1);
BENCHMARK(BM_PredictFlyBallOverRiverside)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictContinueOverRiverside)->Arg(0)->Unit(benchmark::kMicrosecond);
