// Bitmap fonts and text layout: the text state, glyph lookup in the movie's
// FlashFont records, measuring, and laying texts out into draw lists with
// their two-byte layout codes.
#include "frontend/dmv_host.h"
#include "frontend/text.h"

#include <cmath>

#include "platform/sys.h"

namespace {

TextState sText;
u32 sLayouts = 0;

// The scratch lists of Text_Flush: they are played with the walk's
// recording, so they live until the next walk releases them.
constexpr i32 kScratchLists = 32;
struct ScratchLists {
  FlashDrawList lists[kScratchLists];
  ScratchLists() {
    for (FlashDrawList& l : lists) DrawList_Clear(&l);
  }
};
ScratchLists sScratch;
// One bit of the screen's poolWarnings, so the warning comes once for as long as the bit stays
// set.
constexpr u8 kScratchWarning = 0x08;

// Colours of code 3 (red, green, blue, alpha).
constexpr u8 kPalette[16][4] = {
    {0, 0, 0, 0},       {242, 242, 242, 255}, {209, 209, 209, 255}, {138, 138, 138, 255},
    {40, 40, 40, 255},  {255, 64, 44, 255},   {0, 200, 0, 255},     {44, 150, 255, 255},
    {0, 32, 150, 255},  {255, 217, 91, 255},  {212, 174, 91, 255},  {223, 166, 14, 255},
    {200, 100, 0, 255}, {0, 0, 0, 0},         {0, 0, 0, 0},         {0, 0, 0, 0},
};

// Font style records: {font symbol, first-line offset, extra line spacing}.
struct FontStyle {
  u16 symbol;
  i32 firstLine;
  i32 extra;
};
constexpr FontStyle kFontStyles[] = {{SYM_Arial12, 0, -1}, {SYM_Arial13, 0, -2}};

// The font records of the screen's movie, in chain order.
const u8* FontAt(const FlashScreen* s, i32 index) {
  // Each record starts with its size in bytes, which leads to the next one; a size of 0 ends the
  // chain. An index at or past the end gives null.
  if (!s || index < 0 || !s->header[MOVIE_HDR_FONTS]) return nullptr;
  const u8* f = reinterpret_cast<const u8*>(s->header[MOVIE_HDR_FONTS]);
  for (i32 i = 0; i < index; ++i) {
    const u32 size = ReadLE32(f);
    if (size == 0) return nullptr;
    f += size;
  }
  return ReadLE32(f) ? f : nullptr;
}

void UseFont(const FlashScreen* s, const u8* font, u16 symbol) {
  sText.font = font;
  sText.fontSymbol = symbol;
  // Cleared first, so a font whose page number is outside the movie's table ends with no texture
  // rather than the previous font's.
  sText.page = nullptr;
  sText.texelU = sText.texelV = 0.0f;
  sText.texture = nullptr;
  const i32 page = static_cast<i16>(ReadLE16(font + FONT_PAGE));
  if (s->textureRecords && page >= 0 && page < s->textureRecordCount) {
    sText.page = s->textureRecords + TEXREC_SIZE * static_cast<u32>(page);
    // These two fields serve as the size of one pixel in texture coordinates, not as pixel counts:
    // DrawGlyph multiplies glyph positions by them.
    sText.texelU = ReadLEF32(sText.page + TEXREC_WIDTH);
    sText.texelV = ReadLEF32(sText.page + TEXREC_HEIGHT);
    sText.texture = DMV_MaterialTexture(s->materials, static_cast<i16>(ReadLE16(sText.page + TEXREC_PAGE)),
                                        static_cast<i16>(ReadLE16(sText.page + TEXREC_INDEX)));
  }
  sText.firstLineOffset = 0;
  sText.extraSpacing = 0;
  for (const FontStyle& st : kFontStyles)
    if (st.symbol == symbol) {
      sText.firstLineOffset = st.firstLine;
      sText.extraSpacing = st.extra;
    }
}

u32 PackedColor() { return Draw_PackColor(sText.color[0], sText.color[1], sText.color[2], sText.color[3]); }

// One glyph at the pen (x, y): a textured quad in the text colour.
void DrawGlyph(const TextGlyph& g, i32 x, i32 y) {
  if (g.width == 0 || !sText.list) return;
  const f32 du = sText.texelU, dv = sText.texelV;
  KitTexture* texture = sText.texture;
  const f32 u0 = static_cast<f32>(g.x) * du, v0 = static_cast<f32>(g.y) * dv;
  // The right and bottom edges reach 0.05 pixel further: a glyph at x = 10, 8 wide, ends at 18.05
  // * du.
  const f32 u1 = (static_cast<f32>(g.x + g.width) + 0.05f) * du;
  const f32 v1 = (static_cast<f32>(g.y + g.height) + 0.05f) * dv;
  const FlashPoint corners[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  // Resets the shared polygon builder, so no text may be laid out while another outline is being
  // built.
  Poly_Begin();
  Poly_SetColor(PackedColor());
  Poly_SetTexture(texture);
  Poly_SetTextureCorners(nullptr, corners);
  Poly_AddRect(static_cast<f32>(x + g.xOffset), static_cast<f32>(y + g.yOffset), static_cast<f32>(g.width),
               static_cast<f32>(g.height), sText.list);
}

}  // namespace

TextState* Text_GetState() { return &sText; }

void Text_Reset() {
  sText = TextState{};
  sText.top = 480;
  sText.left = 0;
  sText.bottom = 0;
  sText.right = 640;
  sText.alignment = SYM_JustifyLeft;
  sText.alpha = 255;
  for (u8& c : sText.color) c = 255;
}

void Text_SetBox(i32 x, i32 y, i32 width, i32 height) {
  sText.top = y;
  sText.left = x;
  sText.bottom = y + height;
  sText.right = x + width;
  // The pen is relative to the box and starts again here, so Text_SetPen has to come after this
  // call.
  sText.penX = 0;
  sText.penY = 0;
}

u16 Text_SetAlignment(u16 alignment) {
  const u16 old = sText.alignment;
  sText.alignment = alignment;
  return old;
}

void Text_SetLineSpacing(i32 pixels) { sText.lineSpacing = pixels; }

void Text_SetPen(i32 x, i32 y) {
  sText.penX = x;
  sText.penY = y;
}

void Text_SetColor(i32 red, i32 green, i32 blue, i32 alpha) {
  sText.color[0] = static_cast<u8>(red);
  sText.color[1] = static_cast<u8>(green);
  sText.color[2] = static_cast<u8>(blue);
  // The overall alpha is applied now, over 256: 255 with 255 gives 254. Text_SetAlpha therefore
  // affects only colours set after it.
  sText.color[3] = static_cast<u8>(alpha * sText.alpha / 256);
}

void Text_SetPaletteColor(i32 index) {
  // Indices past the palette take its empty entry.
  const u8* c = kPalette[index >= 0 && index < 16 ? index : 0];
  Text_SetColor(c[0], c[1], c[2], c[3]);
}

void Text_SetAlpha(i32 alpha) { sText.alpha = alpha; }

void Text_SetDrawList(FlashDrawList* list) { sText.list = list; }

i32 Text_FontCount(const FlashScreen* screen) {
  i32 n = 0;
  while (FontAt(screen, n)) ++n;
  return n;
}

const u8* Text_FindFont(u16 fontSymbol) {
  const FlashScreen* s = Screen_GetCurrent();
  if (!s) return nullptr;
  // fontSymbols runs parallel to the record chain: a symbol's position is its font's index.
  for (size_t i = 0; i < s->fontSymbols.size(); ++i)
    if (s->fontSymbols[i] == fontSymbol) return FontAt(s, static_cast<i32>(i));
  return nullptr;
}

i32 Screen_SelectFont(u16 fontSymbol) {
  const FlashScreen* s = Screen_GetCurrent();
  u16 symbol = fontSymbol;
  const u8* font = Text_FindFont(symbol);
  if (!font) {
    // Arial15 stands in for a font the movie lacks. With neither, the font is cleared, and lookups
    // give empty glyphs until another is selected.
    symbol = SYM_Arial15;
    font = Text_FindFont(symbol);
  }
  if (!font) {
    sText.font = nullptr;
    sText.fontSymbol = 0;
    sText.page = nullptr;
    sText.texture = nullptr;
    return 0;
  }
  UseFont(s, font, symbol);
  return 1;
}

// Counts from 1, as an argument byte of 0 would end the text in Text_Layout. An unknown index
// returns 0 and keeps the current font, with no fallback as in Screen_SelectFont.
i32 Text_SelectFontByIndex(i32 index) {
  const FlashScreen* s = Screen_GetCurrent();
  const u8* font = index >= 1 ? FontAt(s, index - 1) : nullptr;
  if (!font) return 0;
  const u32 i = static_cast<u32>(index - 1);
  UseFont(s, font, i < s->fontSymbols.size() ? s->fontSymbols[i] : 0);
  return 1;
}

// Without a font it returns 0 and leaves the outputs unwritten. The extra value joins the caller's
// line spacing with the font style's own.
u16 Screen_GetFontMetrics(i32* spaceAdvance, i32* lineHeight, i32* extra) {
  if (!sText.font) return 0;
  if (spaceAdvance) *spaceAdvance = sText.font[FONT_SPACE_ADVANCE];
  if (lineHeight) *lineHeight = static_cast<i8>(sText.font[FONT_LINE_HEIGHT]);
  if (extra) *extra = sText.lineSpacing + sText.extraSpacing;
  return sText.fontSymbol;
}

TextGlyph Text_GetGlyph(i32 character) {
  TextGlyph g{};
  if (!sText.font) return g;
  // Keeps the low byte, so a signed char such as -23 is looked up as 233.
  const i32 c = character & 0xFF;
  if (c == ' ') {
    g.advance = sText.font[FONT_SPACE_ADVANCE];
    return g;
  }
  const i32 highest = static_cast<i16>(ReadLE16(sText.font + FONT_HIGHEST_CODE));
  // Codes outside the font get an all-zero glyph: nothing is drawn and the pen doesn't move.
  if (c < FONT_FIRST_CODE || c > highest) return g;
  const u8* r = sText.font + FONT_HEADER_SIZE + GLYPH_SIZE * static_cast<u32>(c - FONT_FIRST_CODE);
  g.x = static_cast<i16>(ReadLE16(r));
  g.y = static_cast<i16>(ReadLE16(r + 2));
  g.width = static_cast<i16>(ReadLE16(r + 4));
  g.height = static_cast<i16>(ReadLE16(r + 6));
  g.xOffset = static_cast<i8>(r[8]);
  g.yOffset = static_cast<i8>(r[9]);
  g.advance = static_cast<i8>(r[10]);
  return g;
}

i32 Screen_GetCharAdvance(i32 character) { return Text_GetGlyph(character).advance; }

// Measures one line, up to the line feed, in the currently selected font; a font code within the
// text isn't followed.
i32 Screen_MeasureText(const char* text) {
  if (!text) return 0;
  const u8* p = reinterpret_cast<const u8*>(text);
  i32 width = 0;
  TextGlyph last{};
  while (*p && *p != TEXT_CODE_LINE_FEED) {
    if (*p < TEXT_FIRST_CHARACTER) {
      if (!p[1]) break;  // a code cut by the end of the text
      p += 2;
      continue;
    }
    last = Text_GetGlyph(*p++);
    width += last.advance;
  }
  // The last glyph counts by its drawn width plus twice its offset instead of its advance: a total
  // of 30 with last advance 10, offset 1 and width 7 becomes 30 + 2 + 7 - 10 = 29.
  if (width >= 1) width += 2 * last.xOffset + last.width - last.advance;
  return width;
}

// Only the pointer is kept here, so the text must stay valid until Text_Flush or Text_DrawInto has
// used it.
void Text_SetPendingText(const char* text) { sText.pending = text; }

// Colour and font codes change sText itself, so they stay in force for the next text too.
void Text_Layout(FlashScreen*, const char* text) {
  if (!text || !*text) return;
  ++sLayouts;
  const u8* p = reinterpret_cast<const u8*>(text);
  i32 y = sText.top + sText.penY + sText.firstLineOffset;
  bool lineStart = true;
  i32 x = 0;
  while (*p) {
    if (lineStart) {
      lineStart = false;
      if (sText.alignment == SYM_JustifyRight || sText.alignment == SYM_JustifyCenter) {
        // In a box 100 wide from x = 20, a line of 60 leaves a room of 40: right alignment starts
        // at 60, centred at 40. The pen's x counts only for left alignment.
        const i32 room = sText.right - sText.left - Screen_MeasureText(reinterpret_cast<const char*>(p));
        x = sText.left + (sText.alignment == SYM_JustifyRight ? room : room / 2);
      } else {
        x = sText.left + sText.penX;
      }
    }
    const u8 c = *p++;
    if (c >= TEXT_FIRST_CHARACTER) {
      const TextGlyph g = Text_GetGlyph(c);
      DrawGlyph(g, x, y);
      x += g.advance;
      continue;
    }
    if (c == TEXT_CODE_LINE_FEED) {
      y += sText.extraSpacing + (sText.font ? static_cast<i8>(sText.font[FONT_LINE_HEIGHT]) : 0) + sText.lineSpacing;
      // The rest of the text is dropped once a line would start at or below this limit.
      if (y >= TEXT_LAST_LINE_Y) break;
      lineStart = true;
      continue;
    }
    if (c == 5 || c == 8 || c == 9) continue;
    // Two-byte codes; one cut by the end of the text ends it.
    const u8 arg = *p;
    if (!arg) break;
    ++p;
    switch (c) {
      // The argument is signed: 0xFE moves 2 pixels back.
      case TEXT_CODE_MOVE_X: x += static_cast<i8>(arg); break;
      case TEXT_CODE_MOVE_Y: y += static_cast<i8>(arg); break;
      case TEXT_CODE_PALETTE: Text_SetPaletteColor(arg); break;
      // Stores the alpha as given, while a palette colour goes through Text_SetColor and is scaled
      // by the overall alpha.
      case TEXT_CODE_ALPHA: sText.color[3] = arg; break;
      case TEXT_CODE_FONT: Text_SelectFontByIndex(arg); break;
      case TEXT_CODE_RED: sText.color[0] = arg; break;
      case TEXT_CODE_GREEN: sText.color[1] = arg; break;
      case TEXT_CODE_BLUE: sText.color[2] = arg; break;
      default: break;  // 6, 7
    }
  }
  // Takes off what the start of the layout added, so the next text in the same box goes on at this
  // y. The pen's x isn't moved.
  sText.penY = y - (sText.firstLineOffset + sText.top);
}

// Puts text on whole pixels at its own size. Scales between 0.95 and 1.05 become 1; x is rounded
// down (10.7 gives 10), and y goes to the whole pixel after its floor (20.0 and 20.3 both give
// 21).
void Text_SnapMatrix(FlashMatrix* m) {
  f32* v = m->m;
  if (v[0] > 0.95f && v[0] < 1.05f) v[0] = 1.0f;
  if (v[4] > 0.95f && v[4] < 1.05f) v[4] = 1.0f;
  v[6] = std::floor(v[6]);
  v[7] = std::floor(v[7] + 1.0f);
}

FlashDrawList* Text_TakeScratchList() {
  // Nothing marks a list as taken: it counts as free until something is appended, so fill it
  // before taking another.
  for (FlashDrawList& l : sScratch.lists)
    if (l.first == kDrawEntryNone && !l.broken) return &l;
  FlashScreen* s = Screen_GetCurrent();
  if (s && !(s->poolWarnings & kScratchWarning)) {
    s->poolWarnings |= kScratchWarning;
    Sys_Warnf("movie: the scratch list pool (%d) is full; a text or picture is not drawn\n", kScratchLists);
  }
  return nullptr;
}

void Text_Flush() {
  if (!sText.pending) return;
  FlashDrawList* scratch = Text_TakeScratchList();
  if (!scratch) {
    // With no free list the text is dropped, not kept for a later flush.
    sText.pending = nullptr;
    return;
  }
  FlashDrawList* keep = sText.list;
  sText.list = scratch;
  Text_Layout(nullptr, sText.pending);
  sText.list = keep;
  FlashMatrix identity;
  Flash_MatrixIdentity(&identity);
  const f32 mul[4] = {1, 1, 1, 1}, add[4] = {0, 0, 0, 0};
  DrawList_Submit(scratch, identity, mul, add);
  // A list that stayed empty is free again at once.
  if (scratch->first == kDrawEntryNone) DrawList_Clear(scratch);
  sText.pending = nullptr;
}

void Text_ReleaseScratch() {
  for (FlashDrawList& l : sScratch.lists) DrawList_Free(&l);
}

void Text_ForgetScratch() {
  for (FlashDrawList& l : sScratch.lists) DrawList_Clear(&l);
}

void Text_DrawInto(i32 layOut, const FlashDrawState& state, FlashDrawList* list) {
  // When layOut is 0 the list is submitted with what it already holds. The pending text is cleared
  // either way.
  if (layOut && sText.pending) {
    FlashDrawList* keep = sText.list;
    sText.list = list;
    Text_Layout(nullptr, sText.pending);
    sText.list = keep;
  }
  FlashMatrix m = state.matrix;
  Text_SnapMatrix(&m);
  const f32 add[4] = {0, 0, 0, 0};
  DrawList_Submit(list, m, state.mul, add);
  sText.pending = nullptr;
}

u32 Text_LayoutCount() { return sLayouts; }
