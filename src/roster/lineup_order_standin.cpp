#include "base/standin_log.h"
#include "roster/lineup.h"

// Stand-in until the lineups exist: no position bats unless a test says so.
namespace {
i32 sSide = -1;
i32 sPosition = -1;
i32 sBattingOrder = -1;
}  // namespace

i32 Lineup_GetBattingOrderOfPosition(i32 side, i32 position) {
  return side == sSide && position == sPosition ? sBattingOrder : -1;
}
void Lineup_StandInSetBattingOrder(i32 side, i32 position, i32 battingOrder) {
  sSide = side;
  sPosition = position;
  sBattingOrder = battingOrder;
}
