// The movie compiler's fonts: a face of fonts-dejavu-core rasterised into
// one glyph page (white, coverage as alpha, a one-texel gutter between
// glyphs), with the meter bars when the face asks for them, and the
// metrics of its FlashFont record. The build turns off
// floating-point contraction, so every compiler gives the same pages.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "moviebuild/moviefonts.h"

namespace {

// Builds the glyph page and metrics of one font face in two passes. The first rasterises each
// character into a cell of its own and fills in its metrics, with meter bars written over their
// codes if the face wants them. The second lays the cells out in rows on a page of fixed width,
// picks the height from the rows used, and copies the coverage into the alpha bytes. Cells and
// glyph records share one index, the code less FONT_FIRST_CODE.
constexpr u32 kPageWidth = 256;
constexpr int kGutter = 1;

// The smallest power of two not below v: 60 gives 64, 64 stays 64, and 0 gives 1.
u32 PowerOfTwo(u32 v) {
  u32 p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

std::string MovieBuild_FontDir() { return "/usr/share/fonts/truetype/dejavu"; }

bool MovieBuild_RasteriseFont(const MovieFontFace& face, const std::string& fontDir, MovieFontImage* out,
                              std::string* error) {
  const std::string path = fontDir + "/" + face.face + ".ttf";
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (ttf.empty()) {
    *error = "cannot read " + path + " (fonts-dejavu-core)";
    return false;
  }
  // stb_truetype keeps pointing into the file's bytes, so ttf must stay alive and unchanged while
  // info is in use.
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    *error = path + " is not a font";
    return false;
  }
  const float sy = stbtt_ScaleForPixelHeight(&info, static_cast<float>(face.pixels));
  // The face's scale stretches widths and advances only; heights keep the pixel size.
  const float sx = sy * static_cast<float>(face.scale);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const int baseline = static_cast<int>(std::lround(static_cast<double>(ascent) * sy));
  *out = MovieFontImage{};
  out->lineHeight = static_cast<int>(std::lround(static_cast<double>(ascent - descent + gap) * sy));
  int advance = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&info, ' ', &advance, &lsb);
  out->spaceAdvance = static_cast<int>(std::lround(static_cast<double>(advance) * sx));

  // Rasterise every glyph, then pack them in rows.
  struct Cell {
    int width = 0, height = 0;
    std::vector<unsigned char> coverage;
  };
  std::vector<Cell> cells(MOVIE_FONT_GLYPHS);
  for (int code = FONT_FIRST_CODE; code <= FONT_LAST_CODE; ++code) {
    MovieFontGlyph& g = out->glyphs[code - FONT_FIRST_CODE];
    // Such a code keeps an empty cell and gets no advance, and the packing passes over it.
    if ((code >= 127 && code <= 159) || stbtt_FindGlyphIndex(&info, code) == 0) continue;  // empty
    stbtt_GetCodepointHMetrics(&info, code, &advance, &lsb);
    g.advance = static_cast<int>(std::lround(static_cast<double>(advance) * sx));
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&info, code, sx, sy, &x0, &y0, &x1, &y1);
    Cell& c = cells[static_cast<size_t>(code - FONT_FIRST_CODE)];
    c.width = x1 - x0;
    c.height = y1 - y0;
    // A character with no picture, such as a space, keeps the advance set above but takes no room
    // on the page.
    if (c.width <= 0 || c.height <= 0) {
      c.width = c.height = 0;
      continue;
    }
    c.coverage.assign(static_cast<size_t>(c.width * c.height), 0);
    stbtt_MakeCodepointBitmap(&info, c.coverage.data(), c.width, c.height, c.width, sx, sy, code);
    g.width = c.width;
    g.height = c.height;
    g.xOffset = x0;
    // y0 counts from the baseline and is negative above it; the record counts from the top of the
    // line. With the baseline at 15 and y0 at -12, the offset is 3.
    g.yOffset = baseline + y0;
    if (g.advance > 127 || g.xOffset < -128 || g.xOffset > 127 || g.yOffset < -128 || g.yOffset > 127) {
      *error = face.face + " at " + std::to_string(face.pixels) + " pixels has glyphs past the record's byte fields";
      return false;
    }
  }
  if (face.meters) {
    // The meter bars: solid, as wide as a quarter of the line height.
    const int width = std::max(2, out->lineHeight / 4);
    for (int k = 0; k < MOVIE_METER_BARS; ++k) {
      const int code = MOVIE_METER_FIRST_CODE + k;
      // Bars rise in even steps up to the baseline: were there 4 bars and a baseline of 20, they
      // would be 5, 10, 15 and 20 high. The next line keeps a tiny font's bar from vanishing.
      const long full = std::lround(static_cast<double>(baseline) * (k + 1) / MOVIE_METER_BARS);
      const int height = std::max(1, static_cast<int>(full));
      Cell& c = cells[static_cast<size_t>(code - FONT_FIRST_CODE)];
      c.width = width;
      c.height = height;
      c.coverage.assign(static_cast<size_t>(width * height), 255);
      MovieFontGlyph& g = out->glyphs[code - FONT_FIRST_CODE];
      g.width = width;
      g.height = height;
      g.xOffset = 0;
      g.yOffset = baseline - height;
      g.advance = width + 1;
    }
  }
  int x = kGutter, y = kGutter, rowHeight = 0;
  for (int k = 0; k < MOVIE_FONT_GLYPHS; ++k) {
    const Cell& c = cells[static_cast<size_t>(k)];
    if (c.width == 0) continue;
    // The right-hand gutter counts too: at x 235 a glyph 20 wide ends exactly at 256 and fits,
    // while at 236 it opens a new row below the tallest glyph of this one.
    if (x + c.width + kGutter > static_cast<int>(kPageWidth)) {
      x = kGutter;
      y += rowHeight + kGutter;
      rowHeight = 0;
    }
    out->glyphs[k].x = x;
    out->glyphs[k].y = y;
    x += c.width + kGutter;
    rowHeight = std::max(rowHeight, c.height);
  }
  TexImage& page = out->page;
  page.width = kPageWidth;
  page.height = PowerOfTwo(static_cast<u32>(y + rowHeight + kGutter));
  page.rgba.assign(size_t{page.width} * page.height * 4, 255);
  // Clears just the alpha bytes, so texels outside the glyphs stay white but transparent.
  for (size_t i = 3; i < page.rgba.size(); i += 4) page.rgba[i] = 0;
  for (int k = 0; k < MOVIE_FONT_GLYPHS; ++k) {
    const Cell& c = cells[static_cast<size_t>(k)];
    const MovieFontGlyph& g = out->glyphs[k];
    // Writes one alpha byte per texel: for a glyph at 1,1 the first is byte (256 + 1) * 4 + 3 =
    // 1031. Empty cells have no rows, so their unset position does not matter.
    for (int row = 0; row < c.height; ++row)
      for (int col = 0; col < c.width; ++col)
        page.rgba[(static_cast<size_t>(g.y + row) * page.width + static_cast<size_t>(g.x + col)) * 4 + 3] =
            c.coverage[static_cast<size_t>(row * c.width + col)];
  }
  return true;
}
