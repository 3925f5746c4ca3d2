// The in-game list texts over the sample league: the player card's
// hitting statistics page (the longest career's file rows, the average and
// totals lines laid out in the card's columns) and its bottom block, each
// rebuilt as on every frame the movie asks for it.
#include <benchmark/benchmark.h>

#include "bench_sample_league.h"
#include "frontend/flash_symbol_ids.h"
#include "screens/careerfile.h"
#include "screens/ingame_pages.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/stattable.h"

namespace {

struct World : BenchSampleLeague {
  World() {
    CareerFile_SetMemoryFiles(tables.careerBatting.data(), static_cast<u32>(tables.careerBatting.size()),
                              tables.careerPitching.data(), static_cast<u32>(tables.careerPitching.size()));
  }
};

PlayerRecord* LongestCareer() {
  PlayerRecord* best = nullptr;
  const i32 count = static_cast<i32>(StatsDB_GetViewCount(StatsDB_GetCurrentView()));
  for (i32 i = 0; i < count; ++i)
    if (PlayerRecord* r = StatsDB_GetRecordByIndex(i);
        !PR_IsPitcher(r) && (!best || PR_GetI8(r, PR_ARCHIVED_SEASONS) > PR_GetI8(best, PR_ARCHIVED_SEASONS)))
      best = r;
  return best;
}

void CardPage(benchmark::State& state, u16 symbol) {
  static World world;
  PlayerRecord* player = LongestCareer();
  const i32 generated = PR_GetI8(player, PR_GENERATED);
  PR_SetI8(player, PR_GENERATED, 0);
  CareerCard_LoadBattingRows(player);
  ListView_OpenStatList(0, SYM_Player_Card_BatStats_Menu, 0);
  ListView_SetContextRecordInGame(0, player);
  char out[LIST_TEXT_BYTES];
  for (auto _ : state) {
    ListView_FormatCell(out, sizeof out, 0, symbol);
    benchmark::DoNotOptimize(out);
  }
  state.counters["rows"] = CareerCard_GetBattingRowCount();
  PR_SetI8(player, PR_GENERATED, generated);
}

void BM_CardStatisticsPageText(benchmark::State& state) { CardPage(state, SYM_StatsDisp_Field); }
BENCHMARK(BM_CardStatisticsPageText)->Unit(benchmark::kMicrosecond);
void BM_CardBottomBlock(benchmark::State& state) { CardPage(state, SYM_StatsBotmA_Field); }
BENCHMARK(BM_CardBottomBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
