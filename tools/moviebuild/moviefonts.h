// The movie compiler's fonts: a DejaVu face rasterised into a glyph page
// and the metrics of its FlashFont record.
#pragma once

#include <string>

#include "moviebuild/moviesource.h"
#include "texbuild/texbuild.h"

inline constexpr int MOVIE_FONT_GLYPHS = FONT_LAST_CODE - FONT_FIRST_CODE + 1;  // codes 33-255
// The list font's meter: 24 bars standing on the baseline, code 129 one
// 24th of the full height (the ascent) through code 152 the full height.
inline constexpr int MOVIE_METER_FIRST_CODE = 129;
inline constexpr int MOVIE_METER_BARS = 24;

struct MovieFontGlyph {
  int x = 0, y = 0, width = 0, height = 0;  // texels on the page
  int xOffset = 0, yOffset = 0;             // from the pen (line top)
  int advance = 0;
};
struct MovieFontImage {
  TexImage page;  // white, coverage as alpha
  int lineHeight = 0;
  int spaceAdvance = 0;
  MovieFontGlyph glyphs[MOVIE_FONT_GLYPHS];
};

// The folder of the DejaVu faces (fonts-dejavu-core).
std::string MovieBuild_FontDir();
// false with *error when the face cannot be read or its glyphs do not fit
// the record's byte fields.
bool MovieBuild_RasteriseFont(const MovieFontFace& face, const std::string& fontDir, MovieFontImage* out,
                              std::string* error);
