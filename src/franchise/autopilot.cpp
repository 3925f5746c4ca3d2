// The franchise autopilot (autopilot.h).
#include "franchise/autopilot.h"

#include <cstring>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/career_create.h"
#include "franchise/rollover.h"
#include "season/season.h"
#include "season/season_new.h"
#include "season/season_record.h"

int Autopilot_Create(const AutopilotOptions& options, i32 userTeam, u32 seed) {
  if (userTeam < 0 || userTeam > 29) return 0;
  Rand_SeedFresh(seed);
  GMCareer_SetSetupChoices(FranchiseSetupChoices{options.leagueBudgets, options.injuries, options.cpuTrading,
                                                 options.randomPotential, options.managementDraft});
  GMCareer_SetCareerOff(options.careerOff);
  // The season's set-up rows as a franchise's set-up leaves them.
  SeasonSettings menu{};
  SeasonSettings_FromMenuOptions(&menu);
  menu.seasonLength = 5;
  menu.fantasyDraft = options.fantasyDraft;
  menu.injuries = options.injuries;
  menu.cpuTrading = options.cpuTrading;
  menu.allFictional = options.allFictional;
  SeasonSettings_ToMenuOptions(&menu);
  u8 bytes[7] = {};
  SeasonSettings settings{};
  GMCareer_GatherOptions(bytes, &settings);
  GMCareer_InitRecord(bytes, &settings);
  // The club pick: the season's first user slot.
  u8* record = GMCareer_GetRecord();
  WriteLE32(record + SEASON_USER_SLOTS + USER_SLOT_TEAM, static_cast<u32>(userTeam));
  Season_SetSideTeam(0, userTeam);
  return GMCareer_FinishTeamPick();
}

void Autopilot_Offseason() {
  GMCareer_RolloverSeason();
  GMCareer_MakeDraftClass();
  GMCareer_ReleaseRecyclePool();
}
