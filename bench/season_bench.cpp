// The season's walks at their worst: a window search over a full schedule
// (2,431 entries) that finds nothing, the series lookup of the last game,
// and the news walk to the oldest entry of a full ring; a new 162-game
// season over the sample league, with the share of its stored lineups, and
// the builder's six schedules. The quick simulation's odds: a plate
// appearance's batted-ball odds (target 0.5 us), a pitcher taking over
// (0.3 us) and the play-by-play's three lines of three full entries (20 us).
// Simulated games over the sample league (tools/seasonsim): one game with
// its game team database and box-score commit (target 150 us median), a
// plate appearance (1.5 us), 2,430 games in a row (0.4 s), and the host
// heap's allocations per game after the first (none). The All-Star vote in
// one pass (2 ms) and one step of its count (0.3 ms), and a club's rest-day
// plan (20 us). The game cast's step with a frame of its field's requests
// (1 ms), the clubs' weaknesses (1 ms) and the team summary's text (2 ms).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <fstream>
#include <sstream>

#include "../tools/leaguebuild/schedulegen.h"
#include "../tools/leaguebuild/simtablegen.h"
#include "../tools/seasonsim/seasonsim.h"
#include "league/gtdb.h"
#include "frontend/pregame.h"
#include "bench_league.h"
#include "roster/lineup.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"
#include "bench_sample_league.h"
#include "bench_season.h"
#include "base/rand.h"
#include "disc/skyfs.h"
#include "disc/skyfs_local.h"
#include "platform/cdvd.h"
#include "roster/lineup_variant.h"
#include "season/season_new.h"
#include "league/news.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/gamecast.h"
#include "roster/lineup_game.h"
#include "season/season_summary_screens.h"
#include "season/team_assessment.h"
#include "season/season_record.h"
#include "frontend/flash_symbol_ids.h"
#include "base/event.h"
#include <cstring>
#include <vector>

// Every host allocation of the bench counted (the simulated games must make
// none after their first).
std::atomic<long long> gHostAllocations{0};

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

// ---- A new season ----

namespace {

// The sample league built in memory, the sample disc mounted for the
// schedule archive.
struct SampleLeagueSeason {
  BenchSampleLeague league;
  std::vector<u8> record = std::vector<u8>(SEASON_RECORD_SIZE, 0);
  bool mounted = false;
  SampleLeagueSeason() {
    gSeasonDay = SeasonDayState{};
    Season_InitRecordSlot();
    Playoffs_InitRecordSlot();
    mounted = Cdvd_OpenImage(VARDLE_BINARY_DIR "/disc/vardle.iso") != 0;
    if (mounted) {
      IsoCache_Build("cdrom0:\\");
      SkyFS_Init();
    }
    Rand_Seed(&gRandSecond, 2004);
  }
  ~SampleLeagueSeason() {
    Season_Detach();
    SkyFS_Init();
    Cdvd_CloseImage();
    IsoCache_Clear();
  }
};

void BM_NewSeason162Games(benchmark::State& state) {
  SampleLeagueSeason s;
  if (!s.mounted) state.SkipWithError("the sample disc is not built");
  const SeasonSettings settings{1, 5, 0, 6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1};
  for (auto _ : state) Season_New(s.record.data(), &settings);
}
BENCHMARK(BM_NewSeason162Games)->Unit(benchmark::kMillisecond);

// Its share: the 120 stored lineups (four for each club).
void BM_NewSeasonsStoredLineups(benchmark::State& state) {
  SampleLeagueSeason s;
  for (auto _ : state)
    for (i32 t = 0; t < 30; ++t)
      for (const auto& [right, dh] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
        RosterAI_BuildLineup(t, right, dh);
}
BENCHMARK(BM_NewSeasonsStoredLineups)->Unit(benchmark::kMillisecond);

void BM_BuildAllSixSchedules(benchmark::State& state) {
  const auto read = [](const char* name) {
    std::ifstream in(std::string(VARDLE_SOURCE_DIR "/data/league/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string source = read("schedules.txt"), clubs = read("clubs.txt");
  std::vector<ScheduleFile> files;
  std::string error;
  for (auto _ : state)
    if (!ScheduleGen_BuildAll(source, clubs, &files, &error)) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_BuildAllSixSchedules)->Unit(benchmark::kMillisecond);

// Two lineups of the bench league's first two clubs and the sample disc's
// simulation tables.
struct SimBench {
  std::vector<u8> heap = std::vector<u8>(8u << 20);
  MemPool pool{};
  std::vector<SimTableFile> tables;
  SimData data{};
  SimBench() {
    static const char roles[13] = "SSSSSRRRRRRC";
    Bench_LoadLeague(heap, &pool, roles);
    std::ifstream in(VARDLE_SOURCE_DIR "/data/league/simtables.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!SimTableGen_Build(text.str(), &tables, &error)) std::abort();
    for (u32 t = 0; t < tables.size(); ++t) Sim_InstallTable(t, tables[t].bytes.data());
    Sim_SetData(&data);
    Lineup_Clear();
    Lineup_SetTeams(0, 1);
    for (i32 side = 0; side < 2; ++side)
      for (i32 p = 1; p <= 9; ++p) {
        LineupSlot& slot = Lineup_GetState()->sides[side].slots[p];
        slot.player = Lineup_RefOf(StatsDB_FindPlayerById(side * 25 + (p == 1 ? 1 : 11 + p)));
        slot.battingOrder = static_cast<u32>(p);
      }
    Sim_SetupPitcher(0);
    Sim_SetupPitcher(1);
  }
  ~SimBench() {
    Sim_SetData(nullptr);
    Sim_ForgetTables();
    Lineup_Clear();
  }
};

void BM_SimBattedBallOdds(benchmark::State& state) {
  SimBench bench;
  Rand_Seed(&gRandSecond, 5);
  i32 index = 0;
  for (auto _ : state) {
    SimLineupSlot* slot = &bench.data.side[0].slots[index];
    slot->player = Lineup_GetPlayerAtBattingOrder(0, index);
    Sim_ComputeBattedBallOdds(slot, 0);
    benchmark::DoNotOptimize(slot->single);
    index = index == 8 ? 0 : index + 1;
  }
}
BENCHMARK(BM_SimBattedBallOdds);

void BM_SimSetupPitcher(benchmark::State& state) {
  SimBench bench;
  for (auto _ : state) {
    Sim_SetupPitcher(1);
    benchmark::DoNotOptimize(bench.data.side[1].pitcher.rowRight);
  }
}
BENCHMARK(BM_SimSetupPitcher);

void BM_SimLogFormatRecent(benchmark::State& state) {
  SimBench bench;
  SimLog_Reset();
  PlayerRecord* batter = Lineup_GetPlayerAtBattingOrder(0, 3);
  for (i32 i = 0; i < 3; ++i) {
    SimLog_Add(SIMLOG_DOUBLE_PLAY, batter, Lineup_GetPlayerFromPosition(1, 6), 6);
    for (i32 r = 0; r < 3; ++r) SimLog_AddRunner(Lineup_GetPlayerAtBattingOrder(0, r));
  }
  static char out[2048];
  for (auto _ : state) {
    SimLog_FormatRecent(out, sizeof out);
    benchmark::DoNotOptimize(out[0]);
  }
}
BENCHMARK(BM_SimLogFormatRecent);

// The sample league with the simulation's tables and the schedule's
// pairings, loaded once for the simulated games' benches.
const std::vector<std::pair<i32, i32>>& SimLeague() {
  static std::vector<std::pair<i32, i32>> pairings;
  static bool loaded = false;
  if (!loaded) {
    std::string error;
    if (!SeasonSim_LoadSampleLeague(&error) || !SeasonSim_SchedulePairings(&pairings, &error))
      std::fprintf(stderr, "season_bench: %s\n", error.c_str());
    loaded = true;
  }
  u8* pregame = Pregame_GetSettings();
  pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_CONTROLLER, static_cast<u32>(-1));
  WriteLE32(pregame + PREGAME_OFFSET_HOME_CONTROLLER, static_cast<u32>(-1));
  return pairings;
}

void BM_SimulatedGame(benchmark::State& state) {
  const auto& pairings = SimLeague();
  if (pairings.empty()) state.SkipWithError("no league");
  Rand_Seed(&gRandSecond, 1);
  size_t g = 0;
  SeasonSim_PlayGame(pairings[0].first, pairings[0].second, nullptr);  // the first game may allocate
  const long long before = gHostAllocations.load();
  i64 games = 0;
  for (auto _ : state) {
    const auto& p = pairings[++g % pairings.size()];
    SeasonSim_PlayGame(p.first, p.second, nullptr);
    ++games;
  }
  state.counters["host_allocations_per_game"] =
      games ? static_cast<double>(gHostAllocations.load() - before) / static_cast<double>(games) : 0.0;
}
BENCHMARK(BM_SimulatedGame)->Unit(benchmark::kMicrosecond);

void BM_SimPlateAppearance(benchmark::State& state) {
  const auto& pairings = SimLeague();
  if (pairings.empty()) state.SkipWithError("no league");
  Rand_Seed(&gRandSecond, 2);
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(3, 20);
  Sim_Begin(3, 20, 1, 0);
  SimData* d = Sim_GetData();
  i32 outs = 0, newBatter = 1, over = 0, side = 0;
  for (auto _ : state) {
    Sim_PlayPlateAppearance(side, 1, &outs, &newBatter, &over);
    if (outs >= 3) {
      state.PauseTiming();
      for (PlayerRecord*& b : d->bases) b = nullptr;
      outs = 0;
      newBatter = 1;
      side ^= 1;
      state.ResumeTiming();
    }
  }
  Event_Init();
}
BENCHMARK(BM_SimPlateAppearance);

void BM_Simulated2430Games(benchmark::State& state) {
  const auto& pairings = SimLeague();
  if (pairings.empty()) state.SkipWithError("no league");
  for (auto _ : state) {
    Rand_Seed(&gRandSecond, 3);
    for (const auto& p : pairings) SeasonSim_PlayGame(p.first, p.second, nullptr);
  }
}
BENCHMARK(BM_Simulated2430Games)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// ---- The computer's season: the regular season of 2,430 games through the
// headless driver (tools/seasonsim), one a frame through the day loop's
// DayLoop_Tick, one game's booking and the end of the
// regular season with its awards and seeds, on the sample league ----

#include <cstring>

#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/teamdb.h"
#include "season/day_loop.h"
#include "season/day_state.h"
#include "season/allstar.h"
#include "season/season_games.h"
#include "season/season_lineup.h"
#include "season_driver.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "season/season_menus.h"


namespace {

void BM_RegularSeasonThroughTheDriver(benchmark::State& state) {
  SeasonDriver_Init();
  double newSeason = 0.0;
  long allocations = 0, games = 0;
  for (auto _ : state) {
    const long long before = gHostAllocations.load();
    const SeasonDriverResult r = SeasonDriver_RunSeason(1);
    allocations += gHostAllocations.load() - before;
    if (r.simulationMissing) {
      state.SkipWithError("the quick simulation leaves its games unfinished");
      break;
    }
    games += r.played;
    newSeason += r.newSeasonSeconds;
    state.SetIterationTime(r.seconds);
  }
  if (state.iterations() > 0) {
    state.counters["new_season_ms"] = 1000.0 * newSeason / static_cast<double>(state.iterations());
    state.counters["allocations_per_game"] = games ? static_cast<double>(allocations) / static_cast<double>(games) : 0.0;
  }
}
BENCHMARK(BM_RegularSeasonThroughTheDriver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The day loop's tick over a window without unplayed games (every game of
// the season played, the window the whole regular season): the walk finds
// nothing and the state moves on.
void BM_DayLoopTickOverAPlayedWindow(benchmark::State& state) {
  u8* record = SeasonDriver_NewSeason(1);
  for (i32 k = 0; k < Season_EntryCount(record); ++k) Season_ScheduleEntry(record, k)[SCHEDULE_HOME_RUNS] = 1;
  std::memcpy(record + SEASON_TODAY, record + SEASON_OPENING_DAY, 6);
  std::memcpy(gSeasonDay.targetDate, record + SEASON_LAST_REGULAR_DAY, 6);
  for (auto _ : state) {
    gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
    DayLoop_Tick();
    benchmark::DoNotOptimize(gSeasonDay.loopState);
  }
  gSeasonDay.loopState = DAYLOOP_IDLE;
}
BENCHMARK(BM_DayLoopTickOverAPlayedWindow)->Unit(benchmark::kMicrosecond);

// One front-end frame of the simulation screen with the loop running over
// the 162-game season: the frame step (one quick-simulated game and its
// booking), then what the frame draws: the two standings lists, the news
// and the game line. A new season is made whenever the loop comes to rest.
void BM_SimulationScreenFrame(benchmark::State& state) {
  const auto start = [] {
    u8* record = SeasonDriver_NewSeason(1);
    record[SEASON_SETTINGS] = 1;
    gSeasonDay.sideTeam[0] = 0;
    gSeasonDay.stopAtUserGames = 0;
    std::memcpy(gSeasonDay.targetDate, record + SEASON_LAST_REGULAR_DAY, 6);
    gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
    ScreenMessage m{SYM_startOfScreen, 0, SYM_Franchise_Simulation_Menu, 0, 1.0f / 60.0f, 0, nullptr};
    Franchise_MenuHandler(m);
  };
  start();
  static constexpr u16 kFields0[] = {SYM_StatsDisp_Field, SYM_News_Field, SYM_NewsDate_Field, SYM_GameInfo_Field,
                                     SYM_StatName_Field};
  char out[LIST_TEXT_BYTES];
  for (auto _ : state) {
    if (!gSeasonDay.simContinue || gSeasonDay.loopState != DAYLOOP_SIM_TO_DATE) {
      state.PauseTiming();
      gSeasonDay.stopReason = DAYLOOP_STOP_NONE;
      start();
      state.ResumeTiming();
    }
    ScreenMessage m{SYM_startOfFrame, 0, SYM_Franchise_Simulation_Menu, 0, 1.0f / 60.0f, 0, nullptr};
    Franchise_MenuHandler(m);
    for (const u16 field : kFields0) {
      ListView_FormatCell(out, sizeof out, 0, field);
      benchmark::DoNotOptimize(out[0]);
    }
    ListView_FormatCell(out, sizeof out, 1, SYM_StatsDisp2_Field);
    benchmark::DoNotOptimize(out[0]);
  }
}
BENCHMARK(BM_SimulationScreenFrame)->Unit(benchmark::kMicrosecond);

// A box score of a finished game, visitors 4, home 3.
void FinishedBoxScore() {
  std::memset(&gGameStats, 0, sizeof gGameStats);
  gGameStats.finished = 1;
  for (const i32 side : {0, 1}) {
    GameStatsTeam* block = GStats_GetTeamBlock(side);
    block->inning = 9;
    block->innings[0].c[IL_RUNS] = static_cast<u8>(side == 0 ? 4 : 3);
  }
}

void BM_ProcessGameResult(benchmark::State& state) {
  u8* record = SeasonDriver_NewSeason(1);
  u8* game = Season_ScheduleEntry(record, 0);
  Lineup_SetTeams(game[SCHEDULE_VISITOR_TEAM], game[SCHEDULE_HOME_TEAM]);
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(game[SCHEDULE_VISITOR_TEAM], game[SCHEDULE_HOME_TEAM]);
  StatsDB_EndGTDB(0);
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game[SCHEDULE_VISITOR_RUNS] = game[SCHEDULE_HOME_RUNS] = 0;
    FinishedBoxScore();
    const long long before = gHostAllocations.load();
    state.ResumeTiming();
    Season_ProcessGameResult(game, game, 0);
    allocations += gHostAllocations.load() - before;
  }
  state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProcessGameResult)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EndRegularSeason(benchmark::State& state) {
  SeasonDriver_NewSeason(1);
  // A finished season's standings: wins drawn once, 162 decisions a club.
  for (i32 t = 0; t < 30; ++t) {
    u8* team = TeamDB_GetTeam(t);
    const i32 wins = 60 + (t * 37) % 41;
    WriteLE16(team + TR_WINS, static_cast<u16>(wins));
    WriteLE16(team + TR_LOSSES, static_cast<u16>(162 - wins));
  }
  for (auto _ : state) Season_EndRegularSeason();
}
BENCHMARK(BM_EndRegularSeason)->Unit(benchmark::kMillisecond)->Iterations(20);

// The All-Star vote on opening day of the driver's season: every
// major-leaguer scored in one pass (target 2 ms), and one step of the
// ballot box's count, one group of one league (0.3 ms).
void BM_AllStarScoreAllPlayers(benchmark::State& state) {
  SeasonDriver_Init();
  SeasonDriver_NewSeason(1);
  if (Season_GetAllStarDayNumber() == 0) state.SkipWithError("the season has no All-Star game");
  for (auto _ : state) AllStar_ScoreAllPlayers();
}
BENCHMARK(BM_AllStarScoreAllPlayers)->Unit(benchmark::kMicrosecond);

void BM_AllStarCountVotesStep(benchmark::State& state) {
  SeasonDriver_Init();
  SeasonDriver_NewSeason(1);
  u32 row = 0;
  for (auto _ : state) {
    gSeasonDay.voteStep = 3;
    gSeasonDay.allStarLeague = row & 1u;
    gSeasonDay.voteGroup = ALLSTAR_VOTE_GROUP_TABLE + row % ALLSTAR_VOTE_GROUPS;
    AllStar_CountVotesStep();
    ++row;
  }
}
BENCHMARK(BM_AllStarCountVotesStep)->Unit(benchmark::kMicrosecond);

// One club's rest-day plan before a game (target 20 us): its stored lineups
// as the new season built them, a record that changes every game.
void BM_PlanRestDays(benchmark::State& state) {
  SeasonDriver_Init();
  SeasonDriver_NewSeason(1);
  Lineup_SetTeams(3, 4);
  i32 wins = 1;
  for (auto _ : state) {
    WriteLE16(TeamDB_GetTeam(3) + TR_WINS, static_cast<u16>(wins));
    WriteLE16(TeamDB_GetTeam(3) + TR_LOSSES, 1);
    benchmark::DoNotOptimize(Lineup_PlanRestDays(3, 1, 0, 0));
    wins = wins % 150 + 1;
  }
}
BENCHMARK(BM_PlanRestDays)->Unit(benchmark::kMicrosecond);

}  // namespace
// GCC pairs the free below with this malloc only when it sees both.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  gHostAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The game cast: one step (a plate appearance, a half change or the
// coach's warning) and one frame of the field's text and number requests
// (target 1 ms); a new cast starts when one ends.
void BM_GameCastStepAndFrame(benchmark::State& state) {
  SimLeague();
  static constexpr u16 kTexts[] = {
      SYM_AwayTeam_Field,     SYM_HomeTeam_Field,     SYM_BattingTeam_Field, SYM_PitchingTeam_Field,
      SYM_Inning_Field,       SYM_AwayRuns_Field,     SYM_HomeRuns_Field,    SYM_AwayHits_Field,
      SYM_HomeHits_Field,     SYM_AwayErrors_Field,   SYM_HomeErrors_Field,  SYM_AwayScore_Field,
      SYM_HomeScore_Field,    SYM_BatterName_Field,   SYM_PitcherName_Field, SYM_BatterStats_Field,
      SYM_PitcherStats_Field, SYM_Pitcher_Field,      SYM_Catcher_Field,     SYM_First_Field,
      SYM_Second_Field,       SYM_Third_Field,        SYM_Shortstop_Field,   SYM_Left_Field,
      SYM_Center_Field,       SYM_Right_Field,        SYM_Info_Field,
  };
  auto message = [](u16 kind, u16 object) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = SYM_Franchise_SlowSim_Menu;
    m.object = object;
    return Sim_GameCastHandler(m);
  };
  auto start = [&]() {
    u8* pregame = Pregame_GetSettings();
    WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, 3);
    WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, 20);
    WriteLE32(pregame + PREGAME_OFFSET_INNINGS, 9);
    Sim_StopPlayByPlay();
    StatsDB_ClearGTDB();
    StatsDB_BuildGTDB(3, 20);
    Lineup_PrepareForGame(3, 20, 1);
    message(SYM_firstOfScreen, 0);
  };
  Rand_Seed(&gRandSecond, 3);
  start();
  for (auto _ : state) {
    if (Sim_GetGameCastState()->gameOver) {
      state.PauseTiming();
      Sim_EndGameCast();
      start();
      state.ResumeTiming();
    }
    Sim_GameCastStep();
    for (const u16 field : kTexts) benchmark::DoNotOptimize(message(SYM_stringDataRequest, field));
    for (u16 k = 0; k < 3; ++k) benchmark::DoNotOptimize(message(SYM_intDataRequest, SYM_BaseRunner_Base1 + k));
  }
  Sim_StopPlayByPlay();
  Event_Init();
}
BENCHMARK(BM_GameCastStepAndFrame)->Unit(benchmark::kMicrosecond);

// The clubs' weaknesses assessed over the sample league's 30 clubs (target
// 1 ms): today is the opening day, so every call assesses.
void BM_AssessTeamWeaknesses(benchmark::State& state) {
  SimLeague();
  std::vector<u8> record = BenchSeason_Record(100);
  std::memcpy(record.data() + SEASON_TODAY, record.data() + SEASON_OPENING_DAY, SEASON_DATE_SIZE);
  Season_InitRecordSlot();
  Season_AttachLoaded(record.data());
  for (auto _ : state) benchmark::DoNotOptimize(Season_AssessTeamWeaknesses(7));
  Season_Detach();
}
BENCHMARK(BM_AssessTeamWeaknesses)->Unit(benchmark::kMicrosecond);

// The team summary's text of a sample club (target 2 ms): the eleven team
// ranks and the thirteen leaders.
void BM_BuildTeamSummaryText(benchmark::State& state) {
  SimLeague();
  static char text[TEAM_SUMMARY_TEXT_BYTES];
  for (auto _ : state) benchmark::DoNotOptimize(Info_BuildTeamSummaryText(text, sizeof text));
}
BENCHMARK(BM_BuildTeamSummaryText)->Unit(benchmark::kMicrosecond);
