// The game camera's subject mode: one GameCam_Update in mode 16 following
// a running batter-runner, with the head query that rebuilds his stale
// draw-skin (update-on-query), over a field of 13 animated figures. Target:
// 20 us a step on one core. The step's figure reset that makes the skin
// stale again is timed on its own beside it, to be subtracted.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "animbuild/animbuild.h"
#include "body_list.h"
#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "live_play.h"

namespace {

struct Scene {
  BenchBodyBank body;
  std::vector<std::unique_ptr<CharBody>> bodies;
  LivePlay play;
  bool ok = false;

  Scene() {
    std::vector<AnimBuildMotion> sources;
    AnimBuildMotion m = AnimBuild_SyntheticMotion(300, 61, 121, 2);
    m.flags = ANIM_PLAY_LOOP;
    sources.push_back(m);
    if (!body.Install(sources)) return;
    Anim_InitMatrixStack();
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    static constexpr f32 kSpots[FIELDSLOT_COUNT][2] = {
        {42.78f, 42.78f}, {-3.0f, -3.0f}, {94.0f, 12.0f}, {98.0f, 78.0f}, {12.0f, 94.0f}, {82.0f, 102.0f},
        {90.0f, 250.0f},  {220.0f, 220.0f}, {250.0f, 90.0f}, {40.0f, 2.0f}, {92.0f, 30.0f}, {60.0f, 92.0f},
        {2.0f, 50.0f}};
    play.Seat(kSpots);
    for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
      bodies.push_back(std::make_unique<CharBody>());
      CharBody* b = bodies.back().get();
      Char_Create(b, 1, &play.players[slot], nullptr, 1.0f);
      Char_SetState(b, slot == FIELDSLOT_BATTER ? 19 : 12);  // the batter-runner runs
      Char_PlaceAt(b, kSpots[slot][0], kSpots[slot][1], 0.0f, 0.0f);
      Char_PlayMotion(b, 0, 0, 1.0f);
      play.players[slot].character = b;
    }
    ok = true;
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// The figures' per-step reset: bone caches cleared, draw-skins stale.
void StaleFigures() {
  Char_ClearBoneCaches();
  Char_ResetAll();
}

void BM_GameCamSubjectFollow(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("bank not built");
    return;
  }
  gAppDirector.updating = 1;
  GameCam_Init(1.0f, 4000.0f);
  gGame.playState = 18;
  gGame.timeScale = gGame.targetTimeScale = 1.0f;
  gBall.position = Vec3{120.0f, 150.0f, 20.0f};
  GameCam_SetMode(GAMECAM_SUBJECT_FOLLOW);
  gGameCam.subject = &s.play.players[FIELDSLOT_BATTER];
  for (int i = 0; i < 120; ++i) {  // the eye closes in on his head
    StaleFigures();
    GameCam_Update();
  }
  Player* runner = &s.play.players[FIELDSLOT_BATTER];
  if (GameCam_GetMode() != GAMECAM_SUBJECT_FOLLOW || gGameCam.subject != runner) {
    state.SkipWithError("the view does not follow the runner");
    return;
  }
  for (auto _ : state) {
    StaleFigures();
    GameCam_Update();
    benchmark::DoNotOptimize(gGameCam.camera.eye.x);
  }
  GameCam_ResetSubject();
  gAppDirector.updating = 0;
}
BENCHMARK(BM_GameCamSubjectFollow)->Unit(benchmark::kMicrosecond);

void BM_GameCamSubjectStaleFiguresOnly(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("bank not built");
    return;
  }
  gAppDirector.updating = 1;
  for (auto _ : state) {
    StaleFigures();
    benchmark::DoNotOptimize(s.bodies[0]->position[0]);
  }
  gAppDirector.updating = 0;
}
BENCHMARK(BM_GameCamSubjectStaleFiguresOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
