// The team ratings, the role needs, trade values and the computer's answer
// to a trade, the roster rules and the automatic roster fix, the injury
// rolls and the daily injury countdown, the trades between clubs, the
// computer general managers after games and the minor-league report, on the
// sample league (one core).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_sample_league.h"
#include "bench_season.h"

#include "../tools/leaguebuild/injurygen.h"
#include "base/list.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "roster/injury.h"
#include "roster/season_games_roster.h"
#include "base/mem.h"
#include "roster/cpugm_trade.h"
#include "roster/trade_local.h"
#include "season/day_state.h"
#include "frontend/movie.h"
#include "roster/cpugm.h"
#include "season/season.h"
#include "league/gtdb.h"
#include "league/statsdb.h"
#include "roster/rating_local.h"
#include "roster/roster_check.h"
#include "roster/roster_moves.h"
#include "roster/team_rating.h"
#include "roster/trade.h"

namespace {

BenchSampleLeague& League() {
  static BenchSampleLeague league;
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  return league;
}

// The first `n` active major-leaguers of a club (pitchers with `pitchers`).
i32 ActivePlayers(i32 team, bool pitchers, PlayerRecord** out, i32 n) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  i32 k = 0;
  for (i32 i = 0; i < club.count && k < n; ++i)
    if (Rating_IsActive(club.players[i]) && PR_IsPitcher(club.players[i]) == pitchers) out[k++] = club.players[i];
  return k;
}

void BM_TeamOverallWithLineup(benchmark::State& state) {
  League();
  i32 team = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Rating_GetTeamRating(RATING_TEAM_OVERALL, team, 1));
    team = team == 29 ? 0 : team + 1;
  }
}
BENCHMARK(BM_TeamOverallWithLineup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The eight ratings of all 30 clubs (argument: the use-lineup flag).
void BM_EightRatingsOfAllClubs(benchmark::State& state) {
  League();
  const i32 useLineup = static_cast<i32>(state.range(0));
  static constexpr i32 kIds[] = {19, 20, 21, 25, 26, 27, 28, 29};
  for (auto _ : state)
    for (i32 team = 0; team < 30; ++team)
      for (const i32 id : kIds) benchmark::DoNotOptimize(Rating_GetTeamRating(id, team, useLineup));
}
BENCHMARK(BM_EightRatingsOfAllClubs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_QueueRoleNeeds(benchmark::State& state) {
  League();
  i32 team = 0;
  for (auto _ : state) {
    const int mark = Mem_PushMark();
    SortHeap* heap = SortHeap_Create(16);
    Rating_QueueRoleNeeds(team, heap, 0);
    benchmark::DoNotOptimize(SortHeap_GetCount(heap));
    Mem_PopMark(mark);
    team = team == 29 ? 0 : team + 1;
  }
}
BENCHMARK(BM_QueueRoleNeeds)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlayerValue(benchmark::State& state) {
  League();
  PlayerRecord* players[16];
  const i32 n = ActivePlayers(5, false, players, 16);
  i32 k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Trade_GetPlayerValue(players[k], 7));
    k = k + 1 == n ? 0 : k + 1;
  }
}
BENCHMARK(BM_PlayerValue)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Two for two between clubs 3 and 4: a hitter and a pitcher each way.
void BM_EvaluateTwoForTwo(benchmark::State& state) {
  League();
  PlayerRecord* in[2];
  PlayerRecord* out[2];
  ActivePlayers(3, false, in, 1);
  ActivePlayers(3, true, in + 1, 1);
  ActivePlayers(4, false, out, 1);
  ActivePlayers(4, true, out + 1, 1);
  for (auto _ : state) benchmark::DoNotOptimize(Trade_EvaluateOffer(2, 2, in, out));
}
BENCHMARK(BM_EvaluateTwoForTwo)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IsMajorRosterValid(benchmark::State& state) {
  League();
  i32 team = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Roster_IsMajorRosterValid(team));
    team = team == 29 ? 0 : team + 1;
  }
}
BENCHMARK(BM_IsMajorRosterValid)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The check and fix of a legal computer club (nobody moves; its lineups and
// rotation are rebuilt), one club and all 30.
void BM_CheckAndFixLegalClub(benchmark::State& state) {
  League();
  for (auto _ : state) Roster_CheckAndFix(7, 0);
}
BENCHMARK(BM_CheckAndFixLegalClub)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CheckAndFixAllClubs(benchmark::State& state) {
  League();
  for (auto _ : state)
    for (i32 team = 0; team < 30; ++team) Roster_CheckAndFix(team, 0);
}
BENCHMARK(BM_CheckAndFixAllClubs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A club short two pitchers and a position player (sent down before each
// pass, the league put back after it, both untimed).
void BM_AutoAdjustShortClub(benchmark::State& state) {
  League();
  u8* block = StatsDB_GetBlock();
  const std::vector<u8> saved(block, block + StatsDB_GetImageSize());
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(saved.begin(), saved.end(), block);
    PlayerRecord* pitchers[2];
    PlayerRecord* hitter[1];
    ActivePlayers(11, true, pitchers, 2);
    ActivePlayers(11, false, hitter, 1);
    for (PlayerRecord* r : {pitchers[0], pitchers[1], hitter[0]}) PR_SetI8(r, PR_MAJOR_ROSTER, 0);
    state.ResumeTiming();
    Roster_AutoAdjust(11, 2, 1);
  }
  std::copy(saved.begin(), saved.end(), block);
}
BENCHMARK(BM_AutoAdjustShortClub)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- Trades between clubs ----

// The sample league with a season of one user team (club 0), "CPU
// Trading" on; franchise mode for the kinds that need it. The league and
// the clubs' records are put back after each timed pass.
struct TradeWorld {
  std::vector<u8> record = BenchSeason_Record(0);
  std::vector<u8> pregame = std::vector<u8>(PREGAME_SIZE, 0);
  std::vector<u8> players, teams;
  explicit TradeWorld(bool franchise) {
    League();
    pregame[PREGAME_OFFSET_GAME_MODE] = franchise ? GAME_MODE_FRANCHISE : 0;
    Pregame_SetRecord(pregame.data());
    gSeasonDay = SeasonDayState{};
    Season_InitRecordSlot();
    Playoffs_InitRecordSlot();
    Season_AttachLoaded(record.data());
    players.assign(StatsDB_GetBlock(), StatsDB_GetBlock() + StatsDB_GetImageSize());
    teams.assign(TeamDB_GetTeam(0), TeamDB_GetTeam(0) + 30 * TEAM_RECORD_SIZE);
  }
  void Restore() {
    std::copy(players.begin(), players.end(), StatsDB_GetBlock());
    std::copy(teams.begin(), teams.end(), TeamDB_GetTeam(0));
  }
  ~TradeWorld() {
    Restore();
    Season_Detach();
    Pregame_SetRecord(nullptr);
  }
};

// One proposal of each kind (argument), clubs in turn; kind 3 with the
// club's area given.
void BM_BuildProposal(benchmark::State& state) {
  const i32 kind = static_cast<i32>(state.range(0));
  TradeWorld world(kind == 1 || kind == 2);
  Rand_Seed(&gRandSecond, 17);
  i32 club = 1, built = 0;
  for (auto _ : state) {
    PlayerRecord* wanted[4];
    PlayerRecord* offered[4];
    i32 nw = 0, no = 0;
    built += Trade_BuildProposalInArea(club, kind, kind == 3 ? club % 4 : -1, &nw, &no, wanted, offered);
    club = club == 29 ? 1 : club + 1;
  }
  state.counters["built"] = benchmark::Counter(built, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildProposal)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A computer club's attempt of kind 0 (its partners are computer clubs but
// club 0), the league put back untimed after each.
void BM_TryTradeComputerPartner(benchmark::State& state) {
  TradeWorld world(false);
  Rand_Seed(&gRandSecond, 23);
  i32 club = 1, made = 0;
  for (auto _ : state) {
    i32 involved = 0;
    made += CpuGM_TryTrade(club, 0, &involved, 0);
    state.PauseTiming();
    world.Restore();
    club = club == 29 ? 1 : club + 1;
    state.ResumeTiming();
  }
  state.counters["made"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TryTradeComputerPartner)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DeadlineDealsForRandomTeam(benchmark::State& state) {
  TradeWorld world(false);
  Rand_Seed(&gRandSecond, 29);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CpuGM_DeadlineDealsForRandomTeam());
    state.PauseTiming();
    world.Restore();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeadlineDealsForRandomTeam)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// ---- The computer general managers ----

namespace {

// A season of 162 games attached over the sample league, club 0 the user's,
// every club .500 after 40 games, calm.
struct GMSeason {
  std::vector<u8> record = BenchSeason_Record(0);
  explicit GMSeason(int cpuTrading) {
    League();
    record[SEASON_SETTINGS + 5] = static_cast<u8>(cpuTrading);
    Season_InitRecordSlot();
    Season_AttachLoaded(record.data());
    if (Season_GetRecord() != record.data()) Sys_Print("bench: the season record was refused\n");
    Rand_Seed(&gRandSecond, 1);
    Reset();
  }
  ~GMSeason() { Season_Detach(); }
  static void Reset() {
    for (i32 t = 0; t < 30; ++t) {
      u8* team = TeamDB_GetTeam(t);
      WriteLE16(team + TR_WINS, 20);
      WriteLE16(team + TR_LOSSES, 20);
      team[TR_FRUSTRATION] = 0;
    }
  }
};

// One game day: the 30 clubs after their games, margins drawn as a season
// gives them (argument: "CPU Trading").
void BM_CpuGMAfterGameOneDay(benchmark::State& state) {
  GMSeason season(static_cast<int>(state.range(0)));
  RandGen results;
  Rand_Seed(&results, 7);
  i32 day = 0;
  for (auto _ : state) {
    for (i32 club = 0; club < 30; club += 2) {
      const i32 margin = 1 + Rand_Int(&results) % 8;
      const bool first = Rand_Int(&results) & 1;
      CpuGM_AfterGame(club, first ? margin : -margin);
      CpuGM_AfterGame(club + 1, first ? -margin : margin);
    }
    if (++day == 100) {
      state.PauseTiming();
      GMSeason::Reset();
      day = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CpuGMAfterGameOneDay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole season's after-game work: 2,430 games of seeded results, both
// clubs of each, the records growing game by game ("CPU Trading" on).
void BM_CpuGMAfterGameSeason(benchmark::State& state) {
  GMSeason season(1);
  for (auto _ : state) {
    state.PauseTiming();
    GMSeason::Reset();
    for (i32 t = 0; t < 30; ++t) {
      WriteLE16(TeamDB_GetTeam(t) + TR_WINS, 0);
      WriteLE16(TeamDB_GetTeam(t) + TR_LOSSES, 0);
    }
    RandGen results;
    Rand_Seed(&results, 11);
    state.ResumeTiming();
    for (i32 game = 0; game < 2430; ++game) {
      const i32 home = Rand_Int(&results) % 30;
      const i32 visitors = (home + 1 + Rand_Int(&results) % 29) % 30;
      const i32 margin = 1 + Rand_Int(&results) % 8;
      const i32 winner = Rand_Int(&results) & 1 ? home : visitors, loser = winner == home ? visitors : home;
      u8* w = TeamDB_GetTeam(winner);
      u8* l = TeamDB_GetTeam(loser);
      WriteLE16(w + TR_WINS, static_cast<u16>(ReadLE16(w + TR_WINS) + 1));
      WriteLE16(l + TR_LOSSES, static_cast<u16>(ReadLE16(l + TR_LOSSES) + 1));
      CpuGM_AfterGame(home, home == winner ? margin : -margin);
      CpuGM_AfterGame(visitors, visitors == winner ? margin : -margin);
    }
  }
}
BENCHMARK(BM_CpuGMAfterGameSeason)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The minor-league report of a club with 18 minor-leaguers: built on the
// screen's first frame and freed by Back.
void BM_CpuGMMinorReport18(benchmark::State& state) {
  GMSeason season(0);
  const i32 club = 3;
  Season_SetSideTeam(0, club);
  i32 minors = 0;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
    if (PR_GetI8(r, PR_TEAM) == club && PR_GetI8(r, PR_MAJOR_ROSTER) < 1) {
      if (minors < 18) ++minors;
      else PR_SetI8(r, PR_TEAM, -1);
    }
  }
  for (const StatsSlot* s = v->first; s <= v->last && minors < 18; ++s) {
    PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
    if (PR_GetI8(r, PR_TEAM) != -1) continue;
    PR_SetI8(r, PR_TEAM, club);
    PR_SetI8(r, PR_MAJOR_ROSTER, 0);
    PR_SetI8(r, PR_DL_DAYS, 0);
    ++minors;
  }
  ScreenMessage first{}, back{};
  first.kind = SYM_firstOfScreen;
  back.kind = SYM_BackButton;
  first.object = back.object = SYM_Franchise_MinorLeagueReport;
  for (auto _ : state) {
    CpuGM_MinorReportHandler(first);
    benchmark::DoNotOptimize(CpuGM_CountMinorReportEntries());
    CpuGM_MinorReportHandler(back);
  }
  state.counters["rows"] = minors;
}
BENCHMARK(BM_CpuGMMinorReport18)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The sample injury table and an exhibition's set-up with injuries on.
struct InjuryWorld {
  std::vector<u8> table;
  std::vector<u8> pregame = std::vector<u8>(PREGAME_SIZE, 0);
  InjuryWorld() {
    std::ifstream in(VARDLE_SOURCE_DIR "/data/league/injuries.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    InjuryGen_Build(text, &table, &error);
    pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
    WriteLE32(pregame.data() + PREGAME_OFFSET_INJURIES, 1);
  }
  void Install() {
    Injury_InstallTable(table.data(), table.size());
    Pregame_SetRecord(pregame.data());
  }
};

// One simulated batter's roll (about 180,000 a season); the rare injury is
// healed at once so the league stays as it is.
void BM_InjurySimRoll(benchmark::State& state) {
  League();
  static InjuryWorld world;
  world.Install();
  // A simulated game works over its two clubs' game copies.
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(3, 4);
  PlayerRecord* batters[9];
  i32 n = 0;
  for (i32 k = 0; n < 9; ++k) {
    PlayerRecord* r = StatsDB_GetNthGamePlayer(0, k);
    if (!r) break;
    if (!PR_IsPitcher(r)) batters[n++] = r;
  }
  Rand_Seed(&gRandSecond, 5);
  i32 k = 0;
  for (auto _ : state) {
    PlayerRecord* b = batters[k];
    Injury_SimRoll(b, 0, 5.0f);
    if (PR_GetI8(b, PR_INJURY_DAYS) > 0) PR_SetI8(b, PR_INJURY_DAYS, 0);
    k = k + 1 == n ? 0 : k + 1;
  }
  StatsDB_EndGTDB(0);
  Pregame_SetRecord(nullptr);
}
BENCHMARK(BM_InjurySimRoll)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One calendar day of the countdown over the sample league (its hurt bench
// players put back after each day).
void BM_InjuryDailyTick(benchmark::State& state) {
  League();
  static InjuryWorld world;
  world.Install();
  std::vector<std::pair<PlayerRecord*, i32>> hurt;
  for (i32 id = 0; id < 2000; ++id)
    if (PlayerRecord* r = StatsDB_FindPlayerById(id); r && PR_GetI8(r, PR_INJURY_DAYS) > 0)
      hurt.emplace_back(r, PR_GetI8(r, PR_INJURY_DAYS) + 10);
  for (auto& [r, days] : hurt) PR_SetI8(r, PR_INJURY_DAYS, days);
  for (auto _ : state) {
    Injury_DailyTick();
    state.PauseTiming();
    for (auto& [r, days] : hurt) PR_SetI8(r, PR_INJURY_DAYS, days);
    state.ResumeTiming();
  }
  Pregame_SetRecord(nullptr);
}
BENCHMARK(BM_InjuryDailyTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
