// The coaching staff operations that the league's rating accessors call.
#pragma once

#include "platform/types.h"

// A coach of the coach table (64 bytes): i8 18 team (-1 free), char 19 role
// letter ('H' manager, 'B' batting coach, 'P' pitching coach, 'M'
// minor-league manager, 'S' scout), i16 24 coach id, i8 26 manager skill,
// i8 37 minor-league effect, i8 43-52 effect values.
inline constexpr u32 COACH_RECORD_SIZE = 64;
inline constexpr u32 COACH_NAME = 0;  // at most 17 characters and a NUL
inline constexpr u32 COACH_TEAM = 18;
inline constexpr u32 COACH_ROLE = 19;
inline constexpr u32 COACH_PITCHING_RATING = 20;
inline constexpr u32 COACH_BATTING_RATING = 21;
inline constexpr u32 COACH_MANAGER_SKILL = 26;
inline constexpr u32 COACH_MINOR_LEAGUE_EFFECT = 37;  // minor-league manager
inline constexpr u32 COACH_AGE = 61;
inline constexpr u32 COACH_UPDATE_COUNTER = 62;  // of the yearly coach update
inline constexpr u32 COACH_MANAGER_BONUS_A = 43;  // batting
inline constexpr u32 COACH_MANAGER_BONUS_B = 44;  // fielding
inline constexpr u32 COACH_BATTING_BONUS_A = 46;
inline constexpr u32 COACH_PITCHING_BONUS_A = 49;

// Staff roles of Staff_GetTeamCoach.
enum StaffRole : i32 {
  STAFF_MANAGER = 0,
  STAFF_BATTING_COACH = 1,
  STAFF_PITCHING_COACH = 2,
  STAFF_MINOR_MANAGER = 3,
  STAFF_SCOUT = 4,
};

// 1 in franchise mode with a career attached whose coaching option is on.
int Staff_IsCoachingEnabled();
// The team's coach holding the role; null when the post is vacant.
u8* Staff_GetTeamCoach(i32 team, i32 role);
// A coach record of zeros (every rating 0), for a first season whose
// coaching option is on before any coach was hired.
u8* Staff_GetBlankCoach();
// 1.0, or for a manager ('H') 0.95 + 0.2 x skill / 100.
f32 Staff_GetManagerEffectFactor(const u8* coach);
// Signed effect bytes of the right kind of coach; 0 for any other role.
i32 Staff_GetManagerBonusA(const u8* coach);        // 43, manager
i32 Staff_GetManagerBonusB(const u8* coach);        // 44, manager
i32 Staff_GetBattingCoachBonusA(const u8* coach);   // 46, batting coach
i32 Staff_GetBattingCoachBonusB(const u8* coach);   // 47
i32 Staff_GetBattingCoachBonusC(const u8* coach);   // 48
i32 Staff_GetPitchingCoachBonusA(const u8* coach);  // 49, pitching coach
i32 Staff_GetPitchingCoachBonusB(const u8* coach);  // 50
i32 Staff_GetPitchingCoachBonusC(const u8* coach);  // 51
i32 Staff_GetPitchingCoachBonusD(const u8* coach);  // 52
// The attitude bonus a manager gives his players (his byte 45 when his
// role letter is 'H', else 0).
i32 Coach_GetAttitudeBonus(const u8* coach);

// Test controls of the stand-in (removed with it): the coach of a team's
// post (null: vacant) and the coaching option.
void Staff_StandinSetCoach(i32 team, i32 role, u8* coach);
void Staff_StandinSetCoachingEnabled(int enabled);
// The coach with that id; null when none has it.
u8* Staff_FindCoachById(i32 id);
