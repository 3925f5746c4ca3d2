// What the coaches do: the targets their attributes give, the current
// bonuses that step toward them, the readers the rating code calls, the
// category values of the general manager's screens and the filling of
// vacant posts.
#include <cmath>
#include <initializer_list>

#include "base/rand.h"
#include "franchise/scout.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"

namespace {

// Turns the attribute bytes of a coach record into target bonuses and lets the stored bonuses
// creep toward them. Target works a value out on demand, while the current bonuses live in the
// record itself and move one point per Staff_UpdateAfterGame call, for coaches of the user's club.
// Readers and category rows go through ByteOf or Target, which answer 0 for a null coach or
// another role's letter, so callers need no role check. Staff_FillVacancies stands apart: it hires
// free coaches in the present sort order, so the last sort decides who is picked.
char Letter(const u8* c) { return static_cast<char>(c[COACH_ROLE]); }
i32 I8(const u8* c, u32 at) { return static_cast<i8>(c[at]); }

i32 ByteOf(const u8* coach, char role, u32 at) { return coach && Letter(coach) == role ? I8(coach, at) : 0; }

// trunc(constant + 20 x a / 100): the product in single precision, the sum
// in double.
i32 Base(i32 attribute, f64 constant) {
  // With a constant of -5, attribute 50 gives 10 - 5 = 5, 100 gives 15 and 0 gives -5. Truncation
  // goes toward zero, so attributes 21 to 29 land on 0 from both sides.
  const f32 part = 20.0f * static_cast<f32>(attribute) / 100.0f;
  return static_cast<i32>(constant + static_cast<f64>(part));
}
// A positive base scaled by the square root of a rating ratio (at least 0).
i32 Scaled(i32 base, f64 ratio) {
  // A zero or negative base passes unscaled, so a high rating never deepens a penalty.
  if (base < 1) return base;
  // Ratings are read as signed bytes, so the ratio can be negative; the clamp keeps the square
  // root defined. Base 5 with ratio 2.0 gives 5 x 1.414 = 7.
  return static_cast<i32>(static_cast<f64>(base) * std::sqrt(ratio > 0.0 ? ratio : 0.0));
}

// The batting coach's lower constant moves his break-even point up: attribute 50 gives 10 - 6.67,
// truncated to 3, where the other roles get 5.
constexpr f64 kBattingConstant = -6.666666666666667;

// The role letter, first attribute and count of each target family.
struct Family {
  // The attribute and bonus offsets each start a run of count consecutive bytes in the same order,
  // so target k and bonus k belong together.
  char role;
  u32 attribute;
  i32 count;
  u32 bonus;
};
constexpr Family kManager{'H', 27, 3, COACH_MANAGER_BONUS_A};
constexpr Family kBatting{'B', 30, 3, COACH_BATTING_BONUS_A};
constexpr Family kPitching{'P', 33, 4, COACH_PITCHING_BONUS_A};
constexpr Family kScout{'S', 39, 4, COACH_SCOUT_BONUS_A};

// The readers count from 1, hence the which - 1 offset. The ratio is 1 for a rating of 50, or for
// a manager whose two ratings add up to 100, and leaves the base as it is. A batting coach with
// attribute 50 and batting 100 gets base 3 x 1.414 = 4.
i32 Target(const u8* c, const Family& f, i32 which) {
  if (!c || Letter(c) != f.role || which < 1 || which > f.count) return 0;
  const i32 a = I8(c, f.attribute + static_cast<u32>(which - 1));
  const i32 pitching = I8(c, COACH_PITCHING), batting = I8(c, COACH_BATTING);
  switch (f.role) {
    case 'H': return Scaled(Base(a, -5.0), static_cast<f64>(pitching + batting) / 100.0);
    case 'B': return Scaled(Base(a, kBattingConstant), static_cast<f64>(batting) / 50.0);
    case 'P': return Scaled(Base(a, -5.0), static_cast<f64>(pitching) / 50.0);
    default: return Base(a, -5.0);  // the scout's is not scaled
  }
}

void StepFamily(u8* c, const Family& f) {
  for (i32 k = 1; k <= f.count; ++k) {
    u8& b = c[f.bonus + static_cast<u32>(k - 1)];
    // The byte is read as signed because bonuses may be negative. A target built from signed bytes
    // stays within about -32 to 31, so storing the step back loses nothing.
    b = static_cast<u8>(static_cast<i8>(Staff_StepToward(static_cast<i8>(b), Target(c, f, k))));
  }
}

// The category values: the same formulas over the current bonuses and over
// the targets.
template <i32 (*V)(const u8*, i32)>
struct Categories {
  // V is a template argument, not a runtime one, so each member is a plain function that fits
  // StaffCategoryFn and the same rows serve both current and target values.
  static i32 M1(const u8* c) { return V(c, 0); }
  static i32 M2(const u8* c) { return V(c, 1); }
  static i32 M3(const u8* c) { return V(c, 2); }
  // The weights of P1 to P4 add up to 10, so these are weighted means with the fraction dropped.
  // Values 5, -2 and 3 for k = 3, 4 and 5 give (35 + 6 - 2) / 10 = 3.
  static i32 P1(const u8* c) { return (7 * V(c, 3) + 2 * V(c, 5) + V(c, 4)) / 10; }
  static i32 P2(const u8* c) { return (V(c, 5) + 9 * V(c, 4)) / 10; }
  static i32 P3(const u8* c) { return (3 * V(c, 3) + 4 * V(c, 5) + 3 * V(c, 4)) / 10; }
  static i32 P4(const u8* c) { return (3 * V(c, 3) + 7 * V(c, 5)) / 10; }
  static i32 P5(const u8* c) { return V(c, 6); }
  static i32 B1(const u8* c) { return V(c, 7) / 2; }
  static i32 B2(const u8* c) { return (V(c, 7) + V(c, 8)) / 4; }
  static i32 B3(const u8* c) { return V(c, 8) / 2; }
  // Value 8 lowers this category while it raises B2 and B3. With 8, 6 and 4 for k = 7, 8 and 9, B1
  // to B5 come to 4, 3, 3, 1 and 3.
  static i32 B4(const u8* c) { return (V(c, 7) + V(c, 9) - V(c, 8)) / 4; }
  static i32 B5(const u8* c) { return 3 * V(c, 9) / 4; }
  static i32 S1(const u8* c) { return V(c, 10); }
  static i32 S2(const u8* c) { return V(c, 11); }
  static i32 S3(const u8* c) { return V(c, 12); }
  static i32 S4(const u8* c) { return V(c, 13); }
  // Rows in role order (manager, batting coach, pitching coach, minor-league
  // manager, scout), an empty entry ending each.
  static constexpr StaffCategoryFn kRows[STAFF_ROLE_COUNT][STAFF_CATEGORY_SLOTS] = {
      {M1, M1, M1, M2, M2, M2, M3, nullptr},        // STAFF_MANAGER
      {B1, B2, B3, B4, B5, nullptr},                // STAFF_BATTING_COACH
      {P1, P2, P3, P4, P5, nullptr},                // STAFF_PITCHING_COACH
      {nullptr},                                    // STAFF_MINOR_MANAGER
      {S1, S2, S3, S4, nullptr},                    // STAFF_SCOUT
  };
};
// Value k of a coach: 0-2 manager, 3-6 pitching coach (C49, C50, C51, C52),
// 7-9 batting coach, 10-13 scout.
i32 Current(const u8* c, i32 k) {
  // The k ranges here must match those in Targeted, or the current and target rows would describe
  // different bonuses.
  if (k < 3) return ByteOf(c, 'H', COACH_MANAGER_BONUS_A + static_cast<u32>(k));
  if (k < 7) return ByteOf(c, 'P', COACH_PITCHING_BONUS_A + static_cast<u32>(k - 3));
  if (k < 10) return ByteOf(c, 'B', COACH_BATTING_BONUS_A + static_cast<u32>(k - 7));
  return ByteOf(c, 'S', COACH_SCOUT_BONUS_A + static_cast<u32>(k - 10));
}
i32 Targeted(const u8* c, i32 k) {
  // Target counts from 1, so each range is shifted to start there: k = 3 asks for pitching target
  // 1 and k = 10 for scout target 1.
  if (k < 3) return Target(c, kManager, k + 1);
  if (k < 7) return Target(c, kPitching, k - 2);
  if (k < 10) return Target(c, kBatting, k - 6);
  return Target(c, kScout, k - 9);
}

}  // namespace

f32 Staff_GetManagerEffectFactor(const u8* coach) {
  if (!coach || Letter(coach) != 'H') return 1.0f;
  // Skill 25 is the neutral point, 0.95 + 0.05 = 1.0; skill 0 gives 0.95, less than the 1.0
  // returned for no manager, and skill 100 gives 1.15.
  const f32 part = 0.2f * static_cast<f32>(I8(coach, COACH_MANAGER_SKILL)) / 100.0f;
  return static_cast<f32>(static_cast<f64>(0.95f) + static_cast<f64>(part));
}

i32 Staff_GetManagerTarget(const u8* coach, i32 which) { return Target(coach, kManager, which); }
i32 Staff_GetBattingTarget(const u8* coach, i32 which) { return Target(coach, kBatting, which); }
i32 Staff_GetPitchingTarget(const u8* coach, i32 which) { return Target(coach, kPitching, which); }
i32 Staff_GetScoutTarget(const u8* coach, i32 which) { return Target(coach, kScout, which); }

i32 Staff_GetManagerTargetA(const u8* coach) { return Target(coach, kManager, 1); }
i32 Staff_GetManagerTargetB(const u8* coach) { return Target(coach, kManager, 2); }
i32 Staff_GetManagerTargetC(const u8* coach) { return Target(coach, kManager, 3); }
i32 Staff_GetBattingCoachTargetA(const u8* coach) { return Target(coach, kBatting, 1); }
i32 Staff_GetBattingCoachTargetB(const u8* coach) { return Target(coach, kBatting, 2); }
i32 Staff_GetBattingCoachTargetC(const u8* coach) { return Target(coach, kBatting, 3); }
i32 Staff_GetPitchingCoachTargetA(const u8* coach) { return Target(coach, kPitching, 1); }
i32 Staff_GetPitchingCoachTargetB(const u8* coach) { return Target(coach, kPitching, 2); }
i32 Staff_GetPitchingCoachTargetC(const u8* coach) { return Target(coach, kPitching, 3); }
i32 Staff_GetPitchingCoachTargetD(const u8* coach) { return Target(coach, kPitching, 4); }
i32 Staff_GetScoutTargetA(const u8* coach) { return Target(coach, kScout, 1); }
i32 Staff_GetScoutTargetB(const u8* coach) { return Target(coach, kScout, 2); }
i32 Staff_GetScoutTargetC(const u8* coach) { return Target(coach, kScout, 3); }
i32 Staff_GetScoutTargetD(const u8* coach) { return Target(coach, kScout, 4); }

i32 Staff_GetManagerBonusA(const u8* coach) { return ByteOf(coach, 'H', COACH_MANAGER_BONUS_A); }
i32 Staff_GetManagerBonusB(const u8* coach) { return ByteOf(coach, 'H', COACH_MANAGER_BONUS_B); }
i32 Staff_GetManagerBonusC(const u8* coach) { return ByteOf(coach, 'H', COACH_MANAGER_BONUS_C); }
i32 Staff_GetBattingCoachBonusA(const u8* coach) { return ByteOf(coach, 'B', COACH_BATTING_BONUS_A); }
i32 Staff_GetBattingCoachBonusB(const u8* coach) { return ByteOf(coach, 'B', COACH_BATTING_BONUS_A + 1); }
i32 Staff_GetBattingCoachBonusC(const u8* coach) { return ByteOf(coach, 'B', COACH_BATTING_BONUS_A + 2); }
i32 Staff_GetPitchingCoachBonusA(const u8* coach) { return ByteOf(coach, 'P', COACH_PITCHING_BONUS_A); }
i32 Staff_GetPitchingCoachBonusB(const u8* coach) { return ByteOf(coach, 'P', COACH_PITCHING_BONUS_A + 1); }
i32 Staff_GetPitchingCoachBonusC(const u8* coach) { return ByteOf(coach, 'P', COACH_PITCHING_BONUS_A + 2); }
i32 Staff_GetPitchingCoachBonusD(const u8* coach) { return ByteOf(coach, 'P', COACH_PITCHING_BONUS_A + 3); }
i32 Staff_GetScoutBonusA(const u8* coach) { return ByteOf(coach, 'S', COACH_SCOUT_BONUS_A); }
i32 Staff_GetScoutBonusB(const u8* coach) { return ByteOf(coach, 'S', COACH_SCOUT_BONUS_A + 1); }
i32 Staff_GetScoutBonusC(const u8* coach) { return ByteOf(coach, 'S', COACH_SCOUT_BONUS_A + 2); }
i32 Staff_GetScoutBonusD(const u8* coach) { return ByteOf(coach, 'S', COACH_SCOUT_BONUS_A + 3); }

// Never overshoots: a bonus of 3 with target 7 reaches it in four calls and then stays. If the
// target changes on the way, the next call simply heads for the new one.
i32 Staff_StepToward(i32 current, i32 target) {
  const i32 d = target - current;
  if (d == 0) return current;
  if (d == 1 || d == -1) return target;
  return d > 0 ? current + 1 : current - 1;
}

void Staff_UpdateAfterGame() {
  const i32 user = Franchise_GetUserTeam();
  // Free coaches carry team -1, so a user team of -1 let through here would match and step them.
  if (user < 0 || user >= 30) return;
  for (i32 i = 0, n = Staff_GetCoachCount(); i < n; ++i) {
    u8* c = Staff_GetCoach(i);
    if (I8(c, COACH_TEAM) != user) continue;
    // A letter matches at most one family. A minor-league manager matches none and is left
    // unchanged.
    for (const Family* f : {&kManager, &kBatting, &kPitching, &kScout})
      if (Letter(c) == f->role) StepFamily(c, *f);
  }
}

void Staff_FillVacancies(int includeUserTeam) {
  const i32 user = Franchise_GetUserTeam();
  // The scout comes last in role order, so lowering the upper bound is enough to leave that post
  // out while scouting is inactive.
  const i32 lastRole = Scout_IsScoutingActive() ? STAFF_SCOUT : STAFF_MINOR_MANAGER;
  // Clubs choose in index order from one shared pool, so a lower-numbered club takes the
  // better-sorted coach. A post stays vacant when no free coach of its role is left.
  for (i32 team = 0; team < 30; ++team) {
    if (team == user && !includeUserTeam) continue;
    for (i32 role = STAFF_MANAGER; role <= lastRole; ++role) {
      if (Staff_GetTeamCoach(team, role)) continue;
      const char letter = Staff_GetRoleInfo(role)->letter;
      for (i32 slot = 0, n = Staff_GetCoachCount(); slot < n; ++slot) {
        u8* c = Staff_GetSortedCoach(slot);
        if (I8(c, COACH_TEAM) != -1 || Letter(c) != letter) continue;
        c[COACH_SALARY] = static_cast<u8>(Staff_GetSalaryDemand(c));
        c[COACH_CONTRACT_YEARS] = static_cast<u8>(2 + (Rand_Int(&gRandSecond) & 1));
        // Writing the team takes the coach out of the pool, since later searches accept only team
        // -1.
        c[COACH_TEAM] = static_cast<u8>(team);
        c[COACH_SEASONS_FREE] = 0;
        break;
      }
    }
  }
}

const StaffCategoryFn* Staff_GetCurrentCategories(i32 role) {
  // Only a role outside 0-4 gives null. The minor-league manager gets a real row whose first entry
  // is null, so callers must test entries before calling them.
  return role >= 0 && role < STAFF_ROLE_COUNT ? Categories<Current>::kRows[role] : nullptr;
}
const StaffCategoryFn* Staff_GetTargetCategories(i32 role) {
  return role >= 0 && role < STAFF_ROLE_COUNT ? Categories<Targeted>::kRows[role] : nullptr;
}
