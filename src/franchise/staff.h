// The coaching staff: the coach table ("COACHDB.stats" in the persistent
// image's "UserRec" block), its queries, sorts and fields (the list views'
// part is franchise/franchise_lists.h), the small coach operations, and the
// coaches' effects on the user's club with the staffing of vacant posts.
// The record's layout is franchise/franchise_records.h.
#pragma once

#include "franchise/franchise_lists.h"
#include "franchise/franchise_records.h"
#include "platform/types.h"

// Staff roles, in the role table's order.
enum StaffRole : i32 {
  STAFF_MANAGER = 0,
  STAFF_BATTING_COACH = 1,
  STAFF_PITCHING_COACH = 2,
  STAFF_MINOR_MANAGER = 3,
  STAFF_SCOUT = 4,
};
inline constexpr i32 STAFF_ROLE_COUNT = 5;

// ---- The table ----
// Takes a coach table image (header and records) into the coach block of
// the persistent image and lists the coaches in file order. An image that
// does not hold its header and count x 64 bytes, or whose count exceeds the
// block's room, is refused whole: one host line names it and the fault, the
// table is left empty and 0 is returned.
int CoachDB_LoadFromMemory(const u8* data, u32 size);
// Forgets the table (no coaches).
void CoachDB_Clear();
// The coach at `index` of the file order (null outside); the count.
u8* Staff_GetCoach(i32 index);
i32 Staff_GetCoachCount();
// A coach of 64 zero bytes: every effect of it is neutral.
const u8* Staff_GetBlankCoach();
u8* Staff_FindCoachById(i32 id);
// The team's coach in a role (0-4), null when the post is vacant.
u8* Staff_GetTeamCoach(i32 team, i32 role);
// The role's name from the coach's letter; null for another letter.
const char* Staff_GetRoleName(const u8* coach);
// The sort list's coach at `slot` (0 the first); null outside.
u8* Staff_GetSortedCoach(i32 slot);
// The field id of the last sort (0 none yet).
i32 Staff_GetLastSortField();

// ---- Coach operations ----
// Sets the coach's team; a coach hired by the user's club also fills the
// user's slot of his role.
void Staff_AssignToTeam(u8* coach, i32 team);
// Lets a coach go: a manager's release is news (kind 12); team and
// negotiating team -1, salary and years asked his demands.
void Staff_Release(u8* coach);
// (pitching + batting) / 10, halved for a minor-league manager, three
// quarters for a scout; at least 1 budget point.
i32 Staff_GetSalaryDemand(const u8* coach);
// (year + the name's 18 signed bytes) mod 5 + 1.
i32 Staff_GetYearsDemand(const u8* coach);
// (100 + (year + name bytes) mod 31) / 100: 1.00-1.30.
f32 Staff_GetYearlyFactor(const u8* coach);
// The rating coaches of a role are ranked by.
i32 Staff_GetValue(const u8* coach);
// 1 when the club holds a coach in every role in use (roles 0-3 with
// coaching on, 4 with scouting on); 1 when no role is in use.
int Staff_IsStaffComplete(i32 team);
// The best free manager the manager's club can afford; null when none.
u8* Staff_FindReplacementManager(const u8* manager);
// 1 in franchise mode with a career record attached whose coaching option
// is positive; the setter writes that option.
int Staff_IsCoachingEnabled();
void Staff_SetCoachingEnabled(int value);
// The free manager with the best rating whose salary the club can afford
// in place of `manager`; null when none.
u8* Staff_FindManagerCandidate(const u8* manager);
// The coach becomes free (news 12 for a manager).
void Staff_DismissCoach(u8* coach);
// Gives the coach to the club.
void Staff_AssignCoachToTeam(u8* coach, i32 team);
// 1 when scouting is on (the career's scouting option).
int Staff_IsScoutingEnabled();

// ---- Effects ----
// 0.95 + 0.2 x skill / 100 for a manager, else 1.0.
f32 Staff_GetManagerEffectFactor(const u8* coach);
// Targets (which = 1.., in attribute order); 0 for another role.
i32 Staff_GetManagerTarget(const u8* coach, i32 which);   // 1-3
i32 Staff_GetBattingTarget(const u8* coach, i32 which);   // 1-3
i32 Staff_GetPitchingTarget(const u8* coach, i32 which);  // 1-4
i32 Staff_GetScoutTarget(const u8* coach, i32 which);     // 1-4
// Target readers in the current-bonus readers' pattern.
i32 Staff_GetManagerTargetA(const u8* coach);
i32 Staff_GetManagerTargetB(const u8* coach);
i32 Staff_GetManagerTargetC(const u8* coach);
i32 Staff_GetBattingCoachTargetA(const u8* coach);
i32 Staff_GetBattingCoachTargetB(const u8* coach);
i32 Staff_GetBattingCoachTargetC(const u8* coach);
i32 Staff_GetPitchingCoachTargetA(const u8* coach);
i32 Staff_GetPitchingCoachTargetB(const u8* coach);
i32 Staff_GetPitchingCoachTargetC(const u8* coach);
i32 Staff_GetPitchingCoachTargetD(const u8* coach);
i32 Staff_GetScoutTargetA(const u8* coach);
i32 Staff_GetScoutTargetB(const u8* coach);
i32 Staff_GetScoutTargetC(const u8* coach);
i32 Staff_GetScoutTargetD(const u8* coach);
// Current bonuses (signed bytes 43-56); 0 for another role.
i32 Staff_GetManagerBonusA(const u8* coach);        // 43 batting
i32 Staff_GetManagerBonusB(const u8* coach);        // 44 fielding
i32 Staff_GetManagerBonusC(const u8* coach);        // 45 the players' attitude
i32 Staff_GetBattingCoachBonusA(const u8* coach);   // 46
i32 Staff_GetBattingCoachBonusB(const u8* coach);   // 47
i32 Staff_GetBattingCoachBonusC(const u8* coach);   // 48
i32 Staff_GetPitchingCoachBonusA(const u8* coach);  // 49
i32 Staff_GetPitchingCoachBonusB(const u8* coach);  // 50
i32 Staff_GetPitchingCoachBonusC(const u8* coach);  // 51
i32 Staff_GetPitchingCoachBonusD(const u8* coach);  // 52
i32 Staff_GetScoutBonusA(const u8* coach);          // 53
i32 Staff_GetScoutBonusB(const u8* coach);          // 54
i32 Staff_GetScoutBonusC(const u8* coach);          // 55
i32 Staff_GetScoutBonusD(const u8* coach);          // 56
// One step of a current bonus toward its target.
i32 Staff_StepToward(i32 current, i32 target);
// Steps every current bonus of the user's club's coaches toward its target.
void Staff_UpdateAfterGame();
// Fills each vacant post of the clubs (the user's only when asked) with the
// first free coach of the role in sort order, for 2 or 3 years.
void Staff_FillVacancies(int includeUserTeam);
// The category values the general manager's screens show: a role's row of
// readers (current and target), up to STAFF_CATEGORY_SLOTS, ended by null.
using StaffCategoryFn = i32 (*)(const u8* coach);
inline constexpr i32 STAFF_CATEGORY_SLOTS = 8;
const StaffCategoryFn* Staff_GetCurrentCategories(i32 role);
const StaffCategoryFn* Staff_GetTargetCategories(i32 role);
