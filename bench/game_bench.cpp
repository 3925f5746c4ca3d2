// The simulation step's own machinery: Game_Step over the stand-ins of the
// subsystems it drives, in the state a game waits in for a pitch. The
// budget for a whole step at 200 times real time is 83 us; the machinery
// should stay within 2 us of it.
#include <benchmark/benchmark.h>

#include "base/event.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/gameblock.h"

static void BM_Game_Step(benchmark::State& state) {
  Event_Init();
  GameSettings* settings = Shell_GetGameSettings();
  *settings = GameSettings{};
  auto* options = reinterpret_cast<GameOptions*>(Pregame_GetSettings() + GAMEOPTIONS_PREGAME_OFFSET);
  Game_SetupStep(settings, options, 0);
  AppDir_Construct(&gAppDirector, gAppModes);
  gAppDirector.current = APPDIR_MODE_GAME;
  Game_RequestPlayState(PLAYSTATE_PITCH_SETUP);
  for (auto _ : state) {
    Game_Step(0, APPDIR_MODE_GAME, APPDIR_STEP_SECONDS);
    StandIn_ClearLog();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(gGame.stepCounter);
}
BENCHMARK(BM_Game_Step);

static void BM_Game_ComputeDigest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Game_ComputeDigest());
}
BENCHMARK(BM_Game_ComputeDigest);
