// Preparing one game's lineups, and the lineup builder over the 30 clubs,
// on a league of 30 clubs of 25 players each (12 pitchers, 13 position
// players with all four stored variants).
#include <benchmark/benchmark.h>

#include "bench_league.h"

#include <vector>

#include "base/mem.h"
#include "league/gtdb.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_game.h"
#include "roster/lineup_variant.h"
#include "save/stickyram.h"

namespace {

std::vector<u8> gHeap(1u << 21);
MemPool gPool;

void LoadLeague() {
  Bench_LoadLeague(gHeap, &gPool, "SSSSSMMMMMMM");
}

void BM_PrepareForGame(benchmark::State& state) {
  LoadLeague();
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(3, 4);
  const int dh = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Lineup_PrepareForGame(3, 4, dh);
    benchmark::DoNotOptimize(Lineup_GetState());
  }
}
BENCHMARK(BM_PrepareForGame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BuildLineupsForTeams(benchmark::State& state) {
  LoadLeague();
  for (auto _ : state) {
    RosterAI_BuildLineupsForTeams(0, 0, 29, 1);
    benchmark::DoNotOptimize(Lineup_GetState());
  }
}
BENCHMARK(BM_BuildLineupsForTeams)->Unit(benchmark::kMillisecond);

}  // namespace
