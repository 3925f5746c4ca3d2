// Sorting the full league (1575 players) by a statistic field.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/mem.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"

namespace {

// Static storage keeps the pool's memory valid after the loader returns, for as long as the sorts
// run.
std::vector<u8> gHeap(1u << 20);
MemPool gPool;

// Rebuilds pool, tables and records from scratch on each call, so no run inherits the order an
// earlier sort left.
void LoadFullLeague() {
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  std::vector<u8> teams(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) WriteLE16(teams.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE + TR_GAMES, 100);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  std::vector<u8> players(STATS_FILE_HEADER_SIZE + STATS_MAX_PLAYERS * PLAYER_RECORD_SIZE, 0);
  WriteLE32(players.data() + STATS_FILE_COUNT_OFFSET, STATS_MAX_PLAYERS);
  // A fixed seed gives every run the same league, which keeps timings comparable.
  u32 x = 12345;
  for (u32 i = 0; i < STATS_MAX_PLAYERS; ++i) {
    PlayerRecord* r = reinterpret_cast<PlayerRecord*>(players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    x = x * 1103515245u + 12345u;
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i + 1));
    PR_SetI8(r, PR_POSITION, static_cast<i32>(1 + (x >> 16) % 9));
    PR_SetI8(r, PR_TEAM, static_cast<i32>(i % 30));
    // At bats span 100 to 599 and hits 0 to 99, so an average never divides by zero or exceeds
    // one.
    PR_SetI16(r, PR_AT_BATS, static_cast<i32>(100 + (x >> 8) % 500));
    PR_SetI16(r, PR_HITS, static_cast<i32>((x >> 12) % 100));
    PR_SetI16(r, PR_HOME_RUNS, static_cast<i32>((x >> 20) % 40));
    PR_SetI16(r, PR_INNINGS, static_cast<i32>((x >> 4) % 200));
    PR_SetI16(r, PR_EARNED_RUNS, static_cast<i32>((x >> 6) % 90));
    // A lineup partner for every variant, another player of the table.
    for (u32 v = 0; v < 4; ++v) {
      // Ids start at 1 and wrap at the table's end: the player at index 0 (id 1) gets partners 8,
      // 15, 22 and 29. The offsets 7 to 28 are smaller than the table, so nobody is his own
      // partner.
      PR_SetI16(r, PR_PARTNER + 2 * v, static_cast<i32>(1 + (i + 7 * (v + 1)) % STATS_MAX_PLAYERS));
      PR_SetI8(r, PR_PARTNER_SHARE + v, static_cast<i32>((x >> 10) % 100));
    }
  }
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
}

void BM_SortLeague(benchmark::State& state) {
  LoadFullLeague();
  const StatField field = static_cast<StatField>(state.range(0));
  // Directions alternate because repeating one would time a sort of already ordered records; only
  // the first pass starts from load order.
  bool reverse = false;
  for (auto _ : state) {
    if (reverse) StatsDB_SortByFieldReverse(field);
    else StatsDB_SortByField(field);
    reverse = !reverse;
  }
}
// Home runs (stored), batting average and qualified ERA (computed), the
// lineup partner's name (a find by id for each side of every comparison).
BENCHMARK(BM_SortLeague)->Arg(230)->Arg(200)->Arg(273)->Arg(246)->Unit(benchmark::kMillisecond);

}  // namespace
