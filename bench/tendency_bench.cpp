// The tendency analysis over a full log ring: 16 filed games of 254 plate
// appearances each (about 4,000 entries), analysed as a batter and as a
// pitcher, all kinds and one kind. It runs whenever the tendency screens
// change the profile, the pitch kind or the page.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tools/leaguebuild/leaguegen.h"
#include "league/gstats.h"
#include "screens/profile.h"
#include "screens/tendency.h"

namespace {

void FileFullRing() {
  const std::vector<u8> file = LeagueGen_BuildUserRecords(USER_MAX_RECORDS);
  UserRec_LoadImage(file.data(), static_cast<u32>(file.size()));
  for (i32 i = 0; i < 2; ++i) {
    u8* r = Profile_CreateUser();
    std::memcpy(r + USER_NAME, "BENCH", 6);
  }
  for (i32 game = 0; game < 16; ++game) {
    for (i32 side = 0; side < 2; ++side) {
      GameStatsTeam* t = GStats_GetTeamBlock(side);
      for (i32 i = 0; i < GSTATS_PITCH_LOG_SIZE; ++i)
        t->pitchLog[i] = PitchLog_Make(1 - side, (game + i) % 17, (i * 7 + side) % 25, 1 + (i * 5 + game) % 21);
    }
    Profile_RecordPitchLogs(1, 2);
  }
  Profile_SetSelectedIndex(1);
}

void BM_TendencyAnalyzeFullRing(benchmark::State& state) {
  FileFullRing();
  Tendency_SetPitchKind(static_cast<i32>(state.range(1)));
  const i32 batting = static_cast<i32>(state.range(0));
  for (auto _ : state) {
    Tendency_Analyze(batting);
    benchmark::DoNotOptimize(Tendency_GetAnalysis()->average);
  }
  state.counters["entries"] = static_cast<double>(Tendency_GetAnalysis()->allEntries);
}
BENCHMARK(BM_TendencyAnalyzeFullRing)->ArgsProduct({{1, 0}, {TENDENCY_ALL_KINDS, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace
