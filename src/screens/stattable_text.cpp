// Positioned text: the writer that never overruns its room nor splits a
// two-byte code, measuring in the current font, tabbed lines and texts laid
// into a layout's columns, wrapping and fitting.
#include <cstring>

#include "frontend/text.h"
#include "screens/listview.h"

namespace {

constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr i32 kCellBytes = 256;

bool IsCode(u8 c) { return c < TEXT_FIRST_CHARACTER; }

// A plain cell's width: bytes below 32 are never written, so they take none.
i32 PlainWidth(const char* text) {
  i32 width = 0;
  for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p)
    if (*p >= 32) width += PosText_Advance(*p);
  return width;
}

// The x and alignment of cell k: past the layout's columns each cell goes
// one column spacing (the last two columns' distance) further right.
void CellColumn(const ListLayout* layout, i32 k, i32* x, i32* align) {
  const i32 n = layout ? layout->visibleColumns : 0;
  if (n <= 0) {
    *x = 0;
    *align = LIST_ALIGN_LEFT;
    return;
  }
  const i32 last = (n > LIST_MAX_COLUMNS ? LIST_MAX_COLUMNS : n) - 1;
  if (k <= last) {
    *x = layout->x[k];
    *align = layout->align[k];
    return;
  }
  const i32 spacing = last > 0 ? layout->x[last] - layout->x[last - 1] : 0;
  *x = layout->x[last] + (k - last) * spacing;
  *align = layout->align[last];
}

i32 AlignedStart(i32 x, i32 width, i32 align) {
  if (align == LIST_ALIGN_RIGHT) return x - width;
  if (align == LIST_ALIGN_CENTRE) return x - (width + 1) / 2;
  return x;
}

// One cell [begin, end) at column k from the pen -> the new pen.
i32 PutCell(PosText* t, const char* begin, const char* end, const ListLayout* layout, i32 k, i32 pen) {
  char cell[kCellBytes];
  i32 n = 0;
  for (const char* p = begin; p < end && n < kCellBytes - 1; ++p)
    if (static_cast<u8>(*p) >= 32) cell[n++] = *p;
  cell[n] = 0;
  i32 x, align;
  CellColumn(layout, k, &x, &align);
  const i32 width = PlainWidth(cell);
  const i32 start = AlignedStart(x, width, align);
  PosText_Move(t, start - pen);
  PosText_PutText(t, cell, 1);
  return start + width;
}

// The next cell's start after the cell at s (the scan starts one character
// in, so a cell always holds at least one character), or the separator
// that ends the text or line: *sep is the byte found.
const char* NextCell(const char* s, bool lines, char* sep) {
  if (!*s) {
    *sep = 0;
    return s;
  }
  const char* p = s + 1;
  while (*p && *p != kTab && !(lines && *p == kLineFeed)) ++p;
  *sep = *p;
  return *p ? p + 1 : p;
}

const char* CellEnd(const char* s, bool lines) {
  const char* p = s;
  while (*p && *p != kTab && !(lines && *p == kLineFeed)) ++p;
  return p;
}

}  // namespace

PosText PosText_Begin(char* out, i32 capacity) {
  PosText t{out, capacity > 0 && out ? capacity : 0, 0};
  if (t.capacity == 0) return t;
  while (t.length < t.capacity - 1 && out[t.length]) ++t.length;
  out[t.length] = 0;
  return t;
}

int PosText_PutChar(PosText* t, char c) {
  if (t->length + 1 >= t->capacity) return 0;
  t->out[t->length++] = c;
  t->out[t->length] = 0;
  return 1;
}

int PosText_PutCode(PosText* t, u8 code, u8 value) {
  if (value == 0) return 1;  // a 0 operand would end the text: nothing to write
  if (t->length + 2 >= t->capacity) return 0;
  t->out[t->length++] = static_cast<char>(code);
  t->out[t->length++] = static_cast<char>(value);
  t->out[t->length] = 0;
  return 1;
}

int PosText_PutText(PosText* t, const char* text, int outside) {
  if (!text) return 1;
  for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p) {
    if (outside && *p < 32) continue;
    if (!PosText_PutChar(t, static_cast<char>(*p))) return 0;
  }
  return 1;
}

void PosText_Move(PosText* t, i32 pixels) {
  while (pixels > 127) {
    PosText_PutCode(t, TEXT_CODE_MOVE_X, 127);
    pixels -= 127;
  }
  while (pixels < -128) {
    PosText_PutCode(t, TEXT_CODE_MOVE_X, static_cast<u8>(-128));
    pixels += 128;
  }
  if (pixels != 0) PosText_PutCode(t, TEXT_CODE_MOVE_X, static_cast<u8>(static_cast<i8>(pixels)));
}

i32 PosText_Advance(u8 c) { return Screen_GetCharAdvance(c); }

i32 PosText_Measure(const char* text) {
  if (!text) return 0;
  i32 width = 0;
  for (const u8* p = reinterpret_cast<const u8*>(text); *p && *p != TEXT_CODE_LINE_FEED;) {
    if (IsCode(*p)) {
      if (!p[1]) break;  // a code cut by the end
      p += 2;
      continue;
    }
    width += PosText_Advance(*p++);
  }
  return width;
}

void PosText_CleanName(char* out, i32 capacity, const char* text, i32 size) {
  if (!out || capacity <= 0) return;
  i32 n = 0;
  for (i32 i = 0; text && i < size && text[i] && n < capacity - 1; ++i)
    if (static_cast<u8>(text[i]) >= 32) out[n++] = text[i];
  out[n] = 0;
}

int StatTable_AppendNewline(char* out, i32 capacity) {
  PosText t = PosText_Begin(out, capacity);
  return PosText_PutChar(&t, kLineFeed);
}

i32 StatTable_AppendAlignedText(char* out, i32 capacity, const char* text, i32 columnX, i32 currentX,
                                i32 alignment, i32 colour) {
  PosText t = PosText_Begin(out, capacity);
  const i32 width = text ? PlainWidth(text) : 0;
  const i32 start = AlignedStart(columnX, width, alignment);
  PosText_Move(&t, start - currentX);
  PosText_PutCode(&t, TEXT_CODE_PALETTE, static_cast<u8>(colour));
  PosText_PutText(&t, text, 1);
  return start + width;
}

void StatTable_LayoutTabbedLine(char* out, i32 capacity, const char* text, const ListLayout* layout) {
  PosText t = PosText_Begin(out, capacity);
  if (!text) return;
  i32 pen = 0;
  char sep = 0;
  for (i32 k = 0; *text; ++k) {
    pen = PutCell(&t, text, CellEnd(text, false), layout, k, pen);
    text = NextCell(text, false, &sep);
  }
}

i32 StatTable_LayoutTabbedText(char* out, i32 capacity, const char* text, const ListLayout* layout) {
  PosText t = PosText_Begin(out, capacity);
  const i32 start = t.length;
  i32 pen = 0, k = 0;
  bool endsWithLine = false;
  while (text && *text) {
    pen = PutCell(&t, text, CellEnd(text, true), layout, k, pen);
    endsWithLine = false;
    char sep = 0;
    text = NextCell(text, true, &sep);
    if (sep == kLineFeed) {
      PosText_PutChar(&t, kLineFeed);
      endsWithLine = true;
      k = 0;
      pen = 0;
    } else {
      ++k;
    }
  }
  if (!endsWithLine) PosText_PutChar(&t, kLineFeed);
  return t.length - start;
}

i32 StatTable_FindLineBreak(const char* text, i32 width) {
  if (!text) return 0;
  i32 used = 0, lastBlank = -1, i = 0;
  for (; text[i]; ++i) {
    const u8 c = static_cast<u8>(text[i]);
    const i32 advance = PosText_Advance(c);
    if (used + advance > width) {
      if (c == ' ') return i;
      return lastBlank >= 0 ? lastBlank : i;
    }
    used += advance;
    if (c == ' ') lastBlank = i;
  }
  return i;
}

i32 StatTable_WrapText(char* out, i32 capacity, const char* text, i32 width) {
  PosText t = PosText_Begin(out, capacity);
  i32 lines = 0;
  const char* rest = text ? text : "";
  while (*rest) {
    i32 k = StatTable_FindLineBreak(rest, width);
    // Every line takes a character or the blank it breaks at, so the walk
    // ends even when not one character fits.
    if (k <= 0 && rest[0] != ' ') k = 1;
    for (i32 i = 0; i < k; ++i)
      if (static_cast<u8>(rest[i]) >= 32) PosText_PutChar(&t, rest[i]);
    PosText_PutChar(&t, kLineFeed);
    ++lines;
    rest += k;
    if (*rest == ' ') ++rest;
  }
  return lines + 1;
}

i32 StatTable_CountFittingBytes(const char* text, i32 width) {
  if (!text) return 0;
  i32 n = 0;
  while (text[n]) {
    const u8 c = static_cast<u8>(text[n]);
    if (IsCode(c)) {
      if (!text[n + 1]) break;  // a code cut by the end
      n += 2;
      continue;
    }
    width -= PosText_Advance(c);
    if (width < 0) break;
    ++n;
  }
  return n;
}

const char* StatTable_FitText(const char* text, i32 width) {
  static char buffer[kCellBytes];
  PosText_CleanName(buffer, kCellBytes, text, kCellBytes);
  if (PlainWidth(buffer) <= width) return buffer;
  const i32 room = width - PlainWidth("...");
  i32 used = 0, n = 0;
  while (buffer[n]) {
    const i32 advance = PosText_Advance(static_cast<u8>(buffer[n]));
    if (used + advance > room) break;
    used += advance;
    ++n;
  }
  if (n > kCellBytes - 4) n = kCellBytes - 4;
  std::memcpy(buffer + n, "...", 4);
  return buffer;
}
