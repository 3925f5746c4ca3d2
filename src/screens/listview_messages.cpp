// What the movie asks of the lists: the cursor bar, the column bar, the
// scroll arrows and the mark sprite, the texts of a list's edit texts (the slot's callback or
// the generic texts) with the common list body, and the list dispatcher
// of the pause chain and the front end's list chain.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/menus.h"
#include "league/teamdb.h"
#include "screens/listview_local.h"
#include "screens/screen_handlers.h"

namespace {

// A slot without a layout of its own falls back to the default, so callers never test for null.
const ListLayout& Layout(const ListSlot& s) { return s.layout ? *s.layout : gDefaultListLayout; }

bool IsTitleField(u16 symbol) {
  return symbol == SYM_StatsTitle_Field || symbol == SYM_StatsTitle2_Field || symbol == SYM_StatsCTitle_Field ||
         symbol == SYM_StatsBTitle_Field || symbol == SYM_StatsATitle_Field;
}

// The slot whose column bar a request is for.
i32 ColumnBarSlot(u16 object) {
  // While slot 0 holds the trade roster, only this one object gets a bar, and it follows the
  // focused slot. The slots' own columnHighlight is not consulted.
  if (gListSlots[0].kind == SYM_Season_TradeRoster_Menu) return object == SYM_ColumnBack_Pix ? ListView_GetFocusedSlot() : -1;
  for (i32 i = 0; i < LIST_SLOTS; ++i)
    if (gListSlots[i].kind && gListSlots[i].columnHighlight == object) return i;
  return -1;
}

}  // namespace

// Writes x and width only when it returns 1. The width comes from the gap to the neighbouring
// columns, and x is the bar's centre, not its edge.
i32 ListView_ColumnBar(i32 slot, i32* x, i32* width) {
  if (!ListView_ValidSlot(slot)) return 0;
  const ListSlot& s = gListSlots[slot];
  const ListLayout& l = Layout(s);
  const i32 first = l.firstSelectable > 0 ? l.firstSelectable : 0;
  // With fewer than two columns to choose between, there is nothing for a bar to show.
  if (s.noColumnBar || l.visibleColumns - first < 2) return 0;
  const i32 c = s.columnCursor;
  if (c < 0 || c >= l.visibleColumns || c >= LIST_MAX_COLUMNS) return 0;
  const bool centred = l.align[c] == LIST_ALIGN_CENTRE;
  // 999 stands in for a missing neighbour so that it loses the minimum below. Only centred columns
  // look left, as their text spreads both ways.
  const i32 left = c > 0 && centred ? l.x[c] - l.x[c - 1] : 999;
  const i32 right = c < l.visibleColumns - 1 ? l.x[c + 1] - l.x[c] : 999;
  // With x of 0, 180, 300 and column 1 centred, the gaps are 180 and 120, so the bar is 128 wide
  // at 180. Left-aligned column 0 gets 180 - 20 = 160, centred at 78.
  i32 w = (left < right ? left : right) + (centred ? 8 : -20);
  if (w <= 0) return 0;
  i32 at = l.x[c];
  if (l.align[c] == LIST_ALIGN_RIGHT)
    at -= w / 2;
  else if (!centred)
    at += w / 2 - 2;
  *x = at;
  *width = w;
  return 1;
}

i32 ListView_RightArrowShows(i32 slot) {
  if (!ListView_ValidSlot(slot)) return 0;
  const i32 before = gListSlots[slot].columnScroll;
  // Tries the step for real and compares, so the limit stays in ListView_ScrollColumns alone. The
  // old scroll must be put back, or asking about the arrow would move the list.
  const i32 after = ListView_ScrollColumns(slot, 1, 0);
  gListSlots[slot].columnScroll = static_cast<i8>(before);
  return after != before;
}

// Answers the row highlight's query with the cursor row, or -1 when the cursor is off. Button
// presses move the cursor but still return null, so the caller goes on to its other handlers.
void* ListView_HandleCursorMessages(const ScreenMessage& m) {
  const u16 menu = m.menu ? m.menu : Screen_GetCurrentMenu();
  for (i32 i = 0; i < LIST_SLOTS; ++i) {
    ListSlot& s = gListSlots[i];
    if (!s.kind || s.kind != menu) continue;
    if (m.kind == SYM_intDataRequest && s.rowHighlight && m.object == s.rowHighlight)
      return Screen_ReplyInt(s.noCursor ? -1 : s.cursorRow);
    // Presses count only when addressed to the menu itself. The loop does not stop at a match, so
    // slots sharing a kind all move.
    if (m.object != menu || s.noCursor) continue;
    if (m.kind == SYM_upButton) ListView_MoveCursor(i, -1, s.argument);
    if (m.kind == SYM_downButton) ListView_MoveCursor(i, 1, s.argument);
  }
  return nullptr;
}

void* ListView_HandleColumnBar(const ScreenMessage& m) {
  if (m.kind != SYM_filmLoopInfoRequest || !m.reply) return nullptr;
  const i32 slot = ColumnBarSlot(m.object);
  i32 x = 0, width = 0;
  if (slot < 0 || !ListView_ColumnBar(slot, &x, &width)) return nullptr;
  // The movie stands the bar (40 pixels wide, centred on its origin) at
  // the list text's left edge, where the layout's x count from.
  auto* object = static_cast<FlashObjectRef*>(m.reply);
  Flash_MoveLoopBy(object, static_cast<f32>(x), 0.0f);
  // The scale is relative to the bar's drawn width: 128 over 40 gives 3.2.
  Flash_ScaleLoop(object, static_cast<f32>(width) / static_cast<f32>(LIST_BAR_WIDTH), 1.0f);
  return object;
}

void* ListView_PositionMarkSprite(i32 slot, const ScreenMessage& m) {
  // Any focused slot other than 0 selects slot 1; the caller's slot counts only while slot 0 has
  // focus.
  const i32 n = ListView_GetFocusedSlot() ? 1 : slot;
  if (!ListView_ValidSlot(n) || !m.reply) return nullptr;
  const ListSlot& s = gListSlots[n];
  const i32 mark = s.marks[0];
  // No mark is placed when it is unset (negative) or scrolled off above the first shown row.
  if (mark < 0 || mark < s.firstRow) return nullptr;
  const f32 down = static_cast<f32>((mark - s.firstRow) * LIST_ROW_PITCH);
  if (m.kind == SYM_spriteInfoRequest)
    Flash_MoveObjectBy(static_cast<FlashRtcObject*>(m.reply), 0.0f, down);
  else if (m.kind == SYM_filmLoopInfoRequest)
    Flash_MoveLoopBy(static_cast<FlashObjectRef*>(m.reply), 0.0f, down);
  else
    return nullptr;
  return m.reply;
}

void* ListView_HandleScrollArrows(const ScreenMessage& m) {
  if (m.kind != SYM_spriteInfoRequest) return nullptr;
  for (i32 i = 0; i < LIST_SLOTS; ++i) {
    const ListSlot& s = gListSlots[i];
    if (!s.kind) continue;
    // The first slot owning the arrow decides, even when the answer is null. A request without a
    // reply object gets the integer 1 instead.
    if (s.leftArrow && m.object == s.leftArrow) return s.columnScroll != 0 ? (m.reply ? m.reply : Screen_ReplyInt(1)) : nullptr;
    if (s.rightArrow && m.object == s.rightArrow)
      return ListView_RightArrowShows(i) ? (m.reply ? m.reply : Screen_ReplyInt(1)) : nullptr;
  }
  return nullptr;
}

void* ListView_InGameDispatcher(const ScreenMessage& m) {
  // The first handler to reply ends the chain, so the pop below is reached only when none did.
  for (ScreenHostHandler h : {ListView_HandleColumnBar, ListView_HandleCursorMessages, ListView_HandleScrollArrows})
    if (void* reply = h(m)) return reply;
  if (m.kind == SYM_startOfScreen && ListView_TakePopRequest()) ListView_PopState();
  return nullptr;
}

void ListView_LayoutListBody(char* out, i32 capacity, ListSlot* slot) {
  // The slot must point into gListSlots, since its number is worked out from its address.
  if (!slot || slot < gListSlots || slot >= gListSlots + LIST_SLOTS) return;
  // The slot's place, not its number: the draft's side lists answer as 0.
  const i32 number = static_cast<i32>(slot - gListSlots);
  const i32 visible = Layout(*slot).visibleRows;
  ListView_CountRows(number);
  const ListColourFn colour = slot->colour ? slot->colour : ListView_StandardColour;
  for (i32 r = 0; r < visible; ++r) {
    const char* heading = nullptr;
    // Rows past the end give neither item nor heading and write nothing: with 12 rows and firstRow
    // 5, r stops yielding at 7. This call takes the row within the window, the next one the row
    // within the list.
    const u8* item = r + slot->firstRow < slot->rowCount ? ListView_GetRowItem(number, r, &heading) : nullptr;
    ListView_SetCurrentRow(slot->firstRow + r);
    if (item) {
      ListView_LayoutRow(out, capacity, r, slot->columns, slot, item, colour);
    } else if (heading) {
      PosText t = PosText_Begin(out, capacity);
      PosText_PutCode(&t, 3, 4);
      PosText_PutText(&t, heading, 1);
      PosText_PutChar(&t, '\n');
    }
  }
}

// Writes nothing for an unknown symbol or when the slot lacks the data, leaving the buffer as it
// was.
void ListView_GenericFieldText(char* out, i32 capacity, i32 slot, u16 symbol) {
  if (!ListView_ValidSlot(slot) || !out || capacity <= 0) return;
  ListSlot& s = gListSlots[slot];
  PosText t = PosText_Begin(out, capacity);
  // The item may not be a player at all, so each branch checks the source before reading through
  // this pointer.
  const auto* player = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(slot, s.cursorRow));
  if (symbol == SYM_PlayerNum_Field) {
    if (!player || s.source != LIST_PLAYERS) return;
    char number[3] = {PR_GetChar(player, PR_UNIFORM), PR_GetChar(player, PR_UNIFORM + 1), 0};
    PosText_PutText(&t, number, 1);
  } else if (symbol == SYM_PlayerPos_Field) {
    if (!player || s.source != LIST_PLAYERS) return;
    static constexpr const char* kShort[11] = {"", "P", "C", "1B", "2B", "3B", "SS", "LF", "CF", "RF", "DH"};
    const i32 position = PR_GetI8(player, PR_POSITION);
    PosText_PutText(&t, position >= 0 && position <= 10 ? kShort[position] : "", 1);
  } else if (IsTitleField(symbol)) {
    if (s.columns) ListView_LayoutHeader(out, capacity, s.columns, &s, 0, 4);
  } else if (symbol == SYM_StatName_Field) {
    // The cursor counts from the first shown column, so the scroll is added: cursor 2 with scroll
    // 3 is column 5.
    const i32 field = ListView_GetColumnField(slot, s.columnCursor + s.columnScroll);
    if (field) PosText_PutText(&t, ListView_GetColumnLongLabel(field), 1);
  } else if (symbol == SYM_TeamName_Field) {
    if (s.team < 0) return;
    if (const u8* team = TeamDB_GetTeam(s.team)) PosText_PutText(&t, TeamDB_GetFieldText(team, 11), 1);
  }
}

// The slot's callback goes first, and the generic text fills in only if it left the buffer empty.
// A slot without a callback returns null and gets no generic text.
char* ListView_FormatCell(char* out, i32 capacity, i32 slot, u16 symbol) {
  if (!out || capacity <= 0) return nullptr;
  out[0] = 0;
  if (!ListView_ValidSlot(slot) || !gListSlots[slot].text) return nullptr;
  gListSlots[slot].text(out, capacity, &gListSlots[slot], symbol);
  // Ends the text within capacity whatever the callback wrote, before it is tested or returned.
  out[capacity - 1] = 0;
  if (!out[0]) ListView_GenericFieldText(out, capacity, slot, symbol);
  return out;
}
