// The one entry every flow that moves players ends with: the club's major
// roster, lineups and rotation brought into order.
#pragma once

#include "platform/types.h"

// Brings the club's roster into order, asking first (ask 1) where the user
// runs the club and the season's options say so.
void Roster_CheckAndFix(i32 club, int ask);
