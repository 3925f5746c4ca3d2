// Overall ratings: the hitter's and the pitcher's weighted sums, the
// stored overall, and the values an editor's change derives.
#include "roster/rating.h"

#include "roster/playergen.h"

namespace {

// One term of the hitter's sum: (sign x byte + add) x weight.
struct HitterTerm {
  u16 offset;
  // With a sign of -1 a lower byte earns more: byte 105 at 9 gives (25 - 9) x 0.35 = 5.6, and
  // above 25 the term turns negative.
  i8 sign;
  i8 add;
  f32 weight;
};
// In the order they are summed (single precision).
constexpr HitterTerm kHitterTerms[] = {
    {PR_CONTACT_VS_R, 1, -30, 0.45f},   // 61 - 30
    {PR_CONTACT_VS_L, 1, -30, 0.22f},   // 98 - 30
    {PR_BAT_8_VS_R, 1, 0, 0.08f},       // 252
    {PR_BAT_8_VS_L, 1, 0, 0.04f},       // 251
    {PR_BAT_9_VS_R, 1, 0, 0.02f},       // 254
    {PR_BAT_9_VS_L, 1, 0, 0.01f},       // 253
    {PR_BAT_10_VS_R, 1, 0, 0.31f},      // 256
    {PR_BAT_10_VS_L, 1, 0, 0.16f},      // 255
    {PR_BAT_RATING_5, 1, 0, 0.3f},      // 107
    {PR_COACHED_ATTR_A, -1, 25, 0.35f}, // 25 - 105
    {PR_BAT_RATING_2, 1, 0, 0.07f},     // 58
    {PR_BAT_RATING_4, 1, 0, 0.03f},     // 261
    {PR_FIELD_RATING_2, 1, 0, 0.06f},   // 122
    {PR_FIELD_RATING_1, 1, 0, 0.02f},   // 120
    {PR_FIELD_RATING_5, 1, 0, 0.02f},   // 188
    {PR_FIELD_RATING_3, 1, 0, 0.02f},   // 59
    {PR_FIELD_RATING_6, 1, 0, 0.04f},   // 123
    {PR_BAT_RATING_6, 1, 0, 0.01f},     // 100
    {PR_BUNT_FOR_HIT, 1, 0, 0.01f},     // 102
};
static_assert(sizeof(kHitterTerms) / sizeof(kHitterTerms[0]) == 19);

// One term of the pitcher's first sum: weight x byte.
struct PitcherTerm {
  u16 offset;
  f32 weight;
};
constexpr PitcherTerm kPitcherTerms[] = {
    {PR_PITCH_RATING_2, 0.01f},   // 257
    {PR_PITCH_RATING_3, 0.03f},   // 258
    {PR_PITCH_RATING_4, 0.045f},  // 259
    {PR_PITCH_RATING_5, 0.09f},   // 260
    {PR_PITCH_RATING_0, 0.07f},   // 86
    {PR_PITCH_RATING_1, 0.17f},   // 87
};
static_assert(sizeof(kPitcherTerms) / sizeof(kPitcherTerms[0]) == 6);

i32 B(const PlayerRecord* p, u32 at) { return PR_GetI8(p, at); }

// Above 100 gives 100, below 0 gives 0, else the integer part.
i32 ToOverall(f32 value) {
  if (value > 100.0f) return 100;
  if (value < 0.0f) return 0;
  // The cast drops the fraction, so 79.9 gives 79. A caller that wants rounding adds its 0.5
  // first, as the pitcher formula does.
  return static_cast<i32>(value);
}

}  // namespace

i32 Rating_GetOverall(const PlayerRecord* player) { return B(player, PR_OVERALL); }

i32 Rating_HitterOverall(const PlayerRecord* player) {
  // The terms are added in table order in single precision. Reordering them can shift the last
  // bits, and after truncation that can move the result by a whole point.
  f32 sum = 0.0f;
  for (const HitterTerm& t : kHitterTerms)
    sum = sum + static_cast<f32>(t.sign * B(player, t.offset) + t.add) * t.weight;
  return ToOverall(sum);
}

i32 Rating_PitcherOverall(const PlayerRecord* player) {
  f32 s = 0.0f;
  for (const PitcherTerm& t : kPitcherTerms) s = s + t.weight * static_cast<f32>(B(player, t.offset));
  // 11 is the break-even: a byte of 5 adds 3.6, while a byte of 13 takes 1.2 away.
  s = s + 0.6f * static_cast<f32>(11 - B(player, PR_WALK_FACTOR));
  s = s - 0.039f * static_cast<f32>(B(player, PR_INJURY_PRONE_0) + B(player, PR_INJURY_PRONE_1));
  for (const auto& slot : PLAYER_PITCH_SLOTS) {
    if (B(player, slot[0]) == -1) continue;
    // Bytes 1 and 3 of the slot are summed and then multiplied by byte 2. With all three at 80 the
    // slot adds 0.48 x 80 / 2 = 19.2, so each further pitch raises the sum.
    const f32 quality = 0.003f * static_cast<f32>(B(player, slot[1]) + B(player, slot[3]));
    s = s + static_cast<f32>(B(player, slot[2])) * quality / 2.0f;
  }
  // The 0.5 rounds to nearest: a sum of 47 gives 79.9 + 0.5 = 80.4, stored as 80.
  return ToOverall(s * 1.7f + 0.5f);
}

i32 Rating_RecomputeOverall(PlayerRecord* player) {
  const i32 overall = PR_IsPitcher(player) ? Rating_PitcherOverall(player) : Rating_HitterOverall(player);
  PR_SetI8(player, PR_OVERALL, overall);
  return overall;
}

// Writes bytes 107 and 105, which the hitter formula reads, but leaves the overall alone. Call
// Rating_RecomputeOverall afterwards, not before.
void Rating_DeriveEditedFields(PlayerRecord* player) {
  PlayerGen_DerivePitcherFields(player);
  PR_SetI8(player, PR_BAT_RATING_5, static_cast<i32>(static_cast<f32>(B(player, PR_RATING_307)) / 5.5f));
  const i32 b306 = B(player, PR_RATING_306);
  // The test avoids a division by zero. Bytes 1 to 8 give more than 100 (900 / 8 = 112), hence the
  // cap below; 12 gives 75.
  i32 b105 = b306 > 0 ? 900 / b306 : 100;
  if (b105 > 100) b105 = 100;
  PR_SetI8(player, PR_COACHED_ATTR_A, b105);
}
