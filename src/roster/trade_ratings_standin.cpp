// Stand-in of the role strengths until the team ratings exist: what a test
// sets for the role, else 0.
#include "roster/trade_ratings.h"

namespace {
i32 sStrength[11] = {};  // roles -1..9
}  // namespace

i32 Rating_RoleStrength(i32, i32 role, i32) { return role >= -1 && role <= 9 ? sStrength[role + 1] : 0; }
void Rating_StandInSetRoleStrength(i32 role, i32 value) {
  if (role >= -1 && role <= 9) sStrength[role + 1] = value;
}
