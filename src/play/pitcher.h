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

// ---- The pitcher's delivery ----
// The pitcher (field slot 0) through one pitch: back to the rubber, the
// sign, the set, the wind-up or stretch delivery, the release, the
// follow-through into fielding and the pick-off throw. The play states that
// move the pitch along are requested by the game; the pitch, its target and
// its timing come from the fielding side's control command.
struct GameTeam;
struct Player;
struct PitchingState;
struct PlayerRecord;

// The rubber (ft); its height comes from the ballpark's ground there.
inline constexpr f32 PITCHER_RUBBER_X = 42.78f;
inline constexpr f32 PITCHER_RUBBER_Y = 42.78f;
inline constexpr f32 PITCHER_FACING_HOME = 3.9269907f;  // 5/4 pi

// Pitcher action states.
inline constexpr u8 PITCHER_STATE_ON_RUBBER = 1;
inline constexpr u8 PITCHER_STATE_SET = 2;
inline constexpr u8 PITCHER_STATE_PICKOFF = 3;
inline constexpr u8 PITCHER_STATE_DELIVERING = 4;
inline constexpr u8 PITCHER_STATE_THROWING = 5;
inline constexpr u8 PITCHER_STATE_AFTER_PITCH = 6;
inline constexpr u8 PITCHER_STATE_FIELDING = 12;
inline constexpr u8 PITCHER_STATE_SIGN = 25;
inline constexpr u8 PITCHER_STATE_LEAVING = 31;
inline constexpr u8 PITCHER_STATE_TO_RUBBER = 34;

// Events the pitcher posts.
inline constexpr u8 EVT_PITCH_DELIVERY = 44;  // (0, 0) when the delivery starts
inline constexpr u8 EVT_PICKOFF_THROW = 49;   // (base 1-3, 0) when the pick-off throw starts

// Releases the pitch of the fielding team's pitcher.
void Pitcher_ReleasePitch();
// The target after the pitch-out, bean-ball and location-error rules (the
// aim point of the state, ft).
void Pitcher_ApplyLocationError(Vec3* target, PitchingState* state);
// base x (1 - 0.4 control) x (2 - energy factor), clamped to 0..1.25; base
// 0.65 for a computer pitcher, tuning row 12 for a person's.
void Pitcher_ComputeLocationError(PitchingState* state);
// The fielding pitcher's energy after a pitch of the effort (not on a
// pitch-out; only with the side's fatigue switch on, never in Ziv Azuz);
// written back to his league record.
void Pitcher_DrainEnergy(f32 effort);
// Energy scale x sqrt(energy).
f32 Pitcher_GetEnergyFactor(const PitchingState* state);
// Plays an action on the fielding pitcher's character, mirrored for a
// left-hander, speed 1.0.
void Pitcher_PlayAction(i32 actionId);
// From the stretch the arm-slot style motion (style + 60), else the
// wind-up style's.
i32 Pitcher_GetStanceMotion(Player* player);
// 1 with a runner on base, a pitcher without a wind-up, or in Ziv Azuz.
int Pitcher_IsFromStretch();
// Head turn toward the watched runner (end of every update).
void Pitcher_UpdateRunnerLook();
// Make resident / release the pitcher's delivery and stance motions.
void Pitcher_PreloadMotions(GameTeam* team);
void Pitcher_ReleaseMotions(GameTeam* team, const PlayerRecord* record);
