// Player generation and ratings on one core: a position player's and a
// pitcher's generator, the overall formula and the normal draw. Medians of
// repeated runs (--benchmark_repetitions=N --benchmark_report_aggregates_only).
#include <benchmark/benchmark.h>

#include "base/rand.h"
#include "roster/playergen.h"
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

}  // namespace
