// The list views over the sample league (1,260 players): the text of a
// full page of the all-players list (rebuilt every frame the list shows),
// sorting it by AVG and by name, the league leaders' qualified count and a
// page of their items, and restoring a pushed state with a sorted slot.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_sample_league.h"
#include "../tests/support/test_font.h"
#include "../tools/leaguebuild/leaguegen.h"
#include "base/mem.h"
#include "frontend/flash_shapes.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/text.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "save/stickyram.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "screens/screen_handlers.h"

namespace {

struct World : BenchSampleLeague {
  // The all-players list: every player of the league, the batting columns.
  static void OpenAllPlayers() {
    // The finder with nothing typed finds every player of the league.
    RosterEdit_GetSearchText()[0] = '\0';
    RosterEdit_CountFoundPlayers();
    ListView_Open(0, SYM_PlayerFinder_Menu, 0);
    ListView_CountRows(0);
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_FullPageText(benchmark::State& state) {
  TheWorld();
  World::OpenAllPlayers();
  ListView_SetTopRow(0, 1247);
  char out[LIST_TEXT_BYTES];
  for (auto _ : state) {
    ListView_FormatCell(out, sizeof out, 0, SYM_StatsDisp_Field);
    benchmark::DoNotOptimize(out[0]);
  }
}
BENCHMARK(BM_FullPageText)->Unit(benchmark::kMicrosecond);

void BM_SortByColumn(benchmark::State& state) {
  TheWorld();
  World::OpenAllPlayers();
  const i32 column = static_cast<i32>(state.range(0));  // 0 Name, 2 AVG
  for (auto _ : state) benchmark::DoNotOptimize(ListView_SortByColumn(0, column));
}
BENCHMARK(BM_SortByColumn)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LeadersCountAndPage(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_Season_LeagueLeaders_Menu, 0);
  ListSlot* s = ListView_GetSlot(0);
  s->query[0] = StatQuery{QUERY_ANY, 0};
  s->query[1] = StatQuery{QUERY_END, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(ListView_CountRows(0));
    for (i32 r = 0; r < 13; ++r) benchmark::DoNotOptimize(ListView_GetItem(0, r));
  }
}
BENCHMARK(BM_LeadersCountAndPage)->Unit(benchmark::kMicrosecond);

void BM_PopStateWithASortedSlot(benchmark::State& state) {
  TheWorld();
  World::OpenAllPlayers();
  ListView_SortByColumn(0, 2);
  ListView_ResetStateStack();
  for (auto _ : state) {
    ListView_PushState();
    ListView_PopState();
  }
}
BENCHMARK(BM_PopStateWithASortedSlot)->Unit(benchmark::kMicrosecond);

}  // namespace
