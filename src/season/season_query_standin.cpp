// Stand-ins for the playoffs' shown series until the playoffs exist: not in
// the playoffs, no series shown unless a test sets them.
#include "season/sim.h"

namespace {
// Set by tests only; never saved.
int sPlayoffsActive = 0;
u8* sShownSeries = nullptr;
}  // namespace

int Playoffs_IsActive() { return sPlayoffsActive; }
u8* Playoffs_GetShownSeries() { return sShownSeries; }
void Playoffs_StandInSetShown(int active, u8* series) {
  sPlayoffsActive = active;
  sShownSeries = series;
}
