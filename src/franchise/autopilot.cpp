// The franchise autopilot (autopilot.h).
#include "franchise/autopilot.h"

#include <cstring>

#include "base/rand.h"
#include "franchise/assess.h"
#include "franchise/career.h"
#include "franchise/career_create.h"
#include "franchise/franchise_records.h"
#include "franchise/gmjob.h"
#include "franchise/owner_goals.h"
#include "franchise/rollover.h"
#include "frontend/dialog.h"
#include "frontend/frontend.h"
#include "league/franchise_state.h"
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

void Autopilot_SeasonGoals() { OwnerGoal_SetSeasonGoals(); }

namespace {

// A prompt answered: the box goes at once, without its answer's menu.
void AnswerPrompt() {
  if (DMV_IsDialogOpen()) *Dialog_GetBox() = DialogBox{};
}

// The completed and failed goal pages: the outcome and the owner's event
// when the page opens, the goal closed when it ends.
void CompletedPage(u8* goal) {
  OwnerGoal_ApplyRewards(goal);
  GMCareer_OnOwnerEvent(goal[OG_KIND] == GOAL_SERIES ? 7 : goal[OG_KIND], goal);
  AnswerPrompt();
  OwnerGoal_Close(goal, 1);
}
void FailedPage(u8* goal) {
  OwnerGoal_ApplyPenalties(goal);
  GMCareer_OnOwnerEvent(goal[OG_KIND] == GOAL_SERIES ? 15 : OWNER_EVENT_GOAL_FAILED + goal[OG_KIND], goal);
  AnswerPrompt();
  OwnerGoal_Close(goal, 0);
}

}  // namespace

i32 Autopilot_GoalSteps(const u8* entry) {
  i32 pages = 0;
  if (OwnerGoal_CheckCompleted(0)) {
    AnswerPrompt();
    if (u8* g = OwnerGoal_GetShownCompleted(); OwnerGoal_IsActive(g)) {
      CompletedPage(g);
      ++pages;
    }
  }
  if (OwnerGoal_CheckFailed(0)) {
    AnswerPrompt();
    if (OwnerGoal_LastFailureFired()) {
      GMCareer_EndJob(1);
    } else if (u8* g = OwnerGoal_GetShownFailed(); OwnerGoal_IsActive(g)) {
      FailedPage(g);
      ++pages;
    }
  }
  if (entry) OwnerGoal_OfferSeriesGoal(entry);
  AnswerPrompt();
  OwnerGoal_CheckSpendingWarning();
  AnswerPrompt();
  return pages;
}

void Autopilot_RegularSeasonEnd() {
  Assess_RegularSeasonEnd();
  Assess_UpdateAttitudes();
  GMCareer_StoreSeasonWins();
  Assess_WriteHistory(0);
}

void Autopilot_Postseason() {
  Assess_PlayoffAwards();
  Assess_PlayoffAttitudes();
  Assess_WriteHistory(1);
}

void Autopilot_SeasonLastDialog() { GMCareer_UpdateRatingStats(); }

int Autopilot_YearlyContractStep() {
  u8* g = GMCareer_GetRecord();
  if (!g || !GMCareer_IsActive()) return 0;
  const i32 year = Franchise_GetYear();
  if (static_cast<i32>(ReadLE32(g + GMC_CONTRACT_REVIEW_YEAR)) == year) return 0;
  WriteLE32(g + GMC_CONTRACT_REVIEW_YEAR, static_cast<u32>(year));
  GMCareer_YearlyContractStep();
  // With no year left and the job still held, the owner has offered an
  // extension: the question is answered "yes" (its box, when a dialog file
  // opened one, goes without its answer's menu).
  const i32 jobs = static_cast<i32>(ReadLE32(g + GMC_JOB_COUNT));
  const bool employed = jobs > 0 && jobs <= GMJOB_ENTRIES &&
                        g[GMC_JOBS + static_cast<u32>(GMJOB_SIZE * (jobs - 1)) + 16] == GMJOB_EMPLOYED;
  if (static_cast<i32>(ReadLE32(g + GMC_GM_CONTRACT_YEARS)) <= 0 && employed) GMCareer_ExtensionAnswer(3, 1, nullptr);
  AnswerPrompt();
  return 1;
}
