// Stand-in for the coaching staff until the franchise code exists: no
// coaches and coaching off unless a test sets them. The effect readers are
// the real ones (plain bytes of the coach record).
#include "franchise/staff.h"

namespace {

// The stand-in's posts: 32 teams x 5 roles; set by tests only, never saved.
u8* sCoaches[32][5] = {};
int sCoachingEnabled = 0;

i32 EffectOf(const u8* coach, char role, u32 at) {
  return coach && static_cast<char>(coach[COACH_ROLE]) == role ? static_cast<i8>(coach[at]) : 0;
}

}  // namespace

void Staff_StandinSetCoach(i32 team, i32 role, u8* coach) {
  if (team >= 0 && team < 32 && role >= 0 && role < 5) sCoaches[team][role] = coach;
}
void Staff_StandinSetCoachingEnabled(int enabled) { sCoachingEnabled = enabled; }

int Staff_IsCoachingEnabled() { return sCoachingEnabled; }
u8* Staff_GetBlankCoach() {
  // Rewritten on every call, so a caller that wrote into it never leaves a
  // trace.
  static u8 blank[COACH_RECORD_SIZE];
  for (u8& b : blank) b = 0;
  return blank;
}
u8* Staff_GetTeamCoach(i32 team, i32 role) {
  return team >= 0 && team < 32 && role >= 0 && role < 5 ? sCoaches[team][role] : nullptr;
}

f32 Staff_GetManagerEffectFactor(const u8* coach) {
  if (!coach || static_cast<char>(coach[COACH_ROLE]) != 'H') return 1.0f;
  return 0.95f + 0.2f * static_cast<f32>(static_cast<i8>(coach[COACH_MANAGER_SKILL])) / 100.0f;
}
i32 Staff_GetManagerBonusA(const u8* coach) { return EffectOf(coach, 'H', COACH_MANAGER_BONUS_A); }
i32 Staff_GetManagerBonusB(const u8* coach) { return EffectOf(coach, 'H', COACH_MANAGER_BONUS_B); }
i32 Staff_GetBattingCoachBonusA(const u8* coach) { return EffectOf(coach, 'B', COACH_BATTING_BONUS_A); }
i32 Staff_GetBattingCoachBonusB(const u8* coach) { return EffectOf(coach, 'B', COACH_BATTING_BONUS_A + 1); }
i32 Staff_GetBattingCoachBonusC(const u8* coach) { return EffectOf(coach, 'B', COACH_BATTING_BONUS_A + 2); }
i32 Staff_GetPitchingCoachBonusA(const u8* coach) { return EffectOf(coach, 'P', COACH_PITCHING_BONUS_A); }
i32 Staff_GetPitchingCoachBonusB(const u8* coach) { return EffectOf(coach, 'P', COACH_PITCHING_BONUS_A + 1); }
i32 Staff_GetPitchingCoachBonusC(const u8* coach) { return EffectOf(coach, 'P', COACH_PITCHING_BONUS_A + 2); }
i32 Staff_GetPitchingCoachBonusD(const u8* coach) { return EffectOf(coach, 'P', COACH_PITCHING_BONUS_A + 3); }
