// The career files: one player's rows found by the binary search over a
// generated 50,000-row hitting file (10,000 players, 5 seasons each), with
// the scan from the first row beside it, both per player; and the player
// card's hitting statistics page over the sample league: a visit's
// messages with its rows loaded from the sample's career file, and every
// item of every season the page and the graph read.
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
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "save/stickyram.h"
#include "screens/careerfile.h"
#include "screens/careergraph.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"

namespace {

constexpr i32 PLAYERS = 10000, SEASONS = 5;

std::vector<u8> BigFile() {
  std::vector<u8> rows(static_cast<size_t>(PLAYERS) * SEASONS * CAREER_BATTING_ROW, 0);
  for (i32 i = 0; i < PLAYERS * SEASONS; ++i) {
    u8* r = rows.data() + static_cast<size_t>(i) * CAREER_BATTING_ROW;
    WriteLE16(r, static_cast<u16>(1 + i / SEASONS));
    WriteLE16(r + 2, static_cast<u16>(1990 + i % SEASONS));
  }
  return LeagueGen_WriteCareerFile(rows, CAREER_BATTING_ROW);
}

i32 ReadBytes(void* context, void* dst, i32 offset, i32 length) {
  const auto* file = static_cast<const std::vector<u8>*>(context);
  if (offset < 0 || static_cast<size_t>(offset) >= file->size()) return 0;
  const size_t n = std::min(static_cast<size_t>(length), file->size() - static_cast<size_t>(offset));
  std::memcpy(dst, file->data() + offset, n);
  return static_cast<i32>(n);
}

void Scan(benchmark::State& state, bool linear) {
  static const std::vector<u8> file = BigFile();
  const CareerFileSource source{ReadBytes, const_cast<std::vector<u8>*>(&file), static_cast<u32>(file.size())};
  u8 table[CAREER_MAX_ROWS * CAREER_BATTING_ROW];
  i16 id = 1;
  for (auto _ : state) {
    // Players spread over the whole file (a stride prime to the count).
    id = static_cast<i16>(1 + (id + 3571) % PLAYERS);
    benchmark::DoNotOptimize(linear ? CareerFile_LoadLinear(source, CAREER_BATTING_ROW, id, table)
                                    : CareerFile_Load(source, CAREER_BATTING_ROW, id, table));
  }
}

void BM_CareerScan(benchmark::State& state) { Scan(state, false); }
BENCHMARK(BM_CareerScan)->Unit(benchmark::kMicrosecond);
void BM_CareerScanLinear(benchmark::State& state) { Scan(state, true); }
BENCHMARK(BM_CareerScanLinear)->Unit(benchmark::kMicrosecond);

struct World : BenchSampleLeague {
  World() {
    CareerFile_SetMemoryFiles(tables.careerBatting.data(), static_cast<u32>(tables.careerBatting.size()),
                              tables.careerPitching.data(), static_cast<u32>(tables.careerPitching.size()));
  }
};

// The veteran hitter with the most seasons in the sample league.
PlayerRecord* LongestCareer() {
  PlayerRecord* best = nullptr;
  const i32 count = static_cast<i32>(StatsDB_GetViewCount(StatsDB_GetCurrentView()));
  for (i32 i = 0; i < count; ++i)
    if (PlayerRecord* r = StatsDB_GetRecordByIndex(i); !PR_IsPitcher(r) && (!best || PR_GetI8(r, PR_ARCHIVED_SEASONS) > PR_GetI8(best, PR_ARCHIVED_SEASONS)))
      best = r;
  return best;
}

void BM_CardStatisticsPage(benchmark::State& state) {
  static World world;
  // The sample league marks every player as having no real-player assets
  // (byte 318), which the card reads as made in the game: this one is
  // taken as a real player, so his file rows load.
  PlayerRecord* player = LongestCareer();
  PR_SetI8(player, PR_GENERATED, 0);
  const auto send = [](u16 kind) {
    CareerCard_PageHandler(ScreenMessage{kind, 0, SYM_Player_Card_BatStats_Menu, 0, 0.0f, 0, nullptr});
  };
  i32 sum = 0;
  for (auto _ : state) {
    CareerCard_ResetState();
    ListView_ResetStateStack();
    CareerCard_SetPlayer(player);
    send(SYM_firstOfScreen);
    send(SYM_startOfScreen);
    const i32 seasons = CareerCard_GetBattingRowCount() + StatsDB_CountHistoryEntries(player);
    for (i32 n = 0; n < seasons; ++n)
      for (i32 item = 0; item < CAREER_BATTING_ITEMS; ++item) sum += CareerCard_GetBattingItem(item, n);
    send(SYM_endOfScreen);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = CareerCard_GetBattingRowCount();
  PR_SetI8(player, PR_GENERATED, 1);
}
BENCHMARK(BM_CardStatisticsPage)->Unit(benchmark::kMicrosecond);

}  // namespace
