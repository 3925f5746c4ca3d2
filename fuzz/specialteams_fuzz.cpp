// Fuzz target of the special-teams table reader: the input is the image
// of "SpecialTeams.stats"; every special team is then added to the game
// team database over a small league.
#include <cstdint>
#include <vector>

#include "base/mem.h"
#include "league/gtdb.h"
#include "league/specialteams.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;

// The zero fill leaves every record blank: only the row count in the header is written, so a
// caller sets whatever fields it needs.
std::vector<u8> Table(u32 recordSize, u32 count) {
  std::vector<u8> t(STATS_FILE_HEADER_SIZE + count * recordSize, 0);
  WriteLE32(t.data() + STATS_FILE_COUNT_OFFSET, count);
  return t;
}

// Players with ids 0-59 spread over teams 0-5.
std::vector<u8> League() {
  std::vector<u8> t = Table(PLAYER_RECORD_SIZE, 60);
  for (u32 i = 0; i < 60; ++i) {
    auto* r = reinterpret_cast<PlayerRecord*>(t.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i));
    PR_SetI8(r, PR_TEAM, static_cast<i32>(i % 6));
    // Each team gets ten players but only three positions, as 6 and 9 share the factor 3: team 0
    // holds records 0, 6, 12 and so on, at positions 1, 7, 4 and round again.
    PR_SetI8(r, PR_POSITION, static_cast<i32>(1 + i % 9));
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  // The pool is set up again over the same static megabyte for each input, ahead of the resets and
  // loads below.
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  SpecialTeams_Forget();
  const std::vector<u8> teams = Table(TEAM_RECORD_SIZE, STATS_TEAM_COUNT);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  const std::vector<u8> league = League();
  StatsDB_LoadLeagueFromMemory(league.data(), static_cast<u32>(league.size()));
  const std::vector<u8> entry(data, data + size);
  // The result is not looked at, so the adds below run whatever the loader made of the image.
  SpecialTeams_LoadFromMemory(entry.data(), static_cast<u32>(entry.size()));
  for (i32 team = 30; team <= 45; ++team) {
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    StatsDB_ClearGTDB();
    // The first argument takes both values for each number: 30 goes in with 0 then 1, 31 with 1
    // then 0.
    SpecialTeams_AddToGTDB(team & 1, team);
    SpecialTeams_AddToGTDB((team + 1) & 1, team);
  }
  return 0;
}
