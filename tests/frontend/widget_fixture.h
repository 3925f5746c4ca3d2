// A screen with one small font for the widgets' texts: glyphs 'A' (advance
// 7, width 6: "A" measures 6) and 'B' (x offset 1, width 6, advance 6: "AB"
// measures 15), line height 10, space 4; other characters measure 0.
#pragma once

#include "test_font.h"

inline TestFontDesc WidgetFontDesc() {
  TestFontDesc desc;
  desc.highest = 'B';
  desc.lineHeight = 10;
  desc.spaceAdvance = 4;
  desc.glyphs = {{'A', 0, 6, 8, 0, 1, 7}, {'B', 8, 6, 8, 1, 1, 6}};
  return desc;
}

struct WidgetFont : TestFontScreen {
  WidgetFont() : TestFontScreen(TestFont_Record(WidgetFontDesc()), {SYM_Arial15}) {
    Screen_SetCurrent(screen.get());
    Text_Reset();
    Screen_SelectFont(SYM_Arial15);
  }
  ~WidgetFont() {
    Text_Reset();
    Screen_SetCurrent(nullptr);
  }
};
