// Fuzz target of the lineups' restore path: in-game save chunk 2 read back
// from arbitrary bytes over a small league and its game team block, every
// query run over the result and the block saved and restored again. The
// first byte picks the current view (even: the game view, odd: the league
// view); the rest, repeated to 268 bytes, is the chunk; an input of exactly
// 1 + 268 bytes (or more) is taken as it is, a shorter one also tries its
// own (wrong) size. The substitution screens' working copy is then built
// over the restored lineup of each side, edited by the input and committed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_league.h"
#include "league/gtdb.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup.h"
#include "save/stickyram.h"
#include "screens/subscreen.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;

void LoadLeague() {
  const u32 players = 24;
  std::vector<u8> table = FuzzLeague_Begin(&gPool, gHeap, players);
  for (u32 i = 0; i < players; ++i) {
    PlayerRecord* r = FuzzLeague_Player(table, static_cast<u32>(i));
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i + 1));
    PR_SetI8(r, PR_POSITION, i % 12 == 0 ? 1 : 2 + static_cast<i32>(i % 8));
    PR_SetI8(r, PR_TEAM, i < 12 ? 3 : 4);
    PR_SetI8(r, PR_MAJOR_ROSTER, 1);
    PR_SetI8(r, PR_BATS, "LRS"[i % 3]);
    PR_SetI8(r, PR_THROWS, "LR"[i % 2]);
    PR_SetI8(r, PR_OVERALL, static_cast<i32>(40 + i));
  }
  FuzzLeague_Load(table);
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(3, 4);  // 24 copies; the game view is current
}

void Exercise() {
  for (i32 side = 0; side < 2; ++side) {
    (void)Lineup_GetTeam(side);
    (void)Lineup_GetTeamRecord(side);
    (void)Lineup_GetAverageOverall(side);
    for (i32 position = -1; position <= 11; ++position) {
      const PlayerRecord* r = Lineup_GetPlayerFromPosition(side, position);
      (void)Lineup_GetBattingOrderOfPosition(side, position);
      (void)Lineup_GetPositionName(position);
      if (r) {
        (void)Lineup_GetPositionOfPlayer(side, r);
        (void)Lineup_GetBattingOrderOfPlayer(side, r);
        (void)Lineup_IsLeftHanded(side, 1, r);
        (void)Lineup_IsLeftHanded(side, 0, r);
      }
    }
    for (i32 index = -1; index <= 9; ++index) (void)Lineup_GetPlayerAtBattingOrder(side, index);
    for (u32 pair = 0; pair <= 5; ++pair) {
      (void)Lineup_GetSubstitutionPair(side, pair, 0);
      (void)Lineup_GetSubstitutionPair(side, pair, 1);
    }
  }
  (void)Lineup_IsDesignatedHitterUsed();
  (void)Lineup_GetLastReplacedPlayer();
}

// Every position and slot of the working copy stays in range, the bench is
// ended, and the commit only uses positions 1-10.
void CheckWorkCopy() {
  for (i32 i = 0; i < WORKCOPY_SLOTS; ++i)
    if (gWorkCopy.committedPosition[i] > 10 || gWorkCopy.editedPosition[i] > 10) __builtin_trap();
  if (gWorkCopy.bench[WORKCOPY_BENCH] != 0 || SubScreen_WorkCopyBenchCount() > WORKCOPY_BENCH) __builtin_trap();
}

void EditAndCommit(const u8* data, size_t size) {
  for (i32 side = 0; side < 2; ++side) {
    SubScreen_BuildWorkCopy(side);
    CheckWorkCopy();
    for (size_t k = 0; k + 1 < size && k < 8; k += 2) {
      if (data[k] & 0x80)
        SubScreen_WorkCopyReplace(data[k] % 12 - 1, data[k + 1] % 20 - 1);
      else
        SubScreen_WorkCopySwap(data[k] % 12 - 1, data[k + 1] % 12 - 1);
      CheckWorkCopy();
    }
    const int committed = SubScreen_CommitWorkCopy();
    CheckWorkCopy();
    if (committed)
      for (i32 i = 0; i < WORKCOPY_SLOTS; ++i)
        if (gWorkCopy.committedPosition[i] != gWorkCopy.editedPosition[i]) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  static bool quiet = (Sys_SetTraceEnabled(false), true);
  (void)quiet;
  LoadLeague();
  if (data[0] & 1) StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  Lineup_Clear();
  const u8* rest = data + 1;
  const size_t restSize = size - 1;
  std::vector<u8> chunk(LINEUP_STATE_SIZE, 0);
  for (u32 i = 0; restSize > 0 && i < LINEUP_STATE_SIZE; ++i) chunk[i] = rest[i % restSize];
  if (restSize < LINEUP_STATE_SIZE && Lineup_Restore(rest, static_cast<u32>(restSize))) __builtin_trap();
  if (!Lineup_Restore(chunk.data(), LINEUP_STATE_SIZE)) {
    // Refused: nothing changed.
    const LineupState empty = {};
    if (std::memcmp(Lineup_GetState(), &empty, sizeof empty) != 0) __builtin_trap();
    return 0;
  }
  Exercise();
  const LineupState restored = *Lineup_GetState();
  std::vector<u8> again(LINEUP_STATE_SIZE);
  Lineup_Save(again.data());
  Lineup_Clear();
  if (!Lineup_Restore(again.data(), LINEUP_STATE_SIZE)) __builtin_trap();
  if (std::memcmp(Lineup_GetState(), &restored, sizeof restored) != 0) __builtin_trap();
  Exercise();
  EditAndCommit(rest, restSize);
  Exercise();
  return 0;
}
