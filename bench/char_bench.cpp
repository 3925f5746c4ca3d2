// The character passes of a game step: Char_StepAll + Char_UpdateAll over
// a game-like scene of 56 figures: 20 active (9 fielders, the batter, the
// on-deck hitter, 3 runners, 2 coaches, 4 umpires), half of them blending,
// and the others frozen on the benches. Target: 60 us a step on one core
// (the whole step has about 83 us at 200 times real time). The worst case,
// all 56 near the camera (level 0) and blending, is reported beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "body_list.h"
#include "anim/animseq.h"
#include "animbuild/animbuild.h"
#include "base/mem.h"
#include "camera/camera.h"
#include "core/appdir.h"

namespace {

struct Scene {
  BenchBodyBank body;
  std::vector<std::unique_ptr<CharBody>> bodies;
  bool ok = false;

  Scene() {
    std::vector<AnimBuildMotion> sources;
    for (u32 i = 0; i < 2; ++i) {
      AnimBuildMotion m = AnimBuild_SyntheticMotion(300 + i, 61, 121, 2);
      m.flags = ANIM_PLAY_LOOP;
      sources.push_back(m);
    }
    if (!body.Install(sources)) return;
    Anim_InitMatrixStack();
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    for (int i = 0; i < 56; ++i) {
      bodies.push_back(std::make_unique<CharBody>());
      Char_Create(bodies.back().get(), i >= 16 && i < 20 ? 3 : 1, nullptr, nullptr, 1.0f);
    }
    ok = true;
  }

  // active figures play; every other one of them blends (a blend that
  // never ends); the rest sit frozen on the benches. near: the camera's
  // eye among them (level 0), else the overhead view (far).
  void Arrange(int active, bool near) {
    if (near)
      Camera_Set(GameCam_GetCamera(), Vec3{0.0f, 0.0f, 5.0f}, Vec3{60.0f, 60.0f, 0.0f}, 0.0f, 0.5f);
    else
      Camera_Set(GameCam_GetCamera(), Vec3{-50.0f, -50.0f, 30.0f}, Vec3{60.0f, 60.0f, 0.0f}, 0.0f, 0.9f);
    gAppDirector.updating = 1;
    for (int i = 0; i < 56; ++i) {
      CharBody* b = bodies[static_cast<size_t>(i)].get();
      Char_SetState(b, 0);
      Char_PlaceAt(b, static_cast<f32>(i % 8) * 6.0f, static_cast<f32>(i / 8) * 6.0f, 0.0f, 0.0f);
      if (i < active) {
        Char_SetState(b, 2);
        Char_PlayMotion(b, 0, 0, 1.0f);
      } else {
        Char_SetState(b, 36);
      }
    }
    Step();
    for (int i = 0; i < active; i += 2) {
      CharBody* b = bodies[static_cast<size_t>(i)].get();
      AnimSeq_Play(&b->model->sequencer, 1, Anim_GetHeader(Anim_GetBodyBank(), 1, 0),
                   ANIM_PLAY_LOOP | ANIM_PLAY_BLEND_KEEP, 1.0e9f, 1.0f);
    }
  }
  static void Step() {
    Char_ClearBoneCaches();
    Char_ResetAll();
    Char_StepAll(1.0f / 60.0f);
    Char_UpdateAll();
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

void Run(benchmark::State& state, int active, bool near) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("bank not built");
    return;
  }
  s.Arrange(active, near);
  for (auto _ : state) {
    // The passes as the game step runs them (the role machines' part left out).
    Char_ClearBoneCaches();
    Char_ResetAll();
    Char_StepAll(1.0f / 60.0f);
    Char_UpdateAll();
    benchmark::DoNotOptimize(s.bodies[0]->position[0]);
  }
  gAppDirector.updating = 0;
}

void BM_CharGameScene(benchmark::State& state) { Run(state, 20, false); }
BENCHMARK(BM_CharGameScene)->Unit(benchmark::kMicrosecond);

void BM_CharAllNearAndBlending(benchmark::State& state) { Run(state, 56, true); }
BENCHMARK(BM_CharAllNearAndBlending)->Unit(benchmark::kMicrosecond);

}  // namespace
