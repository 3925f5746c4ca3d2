// The pitcher: what the rest of the game asks of it.
#pragma once

#include "platform/types.h"

// Cell 0-24 of the 5 x 5 zone grid for a zone position in zone units (u
// across the plate, v up; +-1 at the zone's edges): row by v (above 1: 0,
// above 0.333: 1, above -0.333: 2, above -1: 3, else 4) x 5 + column by u
// (below -1: 0, below -0.333: 1, below 0.333: 2, below 1: 3, else 4).
i32 Pitcher_GetZoneCell(f32 u, f32 v);
