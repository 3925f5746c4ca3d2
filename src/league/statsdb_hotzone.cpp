// The hot zones the overlay paints over the strike zone: a class per zone
// from the batter's batting profile and his contact rating against the
// pitcher's hand; and the heat the commentary reads from his own zone
// ratings (the record keeps one set of nine, whichever way he bats).
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "play/batting_ai.h"
#include "roster/lineup.h"

namespace {

constexpr i32 NEUTRAL = 2;
constexpr i32 ZONES = 9;
constexpr i32 kBands[] = {85, 95, 105, 115};

}  // namespace

i32 StatsDB_GetHotZoneClass(i32 battingSide, const PlayerRecord* batter, i32 zone, i32 flag) {
  if (!flag || !batter || zone < 0 || zone >= ZONES) return NEUTRAL;
  const BattingProfile* profile = BattingAI_GetProfile(PR_GetU8(batter, PR_BATTING_PROFILE));
  const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(1 - battingSide, 1);
  const bool leftHanded = pitcher && PR_GetChar(pitcher, PR_THROWS) == 'L';
  const i32 contact = PR_GetI8(batter, leftHanded ? PR_CONTACT_VS_L : PR_CONTACT_VS_R);
  const i32 value = BattingProfile_GetLocationFactor(profile, zone) + (contact - 50) / 2;
  i32 band = 0;
  while (band < 4 && value >= kBands[band]) ++band;
  return band;
}

f32 StatsDB_GetBatterZoneHeat(i32, const PlayerRecord* batter, i32 zone) {
  if (!batter || zone < 0 || zone >= ZONES) return 0.0f;
  i32 rating = PR_GetI8(batter, PR_HIT_ZONES + static_cast<u32>(zone));
  rating = rating < -2 ? -2 : (rating > 2 ? 2 : rating);
  return static_cast<f32>(rating) * 0.5f;
}
