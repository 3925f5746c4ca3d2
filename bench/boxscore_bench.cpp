// The box score's largest page: a twelve-inning game with twenty players a
// side over the sample league, every player with steals, caught stealing,
// errors and a hit batsman so that each list wraps. The page text is built
// every frame the box score shows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_sample_league.h"
#include "../tests/support/test_font.h"
#include "../tools/leaguebuild/leaguegen.h"
#include "base/mem.h"
#include "frontend/flash_shapes.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/text.h"
#include "league/gstats.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "save/stickyram.h"
#include "screens/boxscore.h"

namespace {

constexpr i32 kPlayersASide = 20;
constexpr i32 kInnings = 12;

struct World : BenchSampleLeague {
  World() {
    FillGame();
  }

  // Twenty lines a side: nine starters, then substitutes spread over the
  // spots, the last three pitchers; twelve innings played.
  static void FillGame() {
    std::memset(&gGameStats, 0, sizeof gGameStats);
    gGameStats.inning = kInnings;
    gGameStats.finished = 1;
    const StatsView* view = StatsDB_GetLeagueView();
    const StatsSlot* slot = view->first;
    for (i32 side = 0; side < 2; ++side) {
      GameStatsTeam* block = GStats_GetTeamBlock(side);
      block->team = static_cast<u32>(side + 1);
      block->inning = block->lastInningAtBat = kInnings;
      block->lineCount = kPlayersASide;
      for (i32 i = 0; i < kPlayersASide; ++i, ++slot) {
        GamePlayerLine& l = block->lines[i];
        WriteLE32(l.b + GPL_PLAYER, GStats_PlayerRef(StatsDB_SlotRecord(slot)));
        const bool pitcher = i >= kPlayersASide - 3;
        l.b[GPL_POSITION] = static_cast<u8>(pitcher ? 1 : 2 + i % 8);
        l.b[GPL_BATTING_ORDER] = static_cast<u8>(pitcher ? 8 : i % 8);
        for (u32 at : {GPL_AT_BATS, GPL_HITS, GPL_RUNS, GPL_RBI, GPL_WALKS, GPL_STRIKEOUTS}) l.b[at] = 2;
        for (u32 at : {GPL_STOLEN_BASES, GPL_CAUGHT_STEALING, GPL_ERRORS, GPL_HIT_BY_PITCH, GPL_HOME_RUNS})
          l.b[at] = static_cast<u8>(1 + i % 2);
        if (pitcher) {
          l.b[GPL_INNINGS] = 4;
          l.b[GPL_HITS_ALLOWED] = 3;
          WriteLE16(l.b + GPL_PITCHES, 60);
          WriteLE16(l.b + GPL_STRIKES, 40);
        }
      }
      for (i32 inning = 0; inning < kInnings; ++inning) {
        block->innings[inning].c[IL_RUNS] = static_cast<u8>(inning % 3);
        block->innings[inning].c[IL_HITS] = 2;
      }
    }
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_BoxScorePage(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_BoxScore2_Menu, 0);
  ListSlot* slot = ListView_GetSlot(0);
  slot->page = static_cast<i32>(state.range(0));
  char out[LIST_TEXT_BYTES];
  for (auto _ : state) {
    StatTable_BoxScoreText(out, sizeof out, slot, SYM_StatsDisp_Field);
    benchmark::DoNotOptimize(out[0]);
  }
}
BENCHMARK(BM_BoxScorePage)->Arg(BOXSCORE_POST_GAME)->Arg(BOXSCORE_VISITORS_BATTING)->Arg(BOXSCORE_VISITORS_PITCHING);

// The whole page as the movie asks for it each frame: title, team, header,
// line score and body.
void BM_BoxScoreFrame(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_BoxScore2_Menu, 0);
  ListSlot* slot = ListView_GetSlot(0);
  slot->page = BOXSCORE_VISITORS_BATTING;
  char out[LIST_TEXT_BYTES];
  for (auto _ : state) {
    for (u16 symbol : {SYM_StatName_Field, SYM_TeamName_Field, SYM_StatsTitle_Field, SYM_LineScore_Field,
                       SYM_StatsDisp_Field}) {
      StatTable_BoxScoreText(out, sizeof out, slot, symbol);
      benchmark::DoNotOptimize(out[0]);
    }
  }
}
BENCHMARK(BM_BoxScoreFrame);

}  // namespace
