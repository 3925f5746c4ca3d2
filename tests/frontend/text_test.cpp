// Fonts and text layout over a small hand-made font: measuring, layout
// codes, alignment, the bottom of the screen, font fallback and colours.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontend/flash_shapes.h"
#include "frontend/text.h"
#include "test_font.h"

namespace {

// A screen whose movie has the given fonts (by symbol), each with glyphs
// 'A' (advance 7, no overhang trick) and 'B' (x offset 1, width 6, advance
// 6: overhang 2), line height 10, space 4.
struct TextFixture : TestFontScreen {
  FlashDrawList list{};

  explicit TextFixture(const std::vector<u16>& symbols) : TestFontScreen(Records(symbols.size()), symbols) {
    Screen_SetCurrent(screen.get());
    Flash_ResetShapes();
    DrawList_Clear(&list);
    Text_Reset();
    Text_SetDrawList(&list);
  }
  static std::vector<u8> Records(size_t n) {
    std::vector<u8> fonts;
    for (size_t i = 0; i < n; ++i) {
      TestFontDesc desc;
      desc.name = static_cast<u16>(i + 1);
      desc.lineHeight = 10;
      desc.spaceAdvance = 4;
      desc.glyphs = {{'A', 0, 6, 8, 0, 1, 7}, {'B', 8, 6, 8, 1, 1, 6}};
      desc.last = i + 1 == n;
      std::vector<u8> r = TestFont_Record(desc);
      fonts.insert(fonts.end(), r.begin(), r.end());
    }
    return fonts;
  }
  ~TextFixture() {
    Text_SetDrawList(nullptr);
    Screen_SetCurrent(nullptr);
  }
  std::vector<u16> Stream() const {
    std::vector<u16> out(512);
    out.resize(static_cast<size_t>(DrawList_ReadStream(list, out.data(), 512)));
    return out;
  }
  i32 Quads() const { return static_cast<i32>(Stream().size() / 6); }
  // Top-left corner of the n-th glyph quad, in pixels.
  f32 QuadX(size_t n) const { return DrawPools_Vertex(Stream()[6 * n])->x / 32.0f; }
  f32 QuadY(size_t n) const { return DrawPools_Vertex(Stream()[6 * n])->y / 32.0f; }
};

TEST(Text, MeasuringSkipsCodesWithTheirByteAndAddsTheLastGlyphsOverhang) {
  TextFixture f({SYM_Arial15});
  ASSERT_EQ(Screen_SelectFont(SYM_Arial15), 1);
  struct Case {
    const char* text;
    i32 width;
  } cases[] = {
      {"AB", 7 + 6 + 2},        // B's overhang: 2 x 1 + 6 - 6
      {"A", 7 - 1},             // A's: 0 + 6 - 7
      {"A\x05" "BA", 7 + 7 - 1},  // code 5 takes B with it when measured
      {"A\nBB", 6},             // the first line only
      {"A\x01", 6},             // a code cut by the end
      {"", 0},
      {"\x01\x10", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Screen_MeasureText(c.text), c.width) << c.text;
}

TEST(Text, CodeFiveIsOneByteWhenLaidOut) {
  TextFixture f({SYM_Arial15});
  Screen_SelectFont(SYM_Arial15);
  Text_Layout(nullptr, "A\x05" "BA");
  EXPECT_EQ(f.Quads(), 3);
  EXPECT_EQ(f.QuadX(1), 7 + 1);  // B after A, at its x offset
}

TEST(Text, PenCodesMoveSignedAndLinesStepByHeightStyleAndSpacing) {
  TextFixture f({SYM_Arial15});
  Screen_SelectFont(SYM_Arial15);
  Text_SetBox(100, 50, 200, 100);
  Text_SetLineSpacing(3);
  Text_Layout(nullptr, "\x01\xFB" "A\x02\x04" "A\nA");
  ASSERT_EQ(f.Quads(), 3);
  EXPECT_EQ(f.QuadX(0), 95);  // 0xFB: 5 pixels left
  EXPECT_EQ(f.QuadY(0), 51);  // y offset 1
  EXPECT_EQ(f.QuadX(1), 102);
  EXPECT_EQ(f.QuadY(1), 55);
  EXPECT_EQ(f.QuadX(2), 100);  // the pen x is kept only by the line it moved
  EXPECT_EQ(f.QuadY(2), 55 + 10 + 3);
  EXPECT_EQ(Text_GetState()->penY, 4 + 13);  // a following text continues below
}

TEST(Text, AlignmentPlacesEachLineByItsFreeRoomRoundedTowardZero) {
  struct Case {
    u16 alignment;
    i32 boxWidth;
    f32 x;
  } cases[] = {
      {SYM_JustifyLeft, 12, 40},
      {SYM_JustifyRight, 30, 40 + 15},
      {SYM_JustifyCenter, 30, 40 + 7},   // room 15
      {SYM_JustifyCenter, 12, 40 - 1},   // room -3
  };
  for (const Case& c : cases) {
    TextFixture f({SYM_Arial15});
    Screen_SelectFont(SYM_Arial15);
    Text_SetBox(40, 0, c.boxWidth, 20);
    Text_SetPen(5, 0);  // used by left alignment only
    Text_SetAlignment(c.alignment);
    Text_Layout(nullptr, "AB");
    ASSERT_EQ(f.Quads(), 2);
    EXPECT_EQ(f.QuadX(0), c.x + (c.alignment == SYM_JustifyLeft ? 5 : 0)) << c.alignment << " " << c.boxWidth;
  }
}

TEST(Text, LayoutStopsAtTheFirstLineFeedPastTheBottom) {
  TextFixture f({SYM_Arial15});
  Screen_SelectFont(SYM_Arial15);
  Text_SetBox(0, 470, 100, 10);
  Text_Layout(nullptr, "A\nA\nA\nA");
  EXPECT_EQ(f.Quads(), 2);  // lines at 470 and 480; the next would start at 490
}

TEST(Text, AMissingFontFallsBackToArial15AndWithoutItNothingIsDrawn) {
  {
    TextFixture f({SYM_AGBoldCn10, SYM_Arial15});
    EXPECT_EQ(Screen_SelectFont(SYM_Arial10), 1);
    i32 space = 0, height = 0, extra = -9;
    EXPECT_EQ(Screen_GetFontMetrics(&space, &height, &extra), SYM_Arial15);
    EXPECT_EQ(space, 4);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(Text_SelectFontByIndex(1), 1);
    EXPECT_EQ(Screen_GetFontMetrics(nullptr, nullptr, nullptr), SYM_AGBoldCn10);
    EXPECT_EQ(Text_SelectFontByIndex(3), 0);
  }
  {
    TextFixture f({SYM_AGBoldCn10});
    EXPECT_EQ(Screen_SelectFont(SYM_Arial12), 0);
    i32 space = -7;
    EXPECT_EQ(Screen_GetFontMetrics(&space, nullptr, nullptr), 0);
    EXPECT_EQ(space, -7);  // untouched
    Text_Layout(nullptr, "AB\nAB");
    EXPECT_EQ(f.Quads(), 0);
  }
}

TEST(Text, StyleRecordsShiftTheLineStep) {
  TextFixture f({SYM_Arial13});
  Screen_SelectFont(SYM_Arial13);
  Text_SetLineSpacing(1);
  i32 extra = 0;
  Screen_GetFontMetrics(nullptr, nullptr, &extra);
  EXPECT_EQ(extra, 1 - 2);
  Text_SetBox(0, 0, 100, 100);
  Text_Layout(nullptr, "A\nA");
  EXPECT_EQ(f.QuadY(1) - f.QuadY(0), 10 + 1 - 2);
}

TEST(Text, ColoursTakeTheStateAlphaAndTheLayoutCodes) {
  TextFixture f({SYM_Arial15});
  Screen_SelectFont(SYM_Arial15);
  Text_SetAlpha(128);
  Text_SetColor(255, 255, 255, 255);
  EXPECT_EQ(Text_GetState()->color[3], 127);
  Text_SetAlpha(255);
  Text_Layout(nullptr, "A\x03\x05" "A\x0C\x11\x0D\x22\x0E\x33\x04\x44" "A\x03\xC8" "A");
  ASSERT_EQ(f.Quads(), 4);
  auto color = [&](size_t n) { return DrawPools_Vertex(f.Stream()[6 * n])->color; };
  EXPECT_EQ(color(0), Draw_PackColor(255, 255, 255, 127));
  EXPECT_EQ(color(1), Draw_PackColor(255, 64, 44, 254));  // palette 5 at state alpha 255
  EXPECT_EQ(color(2), Draw_PackColor(0x11, 0x22, 0x33, 0x44));
  EXPECT_EQ(color(3), Draw_PackColor(0, 0, 0, 0));  // past the palette: its empty entry
}

TEST(Text, GlyphTextureCoordinatesAddATwentiethOfATexel) {
  TextFixture f({SYM_Arial15});
  Screen_SelectFont(SYM_Arial15);
  Text_Layout(nullptr, "B");
  ASSERT_EQ(f.Quads(), 1);
  const std::vector<u16> s = f.Stream();
  const DrawVertex* topLeft = DrawPools_Vertex(s[0]);
  const DrawVertex* bottomRight = DrawPools_Vertex(s[2]);
  EXPECT_EQ(topLeft->u, 8 * 32768 / 64);
  EXPECT_EQ(bottomRight->u, static_cast<u16>(Flash_RoundNearest((8 + 6 + 0.05f) / 64 * 32768)));
  EXPECT_EQ(bottomRight->v, static_cast<u16>(Flash_RoundNearest((8 + 0.05f) / 64 * 32768)));
}

TEST(Text, SubmittedTransformsSnapNearUnitScalesAndWholePixels) {
  FlashMatrix m{{1.04f, 0, 0, 0, 0.951f, 0, 10.7f, 20.2f, 1}};
  Text_SnapMatrix(&m);
  EXPECT_EQ(m.m[0], 1.0f);
  EXPECT_EQ(m.m[4], 1.0f);
  EXPECT_EQ(m.m[6], 10.0f);
  EXPECT_EQ(m.m[7], 21.0f);
  FlashMatrix n{{1.05f, 0, 0, 0, 0.95f, 0, -0.5f, -1.5f, 1}};
  Text_SnapMatrix(&n);
  EXPECT_EQ(n.m[0], 1.05f);
  EXPECT_EQ(n.m[4], 0.95f);
  EXPECT_EQ(n.m[6], -1.0f);
  EXPECT_EQ(n.m[7], -1.0f);
}

}  // namespace
