// Fuzz target of the ".stats" table loaders: the header checks, the player
// table (its records read through every field id, queried and sorted) and
// the roster restore. The first byte picks the table, the rest is the
// entry's bytes.
#include <cstdint>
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

std::vector<u8> TeamTable() {
  std::vector<u8> t(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(t.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* r = t.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    r[TR_LEAGUE] = i < 16 ? 'N' : 'A';
    WriteLE16(r + TR_GAMES, 50);
  }
  return t;
}

void Fresh() {
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
}

void ExercisePlayers() {
  const u32 n = StatsDB_GetViewCount(StatsDB_GetLeagueView());
  for (u32 i = 0; i < n && i < 40; ++i) {
    const PlayerRecord* r = StatsDB_GetRecordByIndex(static_cast<i32>(i));
    for (u16 id = 0; id < STAT_FIELD_COUNT; ++id) {
      const StatField f = static_cast<StatField>(id);
      if (StatsDB_IsFieldNotFloat(f)) (void)StatsDB_GetPlayerField(r, f);
      else (void)StatsDB_GetPlayerFieldFloat(r, f);
      (void)StatsDB_GetPlayerFieldText(r, f);
    }
    (void)StatsDB_IsBattingQualified(r, StatField::BATTING_AVERAGE);
    (void)StatsDB_IsPitchingQualified(r, StatField::ERA);
  }
  static const u16 CODES[] = {1, 8, 9, 10, 16, 33, 184, 187, 191, 192, 193, 194, 195, 196, 198, 199, 213,
                              381, 382, 384, 385, 386, 387, 388, 389, 390, 391, 392, 393, 394};
  for (u16 code : CODES) {
    const StatQuery q[] = {{code, 1}, {QUERY_END, 0}};
    (void)StatsDB_CountMatches(nullptr, q, 0);
  }
  for (StatField f : {StatField::BATTING_AVERAGE, StatField::QUALIFIED_ERA, StatField::POSITION, StatField::SHORT_NAME,
                      StatField::NAME, StatField::ERA, StatField(34), StatField(63), StatField(121)})
    StatsDB_SortByField(f);
  (void)StatsDB_FindLeagueLeader(StatField::HOME_RUNS, 0, 1, nullptr, nullptr);
  StatsDB_ResetSeasonStats();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const u8 kind = data[0] % 3;
  const u8* entry = data + 1;
  const u32 length = static_cast<u32>(size - 1);
  Fresh();
  if (kind == 1) {
    // The team table: taken only when the check passes and it holds the
    // clubs (the loader halts otherwise).
    if (!StatsFile_Check(entry, length, TEAM_RECORD_SIZE, STATS_TEAM_TABLE_ROWS) &&
        StatsFile_GetCount(entry) >= STATS_TEAM_COUNT)
      TeamDB_LoadFromMemory(entry, length);
    return 0;
  }
  const std::vector<u8> teams = TeamTable();
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  if (kind == 0) {
    if (StatsFile_Check(entry, length, PLAYER_RECORD_SIZE, STATS_MAX_PLAYERS)) return 0;
    StatsDB_LoadLeagueFromMemory(entry, length);
    ExercisePlayers();
    return 0;
  }
  // A roster restore over a league of as many records as the input claims.
  if (length < STATS_FILE_HEADER_SIZE) return 0;
  const u32 count = StatsFile_GetCount(entry) % 8;
  std::vector<u8> league(STATS_FILE_HEADER_SIZE + count * PLAYER_RECORD_SIZE, 0);
  WriteLE32(league.data() + STATS_FILE_COUNT_OFFSET, count);
  StatsDB_LoadLeagueFromMemory(league.data(), static_cast<u32>(league.size()));
  if (StatsDB_RestoreImage(entry, length)) ExercisePlayers();
  return 0;
}
