// The list tests' font: every glyph 33-152 and the blank advance 6 pixels
// ('!' alone 5),
// current on a screen of its own, so expected pen moves can be worked out
// by hand. Positioned text is shown readably: [>n] a move, [cN] a colour,
// '|' a line feed, [\xNN] any other byte below 32.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontend/flash_shapes.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/text.h"
#include "screens/listview.h"
#include "test_font.h"

inline constexpr i32 kListTestAdvance = 6;

struct FixedFont : TestFontScreen {
  static TestFontDesc Desc() {
    TestFontDesc desc;
    desc.highest = 152;
    desc.lineHeight = 18;
    desc.spaceAdvance = kListTestAdvance;
    desc.advance = [](i32 c) -> u8 { return c == '!' ? 5 : kListTestAdvance; };  // one odd width: "!" is 5
    desc.width = kListTestAdvance;
    desc.height = 12;
    return desc;
  }
  FixedFont() : TestFontScreen(TestFont_Record(Desc()), {SYM_Arial15}) {
    Screen_SetCurrent(screen.get());
    Text_Reset();
    Screen_SelectFont(SYM_Arial15);
  }
  ~FixedFont() { Screen_SetCurrent(nullptr); }
};

// Positioned text written readably.
inline std::string Readable(const char* text) {
  std::string s;
  for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p) {
    char b[16];
    if (*p == 1 && p[1]) {
      std::snprintf(b, sizeof b, "[>%d]", static_cast<i8>(*++p));
      s += b;
    } else if (*p == 3 && p[1]) {
      std::snprintf(b, sizeof b, "[c%d]", *++p);
      s += b;
    } else if (*p == '\n') {
      s += '|';
    } else if (*p < 32) {
      std::snprintf(b, sizeof b, "[\\x%02x]", *p);
      s += b;
    } else {
      s += static_cast<char>(*p);
    }
  }
  return s;
}

// A layout of n columns at the given x and alignments.
inline ListLayout TestLayout(std::vector<i16> x, std::vector<u8> align) {
  ListLayout l{};
  l.visibleColumns = static_cast<i16>(x.size());
  l.frozenColumns = 1;
  l.visibleRows = 13;
  for (size_t i = 0; i < x.size() && i < LIST_MAX_COLUMNS; ++i) {
    l.x[i] = x[i];
    l.align[i] = i < align.size() ? align[i] : LIST_ALIGN_LEFT;
  }
  return l;
}

// True when a positioned text holds no two-byte code cut by its end and
// only the codes 1, 3 and 10.
inline bool WellFormed(const char* text, i32 length) {
  for (i32 i = 0; i < length; ++i) {
    const u8 c = static_cast<u8>(text[i]);
    if (c == 1 || c == 3) {
      if (i + 1 >= length) return false;
      ++i;
    } else if (c < 32 && c != '\n') {
      return false;
    }
  }
  return text[length] == 0;
}

// A cell of a laid-out line: its text, where it starts and its width in
// the current font.
struct TextCell {
  std::string text;
  i32 start = 0;
  i32 width = 0;
};

// The lines of a positioned text, each split into its cells: a colour code
// opens a cell (the lists colour each cell, so an empty one still counts);
// a move before its first character places it, a move after its text ends
// it.
inline std::vector<std::vector<TextCell>> TextCells(const char* text) {
  std::vector<std::vector<TextCell>> lines(1);
  i32 pen = 0;
  bool open = false;
  for (const u8* p = reinterpret_cast<const u8*>(text); p && *p; ++p) {
    if ((*p == 1 || *p == 3) && p[1]) {
      if (*p == 3) {
        lines.back().push_back(TextCell{"", pen, 0});
        open = true;
      } else {
        pen += static_cast<i8>(p[1]);
        if (open && lines.back().back().text.empty())
          lines.back().back().start = pen;
        else
          open = false;
      }
      ++p;
    } else if (*p == '\n') {
      lines.emplace_back();
      pen = 0;
      open = false;
    } else {
      if (!open) lines.back().push_back(TextCell{"", pen, 0});
      open = true;
      const i32 advance = Screen_GetCharAdvance(*p);
      lines.back().back().text += static_cast<char>(*p);
      lines.back().back().width += advance;
      pen += advance;
    }
  }
  return lines;
}

// Whether two cells stand in one column: the same start (left-aligned) or
// the same centre (centred).
inline bool SameColumn(const TextCell& a, const TextCell& b) {
  return a.start == b.start || a.start + (a.width + 1) / 2 == b.start + (b.width + 1) / 2;
}
