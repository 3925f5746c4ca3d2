// Stand-in for the quick simulation's estimate that the derived statistics
// call, until its owner exists. Without a test setting them: no estimates.
#include "league/neighbours.h"
#include "league/neighbours_stats_standin.h"

namespace {

// The stand-ins' state: set by tests only, never saved.
struct StatsNeighbours {
  f32 estimate[6];
};
StatsNeighbours s = {{}};

}  // namespace

void Stats_StandinResetNeighbours() {
  s = StatsNeighbours{{}};
}
void Sim_StandinSetEstimate(i32 kind, f32 rate) {
  if (kind >= 0 && kind < 6) s.estimate[kind] = rate;
}

f32 Sim_EstimateRate(const PlayerRecord*, i32 kind) { return kind >= 0 && kind < 6 ? s.estimate[kind] : 0.0f; }
