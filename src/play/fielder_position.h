// Fielder positioning: the default spots with the infield alignments and
// the ballpark's outfield rows, the hold and cover spots, what a fielder
// who is not playing the ball does in each positioning mode, and the
// base-cover timing the throw estimates use.
//
// Units: feet; frames are steps of 1/60 s. Bases 1 first, 2 second, 3
// third, 4 home.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

// Infield alignments 0-7: distance from home (ft) and angle from the
// first-base line toward the third-base line (degrees) of the first
// baseman, second baseman, third baseman and shortstop.
inline constexpr i32 FIELDER_ALIGNMENTS = 8;
struct FielderSpot {
  f32 distance;
  f32 degrees;
};
extern const FielderSpot kFielderAlignments[FIELDER_ALIGNMENTS][4];
// The idle schedule (14 entries by the idle cycle).
inline constexpr i32 FIELDER_IDLE_ENTRIES = 14;
extern const i32 kFielderIdleSchedule[FIELDER_IDLE_ENTRIES];
// The mound's centre on the ground: cover spots are measured from it.
inline constexpr f32 FIELDER_MOUND_X = 43.0f;
inline constexpr f32 FIELDER_MOUND_Y = 43.0f;

// Slot 0 the rubber point, 1 behind the plate, 2-5 from the play record's
// alignment (0-7, others row 0), 6-8 from the ballpark's outfield row (the
// second alignment byte, 0-8, others row 0); a center-field angle of 45
// shades to 44 degrees against a left-handed batter, 46 against a
// right-handed one. Without a ballpark database the outfielders stand 300
// ft out at 20, 45 and 70 degrees.
void Fielder_GetDefaultPosition(i32 slot, Vec3* out);
// Teleports slots 2-8 to their default positions.
void Fielder_PlaceAtDefaultPositions();
// Per step in action states 2 and 12 for every mode but 3.
void Fielder_UpdateByMode(Player* player);
// Modes 5-8: the cover logic's handler for his cover situation.
void Fielder_RunCoverSituation(Player* player);
// Infielders play action 163, outfielders 171; the idle cycle advances.
void Fielder_PlayIdle(Player* player);
// 20 ft from the base toward the mound when the point is on the infield
// side of it, else 20 ft beyond it.
void Fielder_GetCoverSpot(i32 base, const Vec3& from, Vec3* out);
// Frames until the base can take a throw: the cover man's cover time, else
// the fewest frames of an active fielder of slots 0-8 (lower slot on a tie).
i32 Fielder_GetBaseCoverFrames(i32 base);
// The cover man is there more than 5 frames before a throw could be (in
// play states 11 and 12: within 100 frames); never for base 0.
bool Fielder_IsBaseCovered(i32 base);
// 1 home-first, 2 first-second, 3 second-third, 4 third-home, 0 none.
u8 Fielder_GetBasePathZone(const Vec3& point);
// 5, 6, 7, 8 for bases 1-4; 0 for any other.
u8 Fielder_GetCoverMode(i32 base);
