// The franchise autopilot (autopilot.h).
#include "franchise/autopilot.h"

#include <cstring>
#include <vector>

#include "base/rand.h"
#include "franchise/assess.h"
#include "franchise/career.h"
#include "franchise/career_create.h"
#include "franchise/coach_hiring.h"
#include "franchise/draft.h"
#include "franchise/contracts.h"
#include "franchise/freeagent.h"
#include "franchise/franchise_records.h"
#include "franchise/gmjob.h"
#include "franchise/owner_goals.h"
#include "franchise/rollover.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/dialog.h"
#include "frontend/frontend.h"
#include "league/statsdb.h"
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
  if (Staff_IsCoachingEnabled() || Scout_IsScoutingActive()) Autopilot_HireCoaches();
  Autopilot_Draft(0);
}

void Autopilot_HireCoaches() {
  CoachFA_Begin();
  CoachFA_GetRecord()->autoRun = 1;
  GMCareer_SetStaffAutoHire(1);
  CoachFA_RunRound();
  CoachFA_End();
  Staff_FillVacancies(1);
}

namespace {

// Picks in the draft's record.
i32 CountPicks() {
  const DraftData* d = Draft_GetData();
  i32 n = 0;
  if (d)
    for (const auto& round : d->picks)
      for (i32 entry : round) n += entry != 0;
  return n;
}

// The clubs' preparation box, one club a step, until it lets the record go.
void Prepare() {
  if (!Draft_GetData()) return;
  Draft_PrepareSeasonStep(0, 0, nullptr);
  for (i32 step = 0; step < 64 && Draft_GetData(); ++step) Draft_PrepareSeasonStep(2, 0, nullptr);
  Draft_Release();
}

void ClearBox() {
  if (DMV_IsDialogOpen()) *Dialog_GetBox() = DialogBox{};
}

}  // namespace

i32 Autopilot_Draft(i32 kind) {
  Draft_Begin(kind);
  ClearBox();
  DraftData* d = Draft_GetData();
  d->autoDraft = 1;
  const i32 summary = Franchise_IsActive() ? SYM_Franchise_Draft_Summary_Menu : SYM_Season_Draft_Menu;
  // The first tick only moves to the first pick; then one pick a tick. A
  // round that finds nobody still moves on, so the loop ends with the rounds.
  i32 picks = 0;
  if (!Draft_AfterPick(summary))
    for (i32 tick = 0; tick < DRAFT_MAX_ROUNDS * DRAFT_TEAMS + 1; ++tick) {
      Draft_CpuPick(d->onClock);
      if (Draft_AfterPick(summary)) break;
    }
  picks = CountPicks();
  Draft_End();
  ClearBox();
  Prepare();
  return picks;
}

i32 Autopilot_MinorLeagueDraft() {
  Draft_MinorsStep(0, 0, nullptr);
  Draft_MinorsStep(1, 0, nullptr);
  i32 picks = 0;
  for (i32 frame = 0; frame < DRAFT_MINOR_ROUNDS * DRAFT_TEAMS + 1; ++frame) {
    const DraftData* d = Draft_GetData();
    if (!d || d->minorRound >= DRAFT_MINOR_ROUNDS) break;
    Draft_MinorsStep(2, 0, nullptr);
    if (Draft_GetData()) picks = CountPicks();
  }
  ClearBox();
  Prepare();
  return picks;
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

i32 Autopilot_FreeAgency() {
  if (!FreeAgent_IsPeriodOpen()) FreeAgent_BeginPeriod();
  FreeAgent_SetAutoRun(1);
  while (!FreeAgent_IsPeriodOver()) FreeAgent_RunDay();
  const i32 signings = FreeAgent_GetPeriodSigningCount();
  FreeAgent_EndPeriod();
  return signings;
}

i32 Autopilot_ResignUserPlayers() {
  const i32 user = Franchise_GetUserTeam();
  std::vector<PlayerRecord*> due;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    PlayerRecord* p = StatsDB_GetSlotRecord(v, s);
    if (p && PR_GetI8(p, PR_TEAM) == user && PR_GetI8(p, PR_CONTRACT_YEARS) == 1 && PR_GetI16(p, PR_SALARY) > 0)
      due.push_back(p);
  }
  i32 resigned = 0;
  Contract_OpenNegotiation(1);
  for (PlayerRecord* p : due) {
    char text[DIALOG_CUSTOM_TEXT] = {};
    if (Contract_CheckEntry(p, text) != CONTRACT_ENTRY_OFFER) continue;
    Contract_StartOffer(p);
    const i32 years = PR_GetI8(p, PR_CONTRACT_YEARS);
    Contract_ResignOfferAnswer(3, 1, nullptr);
    AnswerPrompt();
    if (PR_GetI8(p, PR_CONTRACT_YEARS) > years) ++resigned;
  }
  Contract_CloseNegotiation();
  return resigned;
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
