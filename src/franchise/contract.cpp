// Contract prices.
#include "franchise/contract.h"

#include <cmath>

#include "base/rand.h"
#include "roster/rating.h"

namespace {

// Rows go by overall class, then age class, and entry k is the cumulative chance in percent of at
// most k + 1 years. Each row must reach 100, because the draw is 0 to 99 and the zeros after that
// would never match. With {0, 10, 95, 100} a draw below 10 gives 2 years, 10 to 94 gives 3 and 95
// or more gives 4.
constexpr u8 kYears[6][5][7] = {
    {{0, 10, 95, 100}, {0, 10, 90, 100}, {0, 10, 85, 100}, {10, 65, 100}, {40, 90, 100}},
    {{0, 15, 95, 100}, {0, 15, 90, 100}, {0, 10, 80, 100}, {5, 45, 95, 100}, {25, 85, 100}},
    {{0, 20, 95, 100}, {0, 10, 85, 100}, {0, 10, 75, 100}, {0, 25, 85, 100}, {15, 50, 100}},
    {{0, 25, 95, 100}, {0, 10, 80, 100}, {0, 10, 60, 90, 100}, {0, 25, 85, 100}, {0, 40, 90, 100}},
    {{0, 25, 95, 100}, {0, 15, 75, 90, 100}, {0, 5, 50, 75, 95, 100}, {0, 15, 75, 100}, {0, 45, 95, 100}},
    {{0, 25, 95, 100}, {0, 15, 65, 90, 100}, {0, 20, 60, 80, 90, 100}, {0, 10, 60, 95, 100}, {0, 35, 85, 100}},
};

// The demand pair scales the player's worth; the ask pair scales the finished demand into his
// opening price.
struct Range {
  f32 demandMin, demandMax, askMin, askMax;
};
// Indexed by age class. No askMin is below 1, so an opening price is not lower than the demand.
constexpr Range kRanges[5] = {
    {0.8f, 1.0f, 1.0f, 1.2f},   {0.9f, 1.05f, 1.05f, 1.25f}, {0.95f, 1.15f, 1.1f, 1.25f},
    {0.9f, 1.1f, 1.05f, 1.2f},  {0.8f, 1.0f, 1.0f, 1.15f},
};

// Discount by age class for d = -6..-1 (index 0..5) and +1..+6 (6..11).
constexpr f32 kDiscount[5][12] = {
    {0, 0, 0, 0.5f, 0.25f, 0.15f, 0.35f, 0.5f, 0.75f, 1.0f, 1.25f, 0},
    {0, 0, 0.75f, 0.6f, 0.45f, 0.15f, 0.1f, 0.25f, 0.35f, 0.5f, 0.65f, 0},
    {1.0f, 0.9f, 0.8f, 0.7f, 0.5f, 0.25f, 0, 0.1f, 0.15f, 0.25f, 0.35f, 0},
    {0, 0, 0.5f, 0.4f, 0.3f, 0.2f, 0, 0, 0.1f, 0.15f, 0.2f, 0.25f},
    {0, 0, 0, 0.45f, 0.35f, 0.25f, 0, 0, 0, 0.1f, 0.15f, 0.2f},
};

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }

// Desired years, demand and asking factor all start from this one seed, so they move together
// rather than being independent draws.
u32 ContractSeed(const PlayerRecord* p) {
  return static_cast<u32>(B(p, PR_BAT_RATING_2)) * static_cast<u32>(B(p, PR_AGE)) +
         static_cast<u32>(PR_GetI16(p, PR_GAMES));
}

// The player's first repeatable draw as a float; the generator is then
// reseeded with a fresh seed.
f32 SeededFloat(const PlayerRecord* p) {
  Rand_Seed(&gRandSecond, ContractSeed(p));
  const f32 f = Rand_Float(&gRandSecond);
  // The generator is shared, so leaving it on the player's seed would make the draws that follow
  // repeat as well.
  Rand_Seed(&gRandSecond, Rand_FreshSeed());
  return f;
}

}  // namespace

i32 Contract_GetOverallClass(const PlayerRecord* player) {
  const i32 o = Rating_GetOverall(player);
  if (o <= 50) return 0;
  if (o <= 70) return 1;
  if (o <= 80) return 2;
  if (o <= 90) return 3;
  if (o <= 95) return 4;
  if (o <= 100) return 5;
  // An overall outside the bands still gets a class that is a valid row of kYears.
  return 0;
}

i32 Contract_GetAgeClass(const PlayerRecord* player) {
  const i32 a = B(player, PR_AGE);
  if (a <= 24) return 0;
  if (a <= 29) return 1;
  if (a <= 33) return 2;
  if (a <= 37) return 3;
  if (a <= 44) return 4;
  return 0;
}

const u8* Contract_GetYearsRow(i32 overallClass, i32 ageClass) {
  if (overallClass < 0 || overallClass > 5 || ageClass < 0 || ageClass > 4) return nullptr;
  return kYears[overallClass][ageClass];
}

// An overall of 85 at age 27 gives classes 3 and 1 and the row {0, 10, 80, 100}; a draw of 50
// passes 0 and 10, stops at 80 and means 3 years.
i32 Contract_GetDesiredYears(const PlayerRecord* player) {
  Rand_Seed(&gRandSecond, ContractSeed(player));
  const i32 r = Rand_Int(&gRandSecond) % 100;
  Rand_Seed(&gRandSecond, Rand_FreshSeed());
  const u8* row = kYears[Contract_GetOverallClass(player)][Contract_GetAgeClass(player)];
  for (i32 k = 0; k < 7; ++k)
    if (r < row[k]) return k + 1;
  return 0;
}

// Worth is scaled by a point in the age class's demand range: worth 100 at age 27 with a draw of
// 0.5 gives 97.5, cut to 97. The result also depends on the open negotiation record, through
// Negotiation_IsResigning.
i32 Contract_GetDemand(const PlayerRecord* player) {
  const f32 w = static_cast<f32>(PR_GetI16(player, PR_WORTH));
  const Range& range = kRanges[Contract_GetAgeClass(player)];
  const f32 f = SeededFloat(player);
  i32 demand = static_cast<i32>(w * (range.demandMin + (range.demandMax - range.demandMin) * f));
  if (Negotiation_IsResigning()) {
    const i32 a = B(player, PR_TEAM_MOOD_B);
    // Bad mood raises the price twice as fast as good mood lowers it: -50 multiplies the demand by
    // 1.25, +50 by 0.875.
    const double scale = a >= 0 ? 1.0 - a / 400.0 : 1.0 - a / 200.0;
    demand = static_cast<i32>(demand * scale);
  }
  return demand <= 0 ? 1 : demand;
}

// It repeats the draw Contract_GetDemand used, so a player near the top of his demand range also
// opens near the top of his asking range.
f32 Contract_GetAskingFactor(const PlayerRecord* player) {
  const Range& range = kRanges[Contract_GetAgeClass(player)];
  const f32 f = SeededFloat(player);
  return range.askMin + (range.askMax - range.askMin) * f;
}

i32 Contract_ValueOffer(i32 offeredYears, i32 offeredBP, i32 desiredYears, const PlayerRecord* player) {
  const i32 d = offeredYears - desiredYears;
  if (d < -6 || d > 6) return 0;
  if (d == 0) return offeredBP;
  const f32 discount = kDiscount[Contract_GetAgeClass(player)][d < 0 ? d + 6 : d + 5];
  // The discount divides instead of being subtracted: at age 30, two years short has 0.5, so 90 BP
  // counts as 60. A zero entry leaves the offer at full value.
  return static_cast<i32>(static_cast<f32>(offeredBP) / (1.0f + discount));
}

i32 Contract_ValueCoachOffer(i32 offeredYears, i32 offeredBP, i32 desiredYears) {
  const i32 d = offeredYears - desiredYears;
  if (d < -9) return 0;
  if (d >= 0) return offeredBP;
  // Five years short halves the offer, so 100 BP counts as 50.
  return static_cast<i32>(static_cast<f32>(offeredBP) * (1.0f + 0.1f * static_cast<f32>(d)));
}

f32 FreeAgent_DrawNormal() {
  // A pair with s of 0 (both draws at the middle) is drawn again as one
  // with s of 1 or more is: the formula divides by s.
  f32 x, s;
  do {
    x = 2.0f * static_cast<f32>(static_cast<double>(Rand_Int(&gRandSecond)) / 131072.0) - 1.0f;
    const f32 y = 2.0f * static_cast<f32>(static_cast<double>(Rand_Int(&gRandSecond)) / 131072.0) - 1.0f;
    s = x * x + y * y;
  } while (s >= 1.0f || s == 0.0f);
  const double ds = static_cast<double>(s);
  // Just x is turned into a result and y is dropped, so no spare value is carried from one call to
  // the next.
  return x * std::sqrt(static_cast<f32>(-2.0 * std::log(ds) / ds));
}
