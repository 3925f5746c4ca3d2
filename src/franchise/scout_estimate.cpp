// The scouts' estimates of players' ratings.
#include "franchise/scout_estimate.h"

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "roster/progress.h"
#include "roster/rating.h"
#include "screens/listview.h"

namespace {

// Gives the rating a club believes a player has instead of his true one. Each estimate for a club
// or the user looks up a scout in the coach table, and when scouting is off or the post is vacant
// it returns the true value. Otherwise the true value goes through Scout_Distort with the scout's
// skill, the player's age and a factor from the scout's bonuses. The user's scout is the one thing
// remembered between calls.
constexpr u16 ROSTER_EDIT_FIRST = 409, ROSTER_EDIT_LAST = 433;  // Rosters_Main_Menu .. Rosters_Details_Menu
constexpr i32 NAME_SEED = 82734689;

u8* sUserScout = nullptr;  // the user's scout as last fetched

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }

// A scout has two skills, and the player's own role decides which one judges him: the pitching
// skill for pitchers, the batting skill for the rest.
i32 SkillFor(const u8* scout, const PlayerRecord* player) {
  return static_cast<i8>(scout[PR_IsPitcher(player) ? COACH_PITCHING : COACH_BATTING]);
}

u8* TeamScout(i32 team) { return team >= 0 && team < 30 ? Staff_GetTeamCoach(team, STAFF_SCOUT) : nullptr; }

i32 Distort(const u8* scout, const PlayerRecord* player, i32 value, i32 age) {
  return Scout_Distort(SkillFor(scout, player), value, age, player, Scout_GetAccuracyFactor(scout, player));
}

}  // namespace

int Scout_IsScoutingActive() {
  if (!Franchise_IsActive()) return 0;
  const u16 kind = ListView_GetKind(0);
  // The estimates fall back to true ratings while one of these menus is in slot 0.
  if (kind >= ROSTER_EDIT_FIRST && kind <= ROSTER_EDIT_LAST) return 0;
  const u8* career = GMCareer_GetRecord();
  return career && static_cast<i8>(career[GMC_OPTIONS + FOPT_SCOUTING]) > 0 ? 1 : 0;
}

void Scout_SetScoutingOption(i32 value) {
  if (u8* career = GMCareer_GetRecord()) career[GMC_OPTIONS + FOPT_SCOUTING] = static_cast<u8>(value);
}

u8* Scout_GetUserScout() {
  const i32 user = Franchise_GetUserTeam();
  // The remembered record is checked on each call, because a release or a move rewrites its team
  // byte. A vacant post is not remembered, so it is looked up again each time.
  if (!sUserScout || static_cast<i8>(sUserScout[COACH_TEAM]) != user ||
      static_cast<char>(sUserScout[COACH_ROLE]) != 'S')
    sUserScout = TeamScout(user);
  return sUserScout;
}

i32 Scout_Distort(i32 skill, i32 value, i32 age, const PlayerRecord* player, f32 factor) {
  i32 names = 0;
  for (u32 i = 0; i < 6; ++i) names += B(player, PR_NAME + i);
  // The large seed keeps the sum positive even with negative name bytes, so n runs from 0.00 to
  // 1.00 in steps of 0.01.
  const f32 n = static_cast<f32>((names + skill + value + NAME_SEED) % 101) / 100.0f;
  const f32 a = age < 22 ? 1.0f : age < 25 ? 0.7f : age < 28 ? 0.5f : age < 31 ? 0.3f : 0.2f;
  // Half the width of the error, cut to a whole number before and after the factor. Skill 50 at
  // age 23 gives 0.16 * 50 * 0.7 = 5.6, so 5; a factor of 0.9 makes that 4.
  const i32 d = static_cast<i32>(static_cast<f32>(static_cast<i32>(0.16f * static_cast<f32>(100 - skill) * a)) * factor);
  // n places the result between value - d and value + d. With value 70, d 5 and n 0.37 it is 65 +
  // 3.7, cut to 68.
  const i32 e = static_cast<i32>(static_cast<f32>(value - d) + n * static_cast<f32>(2 * d));
  return e > 100 ? 100 : (e < 0 ? 0 : e);
}

f32 Scout_GetAccuracyFactor(const u8* scout, const PlayerRecord* player) {
  i32 bonus;
  // This test comes first, so such a young newcomer gets bonus C even when he already plays for
  // the scout's own club.
  if (PR_GetI16(player, PR_DEVELOPMENT_POINTS) < 3001 && B(player, PR_AGE) < 24 && B(player, PR_YEARS_WITH_CLUB) < 1)
    bonus = Staff_GetScoutBonusC(scout);
  else if (B(player, PR_TEAM) == static_cast<i8>(scout[COACH_TEAM]))
    bonus = Staff_GetScoutBonusA(scout);
  else
    bonus = Staff_GetScoutBonusB(scout);
  // A bonus of 10 leaves 0.8 of the error, and 0 leaves it whole.
  return 1.0f - static_cast<f32>(bonus) / 50.0f;
}

i32 Scout_EstimateOverall(const u8* scout, const PlayerRecord* player) {
  return Distort(scout, player, Rating_GetOverall(player), B(player, PR_AGE));
}

i32 Scout_EstimatePotential(const u8* scout, const PlayerRecord* player) {
  const i32 p = Distort(scout, player, Rating_GetPotential(player), B(player, PR_AGE));
  const i32 o = Scout_EstimateOverall(scout, player);
  // The two values are scattered separately, so a potential just above the overall could otherwise
  // come out below it.
  return p >= o ? p : o;
}

i32 Scout_EstimateOverallForTeam(i32 team, const PlayerRecord* player) {
  const u8* scout = Scout_IsScoutingActive() ? TeamScout(team) : nullptr;
  return scout ? Scout_EstimateOverall(scout, player) : Rating_GetOverall(player);
}

i32 Scout_GetOverall(i32 team, const PlayerRecord* player) { return Scout_EstimateOverallForTeam(team, player); }

i32 Scout_GetPotential(i32 team, const PlayerRecord* player) {
  if (!Franchise_IsActive()) return B(player, PR_OVERALL);
  const u8* scout = Scout_IsScoutingActive() && team >= 0 ? TeamScout(team) : nullptr;
  return scout ? Scout_EstimatePotential(scout, player) : Rating_GetPotential(player);
}

i32 Scout_GetUserOverall(const PlayerRecord* player) {
  const u8* scout = Scout_IsScoutingActive() ? Scout_GetUserScout() : nullptr;
  return scout ? Scout_EstimateOverall(scout, player) : Rating_GetOverall(player);
}

i32 Scout_GetUserPotential(const PlayerRecord* player) {
  const u8* scout = Scout_IsScoutingActive() ? Scout_GetUserScout() : nullptr;
  return scout ? Scout_EstimatePotential(scout, player) : Rating_GetPotential(player);
}

i32 Scout_EstimateForUser(i32 value, i32 age, i32 pitcher, const PlayerRecord* player) {
  const u8* scout = Scout_IsScoutingActive() ? Scout_GetUserScout() : nullptr;
  if (!scout) return value;
  // The caller's flag picks the skill here, not the player's role, and the factor 1.0 leaves the
  // error at full width.
  return Scout_Distort(static_cast<i8>(scout[pitcher ? COACH_PITCHING : COACH_BATTING]), value, age, player, 1.0f);
}

i32 Scout_ProjectUserOverall(const PlayerRecord* player, int scouted) {
  const i32 p = Progress_ProjectOverall(player, -1);
  const u8* scout = scouted && Scout_IsScoutingActive() ? Scout_GetUserScout() : nullptr;
  // The age goes back a year along with the projection: a player of 22 is judged in the widest
  // band, as he was at 21.
  return scout ? Distort(scout, player, p, B(player, PR_AGE) - 1) : p;
}

i32 Scout_ProjectOverallForTeam(i32 team, const PlayerRecord* player, i32 years) {
  const i32 p = Progress_ProjectOverall(player, years);
  const u8* scout = Scout_IsScoutingActive() ? TeamScout(team) : nullptr;
  return scout ? Distort(scout, player, p, B(player, PR_AGE)) : p;
}
