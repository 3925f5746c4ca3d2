// Columns of a list: the lookup by field id (the front end's table first
// in the shell modes), the visible entries under frozen columns and the
// column scroll, and a row or header laid out in a slot's layout.
#include <cstdio>
#include <cstring>

#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/text.h"
#include "screens/columns_local.h"
#include "screens/subscreen.h"

namespace {

// Size of a cell's text, terminator included. The formatter's buffer and the cleaned copy use the
// same size, and longer text is cut.
constexpr i32 kCellBytes = 128;

// The table must end with an entry whose field is 0. The first match wins, so of two entries with
// the same field the later one is not reached.
const ColumnDef* Search(const ColumnDef* table, i32 field) {
  for (const ColumnDef* c = table; c->field; ++c)
    if (c->field == field) return c;
  return nullptr;
}

bool InShell() {
  const u8 mode = AppDir_GetMode(&gAppDirector);
  return mode == APPDIR_MODE_SHELLDMV_ATTRACT || mode == APPDIR_MODE_SHELLDMV;
}

// A null slot, or a slot without its own layout, gets the default layout, so callers can use the
// result untested.
const ListLayout* LayoutOf(const ListSlot* slot) { return slot && slot->layout ? slot->layout : &gDefaultListLayout; }

bool IsLineupSubKind(u16 kind) {
  return kind == SYM_DefensiveSub_Menu || kind == SYM_OffensiveSub1_Menu || kind == SYM_OffensiveSub2_Menu;
}

// Scans the slot's query up to its end mark for the side term; a query without one counts as side
// 0.
i32 QuerySide(const ListSlot* slot) {
  for (const StatQuery& q : slot->query) {
    if (q.code == QUERY_END) break;
    if (q.code == static_cast<u16>(StatField::GAME_SIDE)) return q.value;
  }
  return 0;
}

// The cell's text and the value its colour is chosen by.
void CellText(const ColumnDef* def, i32 field, const ListSlot* slot, const void* record, i32 row, char* cell,
              i32* value) {
  // Both outputs are set first because several paths below return early. Literal and text columns
  // leave the value at 0, and that is what the colour function then sees.
  cell[0] = 0;
  *value = 0;
  const char conversion = ListView_FormatConversion(def->format);
  if (conversion == 0) {
    std::snprintf(cell, kCellBytes, "%s", def->format ? def->format : "");
    return;
  }
  // Only slot 0 of the lineup menus takes this path. Adding firstRow turns the row on screen into
  // a row of the whole list.
  if (field == 211 && slot->slotNumber == 0 && IsLineupSubKind(slot->kind)) {
    // The edited lineup: a position changed shows before it is committed.
    const i32 position = SubScreen_ListPosition(QuerySide(slot), slot->firstRow + row);
    std::snprintf(cell, kCellBytes, "%s", StatTable_GetPositionAbbrev(position));
    return;
  }
  // The colour value drops the fraction: 3.9 is printed by the format but coloured as 3.
  if (conversion == 'f') {
    const f32 v = slot->getFloat ? slot->getFloat(record, field) : 0.0f;
    std::snprintf(cell, kCellBytes, def->format, static_cast<double>(v));
    *value = static_cast<i32>(v);
    return;
  }
  // A text column without a formatter asks the slot for its string. One with a formatter goes on
  // below, since the formatter works from the integer value.
  if (conversion == 's' && !def->text) {
    const char* text = slot->getText ? slot->getText(record, field) : "";
    std::snprintf(cell, kCellBytes, def->format, text ? text : "");
    return;
  }
  *value = slot->getInt ? slot->getInt(record, field) : 0;
  // The number formatter runs before the text formatter, so both the text and the colour are made
  // from the converted value.
  if (def->number) *value = def->number(record, *value);
  if (conversion == 's') {
    char buffer[kCellBytes];
    buffer[0] = 0;
    // The returned pointer is what gets printed, whether or not the formatter used the buffer;
    // null prints as empty.
    const char* text = def->text(record, *value, buffer, kCellBytes);
    std::snprintf(cell, kCellBytes, def->format, text ? text : "");
  } else {
    std::snprintf(cell, kCellBytes, def->format, static_cast<int>(*value));
  }
}

// The cell at column position p from the pen -> the new pen.
i32 PutCell(PosText* t, const ListLayout* layout, i32 p, i32 pen, const char* cell) {
  // The text is cleaned before it is measured, so the width belongs to the characters really
  // drawn.
  char clean[kCellBytes];
  PosText_CleanName(clean, kCellBytes, cell, kCellBytes);
  const i32 width = PosText_Measure(clean);
  // Positions past the last layout column share that column's place. A centred cell 31 wide at x
  // 100 starts at 100 - 16 = 84 and leaves the pen at 115.
  const i32 x = layout->x[p < LIST_MAX_COLUMNS ? p : LIST_MAX_COLUMNS - 1];
  const i32 start = layout->align[p < LIST_MAX_COLUMNS ? p : LIST_MAX_COLUMNS - 1] == LIST_ALIGN_CENTRE
                        ? x - (width + 1) / 2
                        : x;
  // The move is relative to the pen and goes backwards when the cell before ran past this one's
  // start.
  PosText_Move(t, start - pen);
  PosText_PutText(t, clean, 1);
  return start + width;
}

}  // namespace

// In the shell modes an entry of the front end's table hides the main table's entry for the same
// field; a field missing there still falls through. Field 0 is refused because it marks a table's
// end.
const ColumnDef* ListView_FindColumnDef(i32 field) {
  if (field <= 0) return nullptr;
  if (InShell())
    if (const ColumnDef* c = Search(gFrontEndColumns, field)) return c;
  return Search(gMainColumns, field);
}

const char* ListView_GetColumnShortLabel(i32 field) {
  const ColumnDef* c = ListView_FindColumnDef(field);
  return c && c->shortLabel ? c->shortLabel : "";
}

const char* ListView_GetColumnLongLabel(i32 field) {
  const ColumnDef* c = ListView_FindColumnDef(field);
  return c && c->longLabel ? c->longLabel : "";
}

// Returns 0 when the format is null or has no conversion, and '?' for a conversion other than d,
// c, s or f. In "%%%5.1f" the "%%" pair is skipped, then the width and precision, giving 'f'.
char ListView_FormatConversion(const char* format) {
  if (!format) return 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p && std::strchr("0123456789.-+ #", *p)) ++p;
    return *p == 'd' || *p == 'c' || *p == 's' || *p == 'f' ? *p : '?';
  }
  return 0;
}

// Writes indexes into columns, not field ids, and returns how many. The column list ends at a 0
// entry, and a null list gives none.
i32 ListView_VisibleEntries(const ListSlot* slot, const u16* columns, i32* entries, i32 room) {
  const ListLayout* layout = LayoutOf(slot);
  const i32 visible = layout->visibleColumns < room ? layout->visibleColumns : room;
  // f runs out after the frozen columns and s after the frozen and scrolled ones; entries between
  // the two are skipped. With 1 frozen and a scroll of 2, entry 0 is kept, 1 and 2 are dropped,
  // and 3 onwards follow.
  i32 f = layout->frozenColumns > 0 ? layout->frozenColumns : 0;
  i32 s = f + (slot ? slot->columnScroll : 0);
  i32 n = 0;
  for (i32 i = 0; columns && columns[i] && n < visible; ++i) {
    --f;
    --s;
    if (f < 0 && s >= 0) continue;  // scrolled out
    entries[n++] = i;
  }
  return n;
}

// The test on field 213 comes before the cursor, so such a player keeps colour 5 even on the
// cursor row.
i32 ListView_StandardColour(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column) {
  if (record && StatsDB_GetPlayerField(static_cast<const PlayerRecord*>(record), static_cast<StatField>(213)) >= 1)
    return 5;
  return ListView_PlainColour(record, field, value, slot, row, column);
}

// The column is the position on screen as ListView_LayoutRow passes it, not the index in the
// column list.
i32 ListView_PlainColour(const void*, i32, i32, const ListSlot* slot, i32 row, i32 column) {
  if (slot && row == slot->cursorRow) return 8;
  if (slot && column == slot->columnCursor) return 8;
  return 4;
}

void ListView_LayoutRow(char* out, i32 capacity, i32 row, const u16* columns, const ListSlot* slot,
                        const void* record, ListColourFn colour) {
  PosText t = PosText_Begin(out, capacity);
  if (!slot) return;
  const ListLayout* layout = LayoutOf(slot);
  i32 entries[LIST_MAX_COLUMNS];
  const i32 n = ListView_VisibleEntries(slot, columns, entries, LIST_MAX_COLUMNS);
  // The caller's colour function goes before the slot's; with neither, no palette code is written.
  const ListColourFn paint = colour ? colour : slot->colour;
  i32 pen = 0;
  for (i32 p = 0; p < n; ++p) {
    const i32 field = columns[entries[p]];
    const ColumnDef* def = ListView_FindColumnDef(field);
    if (!def) continue;  // an empty cell that keeps its column
    char cell[kCellBytes];
    i32 value = 0;
    CellText(def, field, slot, record, row, cell, &value);
    if (paint) PosText_PutCode(&t, TEXT_CODE_PALETTE, static_cast<u8>(paint(record, field, value, slot, row, p)));
    pen = PutCell(&t, layout, p, pen, cell);
  }
  PosText_PutChar(&t, '\n');
}

void ListView_LayoutHeader(char* out, i32 capacity, const u16* columns, const ListSlot* slot, i32 flags, i32 colour) {
  PosText t = PosText_Begin(out, capacity);
  if (!slot || !columns) return;
  const ListLayout* layout = LayoutOf(slot);
  const bool perLine = (flags & LIST_HEADER_ONE_PER_LINE) != 0;
  i32 entries[LIST_MAX_COLUMNS];
  i32 n = 0;
  // One label per line ignores the scroll and the frozen columns and takes the whole list, so the
  // entries array stays unused and does not limit the count.
  if (perLine) {
    for (i32 i = 0; columns[i]; ++i) ++n;
  } else {
    n = ListView_VisibleEntries(slot, columns, entries, LIST_MAX_COLUMNS);
  }
  i32 pen = 0, position = 0;
  for (i32 k = 0; k < n; ++k) {
    const i32 field = perLine ? columns[k] : columns[entries[k]];
    const ColumnDef* def = ListView_FindColumnDef(field);
    if (!def) continue;  // no label, and the next takes its place
    PosText_PutCode(&t, TEXT_CODE_PALETTE, static_cast<u8>(colour));
    const char* label = (flags & LIST_HEADER_LONG) ? def->longLabel : def->shortLabel;
    // Unlike a row, the position moves on only after a label is written. One label per line always
    // uses column 0.
    pen = PutCell(&t, layout, perLine ? 0 : position, pen, label ? label : "");
    ++position;
    if (perLine) {
      PosText_PutChar(&t, '\n');
      // A new line starts at the left edge, so the pen must too, or the next move would be short
      // by the last label's end.
      pen = 0;
    }
  }
}

void ListView_AppendFieldText(char* out, i32 capacity, const PlayerRecord* player, i32 field) {
  PosText t = PosText_Begin(out, capacity);
  const ColumnDef* def = ListView_FindColumnDef(field);
  if (!def || !player) return;
  // A temporary slot whose getters read the player directly lets CellText format a field without
  // an open list.
  ListSlot slot{};
  slot.getInt = [](const void* r, i32 f) { return StatsDB_GetPlayerField(static_cast<const PlayerRecord*>(r), static_cast<StatField>(f)); };
  slot.getFloat = [](const void* r, i32 f) {
    return StatsDB_GetPlayerFieldFloat(static_cast<const PlayerRecord*>(r), static_cast<StatField>(f));
  };
  slot.getText = [](const void* r, i32 f) {
    return StatsDB_GetPlayerFieldText(static_cast<const PlayerRecord*>(r), static_cast<StatField>(f));
  };
  // Any number but 0 keeps CellText out of its edited-lineup path, which would ignore the player
  // given.
  slot.slotNumber = -1;
  char cell[kCellBytes];
  i32 value = 0;
  CellText(def, field, &slot, player, 0, cell, &value);
  char clean[kCellBytes];
  PosText_CleanName(clean, kCellBytes, cell, kCellBytes);
  PosText_PutText(&t, clean, 1);
}
