// Stand-in for the home side of a playoff game until the playoffs exist:
// side 0 of the series is at home in every game unless a test says
// otherwise.
#include "season/playoff_games.h"

#include "season/series.h"

namespace {
// Set by tests only; never saved.
u32 sSideOneAtHome = 0;
}  // namespace

i32 Playoffs_GetGameSide(const PlayoffSeries* series, i32 game, i32 home) {
  if (!series) return -1;
  const i32 homeSide = game >= 0 && game < 32 && ((sSideOneAtHome >> game) & 1u) ? 1 : 0;
  const i32 side = home ? homeSide : 1 - homeSide;
  return series->word[1 + side];
}

void Playoffs_StandInSetHomeSides(u32 sideOneAtHomeMask) { sSideOneAtHome = sideOneAtHomeMask; }
