// New players in place: a league slot turned into a freshly generated young
// player (identity, body, ratings, development profile, potential and
// worth; no past), a free coach made of an old one, and the generated
// league's player aged to a drawn target age. Every draw comes from the
// franchise generator.
#include <initializer_list>

#include "franchise/payroll.h"
#include "franchise/staff.h"
#include "league/names.h"
#include "league/statsdb.h"
#include "roster/playergen.h"
#include "roster/playergen_local.h"
#include "roster/progress.h"
#include "roster/rating.h"
#include "season/season_new.h"

namespace {

i32 B(const PlayerRecord* p, u32 at) { return PR_GetI8(p, at); }

// The development category by q = r % 100: the first row whose bound q is
// below (chances 11, 11, 10, 10, 9, 9, 8, 8, 7, 6, 6, 5 per cent).
constexpr u8 kCategoryBounds[12] = {11, 22, 32, 42, 51, 60, 68, 76, 83, 89, 95, 100};
static_assert(sizeof(kCategoryBounds) / sizeof(kCategoryBounds[0]) == 12);

// A generated pitcher's stamina by his natural role letter (byte 242):
// base + r % span.
struct StaminaRow {
  char role;
  u8 base, span;
};
constexpr StaminaRow kStamina[4] = {
    {'S', 80, 48},  // starter: 80..127
    {'L', 50, 21},  // 50..70
    {'M', 40, 21},  // 40..60
    {'U', 30, 21},  // 30..50
};
static_assert(sizeof(kStamina) / sizeof(kStamina[0]) == 4);

using PositionGenerator = void (*)(PlayerRecord*);
constexpr PositionGenerator kGenerators[10] = {
    nullptr,
    PlayerGen_GeneratePitcher,
    PlayerGen_GenerateCatcher,
    PlayerGen_GenerateFirstBaseman,
    PlayerGen_GenerateSecondBaseman,
    PlayerGen_GenerateThirdBaseman,
    PlayerGen_GenerateShortstop,
    PlayerGen_GenerateLeftFielder,
    PlayerGen_GenerateCenterFielder,
    PlayerGen_GenerateRightFielder,
};
static_assert(sizeof(kGenerators) / sizeof(kGenerators[0]) == 10);

}  // namespace

i32 PlayerGen_CategoryFor(i32 q) {
  for (i32 k = 0; k < 12; ++k)
    if (q < kCategoryBounds[k]) return k + 1;
  return 12;
}

void PlayerGen_DrawDevelopmentCategory(PlayerRecord* player) {
  PR_SetI8(player, PR_DEVELOPMENT_GRADE, PlayerGen_CategoryFor(PlayerGen_Draw() % 100));
}

void PlayerGen_DrawAge(PlayerRecord* player) { PR_SetI8(player, PR_AGE, 18 + PlayerGen_Draw() % 6); }

void PlayerGen_SetUniformNumber(PlayerRecord* player, i32 n) {
  PR_SetI8(player, PR_UNIFORM, '0' + n / 10);
  PR_SetI8(player, PR_UNIFORM + 1, '0' + n % 10);
}

void PlayerGen_DrawUniformNumber(PlayerRecord* player) { PlayerGen_SetUniformNumber(player, 1 + PlayerGen_Draw() % 60); }

void PlayerGen_DrawIdentity(PlayerRecord* player) {
  PlayerGen_DrawAge(player);
  PlayerGen_DrawUniformNumber(player);
  PlayerGen_DrawField107(player);
}

i32 PlayerGen_YouthStepsFor(i32 age, i32 p) {
  const i32 a = age - 17;
  if (2 * a >= p) return -4;
  if (7 * a >= p) return -5;
  return -6;
}

void PlayerGen_NewPlayer(PlayerRecord* p, int minorLeague, int nameFlag) {
  // 1-2: no past.
  StatsDB_ClearPlayerHistory(p);
  for (u32 at = PR_ARCH_GAMES; at <= PR_ARCH_SB_OR_INNINGS; at += 2) PR_SetI16(p, at, 0);
  PR_SetI8(p, PR_ARCHIVED_SEASONS, 0);
  PR_SetI8(p, PR_STREAK, 0);
  PR_SetI8(p, PR_AGE, 0);
  PR_SetI8(p, PR_TEAM_MOOD_A, 0);
  PR_SetI8(p, PR_TEAM_MOOD_B, 0);
  PR_SetI16(p, PR_SALARY, 0);
  PR_SetI16(p, PR_ALLSTAR_VOTES, 0);
  PR_SetI8(p, PR_GENERATED, 1);
  for (u32 v = 0; v < 4; ++v) {
    PR_SetI16(p, PR_PARTNER + 2 * v, -1);
    PR_SetI8(p, PR_PARTNER_SHARE + v, 0);
  }
  // 3-4.
  if (minorLeague) {
    StatsDB_RemoveFromActiveRoster(p);
  } else {
    PR_SetI8(p, PR_MAJOR_ROSTER, 1);
  }
  if (nameFlag) NameDB_AssignRandomName(p);
  // 5-7: the development profile and identity.
  PlayerGen_DrawDevelopmentCategory(p);
  PR_SetI8(p, PR_GROWTH_STOP_AGE, 28 + PlayerGen_Draw() % 6);
  do {
    PR_SetI8(p, PR_DECLINE_AGE, 30 + PlayerGen_Draw() % 7);
  } while (B(p, PR_DECLINE_AGE) < B(p, PR_GROWTH_STOP_AGE));
  PlayerGen_DrawIdentity(p);
  // 8: the player as he will be once developed. A position outside 1..9
  // generates nothing.
  const i32 position = B(p, PR_POSITION);
  if (position >= 1 && position <= 9) kGenerators[position](p);
  if (position == 1) {
    const char role = PR_GetChar(p, PR_PITCHER_TYPE);
    for (const StaminaRow& row : kStamina)
      if (row.role == role) PR_SetI8(p, PR_STAMINA, row.base + PlayerGen_Draw() % row.span);
  }
  // 9.
  PR_SetI8(p, PR_BAT_RATING_4, PlayerGen_ClampRating(B(p, PR_BAT_RATING_2) / 2 - 5 + PlayerGen_Draw() % 31));
  PR_SetI8(p, PR_STEAL_AGGRESSION, PlayerGen_ClampRating(B(p, PR_BAT_RATING_2) - PlayerGen_Draw() % 51));
  // 10: made young again; the points say how much growth is left.
  const i32 steps = PlayerGen_YouthStepsFor(B(p, PR_AGE), PlayerGen_DrawPercent());
  PR_SetI16(p, PR_DEVELOPMENT_POINTS, 7000 + 1000 * steps);
  Progress_HitterDevelopmentStep(p, steps);
  if (position == 1) Progress_PitcherDevelopmentStep(p, steps);
  // 11-12.
  Progress_ComputePotential(p);
  const f32 worth = position == 1 ? Payroll_ComputePitcherWorth(p) : Payroll_ComputeHitterWorth(p);
  PR_SetI16(p, PR_WORTH, static_cast<i32>(worth));
}

void PlayerGen_RegenerateCoach(u8* coach) {
  NameDB_AssignRandomCoachName(coach);
  for (u32 at : {COACH_PITCHING, COACH_BATTING})
    coach[at] = static_cast<u8>(static_cast<i32>(0.7f * static_cast<f32>(static_cast<i8>(coach[at]))));
  coach[COACH_SEASONS_FREE] = 0;
  coach[COACH_AGE] = static_cast<u8>(30 + PlayerGen_Draw() % 15);
  coach[COACH_TEAM] = static_cast<u8>(-1);
}

void PlayerGen_MakeGeneratedLeaguePlayer(PlayerRecord* p) {
  NameDB_AssignRandomName(p);
  PlayerGen_NewPlayer(p, 0, 1);
  // One draw, uniform over 0-10000 (a generator value taken modulo 10001
  // would make 0-1059 one part in thirteen likelier, and the young ages
  // with them).
  const i32 target = Season_DrawGeneratedAge(Rand_Range(&gRandSecond, 0, 10000));
  // A player generated at or above the drawn age keeps his age.
  if (B(p, PR_AGE) >= target) return;
  while (B(p, PR_AGE) < target) {
    PR_SetI8(p, PR_AGE, B(p, PR_AGE) + 1);
    Progress_AgePhysicalRatings(p);
    Progress_YearlyRatingChanges(p);
  }
  // The potential drawn at his generated age would describe a younger man.
  Progress_ComputePotential(p);
}
