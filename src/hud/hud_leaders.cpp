// The leaders panels' categories: 2-31 the American League's, 32-61 the
// National League's, in groups of three statistics by position.
#include "hud/hud.h"

namespace {

constexpr i32 kBattingFields[3] = {203, 230, 232};   // average, home runs, runs batted in
constexpr i32 kPitchingFields[3] = {273, 290, 262};  // earned run average, wins, strikeouts
constexpr i32 FIRST_PITCHING = 29;
constexpr i32 FIRST_NL = 32;

// The category within its league: 2-31, or -1 for the team-rank tips.
i32 LeagueCategory(i32 category) {
  if (category < 2 || category > 61) return -1;
  return category < FIRST_NL ? category : category - 30;
}

}  // namespace

i32 HUD_GetLeaderField(i32 category) {
  const i32 k = LeagueCategory(category);
  if (k < 0) return 0;
  return k >= FIRST_PITCHING ? kPitchingFields[k - FIRST_PITCHING] : kBattingFields[(k - 2) % 3];
}

i32 HUD_GetLeaderPosition(i32 category) {
  const i32 k = LeagueCategory(category);
  if (k < 0) return 0;
  if (k >= FIRST_PITCHING) return 1;
  const i32 group = (k - 2) / 3;  // 0 all players, then catchers (2) .. right fielders (9)
  return group == 0 ? 0 : group + 1;
}
