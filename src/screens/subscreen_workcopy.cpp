// The working copy of the defensive changes: the side's nine batting slots
// with their positions and players as at entry and as edited, and the
// bench the edits draw from. Nothing reaches the lineup until the copy is
// committed.
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "platform/sys.h"
#include "roster/lineup.h"
#include "screens/subscreen.h"

LineupWorkCopy gWorkCopy;

namespace {

bool ValidSlot(i32 slot) { return slot >= 0 && slot < WORKCOPY_SLOTS; }

}  // namespace

void SubScreen_BuildWorkCopy(i32 side) {
  std::memset(&gWorkCopy, 0, sizeof gWorkCopy);
  if (side != 0 && side != 1) return;
  gWorkCopy.side = static_cast<u8>(side);
  for (i32 i = 0; i < WORKCOPY_SLOTS; ++i) {
    const i32 position = Lineup_GetPositionAtBattingOrder(side, i);
    const u8 p = position >= 1 && position <= 10 ? static_cast<u8>(position) : 0;
    gWorkCopy.committedPosition[i] = gWorkCopy.editedPosition[i] = p;
    gWorkCopy.entryPlayer[i] = gWorkCopy.editedPlayer[i] = Lineup_RefOf(Lineup_GetPlayerAtBattingOrder(side, i));
  }
  if (Lineup_IsDesignatedHitterUsed()) gWorkCopy.pitcher = Lineup_RefOf(Lineup_GetPlayerFromPosition(side, 1));
  // The bench: the side's position players not yet used, in list order.
  const StatQuery bench[] = {{static_cast<u16>(StatField::GAME_SIDE), side},
                             {QUERY_NOT_YET_USED, 0},
                             {QUERY_POSITION_NOT, 1},
                             {QUERY_END, 0}};
  i32 n = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, bench, 0); s && n < WORKCOPY_BENCH; s = StatsDB_NextMatch(s, bench, 0)) {
    const u32 ref = Lineup_RefOf(StatsDB_SlotRecord(s));
    if (ref) gWorkCopy.bench[n++] = ref;
  }
  gWorkCopy.bench[n] = 0;
}

i32 SubScreen_WorkCopyBenchCount() {
  i32 n = 0;
  while (n < WORKCOPY_BENCH && gWorkCopy.bench[n]) ++n;
  return n;
}

i32 SubScreen_BenchListCount(i32 side) {
  return side == gWorkCopy.side ? SubScreen_WorkCopyBenchCount() : 0;
}

const PlayerRecord* SubScreen_ListPlayer(u16 kind, i32 side, i32 row) {
  if (side != gWorkCopy.side || row < 0) return nullptr;
  switch (kind) {
    case SYM_OffensiveSub1_Menu:
    case SYM_OffensiveSub2_Menu:
    case SYM_DefensiveSub_Menu: return ValidSlot(row) ? SubScreen_Player(gWorkCopy.editedPlayer[row]) : nullptr;
    case SYM_Bench_Menu:
    case SYM_DoubleSwitch2_Menu:
      return row < SubScreen_WorkCopyBenchCount() ? SubScreen_Player(gWorkCopy.bench[row]) : nullptr;
    default: return nullptr;
  }
}

i32 SubScreen_ListPosition(i32 side, i32 row) {
  // While the copy is about this side its edits show before they are
  // committed; after the commit both agree.
  if (side == gWorkCopy.side && ValidSlot(row) && gWorkCopy.editedPosition[row] != 0)
    return gWorkCopy.editedPosition[row];
  return Lineup_GetPositionAtBattingOrder(side, row);
}

i32 SubScreen_WorkCopySlotOf(u32 player) {
  if (!player) return -1;
  for (i32 i = 0; i < WORKCOPY_SLOTS; ++i)
    if (gWorkCopy.editedPlayer[i] == player) return i;
  return -1;
}

i32 SubScreen_WorkCopyBenchIndexOf(u32 player) {
  if (!player) return -1;
  for (i32 i = 0; i < WORKCOPY_BENCH && gWorkCopy.bench[i]; ++i)
    if (gWorkCopy.bench[i] == player) return i;
  return -1;
}

int SubScreen_WorkCopyReplace(i32 slot, i32 benchIndex) {
  if (!ValidSlot(slot) || benchIndex < 0 || benchIndex >= SubScreen_WorkCopyBenchCount()) return 0;
  gWorkCopy.editedPlayer[slot] = gWorkCopy.bench[benchIndex];
  // He leaves the bench; the replaced player does not return to it.
  for (i32 i = benchIndex; i < WORKCOPY_BENCH; ++i) gWorkCopy.bench[i] = gWorkCopy.bench[i + 1];
  gWorkCopy.bench[WORKCOPY_BENCH] = 0;
  return 1;
}

int SubScreen_WorkCopySwap(i32 a, i32 b) {
  if (!ValidSlot(a) || !ValidSlot(b) || a == b) return 0;
  const u8 t = gWorkCopy.editedPosition[a];
  gWorkCopy.editedPosition[a] = gWorkCopy.editedPosition[b];
  gWorkCopy.editedPosition[b] = t;
  return 1;
}

int SubScreen_CommitWorkCopy() {
  const i32 side = gWorkCopy.side;
  for (i32 i = 0; i < WORKCOPY_SLOTS; ++i) {
    while (gWorkCopy.committedPosition[i] != gWorkCopy.editedPosition[i]) {
      i32 j = i;
      while (j < WORKCOPY_SLOTS && gWorkCopy.editedPosition[j] != gWorkCopy.committedPosition[i]) ++j;
      // No lineup reaches a copy without such a slot (or with a position
      // twice, or none): stop rather than read past the ninth slot.
      if (j == WORKCOPY_SLOTS || gWorkCopy.committedPosition[j] == gWorkCopy.committedPosition[i] ||
          gWorkCopy.committedPosition[i] == 0 || gWorkCopy.committedPosition[j] == 0) {
        Sys_Warnf("substitution: batting slot %d's position %d cannot be reached", i, gWorkCopy.committedPosition[i]);
        return 0;
      }
      Lineup_SwapPositions(side, gWorkCopy.committedPosition[i], gWorkCopy.committedPosition[j]);
      const u8 t = gWorkCopy.committedPosition[i];
      gWorkCopy.committedPosition[i] = gWorkCopy.committedPosition[j];
      gWorkCopy.committedPosition[j] = t;
    }
  }
  for (i32 i = 0; i < WORKCOPY_SLOTS; ++i) {
    const i32 position = gWorkCopy.editedPosition[i];
    if (position < 1 || position > 10) continue;
    if (Lineup_RefOf(Lineup_GetPlayerFromPosition(side, position)) != gWorkCopy.editedPlayer[i])
      Lineup_SetPlayerAtPosition(side, position, SubScreen_Player(gWorkCopy.editedPlayer[i]));
  }
  return 1;
}
