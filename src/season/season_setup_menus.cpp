// The season's set-up menus: the rules, the team pick (also the
// franchise's pick, job search and club purchase), the main menu with the
// team checks before the schedule, the general manager's, management,
// league and statistics menus, the post-season menus and the play menu's
// schedule button.
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "franchise/career.h"
#include "franchise/draft.h"
#include "franchise/franchise_menus.h"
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
#include "platform/testhooks.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "roster/roster_moves.h"
#include "save/card.h"
#include "save/savegame.h"
#include "screens/listview.h"
#include "screens/profile.h"
#include "screens/rosteredit.h"
#include "screens/teamselect.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/playoffs_menus.h"
#include "season/season.h"
#include "season/season_menus_local.h"
#include "season/season_new.h"
#include "season/season_prompts.h"
#include "season/season_record.h"

namespace {

// Goes into the game mode byte of the pregame settings when the rules are accepted and again when
// the main menu starts; the rules screen compares against it on Back.
constexpr u8 kSeasonMode = 4;
constexpr i32 kTeams = 30;
constexpr i32 kFewActive = 16;  // active major-leaguers a club, on average, below which rosters are rebuilt
// The least number of fit major-league pitchers that opens the rotation screen: 9 passes, 8 brings
// up the question.
constexpr i32 kNinePitchers = 9;

// The team pick screens' state: kept from their start to their end; never
// saved.
struct PickState {
  OptionRow* rows;  // the rows built for the screen, under its heap mark
  // Its address, not only its value, is handed to TeamSelect_BeginSingle, so it lives here and not
  // in a local that ends with the call.
  i32 team;         // the single-team selection's team
  // Pairs pushes with pops: each Mem_PopMark in the pick code tests this first, so a mark is never
  // popped twice or without a push.
  bool marked;      // a heap mark is pushed
};
PickState sPick{};

u8* Record() { return Season_GetRecord(); }
// Without pregame settings this does nothing, and GameMode then reads 0, which is not the season
// mode.
void SetGameMode(u8 mode) {
  if (u8* p = Pregame_GetSettings()) p[PREGAME_OFFSET_GAME_MODE] = mode;
}
u8 GameMode() {
  const u8* p = Pregame_GetSettings();
  return p ? p[PREGAME_OFFSET_GAME_MODE] : 0;
}
// 0 without a record, so loops over the users do not run and CursorSlot falls back to slot 0.
i32 UserCount() {
  const u8* r = Record();
  return r ? Season_Settings(r)->numberOfPlayers : 0;
}
// Points into the season record itself, so a write through it changes the season. The bound is the
// slot capacity, not the number of users playing; null without a record or for a k outside it.
u8* Slot(i32 k) {
  u8* r = Record();
  return r && k >= 0 && k < USER_SLOT_COUNT ? r + SEASON_USER_SLOTS + USER_SLOT_SIZE * k : nullptr;
}
// -1 when there is no slot to read. StepPickTeam also stores -1 in a slot for a moment to mean
// that it holds no team.
i32 SlotTeam(i32 k) {
  const u8* s = Slot(k);
  return s ? static_cast<i32>(ReadLE32(s + USER_SLOT_TEAM)) : -1;
}
void Sound(i32 id) { Shell_PlayMenuEffect(id); }
bool IsButton(const ScreenMessage& m, u16 button) { return SeasonMenus_IsPress(m.kind) && m.argument == button; }

// ---- The rules ----

// The test runs' game log names the season the rules made.
void TraceCreatedSeason() {
  const u8* r = Record();
  if (!r || !Host_TestGameLogPath()) return;
  // The fixed text takes 37 characters and three 32-bit numbers at most 11 each, so 70 and the
  // terminator fit.
  char line[96];
  std::snprintf(line, sizeof line, "season created users=%d games=%d entries=%d", UserCount(),
                static_cast<int>(ReadLE32(r + SEASON_GAMES_PER_TEAM)), static_cast<int>(Season_EntryCount(r)));
  Host_TestGameLogLine(line);
}

void* RulesMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      // With a season record already present the rows are left as they stand, so coming back to
      // the rules does not apply the values again.
      if (!Record()) OptList_ApplyRowValues(SeasonSettings_GetOptionRows());
      return nullptr;
    case SYM_startOfScreen:
      OptList_Open(SeasonSettings_GetOptionRows(), OptList_DefaultLayout());
      ListView_Open(0, SYM_RULES_SCREEN, 0);
      Shell_SetMenuSoundMask(2);
      return nullptr;
    case SYM_advanceButton: {
      SetGameMode(kSeasonMode);
      // Filled from the menu only to read the fictional players switch; this copy is not passed on
      // to either path.
      SeasonSettings settings;
      SeasonSettings_FromMenuOptions(&settings);
      if (settings.allFictional) {
        // The work is left to the dialog's task, so on this path no season is created here and no
        // trace line is written.
        DMV_ShowDialog(SYM_Generic_VMU, SYM_dialog_vmu, Season_GeneratePlayersTask);
      } else {
        Season_CreateFromMenu();
        TraceCreatedSeason();
      }
      return SeasonMenus_Consume();
    }
    case SYM_BackButton:
      // The question comes up only once the season mode is set, but the press is consumed in both
      // cases.
      if (GameMode() == kSeasonMode) DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, RosterEdit_QuitAnswer);
      return SeasonMenus_Consume();
    default: return nullptr;
  }
}

// ---- The team pick ----

bool IsPickMenu(u16 menu) {
  return menu == SYM_Season_PickTeams_Menu || menu == SYM_Franchise_PickTeam_Menu ||
         menu == SYM_Franchise_FindJob_Menu || menu == SYM_gm_BuyA_Team_Menu;
}
bool Career() { return GMCareer_IsActive() != 0; }

// Rows below the user count stand for the user slots; any other row counts as slot 0. With 3
// users, row 2 gives slot 2, while rows 3 and -1 give slot 0.
i32 CursorSlot() {
  const i32 row = OptList_GetCursorRow();
  return row >= 0 && row < UserCount() ? row : 0;
}

// The slot's team into the single-team selection, list slots 0 and 2 and
// its ratings.
void FollowSlot(i32 slot) {
  sPick.team = SlotTeam(slot);
  TeamSelect_BeginSingle(&sPick.team);
  ListView_SetTeam(0, sPick.team);
  ListView_SetTeam(2, sPick.team);
  SeasonMenus_StoreHitPitchRatings(sPick.team);
}

// The rows built again under a fresh heap mark, so that stepping teams and
// users does not use up the heap.
void RebuildRows() {
  u8* r = Record();
  if (!r) return;
  // Read before the list is opened again; the loop at the end walks the cursor down the same
  // number of lines to bring it back.
  const i32 cursor = OptList_GetState()->cursorLine;
  // The old rows lie above the last mark, so popping it releases them before the new ones are
  // built and the heap holds one set at a time.
  if (sPick.marked) Mem_PopMark(0);
  Mem_PushMark();
  sPick.marked = true;
  sPick.rows = _MakePickTeamRules(UserCount(), r + SEASON_USER_SLOTS);
  OptList_Open(sPick.rows, OptList_DefaultLayout());
  for (i32 k = 0; k < cursor; ++k) OptList_MoveCursor(1);
}

// Builds and opens the rows first, because CursorSlot asks the open list for its row. Then it
// settles the slot's team, and only after that points the single-team selection, list slots 0 and
// 2 and the ratings at it.
void StartPick(u16 menu) {
  u8* r = Record();
  if (!r) return;
  if (sPick.marked) Mem_PopMark(0);
  Mem_PushMark();
  sPick.marked = true;
  const i32 count = UserCount();
  sPick.rows = _MakePickTeamRules(count, r + SEASON_USER_SLOTS);
  gSeasonDay.menuWordE = static_cast<u32>(count);
  OptList_Open(sPick.rows, OptList_DefaultLayout());
  const i32 slot = CursorSlot();
  if (Career()) {
    // The lowest available club wins: with 0 and 1 unavailable and 2 available the result is 2.
    // Club 29 is the fallback when none is available.
    i32 team = kTeams - 1;
    for (i32 t = 0; t < kTeams; ++t)
      if (GMCareer_IsTeamAvailable(t)) {
        team = t;
        break;
      }
    // In a career this replaces whatever team the slot held each time the screen starts.
    if (u8* s = Slot(slot)) WriteLE32(s + USER_SLOT_TEAM, static_cast<u32>(team));
  }
  sPick.team = SlotTeam(slot);
  TeamSelect_BeginSingle(&sPick.team);
  ListView_Open(0, menu, 0);
  ListView_SetTeam(0, sPick.team);
  ListView_Open(2, menu, 0);
  ListView_SetTeam(2, sPick.team);
  SeasonMenus_StoreHitPitchRatings(sPick.team);
  Shell_SetMenuSoundMask(18);
  // The shown pitching and hitting values start from 0 after the ratings call, so the meters
  // climb: a rating of 60 takes 60 frames.
  gSeasonDay.menuWordF = 0;
  gSeasonDay.menuWordG = 0;
}

// Gives slot 0 a profile before the screen starts: the selected one when it is a real user, else
// the one Profile_StepUser finds. The other slots keep theirs.
void FirstOfPick() {
  u8* s = Slot(0);
  if (!s) return;
  const u8* user = Profile_GetSelectedUser();
  // The first two bytes are read as a signed number, so 0xFFFF becomes -1 and counts as no user.
  const i32 id = user ? static_cast<i16>(ReadLE16(user)) : -1;
  const i32 profile = user && id >= 0 ? Profile_GetSelectedIndex() : Profile_StepUser(0, 1, 0);
  WriteLE32(s + USER_SLOT_PROFILE, static_cast<u32>(profile));
}

// One point a frame toward the target.
u32 Toward(u32 value, i32 target) {
  // The value is stored unsigned but compared as signed, as the target can be negative. From 40
  // toward 43 the frames give 41, 42, 43, and then it stays.
  const i32 v = static_cast<i32>(value);
  return static_cast<u32>(v < target ? v + 1 : v > target ? v - 1 : v);
}

// Answers a request for a meter clip by moving the clip to the frame of the current animated
// value, not of the team's final rating; startOfFrame in PickMenu moves those values.
void* Meter(const ScreenMessage& m) {
  if (!m.reply) return nullptr;
  const i32 hit = static_cast<i32>(gSeasonDay.menuWordG), pitch = static_cast<i32>(gSeasonDay.menuWordF);
  // Frames are one above the value, so 0 shows frame 1. With hitting 70 and pitching 65 the meters
  // go to 71 and 66, and the overall one to 135 / 2 + 1 = 68, the half being dropped.
  i32 frame = m.object == SYM_Hitting_Meter ? hit + 1 : m.object == SYM_Pitching_Meter ? pitch + 1 : (hit + pitch) / 2 + 1;
  const u8* r = Record();
  // With a fantasy draft the meters rest on the frame for zero, except when list slot 0 shows the
  // team select menu.
  if (r && Season_Settings(r)->fantasyDraft != 0 && ListView_GetKind(0) != SYM_TeamSelect1_Menu) frame = 1;
  auto* object = static_cast<FlashObjectRef*>(m.reply);
  Flash_ClipGotoFrame(object, frame);
  return object;
}

// With as many users as clubs no free team is left to step to, so the triggers only store the
// ratings again.
bool AllTeamsUsers() { return UserCount() >= kTeams; }

// Moves one slot to another team. A career looks for the next available club; otherwise the next
// club that no other user has.
void StepPickTeam(i32 slot, i32 step) {
  u8* s = Slot(slot);
  u8* r = Record();
  if (!s || !r) return;
  i32 team = SlotTeam(slot);
  if (Career()) {
    for (i32 tries = 0; tries < kTeams; ++tries) {
      // Adding kTeams keeps the remainder from going negative: from club 0 a step of -1 gives 29 %
      // 30 = 29. If no club is available, the 30 tries end on the club they started from.
      team = (team + step + kTeams) % kTeams;
      if (GMCareer_IsTeamAvailable(team)) break;
    }
  } else {
    // The next team no other slot has: this slot's own team is left out of
    // the search by treating the others only.
    const i32 own = SlotTeam(slot);
    WriteLE32(s + USER_SLOT_TEAM, static_cast<u32>(-1));
    team = Playoffs_NextFreeTeam(own, r + SEASON_USER_SLOTS, UserCount(), step);
  }
  // Stored before the two calls below, since the rows are built from the slots and FollowSlot
  // reads the team back from its slot. It also replaces the -1 left by the search.
  WriteLE32(s + USER_SLOT_TEAM, static_cast<u32>(team));
  RebuildRows();
  FollowSlot(slot);
}

// Steps the slot's profile past those the other users hold, so two users do not end up sharing
// one.
void StepPickUser(i32 slot, i32 step) {
  u8* s = Slot(slot);
  if (!s) return;
  // Takes one entry for each other user, and Slot gives null past the capacity, so the user count
  // must stay within USER_SLOT_COUNT.
  i32 used[USER_SLOT_COUNT];
  i32 n = 0;
  for (i32 k = 0; k < UserCount(); ++k)
    if (k != slot) used[n++] = static_cast<i32>(ReadLE32(Slot(k) + USER_SLOT_PROFILE));
  const i32 before = static_cast<i32>(ReadLE32(s + USER_SLOT_PROFILE));
  const i32 after = Profile_StepUserExcluding(before, step, used, n, 0);
  // No other profile was found: no sound, and the rows stay as they are.
  if (after == before) return;
  WriteLE32(s + USER_SLOT_PROFILE, static_cast<u32>(after));
  Sound(0);
  RebuildRows();
}

// One handler for the four pick menus. The slot under the cursor is looked up afresh on each
// message, so what is shown and what is changed belong to the same user.
void* PickMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: FirstOfPick(); return nullptr;
    case SYM_startOfScreen: StartPick(m.menu); return nullptr;
    case SYM_startOfFrame: {
      // When the slot has no team to look up, the meters hold their last values.
      const u8* t = TeamDB_GetTeam(SlotTeam(CursorSlot()));
      if (t) {
        gSeasonDay.menuWordG = Toward(gSeasonDay.menuWordG, static_cast<i8>(t[TR_HITTING_RATING]));
        gSeasonDay.menuWordF = Toward(gSeasonDay.menuWordF, static_cast<i8>(t[TR_PITCHING_RATING]));
      }
      return nullptr;
    }
    case SYM_filmLoopInfoRequest:
      if (m.object == SYM_Hitting_Meter || m.object == SYM_Pitching_Meter || m.object == SYM_Overall_Meter)
        return Meter(m);
      return nullptr;
    case SYM_upButton:
    // Moving the cursor changes no slot, so the shown team follows and the rows need no
    // rebuilding.
    case SYM_downButton: FollowSlot(CursorSlot()); return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      if (AllTeamsUsers()) {
        SeasonMenus_StoreHitPitchRatings(SlotTeam(CursorSlot()));
        return nullptr;
      }
      StepPickTeam(CursorSlot(), SeasonMenus_TriggerStep(m.kind));
      Sound(0);
      return nullptr;
    case SYM_whiteButton:
    case SYM_blackButton: StepPickUser(CursorSlot(), m.kind == SYM_whiteButton ? -1 : 1); return nullptr;
    case SYM_advanceButton:
      gSeasonDay.fictionalLeagueFlag = 0;
      // Only the season's pick chooses the next menu here; for the franchise, job search and club
      // purchase menus the press is passed on after the flag is cleared.
      if (m.menu != SYM_Season_PickTeams_Menu) return nullptr;
      // The draft choice is only read here. MainMenu reads it again for the minors step and clears
      // it there.
      Screen_GotoMenu(nullptr, gSeasonDay.fantasyDraftChoice ? SYM_Season_Draft_Menu : SYM_Season_Main_Menu);
      return SeasonMenus_Consume();
    case SYM_endOfScreen:
      TeamSelect_ClearMode();
      // The rows go with the mark, so the flag and the pointer are cleared too; otherwise the next
      // StartPick would pop a second time.
      if (sPick.marked) Mem_PopMark(0);
      sPick.marked = false;
      sPick.rows = nullptr;
      return nullptr;
    case SYM_intDataRequest:
      if (m.object == SYM_AwayTeamLogo) return Screen_ReplyInt(SlotTeam(CursorSlot()));
      return nullptr;
    default: return nullptr;
  }
}

// ---- Team checks before the schedule ----

bool OptionOn(u8 SeasonSettings::*option) {
  // Takes the switch as a pointer to a settings member, so one test serves them all. Without a
  // record each switch reads as off.
  const u8* r = Record();
  return r && Season_Settings(r)->*option != 0;
}

bool IsUserTeam(i32 team) { return Season_GetUserSlotOfTeam(team) >= 0; }

// Each check runs after the repair before it, so a line-up or rotation upset by a roster repair is
// still caught in the same pass.
void FixComputerTeam(i32 team) {
  if (!Roster_IsMajorRosterValid(team)) Roster_CheckAndFix(team, 0);
  if (!Lineup_IsValid(team)) RosterAI_AutoLineups(team, 1);
  if (!Roster_IsRotationValid(team)) RosterAI_AutoRotation(team);
  if (!Roster_IsMinorRosterValid(team)) Roster_BalanceMinors(team);
}

// -> 1 when the user team needed none of the automatic fixes.
bool FixUserTeamSeason(i32 team) {
  // At most one repair is made in a call, and the function returns right after it. Whatever is
  // still wrong then is left to the questions of AskFirstProblem.
  if (OptionOn(&SeasonSettings::autoMinors) && !Roster_IsMinorRosterValid(team)) {
    Roster_BalanceMinors(team);
    return false;
  }
  // Line-ups and rotations are rebuilt only on a valid major-league roster. An invalid one is not
  // touched and still ends in true: the result says that nothing was repaired, not that the team
  // is in order.
  const bool major = Roster_IsMajorRosterValid(team) != 0;
  if (OptionOn(&SeasonSettings::lineupManagement) && major && !Lineup_IsValid(team)) {
    RosterAI_AutoLineups(team, 1);
    return false;
  }
  if (OptionOn(&SeasonSettings::rotationManagement) && major && !Roster_IsRotationValid(team)) {
    RosterAI_AutoRotation(team);
    return false;
  }
  return true;
}

// The roster, line-up and rotation questions share one dialog; only the function that takes the
// answer differs.
void Ask(DialogAnswerFn fn) { DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, fn); }

// The first problem of the team, asked with the given questions -> 1 when
// one was asked.
bool AskFirstProblem(i32 team, DialogAnswerFn major, DialogAnswerFn minor, DialogAnswerFn lineup,
                     DialogAnswerFn rotation) {
  // The order is major roster, minors, line-up, rotation, and only one question is raised at a
  // time; a later problem shows up when the checks run again.
  if (!Roster_IsMajorRosterValid(team)) {
    Ask(major);
    return true;
  }
  // A null question leaves the minors unchecked, which is how the ladder's check calls it.
  if (minor && !Roster_IsMinorRosterValid(team)) {
    Ask(minor);
    return true;
  }
  if (!Lineup_IsValid(team)) {
    Ask(lineup);
    return true;
  }
  if (!Roster_IsRotationValid(team)) {
    Ask(rotation);
    return true;
  }
  return false;
}

// Repairs the computer's clubs without asking and the users' as far as their settings allow, then
// asks about what is left. The schedule opens only when no question was raised.
void CheckTeamsBeforeSchedule() {
  // Counts the user teams that needed no automatic repair. A lone user whose line-up was just
  // rebuilt gives 0, so the loop further down does the asking.
  i32 counted = 0;
  for (i32 team = 0; team < kTeams; ++team) {
    if (!IsUserTeam(team)) FixComputerTeam(team);
    else if (FixUserTeamSeason(team)) ++counted;
  }
  if (counted == 1) {
    if (!AskFirstProblem(Franchise_GetUserTeam(), RosterPrompt_FixThenSchedule, RosterPrompt_FixMinors,
                         Prompt_FixLineupBeforeSchedule, Prompt_FixRotationBeforeSchedule))
      Screen_GotoMenu(nullptr, SYM_Season_Schedule_Menu);
    return;
  }
  // Stops at the first user team with a problem, as only one dialog is to be raised.
  for (i32 team = 0; team < kTeams; ++team)
    if (IsUserTeam(team) && AskFirstProblem(team, RosterPrompt_FixOrPause, RosterPrompt_FixMinors,
                                            Prompt_FixLineupDuringSim, Prompt_FixRotationDuringSim))
      return;
  Screen_GotoMenu(nullptr, SYM_Season_Schedule_Menu);
}

// The limit itself counts as few: an average of 16 is enough to have the rosters rebuilt.
bool FewActivePlayers() { return Season_AverageActivePlayersPerTeam() <= kFewActive; }
void FixCpuRosters() { DMV_ShowDialog(SYM_Generic_VMU, SYM_dialog_vmu, Season_FixCpuRostersTask); }

// ---- The main menu ----

void* MainMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      Screen_ResetMenuStack();
      SaveGame_MarkDirty();
      // Runs once for a new season: the flag is cleared at the end, so later visits to the main
      // menu do not reset the statistics again.
      if (gSeasonDay.newSeasonFlag) {
        if (gSeasonDay.fantasyDraftChoice) {
          DMV_ShowDialog(SYM_Franchise_Message_Dialog, SYM_dialog_vmu, Draft_MinorsStep);
          gSeasonDay.fantasyDraftChoice = 0;
        }
        StatsDB_ResetSeasonStats();
        gSeasonDay.newSeasonFlag = 0;
      }
      return nullptr;
    case SYM_startOfScreen:
      SetGameMode(kSeasonMode);
      Shell_SetMenuSoundMask(UserCount() <= 1 ? 39 : 37);
      SeasonMenus_StepUserTeam(0);
      return nullptr;
    case SYM_stringDataRequest:
      return m.object == SYM_TeamName_Field ? SeasonMenus_TeamNameReply() : nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: SeasonMenus_StepUserTeam(SeasonMenus_TriggerStep(m.kind)); return nullptr;
    case SYM_BackButton: SaveGame_ConfirmBackOut(SYM_Season_Save_Menu); return SeasonMenus_Consume();
    case SYM_advanceButton:
      if (m.argument == SYM_Season_Quit_Btn) {
        SaveGame_ConfirmBackOut(SYM_Season_Save_Menu);
        return SeasonMenus_Consume();
      }
      // Comes after the quit test, so any other button marks the save as changed, also one that is
      // then passed on.
      SaveGame_MarkDirty();
      if (m.argument == SYM_Season_Schedule_Btn) {
        // Too few players are dealt with first: this press then starts the roster task and skips
        // the team checks.
        if (FewActivePlayers()) FixCpuRosters();
        else CheckTeamsBeforeSchedule();
        return SeasonMenus_Consume();
      }
      return nullptr;
    default: return nullptr;
  }
}

// ---- The general manager's, league, statistics and management menus ----

void* GenManagerMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_stringDataRequest: return m.object == SYM_TeamName_Field ? SeasonMenus_TeamNameReply() : nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: SeasonMenus_StepUserTeam(SeasonMenus_TriggerStep(m.kind)); return nullptr;
    case SYM_BackButton:
      // With the main menu at that place in the stack the normal step back is left to work;
      // otherwise the main menu is opened by name.
      if (Screen_GetMenuStackEntry(-4) == SYM_Season_Main_Menu) return nullptr;
      Screen_GotoMenu(nullptr, SYM_Season_Main_Menu);
      return SeasonMenus_Consume();
    case SYM_startOfScreen: Shell_SetMenuSoundMask(UserCount() > 1 ? 33 : 35); return nullptr;
    default: return nullptr;
  }
}

// Answers the start itself with one sound mask for any number of users, and leaves all other
// messages to GenManagerMenu, whose own start case is not reached from this menu.
void* SetupMenu(const ScreenMessage& m) {
  if (m.kind == SYM_startOfScreen) {
    Shell_SetBackgroundSceneOn(1);
    Shell_SetMenuSoundMask(35);
    return nullptr;
  }
  return GenManagerMenu(m);
}

void* LeagueMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_stringDataRequest: return m.object == SYM_TeamName_Field ? SeasonMenus_TeamNameReply() : nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: Season_CycleUserTeam(SeasonMenus_TriggerStep(m.kind)); return nullptr;
    case SYM_intDataRequest:
      return m.object == SYM_AwayTeamLogo ? Screen_ReplyInt(Season_GetSideTeam(0)) : nullptr;
    default: return nullptr;
  }
}

void* StatisticsMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_intDataRequest:
      return m.object == SYM_AwayTeamLogo ? Screen_ReplyInt(Season_GetSideTeam(0)) : nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: SeasonMenus_StepUserTeam(SeasonMenus_TriggerStep(m.kind)); return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(39); return nullptr;
    default: return nullptr;
  }
}

i32 ActiveMajorPitchers(i32 team) {
  // Holds nothing but the end mark, so the query sets no condition and the tests in the loop do
  // all the choosing.
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  i32 n = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kAll, 0); s; s = StatsDB_NextMatch(s, kAll, 0)) {
    const PlayerRecord* p = StatsDB_SlotRecord(s);
    // A pitcher counts only on this team's major-league roster and with no days left on the
    // disabled list; a single remaining day leaves him out.
    if (PR_GetI8(p, PR_TEAM) == team && PR_IsPitcher(p) && PR_GetI8(p, PR_MAJOR_ROSTER) > 0 &&
        PR_GetI8(p, PR_DL_DAYS) <= 0)
      ++n;
  }
  return n;
}

// With fewer than nine pitchers the AI offers to balance the roster;
// otherwise the rotation screen opens.
void* NinePitcherTest(i32 team, u16 rotationMenu) {
  if (ActiveMajorPitchers(team) < kNinePitchers)
    Ask(Season_NinePitchersRotationCallback);
  else
    Screen_GotoMenu(nullptr, rotationMenu);
  return SeasonMenus_Consume();
}

void* ManagementMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      SeasonMenus_StepUserTeam(0);
      SaveGame_MarkDirty();
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(UserCount() > 1 ? 33 : 35); return nullptr;
    case SYM_stringDataRequest: return m.object == SYM_TeamName_Field ? SeasonMenus_TeamNameReply() : nullptr;
    case SYM_intDataRequest:
      return m.object == SYM_AwayTeamLogo ? Screen_ReplyInt(Season_GetSideTeam(0)) : nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      // List slot 0 gets the team that the step returns, so the list and the chosen user team
      // change together.
      ListView_SetTeam(0, SeasonMenus_StepUserTeam(SeasonMenus_TriggerStep(m.kind)));
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      if (m.argument == SYM_SeasonMng_Pitching_Btn || m.argument == SYM_Season_Pitching_Btn)
        return NinePitcherTest(Season_GetSideTeam(0), SYM_Season_PitcherRotation_Menu);
      return nullptr;
    default: return nullptr;
  }
}

// ---- After the regular season ----

void* PostStatisticsMenu(const ScreenMessage& m) {
  if (!IsButton(m, SYM_Season_PostPlayerStats_Btn) && !IsButton(m, SYM_Franchise_PostPlayerStats_Btn)) return nullptr;
  // An index of 0 or more means a series is current, and the press goes through; a negative one
  // brings up the dialog instead.
  if (Playoffs_GetCurrentSeriesIndex() >= 0) return nullptr;
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Season_PostseasonStatsCallback);
  return SeasonMenus_Consume();
}

// The check before the post-season ladder. It knows one user team, makes all the repairs that
// team's settings allow and not just the first, and leaves the minors of the other clubs alone.
void CheckTeamsBeforeLadder() {
  const i32 user = Franchise_GetUserTeam();
  for (i32 team = 0; team < kTeams; ++team) {
    if (team == user) {
      // With an invalid major roster the line-up and rotation are not rebuilt, and AskFirstProblem
      // below raises the roster question.
      const bool major = Roster_IsMajorRosterValid(team) != 0;
      if (OptionOn(&SeasonSettings::autoMinors) && !Roster_IsMinorRosterValid(team)) Roster_BalanceMinors(team);
      if (OptionOn(&SeasonSettings::lineupManagement) && major && !Lineup_IsValid(team)) RosterAI_AutoLineups(team, 1);
      if (OptionOn(&SeasonSettings::rotationManagement) && major && !Roster_IsRotationValid(team))
        RosterAI_AutoRotation(team);
    } else {
      if (!Roster_IsMajorRosterValid(team)) Roster_CheckAndFix(team, 0);
      if (!Lineup_IsValid(team)) RosterAI_AutoLineups(team, 1);
      if (!Roster_IsRotationValid(team)) RosterAI_AutoRotation(team);
    }
  }
  if (!AskFirstProblem(user, RosterPrompt_FixThenLadder, nullptr, Prompt_FixLineupBeforeLadder,
                       Prompt_FixRotationBeforeLadder))
    Screen_GotoMenu(nullptr, SYM_Trny_Ladder3_Menu);
}

void* MainPostMenu(const ScreenMessage& m) {
  // Three menus share this handler; Back and the triggers are answered only in the plain season's,
  // and passed on in the career's and the franchise's.
  const bool season = m.menu == SYM_Season_MainPost_Menu;
  switch (m.kind) {
    case SYM_firstOfScreen:
      Screen_ResetMenuStack();
      // Copies today's date over the assessment date within the record each time the menu is
      // entered.
      if (u8* r = Record()) std::memcpy(r + SEASON_ASSESSMENT_DATE, r + SEASON_TODAY, SEASON_DATE_SIZE);
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(39); return nullptr;
    // Marked on leaving, whichever way the screen is left.
    case SYM_endOfScreen: SaveGame_MarkDirty(); return nullptr;
    case SYM_BackButton:
      if (!season) return nullptr;
      SaveGame_ConfirmBackOut(SYM_Season_Save_Menu);
      return SeasonMenus_Consume();
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      if (season) SeasonMenus_StepUserTeam(SeasonMenus_TriggerStep(m.kind));
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      if (m.argument == SYM_Franchise_Schedule_Btn || m.argument == SYM_Season_Schedule_Btn) {
        if (FewActivePlayers()) FixCpuRosters();
        else CheckTeamsBeforeLadder();
        return SeasonMenus_Consume();
      }
      if (m.argument == SYM_Franchise_Quit_Btn) {
        // An active career picks its own save menu; otherwise the franchise's is used.
        SaveGame_ConfirmBackOut(GMCareer_IsActive() ? SYM_GM_Save_Menu : SYM_Franchise_Save_Menu);
        return SeasonMenus_Consume();
      }
      if (m.argument == SYM_Season_Quit_Btn) {
        SaveGame_ConfirmBackOut(SYM_Season_Save_Menu);
        return SeasonMenus_Consume();
      }
      return nullptr;
    default: return nullptr;
  }
}

void* PlayMenu(const ScreenMessage& m) {
  if (IsButton(m, SYM_Trny_Schedule_Btn)) {
    if (!FewActivePlayers()) {
      // All clubs are repaired without a question here, a user's too, with at most one repair for
      // each; the press is then passed on.
      for (i32 team = 0; team < kTeams; ++team) {
        if (!Roster_IsMajorRosterValid(team)) Roster_CheckAndFix(team, 0);
        else if (!Lineup_IsValid(team)) RosterAI_AutoLineups(team, 1);
        else if (!Roster_IsRotationValid(team)) RosterAI_AutoRotation(team);
      }
      return nullptr;
    }
    DMV_ShowDialog(SYM_Generic_VMU, SYM_dialog_vmu, Playoffs_FixRostersAnswer);
    return SeasonMenus_Consume();
  }
  if (m.kind == SYM_BackButton && Record()) {
    // The career is tested before the franchise, so its menu wins when both are active. Without a
    // record Back is passed on.
    const u16 menu = GMCareer_IsActive() ? SYM_GM_MainPost_Menu
                     : Franchise_IsActive() ? SYM_Franchise_MainPost_Menu
                                            : SYM_Season_MainPost_Menu;
    Screen_GotoMenu(nullptr, menu);
    return SeasonMenus_Consume();
  }
  return nullptr;
}

}  // namespace

// Lets other code ask for the team under the pick screen's cursor; -1 without a season record.
i32 SeasonMenus_PickSlotTeam() { return SlotTeam(CursorSlot()); }

// Chooses by menu first, and the chosen handler then looks at the kind of message. A null reply
// means that the message was not consumed here, also for a menu not listed.
void* SeasonMenus_SetupHandler(const ScreenMessage& m) {
  if (IsPickMenu(m.menu)) return PickMenu(m);
  switch (m.menu) {
    case SYM_Season_SetRules_Menu: return RulesMenu(m);
    case SYM_Season_Main_Menu: return MainMenu(m);
    case SYM_Season_Setup_Menu: return SetupMenu(m);
    case SYM_Season_GenManager_Menu: return GenManagerMenu(m);
    case SYM_Season_League_Menu: return LeagueMenu(m);
    case SYM_Season_Statistics_Menu: return StatisticsMenu(m);
    case SYM_Season_Management_Menu: return ManagementMenu(m);
    case SYM_Season_PostManager_Menu:
      // The rotation is tested for the franchise's user team here, while ManagementMenu takes the
      // team of side 0.
      if (IsButton(m, SYM_Season_Pitching_Btn))
        return NinePitcherTest(Franchise_GetUserTeam(), SYM_Season_PitcherRotation_Menu);
      if (SeasonMenus_IsTrigger(m.kind)) SeasonMenus_StepUserTeam(SeasonMenus_TriggerStep(m.kind));
      return nullptr;
    case SYM_Franchise_PostManagement_Menu:
      // Two button ids lead to the same test, and the franchise's own rotation menu opens.
      if (IsButton(m, SYM_Franchise_Pitching_Btn) || IsButton(m, SYM_FranchiseMngr_Pitching_Btn))
        return NinePitcherTest(Franchise_GetUserTeam(), SYM_Franchise_PitcherRotation_Menu);
      return nullptr;
    case SYM_Season_PostStatistics_Menu:
    case SYM_Franchise_PostStatistics_Menu: return PostStatisticsMenu(m);
    case SYM_GM_MainPost_Menu:
    case SYM_Franchise_MainPost_Menu:
    case SYM_Season_MainPost_Menu: return MainPostMenu(m);
    case SYM_Trny_Play_Menu: return PlayMenu(m);
    default: return nullptr;
  }
}
