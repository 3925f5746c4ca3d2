// A screen with one small font for the widgets' texts: glyphs 'A' (advance
// 7, width 6: "A" measures 6) and 'B' (x offset 1, width 6, advance 6: "AB"
// measures 15), line height 10, space 4; other characters measure 0.
#pragma once

#include <memory>
#include <vector>

#include "frontend/flash_shapes.h"
#include "frontend/text.h"

struct WidgetFont {
  std::unique_ptr<FlashScreen> screen = std::make_unique<FlashScreen>();
  std::vector<u8> font;
  std::vector<u8> record = std::vector<u8>(TEXREC_SIZE, 0);

  WidgetFont() {
    const i32 highest = 'B';
    const u32 size = FONT_HEADER_SIZE + GLYPH_SIZE * static_cast<u32>(highest - FONT_FIRST_CODE + 1);
    font.assign(size + 4, 0);  // the record, then the chain's end
    WriteLE32(&font[0], size);
    WriteLE16(&font[FONT_NAME], 1);
    font[FONT_LINE_HEIGHT] = 10;
    font[FONT_SPACE_ADVANCE] = 4;
    WriteLE16(&font[FONT_HIGHEST_CODE], static_cast<u16>(highest));
    Glyph('A', 0, 6, 0, 7);
    Glyph('B', 8, 6, 1, 6);
    WriteLEF32(&record[TEXREC_WIDTH], 1.0f / 64);
    WriteLEF32(&record[TEXREC_HEIGHT], 1.0f / 64);
    screen->header[MOVIE_HDR_FONTS] = reinterpret_cast<uintptr_t>(font.data());
    screen->fontSymbols = {SYM_Arial15};
    screen->textureRecords = record.data();
    screen->textureRecordCount = 1;
    Screen_SetCurrent(screen.get());
    Text_Reset();
    Screen_SelectFont(SYM_Arial15);
  }
  ~WidgetFont() {
    Text_Reset();
    Screen_SetCurrent(nullptr);
  }
  WidgetFont(const WidgetFont&) = delete;
  WidgetFont& operator=(const WidgetFont&) = delete;

 private:
  void Glyph(i32 code, i16 x, i16 width, i8 xOffset, i8 advance) {
    u8* g = &font[FONT_HEADER_SIZE + GLYPH_SIZE * static_cast<u32>(code - FONT_FIRST_CODE)];
    WriteLE16(g, static_cast<u16>(x));
    WriteLE16(g + 4, static_cast<u16>(width));
    WriteLE16(g + 6, 8);
    g[8] = static_cast<u8>(xOffset);
    g[9] = 1;
    g[10] = static_cast<u8>(advance);
  }
};
