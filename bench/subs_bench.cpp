// The computer's substitution decisions asked before each batter (the
// fielding side's pitching change, the batting side's pinch hitter and
// pinch runner) on a game view of two clubs of 25, the size a game has.
// "Quiet" is an early-inning batter where nothing changes; "Busy" a late
// batter where every rule changes a player (a fielder at pitcher replaced,
// the pitcher hit for, a pinch runner put in): the lineups and the box
// score are put back after each, which the time includes.
#include <benchmark/benchmark.h>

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
  Sys_SetTraceEnabled(false);
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  Event_Init();
  std::vector<u8> teams(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* t = teams.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    t[TR_INDEX] = static_cast<u8>(i);
    t[TR_NEXT_ROTATION] = 1;
    t[TR_ROTATION_SIZE] = 5;
  }
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  const u32 count = 30 * 25;
  std::vector<u8> players(STATS_FILE_HEADER_SIZE + count * PLAYER_RECORD_SIZE, 0);
  WriteLE32(players.data() + STATS_FILE_COUNT_OFFSET, count);
  u32 x = 4711;
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord* r = reinterpret_cast<PlayerRecord*>(players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    const i32 k = static_cast<i32>(i % 25);
    const bool pitcher = k < 12;
    const i32 position = pitcher ? 1 : k < 21 ? k - 10 : 2 + (k - 21) * 2;
    auto draw = [&](u32 range) {
      x = x * 1103515245u + 12345u;
      return static_cast<i32>((x >> 16) % range);
    };
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i + 1));
    PR_SetI8(r, PR_POSITION, position == 10 ? 3 : position);
    PR_SetI8(r, PR_TEAM, static_cast<i32>(i / 25));
    PR_SetI8(r, PR_MAJOR_ROSTER, 1);
    PR_SetI8(r, PR_THROWS, draw(3) ? 'R' : 'L');
    PR_SetI8(r, PR_BATS, "RLS"[draw(3)]);
    PR_SetI8(r, PR_OVERALL, 40 + draw(50));
    PR_SetI8(r, PR_STAMINA, pitcher ? 40 + draw(55) : 0);
    PR_SetI8(r, PR_ENERGY, 60 + draw(41));
    PR_SetI8(r, PR_STAFF_ROLE, pitcher ? "SSSSSLLMMUUC"[k] : ' ');
    PR_SetI8(r, PR_ROTATION_SLOT, pitcher && k < 5 ? k + 1 : 0);
    for (u32 at : {PR_CONTACT_VS_R, PR_CONTACT_VS_L, PR_POWER_VS_R, PR_POWER_VS_L, PR_BAT_RATING_2, PR_BAT_RATING_5,
                   PR_BAT_8_VS_R, PR_BAT_10_VS_R, PR_BAT_10_VS_L, PR_FIELD_RATING_3})
      PR_SetI8(r, at, 30 + draw(60));
    for (u32 p = 0; p < 8; ++p) PR_SetI8(r, PR_PROFICIENCY + p, draw(100));
    for (i32 m = 0; m < 4; ++m) {
      const LineupVariantFields& f = LINEUP_VARIANTS[m];
      const bool dh = m & 1, plays = !pitcher && k < 21 && (position < 10 || dh);
      PR_SetI8(r, f.position, plays ? position : 0);
      PR_SetI8(r, f.battingOrder, plays ? position - 1 : 0);
      PR_SetI8(r, f.startShare, plays ? 100 : 0);
      PR_SetI16(r, f.backup, -1);
    }
  }
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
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
