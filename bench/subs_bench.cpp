// The computer's substitution decisions asked before each batter (the
// fielding side's pitching change, the batting side's pinch hitter and
// pinch runner) on a game view of two clubs of 25, the size a game has.
// "Quiet" is an early-inning batter where nothing changes; "Busy" a late
// batter where every rule changes a player (a fielder at pitcher replaced,
// the pitcher hit for, a pinch runner put in): the lineups and the box
// score are put back after each, which the time includes.
#include <benchmark/benchmark.h>

#include "bench_league.h"

#include <cstring>
#include <vector>

#include "base/event.h"
#include "base/mem.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup.h"
#include "roster/lineup_game.h"
#include "roster/lineup_variant.h"
#include "save/stickyram.h"
#include "screens/subscreen_ai.h"

namespace {

std::vector<u8> gHeap(1u << 21);
MemPool gPool;
u8 gPregame[PREGAME_SIZE];
GameSettings gSettings;

void LoadLeague() {
  Bench_LoadLeague(gHeap, &gPool, "SSSSSLLMMUUC");
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(3, 4);
  Lineup_PrepareForGame(3, 4, 0);
  std::memset(gPregame, 0, sizeof gPregame);
  WriteLE32(gPregame + PREGAME_OFFSET_INNINGS, 9);
  Pregame_SetRecord(gPregame);
  gSettings = GameSettings{};
  gSettings.word[GAMESETTINGS_WORD_INNINGS] = 9;
  gGame.settings = &gSettings;
  gGame.stepInProgress = 1;
  Game_SeedRandom(1);
}

GamePlayerLine* AddLine(i32 side, const PlayerRecord* r) {
  GameStatsTeam* b = GStats_GetTeamBlock(side);
  GamePlayerLine* l = &b->lines[b->lineCount++];
  std::memset(l, 0, sizeof *l);
  WriteLE32(l->b + GPL_PLAYER, GStats_PlayerRef(r));
  return l;
}

// The box score of a game in its `halves`-th half-inning, the visitors (0)
// batting: the home starter has thrown and allowed hits, a runner is on
// first, the visitors trail by `deficit`.
void SetBoxScore(i32 halves, i32 deficit) {
  std::memset(&gGameStats, 0, sizeof gGameStats);
  for (GStatsBaseSlot& s : gGameStats.bases) s = {GSTATS_BASE_EMPTY, {}, 3, 0};
  gGameStats.teamA.side = 1;
  gGameStats.teamB.side = 0;
  gGameStats.teamB.inning = halves;
  gGameStats.teamA.inning = halves - 1;
  gGameStats.teamA.innings[0].c[IL_RUNS] = static_cast<u8>(deficit);
  gGameStats.inning = halves;
  gGameStats.outs = 1;
  GamePlayerLine* p = AddLine(1, Lineup_GetPlayerFromPosition(1, 1));
  WriteLE16(p->b + GPL_PITCHES, 80);
  p->b[GPL_HITS_ALLOWED] = 4;
  p->b[GPL_EARNED_RUNS] = 1;
  p->b[GPL_INNINGS] = static_cast<u8>(halves - 1);
  GamePlayerLine* runner = AddLine(0, Lineup_GetPlayerFromPosition(0, 3));
  gGameStats.bases[0] = {1, {}, 0, GStats_LineOffset(runner)};
  gGameStats.playersOnBase = 1;
}

void BM_QuietBatter(benchmark::State& state) {
  LoadLeague();
  SetBoxScore(3, 0);
  i32 k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SubScreen_AiConsiderPitchingChange(1));
    SubScreen_AiCheckSubstitutions(0, k, 1);
    k = (k + 1) % 9;
  }
  benchmark::DoNotOptimize(Lineup_GetState());
}
BENCHMARK(BM_QuietBatter)->Unit(benchmark::kMicrosecond);

void BM_BusyBatter(benchmark::State& state) {
  LoadLeague();
  // A fielder stands at the home side's pitcher; the visitors' pitcher (no
  // stamina left) is up in the 8th, one run down, a runner on first.
  Lineup_SetPlayerAtPosition(1, 1, Lineup_GetPlayerFromPosition(1, 3));
  PlayerRecord* visitorsPitcher = Lineup_GetPlayerFromPosition(0, 1);
  PR_SetI8(visitorsPitcher, PR_STAMINA, 0);
  SetBoxScore(8, 1);
  const i32 index = Lineup_GetBattingOrderOfPlayer(0, visitorsPitcher);
  const LineupState lineups = *Lineup_GetState();
  static GameStats box;
  box = gGameStats;
  i32 changes = 0;
  for (auto _ : state) {
    changes += SubScreen_AiConsiderPitchingChange(1);
    SubScreen_AiCheckSubstitutions(0, index, 1);
    changes += Lineup_GetPlayerFromPosition(0, 1) != visitorsPitcher;
    *Lineup_GetState() = lineups;
    gGameStats = box;
  }
  state.counters["changes/batter"] = benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BusyBatter)->Unit(benchmark::kMicrosecond);

}  // namespace
