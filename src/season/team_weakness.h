// What the trade search asks of the season's assessment of the clubs.
#pragma once

#include "platform/types.h"

// The club's weakness category: 0 power, 1 batting average, 2 speed, 3
// defense; -1 when it has none.
i32 Season_AssessTeamWeaknesses(i32 team);
