// The draws behind player generation and development: clamps, the uniform
// and normal draws, the bounded field setters with the batting hand's
// shift, and the percent setters.
#include <cmath>

#include "roster/playergen.h"
#include "roster/playergen_local.h"

namespace {

// Turns uniform integers from the franchise generator into player fields. Two draws become a
// normal value by the polar method, which is scaled by a mean and a deviation and redrawn until it
// falls within the field's limits, then stored. Some setters first move the mean by the batting
// hand, so that hand must already be in the record. The hands and the mark compare one draw of 1
// to 100 with percentages. Functions ending in Of or For take their draws as arguments, so the
// same arithmetic can run on chosen numbers.
constexpr f32 kDrawScale = static_cast<f32>(RAND_INT_MAX);  // 131072

// A bounded draw into a field: the 16-bit weight or a signed byte.
void SetBounded(PlayerRecord* p, u16 at, bool wide, i32 min, i32 mean, i32 max, i32 sd) {
  // The value is already within min..max here, so the limits passed in must themselves fit the
  // field: a signed byte holds no more than 127.
  const i32 value = PlayerGen_BoundedValue(min, mean, max, sd);
  if (wide)
    PR_SetI16(p, at, value);
  else
    PR_SetI8(p, at, value);
}

// Reads the batting hand from the record at the moment of the call. Only the mean moves; min and
// max stay as given, so a shifted mean near a limit just causes more redraws.
void SetShifted(PlayerRecord* p, u16 at, HandShift shift, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, at, false, min, PlayerGen_ShiftedMean(PR_GetChar(p, PR_BATS), shift, mean), max, sd);
}

}  // namespace

i32 PlayerGen_ClampRating(i32 value) { return value < 0 ? 0 : value > 100 ? 100 : value; }
i32 PlayerGen_Clamp(i32 value, i32 lo, i32 hi) { return value < lo ? lo : value > hi ? hi : value; }

// Both ends can be reached, since d runs from 0 to 131072 inclusive: d = 0 gives lo and d = 131072
// gives hi.
f32 PlayerGen_UniformFloatOf(f32 lo, f32 hi, i32 d) { return lo + (hi - lo) * static_cast<f32>(d) / kDrawScale; }
f32 PlayerGen_UniformFloat(f32 lo, f32 hi) { return PlayerGen_UniformFloatOf(lo, hi, PlayerGen_Draw()); }

// Maps each draw to -1..1 and keeps the pair only if the point lies inside the unit circle. For d1
// = 98304 and d2 = 65536, u is 0.5, v is 0, s is 0.25 and the value is about 1.67. A refused pair
// leaves *value untouched.
int PlayerGen_GaussianOf(i32 d1, i32 d2, f32* value) {
  const f32 u = 2.0f * (static_cast<f32>(d1) / kDrawScale) - 1.0f;
  const f32 v = 2.0f * (static_cast<f32>(d2) / kDrawScale) - 1.0f;
  const f32 s = u * u + v * v;
  // Refusing s = 0 also keeps the logarithm and the division below defined.
  if (static_cast<f64>(s) >= 1.0 || s == 0.0f) return 0;
  // The logarithm, product and quotient in double; the root and the final
  // product in single precision.
  const f32 q = static_cast<f32>(-2.0 * std::log(static_cast<f64>(s)) / static_cast<f64>(s));
  *value = u * std::sqrt(q);
  return 1;
}

f32 PlayerGen_Gaussian() {
  f32 value = 0.0f;
  for (;;) {
    // Two separate statements fix which draw becomes d1; as arguments of one call, their order of
    // evaluation would be unspecified.
    const i32 d1 = PlayerGen_Draw();
    const i32 d2 = PlayerGen_Draw();
    if (PlayerGen_GaussianOf(d1, d2, &value)) return value;
  }
}

// The cast drops the fraction before the limits are tested: mean 9, sd 3 and a normal value of
// -0.5 give 7.5, stored as 7. With min 0, a raw -0.7 becomes 0 and is kept. Values outside are
// redrawn, not clamped, so they do not pile up at the limits. With sd 0 the result is the mean
// itself, so the mean must lie within min..max for the loop to end.
i32 PlayerGen_BoundedValue(i32 min, i32 mean, i32 max, i32 sd) {
  i32 value;
  do {
    value = static_cast<i32>(static_cast<f32>(mean) + static_cast<f32>(sd) * PlayerGen_Gaussian());
  } while (value < min || value > max);
  return value;
}

// For a mean of 50, an 'R' batter gets 55 against left and 47 against right, and an 'L' batter 45
// and 53. Any other letter, such as 'S', keeps the mean.
i32 PlayerGen_ShiftedMean(char bats, HandShift shift, i32 mean) {
  if (shift == HS_VS_LEFT) return bats == 'R' ? mean + 5 : bats == 'L' ? mean - 5 : mean;
  if (shift == HS_VS_RIGHT) return bats == 'R' ? mean - 3 : bats == 'L' ? mean + 3 : mean;
  return mean;
}

void PlayerGen_DrawWeight(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_PHYSICAL_MEASURE, true, min, mean, max, sd);
}
void PlayerGen_DrawHeight(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_HEIGHT, false, min, mean, max, sd);
}
void PlayerGen_DrawField96(PlayerRecord* p, i32 mean, i32 sd) { SetBounded(p, PR_INJURY_PRONE_0, false, 0, mean, 25, sd); }
void PlayerGen_DrawField97(PlayerRecord* p, i32 mean, i32 sd) { SetBounded(p, PR_INJURY_PRONE_1, false, 0, mean, 25, sd); }
void PlayerGen_DrawField59(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_FIELD_RATING_3, false, min, mean, max, sd);
}
void PlayerGen_DrawField188(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_FIELD_RATING_5, false, min, mean, max, sd);
}
void PlayerGen_DrawField123(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_FIELD_RATING_6, false, min, mean, max, sd);
}
void PlayerGen_DrawField122(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_FIELD_RATING_2, false, min, mean, max, sd);
}
void PlayerGen_DrawField120(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_FIELD_RATING_1, false, min, mean, max, sd);
}
void PlayerGen_DrawField58(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_BAT_RATING_2, false, min, mean, max, sd);
}
void PlayerGen_DrawField105(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_COACHED_ATTR_A, false, min, mean, max, sd);
}
void PlayerGen_DrawField106(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_COACHED_ATTR_B, false, min, mean, max, sd);
}
void PlayerGen_DrawField98(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetShifted(p, PR_CONTACT_VS_L, HS_VS_LEFT, min, mean, max, sd);
}
void PlayerGen_DrawField61(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetShifted(p, PR_CONTACT_VS_R, HS_VS_RIGHT, min, mean, max, sd);
}
void PlayerGen_DrawField251(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetShifted(p, PR_BAT_8_VS_L, HS_VS_LEFT, min, mean, max, sd);
}
void PlayerGen_DrawField252(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetShifted(p, PR_BAT_8_VS_R, HS_VS_RIGHT, min, mean, max, sd);
}
void PlayerGen_DrawField253(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetShifted(p, PR_BAT_9_VS_L, HS_VS_LEFT, min, mean, max, sd);
}
void PlayerGen_DrawField254(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetShifted(p, PR_BAT_9_VS_R, HS_VS_RIGHT, min, mean, max, sd);
}
void PlayerGen_DrawField255(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetShifted(p, PR_BAT_10_VS_L, HS_VS_LEFT, min, mean, max, sd);
}
void PlayerGen_DrawField256(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetShifted(p, PR_BAT_10_VS_R, HS_VS_RIGHT, min, mean, max, sd);
}
void PlayerGen_DrawField100(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_BAT_RATING_6, false, min, mean, max, sd);
}
void PlayerGen_DrawField102(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_BUNT_FOR_HIT, false, min, mean, max, sd);
}
void PlayerGen_DrawField307(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_RATING_307, false, min, mean, max, sd);
}
void PlayerGen_DrawField306(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_RATING_306, false, min, mean, max, sd);
}
void PlayerGen_DrawField329(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_PITCH_RATING_7, false, min, mean, max, sd);
}
void PlayerGen_DrawField328(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  SetBounded(p, PR_PITCH_RATING_6, false, min, mean, max, sd);
}
void PlayerGen_DrawField107(PlayerRecord* p) { SetBounded(p, PR_BAT_RATING_5, false, 5, 9, 16, 3); }
// Makes the three coached attributes add up to 100, so A and B must be stored first: 40 and 35
// leave 25.
void PlayerGen_DeriveField152(PlayerRecord* p) {
  PR_SetI8(p, PR_COACHED_ATTR_C, 100 - PR_GetI8(p, PR_COACHED_ATTR_A) - PR_GetI8(p, PR_COACHED_ATTR_B));
}

char PlayerGen_ThrowingHandFor(i32 p, i32 leftPercent) { return p > leftPercent ? 'R' : 'L'; }
// The two percentages are laid end to end and the rest is 'S'. With 30 and 60, p of 1..30 gives
// 'L', 31..90 'R' and 91..100 'S'.
char PlayerGen_BattingHandFor(i32 p, i32 leftPercent, i32 rightPercent) {
  return p <= leftPercent ? 'L' : p > leftPercent + rightPercent ? 'S' : 'R';
}
// The comparison is strict, unlike that of the hands: a percent of 30 gives 'X' for p of 1..29.
char PlayerGen_AppearanceMarkFor(i32 p, i32 percent) { return p < percent ? 'X' : 'B'; }

void PlayerGen_DrawThrowingHand(PlayerRecord* p, i32 leftPercent) {
  p->bytes[PR_THROWS] = static_cast<u8>(PlayerGen_ThrowingHandFor(PlayerGen_DrawPercent(), leftPercent));
}
// Must run before the setters that go through SetShifted, which read this letter.
void PlayerGen_DrawBattingHand(PlayerRecord* p, i32 leftPercent, i32 rightPercent) {
  p->bytes[PR_BATS] = static_cast<u8>(PlayerGen_BattingHandFor(PlayerGen_DrawPercent(), leftPercent, rightPercent));
}
void PlayerGen_DrawAppearanceMark(PlayerRecord* p, i32 percent) {
  p->bytes[PR_LOOK_SHIN_GUARD] = static_cast<u8>(PlayerGen_AppearanceMarkFor(PlayerGen_DrawPercent(), percent));
}
