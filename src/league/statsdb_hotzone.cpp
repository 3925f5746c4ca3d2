// The hot zones the overlay paints over the strike zone: a class per zone
// from the batter's batting profile and his contact rating against the
// pitcher's hand.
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
