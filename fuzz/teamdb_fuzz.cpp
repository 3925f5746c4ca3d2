// The team table's field readers over a fuzzed "TeamDB.stats": the input is
// the records (cut or zero-filled to 30 teams behind a header of count 30,
// so every input passes the size check); the table is loaded, every field
// of every team read as integer, float and text, and the team view queried,
// sorted and ranked. Texts must end inside their buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/mem.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr u32 kRecords = STATS_TEAM_COUNT * TEAM_RECORD_SIZE;
  std::vector<u8> table(STATS_FILE_HEADER_SIZE + kRecords, 0);
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  if (size) std::memcpy(table.data() + STATS_FILE_HEADER_SIZE, data, size < kRecords ? size : kRecords);

  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  TeamDB_Forget();
  TeamDB_LoadFromMemory(table.data(), static_cast<u32>(table.size()));
  // An empty player table, so the roster readers have a league to look in.
  std::vector<u8> league(STATS_FILE_HEADER_SIZE, 0);
  StatsDB_LoadLeagueFromMemory(league.data(), static_cast<u32>(league.size()));

  for (i32 t = -1; t <= static_cast<i32>(STATS_TEAM_COUNT); ++t) {
    const u8* team = TeamDB_GetTeam(t);
    if (!team) continue;
    for (i32 id = -2; id < TEAM_FIELD_COUNT + 2; ++id) {
      (void)TeamDB_GetFieldType(id);
      if (TeamDB_IsFieldNotFloat(id)) (void)TeamDB_GetField(team, id);
      else (void)TeamDB_GetFieldFloat(team, id);
      (void)TeamDB_GetField(team, id);
      (void)TeamDB_GetFieldFloat(team, id);
      const char* text = TeamDB_GetFieldText(team, id);
      if (!text) std::abort();
      (void)std::strlen(text);
    }
    (void)TeamDB_GetDivisionIndex(team);
    const f32 pct = TeamDB_GetWinPct(team);
    if (!(pct >= 0.0f && pct <= 1.0f)) std::abort();
    (void)TeamDB_GetStreak(team);
    for (i32 n = 0; n <= 32; n += 4) (void)TeamDB_CountRecentWins(team, n);
    for (i32 id : {TF_WINS, TF_WIN_PCT, TF_HOME_RUNS_ALLOWED, 0, 12, 13})
      (void)TeamDB_GetLeagueRank(team, id);
    (void)TeamDB_GetRotationStarter(t, t % 7);
  }
  for (u16 code : {u16{8}, u16{382}, TEAM_QUERY_DIVISION}) {
    const StatQuery q[] = {{code, 1}, {QUERY_END, 0}};
    for (u32* slot = TeamDB_NextMatch(nullptr, q, 0); slot; slot = TeamDB_NextMatch(slot, q, 0))
      if (!TeamDB_SlotTeam(slot)) std::abort();
  }
  for (i32 id : {TF_WINS, TF_WIN_PCT, TF_STANDINGS_KEY, TF_HOME_RUNS_ALLOWED, 12, 13}) {
    TeamDB_SortByField(id);
    TeamDB_SortByFieldReverse(id);
  }
  TeamDB_RefreshValidRosterMask();
  TeamDB_ResetSeasonStats();
  return 0;
}
