// The rating development steps: one outcome per step from the player's
// development category, a gain per rating from his archetype's (lo, hi)
// pair, and for growth a factor from his development points and his
// minor-league manager.
#include "franchise/staff.h"
#include "play/pitcher.h"
#include "roster/progress_local.h"
#include "roster/rating.h"

namespace {

// ---- Tables ----

// The percent widths of the six outcomes (poor, uniform, uniform + 1,
// high, high + 1, double) of development categories 1-12 (row 0 unused).
constexpr u8 kBands[13][6] = {
    {0, 0, 0, 0, 0, 0},       // 0
    {40, 42, 10, 4, 3, 1},    // 1
    {37, 41, 11, 5, 4, 2},    // 2
    {35, 39, 12, 6, 5, 3},    // 3
    {33, 37, 13, 7, 6, 4},    // 4
    {30, 36, 14, 8, 7, 5},    // 5
    {27, 35, 15, 9, 8, 6},    // 6
    {24, 34, 16, 10, 9, 7},   // 7
    {21, 33, 17, 11, 10, 8},  // 8
    {18, 32, 18, 12, 11, 9},  // 9
    {15, 31, 19, 13, 12, 10}, // 10
    {12, 28, 21, 15, 13, 11}, // 11
    {10, 25, 21, 18, 14, 12}, // 12
};
static_assert(sizeof(kBands) / sizeof(kBands[0]) == 13);

// The growth factor by development points / 1000 - 1 (within 0..10).
constexpr f32 kPointFactor[11] = {1.2f, 1.2f, 1.15f, 1.1f, 1.0f, 1.0f, 0.8f, 0.65f, 0.5f, 0.25f, 0.0f};
static_assert(sizeof(kPointFactor) / sizeof(kPointFactor[0]) == 11);

constexpr i32 kArchetypes = 31;

// One hitter gain table: the rating(s) it moves and (lo, hi) by archetype.
struct HitterGainTable {
  u16 offset[2];  // the second 0 when the table moves one rating
  i8 lo[kArchetypes];
  i8 hi[kArchetypes];
};
#define ALL31(v) {v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v}
#define HIT_LO {1, 2, 1, 2, 1, 2, 0, 2, 1, 1, 2, 1, 2, 0, 1, 2, 1, 2, 1, 1, 2, 0, 2, 1, 2, 2, 1, 1, 0, 0, 0}
#define HIT_HI {4, 5, 4, 5, 3, 4, 3, 5, 4, 4, 5, 4, 5, 3, 4, 5, 3, 5, 4, 3, 4, 3, 4, 4, 5, 5, 3, 4, 1, 1, 1}
constexpr HitterGainTable kHitterGains[13] = {
    {{PR_FIELD_RATING_3, 0}, ALL31(-1), ALL31(2)},  // H0: 59
    {{PR_FIELD_RATING_5, 0},                        // H1: 188
     ALL31(0),
     {3, 1, 2, 1, 2, 2, 3, 2, 2, 2, 2, 3, 2, 3, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2}},
    {{PR_FIELD_RATING_6, 0},  // H2: 123
     ALL31(0),
     {2, 1, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {{PR_FIELD_RATING_2, 0},  // H3: 122
     ALL31(0),
     {2, 1, 2, 1, 2, 2, 3, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 3, 2, 2, 3, 3, 2, 2, 2, 3, 2, 2, 2, 2}},
    {{PR_CONTACT_VS_L, PR_CONTACT_VS_R},  // H4: 98 and 61, one gain
     {1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 1, 2, 2, 1, 2, 1, 1, 1, 1, 2, 2, 2, 1, 2, 1, 1, 1, 2, 0, 0, 0},
     {4, 4, 4, 4, 5, 4, 3, 4, 5, 4, 4, 5, 4, 3, 5, 4, 4, 4, 5, 5, 4, 5, 3, 4, 4, 4, 5, 4, 2, 2, 2}},
    {{PR_BAT_RATING_6, 0}, ALL31(0), ALL31(1)},  // H5: 100
    {{PR_BAT_8_VS_L, 0}, HIT_LO, HIT_HI},        // H6: 251
    {{PR_BAT_8_VS_R, 0}, HIT_LO, HIT_HI},        // H7: 252
    {{PR_BAT_9_VS_L, 0}, ALL31(0), ALL31(1)},    // H8: 253
    {{PR_BAT_9_VS_R, 0}, ALL31(0), ALL31(1)},    // H9: 254
    {{PR_BAT_10_VS_L, 0}, HIT_LO, HIT_HI},       // H10: 255
    {{PR_BAT_10_VS_R, 0}, HIT_LO, HIT_HI},       // H11: 256
    {{PR_FIELD_RATING_1, 0}, ALL31(0), ALL31(1)},  // H12: 120
};
#undef ALL31
#undef HIT_LO
#undef HIT_HI
static_assert(sizeof(kHitterGains) / sizeof(kHitterGains[0]) == 13);

// The pitcher gain tables P0-P9, (lo, hi) for archetypes 28, 29, 30.
enum PitcherGain : i32 { PG_SPEED, PG_SPEED_LAST, PG_MOVE, PG_MOVE_LAST, PG_CONTROL, PG_STAMINA, PG_257, PG_258, PG_259, PG_260, PG_COUNT };
struct PitcherGainRow {
  i8 lo[3], hi[3];
};
constexpr PitcherGainRow kPitcherGains[PG_COUNT] = {
    {{0, 0, 0}, {1, 1, 1}},     // P0: speed of slots 0-3
    {{0, 0, 0}, {0, 0, 0}},     // P1: speed of slot 4
    {{0, 0, 0}, {4, 3, 3}},     // P2: movement of slots 0-3
    {{0, 0, 0}, {2, 4, 3}},     // P3: movement of slot 4
    {{-1, -1, -1}, {3, 5, 4}},  // P4: control of every slot
    {{-1, -1, -1}, {1, 1, 1}},  // P5: stamina
    {{0, 0, 0}, {1, 1, 1}},     // P6: 257
    {{0, 0, 0}, {1, 1, 1}},     // P7: 258
    {{0, 0, 0}, {1, 1, 1}},     // P8: 259
    {{0, 0, 0}, {1, 1, 1}},     // P9: 260
};
static_assert(sizeof(kPitcherGains) / sizeof(kPitcherGains[0]) == PG_COUNT);

// The whole-number ranges outside the outcomes, in the order they are
// drawn: 328, 329, 86, 87.
struct PitcherRange {
  u16 offset;
  i8 lo[3], hi[3];
};
constexpr PitcherRange kPitcherRanges[4] = {
    {PR_PITCH_RATING_6, {0, 0, 0}, {2, 3, 2}},     // 328
    {PR_PITCH_RATING_7, {0, 0, 0}, {2, 1, 2}},     // 329
    {PR_PITCH_RATING_0, {-1, -1, -1}, {3, 3, 3}},  // 86
    {PR_PITCH_RATING_1, {-1, -1, -1}, {3, 3, 3}},  // 87
};
static_assert(sizeof(kPitcherRanges) / sizeof(kPitcherRanges[0]) == 4);

i32 B(const PlayerRecord* p, u32 at) { return PR_GetI8(p, at); }

// A step's outcome for p = 1..100: 0 poor ... 5 double.
i32 OutcomeOf(i32 category, i32 p) {
  i32 sum = 0;
  for (i32 k = 0; k < 5; ++k) {
    sum += kBands[category][k];
    if (p <= sum) return k;
  }
  return 5;
}

// The gain of one rating for the step's outcome; uniform outcomes take a
// draw of their own.
f32 GainOf(i32 steps, i32 outcome, i32 lo, i32 hi, PlayerGenDraws& draws) {
  const f32 n = static_cast<f32>(steps);
  if (steps == 0) return 0.0f;
  if (steps > 0 && outcome == 0) return n * static_cast<f32>(lo);
  if (steps < 0 || outcome <= 2) {
    const f32 gain = n * PlayerGen_UniformFloatOf(static_cast<f32>(lo), static_cast<f32>(hi), draws.Next());
    return outcome == 2 && steps > 0 ? gain + 1.0f : gain;
  }
  if (outcome == 3) return n * static_cast<f32>(hi);
  if (outcome == 4) return n * static_cast<f32>(hi) + 1.0f;
  return 2.0f * n * static_cast<f32>(hi);
}

// old + gain x factor in single precision, truncated.
i32 Moved(i32 old, f32 gain, f32 factor) { return static_cast<i32>(static_cast<f32>(old) + gain * factor); }

}  // namespace

i32 Progress_CategoryOf(const PlayerRecord* player) { return PlayerGen_Clamp(B(player, PR_DEVELOPMENT_GRADE), 1, 12); }

i32 Progress_HitterArchetypeOf(const PlayerRecord* player) {
  const i32 archetype = B(player, PR_ARCHETYPE);
  if (archetype >= 0 && archetype < kArchetypes) return archetype;
  // The position's most common archetype (a position outside 1..9 reads
  // the nearest).
  const ArchetypeThresholds& t = PLAYERGEN_THRESHOLDS[PlayerGen_Clamp(B(player, PR_POSITION), 1, 9)];
  i32 best = t.first, bestShare = -1, from = 1;
  for (i32 k = 0; k < t.count; ++k) {
    const i32 to = k + 1 < t.count ? t.bound[k] : 101;
    if (to - from > bestShare) {
      bestShare = to - from;
      best = t.first + k;
    }
    from = to;
  }
  return best;
}

i32 Progress_PitcherArchetypeOf(const PlayerRecord* player) {
  const i32 archetype = B(player, PR_ARCHETYPE);
  return archetype >= PLAYERGEN_FIRST_PITCHER_ARCHETYPE && archetype < kArchetypes ? archetype : kArchetypes - 1;
}

f32 Progress_GrowthFactor(const PlayerRecord* player, i32 steps) {
  if (steps <= 0) return 1.0f;
  f32 f = kPointFactor[PlayerGen_Clamp(PR_GetI16(player, PR_DEVELOPMENT_POINTS) / 1000 - 1, 0, 10)];
  if (Staff_IsCoachingEnabled() && B(player, PR_MAJOR_ROSTER) <= 0) {
    if (const u8* coach = Staff_GetTeamCoach(B(player, PR_TEAM), STAFF_MINOR_MANAGER)) {
      const f32 c = static_cast<f32>(static_cast<i8>(coach[COACH_MINOR_LEAGUE_EFFECT]));
      f = f + (-c / 400.0f + c / 200.0f * static_cast<f32>(Progress_CategoryOf(player)) / 12.0f);
      f = f < 0.0f ? 0.0f : f > 2.0f ? 2.0f : f;
    }
  }
  return f;
}

void Progress_HitterStepWith(PlayerRecord* p, i32 steps, PlayerGenDraws& draws) {
  const f32 factor = Progress_GrowthFactor(p, steps);
  const i32 outcome = OutcomeOf(Progress_CategoryOf(p), draws.Percent());
  const i32 a = Progress_HitterArchetypeOf(p);
  f32 gains[13];
  for (i32 t = 0; t < 13; ++t) gains[t] = GainOf(steps, outcome, kHitterGains[t].lo[a], kHitterGains[t].hi[a], draws);
  for (i32 t = 0; t < 13; ++t)
    for (u16 at : kHitterGains[t].offset)
      if (at) PR_SetI8(p, at, PlayerGen_ClampRating(Moved(B(p, at), gains[t], factor)));
  if (!PR_IsPitcher(p)) PR_SetI8(p, PR_OVERALL, Rating_HitterOverall(p));
}

void Progress_PitcherStepWith(PlayerRecord* p, i32 steps, PlayerGenDraws& draws) {
  if (!PR_IsPitcher(p)) return;
  const f32 factor = Progress_GrowthFactor(p, steps);
  const i32 outcome = OutcomeOf(Progress_CategoryOf(p), draws.Percent());
  const i32 a = Progress_PitcherArchetypeOf(p) - PLAYERGEN_FIRST_PITCHER_ARCHETYPE;
  f32 gains[PG_COUNT];
  for (i32 t = 0; t < PG_COUNT; ++t) gains[t] = GainOf(steps, outcome, kPitcherGains[t].lo[a], kPitcherGains[t].hi[a], draws);
  PR_SetI8(p, PR_STAMINA, PlayerGen_Clamp(Moved(B(p, PR_STAMINA), gains[PG_STAMINA], 1.0f), 30, 127));
  for (i32 k = 0; k < 5; ++k) {
    const auto& slot = PLAYER_PITCH_SLOTS[k];
    const i32 type = B(p, slot[PSF_TYPE]);
    if (type < 0 || type >= PLAYERGEN_PITCH_TYPES) continue;  // empty, or not a pitch
    f32 lo = 0.0f, hi = 0.0f;
    Pitcher_GetPitchSpeedRange(type, &lo, &hi);
    const f32 speedGain = gains[k < 4 ? PG_SPEED : PG_SPEED_LAST];
    const f32 moveGain = gains[k < 4 ? PG_MOVE : PG_MOVE_LAST];
    PR_SetI8(p, slot[PSF_SPEED],
             PlayerGen_Clamp(Moved(B(p, slot[PSF_SPEED]), speedGain, factor), static_cast<i32>(lo), static_cast<i32>(hi)));
    PR_SetI8(p, slot[PSF_MOVEMENT], PlayerGen_ClampRating(Moved(B(p, slot[PSF_MOVEMENT]), moveGain, factor)));
    PR_SetI8(p, slot[PSF_CONTROL], PlayerGen_ClampRating(Moved(B(p, slot[PSF_CONTROL]), gains[PG_CONTROL], factor)));
  }
  const u16 mains[4] = {PR_PITCH_RATING_2, PR_PITCH_RATING_3, PR_PITCH_RATING_4, PR_PITCH_RATING_5};
  for (i32 k = 0; k < 4; ++k)
    PR_SetI8(p, mains[k], PlayerGen_ClampRating(Moved(B(p, mains[k]), gains[PG_257 + k], 1.0f)));
  for (const PitcherRange& range : kPitcherRanges) {
    const i32 span = range.hi[a] - range.lo[a] + 1;
    PR_SetI8(p, range.offset, PlayerGen_ClampRating(B(p, range.offset) + steps * (range.lo[a] + draws.Next() % span)));
  }
  PlayerGen_DerivePitcherFields(p);
  PR_SetI8(p, PR_OVERALL, Rating_PitcherOverall(p));
}

void Progress_HitterDevelopmentStep(PlayerRecord* player, i32 steps) {
  PlayerGenDraws draws;
  Progress_HitterStepWith(player, steps, draws);
}

void Progress_PitcherDevelopmentStep(PlayerRecord* player, i32 steps) {
  PlayerGenDraws draws;
  Progress_PitcherStepWith(player, steps, draws);
}
