// A team's strength by role, as the trade screen compares two teams.
#pragma once

#include "platform/types.h"

// Role 2-9 the positions catcher to right field, 1 the five starters, 0 the
// bullpen, -1 the closer; mode 0 the best players at the role, 1 the lineups.
i32 Rating_RoleStrength(i32 team, i32 role, i32 mode);

// Test control of the stand-in (removed with it): the strength of a role
// (-1..9) for every team.
void Rating_StandInSetRoleStrength(i32 role, i32 value);
