#pragma once
// Bitmap fonts and text layout: the one text state, glyph lookup, measuring
// and laying a text out into a draw list. Texts may carry two-byte layout
// codes (below 15) that move the pen and change colour, alpha or font.
#include "frontend/drawlist.h"
#include "frontend/movie.h"

// Layout codes.
enum : u8 {
  TEXT_CODE_END = 0,
  TEXT_CODE_MOVE_X = 1,
  TEXT_CODE_MOVE_Y = 2,
  TEXT_CODE_PALETTE = 3,
  TEXT_CODE_ALPHA = 4,
  TEXT_CODE_LINE_FEED = 10,
  TEXT_CODE_FONT = 11,
  TEXT_CODE_RED = 12,
  TEXT_CODE_GREEN = 13,
  TEXT_CODE_BLUE = 14,
  TEXT_FIRST_CHARACTER = 15,
};

// Layout stops once a line starts at this y or below.
inline constexpr i32 TEXT_LAST_LINE_Y = 481;

// One glyph as the text state sees it (the space and empty glyphs have no
// image).
struct TextGlyph {
  i32 x, y, width, height;
  i32 xOffset, yOffset, advance;
};

// The text state; reset from its defaults before each text.
struct TextState {
  i32 top, left, bottom, right;
  u16 alignment;
  i32 alpha;
  i32 penX, penY;
  u8 color[4];
  const u8* font;    // the current FlashFont record, null none
  u16 fontSymbol;
  const char* pending;
  i32 lineSpacing;
  const u8* page;    // the glyph page's TextureRecord, null none
  f32 texelU, texelV;   // the page's texel size
  KitTexture* texture;  // the page's texture
  i32 firstLineOffset;  // of the font's style record
  i32 extraSpacing;
  FlashDrawList* list;  // receives the glyphs
};
TextState* Text_GetState();

void Text_Reset();
void Text_SetBox(i32 x, i32 y, i32 width, i32 height);
u16 Text_SetAlignment(u16 alignment);
void Text_SetLineSpacing(i32 pixels);
void Text_SetPen(i32 x, i32 y);
void Text_SetColor(i32 red, i32 green, i32 blue, i32 alpha);
void Text_SetPaletteColor(i32 index);
void Text_SetAlpha(i32 alpha);
// The glyph list a layout writes to (Text_Layout).
void Text_SetDrawList(FlashDrawList* list);

// Fonts of the current screen.
i32 Screen_SelectFont(u16 fontSymbol);
i32 Text_SelectFontByIndex(i32 index);
const u8* Text_FindFont(u16 fontSymbol);
// The number of fonts of the screen's movie.
i32 Text_FontCount(const FlashScreen* screen);
u16 Screen_GetFontMetrics(i32* spaceAdvance, i32* lineHeight, i32* extra);
TextGlyph Text_GetGlyph(i32 character);
i32 Screen_GetCharAdvance(i32 character);
i32 Screen_MeasureText(const char* text);

void Text_SetPendingText(const char* text);
void Text_Flush();
// The walk starts by returning the last walk's Text_Flush lists to the
// pools; a screen set-up forgets them (the pools are emptied with it).
void Text_ReleaseScratch();
void Text_ForgetScratch();
// A free list of that pool for a picture drawn in the walk, played with
// the walk's record and released with the texts' lists; null (with one
// warning a screen) when the pool is used up.
FlashDrawList* Text_TakeScratchList();
void Text_DrawInto(i32 layOut, const FlashDrawState& state, FlashDrawList* list);
// Lays a text out into the current glyph list (screen null: the current).
void Text_Layout(FlashScreen* screen, const char* text);

// The transform a text list is submitted with: scales within 0.95-1.05
// become 1, x is floored and y floored after adding 1.
void Text_SnapMatrix(FlashMatrix* m);
// Layouts run since the program started (for checks that a text is laid out
// again only when it changed).
u32 Text_LayoutCount();
