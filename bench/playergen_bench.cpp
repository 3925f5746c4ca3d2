// Player generation and ratings on one core: a position player's and a
// pitcher's generator, the overall formula and the normal draw; a new
// player in place, the generated league's per-record step over 1,500
// records, the rollover's development of every sample player and the
// projection. Medians of repeated runs (--benchmark_repetitions=N
// --benchmark_report_aggregates_only).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/rand.h"
#include "bench_sample_league.h"
#include "league/names.h"
#include "league/statsfile.h"
#include "roster/playergen.h"
#include "roster/progress.h"
#include "roster/rating.h"

namespace {

void BM_GeneratePositionPlayer(benchmark::State& state) {
  Rand_Seed(&gRandSecond, 1);
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, 6);
  for (auto _ : state) {
    PlayerGen_GenerateShortstop(&r);
    benchmark::DoNotOptimize(r.bytes);
  }
}
BENCHMARK(BM_GeneratePositionPlayer)->Unit(benchmark::kMicrosecond);

void BM_GeneratePitcher(benchmark::State& state) {
  Rand_Seed(&gRandSecond, 2);
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, 1);
  for (auto _ : state) {
    PlayerGen_GeneratePitcher(&r);
    benchmark::DoNotOptimize(r.bytes);
  }
}
BENCHMARK(BM_GeneratePitcher)->Unit(benchmark::kMicrosecond);

void BM_RecomputeOverall(benchmark::State& state) {
  Rand_Seed(&gRandSecond, 3);
  PlayerRecord records[2] = {};
  PR_SetI8(&records[0], PR_POSITION, 1);
  PR_SetI8(&records[1], PR_POSITION, 8);
  PlayerGen_GeneratePitcher(&records[0]);
  PlayerGen_GenerateCenterFielder(&records[1]);
  PlayerRecord* r = &records[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(Rating_RecomputeOverall(r));
}
BENCHMARK(BM_RecomputeOverall)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

void BM_Gaussian(benchmark::State& state) {
  Rand_Seed(&gRandSecond, 4);
  for (auto _ : state) benchmark::DoNotOptimize(PlayerGen_Gaussian());
}
BENCHMARK(BM_Gaussian)->Unit(benchmark::kNanosecond);

// The sample league's records, copied out of the built table.
std::vector<PlayerRecord> SamplePlayers(const BenchSampleLeague& league) {
  const u8* table = league.tables.players.data();
  const u32 count = StatsFile_GetCount(table);
  std::vector<PlayerRecord> players(count);
  for (u32 i = 0; i < count; ++i)
    std::memcpy(players[i].bytes, table + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE, PLAYER_RECORD_SIZE);
  return players;
}

// One slot regenerated in place, alternately a pitcher and a shortstop.
void BM_NewPlayer(benchmark::State& state) {
  static BenchSampleLeague league;
  const std::vector<PlayerRecord> players = SamplePlayers(league);
  Rand_Seed(&gRandSecond, 5);
  PlayerRecord slots[2] = {players[0], players[1]};
  PR_SetI8(&slots[0], PR_POSITION, 1);
  PR_SetI8(&slots[1], PR_POSITION, 6);
  u32 k = 0;
  for (auto _ : state) {
    PlayerGen_NewPlayer(&slots[k++ & 1], 0, 0);
    benchmark::DoNotOptimize(slots[0].bytes);
  }
}
BENCHMARK(BM_NewPlayer)->Unit(benchmark::kMicrosecond);

// 1,500 records of the sample league through the generated league's step
// (names from the built name lists).
void BM_GeneratedLeague1500(benchmark::State& state) {
  static BenchSampleLeague league;
  const std::vector<PlayerRecord> sample = SamplePlayers(league);
  Mem_PushMark();
  NameDB_LoadListsFromMemory(league.tables.firstNames.data(), static_cast<u32>(league.tables.firstNames.size()),
                             league.tables.lastNames.data(), static_cast<u32>(league.tables.lastNames.size()));
  Rand_Seed(&gRandSecond, 6);
  std::vector<PlayerRecord> players(1500);
  for (auto _ : state) {
    state.PauseTiming();
    for (u32 i = 0; i < players.size(); ++i) players[i] = sample[i % sample.size()];
    state.ResumeTiming();
    for (PlayerRecord& p : players) PlayerGen_MakeGeneratedLeaguePlayer(&p);
    benchmark::DoNotOptimize(players.data());
  }
  Mem_PopMark(0);
}
BENCHMARK(BM_GeneratedLeague1500)->Unit(benchmark::kMillisecond);

// The rollover's development of every sample player: age, the year's
// changes, both agings, the overall and the potential.
void BM_RolloverDevelopment(benchmark::State& state) {
  static BenchSampleLeague league;
  const std::vector<PlayerRecord> sample = SamplePlayers(league);
  std::vector<PlayerRecord> players = sample;
  Rand_Seed(&gRandSecond, 7);
  for (auto _ : state) {
    state.PauseTiming();
    players = sample;
    state.ResumeTiming();
    for (PlayerRecord& p : players) {
      PR_SetI8(&p, PR_AGE, PR_GetI8(&p, PR_AGE) + 1);
      Progress_YearlyRatingChanges(&p);
      Progress_AgePhysicalRatings(&p);
      if (PR_IsPitcher(&p)) Progress_AgePitcherRatings(&p, 0);
      Rating_RecomputeOverall(&p);
      Progress_ComputePotential(&p);
    }
    benchmark::DoNotOptimize(players.data());
  }
}
BENCHMARK(BM_RolloverDevelopment)->Unit(benchmark::kMillisecond);

// A young pitcher's and a young hitter's projection five years on.
void BM_ProjectOverall(benchmark::State& state) {
  static BenchSampleLeague league;
  std::vector<PlayerRecord> players = SamplePlayers(league);
  PlayerRecord* p = nullptr;
  for (PlayerRecord& r : players)
    if (PR_IsPitcher(&r) == (state.range(0) == 0) && PR_GetI8(&r, PR_AGE) < 26) p = &r;
  for (auto _ : state) benchmark::DoNotOptimize(Progress_ProjectOverall(p, 5));
}
BENCHMARK(BM_ProjectOverall)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
