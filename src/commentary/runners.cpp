// Runner configurations, the lead and the pitch band.
#include "commentary/runners.h"

#include "commentary/names.h"
#include "game/gameblock.h"
#include "league/gstats.h"

namespace {

// Bit 0 first, 1 second, 2 third.
u32 Occupied() {
  return (Comment_RunnerOnFirst() ? 1u : 0u) | (Comment_RunnerOnSecond() ? 2u : 0u) |
         (Comment_RunnerOnThird() ? 4u : 0u);
}

i32 SideRuns(i32 side) {
  const GameStatsTeam* block = GStats_GetTeamBlock(side);
  if (!block) return 0;
  InningLine sum{};
  // Passing 0 instead of an inning number asks for the whole game.
  GStats_SumInningLines(&sum, block, 0);
  return sum.c[IL_RUNS];
}

// Columns 0-8 of each row, the top row first.
constexpr u8 kBands[9][9] = {
    {1, 1, 0, 0, 0, 0, 0, 2, 2}, {1, 1, 0, 0, 0, 0, 0, 2, 4}, {1, 1, 5, 5, 5, 5, 5, 2, 4},
    {1, 1, 5, 0, 0, 0, 5, 2, 4}, {1, 1, 5, 0, 0, 0, 5, 2, 4}, {1, 1, 5, 0, 0, 0, 5, 2, 4},
    {1, 1, 5, 5, 5, 5, 5, 2, 4}, {1, 1, 3, 3, 3, 3, 3, 2, 4}, {1, 1, 3, 3, 3, 3, 3, 2, 4},
};

}  // namespace

i32 Comment_CountRunners() {
  const u32 m = Occupied();
  return static_cast<i32>((m & 1) + ((m >> 1) & 1) + ((m >> 2) & 1));
}
// The mask is compared whole, so these seven tests exclude one another: with every base taken it
// is 7, and Comment_RunnersOnFirstAndSecond, which wants 3, is false.
bool Comment_RunnerOnFirstOnly() { return Occupied() == 1; }
bool Comment_RunnersOnFirstAndSecond() { return Occupied() == 3; }
bool Comment_RunnersOnFirstAndThird() { return Occupied() == 5; }
bool Comment_RunnerOnSecondOnly() { return Occupied() == 2; }
bool Comment_RunnersOnSecondAndThird() { return Occupied() == 6; }
bool Comment_RunnerOnThirdOnly() { return Occupied() == 4; }
bool Comment_BasesLoaded() { return Occupied() == 7; }

i32 Comment_BattingTeamLead() {
  const i32 visitors = SideRuns(0), home = SideRuns(1);
  // Half 1 means side 1 is batting, so the result is negative when the batting side trails: home
  // 3, visitors 5 in that half gives -2.
  return gGame.half == 1 ? home - visitors : visitors - home;
}

i32 Comment_PlayerLineHitBatsmen(i32 side, const PlayerRecord* record) {
  const GamePlayerLine* line = record ? GStats_FindPlayerLine(side, record) : nullptr;
  return line ? static_cast<i8>(line->b[GPL_BATTERS_HIT]) : 0;
}

i32 Comment_Zone9x9Band(i32 cell) {
  // Cell 20 is row 2, column 2, which gives band 5. Cells inside the grid can be band 0 as well,
  // so a 0 does not tell the caller that the cell was out of range.
  if (cell < 0 || cell > 80) return 0;
  return kBands[cell / 9][cell % 9];
}
