// Ratings as gameplay, the computer players and the quick simulation see
// them: adjusted for energy, confidence and the user's coaching staff, or
// normalised against the league's range; fielding and simulation ratings,
// pitch-slot attributes, hitting zones and the player's energy.
#pragma once

#include "league/playerrecord.h"

// Batting rating kinds 0-10: record bytes against left-handed pitchers
// (table A) and right-handed pitchers (table B). Kind 1 is read as kind 10.
inline constexpr i32 RATING_BATTING_KINDS = 11;
inline constexpr u16 RATING_TABLE_A[RATING_BATTING_KINDS] = {98, 57, 58, 117, 261, 107, 100, 102, 251, 253, 255};
inline constexpr u16 RATING_TABLE_B[RATING_BATTING_KINDS] = {61, 99, 58, 117, 261, 107, 100, 102, 252, 254, 256};
// Fielding kinds 0-6, simulation kinds 0-8, coached attributes 0-2.
inline constexpr u16 RATING_FIELDING[7] = {119, 120, 122, 59, 121, 188, 123};
inline constexpr u16 RATING_SIM[9] = {86, 87, 257, 258, 259, 260, 105, 106, 152};
inline constexpr u16 RATING_COACHED[3] = {105, 106, 152};

// Caches the user's team's manager, pitching coach and batting coach.
void StatsDB_CacheUserCoaches();
// Drops the cached coaches (program start; tests).
void StatsDB_ClearUserCoaches();
// Batting rating 0-100 of a kind against right-handers (flag) or
// left-handers, optionally adjusted for condition and the user's coaching.
i32 StatsDB_GetAdjustedRating(const PlayerRecord* r, i32 kind, i32 vsRight, i32 condition, i32 coaching);
// The adjusted rating placed in the league's range of its record byte,
// 0.0-1.0; an empty range gives 1.0, or 0.0 below the minimum.
f32 StatsDB_GetNormalizedRating(const PlayerRecord* r, i32 kind, i32 vsRight, i32 condition, i32 coaching);
// League lowest and highest of every rated byte (tables A and B, fielding)
// over the current view; declared for the loader in statsdb_local.h too.
void StatsDB_ComputeRatingRanges();
// The range pseudo-records: byte b of the minimum / maximum record.
const PlayerRecord* StatsDB_GetRatingMinimum();
const PlayerRecord* StatsDB_GetRatingMaximum();
// Fielding byte of a kind 0-6, clamped to 0..100.
i32 StatsDB_GetBaseFieldingRating(const PlayerRecord* r, i32 kind);
// Fielding rating 0-100 at a position 0-9 with the position's proficiency.
i32 StatsDB_GetFieldingRating(const PlayerRecord* r, i32 kind, i32 position, i32 condition, i32 additive);
// Simulation rating 0-100 of a kind 0-8, scaled by factor^0.25.
i32 StatsDB_GetSimRating(const PlayerRecord* r, i32 kind, f32 factor);
// Coached attribute 0-100 of a kind 0-2.
i32 StatsDB_GetCoachAdjustedAttribute(const PlayerRecord* r, i32 kind);
// Injury-proneness byte of a kind 0-1 (signed).
i32 StatsDB_GetAttributeByKind(const PlayerRecord* r, i32 kind);
// Pitcher: 0 'S', 1 'L', 2 'M', 3 'U', 4 'C', -1 other; -1 for a non-pitcher.
i32 StatsDB_GetPitcherRoleIndex(const PlayerRecord* r);
// Pitch type byte of a slot 0-4; ...OfSlot answers -1 for other slots.
i32 StatsDB_GetPitchTypeInSlot(const PlayerRecord* r, i32 slot);
i32 StatsDB_GetPitchTypeOfSlot(const PlayerRecord* r, i32 slot);
// Attribute 0-4 of a pitch type, 0.0-1.0 (0.0 for a type not thrown).
f32 StatsDB_GetPitchAttribute(const PlayerRecord* r, i32 type, i32 attribute, i32 adjust);
f32 StatsDB_GetPitchAttributeBySlot(const PlayerRecord* r, i32 slot, i32 attribute, i32 adjust);
// Attribute 4 x 100, attribute 2 as it comes, others clamped to 0..1.
f32 StatsDB_GetPitchAttributeScaled(const PlayerRecord* r, i32 type, i32 attribute, i32 adjust);
// Stamina byte with the pitching coach's bonus; 0 for a non-pitcher.
i32 StatsDB_GetPitcherStamina(const PlayerRecord* r);
// Position 0-8 of the two-letter pitch code in FB SL CU CH SC KN SI SP CT;
// 9 for two zero bytes; 0 otherwise.
i32 StatsDB_GetSignaturePitchIndex(const PlayerRecord* r);
// Hitting zone 0-8 as an index 0-4 / a value -1.0 .. 1.0.
i32 StatsDB_GetZoneIndex(i32 side, const PlayerRecord* r, i32 zone, i32 flag);
f32 StatsDB_GetZoneValue(i32 side, const PlayerRecord* r, i32 zone);
// Energy: byte 262 as a fraction / percent; set from a fraction (0..100).
f32 StatsDB_GetEnergy(const PlayerRecord* r);
i32 StatsDB_GetEnergyPercent(const PlayerRecord* r);
void StatsDB_SetEnergy(PlayerRecord* r, f32 fraction);
// Energy regained over `days` days; count = games pitched on the first day.
void StatsDB_RecoverEnergy(PlayerRecord* r, i32 days, i32 count);
void StatsDB_RestoreFullEnergy(PlayerRecord* r);
