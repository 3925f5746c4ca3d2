// The list pages' frame: the list host handler (the list sub-chain, the
// sort on the right thumb and the pending restore), the scroll bars of the
// list slots, the row colour rules the pages pass to the list views, and
// the small routines the pages share.
#include <cstdio>

#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/shell_chain.h"
#include "franchise/franchise_lists.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "season/info_pages.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

// Routes list messages, finds the slot behind a scroll bar and supplies cell colours and formatted
// field text. Info_ListHostHandler offers a message to its handlers in a fixed order, the sort on
// the right thumb coming last, and the first reply ends the search. The colour rules hold nothing
// between calls: they compare the visible row and column with the slot's cursor and read fields of
// the record. The text routines pick the integer or float getter by field type and leave the
// formatting to AppendColumnText. The list slots belong to the list view, and no mutable state is
// kept here.
constexpr i32 kSortSound = 5;
// Colour numbers returned by the rules. The cursor turns 4 into 8 and, in the roster rule, 3 into
// 10; the hurt, tired and next-starter numbers are returned before the cursor is looked at.
constexpr i32 kPlain = 4, kHighlight = 8, kHurt = 5, kDimmed = 3, kHighlightDimmed = 10, kTired = 12, kNextStarter = 7;

// The menus whose list sorts by the column under the column cursor.
constexpr u16 kSortableMenus[] = {
    SYM_Season_Sub2_Menu,           SYM_Season_TradeRoster_Menu,         SYM_Franchise_Player_Progress_Menu,
    SYM_Franchise_MidSeasonFA_Menu, SYM_Franchise_CoachSigning_Menu,     SYM_Franchise_OffSeasonHireCoaches_Menu,
    SYM_Franchise_RookieDraft_Menu, SYM_Franchise_Coaches_Scouts_Menu,   SYM_Trny_Rosters_Menu,
    SYM_Season_PitcherRotation_Menu, SYM_Trny_PitcherRotation_Menu,      SYM_Franchise_PitcherRotation_Menu,
    SYM_Franchise_Rosters_Menu,     SYM_Season_Rosters_Menu,             SYM_PlayerFinder_Menu,
    SYM_Rosters_Summary_Menu,       SYM_Rosters_EditRoster_Menu,         SYM_UR_Stats_Menu,
    SYM_UserRecords_Menu,           SYM_Season_FreeAgent_Menu,           SYM_Franchise_Free_Agent_Draft_Menu,
    SYM_Season_Major_Roster,        SYM_Season_Minor_Roster,             SYM_Franchise_Major_Roster,
    SYM_Franchise_Minor_Roster,     SYM_Franchise_Contracts_Menu,        SYM_Season_Draft_Roster_Menu,
    SYM_Franchise_Draft_Menu,       SYM_Season_UserDraft_Menu,           SYM_Season_TeamStats_Menu,
    SYM_Franchise_TeamStats_Menu,   SYM_Trny_Team_Stats_Menu,            SYM_Season_PostPlayerStats_Menu,
    SYM_Franchise_PostPlayerStats_Menu, SYM_Franchise_PlayerStats_Menu,  SYM_Season_PlayerStats_Menu,
    SYM_Trny_Player_Stats_Menu,
};
// Pins the length of the table, so adding or removing a menu means changing this number too.
static_assert(sizeof kSortableMenus / sizeof kSortableMenus[0] == 37);

bool IsSortable(u16 menu) {
  for (const u16 m : kSortableMenus)
    if (m == menu) return true;
  return false;
}

const PlayerRecord* Player(const void* record) { return static_cast<const PlayerRecord*>(record); }
// A missing record reads as 0 in every field. An empty row therefore never counts as hurt, but
// Info_ColourRoster gives it the dimmed colours, because field 199 is then 0 as well.
i32 PlayerField(const void* record, i32 field) {
  return record ? StatsDB_GetPlayerField(Player(record), static_cast<StatField>(field)) : 0;
}
// A null slot has no cursor, so rules called without one fall through to their off-cursor colours.
bool OnCursorRow(const ListSlot* slot, i32 row) { return slot && row == slot->cursorRow; }
bool OnCursorColumn(const ListSlot* slot, i32 column) { return slot && column == slot->columnCursor; }

// The slot whose vertical or horizontal widget holds the requested sprite.
const ListSlot* ScrollBarSlot(const ScreenMessage& m) {
  // The kind has to be tested before the cast below, since reply is read as a Flash object for
  // this message only.
  if (m.kind != SYM_spriteInfoRequest || !m.reply) return nullptr;
  const auto* object = static_cast<const FlashRtcObject*>(m.reply);
  if (!object->place) return nullptr;
  for (i32 i = 0; i < LIST_SLOTS; ++i) {
    const ListSlot* s = ListView_GetSlot(i);
    // Symbol 0 means the slot has no such bar and must not be searched for. Slots are tried in
    // index order, the vertical bar before the horizontal one.
    if (s->vBar && Flash_IsInsideClipNamed(object->place, s->vBar)) return s;
    if (s->hBar && Flash_IsInsideClipNamed(object->place, s->hBar)) return s;
  }
  return nullptr;
}

// A formatted cell of a column (its ColumnDef's formatter and format)
// appended to out; `integer` picks the integer or the float value.
void AppendColumnText(char* out, i32 capacity, const void* record, i32 field, int integer, i32 value, f32 real) {
  const ColumnDef* def = ListView_FindColumnDef(field);
  if (!def || !def->format) return;
  char cell[128];
  cell[0] = 0;
  // The format string is data, so its conversion letter decides which argument type may be passed
  // to snprintf. A mismatch would be undefined behaviour.
  const char conversion = ListView_FormatConversion(def->format);
  // Float values skip the column's number and text formatters. A format whose conversion is not
  // 'f' is replaced by %g, as a double must not meet an integer or string conversion.
  if (!integer) {
    if (conversion == 'f') std::snprintf(cell, sizeof cell, def->format, static_cast<double>(real));
    else std::snprintf(cell, sizeof cell, "%g", static_cast<double>(real));
  } else {
    // The number formatter runs first, so the text formatter and the integer conversions below see
    // the converted value.
    if (def->number) value = def->number(record, value);
    if (conversion == 's') {
      char buffer[128];
      buffer[0] = 0;
      const char* text = def->text ? def->text(record, value, buffer, sizeof buffer) : "";
      // A formatter that returns null prints as an empty string, because %s must not receive a
      // null pointer.
      std::snprintf(cell, sizeof cell, def->format, text ? text : "");
    } else if (conversion == 'd' || conversion == 'c') {
      std::snprintf(cell, sizeof cell, def->format, static_cast<int>(value));
    } else if (conversion == 'f') {
      std::snprintf(cell, sizeof cell, def->format, static_cast<double>(value));
    } else {
      // A format with any other conversion is copied as literal text through "%s", so a percent
      // sign inside it is not interpreted.
      std::snprintf(cell, sizeof cell, "%s", def->format);
    }
  }
  PosText t = PosText_Begin(out, capacity);
  PosText_PutText(&t, cell, 1);
}

}  // namespace

// ---- The host handler ----

void* Info_SortOnRightThumb(const ScreenMessage& m) {
  if (m.kind != SYM_rightThumb) return nullptr;
  // A message without a menu of its own is judged by the menu now on screen.
  const u16 menu = m.menu ? m.menu : Screen_GetCurrentMenu();
  if (!IsSortable(menu)) return nullptr;
  // The list to sort is slot 0, except that the trade roster follows the focused slot and
  // Season_Sub2 uses slot 1.
  i32 slot = 0;
  if (menu == SYM_Season_TradeRoster_Menu) slot = ListView_GetFocusedSlot();
  if (menu == SYM_Season_Sub2_Menu) slot = 1;
  Shell_PlayMenuEffect(kSortSound);
  ListView_SortByVisibleColumn(slot, ListView_GetColumnCursor(slot));
  return Screen_ReplyInt(-1);
}

void* Info_ListHostHandler(const ScreenMessage& m) {
  for (ScreenHostHandler h : {Shell_ScrollBarHandler, ListView_HandleColumnBar, ListView_HandleCursorMessages,
                              ListView_HandleScrollArrows, Info_SortOnRightThumb})
    if (void* reply = h(m)) return reply;
  // Reached only when no handler replied. The kind is tested first, so the pending request is not
  // taken by another message. The result stays null even after a restore, which leaves
  // startOfScreen unanswered.
  if (m.kind == SYM_startOfScreen && ListView_TakePopRequest()) ListView_PopState();
  return nullptr;
}

// ---- Scroll bars ----

ListSlot* Info_FindScrollBarSlot(const ScreenMessage& m) { return const_cast<ListSlot*>(ScrollBarSlot(m)); }
// The slot is found through either of its bars, so its vertical symbol comes back even when the
// sprite lies in the horizontal one.
u16 Info_GetVerticalScrollBar(const ScreenMessage& m) {
  const ListSlot* s = ScrollBarSlot(m);
  return s ? s->vBar : 0;
}
u16 Info_GetHorizontalScrollBar(const ScreenMessage& m) {
  const ListSlot* s = ScrollBarSlot(m);
  return s ? s->hBar : 0;
}

// ---- Colour rules ----

i32 Info_ColourCursor(const void*, i32, i32, const ListSlot* slot, i32 row, i32 column) {
  return OnCursorRow(slot, row) || OnCursorColumn(slot, column) ? kHighlight : kPlain;
}

i32 Info_ColourCursorRow(const void*, i32, i32, const ListSlot* slot, i32 row, i32) {
  return OnCursorRow(slot, row) ? kHighlight : kPlain;
}

i32 Info_ColourCursorRowOfSlot(const void*, i32, i32, const ListSlot* slot, i32 row, i32) {
  // The cursor is read from the list view's own slot of that number, not from the record passed
  // in, so the rule also works when the caller hands over a separate slot record.
  const ListSlot* owner = slot ? ListView_GetSlot(slot->slotNumber) : nullptr;
  return owner && row == owner->cursorRow ? kHighlight : kPlain;
}

i32 Info_ColourRoster(const void* record, i32, i32, const ListSlot* slot, i32 row, i32 column) {
  // Tested before the cursor, so a hurt player stays 5 on the cursor row. Otherwise field 199
  // picks the pair: nonzero gives 8 or 4, zero gives 10 or 3.
  if (PlayerField(record, 215) != 0 || PlayerField(record, 213) != 0) return kHurt;
  const bool major = PlayerField(record, 199) != 0;
  if (OnCursorRow(slot, row) || OnCursorColumn(slot, column)) return major ? kHighlight : kHighlightDimmed;
  return major ? kPlain : kDimmed;
}

i32 Info_ColourLineup(const void* record, i32, i32, const ListSlot* slot, i32 row, i32) {
  // Only values above 0 count here, whereas the roster rule takes any nonzero 213 and also looks
  // at 215.
  if (PlayerField(record, 213) > 0) return kHurt;
  return OnCursorRow(slot, row) ? kHighlight : kPlain;
}

i32 Info_ColourPregame(const void* record, i32, i32, const ListSlot* slot, i32 row, i32 column) {
  if (PlayerField(record, 213) > 0) return kHurt;
  // Hurt outranks tired, and tired outranks the cursor. At 79 percent the cell is 12; at 80 it
  // falls through to the cursor test.
  if (record && StatsDB_GetEnergyPercent(Player(record)) < 80) return kTired;
  return OnCursorRow(slot, row) || OnCursorColumn(slot, column) ? kHighlight : kPlain;
}

i32 Info_ColourRotation(const void* record, i32 field, i32, const ListSlot* slot, i32 row, i32) {
  // Only cells of column 193 can take colour 7, which there outranks the cursor. The player's
  // field 192 must equal field 30 of his team; a team that is not found leaves the cursor rule in
  // charge.
  if (field == 193 && record) {
    const u8* team = TeamDB_GetTeam(PlayerField(record, 8));
    if (team && PlayerField(record, 192) == TeamDB_GetField(team, 30)) return kNextStarter;
  }
  return OnCursorRow(slot, row) ? kHighlight : kPlain;
}

i32 Info_ColourMinorLeague(const void* record, i32, i32, const ListSlot* slot, i32 row, i32) {
  // The cursor is tested first, so unlike in the roster rule a player matching the query loses his
  // dimmed colour on the cursor row.
  if (OnCursorRow(slot, row)) return kHighlight;
  static constexpr StatQuery kOffMajors[] = {{199, 1}, {QUERY_END, 0}};
  return record && StatsDB_MatchQuery(Player(record), kOffMajors) ? kDimmed : kPlain;
}

i32 Info_ColourUserTeamPlayer(const void* record, i32, i32, const ListSlot*, i32, i32) {
  // Without a season record there are no user teams to look up, so each row stays plain.
  if (!record || !Season_GetRecord()) return kPlain;
  return Season_GetUserSlotOfTeam(PlayerField(record, 8)) >= 0 ? kHighlight : kPlain;
}

i32 Info_ColourUserGame(const void* record, i32, i32, const ListSlot*, i32, i32) {
  if (!record) return kPlain;
  // The record here is a raw schedule entry, not a player, so this rule fits only lists whose
  // items are schedule entries.
  const auto* entry = static_cast<const u8*>(record);
  const bool user = Season_GetUserSlotOfTeam(entry[SCHEDULE_VISITOR_TEAM]) >= 0 ||
                    Season_GetUserSlotOfTeam(entry[SCHEDULE_HOME_TEAM]) >= 0;
  return user ? kHighlight : kPlain;
}

i32 Info_ColourOnDisabledList(const void* record, i32, i32, const ListSlot*, i32, i32) {
  return PlayerField(record, 215) != 0 ? kHighlight : kPlain;
}

i32 Info_ColourOne(const void*, i32, i32, const ListSlot*, i32, i32) { return 1; }
i32 Info_ColourEight(const void*, i32, i32, const ListSlot*, i32, i32) { return kHighlight; }

// ---- Shared routines ----

i32 Info_FindRowOfPlayer(const PlayerRecord* player) {
  if (!player) return -1;
  const StatQuery* query = ListView_GetQuery(ListView_GetFocusedSlot());
  if (!query) return -1;
  i32 row = 0;
  // Walks the matches in list order, counting from 0, so the third match gives 2. Records are
  // compared by address: a copy of the player's record would not be found.
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, query, 0); m; m = StatsDB_NextMatch(m, query, 0), ++row)
    if (StatsDB_SlotRecord(m) == player) return row;
  return -1;
}

void Info_AppendTeamFieldText(char* out, i32 capacity, const u8* team, i32 field) {
  if (!out || capacity <= 0 || !team) return;
  // The field's type picks the getter; the unused value is passed as 0 and AppendColumnText
  // ignores it.
  if (TeamDB_IsFieldNotFloat(field))
    AppendColumnText(out, capacity, team, field, 1, TeamDB_GetField(team, field), 0.0f);
  else
    AppendColumnText(out, capacity, team, field, 0, 0, TeamDB_GetFieldFloat(team, field));
}

void Info_AppendCoachFieldText(char* out, i32 capacity, const u8* coach, i32 field) {
  if (!out || capacity <= 0 || !coach) return;
  if (Staff_IsIntegerField(field))
    AppendColumnText(out, capacity, coach, field, 1, Staff_GetField(coach, field), 0.0f);
  else
    AppendColumnText(out, capacity, coach, field, 0, 0, Staff_GetFieldFloat(coach, field));
}

// Leaves out untouched, which is how a provider lets the generic texts apply.
void Info_NoText(char*, i32, ListSlot*, u16) {}
