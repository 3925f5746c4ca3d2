// Which user profile runs a team in the loaded season or playoffs: the
// season record's user slots, else the playoff record's seeded entries.
#pragma once

#include "platform/types.h"

// The profile index of the team's user slot; -1 when no season or
// playoffs are loaded or no user runs the team (the lists' -2 means no
// profile as well).
i32 Season_GetTeamUserProfile(i32 team);
