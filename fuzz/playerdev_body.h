// One record from outside through a player's development, shared by the
// fuzz target playerdev and the roster tests that replay its corpus: the
// bytes (repeated to 332) as a player, through the yearly development,
// both agings, the projection (-3..3 years), the potential, the overall,
// the scouted category and a regeneration. Returns 0 when every rating the
// steps write lies within its clamp, else the offset of the first that
// does not (a positive number).
#pragma once

#include <cstddef>
#include <initializer_list>

#include "base/rand.h"
#include "league/playerrecord.h"
#include "play/pitcher.h"
#include "roster/playergen.h"
#include "roster/playergen_data.h"
#include "roster/progress.h"
#include "roster/rating.h"

// The aged ratings, the overall, stamina, pitch speeds and controls (what
// a year always writes); with `developed`, also the ratings of the
// development steps (what a regeneration always writes).
inline int PlayerDev_OutOfClamp(const PlayerRecord* r, bool developed) {
  static const u16 kAged[] = {PR_BAT_RATING_2,   PR_BAT_RATING_4,   PR_INJURY_PRONE_0, PR_INJURY_PRONE_1,
                              PR_FIELD_RATING_6, PR_FIELD_RATING_2, PR_RATING_307,     PR_RATING_306,
                              PR_STEAL_AGGRESSION, PR_OVERALL};
  static const u16 kDeveloped[] = {PR_FIELD_RATING_3, PR_FIELD_RATING_5, PR_CONTACT_VS_L, PR_CONTACT_VS_R,
                                   PR_BAT_RATING_6,   PR_BAT_8_VS_L,     PR_BAT_8_VS_R,   PR_BAT_9_VS_L,
                                   PR_BAT_9_VS_R,     PR_BAT_10_VS_L,    PR_BAT_10_VS_R,  PR_FIELD_RATING_1};
  for (u16 at : kAged) {
    const i32 v = PR_GetI8(r, at);
    if (v < 0 || v > 100) return at;
  }
  for (u16 at : kDeveloped) {
    const i32 v = PR_GetI8(r, at);
    if (developed && (v < 0 || v > 100)) return at;
  }
  const i32 stamina = PR_GetI8(r, PR_STAMINA);
  if (stamina < 30 || stamina > 127) return PR_STAMINA;
  // Controls within 0..100; speeds within 0..100, or up to the top of
  // their type's range where that lies higher (a fastball's).
  for (const auto& slot : PLAYER_PITCH_SLOTS) {
    const i32 control = PR_GetI8(r, slot[PSF_CONTROL]);
    if (control < 0 || control > 100) return slot[PSF_CONTROL];
    const i32 type = PR_GetI8(r, slot[PSF_TYPE]);
    f32 lo = 0.0f, hi = 100.0f;
    if (type >= 0 && type < PLAYERGEN_PITCH_TYPES) Pitcher_GetPitchSpeedRange(type, &lo, &hi);
    const i32 speed = PR_GetI8(r, slot[PSF_SPEED]);
    if (speed < 0 || speed > (hi > 100.0f ? static_cast<i32>(hi) : 100)) return slot[PSF_SPEED];
  }
  return 0;
}

inline int PlayerDev_FuzzOne(const u8* data, size_t size) {
  if (size == 0) return 0;
  PlayerRecord r;
  for (u32 k = 0; k < PLAYER_RECORD_SIZE; ++k) r.bytes[k] = data[k % size];
  // No history area is loaded: the regeneration clears the chain head alone.
  Rand_Seed(&gRandSecond, static_cast<u32>(size));
  Progress_YearlyRatingChanges(&r);
  Progress_AgePhysicalRatings(&r);
  Progress_AgePitcherRatings(&r, 0);
  Progress_AgePitcherRatings(&r, 1);
  for (i32 years = -3; years <= 3; ++years) {
    const i32 overall = Progress_ProjectOverall(&r, years);
    if (overall < 0 || overall > 100) return PR_POTENTIAL;
  }
  Progress_ComputePotential(&r);
  Rating_RecomputeOverall(&r);
  const i32 category = Progress_GetScoutedCategory(&r);
  if (category < 1 || category > 12) return PR_DEVELOPMENT_GRADE;
  Progress_InjuryDevelopmentLoss(&r);
  if (const int bad = PlayerDev_OutOfClamp(&r, false)) return bad;
  PlayerRecord young = r;
  PlayerGen_NewPlayer(&young, static_cast<int>(size & 1), 0);
  const i32 position = PR_GetI8(&young, PR_POSITION);
  const bool generated = position >= 1 && position <= 9;
  if (generated) {
    const i32 age = PR_GetI8(&young, PR_AGE);
    if (age < 18 || age > 23) return PR_AGE;
  }
  Progress_AgePhysicalRatings(&young);
  Progress_AgePitcherRatings(&young, 0);
  Progress_YearlyRatingChanges(&young);
  Rating_RecomputeOverall(&young);
  return PlayerDev_OutOfClamp(&young, generated);
}
