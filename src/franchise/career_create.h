// A franchise's creation from the set-up options, the league's set-up for
// its first season, and the steps that follow the club pick.
#pragma once

#include "platform/types.h"

struct SeasonSettings;

// The franchise set-up page's own choices (option-list indexes); the
// season's options come from the season set-up rows. Kept by the set-up
// menu until the next creation; never saved.
struct FranchiseSetupChoices {
  u8 leagueBudgets;    // 0 "Random", 1 "Standard", 2 "Custom"
  u8 injuries;         // "Injuries" 0/1
  u8 cpuTrading;       // "CPU Trading" 0/1
  u8 randomPotential;  // "Randomize Potential" 0/1
  u8 managementDraft;  // "Management Draft" 0/1
};
inline constexpr u8 LEAGUE_BUDGETS_RANDOM = 0, LEAGUE_BUDGETS_STANDARD = 1, LEAGUE_BUDGETS_CUSTOM = 2;
void GMCareer_SetSetupChoices(const FranchiseSetupChoices& choices);
const FranchiseSetupChoices& GMCareer_GetSetupChoices();

// The set-up page's confirm action: the options, the record, then the
// custom budgets page ("Custom"), the club pick (career off) or the
// name-entry prompt.
void GMCareer_CreateFranchise();
// The seven FranchiseOptions bytes (byte 0 untouched) and the 15 season
// settings (one user team, the franchise's injuries) from the set-up.
void GMCareer_GatherOptions(u8 options[7], SeasonSettings* settings);
// A new franchise in the persistent image's game-mode block: game mode 5,
// the record cleared, the franchise generator freshly seeded, year 2004,
// the season begun and the league prepared for it (players, clubs, staff,
// owners).
void GMCareer_InitRecord(const u8 options[7], const SeasonSettings* settings);
// Budgets by the set-up's "League Budgets", coaching and scouting on, the
// injury and computer-trading switches by the set-up.
void GMCareer_SetupLeague();
// The coaches of every code -1..29 for a new season: in 2004 the focus
// values of the first season; every year the bonuses cleared, the salary
// the asking salary and the next salary 0.
void GMCareer_ResetCoaches();
// After the first season's club pick: the season's first user slot into
// the record, team select ended, then the coach draft (for every club, or
// on screen with the management draft), the fantasy draft's summary or the
// main menu. A slot team outside 0-29 is refused: nothing changes and 0 is
// returned; else 1.
int GMCareer_FinishTeamPick();
// After a job taken later: the slot as above, then the end-of-season,
// post-season or main menu by the date and the playoffs. 0 when refused.
int GMCareer_FinishJobPick();
// 1 when the coaching staff or scouting is in use.
int GMCareer_IsStaffInUse();
