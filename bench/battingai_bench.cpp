// The computer batter's plan for one pitch (the pitch guess from a memory of
// a few dozen pitches, the speed and aim corrections), as run once per pitch
// at the first step of its flight.
#include <benchmark/benchmark.h>

#include "base/rand.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "play/batting_ai.h"
#include "play/pitchingstate.h"

static void BM_BattingAI_PlanSwing(benchmark::State& state) {
  BattingTeam = Team_Get(0);
  FieldingTeam = Team_Get(1);
  PitchingState* pitching = Team_GetPitchingState(FieldingTeam);
  const i8 types[PITCHING_SLOTS] = {0, 2, 5, 9, -1};
  for (i32 s = 0; s < PITCHING_SLOTS; ++s) pitching->slots[s] = PitchSlot{types[s], {}, 92.0f - 6.0f * s, 0.5f, 0.5f, 0.25f};
  BattingAI_Init();
  gGame.stepInProgress = 1;
  Game_SeedRandom(1234);
  // Forty pitches of the four types over the nine classes, at mixed counts.
  for (i32 i = 0; i < 40; ++i) {
    gGame.balls = i % 4;
    gGame.strikes = (i / 4) % 3;
    BattingAI_RecordPitch(types[i % 4], (i * 7) % 9);
  }
  gGame.balls = 1;
  gGame.strikes = 1;
  for (auto _ : state) {
    gGame.drawCount = 0;
    BattingAI_PlanSwing(0.2f, -0.3f, 40, 1);
    benchmark::DoNotOptimize(BattingAI_GetState()->countdown);
  }
  gGame.stepInProgress = 0;
}
BENCHMARK(BM_BattingAI_PlanSwing);
