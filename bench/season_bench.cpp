// The season's walks at their worst: a window search over a full schedule
// (2,431 entries) that finds nothing, the series lookup of the last game,
// and the news walk to the oldest entry of a full ring.
#include <benchmark/benchmark.h>

#include "bench_season.h"
#include "league/news.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"

namespace {

// A full season, every game played (so an unplayed-only search walks them
// all), attached as a loaded one; the news ring full, every entry a kind
// the filter takes.
struct FullSeason {
  std::vector<u8> record = BenchSeason_Record(SCHEDULE_CAPACITY);
  FullSeason() {
    gSeasonDay = SeasonDayState{};
    Season_InitRecordSlot();
    Playoffs_InitRecordSlot();
    for (i32 k = 0; k < SCHEDULE_CAPACITY; ++k) Season_ScheduleEntry(record.data(), k)[SCHEDULE_HOME_RUNS] = 1;
    u8* ring = Season_GetNewsBuffer();
    for (u32 i = 0; i < NEWS_SLOTS; ++i) {
      auto* e = reinterpret_cast<NewsEntry*>(ring + NEWS_HEADER_SIZE + i * sizeof(NewsEntry));
      WriteLE16(e->kind, static_cast<u16>(1 + i % 110));
      e->team = static_cast<i8>(i % 30);
    }
    ring[0] = 0;
    WriteLE32(ring + NEWS_WRITE_INDEX, 700);
    WriteLE32(ring + NEWS_OLDEST_INDEX, 701);
    Season_AttachLoaded(record.data());
  }
  ~FullSeason() { Season_Detach(); }
};

void BM_FindGameInWindowFullSchedule(benchmark::State& state) {
  FullSeason season;
  if (Season_GetRecord() != season.record.data()) state.SkipWithError("the season was refused");
  for (auto _ : state)
    benchmark::DoNotOptimize(Schedule_FindGameInWindow(CALENDAR_SEASON_START, CALENDAR_SEASON_END, nullptr, 1, 1));
}
BENCHMARK(BM_FindGameInWindowFullSchedule);

void BM_SeriesOfTheLastGame(benchmark::State& state) {
  FullSeason season;
  const u8* last = Season_ScheduleEntry(season.record.data(), SCHEDULE_CAPACITY - 1);
  i32 game = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Schedule_GetSeriesInfo(last[SCHEDULE_VISITOR_TEAM], last[SCHEDULE_HOME_TEAM], last, &game));
  if (game < 1) state.SkipWithError("the last game was not found");
}
BENCHMARK(BM_SeriesOfTheLastGame);

void BM_OldestNewsOfAFullRing(benchmark::State& state) {
  FullSeason season;
  for (auto _ : state) benchmark::DoNotOptimize(Season_FindNewsEntry(2046, 43, 0));
  if (!Season_FindNewsEntry(2046, 43, 0)) state.SkipWithError("the ring is not full");
}
BENCHMARK(BM_OldestNewsOfAFullRing);

}  // namespace

