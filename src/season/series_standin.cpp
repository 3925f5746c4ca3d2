// Stand-ins for the playoffs' current series until the playoffs exist: no
// series unless a test sets one.
#include "season/series.h"

namespace {
// Set by tests only; never saved.
struct Side {
  i32 team = -1;
  i32 wins = 0;
  i32 streak = -1;
};
PlayoffSeries* sSeries = nullptr;
i32 sKind = 0;
Side sSides[2];

// Matches the series by address, not contents: null, a copy or a side other than 0 or 1 yields
// null, and each caller then returns its own default.
const Side* SideOf(const PlayoffSeries* series, i32 side) {
  if (!series || series != sSeries || side < 0 || side > 1) return nullptr;
  return &sSides[side];
}
}  // namespace

PlayoffSeries* Playoffs_GetCurrentSeries() { return sSeries; }
// A kind set together with a null series still reads as 0.
i32 Playoffs_GetSeriesKind() { return sSeries ? sKind : 0; }

i32 Playoffs_CountSeriesWins(const PlayoffSeries* series, i32 side) {
  const Side* s = SideOf(series, side);
  return s ? s->wins : 0;
}

i32 Playoffs_GetSeriesTeam(const PlayoffSeries* series, i32 side) {
  const Side* s = SideOf(series, side);
  return s ? s->team : -1;
}

i32 Playoffs_GetTrailingWinStreak(const PlayoffSeries* series, i32 side) {
  const Side* s = SideOf(series, side);
  return s ? s->streak : -1;
}

// Keeps the pointer without copying, so the series must outlive its use here; the sides' values
// stay as they were.
void Playoffs_StandInSetSeries(PlayoffSeries* series, i32 kind) {
  sSeries = series;
  sKind = kind;
}
void Playoffs_StandInSetSide(i32 side, i32 team, i32 wins, i32 streak) {
  if (side < 0 || side > 1) return;
  sSides[side] = {team, wins, streak};
}
void Playoffs_StandInClear() {
  sSeries = nullptr;
  sKind = 0;
  // Without this, the next series set would inherit the old teams, wins and streaks.
  sSides[0] = sSides[1] = Side{};
}
