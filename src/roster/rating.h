// Overall ratings: one weighted sum of a player's ratings for pitchers and
// one for everybody else, 0-100, stored in byte 192 and read through one
// accessor.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The stored overall (signed byte 192).
i32 Rating_GetOverall(const PlayerRecord* player);
// The two formulas (0-100); they store nothing.
i32 Rating_PitcherOverall(const PlayerRecord* player);
i32 Rating_HitterOverall(const PlayerRecord* player);
// The pitcher formula for position 1, else the hitter formula; stored in
// byte 192 and returned.
i32 Rating_RecomputeOverall(PlayerRecord* player);
// After an editor changed ratings: for pitchers bytes 220 and 221 from 328
// and 329; for everybody byte 107 = trunc(byte 307 / 5.5) and byte 105 =
// min(100, 900 / byte 306), 100 when byte 306 is 0 or less.
void Rating_DeriveEditedFields(PlayerRecord* player);
