// Stand-in for the payroll's worth formulas until the franchise finances
// exist: a player's overall rating is his worth.
#include "franchise/payroll.h"

f32 Payroll_ComputePitcherWorth(const PlayerRecord* pitcher) {
  return static_cast<f32>(PR_GetI8(pitcher, PR_OVERALL));
}
f32 Payroll_ComputeHitterWorth(const PlayerRecord* hitter) { return static_cast<f32>(PR_GetI8(hitter, PR_OVERALL)); }
