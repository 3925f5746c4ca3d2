/*
 * Reads signed rating bytes from a player record, adjusts them for energy, confidence and coaches,
 * and in most cases limits the result to a fixed range. The header's tables map a rating kind to a
 * byte offset, and the same offset finds that rating in the player's record and in the two league
 * range records. Two pieces of shared state must be filled first: without the cached coaches the
 * coach bonuses stay off, and without the computed ranges a normalised rating has nothing to be
 * placed in. The energy functions at the end write to the caller's record; the rating functions
 * leave it alone.
 */
#include "league/ratings.h"

#include <cmath>

#include "franchise/staff.h"
#include "frontend/pregame.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/neighbours.h"
#include "league/statsdb_local.h"

namespace {

// The user's coaches (host pointers into the coach table): filled by
// StatsDB_CacheUserCoaches, dropped by StatsDB_ClearUserCoaches; never saved.
struct CoachCache {
  // A null pointer switches the bonuses that depend on it off. The pitching and batting bonuses
  // need the manager as well.
  const u8* manager;
  const u8* pitching;
  const u8* batting;
};
CoachCache sCoaches = {};

// League lowest and highest values of the rated bytes: rebuilt by
// StatsDB_ComputeRatingRanges after every load; never saved.
PlayerRecord sMinimum = {};
// Kept in player record form so that a rating's own offset finds its limits. Before the first
// computation both are zero, which the normalised rating treats as an empty range.
PlayerRecord sMaximum = {};

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }
i32 Clamp100(i32 v) { return v < 0 ? 0 : v > 100 ? 100 : v; }
// Drops the fraction towards zero: 66.5 gives 66. Converting NaN or a value outside the i32 range
// is undefined, so callers with an unbounded input must limit it first.
i32 Trunc(f32 v) { return static_cast<i32>(v); }

bool OnUserTeam(const PlayerRecord* r) { return B(r, PR_TEAM) == Franchise_GetUserTeam(); }
bool CoachingOn() { return Franchise_IsActive() && Staff_IsCoachingEnabled(); }

// The confidence option of the game's settings, in force while a played
// game's box score is active.
bool ConfidenceApplies() {
  const u8* pregame = Pregame_GetSettings();
  return pregame && ReadLE32(pregame + PREGAME_OFFSET_CONFIDENCE) != 0 && GStats_IsActive();
}
// Confidence 100 gives 1.15, 0 gives 1.0 and -100 gives 0.85. A rating of 60 at confidence 50
// becomes 60 x 1.075 = 64.5, stored as 64.
f32 ConfidenceFactor(const PlayerRecord* r) { return 1.0f + 0.15f * static_cast<f32>(B(r, PR_CONFIDENCE)) / 100.0f; }

// Indexes the tables unchecked, so the caller must have tested the kind. Kinds 2 to 7 have the
// same byte in both tables; the side matters for the others.
i32 BattingByte(i32 kind, i32 vsRight) {
  if (kind == 1) kind = 10;
  return vsRight ? RATING_TABLE_B[kind] : RATING_TABLE_A[kind];
}

// Zone tables 1 and 2: the record byte of zones 0-8.
constexpr u16 ZONE_TABLE_1[9] = {108, 109, 110, 111, 112, 113, 115, 116, 114};
// Table 1 with the first and last entry of each row of three swapped, a left-right mirror.
constexpr u16 ZONE_TABLE_2[9] = {110, 109, 108, 113, 112, 111, 114, 116, 115};

// The position of a pair here is the index handed to callers, so the order must not change.
constexpr char SIGNATURE_CODES[9][2] = {{'F', 'B'}, {'S', 'L'}, {'C', 'U'}, {'C', 'H'}, {'S', 'C'},
                                        {'K', 'N'}, {'S', 'I'}, {'S', 'P'}, {'C', 'T'}};

}  // namespace

// Takes a snapshot: after a change of the user's team or its staff, the ratings go on using the
// old pointers until this runs again.
void StatsDB_CacheUserCoaches() {
  const i32 team = Franchise_GetUserTeam();
  sCoaches.manager = Staff_GetTeamCoach(team, STAFF_MANAGER);
  sCoaches.pitching = Staff_GetTeamCoach(team, STAFF_PITCHING_COACH);
  sCoaches.batting = Staff_GetTeamCoach(team, STAFF_BATTING_COACH);
}

void StatsDB_ClearUserCoaches() { sCoaches = {}; }

// Condition is applied first, then coaching, then the clamp, so coach bonuses are not reduced by
// low energy. Each step truncates to a whole number before the next one.
i32 StatsDB_GetAdjustedRating(const PlayerRecord* r, i32 kind, i32 vsRight, i32 condition, i32 coaching) {
  if (kind < 0 || kind >= RATING_BATTING_KINDS) return 0;
  // From here on a test for kind 10 covers kind 1 too.
  if (kind == 1) kind = 10;
  i32 v = B(r, static_cast<u32>(BattingByte(kind, vsRight)));
  if (condition) {
    const i32 energy = B(r, PR_ENERGY);
    // The factor runs from 0.8 at energy 0 to 1.05 at energy 100 and is neutral at 80. A rating of
    // 70 at energy 60 is scaled by 0.95 to 66.5 and becomes 66.
    if (kind == 0 || kind == 2 || kind == 7 || kind == 10)
      v = Trunc(static_cast<f32>(v) * (0.8f + static_cast<f32>(energy) / 400.0f));
    if (ConfidenceApplies() && (kind == 0 || kind == 4 || kind == 8 || kind == 9 || kind == 10))
      v = Trunc(static_cast<f32>(v) * ConfidenceFactor(r));
  }
  // Both coaches must be cached even for kinds 2 to 4, which use the manager alone.
  if (coaching && CoachingOn() && sCoaches.manager && sCoaches.batting && OnUserTeam(r)) {
    const f32 factor = Staff_GetManagerEffectFactor(sCoaches.manager);
    if (kind == 0 || kind == 8) v += Trunc(static_cast<f32>(Staff_GetBattingCoachBonusA(sCoaches.batting)) * factor);
    // Kind 8 collects this bonus on top of the previous one. Each product is truncated by itself,
    // so two of 1.6 add 2, not 3.
    if (kind == 8 || kind == 10)
      v += Trunc(static_cast<f32>(Staff_GetBattingCoachBonusB(sCoaches.batting)) * factor);
    if (kind == 5) v += Trunc(static_cast<f32>(Staff_GetBattingCoachBonusC(sCoaches.batting)) * factor);
    if (kind == 2 || kind == 3 || kind == 4) v += Staff_GetManagerBonusA(sCoaches.manager);
  }
  return Clamp100(v);
}

f32 StatsDB_GetNormalizedRating(const PlayerRecord* r, i32 kind, i32 vsRight, i32 condition, i32 coaching) {
  // Must come before BattingByte, which does not check its index.
  if (kind < 0 || kind >= RATING_BATTING_KINDS) return 0.0f;
  const u32 at = static_cast<u32>(BattingByte(kind, vsRight));
  const i32 rating = StatsDB_GetAdjustedRating(r, kind, vsRight, condition, coaching);
  const i32 lo = B(&sMinimum, at), hi = B(&sMaximum, at);
  // No spread (one rating in the league, or no players): nothing to place
  // the rating in.
  if (hi <= lo) return rating < lo ? 0.0f : 1.0f;
  // The limits come from raw bytes while the rating is adjusted, so it can fall outside them;
  // hence the clamp. With a range of 40 to 90, a rating of 65 gives 0.5 and a boosted 95 gives
  // 1.0.
  const f32 v = static_cast<f32>(rating - lo) / static_cast<f32>(hi - lo);
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

void StatsDB_ComputeRatingRanges() {
  // Some offsets stand in both tables and are visited twice, which does no harm to a minimum or
  // maximum.
  auto each = [](auto fn) {
    for (i32 k = 0; k < RATING_BATTING_KINDS; ++k) {
      fn(RATING_TABLE_A[k]);
      fn(RATING_TABLE_B[k]);
    }
    for (u16 at : RATING_FIELDING) fn(at);
  };
  // The limits start inverted so that the first player's ratings replace them. This happens before
  // the view is checked, so a missing view leaves an empty range and not the previous league's.
  each([](u16 at) {
    PR_SetI8(&sMinimum, at, 100);
    PR_SetI8(&sMaximum, at, 0);
  });
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->header) return;
  const u32 count = StatsDB_GetViewCount(v);
  // The last slot is included, and a null first slot ends the loop at once.
  for (const StatsSlot* s = v->first; s && s <= v->last; ++s) {
    // A slot holds a record index; one beyond the view's count has no record to read.
    if (*s >= count) continue;
    const PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
    each([r](u16 at) {
      const i32 b = B(r, at);
      if (b < B(&sMinimum, at)) PR_SetI8(&sMinimum, at, b);
      if (b > B(&sMaximum, at)) PR_SetI8(&sMaximum, at, b);
    });
  }
}

const PlayerRecord* StatsDB_GetRatingMinimum() { return &sMinimum; }
const PlayerRecord* StatsDB_GetRatingMaximum() { return &sMaximum; }

i32 StatsDB_GetBaseFieldingRating(const PlayerRecord* r, i32 kind) {
  if (kind < 0 || kind > 6) return 0;
  return Clamp100(B(r, RATING_FIELDING[kind]));
}

i32 StatsDB_GetFieldingRating(const PlayerRecord* r, i32 kind, i32 position, i32 condition, i32 additive) {
  // Positions 2 to 9 have a proficiency byte each, starting with position 2. Other positions count
  // as fully proficient.
  const f32 p = (position >= 2 && position <= 9)
                    ? static_cast<f32>(B(r, PR_PROFICIENCY + static_cast<u32>(position - 2))) / 100.0f
                    : 1.0f;
  i32 v = StatsDB_GetBaseFieldingRating(r, kind);
  if (condition) {
    f32 factor = 0.75f + 0.25f * static_cast<f32>(B(r, PR_ENERGY)) / 100.0f;
    if (ConfidenceApplies()) factor *= ConfidenceFactor(r);
    v = Trunc(static_cast<f32>(v) * factor);
  }
  if (CoachingOn() && sCoaches.manager && (kind == 1 || kind == 2 || kind == 3))
    v += Staff_GetManagerBonusB(sCoaches.manager);
  // Additive mode subtracts the missing proficiency, the other mode multiplies by it: rating 80 at
  // proficiency 90 gives about 0.70 or 0.72.
  const f32 x = additive ? static_cast<f32>(v) / 100.0f - 1.0f + p : static_cast<f32>(v) / 100.0f * p;
  if (x > 1.0f) return 100;
  if (x < 0.0f) return 0;
  return Trunc(100.0f * x);
}

i32 StatsDB_GetSimRating(const PlayerRecord* r, i32 kind, f32 factor) {
  if (kind < 0 || kind > 8) return 0;
  i32 v = B(r, RATING_SIM[kind]);
  if ((kind == 0 || kind == 1) && Staff_IsCoachingEnabled() && sCoaches.manager && sCoaches.pitching && OnUserTeam(r))
    v += Trunc(static_cast<f32>(Staff_GetPitchingCoachBonusC(sCoaches.pitching)) *
               Staff_GetManagerEffectFactor(sCoaches.manager));
  // A negative factor has no fourth root; it scales to nothing.
  const f32 scale = factor > 0.0f ? std::pow(factor, 0.25f) : 0.0f;
  // The fourth root softens the factor: 16 doubles a rating and 1/16 halves it, so 40 becomes 80
  // or 20.
  const f32 scaled = static_cast<f32>(v) * scale;
  // Written as a negated test so that NaN, as from a zero rating times an infinite scale, also
  // gives 0 and never reaches the conversion.
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 100.0f ? 100 : Trunc(scaled);
}

i32 StatsDB_GetCoachAdjustedAttribute(const PlayerRecord* r, i32 kind) {
  if (kind < 0 || kind > 2) return 0;
  i32 v = B(r, RATING_COACHED[kind]);
  if (CoachingOn() && sCoaches.manager && sCoaches.batting && OnUserTeam(r)) {
    const i32 a = Staff_GetBattingCoachBonusA(sCoaches.batting);
    const i32 b = Staff_GetBattingCoachBonusB(sCoaches.batting);
    const i32 c = Staff_GetBattingCoachBonusC(sCoaches.batting);
    // Kind 0 moves against kinds 1 and 2, which get half the bonuses with opposite signs. With a =
    // 6, b = 2 and c = 4, kind 0 changes by -8 and the others by +4.
    v += kind == 0 ? -a + b - c : a / 2 - b / 2 + c / 2;
  }
  return Clamp100(v);
}

i32 StatsDB_GetAttributeByKind(const PlayerRecord* r, i32 kind) {
  return kind == 0 ? B(r, PR_INJURY_PRONE_0) : kind == 1 ? B(r, PR_INJURY_PRONE_1) : 0;
}

i32 StatsDB_GetPitcherRoleIndex(const PlayerRecord* r) {
  if (!PR_IsPitcher(r)) return -1;
  switch (PR_GetChar(r, PR_STAFF_ROLE)) {
    case 'S': return 0;
    case 'L': return 1;
    case 'M': return 2;
    case 'U': return 3;
    case 'C': return 4;
    default: return -1;
  }
}

i32 StatsDB_GetPitchTypeInSlot(const PlayerRecord* r, i32 slot) { return StatsDB_GetPitchTypeOfSlot(r, slot); }

i32 StatsDB_GetPitchTypeOfSlot(const PlayerRecord* r, i32 slot) {
  return slot >= 0 && slot < 5 ? B(r, PLAYER_PITCH_SLOTS[slot][0]) : -1;
}

f32 StatsDB_GetPitchAttribute(const PlayerRecord* r, i32 type, i32 attribute, i32 adjust) {
  if (attribute < 0 || attribute > 4) return 0.0f;
  i32 v = 0;
  if (PR_IsPitcher(r)) {
    for (i32 s = 0; s < 5; ++s) {
      // The stored byte is signed, so the wanted type is narrowed the same way before comparing.
      // The first matching slot wins.
      if (B(r, PLAYER_PITCH_SLOTS[s][0]) != static_cast<i8>(type)) continue;
      v = B(r, PLAYER_PITCH_SLOTS[s][attribute]);
      break;
    }
  } else if (type == 0) {
    // A non-pitcher has type 0 alone, with fixed values in place of his record's slots.
    v = attribute == 4 ? 70 : 20;
  }
  if (adjust) {
    // The test for at least 1 keeps a bonus from giving value to a pitch that is not thrown.
    if (CoachingOn() && sCoaches.pitching && sCoaches.manager && OnUserTeam(r) && v >= 1) {
      const f32 factor = Staff_GetManagerEffectFactor(sCoaches.manager);
      if (attribute == 4) v += Trunc(static_cast<f32>(Staff_GetPitchingCoachBonusA(sCoaches.pitching)) * factor);
      if (attribute == 1) v += Trunc(static_cast<f32>(Staff_GetPitchingCoachBonusB(sCoaches.pitching)) * factor);
    }
    if (ConfidenceApplies() && (attribute == 1 || attribute == 3)) v = Trunc(static_cast<f32>(v) * ConfidenceFactor(r));
  }
  return static_cast<f32>(Clamp100(v)) / 100.0f;
}

f32 StatsDB_GetPitchAttributeBySlot(const PlayerRecord* r, i32 slot, i32 attribute, i32 adjust) {
  return StatsDB_GetPitchAttribute(r, StatsDB_GetPitchTypeOfSlot(r, slot), attribute, adjust);
}

f32 StatsDB_GetPitchAttributeScaled(const PlayerRecord* r, i32 type, i32 attribute, i32 adjust) {
  const f32 v = StatsDB_GetPitchAttribute(r, type, attribute, adjust);
  if (attribute == 4) return 100.0f * v;
  if (attribute == 2) return v;
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

i32 StatsDB_GetPitcherStamina(const PlayerRecord* r) {
  if (!PR_IsPitcher(r)) return 0;
  i32 v = B(r, PR_STAMINA);
  if (CoachingOn() && sCoaches.pitching && sCoaches.manager)
    v += Trunc(static_cast<f32>(Staff_GetPitchingCoachBonusD(sCoaches.pitching)) *
               Staff_GetManagerEffectFactor(sCoaches.manager));
  return v;
}

i32 StatsDB_GetSignaturePitchIndex(const PlayerRecord* r) {
  const char a = PR_GetChar(r, PR_SIGNATURE_PITCH), b = PR_GetChar(r, PR_SIGNATURE_PITCH + 1);
  for (i32 i = 0; i < 9; ++i)
    if (SIGNATURE_CODES[i][0] == a && SIGNATURE_CODES[i][1] == b) return i;
  return a == 0 && b == 0 ? 9 : 0;
}

i32 StatsDB_GetZoneIndex(i32 side, const PlayerRecord* r, i32 zone, i32 flag) {
  if (zone < 0 || zone > 8) return 2;
  const bool left = Lineup_IsLeftHanded(side, 1, r) != 0;
  // A set flag swaps the two tables for either hand.
  const u16 at = left != (flag != 0) ? ZONE_TABLE_2[zone] : ZONE_TABLE_1[zone];
  const i32 v = B(r, at);
  // The byte is limited to -2..2 and shifted to 0..4, so 2 is neutral, the same answer an invalid
  // zone gets.
  return (v < -2 ? -2 : v > 2 ? 2 : v) + 2;
}

f32 StatsDB_GetZoneValue(i32 side, const PlayerRecord* r, i32 zone) {
  return static_cast<f32>(StatsDB_GetZoneIndex(side, r, zone, 0) - 2) * 0.5f;
}

f32 StatsDB_GetEnergy(const PlayerRecord* r) { return 0.01f * static_cast<f32>(B(r, PR_ENERGY)); }
i32 StatsDB_GetEnergyPercent(const PlayerRecord* r) { return B(r, PR_ENERGY); }

void StatsDB_SetEnergy(PlayerRecord* r, f32 fraction) {
  // Limited before the conversion so that any fraction (or NaN) stores a
  // percent 0-100.
  const f32 v = 100.0f * fraction;
  PR_SetI8(r, PR_ENERGY, v >= 100.0f ? 100 : v > 0.0f ? Trunc(v) : 0);
}

// The first day with a nonzero count earns a fixed gain or nothing; other days earn 2040 /
// stamina, so lower stamina recovers faster. Energy 20, stamina 68, two days and count 10 give 20
// + 15 + 30 = 65.
void StatsDB_RecoverEnergy(PlayerRecord* r, i32 days, i32 count) {
  const i32 stamina = B(r, PR_STAMINA);
  f32 gain = 0.0f;
  // Energy is limited to 1.0, so the walk may stop once two full bars are
  // gained.
  for (i32 d = 0; d < days && gain < 200.0f; ++d) {
    if (d == 0 && count != 0) {
      if (count >= 1 && count <= 20) gain += 15.0f;
      else if (count >= 21 && count <= 50) gain += 10.0f;
    } else if (stamina > 0) {
      // A record without stamina regains nothing on rest days.
      gain += 2040.0f / static_cast<f32>(stamina);
    }
  }
  // Added in percent: going through the 0.01 fraction and back would lose
  // a point to rounding (30 % reads back as 29.99...).
  const f32 percent = static_cast<f32>(B(r, PR_ENERGY)) + gain;
  // The fraction is dropped once, after all days are summed: at stamina 80 two rest days add 51,
  // not twice 25.
  PR_SetI8(r, PR_ENERGY, percent >= 100.0f ? 100 : percent > 0.0f ? Trunc(percent) : 0);
}

void StatsDB_RestoreFullEnergy(PlayerRecord* r) { StatsDB_SetEnergy(r, 1.0f); }
