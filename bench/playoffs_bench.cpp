// The playoffs: a whole 8-team 7-7-7 bracket simulated from its first game
// (at most 105 games, each with its statistics and rest; target 60 ms,
// bounded by the quick simulation's speed), one game's statistics and
// recording with 25 lines a side (20 us), and the four trophy pages of one
// winner (0.2 ms); one front-end frame of the 8-team bracket (every team,
// score and tier request through the playoff menus' handler; 0.5 ms) and
// one frame of a trophy screen (the text box drawn and, when it runs out,
// the next page built; 0.5 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_league.h"
#include "frontend/pregame.h"
#include "league/gstats.h"
#include "league/statsdb.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "season/playoffs.h"
#include "season/playoffs_menus.h"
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

void* Ask(u16 kind, u16 menu, u16 object, f32 dt = 1.0f / 60.0f) {
  ScreenMessage m{};
  m.kind = kind;
  m.menu = menu;
  m.object = object;
  m.frameTime = dt;
  if (void* reply = Playoffs_MenuHandler(m)) return reply;
  return Playoffs_TrophyScreenHandler(m);
}

// A bracket with its first round played: every field has a text.
void BuildPlayedFirstRound(std::vector<u8>* record) {
  BuildBracketOfTeams0And3(record);
  Playoffs_SeedFirstRound();
  for (i32 k = 3; k <= 6; ++k) {
    PlayoffSeries* s = Playoffs_GetSeries(k);
    for (i32 g = 0; g < 4; ++g) s->word[PLAYOFF_SERIES_WORD_RUNS + g] = 5;
    s->word[PLAYOFF_SERIES_WORD_PLAYED] = 4;
  }
  Playoffs_ResolveSeries(record->data(), 0);
}

void BM_LadderFrame(benchmark::State& state) {
  std::vector<u8> record;
  BuildPlayedFirstRound(&record);
  static constexpr u16 kFields[] = {
      SYM_Team00_field,         SYM_Team01_field,         SYM_Team02_field,         SYM_Team03_field,
      SYM_Team10_field,         SYM_Team11_field,         SYM_Team20_field,         SYM_Team21_field,
      SYM_Team30_field,         SYM_Team31_field,         SYM_Team40_field,         SYM_Team41_field,
      SYM_Team42_field,         SYM_Team43_field,         SYM_BracketScore00_Field, SYM_BracketScore01_Field,
      SYM_BracketScore02_Field, SYM_BracketScore03_Field, SYM_BracketScore10_Field, SYM_BracketScore11_Field,
      SYM_BracketScore20_Field, SYM_BracketScore21_Field, SYM_BracketScore30_Field, SYM_BracketScore31_Field,
      SYM_BracketScore40_Field, SYM_BracketScore41_Field, SYM_BracketScore42_Field, SYM_BracketScore43_Field,
      SYM_National_Field,       SYM_American_Field,
  };
  static constexpr u16 kTiers[] = {SYM_Tier1_Selected,  SYM_Tier2A_Selected, SYM_Tier2B_Selected, SYM_Tier3A_Selected,
                                   SYM_Tier3B_Selected, SYM_Tier3C_Selected, SYM_Tier3D_Selected};
  for (auto _ : state) {
    for (const u16 f : kFields) benchmark::DoNotOptimize(Ask(SYM_stringDataRequest, SYM_Trny_Ladder3_Menu, f));
    for (const u16 t : kTiers) benchmark::DoNotOptimize(Ask(SYM_intDataRequest, SYM_Trny_Ladder3_Menu, t));
    benchmark::DoNotOptimize(Ask(SYM_intDataRequest, SYM_Trny_Ladder3_Menu, SYM_BG_Logo));
  }
  Playoffs_Detach();
}
BENCHMARK(BM_LadderFrame)->Unit(benchmark::kMicrosecond);

// A trophy frame: the scroll, the text box drawn and the titles; the box
// runs out every few frames here (a page a frame at worst), so each page
// build is in the figure.
void BM_TrophyFrame(benchmark::State& state) {
  std::vector<u8> record;
  BuildPlayedFirstRound(&record);
  WriteLE32(record.data() + PLAYOFFS_CURRENT, 3);
  for (i32 g = 0; g < 4; ++g) Playoffs_AddGameLines(Playoffs_GetSeries(3)->word[PLAYOFF_SERIES_WORD_SEED], GStats_GetTeamBlock(0));
  Ask(SYM_firstOfScreen, SYM_Trophy_ScreenDivision_Menu, 0);
  for (auto _ : state) {
    Ask(SYM_startOfFrame, SYM_Trophy_ScreenDivision_Menu, 0, 2.0f);
    benchmark::DoNotOptimize(Ask(SYM_stringDataRequest, SYM_Trophy_ScreenDivision_Menu, SYM_StatsDisp_Field, 2.0f));
    benchmark::DoNotOptimize(Ask(SYM_stringDataRequest, SYM_Trophy_ScreenDivision_Menu, SYM_Champion_Field));
    benchmark::DoNotOptimize(Ask(SYM_stringDataRequest, SYM_Trophy_ScreenDivision_Menu, SYM_TeamName_Field));
  }
  state.counters["page"] = Playoffs_GetTrophyPage();
  Playoffs_Detach();
}
BENCHMARK(BM_TrophyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
