// The roster editing screens: the rosters' main menu, the edit-roster list
// with its actions, the destination team of a move, the summary of the
// thirty rosters with a team's details, and the player finder. Each menu
// shows its list in slot 0; this handler answers the buttons and the few
// texts the lists do not, and every change is made to the league's own
// records.
#include "screens/rosteredit.h"

#include <cstdio>
#include <cstring>

#include "base/rand.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "frontend/shell_menus.h"
#include "frontend/shell_scene.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "roster/roster_edit.h"
#include "save/card.h"
#include "save/savegame.h"
#include "screens/createdplayers.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"

namespace {

// Runs the roster menus as one message handler around the shared state in sEdit.
// RosterEdit_MenuHandler passes each message to the function for its menu; a start message opens
// the list and then sets its query terms, and a button message acts on the item under the list
// cursor. The edit list stores the chosen player in sEdit.player before it opens the action box,
// because the box's answers and the destination menu work on that pointer. Edits are written at
// once and marked for saving, so there is no pending copy to undo. The finder walks the current
// stats view for names that hold sEdit.search.
constexpr i32 kSlot = 0;
constexpr i32 kTeams = 30;
constexpr i32 kFreeAgents = -1;
// Event numbers the dialog callbacks test: with an answer the value is the chosen entry, counted
// from 1 in the cases here; with the text event the callback fills the buffer it is given.
constexpr int kDialogAnswer = 3;
constexpr int kDialogText = 4;
// The column cursor also starts here when the edit list opens, so the first cell a user can edit
// is already selected.
constexpr i32 kFirstEditableColumn = 3;
constexpr i32 kKeyboardTitleSearch = 3;  // "Search For"
constexpr i32 kNameBytes = 24;           // the record's name field
constexpr i32 kNewsDisabledList = 1;

// Menu effects.
constexpr i32 kEffectChange = 0;
constexpr i32 kEffectStep = 5;
constexpr i32 kEffectBack = 9;

// The list's second query term: the filter between pitchers and hitters.
constexpr u16 kFilterPitchers = static_cast<u16>(StatField::POSITION);  // position equals 1
// Both filters are used with the value 1, so switching between pitchers and hitters changes only
// the term's field and never its value.
constexpr u16 kFilterHitters = QUERY_POSITION_NOT;                      // position is not 1

// The column sets of the edit-roster list.
enum ColumnSet : i32 { SET_PITCHING = 0, SET_BATTING = 1, SET_FIELDING = 2, SET_COUNT = 3 };

// A cell the edit mode changes: the record byte and its range.
struct EditCell {
  // Byte offset into the player record. StepCell reads and writes it as a signed byte, so only
  // one-byte fields belong in the table.
  u16 offset;
  // Both limits are inclusive and must fit a signed byte, which is why 127 is the highest that can
  // be given.
  i8 low, high;
};
constexpr i32 kEditCells = 12;  // columns 3-14 of a set
// Columns 3, 4, 5, ... of each set; offset 0 marks a column without a cell.
constexpr EditCell kEditTable[SET_COUNT][kEditCells] = {
    {{PR_STAMINA, 30, 127},
     {PR_PITCH_RATING_1, 1, 100},
     {PR_PITCH_RATING_0, 1, 100},
     {PR_PITCH_RATING_7, 1, 100},
     {PR_PITCH_RATING_6, 1, 100},
     {PR_PITCH_RATING_3, 1, 100},
     {PR_PITCH_RATING_2, 1, 100},
     {PR_PITCH_RATING_5, 1, 100},
     {PR_PITCH_RATING_4, 1, 100},
     {0, 0, 0},
     {0, 0, 0},
     {0, 0, 0}},  // SET_PITCHING
    {{PR_CONTACT_VS_R, 1, 100},
     {PR_CONTACT_VS_L, 1, 100},
     {PR_BAT_8_VS_R, 1, 100},
     {PR_BAT_8_VS_L, 1, 100},
     {PR_BAT_9_VS_R, 1, 100},
     {PR_BAT_9_VS_L, 1, 100},
     {PR_BAT_10_VS_R, 1, 100},
     {PR_BAT_10_VS_L, 1, 100},
     {PR_BAT_RATING_2, 1, 100},
     {PR_BAT_RATING_4, 1, 100},
     {PR_STEAL_AGGRESSION, 1, 100},
     {PR_BAT_RATING_6, 1, 100}},  // SET_BATTING
    {{PR_FIELD_RATING_2, 1, 100},
     {PR_FIELD_RATING_1, 1, 100},
     {PR_FIELD_RATING_3, 1, 100},
     {PR_FIELD_RATING_5, 1, 100},
     {PR_FIELD_RATING_6, 1, 100},
     {PR_PROFICIENCY + 0, 1, 100},
     {PR_PROFICIENCY + 1, 1, 100},
     {PR_PROFICIENCY + 2, 1, 100},
     {PR_PROFICIENCY + 3, 1, 100},
     {PR_PROFICIENCY + 4, 1, 100},
     {PR_PROFICIENCY + 5, 1, 100},
     {PR_PROFICIENCY + 6, 1, 100}},  // SET_FIELDING
};
static_assert(sizeof kEditTable / sizeof kEditTable[0] == SET_COUNT);

// The screens' state: cleared at program start, set again as the menus
// open; never saved.
struct RosterEditState {
  // Shared by the main, edit, summary and details menus: a team picked in the summary is the one
  // that details and then the edit list open with.
  i32 team;             // 0-29, or -1 for the free agents
  // Points into the league's own records and is not owned here. It stays set after the box closes,
  // since the destination menu still needs it.
  PlayerRecord* player;  // the player the last action box was opened on
  // While this is 1, left and right change the cell's value, and the buttons that would switch
  // team, filter or column set are swallowed.
  i32 editMode;
  u16 filter;           // kFilterPitchers or kFilterHitters
  // Mirrors the set the list is showing; the list has to be stepped whenever this changes, or
  // CursorCell would pick a byte from the wrong set.
  i32 columnSet;
  char search[ROSTEREDIT_SEARCH_BYTES];
  // Result of the last RosterEdit_CountFoundPlayers; set to 0 when a new search opens the
  // keyboard.
  i32 found;
  // Separate from the save's dirty flag: the edits made here call MarkDirty and leave this one to
  // RosterEdit_SetChanged.
  i32 changed;          // the roster-edited flag
};
RosterEditState sEdit = {0, nullptr, 0, kFilterPitchers, SET_PITCHING, {}, 0, 0};

// The -1 reply for a button that was dealt with here or is to be ignored, such as X during an
// edit. Messages without a case get nullptr instead.
void* Consume() { return Screen_ReplyInt(-1); }
void Effect(i32 id) { Shell_PlayMenuEffect(id); }
void MarkDirty() { SaveGame_MarkDirty(); }

// Changes a to z only; every other byte, accented letters included, comes back as it was.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The player's name as it stands in its field (never past it).
const char* PlayerName(const PlayerRecord* p) {
  // One buffer for all calls, so a returned name lasts only until the next call; two names cannot
  // be used in one format call. The extra byte holds the terminator of a name that fills all 24
  // bytes.
  static char name[kNameBytes + 1];
  if (!p) return "";
  const size_t n = strnlen(PR_GetText(p, PR_NAME), kNameBytes);
  std::memcpy(name, PR_GetText(p, PR_NAME), n);
  name[n] = '\0';
  return name;
}

// The team's name (a full field has no terminator).
const char* TeamName(i32 team) {
  // Also shared between calls. The precision of 16 stops the read at the end of a full field, and
  // 16 characters plus the terminator fit in 20 bytes. A team without a record gives an empty
  // text.
  static char name[20];
  const u8* t = TeamDB_GetTeam(team);
  std::snprintf(name, sizeof name, "%.16s", t ? reinterpret_cast<const char*>(t + TR_NAME) : "");
  return name;
}

// The next team of the cycle 0, 1, ..., 29, free agents, 0, ...
i32 CycleTeam(i32 team, i32 delta) {
  // Forward, 29 gives -1 and -1 gives 0; backward, 0 gives -1 and -1 gives 29. The free agents are
  // tested by name because plain arithmetic would only be right on one side of them. A delta of 0
  // counts as backward.
  if (delta > 0) return team == kTeams - 1 ? kFreeAgents : team == kFreeAgents ? 0 : team + 1;
  return team == 0 ? kFreeAgents : team == kFreeAgents ? kTeams - 1 : team - 1;
}

PlayerRecord* CursorPlayer() {
  // The list hands out const items, but the edits go into the record itself, hence the cast.
  // Callers test the result for null before they use it.
  return const_cast<PlayerRecord*>(reinterpret_cast<const PlayerRecord*>(ListView_GetItem(kSlot, ListView_GetCursorRow(kSlot))));
}

// The cell under the column cursor of the edit-roster list; null for the
// first three columns and the columns without a cell.
const EditCell* CursorCell() {
  // The cursor counts from the first visible column, so the scroll is added: scroll 2 and cursor 3
  // make column 5, which is entry 2 of the set. In the pitching set columns 12 to 14 have offset 0
  // and give null.
  const i32 column = ListView_GetColumnScroll(kSlot) + ListView_GetColumnCursor(kSlot);
  if (column < kFirstEditableColumn || column >= kFirstEditableColumn + kEditCells) return nullptr;
  if (sEdit.columnSet < 0 || sEdit.columnSet >= SET_COUNT) return nullptr;
  const EditCell* cell = &kEditTable[sEdit.columnSet][column - kFirstEditableColumn];
  return cell->offset ? cell : nullptr;
}

void SetFilterTerm() {
  // Term 0 holds the team, so the filter goes into term 1 and both apply together.
  if (ListSlot* s = ListView_GetSlot(kSlot)) s->query[1] = StatQuery{sEdit.filter, 1};
}

void ShowColumnSet() {
  if (ListSlot* s = ListView_GetSlot(kSlot)) ListView_ResetColumnSet(s);
  // The list can only step to the next set, so it is reset first and then stepped: fielding, set
  // 2, takes two steps. Without the reset the steps would start from whatever set was showing.
  for (i32 i = 0; i < sEdit.columnSet; ++i) ListView_NextColumnSet(kSlot, 0);
}

void BackToTop() {
  ListView_SetTopRow(kSlot, 0);
  ListView_SetCursorRow(kSlot, 0);
}

// ---- The main menu ----

i32 FinderDone(char*, i32) {
  // The keyboard goes back to the main menu and the finder's list follows.
  Keyboard_Finish();
  Effect(6);
  Screen_GotoMenu(nullptr, SYM_PlayerFinder_Menu);
  return 1;
}

int ResetAnswer(int event, int value, char*) {
  // Answers other than 1 leave the rosters alone.
  if (event != kDialogAnswer || value != 1) return 0;
  Shell_RefreshLeagueData();
  // Cleared after the refresh, so that a mark set while the data is reloaded is dropped too.
  SaveGame_ClearDirty();
  DMV_ShowDialog(SYM_Rosters_LoadedDefault_Dialog, SYM_dialog_choice, nullptr);
  return 0;
}

void* MainMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      SaveGame_ClearDirty();
      // With a season record the menus begin on the user's team, otherwise on team 0.
      sEdit.team = Franchise_GetSeasonRecord() ? Franchise_GetUserTeam() : 0;
      return nullptr;
    case SYM_startOfScreen:
      Shell_SetBackgroundSceneOn(1);
      Shell_SetMenuSoundMask(39);
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      if (m.argument == SYM_RosterMain_PlayerFinder_Btn) {
        // Emptied before the keyboard opens on it, so each search starts blank. The keyboard is
        // given this buffer itself, and the finder later reads its text from there.
        std::memset(sEdit.search, 0, sizeof sEdit.search);
        sEdit.found = 0;
        Keyboard_Open(sEdit.search, ROSTEREDIT_SEARCH_BYTES, KEYBOARD_FILTER_LETTERS, FinderDone, 0,
                      kKeyboardTitleSearch);
        return Consume();
      }
      if (m.argument == SYM_RosterMain_ResetRstr_Btn) {
        DMV_ShowDialog(SYM_Rosters_NewRoster_Dialog, SYM_dialog_choice, ResetAnswer);
        return Consume();
      }
      return nullptr;
    case SYM_BackButton:
      // The prompt is shown only when the roster check returns nonzero. The button is consumed
      // either way, so leaving the menu is up to these two calls.
      if (Shell_CheckRostersThenGoto(0, 0)) SaveGame_ConfirmBackOut(SYM_PreviousPage);
      return Consume();
    default: return nullptr;
  }
}

// ---- The edit-roster list and its actions ----

bool IsFreeAgentList() { return sEdit.team == kFreeAgents; }

int ActionText(int event, int, char* text) {
  if (event == kDialogText && text)
    std::snprintf(text, DIALOG_CUSTOM_TEXT, "Select an action for %s", PlayerName(sEdit.player));
  return 0;
}

void EditAttribute() {
  // Refusing here means edit mode starts on a real cell. As the column cannot be moved from these
  // buttons during an edit, StepCell then keeps finding one.
  if (!CursorCell()) {
    DMV_ShowCustomTextDialog("You cannot edit this attribute.");
    return;
  }
  sEdit.editMode = 1;
}

void DisabledList(PlayerRecord* p, i32 days) {
  // The limits are checked before the player's own status, so on a team at its limit the injury
  // message comes first even for a player who is not active.
  const i32 team = PR_GetI8(p, PR_TEAM);
  if (!PR_IsPitcher(p) && !Roster_HasFewInjuredHitters(team)) {
    DMV_ShowCustomTextDialog("You can not have more than 3 injured hitters on a team at one time.");
    return;
  }
  if (PR_IsPitcher(p) && !Roster_HasFewInjuredPitchers(team)) {
    DMV_ShowCustomTextDialog("You can not have more than 3 injured pitchers on a team at one time.");
    return;
  }
  // A player already on the disabled list fails as well, because his day count is not 0; he cannot
  // be given a second stay on top of the first.
  if (PR_GetI8(p, PR_MAJOR_ROSTER) <= 0 || PR_GetI8(p, PR_DL_DAYS) != 0) {
    char text[DIALOG_CUSTOM_TEXT];
    std::snprintf(text, sizeof text, "%s is not on the active roster", PlayerName(p));
    DMV_ShowCustomTextDialog(text);
    return;
  }
  // Demoted only after all refusals are past, so a refused request changes nothing in the record.
  Roster_DemotePlayer(p, 0, 0);
  PR_SetI8(p, PR_DL_DAYS, days);
  // An empty injury table leaves kind 0 rather than dividing by nothing.
  const i32 kinds = Injury_GetTableCount();
  PR_SetI8(p, PR_INJURY_KIND, kinds > 0 ? Rand_Int(&gRandSecond) % kinds : 0);
  Franchise_AddNewsEntry(kNewsDisabledList, Franchise_GetCurrentDate(), p, days);
  MarkDirty();
}

int ActionAnswer(int event, int value, char* text) {
  // The text request is answered before the event test below, which would otherwise drop it and
  // leave the box without the player's name.
  if (event == kDialogText) return ActionText(event, value, text);
  PlayerRecord* p = sEdit.player;
  if (event != kDialogAnswer || !p) return 0;
  // The free agents' box offers the first four actions only.
  if (IsFreeAgentList() && value > 4) return 0;
  switch (value) {
    case 1: EditAttribute(); break;
    case 2:
      EditPlayer_SelectRecord(p);
      Screen_GotoMenu(nullptr, SYM_Rosters_EPStats_Menu);
      break;
    case 3:
      if (IsFreeAgentList()) {
        // Free agents have no team roster to promote within, so the flag is simply flipped: any
        // value above 0 becomes 0, anything else becomes 1.
        PR_SetI8(p, PR_MAJOR_ROSTER, PR_GetI8(p, PR_MAJOR_ROSTER) > 0 ? 0 : 1);
      } else {
        Roster_TogglePromotion(p);
      }
      MarkDirty();
      break;
    // Nothing is changed yet; ReleaseTeam moves sEdit.player once a team is chosen, and it can be
    // left without a move.
    case 4: Screen_GotoMenu(nullptr, SYM_Rosters_ReleaseTeam_Menu); break;
    case 5:
      // The player drops out of the list being shown, so the cursor returns to the top rather than
      // staying on a row that may no longer exist.
      StatsDB_SetPlayerTeam(p, kFreeAgents, 0);
      BackToTop();
      MarkDirty();
      break;
    case 6:
    case 7:
      // Marked before the menu opens, since changes made inside it are not reported back to this
      // function.
      MarkDirty();
      Season_SetSideTeam(0, sEdit.team);
      Screen_GotoMenu(nullptr, value == 6 ? SYM_Trny_Sub1_Menu : SYM_Trny_PitcherRotation_Menu);
      break;
    case 8:
    case 9: DisabledList(p, value == 8 ? 15 : 60); break;
    default: break;
  }
  return 0;
}

void OpenEditList() {
  // The list must be opened first: opening puts in its own query terms and column set, which the
  // following calls then replace with those kept in sEdit.
  ListView_Open(kSlot, SYM_Rosters_EditRoster_Menu, 0);
  ListView_SetTeam(kSlot, sEdit.team);
  ShowColumnSet();
  SetFilterTerm();
  Shell_SetMenuSoundMask(14);
  ListView_SetColumnCursor(kSlot, kFirstEditableColumn);
}

// The cell under the cursors: the player of the cursor row, the column of
// the column cursor.
void StepCell(i32 delta) {
  const EditCell* cell = CursorCell();
  // Taken from the cursor row each time and not from sEdit.player, so the byte that changes is the
  // one on the highlighted row.
  PlayerRecord* p = CursorPlayer();
  if (!cell || !p) return;
  const i32 value = PR_GetI8(p, cell->offset);
  i32 next = value + delta;
  // The sum is held in 32 bits, so 127 + 1 is 128 and is cut back to the limit instead of
  // wrapping. A stored value outside the range jumps to the nearest limit: stamina 20 stepped up
  // becomes 30.
  if (next < cell->low) next = cell->low;
  if (next > cell->high) next = cell->high;
  // At a limit nothing is written: 100 + 1 is cut back to 100, so there is no sound and the save
  // is not marked.
  if (next == value) return;
  PR_SetI8(p, cell->offset, next);
  // The dependent values first, so an edit of a byte they come from shows
  // in the overall at once.
  Rating_DeriveEditedFields(p);
  Rating_RecomputeOverall(p);
  MarkDirty();
  Effect(kEffectChange);
}

void* EditRoster(const ScreenMessage& m) {
  const bool edit = sEdit.editMode != 0;
  switch (m.kind) {
    case SYM_firstOfScreen:
      // These defaults are set here and not at startOfScreen, which only reopens the list from
      // sEdit; a start without this message keeps the filter and column set in use.
      sEdit.editMode = 0;
      sEdit.filter = kFilterPitchers;
      sEdit.columnSet = SET_PITCHING;
      StatsDB_SortByFieldReverse(StatField::SHORT_NAME);
      return nullptr;
    case SYM_startOfScreen:
      Shell_SetBackgroundSceneOn(1);
      OpenEditList();
      return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger:
      // The team stays fixed during an edit, since another team would put a different player under
      // the cursor.
      if (!edit) {
        sEdit.team = CycleTeam(sEdit.team, m.kind == SYM_rightTrigger ? 1 : -1);
        ListView_SetTeam(kSlot, sEdit.team);
        BackToTop();
        Effect(kEffectStep);
      }
      return Consume();
    case SYM_XButton:
      if (edit) return Consume();
      sEdit.filter = sEdit.filter == kFilterPitchers ? kFilterHitters : kFilterPitchers;
      // Each group starts on the columns that suit it, though the white button can still bring up
      // any set for either group.
      sEdit.columnSet = sEdit.filter == kFilterPitchers ? SET_PITCHING : SET_BATTING;
      ShowColumnSet();
      SetFilterTerm();
      BackToTop();
      Effect(kEffectStep);
      return nullptr;
    case SYM_whiteButton:
      if (edit) return Consume();
      // Wraps from fielding, 2, back to pitching, 0. The list is stepped by one as well, which
      // keeps the two in line.
      sEdit.columnSet = (sEdit.columnSet + 1) % SET_COUNT;
      ListView_NextColumnSet(kSlot, 1);
      return nullptr;
    case SYM_blackButton: return edit ? Consume() : nullptr;
    case SYM_BackButton:
      if (edit) return Consume();
      Effect(kEffectBack);
      return nullptr;
    case SYM_advanceButton: {
      if (edit) {
        // Only the mode ends here; the values were already stored by each step.
        sEdit.editMode = 0;
        Effect(kEffectChange);
        return Consume();
      }
      PlayerRecord* p = CursorPlayer();
      if (!p) return Consume();
      // Stored before the dialog opens, because its callback reads the player both for the title
      // and for the answer.
      sEdit.player = p;
      // The free agents' test comes first, so that list gets its own box whatever the player's day
      // count is.
      const u16 dialog = IsFreeAgentList()               ? SYM_Rosters_EditFreeAgentRosterAction_Dialog
                         : PR_GetI8(p, PR_DL_DAYS) != 0 ? SYM_Rosters_EditDLRosterAction_Dialog
                                                         : SYM_Rosters_EditHealthyRosterAction_Dialog;
      DMV_ShowDialog(dialog, SYM_dialog_choice, ActionAnswer);
      return Consume();
    }
    case SYM_leftButton:
    case SYM_rightButton: {
      const i32 delta = m.kind == SYM_leftButton ? -1 : 1;
      if (!edit) {
        ListView_MoveColumnCursor(kSlot, delta, 1);
        return nullptr;
      }
      StepCell(delta);
      return Consume();
    }
    case SYM_spriteInfoRequest:
      if (m.object != SYM_PlayerPicture1_Rect) return nullptr;
      Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), CursorPlayer());
      return nullptr;
    case SYM_filmLoopInfoRequest: return m.object == SYM_EditRating_Pix && edit ? m.reply : nullptr;
    // Logo numbers are one above the team index: team 0 asks for 1, and the free agents, -1, ask
    // for 0.
    case SYM_intDataRequest: return m.object == SYM_Team_Logo ? Screen_ReplyInt(sEdit.team + 1) : nullptr;
    default: return nullptr;
  }
}

// ---- The destination of a move ----

// The team lists show all thirty teams: the team term every list opens
// with would keep team 0 alone.
void ShowAllTeams(i32 slot) {
  // Ending the query at its first term leaves no conditions at all. It has to follow
  // ListView_Open, which would put the team term back.
  if (ListSlot* s = ListView_GetSlot(slot)) s->query[0] = StatQuery{QUERY_END, 0};
}

// Counts by the same position test the edit list filters with, so the total matches the rows shown
// for that team and group.
i32 CountGroup(i32 team, bool pitchers) {
  const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), team},
                         {pitchers ? kFilterPitchers : kFilterHitters, 1},
                         {QUERY_END, 0}};
  return StatsDB_CountMatches(nullptr, q, 0);
}

void MoveTo(PlayerRecord* p, i32 team) {
  MarkDirty();
  StatsDB_SetPlayerTeam(p, team, 1);
  // His place in the old team's rotation and lineups means nothing on the new one. Partners are
  // two-byte values, hence the step of 2, and use -1 for none where the other fields use 0.
  PR_SetI8(p, PR_ROTATION_SLOT, 0);
  // Out of the four stored lineups of his old team.
  constexpr u16 kOrders[] = {PR_ORDER_NODH_VS_R, PR_ORDER_DH_VS_L, PR_ORDER_NODH_VS_L, PR_ORDER_DH_VS_R};
  constexpr u16 kPositions[] = {PR_POS_NODH_VS_R, PR_POS_DH_VS_R, PR_POS_NODH_VS_L, PR_POS_DH_VS_L};
  for (i32 v = 0; v < 4; ++v) {
    PR_SetI8(p, kOrders[v], 0);
    PR_SetI8(p, kPositions[v], 0);
    PR_SetI16(p, PR_PARTNER + 2 * static_cast<u32>(v), -1);
    PR_SetI8(p, PR_PARTNER_SHARE + static_cast<u32>(v), 0);
  }
  // A player who arrives without contract years gets one year at salary 1; an existing contract is
  // left as it is.
  if (PR_GetI8(p, PR_CONTRACT_YEARS) <= 0) {
    PR_SetI8(p, PR_CONTRACT_YEARS, 1);
    PR_SetI16(p, PR_SALARY, 1);
  }
}

void* ReleaseTeam(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      ListView_Open(0, SYM_Rosters_ReleaseTeam_Menu, 1);
      ListView_Open(1, SYM_Rosters_ReleaseTeam_Menu, 0);
      ShowAllTeams(0);
      ShowAllTeams(1);
      Shell_SetMenuSoundMask(2);
      return nullptr;
    case SYM_intDataRequest: {
      if (m.object != SYM_AwayTeamLogo) return nullptr;
      const u8* t = ListView_GetItem(kSlot, ListView_GetCursorRow(kSlot));
      // One above the team index, as in the edit list; a cursor without an item gives 0.
      return Screen_ReplyInt(t ? static_cast<i8>(t[TR_INDEX]) + 1 : 0);
    }
    case SYM_advanceButton: {
      const u8* t = ListView_GetItem(kSlot, ListView_GetCursorRow(kSlot));
      PlayerRecord* p = sEdit.player;
      if (!t || !p) return Consume();
      const i32 team = static_cast<i8>(t[TR_INDEX]);
      // Tested before the group limit, so choosing his present team just goes back, even when that
      // team is full, and nothing is marked for saving.
      if (team == PR_GetI8(p, PR_TEAM)) {
        Screen_GotoMenu(nullptr, SYM_PreviousPage);
        return Consume();
      }
      const bool pitcher = PR_IsPitcher(p);
      // The player is not counted yet, so a group already at the maximum is refused and one below
      // it takes him as its last.
      if (CountGroup(team, pitcher) >= ROSTEREDIT_MAX_PER_GROUP) {
        const char* group = pitcher ? "pitchers" : "hitters";
        char text[DIALOG_CUSTOM_TEXT];
        std::snprintf(text, sizeof text, "The %s have too many %s.  You cannot put more than %d %s on a team.",
                      TeamName(team), group, static_cast<int>(ROSTEREDIT_MAX_PER_GROUP), group);
        DMV_ShowCustomTextDialog(text);
        return Consume();
      }
      MoveTo(p, team);
      Screen_GotoMenu(nullptr, SYM_PreviousPage);
      return Consume();
    }
    default: return nullptr;
  }
}

// ---- Summary and details ----

void* Summary(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: {
      ListView_Open(kSlot, SYM_Rosters_Summary_Menu, 0);
      ShowAllTeams(kSlot);
      Shell_SetMenuSoundMask(18);
      // The rows read which rosters are valid from the list's first word.
      i32 valid = 0;
      // One bit per team: if only teams 0 and 2 are valid the word is 1 + 4 = 5. Team 29 uses bit
      // 29, which stays clear of the sign bit.
      for (i32 team = 0; team < kTeams; ++team)
        if (Roster_IsMajorRosterValid(team)) valid |= 1 << team;
      ListView_SetUserWord(kSlot, 0, valid);
      return nullptr;
    }
    case SYM_advanceButton: {
      const u8* t = ListView_GetItem(kSlot, ListView_GetCursorRow(kSlot));
      if (!t) return Consume();
      // Set before the menu changes, since the details list takes its team from here as it opens.
      sEdit.team = static_cast<i8>(t[TR_INDEX]);
      Screen_GotoMenu(nullptr, SYM_Rosters_Details_Menu);
      return Consume();
    }
    case SYM_leftButton:
    case SYM_rightButton: ListView_MoveColumnCursor(kSlot, m.kind == SYM_leftButton ? -1 : 1, 1); return nullptr;
    default: return nullptr;
  }
}

int DetailsAnswer(int event, int value, char*) {
  if (event != kDialogAnswer) return 0;
  if (value == 1 || value == 2) {
    MarkDirty();
    Season_SetSideTeam(0, sEdit.team);
    Screen_GotoMenu(nullptr, value == 1 ? SYM_Trny_Sub1_Menu : SYM_Trny_PitcherRotation_Menu);
  } else if (value == 3) {
    // The edit menu does not reset the team when it starts, so it opens on the one shown in the
    // details.
    Screen_GotoMenu(nullptr, SYM_Rosters_EditRoster_Menu);
  }
  return 0;
}

void* Details(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      ListView_Open(kSlot, SYM_Rosters_Details_Menu, 0);
      ListView_SetTeam(kSlot, sEdit.team);
      return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger:
      // The list chooses the next team and its answer is kept, so that the action box and the
      // menus behind it act on the team on show.
      sEdit.team = ListView_StepTeam(kSlot, m.kind == SYM_rightTrigger ? 1 : -1);
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      if (sEdit.team >= 0) DMV_ShowDialog(SYM_Rosters_DetailsAction_Dialog, SYM_dialog_choice, DetailsAnswer);
      return Consume();
    default: return nullptr;
  }
}

// ---- The player finder ----

void* Finder(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      // Counted before the list opens, so the total already belongs to the new search when the
      // page is first drawn.
      RosterEdit_CountFoundPlayers();
      ListView_Open(kSlot, SYM_PlayerFinder_Menu, 0);
      return nullptr;
    case SYM_stringDataRequest: return m.object == SYM_Searched_field ? Screen_ReplyText(sEdit.search) : nullptr;
    case SYM_leftButton:
    case SYM_rightButton: ListView_MoveColumnCursor(kSlot, m.kind == SYM_leftButton ? -1 : 1, 1); return nullptr;
    default: return nullptr;
  }
}

// Whether the name (within its field) holds the upper-cased needle.
bool NameContains(const PlayerRecord* p, const char* needle, size_t needleLength) {
  // The needle has no terminator and must be upper-cased by the caller; only the name is converted
  // here. In SMITH, IT is found at position 2. An empty needle matches every name.
  const char* name = PR_GetText(p, PR_NAME);
  const size_t length = strnlen(name, kNameBytes);
  // Needed for the loop below too: its bound keeps each comparison inside the name only when the
  // needle is no longer than the name.
  if (needleLength > length) return false;
  for (size_t at = 0; at + needleLength <= length; ++at) {
    size_t i = 0;
    while (i < needleLength && Upper(name[at + i]) == needle[i]) ++i;
    if (i == needleLength) return true;
  }
  return false;
}

}  // namespace

// Both ends are included. The test relies on the order of the menu ids, so an id placed between
// these two counts as a roster menu.
i32 RosterEdit_IsRosterMenu(i32 menu) { return menu >= SYM_Rosters_Main_Menu && menu <= SYM_Rosters_Details_Menu; }

// Resumes after the previous slot, or at the first when it is null, and passes over the given
// number of matches: skip 2 from null returns the third match. Returns null when the view is empty
// or the matches run out; a negative skip never finds one.
StatsSlot* PlayerFinder_NextMatch(StatsSlot* previous, i32 skip) {
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->first) return nullptr;
  char needle[ROSTEREDIT_SEARCH_BYTES];
  const size_t n = strnlen(sEdit.search, ROSTEREDIT_SEARCH_BYTES - 1);
  for (size_t i = 0; i < n; ++i) needle[i] = Upper(sEdit.search[i]);
  for (StatsSlot* s = previous ? previous + 1 : v->first; s <= v->last; ++s) {
    const PlayerRecord* p = StatsDB_GetSlotRecord(v, s);
    // Free agents, team -1, are searched too; records with a lower team number are left out.
    if (PR_GetI8(p, PR_TEAM) < kFreeAgents || !NameContains(p, needle, n)) continue;
    if (skip-- == 0) return s;
  }
  return nullptr;
}

i32 RosterEdit_CountFoundPlayers() {
  i32 count = 0;
  // Each result is handed back as the starting point, so the whole count takes a single pass over
  // the view.
  for (StatsSlot* s = PlayerFinder_NextMatch(nullptr, 0); s; s = PlayerFinder_NextMatch(s, 0)) ++count;
  sEdit.found = count;
  return count;
}

i32 RosterEdit_GetFoundCount() { return sEdit.found; }
char* RosterEdit_GetSearchText() { return sEdit.search; }

void RosterEdit_SetChanged() { sEdit.changed = 1; }
void RosterEdit_ClearChanged() { sEdit.changed = 0; }
i32 RosterEdit_HasChanged() { return sEdit.changed; }

int RosterEdit_QuitAnswer(int event, int value, char* text) {
  if (event == kDialogText && text) {
    std::snprintf(text, DIALOG_CUSTOM_TEXT, "Do you want to quit?  Your roster will be reset to default.");
    return 0;
  }
  if (event == kDialogAnswer && value == 1) {
    // The mode's blocks are dropped before the menu changes, and only on answer 1; other answers
    // keep the rosters and the menu as they are.
    Shell_DropModeBlocks();
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
  return 0;
}

void* RosterEdit_MenuHandler(const ScreenMessage& m) {
  switch (m.menu) {
    case SYM_Rosters_Main_Menu: return MainMenu(m);
    case SYM_Rosters_EditRoster_Menu: return EditRoster(m);
    case SYM_Rosters_ReleaseTeam_Menu: return ReleaseTeam(m);
    case SYM_Rosters_Summary_Menu: return Summary(m);
    case SYM_Rosters_Details_Menu: return Details(m);
    case SYM_PlayerFinder_Menu: return Finder(m);
    default: return nullptr;
  }
}
