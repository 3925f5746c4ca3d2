// The playoff menus: the stand-alone playoffs' rules and team pick, the
// playoff main menu with its manager, league, statistics, scouting and
// roster screens, the brackets and the series schedule.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "roster/team_rating.h"
#include "save/card.h"
#include "save/savegame.h"
#include "save/stickyram.h"
#include "screens/listview.h"
#include "screens/profile.h"
#include "screens/rosteredit.h"
#include "screens/teamselect.h"
#include "season/info_local.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "season/playoffs_menus.h"
#include "season/season.h"

namespace {

constexpr i32 kLeagueTeams = 30;
constexpr i32 kSoundStep = 0;
constexpr i32 kSoundCursor = 5;
constexpr i32 kSoundOpen = 6;
// The text of Playoffs_NinePitchersAnswer names the same number, so the two have to change
// together.
constexpr i32 kMajorPitchersNeeded = 9;
// Answered where other screens give a team number; it lies outside the clubs 0-29.
constexpr i32 kLadderLogo = 34;

// ---- The rules screen's options ----
// One team-count option shared by the three row sets, and one format
// option a team count whose values are the format table's rows.
const char* const kCountNames[] = {"2 Teams", "4 Teams", "8 Teams", nullptr};
// The position of a name is the row BuildFromRules passes to Playoffs_FormatReference, so the
// three name lists must keep the order of the format tables.
const char* const kTwoTeamFormats[] = {"Best of 1", "Best of 3", "Best of 5", "Best of 7", nullptr};
const char* const kFourTeamFormats[] = {"1-1", "1-3", "3-3", "3-5", "5-5", "5-7", "7-7", nullptr};
const char* const kEightTeamFormats[] = {"1-1-1", "1-1-3", "1-3-5", "3-3-3", "3-3-5", "3-5-5",
                                         "3-5-7", "5-5-5", "5-5-7", "5-7-7", "7-7-7", nullptr};
const OptionValueTable kCountValues = {"Number of Teams", 0, kCountNames};
constexpr const char* kFormatTitle = "Playoff Format";
const OptionValueTable kFormatValues[PLAYOFFS_FORMAT_TABLES] = {
    {kFormatTitle, 0, kTwoTeamFormats},
    {kFormatTitle, 0, kFourTeamFormats},
    {kFormatTitle, 0, kEightTeamFormats},
};
// The rows' help lines, under the list.
constexpr const char* kRulesHelp[2] = {
    "Set the number of teams in the playoffs.  ",
    "Decide how the playoffs should be run. How many games should be played in each bracket?",
};

// The rules screen's options and rows: static, their values kept for the
// next visit of the screen; never saved.
OptionDef sCountOption = {&kCountValues, 0, 0, 0, -1, -1, 2, 0, nullptr, 0};
// One option for each team count, so a format chosen for four teams is not disturbed by switching
// to eight and back.
OptionDef sFormatOptions[PLAYOFFS_FORMAT_TABLES] = {
    {&kFormatValues[0], 0, 0, 0, -1, -1, 3, 0, nullptr, 0},
    {&kFormatValues[1], 0, 0, 0, -1, -1, 5, 0, nullptr, 0},
    {&kFormatValues[2], 0, 0, 0, -1, -1, 9, 0, nullptr, 0},
};
// Indexed by the team-count choice. The format values 3, 5 and 9 are positions in the name lists:
// "Best of 7", "5-7" and "5-7-7". The empty third row ends the list.
OptionRow sRulesRows[PLAYOFFS_FORMAT_TABLES][3] = {
    {{&sCountOption, 0, 0, 0, {}}, {&sFormatOptions[0], 3, 0, 0, {}}, {}},
    {{&sCountOption, 1, 0, 0, {}}, {&sFormatOptions[1], 5, 0, 0, {}}, {}},
    {{&sCountOption, 2, 0, 0, {}}, {&sFormatOptions[2], 9, 0, 0, {}}, {}},
};

// The stand-alone template's seeds {team, user, place}: the user's seed
// first; places 1-4 within each half of the bracket.
constexpr PlayoffSeed kStandAloneSeeds[PLAYOFFS_MAX_SEEDS] = {
    {12, 0, 4}, {4, -1, 2}, {5, -1, 3}, {11, -1, 1}, {26, -1, 4}, {17, -1, 2}, {24, -1, 3}, {27, -1, 1},
};
constexpr i32 kStandAloneReserved = 1;

// The menus' state: cleared at start-up, never saved.
struct MenusState {
  i32 teamCountChoice = 2;    // 0, 1, 2 for 2, 4, 8 teams
  // A seed index, not a team number. Both screens step the same cursor, so the rosters screen goes
  // on from the opponent chosen in scouting.
  i32 opponentCursor = 0;     // the scouting and roster screens' second seed
  // RowStorage casts the definitions behind these rows to PickTeamRow. That holds only for rows
  // made by _MakePickTeamRules; the static rules rows have bare definitions.
  OptionRow* rulesRows = nullptr;  // rows the rules or pick-team screen shows
  bool pickTeamMark = false;  // a heap mark is held for the pick-team rows
};
MenusState sMenus;

// A pick-team row's storage: its definition, value table and texts.
struct PickTeamRow {
  OptionDef definition;
  OptionValueTable values;
  // One text and the null that ends the list. names[0] points at `user` below and the value table
  // points at `team`, so a filled row must not be copied or moved.
  const char* names[2];
  char team[32];
  char user[32];
};

// The pick-team layout: the team's name on the left, the user's name on
// the right.
const OptListLayout kPickTeamLayout = {8, 0, 0, 0, {}, 40, 330, 1, 1};

// The answer for an input the handler has dealt with or refuses, such as a back press that may not
// leave the screen. A null return leaves the message unanswered.
void* Consume() { return Screen_ReplyInt(-1); }
void* Answer(i32 n) { return Screen_ReplyInt(n); }
// The buffer is shared by successive calls: the next one overwrites the text of the last.
void* TeamNameText(i32 team) {
  static char text[32];
  InfoText_TeamName(text, sizeof text, team);
  return Screen_ReplyText(text);
}

u8* Record() { return Playoffs_GetRecord(); }
i32 TeamCount() { return Playoffs_GetTeamCount(); }
u8* SeedEntries() { return Record() ? Record() + PLAYOFFS_SEEDS : nullptr; }
// Does no range check; the callers keep the seed within the list they pass.
i32 SeedWord(const u8* seeds, i32 seed, u32 field) {
  return static_cast<i32>(ReadLE32(seeds + static_cast<u32>(seed) * PLAYOFFS_SEED_SIZE + field));
}
// Silently ignores a seed outside 0-7 and a missing record, so callers need no test of their own.
void SetSeedWord(i32 seed, u32 field, i32 v) {
  if (Record() && seed >= 0 && seed < PLAYOFFS_MAX_SEEDS) PlayoffsRec_SetI32(Record(), PlayoffsRec_SeedAt(seed, field), v);
}
i32 CursorTeam() { return Playoffs_SeedTeam(Playoffs_GetCursorSeed()); }
bool Started() { return Record() && PlayoffsRec_I32(Record(), PLAYOFFS_STARTED) != 0; }
bool ChampionDecided() { return Playoffs_GetChampionSide() >= 0; }

// The name begins two bytes into the user's record. A seed without a user record gets an empty
// name.
const char* UserName(i32 user, char* out, i32 capacity) {
  const u8* record = Profile_GetUser(user);
  std::snprintf(out, static_cast<size_t>(capacity), "%s", record ? reinterpret_cast<const char*>(record + 2) : "");
  return out;
}

void MarkChanged() { SaveGame_MarkDirty(); }

// ---- End of the playoffs ----
void* EndOfPlayoffs() {
  // In a franchise, menu stack entry -4 tells whether the bracket was reached from the results
  // menu. If so, the awards are skipped and the season test below decides. Stand-alone playoffs
  // with no season record take neither branch, and the input is only consumed.
  if (Franchise_IsActive() && Screen_GetMenuStackEntry(-4) != SYM_Franchise_ResultsMain_Menu) {
    // Set before the awards menu opens, so the career already counts the postseason as done there.
    if (u8* career = GMCareer_GetRecord()) WriteLE32(career + GMC_POSTSEASON_DONE, 1);
    Shell_PlayMenuEffect(kSoundOpen);
    Screen_GotoMenu(nullptr, SYM_Franchise_IndividualAwardsNoBack_Menu);
  } else if (Season_GetRecord()) {
    Shell_PlayMenuEffect(kSoundOpen);
    Screen_GotoMenu(nullptr, SYM_Season_EndOfSeason_Menu);
  }
  return Consume();
}

// A current series of -1 means that no series has been opened yet. Both callers run this before
// they store the shown series in that field; the other way round, the -1 would be gone and
// Playoffs_StartProper would never run from here.
void StartProperIfNeeded() {
  if (Record() && PlayoffsRec_I32(Record(), PLAYOFFS_CURRENT) == -1) Playoffs_StartProper();
}

// ---- Trny_SetRules_Menu ----
void OpenRulesRows() {
  sMenus.rulesRows = Playoffs_SelectRulesOptions(sMenus.teamCountChoice);
  OptList_Open(sMenus.rulesRows, OptList_DefaultLayout());
}

void BuildFromRules() {
  // An option value outside the three choices falls back to 2, eight teams.
  const i32 choice = sCountOption.current >= 0 && sCountOption.current < PLAYOFFS_FORMAT_TABLES ? sCountOption.current : 2;
  sMenus.teamCountChoice = choice;
  // The bracket is built in place in the game-mode block, so a missing or too small block ends the
  // build before anything is written to it.
  u8* block = StickyRam_GetGameModeRam();
  if (!block || StickyRam_GetBlockSize(StickyRamBlock::GAME_MODE) < PLAYOFFS_SIZE) {
    Sys_Warnf("playoffs: no game-mode block to build the bracket in");
    return;
  }
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_PLAYOFFS;
  PlayoffTemplate templ{};
  // Choices 0, 1 and 2 give 2, 4 and 8 teams.
  templ.teamCount = 2 << choice;
  templ.reserved = kStandAloneReserved;
  i32 row = sFormatOptions[choice].current;
  // The row must exist in the format table of this team count; otherwise the table's own default
  // row is taken.
  if (row < 0 || row >= Playoffs_GetFormatRowCount(choice)) row = Playoffs_GetFormatDefaultRow(choice);
  templ.format = Playoffs_FormatReference(choice, row);
  // The template carries eight seeds whatever the bracket size; teamCount tells how many of them
  // play. With two teams these are the first two entries.
  for (i32 s = 0; s < PLAYOFFS_MAX_SEEDS; ++s) templ.seeds[s] = kStandAloneSeeds[s];
  // The build comes first: seeding the first round and setting the shown series both take no
  // record argument and work on the one made here.
  Playoffs_Build(block, templ);
  Playoffs_SeedFirstRound();
  Playoffs_SetShownSeriesIndex(0);
}

void* SetRules(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      // The three row sets share the count option, so applying them one after another says nothing
      // about the wanted count. OpenRulesRows then puts the remembered choice back through
      // Playoffs_SelectRulesOptions.
      for (auto& rows : sRulesRows) OptList_ApplyRowValues(rows);
      return nullptr;
    case SYM_startOfScreen:
      OpenRulesRows();
      ListView_Open(0, SYM_RULES_SCREEN, 0);
      Shell_SetMenuSoundMask(18);
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton:
      // The rows are opened again only if the count really changed, because another count brings
      // another format option. A press on the format row needs no new rows.
      if (OptList_GetCursorRow() == 0 && sCountOption.current >= 0 && sCountOption.current != sMenus.teamCountChoice) {
        sMenus.teamCountChoice = sCountOption.current;
        OpenRulesRows();
      }
      return nullptr;
    case SYM_advanceButton: BuildFromRules(); return nullptr;
    case SYM_endOfScreen: OptList_Close(); return nullptr;
    case SYM_stringDataRequest:
      if (m.object != SYM_Description_Field) return nullptr;
      return Screen_ReplyText(OptList_GetCursorRow() == 1 ? kRulesHelp[1] : kRulesHelp[0]);
    case SYM_BackButton:
      // Once the game is in playoff mode, leaving asks for confirmation first. Before that the
      // back press goes through unanswered.
      if (!Playoffs_IsPlayoffMode()) return nullptr;
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, RosterEdit_QuitAnswer);
      return Consume();
    default: return nullptr;
  }
}

// ---- Trny_PickTeam_Menu ----
i32 PickCursorSeed() {
  // Row and seed number are the same on this screen. A cursor outside the teams in play counts as
  // seed 0.
  const i32 row = OptList_GetCursorRow();
  return row >= 0 && row < TeamCount() ? row : 0;
}

// Stores the row in the record, where the end of the screen and the cursor team's menus read it,
// then moves both team lists and the team select to that seed's team. Needs a record, which
// PickTeam checks before it handles a message.
void FollowPickedTeam(i32 seed) {
  PlayoffsRec_SetI32(Record(), PLAYOFFS_CURSOR, seed);
  i32 team = Playoffs_SeedTeam(seed);
  ListView_SetTeam(0, team);
  ListView_SetTeam(2, team);
  TeamSelect_BeginSingle(&team);
}

// The row's definition pointer is also the address of its PickTeamRow. Returns null once the
// screen has ended and the rows are gone, or for a seed outside the bracket.
PickTeamRow* RowStorage(i32 seed) {
  if (!sMenus.rulesRows || seed < 0 || seed >= TeamCount()) return nullptr;
  return reinterpret_cast<PickTeamRow*>(sMenus.rulesRows[seed].definition);
}

void RefreshPickRow(i32 seed) {
  if (PickTeamRow* r = RowStorage(seed)) {
    InfoText_TeamName(r->team, sizeof r->team, Playoffs_SeedTeam(seed));
    UserName(Playoffs_SeedUser(seed), r->user, sizeof r->user);
  }
}

void StartPickTeam() {
  // A mark still held from an earlier start is dropped first, so that repeated starts do not pile
  // up marks and old rows.
  if (sMenus.pickTeamMark) Mem_PopMark(0);
  // Taken before the rows are allocated, so one pop at the end of the screen frees them together.
  Mem_PushMark();
  sMenus.pickTeamMark = true;
  sMenus.rulesRows = _MakePickTeamRules(TeamCount(), SeedEntries());
  OptList_Open(sMenus.rulesRows, &kPickTeamLayout);
  // Read after the list is open, since the seed comes from the list's cursor.
  const i32 seed = PickCursorSeed();
  ListView_Open(0, SYM_Trny_PickTeam_Menu, 0);
  ListView_Open(2, SYM_Trny_PickTeam_Menu, 0);
  FollowPickedTeam(seed);
  Shell_SetMenuSoundMask(18);
}

void* StepPickTeam(i32 delta) {
  // Once the playoffs have started the teams are fixed: the trigger still sounds, but no seed
  // changes.
  if (!Started()) {
    const i32 seed = PickCursorSeed();
    // Skips teams that other seeds hold, so a step cannot put one team into the bracket twice.
    const i32 team = Playoffs_NextFreeTeam(Playoffs_SeedTeam(seed), SeedEntries(), TeamCount(), delta);
    SetSeedWord(seed, PLAYOFF_SEED_TEAM, team);
    RefreshPickRow(seed);
    FollowPickedTeam(seed);
  }
  Shell_PlayMenuEffect(kSoundStep);
  return nullptr;
}

void* StepPickUser(i32 delta) {
  const i32 seed = PickCursorSeed();
  i32 taken[PLAYOFFS_MAX_SEEDS];
  i32 n = 0;
  // Gathers the users of the other seeds only. The seed's own user is left out, as it is the
  // starting point of the step.
  for (i32 s = 0; s < TeamCount(); ++s)
    if (s != seed) taken[n++] = Playoffs_SeedUser(s);
  const i32 was = Playoffs_SeedUser(seed);
  const i32 user = Profile_StepUserExcluding(was, delta, taken, n, 1);
  // If the step finds no other user, nothing is written or played, but the button still counts as
  // used.
  if (user != was) {
    SetSeedWord(seed, PLAYOFF_SEED_USER, user);
    Shell_PlayMenuEffect(kSoundStep);
    RefreshPickRow(seed);
  }
  return Consume();
}

// Limits the rating to 0-100 for the bar: -1 becomes 0 and 104 becomes 100. A team outside the
// league gives an empty bar.
i32 BarValue(i32 team, i32 bar) {
  static constexpr i32 kBarRatings[3] = {19, 20, 21};  // overall, hitting, pitching
  if (team < 0 || team >= kLeagueTeams) return 0;
  const i32 v = Rating_GetTeamRating(kBarRatings[bar], team, 0);
  return v < 0 ? 0 : v > 100 ? 100 : v;
}

// The object requests the pick-team screen shares with the series schedule.
void* PickTeamObjects(const ScreenMessage& m) {
  if (m.kind != SYM_intDataRequest) return nullptr;
  switch (m.object) {
    case SYM_TeamA_Bar1: return Answer(BarValue(ListView_GetTeam(0), 0));
    case SYM_TeamA_Bar2: return Answer(BarValue(ListView_GetTeam(0), 1));
    case SYM_TeamA_Bar3: return Answer(BarValue(ListView_GetTeam(0), 2));
    case SYM_BG_Logo:
    case SYM_AwayTeamLogo: return Answer(Playoffs_SeedTeam(PickCursorSeed()));
    default: return nullptr;
  }
}

void* PickTeam(const ScreenMessage& m) {
  // FollowPickedTeam writes to the record without a test, so nothing on this screen runs without
  // one.
  if (!Record()) return nullptr;
  switch (m.kind) {
    case SYM_startOfScreen: StartPickTeam(); return nullptr;
    case SYM_upButton:
    case SYM_downButton: FollowPickedTeam(PickCursorSeed()); return nullptr;
    case SYM_leftTrigger: return StepPickTeam(-1);
    case SYM_rightTrigger: return StepPickTeam(1);
    case SYM_whiteButton: return StepPickUser(-1);
    case SYM_blackButton: return StepPickUser(1);
    case SYM_advanceButton:
      TeamSelect_ClearMode();
      TeamDB_RefreshAllTeams();
      return nullptr;
    case SYM_BackButton: TeamSelect_ClearMode(); return nullptr;
    case SYM_endOfScreen: {
      // The option list has closed before this handler hears the end: the
      // record's cursor holds the row.
      const i32 team = Playoffs_SeedTeam(Playoffs_GetCursorSeed());
      // The pop frees the rows, so the flag and the pointer are cleared with it: a second pop
      // would hit someone else's mark, and RowStorage would reach into freed memory.
      if (sMenus.pickTeamMark) Mem_PopMark(0);
      sMenus.pickTeamMark = false;
      sMenus.rulesRows = nullptr;
      OptList_Close();
      return Answer(team);
    }
    default: return PickTeamObjects(m);
  }
}

// ---- The cursor team's menus ----
void* CursorTeamObjects(const ScreenMessage& m) {
  if (m.kind == SYM_intDataRequest && (m.object == SYM_BG_Logo || m.object == SYM_AwayTeamLogo))
    return Answer(CursorTeam());
  if (m.kind == SYM_stringDataRequest && m.object == SYM_TeamName_Field) return TeamNameText(CursorTeam());
  return nullptr;
}

void* PlayMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      Screen_ResetMenuStack();
      MarkChanged();
      return nullptr;
    case SYM_startOfScreen:
      // A step forward and one back move a cursor that stands on a seed without a user to one that
      // has a user. With users on seeds 0 and 5, a cursor on 3 goes to 5 and then to 0, while a
      // cursor already on 0 or 5 ends where it began. Both steps also set the side-0 team again.
      Playoffs_StepRosterTeam(1);
      Playoffs_StepRosterTeam(-1);
      Shell_SetMenuSoundMask(39);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      if (Playoffs_StepRosterTeam(m.kind == SYM_leftTrigger ? -1 : 1)) Shell_PlayMenuEffect(kSoundStep);
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      if (m.argument == SYM_Trny_Schedule_Btn) {
        Screen_GotoMenu(nullptr, Playoffs_GetLadderMenu());
        return Consume();
      }
      if (m.argument == SYM_Trny_Quit_Btn) {
        SaveGame_ConfirmBackOut(SYM_Trny_Save_Menu);
        return Consume();
      }
      return nullptr;
    case SYM_BackButton: SaveGame_ConfirmBackOut(SYM_Trny_Save_Menu); return Consume();
    case SYM_markerDataRequest: return Answer(SYM_Trny_PickTeam_Menu);
    case SYM_endOfScreen: MarkChanged(); return nullptr;
    default: return CursorTeamObjects(m);
  }
}

i32 MajorPitchers(i32 team) {
  i32 n = 0;
  StatsView* view = StatsDB_GetLeagueView();
  if (!view || !view->first) return 0;
  // `last` is part of the view, hence the <= in the loop. The null test above covers a view
  // without slots.
  for (StatsSlot* slot = view->first; slot <= view->last; ++slot) {
    const PlayerRecord* p = StatsDB_GetSlotRecord(view, slot);
    // Counts pitchers of this team on the major roster only; those in the minors do not help
    // toward the nine.
    if (p && PR_GetI8(p, PR_TEAM) == team && PR_IsPitcher(p) && PR_GetI8(p, PR_MAJOR_ROSTER) >= 1) ++n;
  }
  return n;
}

void* ManagerMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      if (Playoffs_StepRosterTeam(m.kind == SYM_leftTrigger ? -1 : 1)) Shell_PlayMenuEffect(kSoundCursor);
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      if (m.argument != SYM_Trny_Pitching_Btn) return Answer(CursorTeam());
      // With eight pitchers the dialog opens, and a yes there fixes the roster and goes on to the
      // rotation screen. With nine the screen opens directly.
      if (MajorPitchers(CursorTeam()) < kMajorPitchersNeeded)
        DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Playoffs_NinePitchersAnswer);
      else
        Screen_GotoMenu(nullptr, SYM_Trny_PitcherRotation_Menu);
      return Consume();
    default: return CursorTeamObjects(m);
  }
}

void* LeagueMenu(const ScreenMessage& m) {
  if (m.kind == SYM_leftTrigger || m.kind == SYM_rightTrigger) {
    if (Playoffs_StepRosterTeam(m.kind == SYM_leftTrigger ? -1 : 1)) Shell_PlayMenuEffect(kSoundStep);
    return Consume();
  }
  return CursorTeamObjects(m);
}

// Unlike the other menus, a trigger steps the team here without a sound and leaves the message
// unanswered.
void* StatsMenu(const ScreenMessage& m) {
  if (m.kind == SYM_leftTrigger || m.kind == SYM_rightTrigger) {
    Playoffs_StepRosterTeam(m.kind == SYM_leftTrigger ? -1 : 1);
    return nullptr;
  }
  if (m.kind == SYM_intDataRequest && m.object == SYM_AwayTeamLogo) return Answer(CursorTeam());
  return nullptr;
}

// ---- Scouting and rosters: the side-0 team against an opponent seed ----
i32 OpponentTeam() { return Playoffs_SeedTeam(sMenus.opponentCursor); }
void StepOpponent(i32 delta) {
  const i32 count = TeamCount();
  // Without teams the remainder below would divide by zero.
  if (count <= 0) return;
  // The remainder of a negative number is negative in C++, so count is added before the second
  // one. With eight teams, stepping back from 0 gives -1, then 7.
  sMenus.opponentCursor = ((sMenus.opponentCursor + delta) % count + count) % count;
}

// Writes newly computed hitting and pitching ratings into the team's record. The scouting screen
// does this when a team comes into view; a team outside 0-29 is ignored.
void StoreRatings(i32 team) {
  if (u8* t = team >= 0 && team < kLeagueTeams ? TeamDB_GetTeam(team) : nullptr) {
    t[TR_HITTING_RATING] = static_cast<u8>(Rating_GetTeamRating(20, team, 0));
    t[TR_PITCHING_RATING] = static_cast<u8>(Rating_GetTeamRating(21, team, 0));
  }
}

struct Meter {
  u16 away, home;
  i32 rating;
};
// Pairs the two clips of a meter with the rating number that Rating_GetTeamRating takes. A new
// meter needs only a row here.
constexpr Meter kMeters[] = {
    {SYM_Away_Overall_Meter, SYM_Home_Overall_Meter, 19},   {SYM_Away_Hitting_Meter, SYM_Home_Hitting_Meter, 20},
    {SYM_Away_Pitching_Meter, SYM_Home_Pitching_Meter, 21}, {SYM_Away_Power_Meter, SYM_Home_Power_Meter, 25},
    {SYM_Away_Average_Meter, SYM_Home_Average_Meter, 26},   {SYM_Away_Speed_Meter, SYM_Home_Speed_Meter, 27},
    {SYM_Away_Defense_Meter, SYM_Home_Defense_Meter, 28},   {SYM_Away_Minors_Meter, SYM_Home_Minors_Meter, 29},
};

void* MeterFrame(const ScreenMessage& m) {
  for (const Meter& meter : kMeters) {
    if (meter.away != m.object && meter.home != m.object) continue;
    if (!m.reply) return nullptr;
    // The side follows from which symbol of the pair matched: list 0 holds the away team, list 1
    // the home team.
    const i32 team = ListView_GetTeam(meter.away == m.object ? 0 : 1);
    i32 v = team >= 0 && team < kLeagueTeams ? Rating_GetTeamRating(meter.rating, team, 0) : 1;
    // The value is used as a frame number, and frames start at 1. A rating of 0, or a side without
    // a team, therefore shows frame 1, and anything above 100 shows frame 100.
    v = v < 1 ? 1 : v > 100 ? 100 : v;
    Flash_ClipGotoFrame(static_cast<FlashObjectRef*>(m.reply), v);
    return m.reply;
  }
  return nullptr;
}

void* ScoutingMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      // Starts at seed 0, or at seed 1 if seed 0 is the side-0 team itself, so the screen does not
      // open with a team against itself.
      sMenus.opponentCursor = Playoffs_SeedTeam(0) == Season_GetSideTeam(0) ? 1 : 0;
      return nullptr;
    case SYM_startOfScreen:
      ListView_Open(0, SYM_Trny_Scouting_Menu, 0);
      ListView_Open(1, SYM_Trny_Scouting_Menu, 0);
      ListView_SetTeam(0, Season_GetSideTeam(0));
      ListView_SetTeam(1, OpponentTeam());
      StoreRatings(Season_GetSideTeam(0));
      StoreRatings(OpponentTeam());
      Shell_SetMenuSoundMask(32);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      StepOpponent(m.kind == SYM_leftTrigger ? -1 : 1);
      ListView_SetTeam(1, OpponentTeam());
      StoreRatings(OpponentTeam());
      return nullptr;
    case SYM_intDataRequest:
      if (m.object == SYM_BG_Logo) return Answer(Season_GetSideTeam(0));
      if (m.object == SYM_AwayTeamLogo) return Answer(ListView_GetTeam(0));
      if (m.object == SYM_HomeTeamLogo) return Answer(ListView_GetTeam(1));
      return nullptr;
    case SYM_filmLoopInfoRequest: return MeterFrame(m);
    default: return nullptr;
  }
}

void* RostersMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: {
      // List 1 still holds the opponent if the scouting screen was open before. Without a usable
      // team there, the cursor team is shown.
      const i32 team = ListView_GetTeam(1);
      ListView_Open(0, SYM_Trny_Rosters_Menu, 0);
      ListView_SetTeam(0, team >= 0 && team < kLeagueTeams ? team : CursorTeam());
      return nullptr;
    }
    case SYM_intDataRequest:
      if (m.object == SYM_BG_Logo) return Answer(Season_GetSideTeam(0));
      return nullptr;
    case SYM_whiteButton: ListView_NextColumnSet(0, 1); return Consume();
    case SYM_XButton:
      ListView_NextColumnSet(0, 1);
      ListView_NextColumnSet(0, 0);
      return Consume();
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      StepOpponent(m.kind == SYM_leftTrigger ? -1 : 1);
      ListView_SetTeam(0, OpponentTeam());
      return Consume();
    case SYM_leftButton:
    case SYM_rightButton: ListView_MoveColumnCursor(0, m.kind == SYM_leftButton ? -1 : 1, 1); return Consume();
    default: return nullptr;
  }
}

// ---- The brackets ----
bool IsLadder(u16 menu) {
  return menu == SYM_Trny_Ladder1_Menu || menu == SYM_Trny_Ladder2_Menu || menu == SYM_Trny_Ladder3_Menu;
}

void* OpenShownSeries() {
  StartProperIfNeeded();
  // With a champion there is no series left to open, so the same button leads on to the awards or
  // the end of the season.
  if (ChampionDecided()) return EndOfPlayoffs();
  const i32 k = Playoffs_GetShownSeriesIndex();
  const PlayoffSeries* s = Playoffs_GetSeries(k);
  // A series can be opened only when both sides are known. A later round still waiting for a
  // winner offers to simulate the entire playoffs instead.
  if (s && PlayoffsSeries_Seed(s, 0) >= 0 && PlayoffsSeries_Seed(s, 1) >= 0) {
    MarkChanged();
    // The schedule's simulation loops work on the record's current series, so it has to be the
    // shown one before the schedule opens.
    PlayoffsRec_SetI32(Record(), PLAYOFFS_CURRENT, k);
    Shell_PlayMenuEffect(kSoundOpen);
    Screen_GotoMenu(nullptr, SYM_Trny_SeriesSchedule_Menu);
  } else {
    DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Playoffs_SimAllAnswer);
  }
  return Consume();
}

void* LadderBack() {
  // With a champion decided, a franchise may go back only if it came from the results menu. The
  // next line also holds back anyone with a season record; the way on is then through
  // OpenShownSeries.
  const bool franchiseLocked = Franchise_IsActive() && ChampionDecided() &&
                               Screen_GetMenuStackEntry(-4) != SYM_Franchise_ResultsMain_Menu;
  if (franchiseLocked || (Season_GetRecord() && ChampionDecided())) return Consume();
  // Coming from the schedule, a plain back would return there, and the schedule's back leads here
  // again. Going to the mode's main menu breaks that circle.
  if (Screen_GetMenuStackEntry(-4) == SYM_Trny_SeriesSchedule_Menu) {
    Screen_GotoMenu(nullptr, Playoffs_GetModeMainMenu());
    return Consume();
  }
  Shell_SetMenuSoundMask(15);
  return nullptr;
}

void* Ladder(const ScreenMessage& m) {
  if (!Record()) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen: Playoffs_SetShownSeriesIndex(0); return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(15); return nullptr;
    case SYM_stringDataRequest: {
      static char text[32];
      // The league headings belong to a season's postseason. Stand-alone playoffs can mix the
      // leagues, so the headings are blank.
      if (m.object == SYM_National_Field) return Screen_ReplyText(Season_GetRecord() ? "National League" : "");
      if (m.object == SYM_American_Field) return Screen_ReplyText(Season_GetRecord() ? "American League" : "");
      if (!Playoffs_BracketField(m.object, nullptr, nullptr)) return nullptr;
      Playoffs_BracketFieldText(m.object, text, sizeof text);
      return Screen_ReplyText(text);
    }
    case SYM_intDataRequest: {
      if (m.object == SYM_BG_Logo) return Answer(kLadderLogo);
      const i32 k = Playoffs_TierBoxSeries(m.object);
      if (k < 0) return nullptr;
      return Answer(k == Playoffs_GetShownSeriesIndex() ? 1 : 0);
    }
    // Left goes to an earlier round and right toward the final, in both halves of the bracket.
    case SYM_leftButton: Playoffs_MoveShownSeries(-2); return Consume();
    case SYM_rightButton: Playoffs_MoveShownSeries(2); return Consume();
    case SYM_upButton:
    case SYM_downButton:
      // A two-team bracket has only the final, so up and down do nothing there.
      if (TeamCount() >= 4) Playoffs_MoveShownSeries(m.kind == SYM_upButton ? 1 : -1);
      return Consume();
    case SYM_advanceButton:
    case SYM_actionButton: return OpenShownSeries();
    case SYM_BackButton: return LadderBack();
    default: return nullptr;
  }
}

// ---- Trny_SeriesSchedule_Menu ----
PlayoffSeries* ShownSeries() { return Playoffs_GetSeries(Playoffs_GetShownSeriesIndex()); }
// The list row under the cursor, which the schedule uses as a game index counted from 0.
i32 SelectedRow() { return ListView_GetListRow(0, ListView_GetCursorRow(0)); }

// A request asks for one field, but the three texts of the side are built together and the
// matching one is returned.
void* PitcherField(const ScreenMessage& m) {
  static char team[48], name[48], stats[64];
  const bool away = m.object == SYM_AwayTeamName_Field || m.object == SYM_AwayPlayerName_Field ||
                    m.object == SYM_AwayPlayerStats_Field;
  Playoffs_PitcherLines(ShownSeries(), away ? 0 : 1, SelectedRow(), team, name, stats, sizeof stats);
  if (m.object == SYM_AwayTeamName_Field || m.object == SYM_HomeTeamName_Field) return Screen_ReplyText(team);
  if (m.object == SYM_AwayPlayerName_Field || m.object == SYM_HomePlayerName_Field) return Screen_ReplyText(name);
  return Screen_ReplyText(stats);
}

// Chooses the pitcher by the same steps as Playoffs_PitcherLines, so that the portrait belongs to
// the name beside it. A change to one has to be made in the other.
const PlayerRecord* SidePitcher(i32 side) {
  const PlayoffSeries* s = ShownSeries();
  const i32 row = SelectedRow();
  if (!s || row < 0 || row >= PLAYOFF_SERIES_GAMES) return nullptr;
  const i32 club = Playoffs_GetSeriesTeam(s, side);
  if (club < 0) return nullptr;
  if (row >= s->word[PLAYOFF_SERIES_WORD_PLAYED]) return TeamDB_GetRotationStarter(club, 0);
  const PlayerRecord* loser = StatsDB_FindLeaguePlayerById(s->word[PLAYOFF_SERIES_WORD_LOSS_PITCHER + row]);
  if (!loser) return nullptr;
  if (PR_GetI8(loser, PR_TEAM) == club) return loser;
  return StatsDB_FindLeaguePlayerById(s->word[PLAYOFF_SERIES_WORD_WIN_PITCHER + row]);
}

void ShowMessage(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, fn); }

void* PlaySelectedGame() {
  if (ChampionDecided()) return EndOfPlayoffs();
  PlayoffSeries* s = ShownSeries();
  const i32 row = SelectedRow();
  // A missing series counts as decided, which also keeps the seed tests in the next line from
  // touching a null pointer.
  const bool decided = !s || s->word[PLAYOFF_SERIES_WORD_WINNER] == 0 || s->word[PLAYOFF_SERIES_WORD_WINNER] == 1;
  if (decided || PlayoffsSeries_Seed(s, 0) < 0 || PlayoffsSeries_Seed(s, 1) < 0) {
    ShowMessage(Playoffs_GamePlayedAnswer);
    return Consume();
  }
  StartProperIfNeeded();
  MarkChanged();
  PlayoffsRec_SetI32(Record(), PLAYOFFS_CURRENT, Playoffs_GetShownSeriesIndex());
  const i32 w0 = Playoffs_CountSeriesWins(s, 0), w1 = Playoffs_CountSeriesWins(s, 1);
  const i32 played = s->word[PLAYOFF_SERIES_WORD_PLAYED];
  // Games the series is certain to reach: those played plus the wins the leader still needs. In a
  // best of seven at 2-1 this is 3 + 4 - 2 = 5, so games 4 and 5 can be chosen, while 6 and 7 are
  // played only if necessary. At 0-0 it is 4.
  const i32 lastNeeded = played + (s->word[PLAYOFF_SERIES_WORD_LENGTH] + 1) / 2 - (w0 > w1 ? w0 : w1);
  // A next game that has not been played has level runs on both sides. The bound comes first, so
  // that a full series does not read past its last game.
  const bool nextUnplayed = played < PLAYOFF_SERIES_GAMES &&
                            PlayoffsSeries_Runs(s, 0, played) == PlayoffsSeries_Runs(s, 1, played);
  if (nextUnplayed && row >= played) {
    if (row < lastNeeded) {
      // Stored before a dialog opens, because its answers simulate up to this row.
      Playoffs_SetSelectedRow(row);
      // Sets up the next game of the series, and the result chooses the dialog: nonzero offers
      // playing as well as simulating, zero only simulating.
      if (Playoffs_SetUpSeriesGame(s))
        DMV_ShowDialog(SYM_Trny_PlayOrSimSeries_Menu, SYM_dialog_choice, Playoffs_PlayOrSimAnswer);
      else
        DMV_ShowDialog(SYM_Trny_PreSimSeries_Menu, SYM_dialog_choice, Playoffs_PreSimSeriesAnswer);
    } else {
      ShowMessage(Playoffs_IfNecessaryAnswer);
    }
  } else {
    ShowMessage(Playoffs_GamePlayedAnswer);
  }
  return Answer(Playoffs_GetSeriesTeam(s, 0));
}

void* SeriesSchedule(const ScreenMessage& m) {
  if (!Record()) return nullptr;
  switch (m.kind) {
    case SYM_startOfScreen: ListView_Open(0, SYM_Trny_SeriesSchedule_Menu, 0); return nullptr;
    case SYM_stringDataRequest: {
      static char text[96];
      switch (m.object) {
        case SYM_Title_Field: return Screen_ReplyText(Playoffs_ScheduleTitle(Playoffs_GetShownSeriesIndex()));
        case SYM_SeriesName_Field:
          Playoffs_SeriesLine(ShownSeries(), text, sizeof text);
          return Screen_ReplyText(text);
        case SYM_AwayTeamName_Field:
        case SYM_AwayPlayerName_Field:
        case SYM_AwayPlayerStats_Field:
        case SYM_HomeTeamName_Field:
        case SYM_HomePlayerName_Field:
        case SYM_HomePlayerStats_Field: return PitcherField(m);
        default: return nullptr;
      }
    }
    case SYM_spriteInfoRequest:
      if ((m.object == SYM_AwayPlayerPicture_Rect || m.object == SYM_HomePlayerPicture_Rect) && m.reply) {
        if (const PlayerRecord* p = SidePitcher(m.object == SYM_AwayPlayerPicture_Rect ? 0 : 1))
          Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), p);
      }
      return nullptr;
    case SYM_intDataRequest:
      if (m.object == SYM_AwayTeamLogo) return Answer(Playoffs_GetSeriesTeam(ShownSeries(), 0));
      if (m.object == SYM_HomeTeamLogo) return Answer(Playoffs_GetSeriesTeam(ShownSeries(), 1));
      return PickTeamObjects(m);
    case SYM_advanceButton: return PlaySelectedGame();
    case SYM_BackButton:
      // If the bracket is already the menu to return to, the normal back does the work. Otherwise
      // the schedule was reached another way, and the bracket is opened explicitly.
      if (Screen_GetMenuStackEntry(-4) == Playoffs_GetLadderMenu()) return nullptr;
      Screen_GotoMenu(nullptr, Playoffs_GetLadderMenu());
      return Consume();
    default: return nullptr;
  }
}

}  // namespace

// ---- Operations ----

i32 Playoffs_GetCursorSeed() {
  const u8* record = Record();
  if (!record) return 0;
  const i32 c = PlayoffsRec_I32(record, PLAYOFFS_CURSOR);
  // A stored cursor outside 0-7 reads as 0, so callers can use the result as a seed index without
  // a check.
  return c >= 0 && c < PLAYOFFS_MAX_SEEDS ? c : 0;
}

const PlayoffSeed* Playoffs_GetStandAloneSeeds() { return kStandAloneSeeds; }

// Moves the record's cursor to the next seed that has a user and makes its team the side-0 team.
// Returns 1 if the cursor moved, which the menus use to decide on the sound. Outside playoff mode
// the season does the step, and the result is 1 in any case.
i32 Playoffs_StepRosterTeam(i32 delta) {
  if (!Playoffs_IsPlayoffMode()) {
    Season_CycleUserTeam(delta);
    return 1;
  }
  u8* record = Record();
  const i32 count = TeamCount();
  if (!record || count <= 0) return 0;
  const i32 start = Playoffs_GetCursorSeed();
  const i32 sign = delta < 0 ? -1 : 1;
  i32 cursor = start;
  for (i32 n = delta < 0 ? -delta : delta; n > 0; --n) {
    // At most team-count steps: with no seed run by a user it stays.
    i32 c = cursor;
    bool found = false;
    for (i32 tries = 0; tries < count && !found; ++tries) {
      // Wraps at both ends. With eight teams and users on seeds 0 and 5, a step forward from 5
      // tries 6 and 7 and stops at 0.
      c = ((c + sign) % count + count) % count;
      found = Playoffs_SeedUser(c) >= 0;
    }
    if (found) cursor = c;
  }
  // Written even if the cursor stayed, so the side-0 team agrees with the cursor after the call.
  PlayoffsRec_SetI32(record, PLAYOFFS_CURSOR, cursor);
  Season_SetSideTeam(0, Playoffs_SeedTeam(cursor));
  return cursor != start ? 1 : 0;
}

// Returns static rows and also sets the shared count option to the choice, so that the list opens
// on the right value. A choice outside the three is taken as 2.
OptionRow* Playoffs_SelectRulesOptions(i32 choice) {
  if (choice < 0 || choice >= PLAYOFFS_FORMAT_TABLES) choice = 2;
  sCountOption.current = static_cast<i16>(choice);
  return sRulesRows[choice];
}

i32 Playoffs_GetTeamCountChoice() { return sMenus.teamCountChoice; }
void Playoffs_SetTeamCountChoice(i32 choice) { sMenus.teamCountChoice = choice; }

OptionRow* _MakePickTeamRules(i32 count, const u8* seeds) {
  // A bad count or missing seeds give an empty but still properly ended list.
  if (count < 0 || count > PLAYOFFS_MAX_SEEDS || !seeds) count = 0;
  // One block holds count + 1 rows followed by the text storage of count rows: nine rows and eight
  // storages for eight teams. The caller frees it by popping the mark it set before.
  const u32 size = static_cast<u32>(sizeof(OptionRow) * static_cast<u32>(count + 1) + sizeof(PickTeamRow) * static_cast<u32>(count));
  auto* block = static_cast<u8*>(Mem_Alloc("_MakePickTeamRules", size, 0));
  // The zero fill leaves the last row without a definition, which ends the list.
  std::memset(block, 0, size);
  auto* rows = reinterpret_cast<OptionRow*>(block);
  auto* storage = reinterpret_cast<PickTeamRow*>(block + sizeof(OptionRow) * static_cast<u32>(count + 1));
  for (i32 s = 0; s < count; ++s) {
    PickTeamRow& r = storage[s];
    InfoText_TeamName(r.team, sizeof r.team, SeedWord(seeds, s, PLAYOFF_SEED_TEAM));
    UserName(SeedWord(seeds, s, PLAYOFF_SEED_USER), r.user, sizeof r.user);
    r.names[0] = r.user;
    r.names[1] = nullptr;
    r.values = {r.team, 0, r.names};
    r.definition = {&r.values, 1, 0, 0, -1, -1, 0, 0, nullptr, 0};
    // The definition leads the row's storage, so the row finds its texts.
    static_assert(offsetof(PickTeamRow, definition) == 0);
    rows[s].definition = &r.definition;
  }
  return rows;
}

i32 Playoffs_IsTeamInList(i32 team, const u8* seeds, i32 count) {
  if (!seeds) return 0;
  for (i32 s = 0; s < count && s < PLAYOFFS_MAX_SEEDS; ++s)
    if (SeedWord(seeds, s, PLAYOFF_SEED_TEAM) == team) return 1;
  return 0;
}

// Goes through the teams in a circle from the one given, 29 being followed by 0 and 0 preceded by
// 29. Thirty tries cover the league once; if every team is taken, the given one is returned.
i32 Playoffs_NextFreeTeam(i32 team, const u8* seeds, i32 count, i32 delta) {
  const i32 step = delta < 0 ? -1 : 1;
  i32 t = team;
  for (i32 tries = 0; tries < kLeagueTeams; ++tries) {
    t += step;
    if (t < 0) t = kLeagueTeams - 1;
    if (t >= kLeagueTeams) t = 0;
    if (!Playoffs_IsTeamInList(t, seeds, count)) return t;
  }
  return team;
}

void Playoffs_StartProper() {
  u8* record = Record();
  if (!record) return;
  // The playoffs' figures start from zero, so this must run once, before the first game.
  StatsDB_ResetSeasonStats();
  for (i32 team = 0; team < kLeagueTeams; ++team) {
    // The roster comes first because the lineup and rotation are drawn from it. Each is rebuilt
    // only if it fails its check, so a valid one set by a user stays.
    if (!Roster_IsMajorRosterValid(team)) Roster_CheckAndFix(team, 0);
    if (!Lineup_IsValid(team)) RosterAI_AutoLineups(team, 1);
    if (!Roster_IsRotationValid(team)) RosterAI_AutoRotation(team);
  }
  // From here on StepPickTeam leaves the teams as they are.
  PlayoffsRec_SetI32(record, PLAYOFFS_STARTED, 1);
}

// Sends a message to the handler of its menu. The three brackets share one handler, and an unknown
// menu gets a null answer.
void* Playoffs_MenuHandler(const ScreenMessage& m) {
  switch (m.menu) {
    case SYM_Trny_SetRules_Menu: return SetRules(m);
    case SYM_Trny_PickTeam_Menu: return PickTeam(m);
    case SYM_Trny_Play_Menu: return PlayMenu(m);
    case SYM_Trny_Manager_Menu: return ManagerMenu(m);
    case SYM_Trny_League_Menu: return LeagueMenu(m);
    case SYM_Trny_Stats_Menu: return StatsMenu(m);
    case SYM_Trny_Scouting_Menu: return ScoutingMenu(m);
    case SYM_Trny_Rosters_Menu: return RostersMenu(m);
    case SYM_Trny_SeriesSchedule_Menu: return SeriesSchedule(m);
    default: return IsLadder(m.menu) ? Ladder(m) : nullptr;
  }
}
