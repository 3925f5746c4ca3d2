// A franchise's creation: the options gathered from the set-up pages, the
// career record filled and the league prepared for its first season, and
// the steps that follow the club pick.
#include "franchise/career_create.h"

#include <cstring>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/coach_draft.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/owner.h"
#include "franchise/payroll.h"
#include "franchise/prompts.h"
#include "franchise/rollover.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/names.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/franchise_switches_standin.h"
#include "roster/playergen.h"
#include "roster/progress.h"
#include "roster/rating.h"
#include "save/stickyram.h"
#include "screens/teamselect.h"
#include "season/career_season_standin.h"
#include "season/season.h"
#include "season/season_new.h"
#include "season/season_record.h"

namespace {

// The set-up page's choices: kept from the page until the next creation;
// never saved. "Standard" budgets, injuries and trading on.
FranchiseSetupChoices sChoices{LEAGUE_BUDGETS_STANDARD, 1, 1, 0, 0};

i32 Word(const u8* r, u32 at) { return static_cast<i32>(ReadLE32(r + at)); }
void SetWord(u8* r, u32 at, i32 v) { WriteLE32(r + at, static_cast<u32>(v)); }
// A franchise draw 0..n.
i32 Draw(i32 n) { return Rand_Int(&gRandSecond) % (n + 1); }

// Archetype by fielding position (index 1-9); position 0 keeps its value.
constexpr i8 kArchetypeByPosition[10] = {-1, 30, 2, 5, 9, 12, 16, 20, 23, 27};

// The coaches' focus values of a franchise's first season (bytes 26-42).
constexpr u8 kFirstFocus[17] = {25, 25, 25, 25, 34, 33, 33, 25, 25, 25, 25, 50, 50, 25, 25, 25, 25};
// GMCareer_ResetCoaches copies the table over exactly these bytes; if the layout changes, the
// build stops instead of the copy running into the bonuses.
static_assert(sizeof kFirstFocus == COACH_BONUSES - COACH_ATTRIBUTES);

i32 PlayerCount() { return static_cast<i32>(StatsDB_GetViewCount(StatsDB_GetLeagueView())); }

// Works in two passes: the first writes the opening values and draws, the second derives potential
// and overall rating from the finished records. Fictional players skip the draws and keep the
// values they already have.
void PreparePlayers(const SeasonSettings* settings, bool randomPotential) {
  const bool fictional = settings->allFictional != 0;
  const i32 count = PlayerCount();
  for (i32 i = 0; i < count; ++i) {
    PlayerRecord* p = StatsDB_GetRecordByIndex(i);
    // Only teams 30 and up are left out; a negative team passes the test, so such players are
    // prepared too. The second pass must use the same test.
    if (PR_GetI8(p, PR_TEAM) >= 30) continue;
    PR_SetI32(p, PR_NEXT_SALARY, 0);
    PR_SetI16(p, PR_ALLSTAR_VOTES, 0);
    PR_SetI8(p, PR_ENERGY, 100);
    if (fictional) continue;
    PR_SetI8(p, PR_YEARS_WITH_CLUB, 0);
    const i32 r = Draw(20);
    // Whole thousands from the rating less a random 0-20: an overall of 80 with r = 10 gives 40 /
    // 6 = 6, so 6000. The next line shifts that by -250 to +500, for a result of 5750 to 6500. Low
    // ratings can end below zero.
    i32 points = 1000 * ((PR_GetI8(p, PR_OVERALL) - 30 - r) / 6);
    points += -250 + Draw(750);
    PR_SetI16(p, PR_DEVELOPMENT_POINTS, points);
    if (randomPotential) PlayerGen_DrawDevelopmentCategory(p);
    // Growth stops at 28-33 and decline starts at 30-35, redrawn until it is not before the stop.
    // A stop of 33 accepts only 33, 34 or 35; since 35 can always be drawn, the loop ends.
    const i32 peak = 28 + Draw(5);
    PR_SetI8(p, PR_GROWTH_STOP_AGE, peak);
    i32 decline = 30 + Draw(6);
    while (decline < peak) decline = 30 + Draw(6);
    PR_SetI8(p, PR_DECLINE_AGE, decline);
    const i32 position = PR_GetI8(p, PR_POSITION);
    if (position >= 1 && position <= 9) PR_SetI8(p, PR_ARCHETYPE, kArchetypeByPosition[position]);
  }
  for (i32 i = 0; i < count; ++i) {
    PlayerRecord* p = StatsDB_GetRecordByIndex(i);
    if (PR_GetI8(p, PR_TEAM) >= 30) continue;
    Progress_ComputePotential(p);
    Rating_RecomputeOverall(p);
    // Runs after GMCareer_SetupLeague and the recomputed rating. Only players with PR_MAJOR_ROSTER
    // at 1 get their worth as salary again; the others keep what the league set-up left them.
    if (fictional && PR_GetI8(p, PR_MAJOR_ROSTER) == 1) PR_SetI16(p, PR_SALARY, PR_GetI16(p, PR_WORTH));
  }
}

void ClearClubs() {
  // Goes by the database's own count, not the 30 career clubs, so other teams in it are cleared as
  // well.
  for (i32 t = 0; t < static_cast<i32>(TeamDB_GetCount()); ++t) {
    u8* team = TeamDB_GetTeam(t);
    if (!team) continue;
    WriteLEF32(team + TR_CASH, 0.0f);
    team[TR_FRUSTRATION] = 0;
    team[TR_TRADED_AWAY] = 0;
    team[TR_TRADED_IN] = 0;
    team[TR_STANDINGS_MARK] = 0;
    // One clear spans 14 adjacent bytes and relies on these fields staying next to each other in
    // the team record; all-zero bytes are also 0.0 for the two floats.
    std::memset(team + TR_STREAK, 0, 2 + 8 + 4);  // streak, income, spending, bytes 304-307
    WriteLE32(team + TR_CASH_2, 0);               // career profit
  }
}

void MakeOwners(u8* record) {
  NameDB_Load();
  for (i32 t = 0; t < static_cast<i32>(GMCAREER_TEAMS); ++t) {
    u8* owner = record + GMC_OWNERS + OWNER_RECORD_SIZE * static_cast<u32>(t);
    char name[24] = {};
    NameDB_FormatRandomName(name);
    // The whole 24-byte buffer is copied, zero padding included, so nothing of an earlier name
    // survives. The formatted name has to fit with its terminator.
    std::memcpy(owner + OWNER_NAME, name, sizeof name);
    SetWord(owner, OWNER_TEAM, t);
    owner[OWNER_PERSONALITY] = static_cast<u8>(Draw(3));
    SetWord(owner, OWNER_LISTED, 1);
  }
  NameDB_Free();
  // Made after the loop, when all owner records have their team and personality.
  Owner_DrawFocusForAll();
  SetWord(record, GMC_WORD_50412, 0);
  SetWord(record, GMC_GOALS_SHOWN, 0);
}

// The season's first user slot into the record; false for a team outside
// 0-29.
bool CopyFirstSlot() {
  u8* career = GMCareer_GetRecord();
  const u8* season = Season_GetRecord();
  if (!career || !season) return false;
  const u8* slot = season + SEASON_USER_SLOTS;
  const i32 team = Word(slot, USER_SLOT_TEAM);
  // Checked before the copy, so a refused pick leaves the career record and the selection mode
  // untouched.
  if (team < 0 || team >= 30) return false;
  // The slot is copied whole from GMC_USER_TEAM onward, so the career record must keep the slot's
  // layout there.
  std::memcpy(career + GMC_USER_TEAM, slot, USER_SLOT_SIZE);
  TeamSelect_ClearMode();
  return true;
}

}  // namespace

void GMCareer_SetSetupChoices(const FranchiseSetupChoices& choices) { sChoices = choices; }
const FranchiseSetupChoices& GMCareer_GetSetupChoices() { return sChoices; }

int GMCareer_IsStaffInUse() { return Staff_IsCoachingEnabled() || Scout_IsScoutingActive(); }

void GMCareer_GatherOptions(u8 options[7], SeasonSettings* settings) {
  // Fills the settings from the menu first; the two assignments after it override what the menu
  // gave. The CPU trading choice goes into neither output: GMCareer_SetupLeague reads it from
  // sChoices.
  SeasonSettings_FromMenuOptions(settings);
  settings->numberOfPlayers = 1;
  settings->injuries = sChoices.injuries;
  options[FOPT_COACHING] = 1;
  options[FOPT_SCOUTING] = 1;
  options[FOPT_BUDGETS] = sChoices.leagueBudgets;
  options[FOPT_RANDOM_POTENTIAL] = sChoices.randomPotential;
  options[FOPT_MANAGEMENT_DRAFT] = sChoices.managementDraft;
  options[FOPT_CAREER_OFF] = static_cast<u8>(GMCareer_GetCareerOff() ? 1 : 0);
}

void GMCareer_CreateFranchise() {
  // Cleared because GMCareer_GatherOptions sets only six of the seven bytes.
  u8 options[7] = {};
  SeasonSettings settings{};
  GMCareer_GatherOptions(options, &settings);
  GMCareer_InitRecord(options, &settings);
  // The record is complete by now, and only the first screen is chosen. Custom budgets win over
  // the career-off option; with the career on and other budgets the user is asked for a name
  // first.
  if (sChoices.leagueBudgets == LEAGUE_BUDGETS_CUSTOM)
    Screen_GotoMenu(nullptr, SYM_Franchise_CustomBudgets_Menu);
  else if (options[FOPT_CAREER_OFF])
    Screen_GotoMenu(nullptr, SYM_Franchise_PickTeam_Menu);
  else
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Prompt_EnterName);
}

void GMCareer_InitRecord(const u8 options[7], const SeasonSettings* settings) {
  // 1-3. The record in the game-mode block, cleared; a fresh generator.
  u8* record = StickyRam_GetGameModeRam();
  if (u8* pregame = Pregame_GetSettings()) pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  std::memset(record, 0, GMCAREER_RECORD_SIZE);
  // Installed only once cleared, and before the steps below, because GMCareer_SetupLeague finds
  // the record through the global pointer and returns without doing anything when there is none.
  GMCareer_SetRecord(record);
  // Must come before any use of Draw, which takes its numbers from this generator.
  Rand_Seed(&gRandSecond, Rand_FreshSeed());
  WriteLE16(record + GMC_YEAR, static_cast<u16>(FRANCHISE_FIRST_YEAR));
  SetWord(record, GMC_HOF_COUNT, 0);
  SetWord(record, GMC_HOF_NEXT, 0);
  SetWord(record, GMC_HISTORY_INDEX, 0);
  // 4-8. The pool released, the options, the season, worth and salaries.
  GMCareer_ReleaseRecyclePool();
  // From here GMCareer_IsActive answers by the new career-off byte instead of the cleared one.
  for (u32 b = FOPT_COACHING; b <= FOPT_CAREER_OFF; ++b) record[GMC_OPTIONS + b] = options[b];
  Season_New(record, settings);
  Payroll_RecomputeAllWorth();
  if (settings->allFictional) {
    const i32 count = PlayerCount();
    for (i32 i = 0; i < count; ++i) {
      PlayerRecord* p = StatsDB_GetRecordByIndex(i);
      // Needs the worth recomputed just above; before that the salary would copy a stale value.
      PR_SetI16(p, PR_SALARY, PR_GetI16(p, PR_WORTH));
    }
  }
  // Has to follow Season_New, since it reads the fantasy draft setting back from the record.
  GMCareer_SetupLeague();
  // 10. The career totals.
  SetWord(record, GMC_CAREER_WINS, 0);
  SetWord(record, GMC_CAREER_LOSSES, 0);
  record[GMC_PLAYOFF_APPEARANCES] = 0;
  record[GMC_CHAMPIONSHIPS] = 0;
  std::memset(record + GMC_RATING_BEST, 0, 4);
  SetWord(record, GMC_RATING_SUM, 0);
  SetWord(record, GMC_POSTSEASON_DONE, 0);
  SetWord(record, GMC_CONTRACT_REVIEW_YEAR, 0);
  std::memset(record + GMC_AWARD_COUNTERS, 0, TEAM_AWARD_KINDS * AWARD_COUNTER_COLUMNS);
  // This is not yet the user's pick: CopyFirstSlot stores the chosen club once the pick is
  // finished.
  Season_SetSideTeam(0, Word(record, GMC_USER_TEAM));
  // 12-13. Players and clubs.
  PreparePlayers(settings, options[FOPT_RANDOM_POTENTIAL] != 0);
  ClearClubs();
  // Asked after GMCareer_SetupLeague, which sets the coaching and scouting switches this test
  // depends on.
  if (GMCareer_IsStaffInUse()) GMCareer_ResetCoaches();
  if (!options[FOPT_CAREER_OFF]) MakeOwners(record);
  Franchise_Log("franchise create year=%d team=%d career=%d budgets=%d", FRANCHISE_FIRST_YEAR,
                Word(record, GMC_USER_TEAM), options[FOPT_CAREER_OFF] ? 0 : 1, sChoices.leagueBudgets);
}

void GMCareer_SetupLeague() {
  u8* record = GMCareer_GetRecord();
  if (!record) return;
  const u8 fantasy = Season_Settings(record)->fantasyDraft;
  Payroll_SetBudgetOption(1);
  // Chosen from the set-up choices, not the option byte in the record. Any value other than random
  // or custom falls to the standard case, where a fantasy draft gets flat budgets.
  switch (sChoices.leagueBudgets) {
    case LEAGUE_BUDGETS_RANDOM: Payroll_RandomBudgets(fantasy); break;
    case LEAGUE_BUDGETS_CUSTOM: Payroll_CustomStartBudgets(); break;
    default:
      if (fantasy)
        Payroll_FlatBudgets();
      else
        Payroll_StandardBudgets();
      break;
  }
  if (!fantasy) Payroll_ClearMinorLeagueSalaries();
  Staff_SetCoachingEnabled(1);
  Scout_SetScoutingOption(1);
  // Only the value 1 switches these on; any other non-zero choice counts as off.
  Injury_SetEnabled(sChoices.injuries == 1 ? 1 : 0);
  CpuTrade_SetEnabled(sChoices.cpuTrading == 1 ? 1 : 0);
}

void GMCareer_ResetCoaches() {
  // The fixed focus values are written in the first year only; in later years a reset keeps each
  // coach's attributes and clears just the bonuses and salaries.
  const bool first = Franchise_GetYear() == FRANCHISE_FIRST_YEAR;
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    u8* c = Staff_GetCoach(i);
    const i32 team = static_cast<i8>(c[COACH_TEAM]);
    // Team -1 is let through along with clubs 0-29; coaches with any other team byte are left as
    // they are.
    if (team < -1 || team > 29) continue;
    if (first) std::memcpy(c + COACH_ATTRIBUTES, kFirstFocus, sizeof kFirstFocus);
    std::memset(c + COACH_BONUSES, 0, COACH_SALARY - COACH_BONUSES);
    // Asked after the attributes and bonuses are written, so the demand is worked out on the reset
    // coach.
    c[COACH_SALARY] = static_cast<u8>(Staff_GetSalaryDemand(c));
    c[COACH_NEXT_SALARY] = 0;
  }
}

int GMCareer_FinishTeamPick() {
  // A result of 0 means no valid club was picked: no menu is changed and the pick can go on.
  if (!CopyFirstSlot()) return 0;
  const u8* record = GMCareer_GetRecord();
  if (GMCareer_IsStaffInUse()) {
    // With the management draft the user picks the staff, so this path leaves for that menu and
    // never reaches the automatic draft or the start menu.
    if (record[GMC_OPTIONS + FOPT_MANAGEMENT_DRAFT]) {
      Season_SetPendingRefresh(0);
      Screen_GotoMenu(nullptr, SYM_Franchise_Coaches_Scouts_Menu);
      return 1;
    }
    // Every club's staff drafted by the computer; then on as below (the
    // club pick would otherwise stay on screen).
    Staff_RunCoachDraftForAll();
  }
  Season_SetPendingRefresh(0);
  GMCareer_GotoStartMenu();
  return 1;
}

int GMCareer_FinishJobPick() {
  if (!CopyFirstSlot()) return 0;
  // The date mark is tested first, so before it the main menu is shown whatever the playoff round
  // says. After it, a round of 0 or more leads to the end-of-season menu and a negative one to the
  // post-season menu.
  if (!Franchise_HasReachedDateMark())
    Screen_GotoMenu(nullptr, GMCareer_GetMainMenu());
  else if (Playoffs_GetCurrentRound() >= 0)
    Screen_GotoMenu(nullptr, SYM_Franchise_EndOfSeasonMain_Menu);
  else
    Screen_GotoMenu(nullptr, Season_GetPostSeasonMainMenu());
  return 1;
}
