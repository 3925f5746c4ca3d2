// The franchise's hot reads: a club's coach of a role (the rating code asks
// it for every adjusted rating), a sort of the coach table (the list views'
// column sort) and a career total of the history page; the money and the
// scouts over the sample league: the payrolls of all 30 clubs (30-club
// loops ask them), a contract demand, a scout's estimate and a scouting
// report built and cached. Targets on one core: at most 0.5 us, 30 us,
// 0.2 us; 0.3 ms, 3 us, 0.2 us, 100 us and 0.1 us. The franchise's year on
// the sample league through the headless season driver: the rollover at
// most 60 ms, the retirement sweep 10 ms, the first season's coach draft
// for every club 10 ms; five coach hiring rounds 10 ms, a five-round
// amateur draft of computer picks 30 ms, a 35-round initial draft 1 s. The owner's goals: the four goal steps after a game
// of the user's club with five active goals at most 20 us; an owner's
// message picked from the sample's message file (read through the file
// reader from memory) at most 200 us. The franchise's menus: one frame of
// the job market's requests (every text, meter and logo the page asks) at
// most 0.5 ms; a message of a menu the franchise handler does not answer at
// most 0.2 us. The season's verdict: the end of a job with the other
// owners' offers at most 50 us, the regular season's end (manager rating
// and team awards) at most 2 ms. Free agency: see its block below.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_sample_league.h"
#include "base/rand.h"
#include "franchise/assess.h"
#include "franchise/autopilot.h"
#include "franchise/career.h"
#include "franchise/career_menus.h"
#include "franchise/coach_draft.h"
#include "franchise/coach_hiring.h"
#include "franchise/draft.h"
#include "franchise/rollover.h"
#include "franchise/contract.h"
#include "franchise/freeagent.h"
#include "franchise/franchise_records.h"
#include "franchise/gmjob.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "franchise/scout.h"
#include "franchise/staff.h"
#include "franchisegen.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "leaguegen.h"
#include "season/schedule.h"
#include "season/team_assessment.h"
#include "season/season_record.h"
#include "season/season.h"
#include "season_driver.h"

namespace {

std::string Read(const char* name) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/league/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void LoadSampleCoaches() {
  static std::vector<u8> image;
  if (image.empty()) {
    std::string error;
    LeagueGen_BuildCoachDB(Read("coaches.ini"), Read("first_names.txt"), Read("last_names.txt"), &image, &error);
  }
  CoachDB_LoadFromMemory(image.data(), static_cast<u32>(image.size()));
}

// The last club's scout: the walk passes nearly the whole table.
void BM_GetTeamCoach(benchmark::State& state) {
  LoadSampleCoaches();
  for (auto _ : state) benchmark::DoNotOptimize(Staff_GetTeamCoach(29, STAFF_SCOUT));
}
BENCHMARK(BM_GetTeamCoach);

void BM_SortCoaches(benchmark::State& state) {
  LoadSampleCoaches();
  bool down = true;
  for (auto _ : state) {
    if (down) Staff_SortByField(378);
    else Staff_SortByFieldAscending(378);
    down = !down;
  }
}
BENCHMARK(BM_SortCoaches);

void BM_HistoryTotals(benchmark::State& state) {
  static std::vector<u8> record(GMCAREER_RECORD_SIZE, 0);
  WriteLE32(record.data() + GMC_HISTORY_INDEX, 19);
  for (u32 i = 0; i < 20 * 21; ++i) WriteLE32(record.data() + GMC_HISTORY + 4 * i, 100 + i);
  GMCareer_Attach(record.data());
  i32 code = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GMCareer_GetHistoryValue(code, -1));
    code = code == 17 ? -1 : code + 1;
  }
  GMCareer_Detach();
}
BENCHMARK(BM_HistoryTotals);

// The sample league in franchise mode with the sample coaches (coaching
// and scouting on) and the sample disc's sentence tables in memory.
struct MoneyWorld {
  BenchSampleLeague league;
  std::vector<u8> pregame = std::vector<u8>(PREGAME_SIZE, 0);
  std::vector<u8> career = std::vector<u8>(GMCAREER_RECORD_SIZE, 0);
  std::vector<std::vector<u8>> tables;
  const u8* pointers[SCOUT_TABLE_COUNT] = {};
  u32 sizes[SCOUT_TABLE_COUNT] = {};
  MoneyWorld() {
    LoadSampleCoaches();
    pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    Pregame_SetRecord(pregame.data());
    WriteLE32(career.data() + GMC_GAMES_PER_SEASON, 162);
    WriteLE16(career.data() + GMC_YEAR, 2004);
    WriteLE32(career.data() + GMC_USER_TEAM, 3);
    career[GMC_OPTIONS + FOPT_SCOUTING] = 1;
    GMCareer_Attach(career.data());
    std::string error;
    ScoutGen_BuildAll(VARDLE_SOURCE_DIR "/data/franchise/scouting", &tables, &error);
    for (i32 i = 0; i < SCOUT_TABLE_COUNT && i < static_cast<i32>(tables.size()); ++i) {
      pointers[i] = tables[i].data();
      sizes[i] = static_cast<u32>(tables[i].size());
    }
    Scout_SetMemoryTables(pointers, sizes);
  }
};

MoneyWorld& World() {
  static MoneyWorld world;
  return world;
}

PlayerRecord* SomeHitter() {
  for (i32 i = 0;; ++i) {
    PlayerRecord* p = StatsDB_GetRecordByIndex(i);
    if (!PR_IsPitcher(p) && PR_GetI8(p, PR_TEAM) >= 0) return p;
  }
}

void BM_PayrollOfAllClubs(benchmark::State& state) {
  World();
  for (auto _ : state)
    for (i32 team = 0; team < 30; ++team) benchmark::DoNotOptimize(Payroll_GetTeamPayroll(team, team & 1));
}
BENCHMARK(BM_PayrollOfAllClubs);

void BM_ContractDemand(benchmark::State& state) {
  World();
  const PlayerRecord* p = SomeHitter();
  for (auto _ : state) benchmark::DoNotOptimize(Contract_GetDemand(p));
}
BENCHMARK(BM_ContractDemand);

void BM_ScoutEstimateOverall(benchmark::State& state) {
  World();
  const PlayerRecord* p = SomeHitter();
  const u8* scout = Staff_GetTeamCoach(3, STAFF_SCOUT);
  for (auto _ : state) benchmark::DoNotOptimize(Scout_EstimateOverall(scout, p));
}
BENCHMARK(BM_ScoutEstimateOverall);

void BM_ScoutReportUncached(benchmark::State& state) {
  World();
  const PlayerRecord* p = SomeHitter();
  for (auto _ : state) {
    Scout_ForgetReport();
    benchmark::DoNotOptimize(Scout_BuildReport(p));
  }
}
BENCHMARK(BM_ScoutReportUncached);

void BM_ScoutReportCached(benchmark::State& state) {
  World();
  const PlayerRecord* p = SomeHitter();
  Scout_BuildReport(p);
  for (auto _ : state) benchmark::DoNotOptimize(Scout_BuildReport(p));
}
BENCHMARK(BM_ScoutReportCached);

}  // namespace

namespace {

// A franchise on the sample league, created by the autopilot.
void NewFranchise() {
  SeasonDriver_NewSeason(1);
  LoadSampleCoaches();
  Autopilot_Create(AutopilotOptions{}, 0, 1);
}

void BM_RolloverSeason(benchmark::State& state) {
  NewFranchise();
  for (auto _ : state) {
    GMCareer_RolloverSeason();
    state.PauseTiming();
    GMCareer_MakeDraftClass();
    GMCareer_ReleaseRecyclePool();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RolloverSeason)->Unit(benchmark::kMillisecond);

void BM_RetireYearlySweep(benchmark::State& state) {
  NewFranchise();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Retire_YearlySweep());
    state.PauseTiming();
    GMCareer_ReleaseRecyclePool();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RetireYearlySweep)->Unit(benchmark::kMillisecond);

void BM_CoachDraftForAll(benchmark::State& state) {
  NewFranchise();
  for (auto _ : state) Staff_RunCoachDraftForAll();
}
BENCHMARK(BM_CoachDraftForAll)->Unit(benchmark::kMillisecond);

// Coach hiring's five rounds back to back, every club's pitching coach and
// scout vacant, scouting on; the coach table is put back between runs.
void BM_CoachHiringFiveRounds(benchmark::State& state) {
  NewFranchise();
  GMCareer_GetRecord()[GMC_OPTIONS + FOPT_SCOUTING] = 1;
  for (i32 t = 0; t < 30; ++t) {
    Staff_Release(Staff_GetTeamCoach(t, STAFF_PITCHING_COACH));
    Staff_Release(Staff_GetTeamCoach(t, STAFF_SCOUT));
  }
  const std::vector<u8> coaches(Staff_GetCoach(0), Staff_GetCoach(0) + COACH_RECORD_SIZE * Staff_GetCoachCount());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(Staff_GetCoach(0), coaches.data(), coaches.size());
    CoachFA_Begin();
    CoachFA_GetRecord()->autoRun = 1;
    state.ResumeTiming();
    CoachFA_RunRound();
    state.PauseTiming();
    CoachFA_End();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CoachHiringFiveRounds)->Unit(benchmark::kMillisecond);

// The player table put back between runs of a draft.
struct PlayerSnapshot {
  std::vector<u8> bytes{StatsDB_GetBlock(), StatsDB_GetBlock() + StatsDB_GetBlockSize()};
  void Restore() const { std::memcpy(StatsDB_GetBlock(), bytes.data(), bytes.size()); }
};

// The amateur draft of a later season: five rounds of computer picks from
// the sample's first draft class, and its end.
void BM_AmateurDraftFiveRounds(benchmark::State& state) {
  NewFranchise();
  GMCareer_RolloverSeason();
  GMCareer_MakeDraftClass();
  const PlayerSnapshot snapshot;
  for (auto _ : state) {
    state.PauseTiming();
    snapshot.Restore();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Autopilot_Draft(0));
  }
}
BENCHMARK(BM_AmateurDraftFiveRounds)->Unit(benchmark::kMillisecond);

// A first season's initial draft: 35 rounds over every player of the league,
// with the clubs' preparation after it.
void BM_InitialDraftThirtyFiveRounds(benchmark::State& state) {
  NewFranchise();
  const PlayerSnapshot snapshot;
  for (auto _ : state) {
    state.PauseTiming();
    snapshot.Restore();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Autopilot_Draft(1));
  }
}
BENCHMARK(BM_InitialDraftThirtyFiveRounds)->Unit(benchmark::kMillisecond);

// Five active goals none of which is met or missed early in the season.
void FiveGoals() {
  const u8* owner = GMCareer_GetUserOwner();
  const i32 kinds[5] = {GOAL_PROFIT, GOAL_SPENDING, GOAL_ACQUIRE, GOAL_RATING, GOAL_WIN};
  for (i32 s = 0; s < 5; ++s) {
    u8* g = OwnerGoal_GetSlot(s);
    std::memset(g, 0, OWNER_GOAL_SIZE);
    g[OG_KIND] = static_cast<u8>(kinds[s]);
    WriteLE32(g + OG_ACTIVE, 1);
    WriteLE32(g + OG_OWNER, OwnerGoal_OwnerRef(owner));
    WriteLE32(g + OG_LEVEL, 1);
    WriteLE32(g + OG_DUE_MONTH, 10);
    WriteLE32(g + OG_DUE_DAY, 1);
    WriteLE32(g + OG_DUE_YEAR, 2004);
    WriteLEF32(g + OG_PROFIT_TARGET, 1.0e6f);
    WriteLE32(g + OG_LIMIT, 999999);
    WriteLE32(g + OG_RATING_COUNT, 1);
    WriteLE32(g + OG_RATING_TARGETS, 200);
    WriteLE32(g + OG_WINS, 81);
  }
}

void BM_GoalStepsAfterGame(benchmark::State& state) {
  NewFranchise();
  FiveGoals();
  const u8* entry = Schedule_FindFirstGameOfTeam(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(OwnerGoal_CheckCompleted(0));
    benchmark::DoNotOptimize(OwnerGoal_CheckFailed(0));
    OwnerGoal_OfferSeriesGoal(entry);
    benchmark::DoNotOptimize(OwnerGoal_CheckSpendingWarning());
  }
  if (OwnerGoal_CountActive() != 5) state.SkipWithError("a goal ended");
}
BENCHMARK(BM_GoalStepsAfterGame)->Unit(benchmark::kMicrosecond);

// The end of a job with the other owners' offers (the first call closes
// five goals, the later ones none).
void BM_EndJob(benchmark::State& state) {
  NewFranchise();
  FiveGoals();
  for (auto _ : state) benchmark::DoNotOptimize(GMCareer_EndJob(1));
}
BENCHMARK(BM_EndJob)->Unit(benchmark::kMicrosecond);

// The regular season's attitude changes over the whole league.
void BM_UpdateAttitudes(benchmark::State& state) {
  NewFranchise();
  for (auto _ : state) Assess_UpdateAttitudes();
}
BENCHMARK(BM_UpdateAttitudes)->Unit(benchmark::kMicrosecond);

// The regular season's end: the manager rating and the team awards, with
// half the clubs above .500 (each of them a most-improved candidate whose
// lineups are rebuilt).
void BM_RegularSeasonEnd(benchmark::State& state) {
  NewFranchise();
  for (i32 c = 0; c < 30; ++c) {
    u8* t = TeamDB_GetTeam(c);
    WriteLE16(t + TR_WINS, static_cast<u16>(c % 2 ? 90 : 72));
    WriteLE16(t + TR_LOSSES, static_cast<u16>(c % 2 ? 72 : 90));
  }
  for (auto _ : state) {
    Assess_RegularSeasonEnd();
    state.PauseTiming();
    GMCareer_GetRecord()[GMC_RATING_THIS_YEAR] = 0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegularSeasonEnd)->Unit(benchmark::kMicrosecond);

void BM_OwnerMessage(benchmark::State& state) {
  NewFranchise();
  static std::vector<u8> file;
  if (file.empty()) {
    std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/franchise/gmmsg.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    GMMsgGen_BuildFile(text.str(), "gmmsg.txt", &file, &error);
  }
  GMMessage_SetMemoryFile(file.data(), static_cast<u32>(file.size()));
  i32 code = 0;
  for (auto _ : state) {
    GMMessage_Show(code, nullptr);
    code = code == 32 ? 0 : code + 1;
  }
  if (GMMessage_GetText()[0] == 0) state.SkipWithError("no message was picked");
  GMMessage_SetMemoryFile(nullptr, 0);
}
BENCHMARK(BM_OwnerMessage)->Unit(benchmark::kMicrosecond);

// The job market's requests of one frame.
void BM_FindJobFrame(benchmark::State& state) {
  NewFranchise();
  FlashScreen screen{};
  Screen_SetCurrent(&screen);
  const u16 texts[] = {SYM_StatsADisp_Field, SYM_StatsBDisp_Field, SYM_StatsCDisp_Field, SYM_StatsDDisp_Field,
                       SYM_JobCount_Field,   SYM_GMName_Field,     SYM_GMSavings_Field,  SYM_UserName_Field,
                       SYM_StatsTopA_Field,  SYM_StatsBotmA_Field, SYM_TeamBSelected_Field};
  const u16 meters[] = {SYM_Home_Overall_Meter, SYM_Home_Pitching_Meter, SYM_Home_Hitting_Meter, SYM_Home_Minors_Meter,
                        SYM_Home_Average_Meter, SYM_Home_Power_Meter,    SYM_Home_Speed_Meter,   SYM_Home_Defense_Meter};
  for (auto _ : state) {
    for (u16 object : texts) {
      ScreenMessage m{SYM_stringDataRequest, object, SYM_Franchise_FindJob_Menu, 0, 1.0f / 60.0f, 0, nullptr};
      benchmark::DoNotOptimize(GMCareer_MenuHandler(m));
    }
    for (u16 object : meters) {
      FlashObjectRef clip{};
      ScreenMessage m{SYM_filmLoopInfoRequest, object, SYM_Franchise_FindJob_Menu, 0, 1.0f / 60.0f, 0, &clip};
      benchmark::DoNotOptimize(GMCareer_MenuHandler(m));
    }
    ScreenMessage logo{SYM_intDataRequest, SYM_HomeTeamLogo, SYM_Franchise_FindJob_Menu, 0, 1.0f / 60.0f, 0, nullptr};
    benchmark::DoNotOptimize(GMCareer_MenuHandler(logo));
  }
  Screen_SetCurrent(nullptr);
}
BENCHMARK(BM_FindJobFrame)->Unit(benchmark::kMicrosecond);

// A menu of another part of the game: the handler's table says so at once.
void BM_UnhandledMenuMessage(benchmark::State& state) {
  ScreenMessage m{SYM_startOfFrame, 0, SYM_Season_Main_Menu, 0, 1.0f / 60.0f, 0, nullptr};
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(GMCareer_MenuHandler(m));
  }
}
BENCHMARK(BM_UnhandledMenuMessage);
// ---- Players change clubs ----
// Free agency on the sample league after a rollover: one day of the
// period (the computer's bids and every free agent's decision) at most
// 20 ms; a computer club's extension offer at most 5 us; its choice of a
// free agent for a position at most 200 us.

void BM_FreeAgentRunDay(benchmark::State& state) {
  NewFranchise();
  Autopilot_Offseason();
  const std::vector<u8> players(StatsDB_GetBlock(), StatsDB_GetBlock() + StatsDB_GetBlockSize());
  for (auto _ : state) {
    state.PauseTiming();
    if (!FreeAgent_IsPeriodOpen() || FreeAgent_IsPeriodOver()) {
      FreeAgent_EndPeriod();
      std::memcpy(StatsDB_GetBlock(), players.data(), players.size());
      FreeAgent_BeginPeriod();
    }
    state.ResumeTiming();
    FreeAgent_RunDay();
  }
  FreeAgent_EndPeriod();
}
BENCHMARK(BM_FreeAgentRunDay)->Unit(benchmark::kMillisecond);

void BM_CpuExtend(benchmark::State& state) {
  NewFranchise();
  PlayerRecord* p = nullptr;
  for (i32 i = 0; !p; ++i)
    if (PR_GetI8(StatsDB_GetRecordByIndex(i), PR_TEAM) == 7) p = StatsDB_GetRecordByIndex(i);
  const PlayerRecord kept = *p;
  for (auto _ : state) {
    Contract_CpuExtend(7, p);
    *p = kept;
  }
}
BENCHMARK(BM_CpuExtend)->Unit(benchmark::kMicrosecond);

// An ordinary day of the season: on the opening day every call would also
// assess all 30 clubs' weaknesses afresh (the season's rule), which is
// measured with the season's own code.
void BM_ChooseForTeam(benchmark::State& state) {
  NewFranchise();
  Autopilot_Offseason();
  if (u8* record = Season_GetRecord()) {
    record[SEASON_TODAY + DATE_DAY] = static_cast<u8>(record[SEASON_TODAY + DATE_DAY] + 1);
    Season_AssessTeamWeaknesses(7);
  }
  i32 kind = -1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FreeAgent_ChooseForTeam(kind, 7));
    kind = kind == 9 ? -1 : kind + 1;
  }
}
BENCHMARK(BM_ChooseForTeam)->Unit(benchmark::kMicrosecond);

}  // namespace

