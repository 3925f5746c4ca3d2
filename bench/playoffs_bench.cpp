// The playoffs: a whole 8-team 7-7-7 bracket simulated from its first game
// (at most 105 games, each with its statistics and rest; target 60 ms,
// bounded by the quick simulation's speed), one game's statistics and
// recording with 25 lines a side (20 us), and the four trophy pages of one
// winner (0.2 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_league.h"
#include "frontend/pregame.h"
#include "league/gstats.h"
#include "league/statsdb.h"
#include "season/playoffs.h"
#include "season/season.h"

namespace {

constexpr char kRoles[13] = "SSSSSCUMMLRR";

struct League {
  std::vector<u8> heap = std::vector<u8>(8u << 20);
  MemPool pool{};
  League() { Bench_LoadLeague(heap, &pool, kRoles); }
};

League& TheLeague() {
  static League league;
  return league;
}

PlayoffTemplate Template() {
  PlayoffTemplate t{8, 0, Playoffs_FormatReference(2, 10), {}};
  for (i32 s = 0; s < 8; ++s) t.seeds[s] = {s * 3, -1, s % 4 + 1};
  return t;
}

// A box score of teams 0 (visitors) and 3 with 25 lines a side.
void FillBox() {
  std::memset(&gGameStats, 0, sizeof gGameStats);
  for (i32 side = 0; side < 2; ++side) {
    const i32 team = side ? 3 : 0;
    GameStatsTeam* b = GStats_GetTeamBlock(side);
    b->team = static_cast<u32>(team + 1);
    b->inning = 9;
    b->innings[0].c[IL_RUNS] = static_cast<u8>(2 + side);
    for (i32 k = 0; k < GSTATS_MAX_LINES; ++k) {
      GamePlayerLine* l = &b->lines[b->lineCount++];
      WriteLE32(l->b + GPL_PLAYER, GStats_PlayerRef(StatsDB_FindLeaguePlayerById(team * 25 + k + 1)));
      l->b[GPL_AT_BATS] = 4;
      l->b[GPL_HITS] = static_cast<u8>(k % 3);
      l->b[GPL_HOME_RUNS] = static_cast<u8>(k % 7 == 0);
      l->b[GPL_INNINGS] = static_cast<u8>(k < 3 ? 3 : 0);
      l->b[GPL_WIN] = static_cast<u8>(k == 0 && side == 1);
    }
    b->currentPitcher = GStats_LineOffset(&b->lines[0]);
  }
}

void BM_WholeBracket(benchmark::State& state) {
  TheLeague();
  std::vector<u8> record(PLAYOFFS_SIZE);
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_PLAYOFFS;
  i64 games = 0;
  for (auto _ : state) {
    Playoffs_Build(record.data(), Template());
    Playoffs_SeedFirstRound();
    for (i32 k = 6; k >= 0; --k) {
      Playoffs_ResolveSeries(record.data(), 0);
      WriteLE32(record.data() + PLAYOFFS_CURRENT, static_cast<u32>(k));
      PlayoffSeries* s = Playoffs_GetCurrentSeries();
      while (s->word[PLAYOFF_SERIES_WORD_WINNER] == -1 && s->word[PLAYOFF_SERIES_WORD_PLAYED] < 7) {
        Playoffs_SetUpSeriesGame(s);
        Playoffs_SimulateSeriesGame();
        ++games;
      }
    }
    benchmark::DoNotOptimize(Playoffs_GetChampionSide());
  }
  state.counters["games"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kAvgIterations);
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_NONE;
  Playoffs_Detach();
}
BENCHMARK(BM_WholeBracket)->Unit(benchmark::kMillisecond);

// A bracket whose first two seeds are teams 0 and 3, built into the
// record (which becomes current), with a box score filled.
void BuildBracketOfTeams0And3(std::vector<u8>* record) {
  TheLeague();
  record->assign(PLAYOFFS_SIZE, 0);
  PlayoffTemplate t = Template();
  t.seeds[0].team = 0;
  t.seeds[1].team = 3;
  Playoffs_Build(record->data(), t);
  FillBox();
}

void BM_RecordOneGame(benchmark::State& state) {
  std::vector<u8> record;
  BuildBracketOfTeams0And3(&record);
  Playoffs_SeedFirstRound();
  WriteLE32(record.data() + PLAYOFFS_CURRENT, 3);
  PlayoffSeries* s = Playoffs_GetCurrentSeries();
  for (auto _ : state) {
    s->word[PLAYOFF_SERIES_WORD_PLAYED] = 1;  // the statistics keep adding up
    s->word[PLAYOFF_SERIES_WORD_WINNER] = -1;
    Playoffs_RecordGameStats();
    benchmark::DoNotOptimize(Playoffs_RecordGame(1));
  }
  Playoffs_Detach();
}
BENCHMARK(BM_RecordOneGame)->Unit(benchmark::kMicrosecond);

void BM_TrophyPages(benchmark::State& state) {
  std::vector<u8> record;
  BuildBracketOfTeams0And3(&record);
  for (i32 g = 0; g < 5; ++g) Playoffs_AddGameLines(0, GStats_GetTeamBlock(0));
  SeriesStat_SetQualifiers(10, 5);
  char text[4096];
  for (auto _ : state) {
    Playoffs_ClearSeriesMvp();
    for (i32 page = 0; page < SERIES_PAGE_COUNT; ++page) benchmark::DoNotOptimize(SeriesPage_Build(page, 0, text, sizeof text));
  }
  Playoffs_Detach();
}
BENCHMARK(BM_TrophyPages)->Unit(benchmark::kMicrosecond);

}  // namespace
