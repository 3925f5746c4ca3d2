// The roster editing screens over the sample league (1,260 players): the
// player finder's walk over the whole league for "ill", and opening the
// edit-roster list as its screen does (the league sorted by name, the list
// opened on a team, its rows counted).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_sample_league.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "screens/screen_handlers.h"

namespace {

BenchSampleLeague& TheWorld() {
  static BenchSampleLeague w;
  return w;
}

void Send(u16 menu, u16 kind) {
  ScreenMessage m{};
  m.kind = kind;
  m.menu = menu;
  m.object = menu;
  RosterEdit_MenuHandler(m);
}

void BM_FinderCountsTheLeague(benchmark::State& state) {
  TheWorld();
  std::strcpy(RosterEdit_GetSearchText(), "ill");
  for (auto _ : state) benchmark::DoNotOptimize(RosterEdit_CountFoundPlayers());
  state.counters["found"] = RosterEdit_GetFoundCount();
}
BENCHMARK(BM_FinderCountsTheLeague)->Unit(benchmark::kMicrosecond);

void BM_OpenEditRosterList(benchmark::State& state) {
  TheWorld();
  Send(SYM_Rosters_Main_Menu, SYM_firstOfScreen);
  for (auto _ : state) {
    Send(SYM_Rosters_EditRoster_Menu, SYM_firstOfScreen);
    Send(SYM_Rosters_EditRoster_Menu, SYM_startOfScreen);
    benchmark::DoNotOptimize(ListView_CountRows(0));
  }
}
BENCHMARK(BM_OpenEditRosterList)->Unit(benchmark::kMicrosecond);

}  // namespace
