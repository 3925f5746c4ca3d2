// What a club's scout makes of a player: his overall and his potential as
// the club sees them.
#pragma once

#include "league/playerrecord.h"

// The overall as the club's scout sees it (the true overall when scouting
// is off or the club has no scout). The two names are one estimate.
i32 Scout_EstimateOverallForTeam(i32 team, const PlayerRecord* player);
i32 Scout_GetOverall(i32 team, const PlayerRecord* player);
// The overall outside franchise mode; in it the scouted potential (with
// scouting and a scout), else the true potential (byte 250).
i32 Scout_GetPotential(i32 team, const PlayerRecord* player);
