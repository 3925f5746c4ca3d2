// The team table's field readers over a fuzzed "TeamDB.stats": the input is
// the records (cut or zero-filled to 30 teams behind a header of count 30,
// so every input passes the size check); the table is loaded, every field
// of every team read as integer, float and text, and the team view queried,
// sorted and ranked. Texts must end inside their buffers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/mem.h"
#include "fuzz_buffer.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;
// The team table of one input; an empty player table, so the roster
// readers have a league to look in.
FuzzBuffer gTable(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE);
const u8 kEmptyLeague[STATS_FILE_HEADER_SIZE] = {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr u32 kRecords = STATS_TEAM_COUNT * TEAM_RECORD_SIZE;
  u8* table = gTable.Take(STATS_FILE_HEADER_SIZE + kRecords);
  WriteLE32(table + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  if (size) std::memcpy(table + STATS_FILE_HEADER_SIZE, data, size < kRecords ? size : kRecords);

  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  TeamDB_Forget();
  TeamDB_LoadFromMemory(table, STATS_FILE_HEADER_SIZE + kRecords);
  StatsDB_LoadLeagueFromMemory(kEmptyLeague, sizeof kEmptyLeague);

  // A field's type depends on its id alone, and so does what a getter of
  // another type gives (0 or ""): those are asked once per id, of the first
  // team. Each team's fields are read by the getter of their type: texts
  // must end inside their buffers, whatever team; the numbers of the first
  // few distinct teams are read (a number takes the same path in every team
  // but for its value).
  u8 types[TEAM_FIELD_COUNT + 4];
  i32 texts[TEAM_FIELD_COUNT + 4];
  i32 textCount = 0;
  for (i32 id = -2; id < TEAM_FIELD_COUNT + 2; ++id) {
    types[id + 2] = TeamDB_GetFieldType(id);
    if (types[id + 2] == FIELD_TEXT) texts[textCount++] = id;
    (void)TeamDB_IsFieldNotFloat(id);
    if (const u8* first = TeamDB_GetTeam(0)) {
      (void)TeamDB_GetField(first, id);
      (void)TeamDB_GetFieldFloat(first, id);
      (void)TeamDB_GetFieldText(first, id);
    }
  }
  // A team's readers depend on its record's bytes alone: a record that
  // repeats an earlier team's (the zero-filled ones past a short input) is
  // read once.
  const u8* read[STATS_TEAM_COUNT + 2];
  size_t readCount = 0;
  for (i32 t = -1; t <= static_cast<i32>(STATS_TEAM_COUNT); ++t) {
    const u8* team = TeamDB_GetTeam(t);
    if (!team) continue;
    (void)TeamDB_GetRotationStarter(t, t % 7);
    if (std::any_of(read, read + readCount,
                    [team](const u8* earlier) { return std::memcmp(earlier, team, TEAM_RECORD_SIZE) == 0; }))
      continue;
    read[readCount++] = team;
    for (i32 k = 0; k < textCount; ++k) {
      const char* text = TeamDB_GetFieldText(team, texts[k]);
      if (!text) std::abort();
      (void)std::strlen(text);
    }
    const bool numbers = readCount <= 4;
    for (i32 id = -2; numbers && id < TEAM_FIELD_COUNT + 2; ++id) {
      if (types[id + 2] == FIELD_F32) (void)TeamDB_GetFieldFloat(team, id);
      else if (types[id + 2] != FIELD_TEXT) (void)TeamDB_GetField(team, id);
    }
    (void)TeamDB_GetDivisionIndex(team);
    const f32 pct = TeamDB_GetWinPct(team);
    if (!(pct >= 0.0f && pct <= 1.0f)) std::abort();
    (void)TeamDB_GetStreak(team);
    for (i32 n = 0; n <= 32; n += 4) (void)TeamDB_CountRecentWins(team, n);
    if (numbers)
      for (i32 id : {TF_WINS, TF_WIN_PCT, TF_HOME_RUNS_ALLOWED, 0, 12, 13}) (void)TeamDB_GetLeagueRank(team, id);
  }
  for (u16 code : {u16{8}, u16{382}, TEAM_QUERY_DIVISION}) {
    const StatQuery q[] = {{code, 1}, {QUERY_END, 0}};
    for (u32* slot = TeamDB_NextMatch(nullptr, q, 0); slot; slot = TeamDB_NextMatch(slot, q, 0))
      if (!TeamDB_SlotTeam(slot)) std::abort();
  }
  for (i32 id : {TF_WINS, TF_WIN_PCT, TF_STANDINGS_KEY, TF_HOME_RUNS_ALLOWED, 12, 13}) TeamDB_SortByField(id);
  TeamDB_SortByFieldReverse(TF_WIN_PCT);
  TeamDB_RefreshValidRosterMask();
  TeamDB_ResetSeasonStats();
  return 0;
}
