// Spoken names of the players on the field, and the situation questions
// the line selectors share.
#include "commentary/names.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "commentary/commentary.h"
#include "commentary/speech.h"
#include "frontend/pregame.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/onfield.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "season/season_settings.h"

namespace {

constexpr i16 kUse16Excluded = 1644;
constexpr i16 kUse17Excluded = 1645;

// The clips that may serve name use 8, in their stored order; the data
// set gives the first six and the last five.
i16 sNameUse8[] = {5201, 5063, 5206, 8688, 5162, 5027, 8675, 8668, 8680, 8683, 5002};
// The list is stored unsorted, but the binary search needs order, so the first lookup sorts it in
// place and sets this flag.
bool sNameUse8Sorted = false;

// Not owned. In this file it is only compared and handed out, never followed.
const Player* sLastNamed = nullptr;
i32 sOccasion = 0;

// First, second, third, home; base numbers are the index plus one, so home is 4 here and not 0.
constexpr f32 kBases[4][3] = {{89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f}, {0.0f, 0.0f, 0.0f}};
constexpr f32 kFar = 10000.0f;

i32 BitCount(u32 v) {
  i32 n = 0;
  // Each step clears the lowest set bit, so the loop runs once per set bit.
  for (; v; v &= v - 1) ++n;
  return n;
}

// The variant of use u: its bit and the bits of the uses before it.
i16* Variant(const SpokenNameRecord* record, i32 use) {
  const u32 bit = 0x8000u >> use;
  if (!(record->mask & bit)) return nullptr;
  const i16* variants = Comment_SlotVariants(record);
  if (!variants) return nullptr;
  // Variants are stored only for the uses whose bit is set, so the position is the number of set
  // bits up to this one, less one. For use 2 the prefix is 0xE000; a mask of 0xA000 has two bits
  // there, giving index 1.
  const u32 prefix = 0xFFFFu & ~(bit - 1u);  // bits 15 down to 15 - use
  // The const is dropped because Comment_ClearNameVariant writes through this pointer.
  return const_cast<i16*>(variants) + (BitCount(record->mask & prefix) - 1);
}

}  // namespace

bool Comment_IsNameUse8Clip(i32 clip) {
  if (!sNameUse8Sorted) {
    std::sort(std::begin(sNameUse8), std::end(sNameUse8));
    sNameUse8Sorted = true;
  }
  return std::binary_search(std::begin(sNameUse8), std::end(sNameUse8), static_cast<i16>(clip));
}

i16 Comment_GetNameClip(const SpokenNameRecord* record, i32 use) {
  if (!record || use < 0 || use >= NAME_USE_COUNT) return -1;
  if (use >= NAME_USE_FIXED_FIRST) {
    const i16 clip = record->fixed[use - NAME_USE_FIXED_FIRST];
    if ((use == 16 || use == 17) && (clip == kUse16Excluded || clip == kUse17Excluded)) return -1;
    return clip;
  }
  if (use >= 4 && use <= 7) return -1;
  const i16* v = Variant(record, use);
  if (!v || *v == -1) return -1;
  if (use == 8 && !Comment_IsNameUse8Clip(*v)) return -1;
  return *v;
}

// Only the stored clip becomes -1. The mask bit stays set, as clearing it would shift the
// positions of all later uses. Clearing a variant twice still returns 0.
i32 Comment_ClearNameVariant(SpokenNameRecord* record, i32 use) {
  if (!record || use < 0 || use >= NAME_USE_FIXED_FIRST) return -1;
  i16* v = Variant(record, use);
  if (!v) return -1;
  *v = -1;
  return 0;
}

bool Comment_IsNamelessPlayerId(i32) { return false; }

bool Comment_UseGenericName(const Player* player) {
  if (!player || !player->record) return false;
  const PlayerRecord* r = player->record;
  // Any one of these makes the name generic; the settings byte does so for every player at once.
  if (PR_GetChar(r, PR_SELECTABLE_HEAD) == 'Y' || PR_GetI8(r, PR_GENERATED) != 0 || Season_GetSettingsByte13() != 0)
    return true;
  return Comment_IsNamelessPlayerId(PR_GetI16(r, PR_PLAYER_ID));
}

i16 Comment_GetPlayerNameClip(const Player* player, i32 kind) {
  if (!player) return -1;
  const SpokenNameRecord* table = player->team == HomeTeam ? Comment_GetHomeNameClips() : Comment_GetVisitorNameClips();
  // An index outside the table leaves the record null, so the name lookup returns -1 and the
  // uniform number is spoken.
  const SpokenNameRecord* record =
      player->index >= 0 && player->index < COMMENT_SIDE_SLOTS ? &table[player->index] : nullptr;
  const i32 use = kind == 2 ? 14 : kind == 4 ? 13 : player == sLastNamed ? 13 : 14;
  i16 clip = Comment_GetNameClip(record, use);
  // A generic name overrides even a valid clip. Uniform "27" gives 7799 + 27 = 7826.
  if (clip == -1 || Comment_UseGenericName(player)) {
    const char* uniform = player->record ? PR_GetText(player->record, PR_UNIFORM) : "";
    clip = static_cast<i16>(COMMENT_UNIFORM_CLIP_BASE + Comment_ParseDecimal(uniform, player->record ? 2 : 0));
  }
  // Must come after the use is chosen above, which compares with the player named before. It is
  // also set when only the number is spoken.
  sLastNamed = player;
  return clip;
}

i16 Comment_GetSlotNameClip(i32 slot, i32 kind) {
  if (slot < 0 || slot >= FIELDSLOT_COUNT) return -1;
  return Comment_GetPlayerNameClip(gFieldSlots.slot[slot], kind);
}

const Player* Comment_GetLastNamedPlayer() { return sLastNamed; }
void Comment_ForgetLastNamed() { sLastNamed = nullptr; }

void Comment_SetGameOccasion(i32 occasion) { sOccasion = occasion; }
i32 Comment_GetGameOccasion() { return sOccasion; }

u32 Comment_GetOccasionMask() {
  const u8 mode = Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE];
  // Outside these three modes the result is the ordinary bit, so an occasion left over from an
  // earlier game has no effect.
  if (mode != 3 && mode != 4 && mode != 5) return 1;
  return sOccasion >= 0 && sOccasion <= 16 ? 1u << sOccasion : 0;
}

bool Comment_IsStartingSeason() { return Franchise_IsFirstSeason() && Season_GetSettingsByte13() == 0; }

bool Comment_IsBaseOccupied(i32 base) {
  if (base < 0 || base > 3) return false;
  return (GStats_GetBasesMask() >> base) & 1;
}
bool Comment_RunnerOnFirst() { return Comment_IsBaseOccupied(1); }
bool Comment_RunnerOnSecond() { return Comment_IsBaseOccupied(2); }
bool Comment_RunnerOnThird() { return Comment_IsBaseOccupied(3); }

f32 Comment_BallDistanceToBase(i32 base) {
  if (base == 4) return gBall.distanceFromHome;
  // An invalid base gives 0.0, the same as a ball lying on the bag, so callers need to pass 1 to
  // 4.
  if (base < 1 || base > 3) return 0.0f;
  const f32* b = kBases[base - 1];
  const f32 dx = gBall.position.x - b[0], dy = gBall.position.y - b[1], dz = gBall.position.z - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void Comment_GetBatterByte58(i8 out[2]) {
  const Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  const i32 v = batter && batter->record ? PR_GetI8(batter->record, PR_BAT_RATING_2) : 0;
  out[0] = out[1] = static_cast<i8>(Comment_Clamp(v, -128, 127));
}

i32 Comment_Clamp(i32 value, i32 low, i32 high) { return value < low ? low : value > high ? high : value; }

bool Comment_RangesOverlap(i32 low1, i32 high1, i32 low2, i32 high2) {
  // Ends are inclusive, so 1-5 and 5-9 overlap. The last test catches a second range that encloses
  // the first, such as 1-9 around 3-4, where neither of its ends lies inside.
  return (low2 >= low1 && low2 <= high1) || (high2 >= low1 && high2 <= high1) || (low2 <= low1 && high2 >= high1);
}

i32 Comment_NearestBase(const Vec3& point, f32* distance) {
  i32 best = 0;
  f32 bestDistance = kFar;
  for (i32 i = 0; i < 4; ++i) {
    const f32 dx = point.x - kBases[i][0], dy = point.y - kBases[i][1], dz = point.z - kBases[i][2];
    const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Strictly nearer, so a tie keeps the earlier base: the point (45, 45, 0) is equally far from
    // first and third, about 62.8, and returns 1.
    if (d < bestDistance) {
      bestDistance = d;
      best = i + 1;
    }
  }
  // The caller may pass null. With no base nearer than kFar, 10,000 is written and 0 returned.
  if (distance) *distance = bestDistance;
  return best;
}
