// Moving through a list: the row cursor and scroll, the column cursor and
// the scroll of the columns that are not frozen, marks, sorting by a
// column, paging, team, view and league filter, and the trade focus.
#include <utility>

#include "franchise/franchise_lists.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "frontend/shell_chain.h"
#include "league/teamdb.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "screens/listview_local.h"
#include "screens/profile.h"
#include "screens/subscreen_pregame.h"
#include "season/list_sources.h"
#include "sound/sfx.h"

namespace {

// Each list lives in a gListSlots entry, and these functions turn menu input into changes to it: a
// window of rows and columns, a cursor inside the window, marks, and the query terms that choose
// the rows. Marks are absolute row numbers while the cursor counts from the top of the window, so
// firstRow links the two. A change of team or page ends with ListView_Scroll by 0, which fits the
// window to the new row count. Sorting reorders shared databases rather than the slot, so marks
// that must follow their players are looked up again afterwards.
i32 sFocus = 0;  // the trade list that has the focus: slot 0 or 1
// Filled by ListView_RateTeamForTrade for sides 0 and 1 and read by ListView_GetTradeRating; a
// side that has not been rated yet reads 0 in all its parts.
i32 sTradeRatings[2][11] = {};  // per side: positions 2-9, starters, bullpen, closer

// For these kinds ListView_SetPage rewrites the third query term, and ListView_SetTeam stores the
// team but leaves the query alone.
bool DraftOrFreeAgents(u16 k) {
  return ListView_IsKind(k, {SYM_Franchise_MidSeasonFA_Menu, SYM_Season_FreeAgent_Menu, SYM_Franchise_Contracts_Menu,
                             SYM_Franchise_Free_Agent_Draft_Menu, SYM_Season_UserDraft_Menu,
                             SYM_Franchise_RookieDraft_Menu, SYM_Franchise_Draft_Menu});
}
bool TeamStatsKind(u16 k) {
  return ListView_IsKind(k, {SYM_Team_Stats_Menu, SYM_Season_TeamStats_Menu, SYM_Franchise_TeamStats_Menu,
                             SYM_Trny_Team_Stats_Menu});
}
// The page categories of the user high scores: wins, losses, winning
// percentage, batting average, runs and home runs.
constexpr i32 kHighScoreFields[6] = {323, 324, 325, 330, 327, 326};

// A slot without a layout gets the default one, so callers need no null test.
const ListLayout& Layout(const ListSlot& s) { return s.layout ? *s.layout : gDefaultListLayout; }
// Layouts write -1 where nothing is frozen; here it becomes 0, so the result can be compared with
// column numbers.
i32 Frozen(const ListSlot& s) { return Layout(s).frozenColumns > 0 ? Layout(s).frozenColumns : 0; }
i32 FirstSelectable(const ListSlot& s) { return Layout(s).firstSelectable > 0 ? Layout(s).firstSelectable : 0; }

bool Substitution(u16 k) { return k == SYM_PreGameSub_Menu || k == SYM_PreGameSub2_Menu; }
// Rows that ListView_ToggleMark accepts although they hold no item.
bool MarkableEmptyRow(const ListSlot& s) {
  return s.slotNumber == 0 && ListView_IsKind(s.kind, {SYM_Franchise_Sub1_Menu, SYM_Franchise_Sub3_Menu,
                                                       SYM_Season_Sub1_Menu, SYM_Season_Sub3_Menu, SYM_Trny_Sub1_Menu});
}
bool RosterPages(u16 k) {
  return ListView_IsKind(k, {SYM_Season_Minor_Roster, SYM_Franchise_Minor_Roster, SYM_Season_Major_Roster,
                             SYM_Franchise_Major_Roster});
}
bool PlayerStatsKind(u16 k) {
  return ListView_IsKind(k, {SYM_Franchise_PlayerStats_Menu, SYM_Season_PlayerStats_Menu, SYM_Trny_Player_Stats_Menu,
                             SYM_Player_Stats_Menu});
}

// A row is a heading when it has no item and the row after it has one.
bool IsHeading(i32 slot, i32 row) {
  // An empty row followed by another empty row is no heading, so blank rows after the last item do
  // not make the cursor skip.
  return !ListView_GetItem(slot, row) && ListView_GetItem(slot, row + 1);
}

// Marks as player ids and back to rows around a sort of the roster pages.
void MarksToIds(ListSlot& s) {
  // Row numbers lose their meaning once the database is reordered, so the marks array holds player
  // ids for the length of the sort. IdsToMarks has to run before other code reads the marks.
  // Negative entries are empty places and stay as they are.
  for (i32 i = 0; i < LIST_MARKS; ++i) {
    if (s.marks[i] < 0) continue;
    StatsSlot* m = StatsDB_NextMatch(nullptr, s.query, s.marks[i]);
    s.marks[i] = static_cast<i16>(m ? PR_GetI16(StatsDB_SlotRecord(m), PR_PLAYER_ID) : -1);
  }
}
void IdsToMarks(ListSlot& s) {
  for (i32 i = 0; i < LIST_MARKS; ++i) {
    if (s.marks[i] < 0) continue;
    // Counts the matches in the new order until the id turns up: a player who is now the fifth
    // match gets row 4, and one who is no longer matched leaves -1.
    i32 row = 0, found = -1;
    for (StatsSlot* m = StatsDB_NextMatch(nullptr, s.query, 0); m; m = StatsDB_NextMatch(m, s.query, 0), ++row)
      if (PR_GetI16(StatsDB_SlotRecord(m), PR_PLAYER_ID) == s.marks[i]) {
        found = row;
        break;
      }
    s.marks[i] = static_cast<i16>(found);
  }
}

void SortBy(ListSlot& s, i32 field) {
  const bool first = s.sortDirection == 1;
  if (s.source == LIST_TEAMS) {
    // The roster summary uses the two team sorts the other way round: direction 1 calls the
    // reverse sort there and the plain sort in other team lists.
    const bool swapped = s.kind == SYM_Rosters_Summary_Menu;
    if (first != swapped)
      TeamDB_SortByField(field);
    else
      TeamDB_SortByFieldReverse(field);
    return;
  }
  if (s.source == LIST_COACHES) {
    if (first)
      Staff_SortByField(field);
    else
      Staff_SortByFieldAscending(field);
    return;
  }
  if (s.source == LIST_USERS) {
    if (first)
      UserRec_SortDescending(field);
    else
      UserRec_SortAscending(field);
    return;
  }
  if (s.source != LIST_PLAYERS) return;
  if (first)
    StatsDB_SortByField(static_cast<StatField>(field));
  else
    StatsDB_SortByFieldReverse(static_cast<StatField>(field));
}

}  // namespace

// sound is a switch, with 0 for silence, and id is the effect. Callers hand their own sound
// argument down, so an inner step can be kept quiet.
void ListView_PlaySound(i32 sound, i32 id) {
  if (sound) Shell_PlayMenuEffect(id);
}

void ListView_SetUpBar(u16 symbol, i32 count, i32 visible, i32 position, i32 vertical) {
  Shell_InitScrollBar(symbol, count, visible, vertical);
  Shell_SetScrollBarPos(symbol, position);
}

i32 ListView_Scroll(i32 slot, i32 delta, i32 sound) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot& s = gListSlots[slot];
  const i32 wanted = s.firstRow + delta;
  // The rows are counted before rowCount is read below, since a new team or filter can have
  // changed their number.
  ListView_CountRows(slot);
  const i32 visible = Layout(s).visibleRows;
  i32 top = wanted < 0 ? 0 : wanted;
  // The last window is a full one: with 40 rows and 13 visible the highest first row is 27, so a
  // step of 10 from row 20 stops at 27. A list shorter than the window stays at 0.
  const i32 highest = s.rowCount - visible > 0 ? s.rowCount - visible : 0;
  if (top > highest) top = highest;
  // Done before the early return, so a step of 0 still updates the bar when the row count alone
  // has changed.
  if (s.vBar) ListView_SetUpBar(s.vBar, s.rowCount, visible, top, 1);
  if (top == s.firstRow) return 0;
  ListView_PlaySound(sound);
  s.firstRow = static_cast<i16>(top);
  return 1;
}

i32 ListView_MoveCursor(i32 slot, i32 delta, i32 sound) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot& s = gListSlots[slot];
  const i32 old = s.cursorRow;
  const i32 visible = Layout(s).visibleRows;
  // Every row is visited at most once by the heading skips.
  for (i32 guard = 0; guard <= s.rowCount + 1; ++guard) {
    i32 cursor = s.cursorRow + delta;
    // Past an edge the window moves by the overshoot and the cursor stays on the edge row: with 13
    // visible rows, row 12 plus 1 scrolls by 1 and leaves the cursor at 12.
    if (cursor >= visible) {
      ListView_Scroll(slot, cursor - visible + 1, sound);
      cursor = visible - 1;
    } else if (cursor < 0) {
      ListView_Scroll(slot, cursor, sound);
      cursor = 0;
    }
    const i32 filled = ListView_CountRows(slot);
    if (filled <= 0) {
      cursor = 0;
    } else if (cursor >= filled) {
      // The rows end above the cursor, so the window returns to the top, where the large negative
      // step is clamped, and the cursor lands on the last filled row.
      ListView_Scroll(slot, -999, sound);
      cursor = filled - 1;
    }
    s.cursorRow = static_cast<i16>(cursor);
    // Other kinds do not skip headings, and an empty list has nowhere to go, so both are done
    // after one pass.
    if (!Substitution(s.kind) || filled <= 0) break;
    i32 again = 0;
    if (IsHeading(slot, cursor)) again = delta != 0 ? delta : 1;  // a move by 0 onto a heading steps down
    // The short form's first heading ("Today's Pitcher") steps down to the pitcher.
    if (again != 0 && cursor == 0 && s.firstRow == 0 && s.slotNumber == SubScreen_GetLineupFocus() - 1) again = 1;
    if (again == 0) break;
    // The skip goes on in the direction of the move, so a heading met on the way up is passed
    // upwards. The guard ends the loop if a heading at the very top keeps the step at -1.
    delta = again;
  }
  // ListView_Scroll makes its own sound, so a move at the edge is heard although cursorRow stays
  // the same.
  if (s.cursorRow != old) ListView_PlaySound(sound);
  return s.cursorRow;
}

i32 ListView_ScrollColumns(i32 slot, i32 delta, i32 sound) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot& s = gListSlots[slot];
  const i32 old = s.columnScroll;
  i32 scroll = old + delta;
  // With 13 fields and 8 visible columns the scroll runs from 0 to 5. Fewer fields than columns
  // give a negative limit, which becomes 0.
  const i32 highest = s.columnCount - Layout(s).visibleColumns;
  if (scroll < 0)
    scroll = 0;
  else if (scroll > highest)
    scroll = highest > 0 ? highest : 0;
  s.columnScroll = static_cast<i8>(scroll);
  if (scroll != old) ListView_PlaySound(sound);
  return scroll;
}

i32 ListView_MoveColumnCursor(i32 slot, i32 delta, i32 sound) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot& s = gListSlots[slot];
  const i32 old = s.columnCursor;
  const i32 at = s.columnScroll + s.columnCursor + delta;
  // A step to the right past the last field, or in a list without a column list, is refused before
  // the cursor or the bar is touched.
  if (delta > 0 && (!s.columns || at >= s.columnCount || !s.columns[at])) return old;
  if (s.hBar) ListView_SetUpBar(s.hBar, s.columnCount, Layout(s).visibleColumns, s.columnScroll, 0);
  i32 cursor = old + delta;
  if (cursor < 0 && s.columnScroll == 0) cursor = 0;
  const i32 frozen = Frozen(s);
  // A step left into the frozen columns first tries to bring back hidden ones. With 2 frozen and a
  // scroll of 3, going left from column 2 makes the scroll 2 and keeps the cursor at 2. At scroll
  // 0 the cursor itself moves, but not below the first selectable column.
  if (cursor < frozen && delta < 0) {
    const i32 before = s.columnScroll;
    if (ListView_ScrollColumns(slot, cursor - frozen, 0) != before)
      cursor = frozen;
    else if (cursor < FirstSelectable(s))
      cursor = FirstSelectable(s);
  }
  if (cursor < FirstSelectable(s)) cursor = FirstSelectable(s);
  if (cursor >= Layout(s).visibleColumns) {
    ListView_ScrollColumns(slot, 1, 0);
    cursor = Layout(s).visibleColumns - 1;
  }
  s.columnCursor = static_cast<i8>(cursor);
  if (s.hBar) Shell_SetScrollBarPos(s.hBar, s.columnScroll);
  if (cursor != old) ListView_PlaySound(sound);
  return cursor;
}

// Column lists end with a 0, where the count stops; it gives at most 127, the largest value an i8
// scroll can hold. Without a column list the visible columns count as all there are, which leaves
// nothing to scroll.
void ListView_CountColumns(ListSlot* s) {
  i32 n = 0;
  while (s->columns && s->columns[n] && n < 127) ++n;
  s->columnCount = static_cast<i16>(s->columns ? n : Layout(*s).visibleColumns);
}

void ListView_InitScrollBars(i32 slot) {
  if (!ListView_ValidSlot(slot)) return;
  ListSlot& s = gListSlots[slot];
  if (s.vBar) ListView_SetUpBar(s.vBar, s.rowCount, Layout(s).visibleRows, s.firstRow, 1);
  if (s.hBar) ListView_SetUpBar(s.hBar, s.columnCount, Layout(s).visibleColumns, s.columnScroll, 0);
}

void ListView_NextColumnSet(i32 slot, i32 sound) {
  if (!ListView_ValidSlot(slot)) return;
  ListSlot& s = gListSlots[slot];
  if (s.cycle) {
    // The sets turn in a circle: with a count of 2, index 1 leads back to 0. A count of -1 or 0
    // gives set 0.
    const i32 next = s.cycle->count == -1 ? 0 : (s.cycle->index + 1) % (s.cycle->count > 0 ? s.cycle->count : 1);
    if (next != s.cycle->index) {
      s.cycle->index = next;
      s.columns = s.cycle->lists[next];
      ListView_PlaySound(sound);
    }
  }
  ListView_CountColumns(&s);
  // The sets can differ in length, so an old scroll might lie beyond the end of the new one.
  s.columnScroll = 0;
  if (s.columnCursor < FirstSelectable(s)) s.columnCursor = static_cast<i8>(FirstSelectable(s));
  // Has to follow the change of index, which ListView_SetTeam reads to choose between the batting
  // and the pitching query.
  if (PlayerStatsKind(s.kind)) ListView_SetTeam(slot, s.team);
}

i32 ListView_GetColumnSetIndex(i32 slot) {
  return ListView_ValidSlot(slot) && gListSlots[slot].cycle ? gListSlots[slot].cycle->index : 0;
}

i32 ListView_ToggleMark(i32 slot) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot& s = gListSlots[slot];
  // The slot holds LIST_MARKS marks whatever the layout asks for; a limit of 0 makes the list
  // unmarkable.
  const i32 limit = Layout(s).markLimit < LIST_MARKS ? Layout(s).markLimit : LIST_MARKS;
  if (limit <= 0) return 0;
  if (!ListView_GetItem(slot, s.cursorRow) && !MarkableEmptyRow(s)) return 0;
  const i16 row = static_cast<i16>(s.firstRow + s.cursorRow);
  for (i32 i = 0; i < limit; ++i) {
    if (s.marks[i] != row) continue;
    // Closing the gap keeps the marks in the order they were made and the empty places at the end,
    // where ListView_GetMarks stops.
    for (i32 j = i; j < limit - 1; ++j) s.marks[j] = s.marks[j + 1];
    s.marks[limit - 1] = -1;
    ListView_PlaySound(1);
    return 0;
  }
  i32 place = 0;
  while (place < limit && s.marks[place] >= 0) ++place;
  // When the places are full the oldest mark gives way: with a limit of 2, marks 3 and 7 become 7
  // and 9 once row 9 is marked.
  if (place == limit) {
    for (i32 j = 0; j < limit - 1; ++j) s.marks[j] = s.marks[j + 1];
    place = limit - 1;
  }
  s.marks[place] = row;
  ListView_PlaySound(1);
  return 1;
}

// Unlike ListView_ToggleMark, this keeps markCount and the offered players in step with the marks,
// returns 1 for a removal too, and refuses a mark over the limit where the other drops the oldest.
i32 ListView_ToggleTradeMark(i32 slot) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot& s = gListSlots[slot];
  const u8* item = ListView_GetItem(slot, s.cursorRow);
  if (!item) return 0;
  const i16 row = static_cast<i16>(s.firstRow + s.cursorRow);
  const i32 count = s.markCount < LIST_MARKS ? s.markCount : LIST_MARKS;
  for (i32 i = 0; i < count; ++i) {
    if (s.marks[i] != row) continue;
    // The last mark fills the gap, so the order is not kept: rows 2, 5 and 8 without row 2 become
    // 8, 5 and an empty place.
    s.marks[i] = s.marks[count - 1];
    s.marks[count - 1] = -1;
    --s.markCount;
    Trade_RemoveOffered(s.team, reinterpret_cast<const PlayerRecord*>(item));
    ListView_PlaySound(1, 1);
    return 1;
  }
  const i32 limit = Layout(s).markLimit < LIST_MARKS ? Layout(s).markLimit : LIST_MARKS;
  if (count >= limit) return 0;  // refused, silently
  s.marks[count] = row;
  ++s.markCount;
  Trade_AddOffered(s.team, reinterpret_cast<const PlayerRecord*>(item));
  ListView_PlaySound(1, 1);
  return 1;
}

// Rebuilds the marks of the focused list from the offered players, because the offer outlives a
// sort and a row number does not.
void ListView_RefreshTradeMarks() {
  const i32 slot = sFocus;
  ListSlot& s = gListSlots[slot];
  ListView_ClearMarks(slot);
  for (i32 i = 0; i < 4 && i < LIST_MARKS; ++i) {
    const PlayerRecord* player = Trade_GetOfferedPlayer(s.team, i);
    if (!player) break;
    i32 row = 0, found = -1;
    for (StatsSlot* m = StatsDB_NextMatch(nullptr, s.query, 0); m; m = StatsDB_NextMatch(m, s.query, 0), ++row)
      if (StatsDB_SlotRecord(m) == player) {
        found = row;
        break;
      }
    // An offered player who is not among the list's matches gets -1 but still counts in markCount,
    // so mark i stays offer i. ListView_GetMarkedItems returns a null item for such a place.
    s.marks[i] = static_cast<i16>(found);
    s.markCount = static_cast<i8>(i + 1);
  }
}

// The pointer leads into the slot and is no copy, so the rows change under the caller with the
// next mark or sort. Pass null when the count is enough.
i32 ListView_GetMarks(i32 slot, const i16** marks) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot& s = gListSlots[slot];
  if (marks) *marks = s.marks;
  const i32 limit = Layout(s).markLimit < LIST_MARKS ? Layout(s).markLimit : LIST_MARKS;
  i32 n = 0;
  while (n < limit && s.marks[n] >= 0) ++n;
  return n;
}

i32 ListView_IsRowMarked(i32 slot, i32 visibleRow) {
  const i16* marks = nullptr;
  const i32 n = ListView_GetMarks(slot, &marks);
  for (i32 i = 0; i < n; ++i)
    if (marks[i] == gListSlots[slot].firstRow + visibleRow) return 1;
  return 0;
}

void ListView_ClearMarks(i32 slot) {
  if (!ListView_ValidSlot(slot)) return;
  for (i16& m : gListSlots[slot].marks) m = -1;
  gListSlots[slot].markCount = 0;
}

i32 ListView_SortByColumn(i32 slot, i32 index) {
  if (!ListView_ValidSlot(slot)) return index;
  ListSlot& s = gListSlots[slot];
  // The same column again turns the direction, and a new one starts at 1. This comes before the
  // field is looked up, so a column without a field is remembered as well.
  if (s.sortColumn == index) {
    s.sortDirection = static_cast<i8>(s.sortDirection ? 0 : 1);
  } else {
    s.sortColumn = static_cast<i8>(index);
    s.sortDirection = 1;
  }
  const i32 field = ListView_GetColumnField(slot, index);
  if (!field) return index;
  if (RosterPages(s.kind) && slot <= 1) {
    // Majors and minors keep their marked players through the sort.
    ListSlot& other = gListSlots[slot ^ 1];
    // Both lists read the same player database, so the sort moves the other slot's rows too.
    MarksToIds(s);
    MarksToIds(other);
    SortBy(s, field);
    IdsToMarks(s);
    IdsToMarks(other);
    return index;
  }
  SortBy(s, field);
  if (s.kind == SYM_Season_TradeRoster_Menu) ListView_RefreshTradeMarks();
  return index;
}

i32 ListView_SortByVisibleColumn(i32 slot, i32 visibleColumn) {
  if (!ListView_ValidSlot(slot)) return visibleColumn;
  const ListSlot& s = gListSlots[slot];
  // Frozen columns do not move with the scroll: with 2 frozen and a scroll of 3, visible column 1
  // is column 1 of the list, but visible column 5 is column 8.
  ListView_SortByColumn(slot, visibleColumn < Frozen(s) ? visibleColumn : visibleColumn + s.columnScroll);
  return visibleColumn;
}

i32 ListView_SetPage(i32 slot, i32 page) {
  if (!ListView_ValidSlot(slot)) return page;
  ListSlot& s = gListSlots[slot];
  // Needs the old page, so it stands before s.page is set. Going from page 3 to 4 or back
  // exchanges the lists; a step within pages 0 to 3 does not.
  if (ListView_IsKind(s.kind, {SYM_Season_Minor_Roster, SYM_Franchise_Minor_Roster}) && (s.page >= 4) != (page >= 4)) {
    // Majors and minors change places between slots 0 and 1.
    ListSlot& a = gListSlots[0];
    ListSlot& b = gListSlots[1];
    std::swap(a.markCount, b.markCount);
    std::swap(a.marks, b.marks);
    std::swap(a.query, b.query);
  }
  s.page = page;
  if (ListView_IsKind(s.kind, {SYM_Franchise_AllStar_Menu, SYM_Season_AllStar_Menu})) ListView_SetTerm(&s, 198, page);
  if (ListView_IsKind(s.kind, {SYM_BoxScore1_Menu, SYM_BoxScore2_Menu})) {
    s.rowCount = 0;
    s.firstRow = 0;
  }
  if (ListView_IsKind(s.kind, {SYM_Franchise_Draft_Summary_Menu, SYM_Season_Draft_Menu})) s.rowCount = 0;
  if (s.kind == SYM_Franchise_Coaches_Scouts_Menu)
    if (const StaffRoleInfo* role = Staff_GetRoleInfo(page)) ListView_SetTerm(&s, 373, static_cast<u8>(role->letter));
  if (DraftOrFreeAgents(s.kind))
    if (const DraftPositionFilter* filter = Draft_GetPositionFilter(page)) {
      // The page's filter is the query's third term.
      if (s.query[0].code != QUERY_END && s.query[1].code != QUERY_END) {
        // A query of two terms needs a new end mark in fourth place, while one of three terms
        // already has it there.
        const bool ended = s.query[2].code == QUERY_END;
        s.query[2] = StatQuery{filter->field, filter->value};
        if (ended) s.query[3] = StatQuery{QUERY_END, 0};
      }
    }
  ListView_Scroll(slot, 0, 1);
  return page;
}

// Both ends belong to the range, and a step past one arrives at the other, however far it
// overshoots.
i32 ListView_StepPage(i32 slot, i32 delta, i32 low, i32 high) {
  i32 page = ListView_GetPage(slot) + delta;
  if (page < low) page = high;
  if (page > high) page = low;
  return ListView_SetPage(slot, page);
}

i32 ListView_StepPageInRange(i32 slot, i32 delta, i32 count) {
  if (count == 0) return ListView_GetPage(slot);  // no pages: the page stays
  if (count < 0) count = 1;
  const i32 page = ListView_StepPage(slot, delta, 0, count - 1);
  if (ListView_GetKind(slot) == SYM_UR_Highscores_Menu && page >= 0 && page < 6)
    UserRec_SortDescending(kHighScoreFields[page]);
  return page;
}

i32 ListView_SetTeam(i32 slot, i32 team) {
  if (!ListView_ValidSlot(slot)) return team;
  ListSlot& s = gListSlots[slot];
  // The scroll and cursor calls below ask for sound, so menu sounds stay blocked until the
  // matching unblock; a return added in between would leave them blocked.
  Sfx_BlockMenuSounds();
  s.team = static_cast<i8>(team);
  constexpr u16 kTeam = static_cast<u16>(StatField::TEAM);
  if (PlayerStatsKind(s.kind)) {
    const bool batting = !s.cycle || s.cycle->index == 0;
    // Starts with zeroed terms and copies them all, so nothing of the previous set's query stays
    // behind.
    StatQuery q[LIST_QUERY_TERMS] = {};
    if (batting) {
      q[0] = {kTeam, team};
      q[1] = {QUERY_BATTING_LIST, 0};
      if (team >= 16) q[2] = {QUERY_POSITION_NOT, 1};
    } else {
      q[0] = {kTeam, team};
      q[1] = {QUERY_PITCHING_LIST, 0};
      q[2] = {static_cast<u16>(StatField::POSITION), 1};
    }
    for (i32 i = 0; i < LIST_QUERY_TERMS; ++i) s.query[i] = q[i];
  } else if (ListView_IsKind(s.kind, {SYM_Season_Rosters_Menu, SYM_Franchise_Rosters_Menu})) {
    s.query[0] = {kTeam, team};
    s.query[1] = {QUERY_END, 0};
  } else if (DraftOrFreeAgents(s.kind)) {
    // Their pools keep the query's team (free agents, the draft pool).
  } else if (StatQuery* t = ListView_FindTerm(&s, kTeam)) {
    // The pools are tested before this, because their query can hold a team term too and has to
    // keep it.
    t->value = team;
  }
  ListView_Scroll(slot, 0, 1);
  // A step of 0 brings a cursor that is now below a shorter list back to its last filled row.
  ListView_MoveCursor(slot, 0, 1);
  Sfx_UnblockMenuSounds();
  return team;
}

i32 ListView_StepTeam(i32 slot, i32 delta) {
  i32 team = ListView_GetTeam(slot) + delta;
  if (team < 0) team = 29;
  if (team > 29) team = 0;
  return ListView_SetTeam(slot, team);
}

i32 ListView_SetView(i32 slot, i32 view) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot& s = gListSlots[slot];
  s.view = static_cast<i8>(view);
  constexpr u16 kTeam = static_cast<u16>(StatField::TEAM);
  if (ListView_IsKind(s.kind, {SYM_Franchise_Draft_Roster_Menu, SYM_Season_Draft_Roster_Menu})) {
    // Pitchers in view 1, the others in view 0.
    const StatQuery q[] = {{kTeam, s.team},
                           view == 1 ? StatQuery{static_cast<u16>(StatField::POSITION), 1} : StatQuery{QUERY_POSITION_NOT, 1},
                           {QUERY_END, 0}};
    for (i32 i = 0; i < LIST_QUERY_TERMS; ++i) s.query[i] = i < 3 ? q[i] : StatQuery{QUERY_END, 0};
    // The team is already in the query; the call is needed to fit the scroll and the cursor to the
    // new rows.
    ListView_SetTeam(slot, s.team);
    s.sortColumn = -1;
    ListView_CountColumns(&s);
  }
  if (TeamStatsKind(s.kind)) {
    s.columns = view == 1 ? gTeamPitchingColumns : gTeamBattingColumns;
    // Column numbers now mean other fields, so the old sort column is forgotten.
    s.sortColumn = -1;
    ListView_CountColumns(&s);
  }
  // Each of these terms that the query holds takes the view as its value, so a side term and a
  // lineup term in one query get the same number.
  for (u16 code : {static_cast<u16>(QUERY_NOT_YET_USED), static_cast<u16>(QUERY_NOT_IN_LINEUP),
                   static_cast<u16>(QUERY_IN_LINEUP), static_cast<u16>(QUERY_USED),
                   static_cast<u16>(StatField::GAME_SIDE)})
    if (StatQuery* t = ListView_FindTerm(&s, code)) t->value = view;
  return ListView_CountRows(slot);
}

void ListView_SetLeagueFilter(i32 slot, i32 filter) {
  if (!ListView_ValidSlot(slot)) return;
  gListSlots[slot].leagueFilter = static_cast<i8>(filter);
  if (StatQuery* t = ListView_FindTerm(&gListSlots[slot], QUERY_LEAGUE)) t->value = filter;
  ListView_Scroll(0, 0, 1);
}

i32 ListView_StepLeagueFilter(i32 slot, i32 delta) {
  i32 filter = ListView_GetLeagueFilter(slot) + delta;
  if (filter < 0) filter = 2;
  if (filter > 2) filter = 0;
  ListView_SetLeagueFilter(slot, filter);
  return filter;
}

i32 ListView_GetFocusedSlot() { return sFocus; }
i32 ListView_ResetFocus() { return sFocus = 0; }

void ListView_SwitchFocus() {
  sFocus ^= 1;
  gListSlots[0].argument = sFocus == 0;
  gListSlots[1].argument = sFocus == 1;
  ListView_Scroll(sFocus, 0, 1);
  const i32 column = gListSlots[sFocus].sortColumn;
  if (column >= 0) {
    // Two sorts by one column flip the direction and flip it back, 1 to 0 to 1, so the list ends
    // in its own order again even if the other list has reordered the shared database.
    ListView_SortByColumn(sFocus, column);
    ListView_SortByColumn(sFocus, column);
  }
}

void ListView_ResortFocused() {
  const i32 column = gListSlots[sFocus].sortColumn;
  ListView_Scroll(sFocus, 0, 1);
  if (column >= 0) {
    ListView_SortByColumn(sFocus, column);
    ListView_SortByColumn(sFocus, column);
  }
  // Needed apart from the sorts, which do not run when no sort column is set.
  ListView_RefreshTradeMarks();
}

i32 ListView_RateTeamForTrade(i32 side, i32 team) {
  // Positions 2-9, then the starters (role 1), the bullpen (0), the closer (-1).
  i32 parts[11];
  for (i32 i = 0; i < 8; ++i) parts[i] = Rating_RoleStrength(team, i + 2, 0);
  for (i32 i = 0; i < 3; ++i) parts[8 + i] = Rating_RoleStrength(team, 1 - i, 0);
  // Sides 0 and 1 store the parts and return 0; another value for side stores nothing and returns
  // the total.
  if (side == 0 || side == 1) {
    for (i32 i = 0; i < 11; ++i) sTradeRatings[side][i] = parts[i];
    return 0;
  }
  i32 sum = 0;
  for (i32 i = 0; i < 8; ++i) sum += parts[i];
  // The weights add up to 17: with each part at 50 the total is 400 + 250 + 150 + 50 = 850.
  return sum + 5 * parts[8] + 3 * parts[9] + parts[10];
}

i32 ListView_GetTradeRating(i32 side, i32 part) {
  return (side == 0 || side == 1) && part >= 0 && part < 11 ? sTradeRatings[side][part] : 0;
}

i32 ListView_GetMarkedItems(i32 slot, const u8** items) {
  if (!ListView_ValidSlot(slot) || !items) return 0;
  const ListSlot& s = gListSlots[slot];
  const i32 count = s.markCount < LIST_MARKS ? s.markCount : LIST_MARKS;
  // Marks are absolute and ListView_GetItem counts from the top of the window, so a marked row
  // above the window gives a negative row. The caller's array needs room for LIST_MARKS pointers.
  for (i32 i = 0; i < count; ++i) items[i] = s.marks[i] >= 0 ? ListView_GetItem(slot, s.marks[i] - s.firstRow) : nullptr;
  return count > 0 ? count : 0;
}

void ListView_ResetColumnSet(ListSlot* s) {
  if (!s || !s->cycle) return;
  s->cycle->index = 0;
  s->columns = s->cycle->lists[0];
  ListView_CountColumns(s);
  s->columnScroll = 0;
}

i32 ListView_GetTeamColumnValue(i32 slot, i32 column) {
  if (!ListView_ValidSlot(slot)) return 0;
  const u8* team = TeamDB_GetTeam(gListSlots[slot].team);
  const i32 field = ListView_GetColumnField(slot, column);
  if (!team || !field) return 0;
  const i32 v = TeamDB_GetField(team, field);
  return v < 0 ? 0 : v > 100 ? 100 : v;
}
