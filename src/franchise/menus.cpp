// The franchise's and the general manager's menu handler: each message goes
// by its menu, through one table, to the page that answers it. The set-up
// and option pages, the main menus with their way into the schedule, and
// the league pages of the franchise are answered here; the pick pages and
// the off-season menus in their own files; the desk, office, draft, free
// agency and coach pages are handed whole to their handlers.
#include <array>
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "franchise/assess.h"
#include "franchise/career.h"
#include "franchise/career_create.h"
#include "franchise/career_menus.h"
#include "franchise/career_menus_local.h"
#include "franchise/contracts.h"
#include "franchise/coach_draft.h"
#include "franchise/franchise_menus.h"
#include "franchise/franchise_records.h"
#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "franchise/prompts.h"
#include "franchise/scout_estimate.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_scene.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/progress.h"
#include "roster/roster_check.h"
#include "roster/roster_moves.h"
#include "save/card.h"
#include "save/savegame.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "season/season.h"
#include "season/season_new.h"
#include "season/season_prompts.h"
#include "season/season_record.h"

namespace {

constexpr i32 kTeams = 30;
constexpr i32 kFewMajorPlayers = 17;  // a club's average major-leaguers below which rosters are rebuilt
constexpr i32 kNinePitchers = 9;
constexpr i32 kRecordPages = 5;
constexpr i32 kBudgetStep = 25;
constexpr i32 kBudgetPointsField = 14;  // team field: the club's budget points

// May be null when no career record is attached, so callers test the pointer before they read
// through it.
u8* Career() { return GMCareer_GetRecord(); }
bool Active() { return GMCareer_IsActive() != 0; }
// Reads a 32-bit little-endian word at byte offset `at`. There is no null check here: GoalsStep
// and CareerProfilePage test the record before they call it.
i32 Word(const u8* r, u32 at) { return static_cast<i32>(ReadLE32(r + at)); }
// Does nothing when there are no pregame settings; GameMode then answers 0, so a mode set in that
// state is simply lost.
void SetGameMode(u8 mode) {
  if (u8* p = Pregame_GetSettings()) p[PREGAME_OFFSET_GAME_MODE] = mode;
}
u8 GameMode() {
  const u8* p = Pregame_GetSettings();
  return p ? p[PREGAME_OFFSET_GAME_MODE] : 0;
}
// The result points into the season record itself and is no copy: a write through it, as
// InSeasonOptionsPage makes, changes the season at once. Null when there is no season record.
SeasonSettings* Settings() {
  u8* r = Season_GetRecord();
  return r ? reinterpret_cast<SeasonSettings*>(r + SEASON_SETTINGS) : nullptr;
}

// ---- The option rows ----

// A row of a rules page: a season option byte (0-14), or one of the
// franchise's own choices.
enum RowSource : i8 { ROW_MANAGEMENT_DRAFT = -1, ROW_LEAGUE_BUDGETS = -2, ROW_RANDOM_POTENTIAL = -3 };
// The sign of `source` decides where Rows finds the row's definition: zero or above is an index
// into the season's option rows, below zero is a RowSource that OwnDef resolves.
struct RulesRow {
  i8 source;
  i32 stored;  // the value a fresh set-up starts from
};
// The order here is the order of the rows in the list. Thirteen rows name season options and three
// are the franchise's own; season options 0 and 7 have no row. The text beside each row gives its
// label and the meaning of its starting value.
constexpr RulesRow kFranchiseRows[] = {
    {1, 5},                      // "Season Length": "162 Games"
    {ROW_MANAGEMENT_DRAFT, 0},   // "Management Draft": "Off"
    {2, 0},                      // "Fantasy Draft": "Off"
    {ROW_LEAGUE_BUDGETS, 1},     // "League Budgets": "Standard"
    {5, 1},                      // "CPU Trading": "On"
    {9, 1},                      // "CPU Trade Proposals": "On"
    {14, 1},                     // "Trade Deadline": "On"
    {4, 1},                      // "Injuries": "On"
    {13, 0},                     // "All Fictional Players": "Off"
    {6, 1},                      // "Hitter Fatigue": "On"
    {ROW_RANDOM_POTENTIAL, 0},   // "Randomize Potential": "Off"
    {3, 9},                      // "Playoff Format": "5-7-7"
    {8, 0},                      // "Injury Management": "Always off"
    {10, 0},                     // "Lineup Management": "Off"
    {11, 0},                     // "Pitching Rotation Mgmt": "Off"
    {12, 0},                     // "Auto Minors Mgmt": "Off"
};
constexpr i32 kFranchiseRowCount = static_cast<i32>(std::size(kFranchiseRows));
static_assert(kFranchiseRowCount == 16);
// Indices into the season's option rows, as in kFranchiseRows. The in-season page therefore works
// on the very definitions that the set-up pages use, not on copies of them.
constexpr i8 kInSeasonBytes[] = {8, 10, 11, 12, 9};  // Injury, Lineup, Rotation, Minors management; Trade Proposals

// Both lists end with a null pointer. The position in the list is the value: in kBudgets 0 is
// Random, 1 is Standard and 2 is Custom, which is why the League Budgets row starts from 1.
const char* const kOffOn[] = {"Off", "On", nullptr};
const char* const kBudgets[] = {"Random", "Standard", "Custom", nullptr};

// The rows and the franchise's own three options: built at their first
// use; the values are the set-up's, never saved.
struct RulesRows {
  OptionValueTable values[3];
  OptionDef own[3];
  // One slot more than there are rows, for the blank row that closes the list.
  OptionRow franchise[kFranchiseRowCount + 1];
  // Needs no extra slot: the career list leaves out Season Length, so its 15 rows and the closing
  // blank row fill exactly 16.
  OptionRow career[kFranchiseRowCount];
  OptionRow inSeason[std::size(kInSeasonBytes) + 1];
};

// Maps the negative sources onto the array: -1 gives 0, -2 gives 1, -3 gives 2. A source of zero
// or above must not come here, since it would index before the array's start.
OptionDef* OwnDef(RulesRows& r, i8 source) { return &r.own[-source - 1]; }

RulesRows& Rows() {
  static RulesRows r = [] {
    RulesRows t{};
    t.values[0] = {"Management Draft", 0, kOffOn};
    t.values[1] = {"League Budgets", 0, kBudgets};
    t.values[2] = {"Randomize Potential", 0, kOffOn};
    for (i32 k = 0; k < 3; ++k) t.own[k] = OptionDef{&t.values[k], 0, 0, 0, -1, -1, 0, 0, nullptr, 0};
    return t;
  }();
  // From here on the code runs at each call, not just the first. The row arrays are written afresh
  // from the tables, so a change made to a row itself lasts until the next call; the choices are
  // read from the definitions, through Current, and those are not rewritten here.
  OptionRow* season = SeasonSettings_GetOptionRows();
  i32 career = 0;
  for (i32 k = 0; k < kFranchiseRowCount; ++k) {
    const RulesRow& row = kFranchiseRows[k];
    OptionDef* def = row.source >= 0 ? season[row.source].definition : OwnDef(r, row.source);
    r.franchise[k] = OptionRow{def, row.stored, 0, 0, {}};
    // Source 1 is Season Length, which the career list does not offer. `career` counts the rows
    // kept, so the list stays without a gap and ends at index 15.
    if (row.source != 1) r.career[career++] = r.franchise[k];
  }
  r.franchise[kFranchiseRowCount] = OptionRow{};
  r.career[career] = OptionRow{};
  // The in-season rows carry a stored value of 0, as their real values are loaded from the running
  // season when InSeasonOptionsPage opens.
  for (u32 k = 0; k < std::size(kInSeasonBytes); ++k)
    r.inSeason[k] = OptionRow{season[kInSeasonBytes[k]].definition, 0, 0, 0, {}};
  r.inSeason[std::size(kInSeasonBytes)] = OptionRow{};
  return r;
}

// A negative `current` counts as 0. Without the test the cast to a byte would turn -1 into 255.
u8 Current(const OptionDef* def) { return static_cast<u8>(def->current < 0 ? 0 : def->current); }

// ---- Shared answers ----

void GoalsStep() {
  u8* r = Career();
  // Four conditions hold the step back: no active career, no record, goals already shown, or a
  // dialog still open. The test is cheap enough to repeat, as MainMenu asks again at each frame of
  // the general manager's menu.
  if (!Active() || !r || Word(r, GMC_GOALS_SHOWN) != 0 || DMV_IsDialogOpen()) return;
  OwnerGoal_SetSeasonGoals();
  // Goals that could not be made (no owner) would ask again every frame.
  if (Word(r, GMC_GOALS_SHOWN) != 0) CareerMenus_Say(Prompt_ShowGoals);
}

void* TodayText() {
  const u8* r = Season_GetRecord();
  if (!r) return nullptr;
  char text[64];
  // The record keeps the month in byte 1 and the day in byte 2 of today's date. The year is not
  // taken from there but from the franchise.
  const u8* today = r + SEASON_TODAY;
  std::snprintf(text, sizeof text, "%s %d, %d", ListView_GetMonthName(static_cast<i8>(today[1])),
                static_cast<i8>(today[2]), Franchise_GetYear());
  return Screen_ReplyText(text);
}

// ---- The set-up and option pages ----

void* RulesPage(const ScreenMessage& m) {
  // The same page serves two menus, and the menu's symbol picks the list: the career's has no
  // Season Length row.
  OptionRow* rows = GMCareer_GetRulesRows(m.menu);
  switch (m.kind) {
    case SYM_firstOfScreen:
      // The starting values are applied only while no career record exists. With one attached, the
      // options keep what they already hold.
      if (!Career()) OptList_ApplyRowValues(rows);
      return nullptr;
    case SYM_startOfScreen:
      ListView_Open(0, SYM_RULES_SCREEN, 0);
      OptList_Open(rows, OptList_DefaultLayout());
      return nullptr;
    case SYM_advanceButton: {
      SetGameMode(GAME_MODE_FRANCHISE);
      // The choices must be stored before either branch below starts its work, as this is the
      // point where the franchise's own options leave the menu rows.
      GMCareer_ChoicesFromRulesRows();
      // A local copy, read for one flag and then dropped. With all-fictional players the work goes
      // to a task behind a progress dialog, and the franchise is not created in this call;
      // otherwise it is created right here.
      SeasonSettings chosen;
      SeasonSettings_FromMenuOptions(&chosen);
      if (chosen.allFictional)
        CareerMenus_Progress(Season_GeneratePlayersTask);
      else
        GMCareer_CreateFranchise();
      return CareerMenus_Consume();
    }
    case SYM_BackButton:
      // The question is put only in franchise mode, but the press is consumed in either case.
      if (GameMode() == GAME_MODE_FRANCHISE) CareerMenus_Ask(RosterEdit_QuitAnswer);
      return CareerMenus_Consume();
    default: return nullptr;
  }
}

void* InSeasonOptionsPage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      OptList_Open(GMCareer_GetInSeasonRows(), OptList_DefaultLayout());
      // Loads the running season's values into the shared option definitions. Without this the
      // page would show whatever those definitions last held, for example from a set-up page.
      if (const SeasonSettings* s = Settings()) SeasonSettings_ToMenuOptions(s);
      ListView_Open(0, SYM_RULES_SCREEN, 0);
      Shell_SetMenuSoundMask(3);
      return nullptr;
    // Both ways out do the same: the options are written to the season record, the list is closed
    // and the previous page comes back. Leaving by Back does not discard the changes.
    case SYM_advanceButton:
    case SYM_BackButton:
      if (SeasonSettings* s = Settings()) SeasonSettings_FromMenuOptions(s);
      OptList_Close();
      Screen_GotoMenu(nullptr, SYM_PreviousPage);
      return CareerMenus_Consume();
    default: return nullptr;
  }
}

void* SetupBackgroundPage(const ScreenMessage& m) {
  if (m.kind != SYM_startOfScreen) return nullptr;
  Shell_SetBackgroundSceneOn(1);
  Shell_SetMenuSoundMask(35);
  return nullptr;
}

// ---- The main menus and the way into the schedule ----

bool IsUserTeam(i32 team) { return team == Franchise_GetUserTeam(); }

// Each repair runs only when its check fails, so a club in order is left as it is. The major
// roster comes first because the lineup and the rotation are picked from it, and each later check
// sees the result of the repairs before it.
void FixComputerTeam(i32 team) {
  if (!Roster_IsMajorRosterValid(team)) Roster_CheckAndFix(team, 0);
  if (!Lineup_IsValid(team)) RosterAI_AutoLineups(team, 1);
  if (!Roster_IsRotationValid(team)) RosterAI_AutoRotation(team);
  if (!Roster_IsMinorRosterValid(team)) Roster_BalanceMinors(team);
}

// What the season's options let the computer fix for the user's club.
void FixUserTeam(i32 team) {
  const SeasonSettings* s = Settings();
  if (!s) return;
  // The options are tried in this order and the first one that is on decides. With autoMinors set,
  // the lineup and the rotation are left to the user whatever their own options say.
  if (s->autoMinors) {
    if (!Roster_IsMinorRosterValid(team)) Roster_BalanceMinors(team);
  } else if (s->lineupManagement) {
    // A lineup is built only on a valid major roster. If the roster itself is at fault nothing is
    // done here, and EnterSchedule puts that problem to the user. The rotation below follows the
    // same rule.
    if (Roster_IsMajorRosterValid(team) && !Lineup_IsValid(team)) RosterAI_AutoLineups(team, 1);
  } else if (s->rotationManagement) {
    if (Roster_IsMajorRosterValid(team) && !Roster_IsRotationValid(team)) RosterAI_AutoRotation(team);
  }
}

void EnterSchedule() {
  // An average of 16 starts the rebuilding task and 17 goes on. The function returns at once, so
  // neither the clubs' repairs nor the schedule page follow from this press.
  if (Season_AverageActivePlayersPerTeam() < kFewMajorPlayers) {
    CareerMenus_Progress(Season_FixCpuRostersTask);
    return;
  }
  // All clubs are put in order before the user's club is judged below, so a problem that the
  // season's options let the computer solve raises no prompt.
  for (i32 team = 0; team < kTeams; ++team) {
    if (IsUserTeam(team))
      FixUserTeam(team);
    else
      FixComputerTeam(team);
  }
  const i32 user = Franchise_GetUserTeam();
  // The user's club must pass four checks in turn: major roster, minor roster, lineup, rotation.
  // The first failure raises its own prompt and the rest wait: with both the minors and the lineup
  // at fault, only the minors' prompt appears. The schedule opens when all four pass.
  if (!Roster_IsMajorRosterValid(user))
    CareerMenus_Ask(RosterPrompt_FixThenSchedule);
  else if (!Roster_IsMinorRosterValid(user))
    CareerMenus_Ask(RosterPrompt_FixMinors);
  else if (!Lineup_IsValid(user))
    CareerMenus_Ask(Prompt_FixLineupBeforeSchedule);
  else if (!Roster_IsRotationValid(user))
    CareerMenus_Ask(Prompt_FixRotationBeforeSchedule);
  else
    Screen_GotoMenu(nullptr, SYM_Franchise_Schedule_Menu);
}

void* MainMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      CareerMenus_ResetAndSide();
      SaveGame_MarkDirty();
      // The flag makes the reset happen once per new season. It is cleared right after, or each
      // later entry to this menu would wipe the statistics played since.
      if (Season_GetNewSeasonFlag()) {
        StatsDB_ResetSeasonStats();
        Season_SetNewSeasonFlag(0);
      }
      return nullptr;
    case SYM_startOfScreen:
      SetGameMode(GAME_MODE_FRANCHISE);
      Screen_SetControllingPad(nullptr, 1);
      Shell_SetMenuSoundMask(39);
      if (Active()) {
        // The checks run in order and stop at the first that answers yes; the goals step is then
        // skipped for this message too. On the general manager's menu the start-of-frame case
        // makes up for it later.
        if (OwnerGoal_CheckCompleted(0) || OwnerGoal_CheckFailed(0) || OwnerGoal_CheckSpendingWarning()) return nullptr;
        GoalsStep();
      }
      return nullptr;
    case SYM_startOfFrame:
      // Asked at each frame on this menu alone, so goals held back by an open dialog at the start
      // of the screen are shown once that dialog has closed. GoalsStep itself stops the repetition
      // through its goals-shown word.
      if (m.menu == SYM_Franchise_GMMain_Menu) GoalsStep();
      return nullptr;
    case SYM_BackButton: CareerMenus_BackOut(); return nullptr;
    case SYM_stringDataRequest: return m.object == SYM_Date_Field ? TodayText() : nullptr;
    case SYM_advanceButton:
      // Two buttons on different menus lead to the schedule. Both go through EnterSchedule, so
      // neither can bypass the roster checks.
      if (m.argument == SYM_Franchise_Schedule_Btn || m.argument == SYM_FranchiseMain_Schedule_Btn) {
        EnterSchedule();
        return CareerMenus_Consume();
      }
      // The quit button takes the same way out as Back, but its press is also consumed.
      if (m.argument == SYM_FranchiseMain_Quit_Btn) {
        CareerMenus_BackOut();
        return CareerMenus_Consume();
      }
      return nullptr;
    case SYM_endOfScreen: SaveGame_MarkDirty(); return nullptr;
    default: return nullptr;
  }
}

void* PostSeasonMainMenu(const ScreenMessage& m) {
  if (m.kind == SYM_BackButton) CareerMenus_BackOut();
  return nullptr;
}

// ---- Management ----

i32 ActiveMajorPitchers(i32 team) {
  // A query that holds nothing but its end mark sets no condition, so the loop visits every player
  // record. The filtering by team, position and roster is done in the loop body.
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  i32 n = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kAll, 0); s; s = StatsDB_NextMatch(s, kAll, 0)) {
    const PlayerRecord* p = StatsDB_SlotRecord(s);
    if (PR_GetI8(p, PR_TEAM) == team && PR_IsPitcher(p) && PR_GetI8(p, PR_MAJOR_ROSTER) > 0) ++n;
  }
  return n;
}

void* ManagementMenu(const ScreenMessage& m) {
  if (CareerMenus_IsButton(m, SYM_FranchiseMngr_Pitching_Btn)) {
    // With eight active pitchers the prompt appears instead of the rotation page; with nine the
    // page opens.
    if (ActiveMajorPitchers(Franchise_GetUserTeam()) < kNinePitchers)
      CareerMenus_Ask(Season_NinePitchersRotationCallback);
    else
      Screen_GotoMenu(nullptr, SYM_Franchise_PitcherRotation_Menu);
    return CareerMenus_Consume();
  }
  if (m.kind == SYM_BackButton) {
    // Goes to the main menu that the career names, rather than to the previous page.
    Screen_GotoMenu(nullptr, GMCareer_GetMainMenu());
    return CareerMenus_Consume();
  }
  return nullptr;
}

// Not the same as ManagementMenu: the two spellings are separate menu symbols with separate
// routes, so the functions must not be merged or renamed into one another.
void* ManagmentMenu(const ScreenMessage& m) {
  if (m.kind == SYM_firstOfScreen) Season_SetSideTeam(0, Franchise_GetUserTeam());
  if (m.kind == SYM_startOfScreen) Shell_SetMenuSoundMask(35);
  return nullptr;
}

void* CoachesMenu(const ScreenMessage& m) {
  // Acts just when the scout button is pressed while scouting is off. With scouting on, null is
  // returned and the press is not consumed here.
  if (!CareerMenus_IsButton(m, SYM_Franchise_Scout_Btn) || Scout_IsScoutingActive()) return nullptr;
  CareerMenus_Say(Prompt_ScoutingOff);
  return CareerMenus_Consume();
}

// ---- The league pages ----

void* RecordsPage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      ListView_Open(0, m.menu, 0);
      // User word 0 of the list holds the record page in view, from 0 to 4.
      ListView_SetUserWord(0, 0, 0);
      Shell_SetMenuSoundMask(9);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: {
      const i32 step = m.kind == SYM_rightTrigger ? 1 : -1;
      // kRecordPages is added before the remainder because % keeps a negative sign in C++. Left
      // from page 0 gives (0 - 1 + 5) % 5 = 4, and right from page 4 gives (4 + 1 + 5) % 5 = 0.
      ListView_SetUserWord(0, 0, (ListView_GetUserWord(0, 0) + step + kRecordPages) % kRecordPages);
      // Top row and cursor go back to the start, since their old places belong to the page just
      // left.
      ListView_SetTopRow(0, 0);
      ListView_SetCursorRow(0, 0);
      return nullptr;
    }
    case SYM_advanceButton:
    case SYM_actionButton:
      CareerMenus_Ask(Prompt_ClearRecordBook);
      return CareerMenus_Consume();
    default: return nullptr;
  }
}

void* HallOfFamePage(const ScreenMessage& m) {
  if (m.kind == SYM_startOfScreen) {
    ListView_Open(0, m.menu, 0);
    Shell_SetMenuSoundMask(10);
  }
  return nullptr;
}

// The position in this table is the row in the ranking list: the first symbol stands for row 0,
// the sixth for row 5.
constexpr u16 kRankLoops[] = {SYM_Rank01_Floop, SYM_Rank02_Floop, SYM_Rank03_Floop,
                              SYM_Rank04_Floop, SYM_Rank05_Floop, SYM_Rank06_Floop};
constexpr i32 kPowerRankingField = 32;

void* PowerRankingsPage(const ScreenMessage& m) {
  if (m.kind == SYM_firstOfScreen) {
    // Ratings, sort and list are done once, on entering the screen, and in this order. The sprite
    // requests that follow read their teams from the list opened here.
    Season_RefreshTeamHitPitchRatings();
    TeamDB_SortByField(kPowerRankingField);
    ListView_Open(0, m.menu, 0);
    return nullptr;
  }
  // The answer is written into the object that the request brings along, so a request without one
  // cannot be served.
  if (m.kind != SYM_spriteInfoRequest || !m.reply) return nullptr;
  for (u32 n = 0; n < std::size(kRankLoops); ++n) {
    if (m.object != kRankLoops[n]) continue;
    ListView_CountRows(0);  // the rows as they stand this frame
    const u8* team = ListView_GetItem(0, static_cast<i32>(n));
    const u8* first = TeamDB_GetTeam(0);
    if (!team || !first) return nullptr;
    auto* object = static_cast<FlashRtcObject*>(m.reply);
    // The image number is the team's index in the team table, not its rank. Both pointers count
    // bytes, so a team three records past the first gives 3 * TEAM_RECORD_SIZE / TEAM_RECORD_SIZE
    // = 3. This holds only while list items point into that one table.
    object->image = static_cast<i32>((team - first) / TEAM_RECORD_SIZE);
    return object;
  }
  return nullptr;
}

void* CareerProfilePage(const ScreenMessage& m) {
  const u8* r = Career();
  const i32 last = r ? Word(r, GMC_HISTORY_INDEX) : 0;
  switch (m.kind) {
    case SYM_firstOfScreen:
      // A cursor of -1 stands for the totals, and 0 up to `last` for the single years. The page
      // opens on the totals.
      GMCareer_SetHistoryCursor(-1);
      Assess_WriteHistory(0);
      ListView_Open(0, m.menu, 0);
      Shell_SetMenuSoundMask(8);
      return nullptr;
    case SYM_rightTrigger: {
      const i32 next = GMCareer_GetHistoryCursor() + 1;
      // The cursor runs in a ring through the totals. With `last` at 3, right from 3 gives 4 and
      // so wraps to -1; left from -1 gives -2 and so wraps to 3.
      GMCareer_SetHistoryCursor(next > last ? -1 : next);
      CareerMenus_Sound(0);
      return nullptr;
    }
    case SYM_leftTrigger: {
      const i32 next = GMCareer_GetHistoryCursor() - 1;
      GMCareer_SetHistoryCursor(next < -1 ? last : next);
      CareerMenus_Sound(0);
      return nullptr;
    }
    case SYM_stringDataRequest: {
      if (m.object != SYM_TeamName_Field) return nullptr;
      const i32 cursor = GMCareer_GetHistoryCursor();
      // Besides the totals position, this also catches a cursor beyond the table and a missing
      // record, so the entry read below lies within the history.
      if (cursor < 0 || cursor >= static_cast<i32>(GMCAREER_HISTORY_CAPACITY) || !r) return Screen_ReplyText("TOTALS");
      char text[16];
      // The history is a run of entries of equal size, so the cursor times that size leads to the
      // chosen year's entry.
      const u8* line = r + GMC_HISTORY + HISTORY_ENTRY_SIZE * static_cast<u32>(cursor);
      std::snprintf(text, sizeof text, "%d", Word(line, HIST_YEAR));
      return Screen_ReplyText(text);
    }
    // The press is swallowed without any action.
    case SYM_advanceButton: return CareerMenus_Consume();
    default: return nullptr;
  }
}

void* CustomBudgetsPage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      ListView_Open(0, m.menu, 0);
      Shell_SetMenuSoundMask(3);
      return nullptr;
    case SYM_rightButton:
    case SYM_leftButton: {
      const u8* team = ListView_GetItem(0, ListView_GetCursorRow(0));
      const u8* first = TeamDB_GetTeam(0);
      const SeasonSettings* s = Settings();
      if (!team || !first) return nullptr;
      // The list hands out a pointer to a team record, but the budget call wants the club's
      // number, which is the distance from the first record in whole records.
      const i32 club = static_cast<i32>((team - first) / TEAM_RECORD_SIZE);
      const i32 before = TeamDB_GetField(team, kBudgetPointsField);
      // One press moves the budget by 25 either way. The last argument is 1 only when season
      // settings exist and their fantasy draft is off; without settings it is 0.
      Payroll_AdjustBudget(club, m.kind == SYM_rightButton ? kBudgetStep : -kBudgetStep,
                           s && s->fantasyDraft == 0 ? 1 : 0);
      // The field is compared with its value before the call, so a press that changed nothing
      // stays silent.
      if (TeamDB_GetField(team, kBudgetPointsField) != before) CareerMenus_Sound(0);
      return nullptr;
    }
    case SYM_advanceButton:
      // Without an active career the next step is the choice of a club; with one, the user is
      // asked for a name instead.
      if (!Active()) {
        Screen_GotoMenu(nullptr, SYM_Franchise_PickTeam_Menu);
        return nullptr;
      }
      CareerMenus_Say(Prompt_EnterName);
      return CareerMenus_Consume();
    default: return nullptr;
  }
}

// ---- Pages handed whole ----

void* ProgressPage(const ScreenMessage& m) { return ProgressPage_HandleMessage(m); }
// This and the wrappers beside it pass the message on unchanged and return the handler's reply as
// it comes.
void* CoachDraftPage(const ScreenMessage& m) { return Staff_CoachDraftMenuHandler(m); }
void* FreeAgencyPages(const ScreenMessage& m) { return FreeAgency_MenuHandler(m); }
void* DraftSummaryPage(const ScreenMessage& m) { return Draft_SummaryMenuHandler(m); }
void* DraftUserPage(const ScreenMessage& m) { return Draft_UserMenuHandler(m); }
void* DraftRosterPage(const ScreenMessage& m) { return Draft_RosterMenuHandler(m); }
void* NewsPage(const ScreenMessage& m) { return OffSeason_NewsMenuHandler(m); }

// ---- The routing table ----

using PageFn = void* (*)(const ScreenMessage&);
struct Route {
  u16 menu;
  PageFn page;
  u8 needsRecord;  // 1: answered only while a career record is attached
};
// The contract pages: the budget's forwards first, then the contracts'
// own handler.
void* BudgetThenContracts(const ScreenMessage& m) {
  // Any reply from the budget handler ends the matter. Null passes the message on, so one that the
  // budget acts on without a reply is seen by the contract pages as well.
  if (void* reply = Budget_MenuHandler(m)) return reply;
  return Contract_PagesHandler(m);
}

// The order of the entries does not matter, but a menu may stand here just once: the lookup table
// below keeps the last entry for a symbol, and an earlier one would no longer be reached.
constexpr Route kRoutes[] = {
    // The set-up and option pages.
    {SYM_Franchise_Rules_Menu, RulesPage, 0},
    {SYM_GMCareer_Rules_Menu, RulesPage, 0},
    {SYM_Franchise_MngOptions_Menu, InSeasonOptionsPage, 0},
    {SYM_Season_MngOptions_Menu, InSeasonOptionsPage, 0},
    {SYM_GM_Setup_Menu, SetupBackgroundPage, 1},
    {SYM_Franchise_Setup_Menu, SetupBackgroundPage, 1},
    {SYM_Franchise_NoBudgetOrCoach_Menu, SetupBackgroundPage, 1},
    {SYM_Franchise_NoBudget_Menu, SetupBackgroundPage, 1},
    {SYM_Franchise_NoCoach_Menu, SetupBackgroundPage, 1},
    // The club and job pick.
    {SYM_Franchise_PickTeam_Menu, CareerMenus_PickPage, 1},
    {SYM_Franchise_FindJob_Menu, CareerMenus_PickPage, 1},
    {SYM_gm_BuyA_Team_Menu, CareerMenus_PickPage, 1},
    // The main menus.
    {SYM_Franchise_Main_Menu, MainMenu, 1},
    {SYM_Franchise_GMMain_Menu, MainMenu, 1},
    {SYM_GM_MainPost_Menu, PostSeasonMainMenu, 1},
    {SYM_Franchise_MainPost_Menu, PostSeasonMainMenu, 1},
    {SYM_Franchise_Management_Menu, ManagementMenu, 1},
    {SYM_Franchise_Managment_Menu, ManagmentMenu, 1},
    {SYM_Franchise_Coaches_Menu, CoachesMenu, 0},
    // The end of the season and the off-season.
    {SYM_Franchise_EndOfSeasonMain_Menu, CareerMenus_EndOfSeason, 0},
    {SYM_Franchise_OffSeasonMain0_Menu, CareerMenus_OffSeason0, 0},
    {SYM_Franchise_OffSeasonMain_Menu, CareerMenus_OffSeason1, 0},
    {SYM_Franchise_OffSeasonMain2_Menu, CareerMenus_OffSeason2, 0},
    {SYM_Franchise_FreeAgentMain_Menu, CareerMenus_FreeAgentMain, 0},
    {SYM_Franchise_TrainingResults_Menu, CareerMenus_TrainingResults, 0},
    // The league pages.
    {SYM_Franchise_PLVRecords_Menu, RecordsPage, 0},
    {SYM_Season_PLVRecords_Menu, RecordsPage, 0},
    {SYM_Franchise_HallofFame_Menu, HallOfFamePage, 0},
    {SYM_Franchise_PowerAlley_Menu, PowerRankingsPage, 0},
    {SYM_Franchise_CareerProfile1_Menu, CareerProfilePage, 0},
    {SYM_Franchise_CustomBudgets_Menu, CustomBudgetsPage, 0},
    // Handed whole: the player progress page.
    {SYM_Franchise_Player_Progress_Menu, ProgressPage, 0},
    // The general manager's office and the career's end.
    {SYM_Franchise_Owner_Menu, GMOffice_OwnerPage, 0},
    {SYM_Franchise_ViewGoals_Menu, GMOffice_GoalListPage, 0},
    {SYM_Franchise_Goals_Menu, GMOffice_GoalsPage, 0},
    {SYM_Franchise_Goal_Assign_Menu, GMOffice_AssignGoalPage, 0},
    {SYM_Franchise_Goal_Failed_Menu, GMOffice_FailedGoalPage, 0},
    {SYM_Franchise_Goal_Completed_Menu, GMOffice_CompletedGoalPage, 0},
    {SYM_gm_SeasonSummary_Menu, GMOffice_SummaryPage, 0},
    {SYM_GM_GameOver, GMOffice_GameOverPage, 0},
    {SYM_GM_HallofFame, GMOffice_HallOfFamePage, 0},
    {SYM_GM_HighScore, GMOffice_HighScorePage, 0},
    // Free agency.
    {SYM_Franchise_Free_Agent_Draft_Menu, FreeAgencyPages, 0},
    {SYM_Franchise_Offer_Setup, FreeAgencyPages, 0},
    {SYM_Franchise_OffersMade, FreeAgencyPages, 0},
    {SYM_Franchise_FreeAgentOffersMade, FreeAgencyPages, 0},
    {SYM_Franchise_Free_Agent_Signings_Menu, FreeAgencyPages, 0},
    {SYM_Franchise_Free_Agent_Signings2_Menu, FreeAgencyPages, 0},
    {SYM_Franchise_Offers_Menu, FreeAgencyPages, 0},
    {SYM_Franchise_FreeAgentDraft_Menu, FreeAgencyPages, 0},
    {SYM_GM_FreeAgentMain_Menu, FreeAgencyPages, 0},
    // The amateur draft and the off-season news.
    {SYM_Franchise_Draft_Summary_Menu, DraftSummaryPage, 1},
    {SYM_Franchise_Draft_Menu, DraftUserPage, 1},
    {SYM_Franchise_RookieDraft_Menu, DraftUserPage, 1},
    {SYM_Franchise_Draft_Roster_Menu, DraftRosterPage, 1},
    {SYM_Franchise_Regression_Menu, NewsPage, 1},
    // The staff: trade ideas, the coach draft, the focus pages.
    {SYM_Franchise_TradeOptions_Menu, Staff_TradeOptionsMenuHandler, 0},
    {SYM_Franchise_Coaches_Scouts_Menu, CoachDraftPage, 1},
    {SYM_Franchise_MajorsManager_Menu, Staff_FocusPageHandler, 1},
    {SYM_Franchise_MajorsManagerTrade_Menu, Staff_FocusPageHandler, 1},
    {SYM_Franchise_MajorsManagerGeneric_Menu, Staff_FocusPageHandler, 1},
    {SYM_Franchise_PitchingCoach_Menu, Staff_FocusPageHandler, 1},
    {SYM_Franchise_BattingCoach_Menu, Staff_FocusPageHandler, 1},
    {SYM_Franchise_MinorLeagueManager_Menu, Staff_FocusPageHandler, 1},
    {SYM_Franchise_Scout_Menu, Staff_FocusPageHandler, 1},
    // Coach hiring.
    {SYM_Franchise_HireCoaches_Menu, CoachFA_MenuHandler, 1},
    {SYM_Franchise_CoachesOffer_Menu, CoachFA_MenuHandler, 1},
    {SYM_Franchise_FACoachesOffer_Menu, CoachFA_MenuHandler, 1},
    {SYM_Franchise_CoachSigning_Menu, CoachFA_MenuHandler, 1},
    {SYM_Franchise_OffSeasonHireCoaches_Menu, CoachFA_MenuHandler, 1},
    {SYM_Franchise_CoachOffersMade, CoachFA_MenuHandler, 1},
    {SYM_Franchise_CoachSigningsLog_Menu, CoachFA_MenuHandler, 1},
    // The budget pages and their forwards.
    {SYM_Franchise_GenManager_Menu, Budget_MenuHandler, 1},
    {SYM_Franchise_TeamBudget1_Menu, Budget_MenuHandler, 1},
    {SYM_Franchise_TeamBudget2_Menu, Budget_MenuHandler, 1},
    {SYM_Franchise_CoachReports_Menu, Budget_MenuHandler, 1},
    {SYM_Franchise_MinorLeagueReport, Budget_MenuHandler, 1},
    {SYM_Franchise_Contracts_Menu, BudgetThenContracts, 1},
    {SYM_Franchise_MidSeasonFA_Menu, BudgetThenContracts, 1},
    // The re-signing offer.
    {SYM_Franchise_Resign_Offer, Contract_PagesHandler, 1},
};
constexpr u32 kRouteCount = static_cast<u32>(std::size(kRoutes));
// The lookup table stores route + 1 in a byte and keeps 0 for no route. At the limit of 254 routes
// the stored values run from 1 to 254.
static_assert(kRouteCount < 255);

// Menu symbol -> its route + 1 (0: not a menu of this handler).
constexpr std::array<u8, SCREEN_NAME_IDS> kRouteOfMenu = [] {
  std::array<u8, SCREEN_NAME_IDS> t{};
  // Worked out at compile time, so a menu symbol too large for the table stops the build instead
  // of writing past the end.
  for (u32 k = 0; k < kRouteCount; ++k) t[kRoutes[k].menu] = static_cast<u8>(k + 1);
  return t;
}();

}  // namespace

// ---- Shared steps ----

void* CareerMenus_Consume() { return Screen_ReplyInt(-1); }

// Starts the menu stack afresh and puts the user's club on side 0, so that pages opened from the
// main menu begin from a known state.
void CareerMenus_ResetAndSide() {
  Screen_ResetMenuStack();
  Season_SetSideTeam(0, Franchise_GetUserTeam());
}

i32 CareerMenus_SaveMenu() { return Active() ? SYM_GM_Save_Menu : SYM_Franchise_Save_Menu; }
void CareerMenus_BackOut() { SaveGame_ConfirmBackOut(CareerMenus_SaveMenu()); }
void CareerMenus_Sound(i32 effect) { Shell_PlayMenuEffect(effect); }
// The three dialog helpers differ in the dialog they open and, for progress, in the object that
// takes the text; the prompt function passed in does the rest.
void CareerMenus_Say(DialogAnswerFn prompt) { DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, prompt); }
void CareerMenus_Ask(DialogAnswerFn prompt) { DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, prompt); }
void CareerMenus_Progress(DialogAnswerFn prompt) { DMV_ShowDialog(SYM_Generic_VMU, SYM_dialog_vmu, prompt); }
bool CareerMenus_IsPress(u16 kind) {
  // Counts the A button as a press, while CareerMenus_IsButton below does not, so the two are not
  // interchangeable.
  return kind == SYM_advanceButton || kind == SYM_actionButton || kind == SYM_AButton;
}
bool CareerMenus_IsButton(const ScreenMessage& m, u16 button) {
  return (m.kind == SYM_advanceButton || m.kind == SYM_actionButton) && m.argument == button;
}

// ---- The option rows ----

OptionRow* GMCareer_GetRulesRows(u16 menu) {
  RulesRows& r = Rows();
  // Any menu other than the career's rules page gets the full franchise list.
  return menu == SYM_GMCareer_Rules_Menu ? r.career : r.franchise;
}

OptionRow* GMCareer_GetInSeasonRows() { return Rows().inSeason; }

void GMCareer_ChoicesFromRulesRows() {
  RulesRows& r = Rows();
  const OptionRow* season = SeasonSettings_GetOptionRows();
  // Cleared first, so a choice that is not filled in below goes in as 0.
  FranchiseSetupChoices c{};
  c.leagueBudgets = Current(OwnDef(r, ROW_LEAGUE_BUDGETS));
  // The fixed indices match the sources in kFranchiseRows: 4 is Injuries and 5 is CPU Trading. If
  // the season's option rows are reordered, both places must follow.
  c.injuries = Current(season[4].definition);
  c.cpuTrading = Current(season[5].definition);
  c.randomPotential = Current(OwnDef(r, ROW_RANDOM_POTENTIAL));
  c.managementDraft = Current(OwnDef(r, ROW_MANAGEMENT_DRAFT));
  GMCareer_SetSetupChoices(c);
}

i32 GMCareer_ProgressArrowFrame(const PlayerRecord* player) {
  // -1 means no player and therefore no arrow; with a player the frame is 0 to 4.
  return player ? GMCareer_ArrowFrameOfChange(Progress_GetPlayerProgress(player, 0)) : -1;
}

// Frame 0 is the strongest rise and 4 the strongest fall, with 2 for no change. The steps are
// uneven: a rise of 1 to 3 gives frame 1 and 4 or more gives 0, but a fall of 2 already gives 4.
i32 GMCareer_ArrowFrameOfChange(i32 d) {
  if (d >= 4) return 0;
  if (d >= 1) return 1;
  if (d == 0) return 2;
  if (d == -1) return 3;
  return 4;
}

// ---- The chain's entry ----

void* GMCareer_MenuHandler(const ScreenMessage& message) {
  // The mask keeps the index inside the table for any menu number. A number beyond the table's
  // range would land on some lower entry, so the menu symbols have to stay below SCREEN_NAME_IDS.
  const u8 route = kRouteOfMenu[message.menu & (SCREEN_NAME_IDS - 1)];
  if (!route) return nullptr;
  const Route& r = kRoutes[route - 1];
  // A page that needs the record is not called without one, and the caller gets the same null as
  // for a menu that is not in the table. Routes marked 0 are called regardless, so their pages
  // must cope with a missing record themselves.
  if (r.needsRecord && !GMCareer_GetRecord()) return nullptr;
  return r.page(message);
}
