// The pitcher: the pitch types, the strike-zone units and cell grids, and
// the queries on the current pitcher's pitch slots.
#pragma once

#include "base/math.h"
#include "platform/types.h"

// ---- Pitch types ----
inline constexpr i32 PITCH_TYPE_COUNT = 17;

// One pitch type: constant data of the program, 68 bytes.
struct PitchType {
  char name[16];       // display name, NUL-padded
  f32 timeFactor;      // multiplies the ball's time scale in flight
  f32 spin;            // loaded into the ball at release
  f32 spinRate;        // change of the spin per second
  f32 spinAccel;       // change of the rate per second
  Vec3 axisRight;      // spin axis for a right-handed pitcher (field axes)
  Vec3 axisLeft;       // spin axis for a left-handed pitcher
  f32 minSpeed;        // mph
  f32 maxSpeed;        // mph
  f32 wobble;          // knuckle-type flutter amplitude factor
};
static_assert(sizeof(PitchType) == 68);

// The type's record; a type outside 0-16 answers type 0 ("Fastball").
const PitchType* Pitcher_GetPitchType(i32 type);
// The type's speed range in mph.
void Pitcher_GetPitchSpeedRange(i32 type, f32* minMph, f32* maxMph);

// ---- Strike-zone units ----
// u across the plate in half plate widths (0 over the middle, +-1 at the
// edges, positive toward first base); v up the current batter's zone in
// half heights from its middle (+-1 at its top and bottom).
inline constexpr f32 PITCHER_PLATE_HALF_WIDTH = 0.7083333f;  // ft

// Zone units of a field point (ft); (0, 0) when no batter is up.
void Pitcher_WorldToZone(const Vec3& point, f32* u, f32* v);
// The field point of zone units at depth d (x and y both d ft from home
// plate along the pitching line): x = d + 0.7071 u w, y = d - 0.7071 u w,
// z = M + v H.
void Pitcher_ZoneToWorld(Vec3* point, f32 u, f32 v, f32 depth);
// Zone units grown by margins (ft) each way: u' = u (1 + mx / w),
// v' = v (1 + my / H).
void Pitcher_ScaleZoneByMargin(f32 u, f32 v, f32* uOut, f32* vOut, f32 marginX, f32 marginY);

// ---- Cell grids (rows from the top, columns from negative u; a value on
// a band edge falls in the inner band) ----
// Cell 0-24 of the 5 x 5 zone grid: row by v (above 1: 0, above 0.333: 1,
// above -0.333: 2, above -1: 3, else 4) x 5 + column by u (below -1: 0,
// below -0.333: 1, below 0.333: 2, below 1: 3, else 4).
i32 Pitcher_GetZoneCell(f32 u, f32 v);
// The same for a field point, after Pitcher_WorldToZone.
i32 Pitcher_GetWorldZoneCell(const Vec3& point);
// Cell 0-24 of the 5 x 5 grid inside the strike zone (bands at +-0.6 and
// +-0.2); -1 outside -1..1 either way.
i32 Pitcher_GetStrikeCell5(f32 u, f32 v);
// Cell 0-80 of the 9 x 9 location grid, 9 x row + column; with the mirror
// flag set and the batter batting left-handed now, 9 x row + (8 - column).
i32 Pitcher_GetLocationCell9(f32 u, f32 v, int mirror);

// ---- The current pitcher's pitch slots ----
// Slots of the fielding team's pitcher whose type is not -1 (0-5); 0
// without a fielding team.
i32 Pitcher_CountPitchSlots();
// The type in a slot; -1 for a slot outside 0-4 or no fielding team.
i32 Pitcher_GetPitchSlotType(i32 slot);
// The first slot holding the type; 0 when none does or no fielding team.
i32 Pitcher_FindPitchSlot(i32 type);
