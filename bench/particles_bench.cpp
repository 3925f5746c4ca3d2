// Particles on one core: 200 emitters of 100 live particles each, their
// update (motion with drag and acceleration) and the filling of their
// tanks (no pixels: no camera, so the tank draws nothing).
// Targets: each at most 0.5 ms for all 200 emitters.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "render/scene.h"

namespace {

constexpr int kEmitters = 200;
constexpr int kLive = 100;

struct World {
  ParticleEmitterData data{};
  std::vector<ParticleEmitter> emitters = std::vector<ParticleEmitter>(kEmitters);
  World() {
    Kit_EngineInit(0);
    Particles_ClearRegistry();
    EmitterData_Init(&data);
    data.life = 1.0e6f;  // nobody dies: the count stays 100
    data.speed = 300.0f;
    data.speedRandom = 50.0f;
    data.spread = 30.0f;
    data.accel[1] = -980.0f;
    data.drag = 0.001f;
    data.startSize = 10.0f;
    data.endSize = 40.0f;
    data.gridSize = 4;
    data.spinRandom = 30.0f;
    for (ParticleEmitter& e : emitters) {
      Emitter_Init(&e, kLive, &data, nullptr);
      for (int i = 0; i < kLive; ++i) Emitter_Spawn(&e, 0.0f);
    }
  }
  ~World() {
    for (ParticleEmitter& e : emitters) Emitter_Destroy(&e);
    Kit_EngineTerm();
  }
};

void BM_UpdateAll(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    for (ParticleEmitter& e : w.emitters) Emitter_Update(&e, 1.0f / 60.0f);
    benchmark::DoNotOptimize(w.emitters[0].particles[0].position[1]);
  }
  state.counters["particles"] = static_cast<double>(kEmitters * kLive);
}
BENCHMARK(BM_UpdateAll)->Unit(benchmark::kMicrosecond);

void BM_FillTanks(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    for (ParticleEmitter& e : w.emitters) Emitter_Draw(&e);
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = static_cast<double>(kEmitters * kLive);
}
BENCHMARK(BM_FillTanks)->Unit(benchmark::kMicrosecond);

}  // namespace
