// The option list: one instance over a screen's row table, its cursor and
// scroll, the value stepper, the lines' text and the handler that answers
// the movie for it.
#include "frontend/optlist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/text.h"
#include "sound/sfx.h"

namespace {

// Runs a cursor over a caller's table of option rows and turns the movie's messages into edits and
// replies. All calls share sList, which the open call must fill first; closing drops the table
// pointer, after which the handler and the row functions return early. The cursor is kept as a
// line within the scrolled window, so lines go through OptList_RowOfLine to become table rows.
// Button messages move the cursor or step a value, and the new value lands in the row's own
// definition, either directly or through its callback. Text and frame requests read those
// definitions back.
constexpr OptListLayout kDefaultLayout = {8, 0, 0, 0, {0, 0}, 0, 375, 1, 0};
// A range of this many values or more wraps; shorter ones clamp.
constexpr i32 kWrapCount = 20;
constexpr i32 kLines = 11;  // the pills of the movie: Pills_1 .. Pills_11

// Rows and layout are borrowed pointers, so both must outlive the open list.
OptListState sList = {};

const OptListLayout& Layout() { return sList.layout ? *sList.layout : kDefaultLayout; }
// A negative first hides a row, yet it keeps its table index, so table rows and visible positions
// can differ.
bool Visible(const OptionRow& r) { return r.definition && r.definition->first >= 0; }
// A positive rangeCount wins over a names list when a definition has both.
bool IsRange(const OptionDef& d) { return d.values && d.values->rangeCount > 0; }

i32 ListCount(const OptionDef& d) {
  i32 n = 0;
  if (d.values && d.values->names)
    while (d.values->names[n]) ++n;
  return n;
}
i32 ValueCount(const OptionDef& d) { return IsRange(d) ? d.values->rangeCount : ListCount(d); }

// The name of a list value; null outside the list.
const char* ValueName(const OptionDef& d, i32 value) {
  const i32 index = value - d.first;
  if (IsRange(d) || index < 0 || index >= ListCount(d)) return nullptr;
  return d.values->names[index];
}

// The result is never null, so callers may index, compare or print it directly.
const char* Title(const OptionDef& d) { return d.values && d.values->title ? d.values->title : ""; }

// The section selector: an untitled option of "General", "Pitching", "Batting".
bool IsSectionSelector(const OptionDef& d) {
  // The count test must come first: it proves that the table exists and that n[0] to n[2] can be
  // read.
  if (Title(d)[0] || IsRange(d) || ListCount(d) != 3) return false;
  const char* const* n = d.values->names;
  return !std::strcmp(n[0], "General") && !std::strcmp(n[1], "Pitching") && !std::strcmp(n[2], "Batting");
}

// Rows are told apart by definition pointer, and hidden rows hold nothing. The table must be open;
// OptList_StepValue has found a row before it gets here.
bool HeldByAnotherRow(const OptionDef* self, i32 value) {
  for (const OptionRow* r = sList.rows; r->definition; ++r)
    if (r->definition != self && Visible(*r) && r->definition->current == value) return true;
  return false;
}

bool Skipped(const OptionDef& d, i32 value) {
  if (IsRange(d)) {
    if (value == d.excluded1 || value == d.excluded2) return true;
  } else {
    const char* name = ValueName(d, value);
    if (name && !std::strcmp(name, "NULL")) return true;
  }
  return Layout().uniqueValues && HeldByAnotherRow(&d, value);
}

i32 Lines() { return std::min<i32>(Layout().visibleLines, OptList_CountVisibleRows()); }

// Appends to the text being built, always leaving room for the terminator.
struct Writer {
  char* out;
  i32 capacity;
  i32 length;
  void Byte(u8 b) {
    // One byte is kept back for the terminator: a capacity of 4 takes three bytes and drops the
    // rest, and length counts only the bytes kept.
    if (length + 1 < capacity) out[length++] = static_cast<char>(b);
    if (capacity > 0) out[length] = 0;
  }
  void Text(const char* s) {
    while (*s) Byte(static_cast<u8>(*s++));
  }
};

// Moves the pen from x to target in steps of at most 127 either way.
void MoveTo(Writer& w, i32& x, i32 target) {
  // A distance of 300 goes out as 127, 127 and 46. The step is never 0 inside the loop, so no
  // operand byte can end the string early.
  while (x != target) {
    const i32 step = std::clamp(target - x, -128, 127);
    w.Byte(TEXT_CODE_MOVE_X);
    w.Byte(static_cast<u8>(static_cast<i8>(step)));
    x += step;
  }
}

// Without left, the text is centred: a width of 40 at column 375 starts at 356. The pen x must be
// carried from column to column, because moves are relative to where the last text ended.
void Column(Writer& w, i32& x, const char* text, i32 columnX, bool left) {
  const i32 width = Screen_MeasureText(text);
  MoveTo(w, x, left ? columnX : columnX - width / 2 + 1);
  w.Text(text);
  x += width;
}

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

// The row of a pill's line and its definition; null past the rows.
const OptionDef* LineDefinition(i32 line) {
  const i32 row = OptList_RowOfLine(line);
  return row < 0 ? nullptr : sList.rows[row].definition;
}

// Pill symbols become line numbers by subtraction, which relies on consecutive ids.
static_assert(SYM_Pills_11 - SYM_Pills_1 + 1 == kLines);

}  // namespace

const OptListState* OptList_GetState() { return &sList; }

// A result of 0 or less means there is no frame to set; the handler then passes the message on to
// the scroll bar.
i32 OptList_PillFrame(u16 pill) {
  if (!sList.rows) return 0;
  if (pill >= SYM_Pills_1 && pill <= SYM_Pills_11) {
    const OptionDef* d = LineDefinition(pill - SYM_Pills_1);
    if (!d || d->kind < 0) return 0;
    return d->kind == 3 ? 1 : d->kind == 4 ? 3 : 2;
  }
  if (pill >= SYM_Toggle_Pill_1 && pill <= SYM_Toggle_Pill_11) {
    const OptionDef* d = LineDefinition(pill - SYM_Toggle_Pill_1);
    return d ? d->current + 1 : 0;
  }
  if (pill >= SYM_Cycle_Pill_1 && pill <= SYM_Cycle_Pill_11) {
    const OptionDef* d = LineDefinition(pill - SYM_Cycle_Pill_1);
    return d ? d->kind * 3 + 2 : 0;
  }
  if (pill >= SYM_Slider_Pill_1 && pill <= SYM_Slider_Pill_11) {
    const i32 line = pill - SYM_Slider_Pill_1;
    const OptionDef* d = LineDefinition(line);
    if (!d) return 0;
    const i32 last = d->first + ValueCount(*d) - 1;
    // With first 0, 11 values and current 5, last is 10 and the frame is 51, or 152 on the
    // cursor's line. The test on last avoids a division by zero.
    const i32 frame = (last > 0 ? d->current * 100 / last : 0) + 1;
    return frame + (line == sList.cursorLine ? 101 : 0);
  }
  return 0;
}
const OptListLayout* OptList_DefaultLayout() { return &kDefaultLayout; }

void OptList_Open(OptionRow* rows, const OptListLayout* layout) { OptList_OpenMasked(rows, layout, 0); }

void OptList_OpenMasked(OptionRow* rows, const OptListLayout* layout, u32 hiddenValues) {
  Sfx_BlockMenuSounds();
  Shell_SetMenuSoundMask(18);
  sList = OptListState{};
  sList.rows = rows;
  sList.layout = layout ? layout : &kDefaultLayout;
  sList.hiddenValues = hiddenValues;
  sList.scrollBar = SYM_scrollV1_floop;
  // Hidden rows are counted too, since OptList_FormatRow checks a table index against this number.
  if (rows)
    while (rows[sList.rowCount].definition) ++sList.rowCount;
  Shell_InitScrollBar(sList.scrollBar, sList.rowCount, Layout().visibleLines, 1);
  // A move of 0 leaves the cursor in place but gives an unset first row a value. It runs before
  // the sounds are unblocked because that step can ask for an effect.
  if (rows) OptList_MoveCursor(0);
  Sfx_UnblockMenuSounds();
}

void OptList_Close() { sList.rows = nullptr; }
OptionRow* OptList_GetRowTable() { return sList.rows; }

i32 OptList_CountVisibleRows() {
  // No table gives -1, while a table whose rows are all hidden gives 0.
  if (!sList.rows) return -1;
  i32 n = 0;
  for (const OptionRow* r = sList.rows; r->definition; ++r) n += Visible(*r);
  return n;
}

i32 OptList_RowOfLine(i32 line) {
  if (!sList.rows || line < 0) return -1;
  i32 wanted = line + sList.scroll;
  for (i32 row = 0; sList.rows[row].definition; ++row) {
    if (!Visible(sList.rows[row])) continue;
    if (wanted-- == 0) return row;
  }
  return -1;
}

i32 OptList_GetCursorRow() { return OptList_RowOfLine(sList.cursorLine); }

i32 OptList_MoveCursor(i32 delta) {
  if (!sList.rows) return -1;
  const i32 visible = OptList_CountVisibleRows();
  const i32 lines = Lines();
  const i32 target = sList.cursorLine + sList.scroll + delta;
  // The effect depends on the absolute position, so pushing against either end of the list asks
  // for none.
  if (delta != 0 && target >= 0 && target < visible) Shell_PlayMenuEffect(5);
  sList.cursorLine += delta;
  if (sList.cursorLine < 0) {
    OptList_Scroll(delta);
    sList.cursorLine = 0;
  } else if (sList.cursorLine >= lines) {
    OptList_Scroll(sList.cursorLine - (lines - 1));
    sList.cursorLine = std::max(lines - 1, 0);
  }
  const i32 row = OptList_GetCursorRow();
  // A negative current means unset. From -1 with first 0, the step of +1 tries value 0 first.
  if (row >= 0 && sList.rows[row].definition->current < 0) OptList_StepValue(+1);
  return OptList_GetCursorRow();
}

i32 OptList_Scroll(i32 delta) {
  if (!sList.rows) return 0;
  // Twelve visible rows in an 8-line window allow offsets 0 to 4; a list shorter than the window
  // stays at 0.
  const i32 most = std::max(OptList_CountVisibleRows() - static_cast<i32>(Layout().visibleLines), 0);
  const i32 offset = std::clamp(sList.scroll + delta, 0, most);
  Shell_SetScrollBarPos(sList.scrollBar, offset);
  if (offset == sList.scroll) return 0;
  sList.scroll = offset;
  return 1;
}

i32 OptList_StepValue(i32 delta) {
  const i32 row = OptList_GetCursorRow();
  if (row < 0) return -1;
  OptionDef& d = *sList.rows[row].definition;
  const i32 count = ValueCount(d);
  // This also keeps the modulo below from dividing by zero.
  if (count <= 0) return d.current;
  const bool wrap = !IsRange(d) || count >= kWrapCount;
  // Every value is tried at most once: an option whose values are all
  // excluded, "NULL" or held elsewhere keeps its value.
  i32 value = d.current;
  bool found = false;
  for (i32 tries = 0; tries < count && !found; ++tries) {
    i32 index = delta + (value - d.first);
    // The second modulo handles steps below zero: index -1 of 4 values becomes 3. Each retry
    // starts from the value just rejected, so the search keeps its direction.
    index = wrap ? ((index % count) + count) % count : std::clamp(index, 0, count - 1);
    value = index + d.first;
    found = !Skipped(d, value);
  }
  if (!found) return d.current;
  if (value != d.current) {
    Shell_PlayMenuEffect(0);
    const char* name = ValueName(d, value);
    if (name) {
      Screen_Log("option %s=%s", Title(d), name);
    } else {
      Screen_Log("option %s=%d", Title(d), value);
    }
  }
  // With a callback, current is not written here; the callback has to store the value. It is also
  // called when the value is unchanged, as at the end of a clamped range.
  if (d.onChange) {
    d.onChange(&d, value);
  } else {
    d.current = static_cast<i16>(value);
  }
  return d.current;
}

void OptList_SetOptionWord(OptionRow* rows, i32 row, i32 word, i32 value) {
  if (!rows || row < 0) return;
  // Walking up to the row stops at the terminator, so an index past the end is never read.
  for (i32 i = 0; i < row; ++i)
    if (!rows[i].definition) return;
  OptionDef* d = rows[row].definition;
  if (!d) return;
  const u32 v = static_cast<u32>(value);
  switch (word) {
    case 1:
      // The word is split from its low end: 0x00050103 gives kind 3, unused0 1 and first 5.
      d->kind = static_cast<i8>(v & 0xFF);
      d->unused0 = static_cast<u8>(v >> 8);
      d->first = static_cast<i16>(v >> 16);
      break;
    case 2:
      d->excluded1 = static_cast<i16>(v & 0xFFFF);
      d->excluded2 = static_cast<i16>(v >> 16);
      break;
    case 3:
      d->current = static_cast<i16>(v & 0xFFFF);
      d->unused1 = static_cast<i16>(v >> 16);
      break;
    case 5: d->unused2 = v; break;
    default: break;  // the value table and the callback are not numbers
  }
}

// A stored value outside the limits leaves current as it was. No callback runs, and excluded
// values are not checked.
void OptList_ApplyRowValues(OptionRow* rows) {
  if (!rows) return;
  for (OptionRow* r = rows; r->definition; ++r) {
    OptionDef& d = *r->definition;
    const i32 end = ValueCount(d) + (IsRange(d) ? 1 : 0);
    if (r->stored >= d.first && r->stored < end) d.current = static_cast<i16>(r->stored);
  }
}

// The row is a table index, not a line. The result is the byte count without the terminator, which
// lets the caller append the next row.
i32 OptList_FormatRow(char* out, i32 capacity, i32 row) {
  if (!out || capacity <= 0) return 0;
  out[0] = 0;
  if (!sList.rows || row < 0 || row >= sList.rowCount) return 0;
  const OptionRow& r = sList.rows[row];
  const OptionDef& d = *r.definition;
  const OptListLayout& l = Layout();
  Writer w{out, capacity, 0};
  const bool highlighted = l.highlightByValue ? d.current != 0 : row == OptList_GetCursorRow();
  w.Byte(TEXT_CODE_PALETTE);
  // The locked colour takes precedence over the highlight.
  w.Byte(r.locked ? 3 : highlighted ? 9 : 1);
  i32 x = 0;
  Column(w, x, Title(d), l.titleX, l.titleLeft);
  // The row test comes first because shifting a 32-bit mask by 32 or more is undefined; rows from
  // 32 on always show their value.
  if (!(row < 32 && (sList.hiddenValues >> row & 1))) {
    char number[16];
    const char* value = "";
    if (d.current < 0) {
      value = "-";
    } else if (d.kind != 3 && d.kind != 4) {
      if (IsRange(d)) {
        std::snprintf(number, sizeof number, "%3d", d.current);
        value = number;
      } else if (const char* name = ValueName(d, d.current)) {
        value = name;
      }
    }
    Column(w, x, value, l.valueX, l.valueLeft);
  }
  w.Byte(TEXT_CODE_LINE_FEED);
  return w.length;
}

i32 OptList_FormatVisibleRows(char* out, i32 capacity) {
  if (!out || capacity <= 0) return 0;
  out[0] = 0;
  i32 length = 0;
  for (i32 line = 0; line < Lines(); ++line) {
    const i32 row = OptList_RowOfLine(line);
    if (row < 0) break;
    // Each row starts on the previous terminator and overwrites it. The remaining capacity stays
    // at least 1, since the writer always reserves that byte.
    length += OptList_FormatRow(out + length, capacity - length, row);
  }
  return length;
}

void* OptList_MenuHandler(const ScreenMessage& m) {
  if (!sList.rows) return nullptr;
  // Exact pairs of kind and object are answered first, then the kind alone; whatever is left goes
  // to the scroll bar.
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_RulesDisp_Field): {
      static char text[2048];
      OptList_FormatVisibleRows(text, sizeof text);
      return Screen_ReplyText(text);
    }
    case Key(SYM_stringDataRequest, SYM_RulesOption_Field): {
      const i32 row = OptList_GetCursorRow();
      return Screen_ReplyText(row < 0 ? "" : Title(*sList.rows[row].definition));
    }
    case Key(SYM_intDataRequest, SYM_StatLineBackrnd_Pix): return Screen_ReplyInt(sList.cursorLine);
    default: break;
  }
  switch (m.kind) {
    case SYM_endOfScreen: OptList_Close(); return nullptr;
    case SYM_rightButton:
    case SYM_leftButton: {
      const i32 row = OptList_GetCursorRow();
      // The cursor may rest on a locked row, but left and right do not change it.
      if (row >= 0 && !sList.rows[row].locked) OptList_StepValue(m.kind == SYM_rightButton ? +1 : -1);
      return nullptr;
    }
    case SYM_downButton:
    case SYM_upButton: {
      const i32 delta = m.kind == SYM_downButton ? +1 : -1;
      const i32 row = OptList_MoveCursor(delta);
      // A section selector is stepped over by repeating the move in the same direction.
      if (row >= 0 && IsSectionSelector(*sList.rows[row].definition)) OptList_MoveCursor(delta);
      return nullptr;
    }
    case SYM_advanceButton:
      // Any unset row, hidden ones included, makes the reply -1; otherwise nothing is replied
      // here.
      for (const OptionRow* r = sList.rows; r->definition; ++r)
        if (r->definition->current < 0) return Screen_ReplyInt(-1);
      return nullptr;
    case SYM_filmLoopInfoRequest:
      if (const i32 frame = OptList_PillFrame(m.object); frame > 0 && m.reply) {
        auto* object = static_cast<FlashObjectRef*>(m.reply);
        Flash_ClipGotoFrame(object, frame);
        return object;
      }
      break;
    default: break;
  }
  return Shell_ScrollBarHandler(m);
}
