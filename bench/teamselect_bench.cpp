// The team select's startOfScreen over the sample league (1,260 players):
// the league sorted by position, the away and home lists opened, and the
// 30 teams' hitting and pitching ratings stored.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_sample_league.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "screens/screen_handlers.h"

namespace {

struct World : BenchSampleLeague {
  std::vector<u8> record = std::vector<u8>(Shell_GetDefaultSettings(), Shell_GetDefaultSettings() + PREGAME_SIZE);
  World() { Pregame_SetRecord(record.data()); }
};

World& TheWorld() {
  static World w;
  return w;
}

void Send(u16 kind) {
  ScreenMessage m{};
  m.kind = kind;
  m.menu = m.object = SYM_TeamSelect1_Menu;
  TeamSelect_MenuHandler(m);
}

void BM_TeamSelectStartOfScreen(benchmark::State& state) {
  TheWorld();
  Send(SYM_firstOfScreen);
  for (auto _ : state) Send(SYM_startOfScreen);
}
BENCHMARK(BM_TeamSelectStartOfScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
