// A hand-made in-memory font for the tests, benches and fuzz targets that
// measure or draw text without a compiled movie: font records built from a
// few numbers, and a screen that carries them over one glyph page record
// (texels of 1/64). Header-only, so bench/ and fuzz/ include it too.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "frontend/flash_shapes.h"
#include "frontend/text.h"

// One glyph set by hand: page x, width and height in texels, offsets from
// the pen and the advance.
struct TestFontGlyph {
  i32 code;
  i16 x, width, height;
  i8 xOffset, yOffset;
  u8 advance;
};

struct TestFontDesc {
  u16 name = 1;  // the record's name (index among the movie's fonts)
  i32 highest = 'B';
  u8 lineHeight = 0;
  u8 spaceAdvance = 0;
  // Every code of the range gets this advance (null: none) and, with it,
  // the width and height below; the listed glyphs are written after.
  u8 (*advance)(i32 code) = nullptr;
  i16 width = 0, height = 0;
  std::vector<TestFontGlyph> glyphs;
  bool last = true;  // ends the chain of records
};

inline std::vector<u8> TestFont_Record(const TestFontDesc& desc) {
  const u32 size = FONT_HEADER_SIZE + GLYPH_SIZE * static_cast<u32>(desc.highest - FONT_FIRST_CODE + 1);
  std::vector<u8> r(size + (desc.last ? 4 : 0), 0);  // the chain's end: a zero size
  WriteLE32(&r[0], size);
  WriteLE16(&r[FONT_NAME], desc.name);
  WriteLE16(&r[FONT_PAGE], 0);
  r[FONT_LINE_HEIGHT] = desc.lineHeight;
  r[FONT_SPACE_ADVANCE] = desc.spaceAdvance;
  WriteLE16(&r[FONT_HIGHEST_CODE], static_cast<u16>(desc.highest));
  auto glyph = [&](i32 code) { return &r[FONT_HEADER_SIZE + GLYPH_SIZE * static_cast<u32>(code - FONT_FIRST_CODE)]; };
  if (desc.advance) {
    for (i32 c = FONT_FIRST_CODE; c <= desc.highest; ++c) {
      u8* g = glyph(c);
      WriteLE16(g + 4, static_cast<u16>(desc.width));
      WriteLE16(g + 6, static_cast<u16>(desc.height));
      g[10] = desc.advance(c);
    }
  }
  for (const TestFontGlyph& d : desc.glyphs) {
    if (d.code < FONT_FIRST_CODE || d.code > desc.highest) continue;
    u8* g = glyph(d.code);
    WriteLE16(g, static_cast<u16>(d.x));
    WriteLE16(g + 4, static_cast<u16>(d.width));
    WriteLE16(g + 6, static_cast<u16>(d.height));
    g[8] = static_cast<u8>(d.xOffset);
    g[9] = static_cast<u8>(d.yOffset);
    g[10] = d.advance;
  }
  return r;
}

// A screen whose movie has the given font records (chained in order, the
// last ending the chain) under the given font symbols. It is not made
// current: the user does that (Screen_SetCurrent) when it needs it.
struct TestFontScreen {
  std::unique_ptr<FlashScreen> screen = std::make_unique<FlashScreen>();
  std::vector<u8> fonts;
  std::vector<u8> record = std::vector<u8>(TEXREC_SIZE, 0);

  TestFontScreen(std::vector<u8> records, std::vector<u16> symbols) : fonts(std::move(records)) {
    if (fonts.empty()) fonts.assign(4, 0);  // no fonts: the chain's end alone
    WriteLEF32(&record[TEXREC_WIDTH], 1.0f / 64);
    WriteLEF32(&record[TEXREC_HEIGHT], 1.0f / 64);
    screen->header[MOVIE_HDR_FONTS] = reinterpret_cast<uintptr_t>(fonts.data());
    screen->fontSymbols = std::move(symbols);
    screen->textureRecords = record.data();
    screen->textureRecordCount = 1;
  }
  // Leaves nothing behind that points into this screen: the current screen
  // and the text state's font and glyph page, which a later user would
  // otherwise measure with after they are freed.
  ~TestFontScreen() {
    if (Screen_GetCurrent() == screen.get()) Screen_SetCurrent(nullptr);
    const TextState* t = Text_GetState();
    if (Within(t->font, fonts) || Within(t->page, record)) Text_Reset();
  }
  TestFontScreen(const TestFontScreen&) = delete;
  TestFontScreen& operator=(const TestFontScreen&) = delete;

 private:
  static bool Within(const u8* p, const std::vector<u8>& bytes) {
    const auto at = reinterpret_cast<uintptr_t>(p), first = reinterpret_cast<uintptr_t>(bytes.data());
    return p && at >= first && at < first + bytes.size();
  }
};
