/*
 * Turns a line-based recipe text into pictures and packs them as texture files or kit objects. The
 * parser paints each recipe's layers in order onto an RGBA picture of 4 bytes a pixel, and the
 * builders start from that finished picture. The kvq formats go through the block encoder, which
 * shares codebooks between 4 x 4 blocks; the others are stored directly or through a median-cut
 * palette. The DDS builders work on plain bytes, while the dictionary, native texture and plugin
 * chunk builders make kit textures and so bring up the engine and its texture plugin first. Random
 * picks come from a generator with explicit state, so a recipe gives the same picks on each run.
 */
#include "texbuild/texbuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/kit/kit_objects.h"
#include "render/texture.h"

namespace {

// ---------------------------------------------------------------------------
// Recipes
// ---------------------------------------------------------------------------

bool Fail(std::string* error, int line, const std::string& what) {
  // The line is the parser's count, which starts at 1 and includes blank and comment lines. A null
  // error drops the text, and the constant false lets callers report and leave in one statement.
  if (error) *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

// Base 0 lets a word be decimal, hex or octal: "16", "0x10" and "020" all give 16. The whole word
// must be used up, so "12px" is refused and the output stays as it was. The empty word needs its
// own test, since strtoll would stop at its terminator and pass it as 0.
bool Int(const std::string& s, i64* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 0);
  if (*end) return false;
  *out = v;
  return true;
}

// Takes four words from index at on; words after them are left to the caller's own count check. On
// failure the output may be partly written: "10 20 300 255" stores 10 and 20 before the 300 is
// refused, so callers must not use it then.
bool Colour(const std::vector<std::string>& w, size_t at, u8 out[4]) {
  if (w.size() < at + 4) return false;
  for (int i = 0; i < 4; ++i) {
    i64 v;
    if (!Int(w[at + i], &v) || v < 0 || v > 255) return false;
    out[i] = static_cast<u8>(v);
  }
  return true;
}

// The one place where the drawing layers are clipped, so shapes may hang over the edges or lie
// outside. The colour replaces the pixel with its alpha and nothing is blended: text of alpha 160
// over an opaque badge leaves pixels of alpha 160.
void Put(TexImage* im, i64 x, i64 y, const u8 c[4]) {
  if (x < 0 || y < 0 || x >= im->width || y >= im->height) return;
  // In a picture 128 wide, pixel (3, 2) starts at byte (2 * 128 + 3) * 4 = 1036.
  std::memcpy(&im->rgba[(static_cast<size_t>(y) * im->width + static_cast<size_t>(x)) * 4], c, 4);
}

// A 5 x 7 font in 8 x 8 cells: rows of 5 bits, the leftmost pixel highest.
constexpr char kGlyphChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";
// A glyph is found by its character's position in kGlyphChars, so a new character must be added at
// the same place in both tables.
constexpr u8 kGlyphs[][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},
};
// The string's size counts its terminator, hence the - 1. This catches a missing or extra glyph
// but not two entries in the wrong order.
static_assert(sizeof kGlyphs / sizeof kGlyphs[0] == sizeof kGlyphChars - 1);

// Each character owns a cell of 8 * scale pixels, with its 5 columns starting one column in. At
// scale 3 the second letter's first column lies (1 * 8 + 1) * 3 = 27 pixels right of x0, and the
// letters are 21 pixels high. Small letters are drawn as capitals.
void DrawText(TexImage* im, i64 x0, i64 y0, i64 scale, const u8 c[4], const std::string& text) {
  for (size_t k = 0; k < text.size(); ++k) {
    char ch = text[k] >= 'a' && text[k] <= 'z' ? static_cast<char>(text[k] - 'a' + 'A') : text[k];
    const char* at = std::strchr(kGlyphChars, ch);
    // A zero character must be caught here, because strchr finds it at the string's terminator,
    // one place past the last glyph. The position comes from k, so a skipped character still takes
    // a full cell.
    if (!at || !ch) continue;  // unknown characters and spaces leave a gap
    const u8* g = kGlyphs[at - kGlyphChars];
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g[row] & (0x10 >> col))
          for (i64 dy = 0; dy < scale; ++dy)
            for (i64 dx = 0; dx < scale; ++dx)
              Put(im, x0 + (static_cast<i64>(k) * 8 + 1 + col) * scale + dx, y0 + row * scale + dy, c);
  }
}

// Small ASCII PPM (P3) pictures; alpha 255.
bool ReadPpm(const std::string& path, TexImage* out) {
  // The file is joined into one text with comments cut out and then read word by word, so line
  // breaks in the picture carry no meaning. On failure the output may be half filled and must be
  // dropped.
  std::ifstream in(path);
  if (!in) return false;
  std::string text, line;
  while (std::getline(in, line)) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    // The space stands in for the line break; without it the last number of a line and the first
    // of the next would run together.
    text += line + " ";
  }
  std::istringstream s(text);
  std::string magic;
  i64 w, h, max;
  // The limit of 1024 a side keeps the buffer within 4 MB and matches the limit for textures. A
  // maximum of at least 1 also keeps the scaling below from dividing by zero.
  if (!(s >> magic >> w >> h >> max) || magic != "P3" || w < 1 || h < 1 || w > 1024 || h > 1024 || max < 1 ||
      max > 255)
    return false;
  out->width = static_cast<u32>(w);
  out->height = static_cast<u32>(h);
  // Filling with 255 sets the alpha of each pixel, as the loop below writes only the three colour
  // bytes.
  out->rgba.assign(static_cast<size_t>(w * h * 4), 255);
  for (i64 i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c) {
      i64 v;
      if (!(s >> v) || v < 0 || v > max) return false;
      // Scales from 0..max to 0..255, rounding down: 7 of 15 becomes 7 * 255 / 15 = 119, and max
      // itself becomes 255.
      out->rgba[static_cast<size_t>(i * 4 + c)] = static_cast<u8>(v * 255 / max);
    }
  return true;
}

// A linear congruential generator that relies on unsigned wrap-around at 32 bits. The low 8 bits
// are dropped because in such a generator they repeat after short periods. Each caller holds its
// own state, so noise layers and k-means do not disturb each other's sequence.
u32 Lcg(u32* state) {
  *state = *state * 1103515245u + 12345u;
  return *state >> 8;
}

// Runs one layer line on the picture of the current texture. The first word picks the layer and
// must exist, which the parser ensures by skipping empty lines. Each branch checks its words
// before it changes a pixel, so a refused layer leaves the picture as it was. Later layers cover
// earlier ones.
bool Layer(const std::vector<std::string>& w, int line, const std::string& baseDir, TexImage* im,
           std::string* error) {
  const std::string& op = w[0];
  const i64 W = im->width, H = im->height;
  u8 a[4], b[4];
  if (op == "fill") {
    if (!Colour(w, 1, a)) return Fail(error, line, "fill wants R G B A");
    for (i64 y = 0; y < H; ++y)
      for (i64 x = 0; x < W; ++x) Put(im, x, y, a);
  } else if (op == "gradient") {
    if (!Colour(w, 1, a) || !Colour(w, 5, b) || w.size() != 10 || (w[9] != "h" && w[9] != "v"))
      return Fail(error, line, "gradient wants R G B A R G B A h|v");
    const bool h = w[9] == "h";
    for (i64 y = 0; y < H; ++y)
      for (i64 x = 0; x < W; ++x) {
        // The divisor is the number of steps between the first and last pixel, so both ends get
        // their exact colours. For a side of one pixel it would be 0, hence the minimum of 1.
        i64 t = h ? x : y, n = std::max<i64>(1, (h ? W : H) - 1);
        u8 c[4];
        // Adding n / 2 rounds to the nearest value. Over 5 pixels from 0 to 255, n is 4 and the
        // second pixel gets (0 * 3 + 255 * 1 + 2) / 4 = 64.
        for (int i = 0; i < 4; ++i) c[i] = static_cast<u8>((a[i] * (n - t) + b[i] * t + n / 2) / n);
        Put(im, x, y, c);
      }
  } else if (op == "stripes") {
    i64 width;
    if (w.size() != 11 || !Int(w[1], &width) || width < 1 || !Colour(w, 2, a) || !Colour(w, 6, b) ||
        (w[10] != "h" && w[10] != "v"))
      return Fail(error, line, "stripes wants WIDTH R G B A R G B A h|v");
    // With "h" the bands lie across the picture and change with y, while the "h" of a gradient
    // runs along x. At width 8, pixels 0 to 7 take the first colour, 8 to 15 the second, and so on
    // in turn.
    for (i64 y = 0; y < H; ++y)
      for (i64 x = 0; x < W; ++x) Put(im, x, y, (((w[10] == "h" ? y : x) / width) & 1) ? b : a);
  } else if (op == "checker") {
    i64 cell;
    if (w.size() != 10 || !Int(w[1], &cell) || cell < 1 || !Colour(w, 2, a) || !Colour(w, 6, b))
      return Fail(error, line, "checker wants CELL R G B A R G B A");
    // The parity of the cell's column plus row picks the colour. With cells of 8, pixel (9, 3) is
    // in cell (1, 0), whose sum 1 gives the second colour; (9, 9) has the sum 2 and takes the
    // first.
    for (i64 y = 0; y < H; ++y)
      for (i64 x = 0; x < W; ++x) Put(im, x, y, ((x / cell + y / cell) & 1) ? b : a);
  } else if (op == "noise") {
    i64 seed, amount;
    if (w.size() != 3 || !Int(w[1], &seed) || !Int(w[2], &amount) || amount < 0 || amount > 255)
      return Fail(error, line, "noise wants SEED AMOUNT");
    // Only the low 32 bits of the seed take part.
    u32 state = static_cast<u32>(seed);
    for (size_t i = 0; i < im->rgba.size(); i += 4) {
      // One draw serves all three colours of a pixel, so noise shifts brightness and leaves alpha
      // alone. For an amount of 10 the remainder runs from 0 to 20 and d from -10 to 10. As it
      // alters what is already painted, a noise line works only on the layers before it.
      i64 d = amount ? static_cast<i64>(Lcg(&state) % static_cast<u32>(2 * amount + 1)) - amount : 0;
      for (int c = 0; c < 3; ++c) im->rgba[i + c] = static_cast<u8>(std::clamp<i64>(im->rgba[i + c] + d, 0, 255));
    }
  } else if (op == "disc") {
    i64 cx, cy, r;
    if (w.size() != 8 || !Int(w[1], &cx) || !Int(w[2], &cy) || !Int(w[3], &r) || !Colour(w, 4, a))
      return Fail(error, line, "disc wants CX CY RADIUS R G B A");
    // Compares squared distances, so no root is needed, and pixels right on the radius belong to
    // the disc: radius 2 is 5 pixels across the middle.
    for (i64 y = 0; y < H; ++y)
      for (i64 x = 0; x < W; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Put(im, x, y, a);
  } else if (op == "rect") {
    i64 x0, y0, rw, rh;
    if (w.size() != 9 || !Int(w[1], &x0) || !Int(w[2], &y0) || !Int(w[3], &rw) || !Int(w[4], &rh) ||
        !Colour(w, 5, a))
      return Fail(error, line, "rect wants X Y W H R G B A");
    // A width or height of 0 or less draws nothing.
    for (i64 y = y0; y < y0 + rh; ++y)
      for (i64 x = x0; x < x0 + rw; ++x) Put(im, x, y, a);
  } else if (op == "text") {
    i64 x0, y0, scale;
    // The text is a single word, because the parser has already split the line at blanks and cut
    // it at '#'.
    if (w.size() != 9 || !Int(w[1], &x0) || !Int(w[2], &y0) || !Int(w[3], &scale) || scale < 1 || scale > 16 ||
        !Colour(w, 4, a))
      return Fail(error, line, "text wants X Y SCALE R G B A WORD");
    DrawText(im, x0, y0, scale, a, w[8]);
  } else if (op == "quad") {
    // A convex quadrilateral, its corners in either winding.
    i64 v[8];
    // The conditions are chained so that v is used only after all eight corners have been read.
    bool ok = w.size() == 13 && Colour(w, 9, a);
    for (int i = 0; ok && i < 8; ++i) ok = Int(w[1 + i], &v[i]);
    if (!ok) return Fail(error, line, "quad wants X0 Y0 X1 Y1 X2 Y2 X3 Y3 R G B A");
    for (i64 y = 0; y < H; ++y)
      for (i64 x = 0; x < W; ++x) {
        // A pixel is outside when it lies strictly left of one edge and strictly right of another.
        // Asking for both signs, rather than for one given side, is what makes either winding
        // work. A pixel on an edge has a cross product of 0, sets neither flag there and so can be
        // painted.
        bool anyLeft = false, anyRight = false;
        for (int k = 0; k < 4; ++k) {
          // The modulo closes the shape: for k = 3 the end point has the indices 8 % 8 = 0 and 9 %
          // 8 = 1, the first corner.
          const i64 x0 = v[2 * k], y0 = v[2 * k + 1], x1 = v[(2 * k + 2) % 8], y1 = v[(2 * k + 3) % 8];
          // The sign tells the side of the edge. For the edge (0, 0) to (10, 0) and the point (5,
          // 3) it is 10 * 3 - 0 * 5 = 30, a positive side.
          const i64 cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
          anyLeft |= cross < 0;
          anyRight |= cross > 0;
        }
        if (!(anyLeft && anyRight)) Put(im, x, y, a);
      }
  } else if (op == "image") {
    i64 x0, y0;
    TexImage p;
    if (w.size() != 4 || !Int(w[2], &x0) || !Int(w[3], &y0)) return Fail(error, line, "image wants FILE X Y");
    // File names are taken relative to baseDir. The picture is read into its own buffer first, so
    // an unreadable file changes nothing in the texture.
    if (!ReadPpm(baseDir + "/" + w[1], &p)) return Fail(error, line, "cannot read the P3 picture " + w[1]);
    // The pasted pixels all have alpha 255, so the picture covers whatever lies beneath it.
    for (i64 y = 0; y < p.height; ++y)
      for (i64 x = 0; x < p.width; ++x) Put(im, x0 + x, y0 + y, &p.rgba[static_cast<size_t>((y * p.width + x) * 4)]);
  } else {
    return Fail(error, line, "unknown layer \"" + op + "\"");
  }
  return true;
}

// v & (v - 1) clears the lowest set bit, which leaves 0 only for a single bit: 64 & 63 is 0, but
// 96 & 95 is 64. Zero passes that test too and is excluded first.
bool Pow2(u32 v) { return v && !(v & (v - 1)); }

// ---------------------------------------------------------------------------
// Colour helpers
// ---------------------------------------------------------------------------

int Luma(const float* c) { return static_cast<int>(c[0] * 3 + c[1] * 6 + c[2]); }

// Packs red into the low 5 bits, green into the middle 6 and blue into the high 5, the order that
// TexBuild_Widen565 reads back; alpha is dropped. The colour (255, 128, 0) becomes red 31, green
// 32 and blue 0, so 31 + 32 * 32 = 1055.
u16 To565(const float* c) {
  auto q = [](float v, int bits) {
    int m = (1 << bits) - 1;
    return std::clamp(static_cast<int>(std::lround(v * m / 255.0f)), 0, m);
  };
  return static_cast<u16>(q(c[0], 5) | (q(c[1], 6) << 5) | (q(c[2], 5) << 11));
}

// Codebook colours are averages with fractions, so they are rounded and clamped rather than cut
// off.
void To8888(const float* c, u8* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<u8>(std::clamp(static_cast<int>(std::lround(c[i])), 0, 255));
}

// Nearest centre of a point (squared distance over d dimensions).
u32 Nearest(const float* p, const std::vector<float>& centres, u32 k, u32 d) {
  // The strict comparison below gives ties to the lowest index, so of two equal centres only the
  // first is ever chosen.
  u32 best = 0;
  float bestD = 3.4e38f;
  for (u32 j = 0; j < k; ++j) {
    float s = 0;
    for (u32 i = 0; i < d; ++i) {
      float t = p[i] - centres[j * d + i];
      s += t * t;
    }
    if (s < bestD) {
      bestD = s;
      best = j;
    }
  }
  return best;
}

// k-means with a fixed seed and iteration count; empty clusters keep
// their centre.
constexpr u32 KMEANS_SEED = 0x1F2E3D4C;
// Eight rounds are always run, with no test for convergence, so the work depends only on the
// sizes.
constexpr int KMEANS_ITERATIONS = 8;
// Points and centres are flat arrays of d floats per item. Centres start as copies of points; each
// round then assigns the points to their nearest centre and moves each centre to the mean of its
// points. Without points the result is k centres of zeros.
std::vector<float> KMeans(const std::vector<float>& points, u32 n, u32 d, u32 k) {
  std::vector<float> centres(static_cast<size_t>(k) * d, 0.0f);
  if (n == 0) return centres;
  u32 state = KMEANS_SEED;
  for (u32 j = 0; j < k; ++j) {
    // With at least as many centres as points, each point is taken once and the spare centres
    // repeat random ones: for 10 points and 16 centres, centres 0 to 9 are the points and 10 to 15
    // are drawn. With fewer centres all are drawn, and the same point may come up twice.
    u32 pick = j < n && k >= n ? j : Lcg(&state) % n;
    std::copy_n(&points[static_cast<size_t>(pick) * d], d, &centres[static_cast<size_t>(j) * d]);
  }
  // Sums are kept in double so that adding many thousands of points does not lose the small parts.
  std::vector<double> sums(static_cast<size_t>(k) * d);
  std::vector<u32> counts(k);
  for (int it = 0; it < KMEANS_ITERATIONS; ++it) {
    std::fill(sums.begin(), sums.end(), 0.0);
    std::fill(counts.begin(), counts.end(), 0u);
    for (u32 p = 0; p < n; ++p) {
      u32 j = Nearest(&points[static_cast<size_t>(p) * d], centres, k, d);
      ++counts[j];
      for (u32 i = 0; i < d; ++i) sums[j * d + i] += points[static_cast<size_t>(p) * d + i];
    }
    for (u32 j = 0; j < k; ++j)
      if (counts[j])
        for (u32 i = 0; i < d; ++i) centres[j * d + i] = static_cast<float>(sums[j * d + i] / counts[j]);
  }
  return centres;
}

// Endpoints E, F of a 4 x 4 block (floats, RGBA).
void BlockEndpoints(const float px[16][4], u32 colours, bool opaqueOnly, float e[4], float f[4]) {
  // Collects the indices of the pixels that count. With opaqueOnly, those of alpha below 128 are
  // left out so that their colour does not pull the endpoints.
  int use[16], n = 0;
  for (int i = 0; i < 16; ++i)
    if (!opaqueOnly || px[i][3] >= 128) use[n++] = i;
  // Happens only for a block that is wholly transparent; the means further down would divide by
  // zero.
  if (n == 0) {
    for (int c = 0; c < 4; ++c) e[c] = f[c] = 0;
    return;
  }
  // Two colours: E and F are themselves the colours of the block, so they are found as the means
  // of two groups of pixels.
  if (colours == 2) {
    int lo = use[0], hi = use[0];
    for (int k = 0; k < n; ++k) {
      // The groups start from the darkest and the brightest pixel. Luma weighs red, green and blue
      // 3 : 6 : 1 without dividing by 10, which does not matter for comparing.
      if (Luma(px[use[k]]) < Luma(px[lo])) lo = use[k];
      if (Luma(px[use[k]]) > Luma(px[hi])) hi = use[k];
    }
    std::copy_n(px[lo], 4, e);
    std::copy_n(px[hi], 4, f);
    for (int it = 0; it < 4; ++it) {
      float se[4] = {}, sf[4] = {};
      int ne = 0, nf = 0;
      for (int k = 0; k < n; ++k) {
        const float* p = px[use[k]];
        float de = 0, df = 0;
        for (int c = 0; c < 4; ++c) {
          de += (p[c] - e[c]) * (p[c] - e[c]);
          df += (p[c] - f[c]) * (p[c] - f[c]);
        }
        // Equal distances go to E. In a block of one colour E and F start equal, all pixels join
        // E's group and F's stays empty.
        float* s = de <= df ? se : sf;
        (de <= df ? ne : nf)++;
        for (int c = 0; c < 4; ++c) s[c] += p[c];
      }
      for (int c = 0; c < 4; ++c) {
        // A group without pixels keeps its endpoint, which also avoids dividing by zero.
        if (ne) e[c] = se[c] / ne;
        if (nf) f[c] = sf[c] / nf;
      }
    }
    return;
  }
  // More than two colours: E and F become the ends of a line through the mean colour, laid along
  // the direction in which the pixels vary most.
  float mean[4] = {};
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < 4; ++c) mean[c] += px[use[k]][c] / n;
  float cov[4][4] = {};
  for (int k = 0; k < n; ++k)
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) cov[a][b] += (px[use[k]][a] - mean[a]) * (px[use[k]][b] - mean[b]);
  // Multiplying a vector by the covariance again and again turns it towards the main direction of
  // spread. The start only has to be non-zero; alpha begins with half the weight of the colours.
  float axis[4] = {1, 1, 1, 0.5f};
  for (int it = 0; it < 8; ++it) {
    float next[4] = {};
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) next[a] += cov[a][b] * axis[b];
    float len = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2] + next[3] * next[3]);
    // A block of one colour has no covariance, and dividing by this length would fail. The
    // starting axis then stays, each pixel projects to 0 and both endpoints come out as the mean.
    if (len < 1e-6f) break;
    for (int a = 0; a < 4; ++a) axis[a] = next[a] / len;
  }
  // Offsets along the axis are measured from the mean, so 0 is the mean itself and the range
  // always contains it.
  float lo = 0, hi = 0;
  for (int k = 0; k < n; ++k) {
    float t = 0;
    for (int c = 0; c < 4; ++c) t += (px[use[k]][c] - mean[c]) * axis[c];
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  for (int c = 0; c < 4; ++c) {
    // The line's ends may leave the colour cube: a mean of 250 with an offset of 20 along a
    // component of 0.6 gives 262, which is held at 255.
    e[c] = std::clamp(mean[c] + lo * axis[c], 0.0f, 255.0f);
    f[c] = std::clamp(mean[c] + hi * axis[c], 0.0f, 255.0f);
  }
}

// The choices derived once from KvqOptions, so that endpoint fitting, quantising, palette building
// and payload writing keep to the same layout.
struct KvqPlan {
  u32 colours;   // per block: 2 or 4
  u32 used;      // entries of codebooks 0 and 1
  u32 bits;      // 16 or 32
  // Passed to Kvq_ExpandEndpoints: 2 for kind 0x50000, else 3 with punch and 4 without.
  int mode;
  bool index;
  bool opaqueOnly;  // transparent pixels take the fourth colour
  // The format word of the payload header, from which Kvq_LevelFormat derives that of each level.
  u32 format;
};

// Codebook bytes of entries (floats, RGBA) in the plan's bits.
void QuantiseEntries(const KvqPlan& plan, const std::vector<float>& entries, u32 count, std::vector<u8>* out) {
  // An entry takes 2 or 4 bytes, while the input has four floats an entry in both cases. The
  // 16-bit form keeps no alpha.
  const u32 esize = plan.bits / 8;
  out->assign(static_cast<size_t>(count) * esize, 0);
  for (u32 i = 0; i < count; ++i) {
    if (plan.bits == 16) WriteLE16(&(*out)[i * 2], To565(&entries[i * 4]));
    else To8888(&entries[i * 4], &(*out)[i * 4]);
  }
}

// The way back from a stored entry to RGBA. A 16-bit entry comes back with alpha 255.
void WidenEntry(u32 bits, const u8* e, u8 out[4]) {
  if (bits == 16) TexBuild_Widen565(ReadLE16(e), out);
  else std::memcpy(out, e, 4);
}

// Palette A of the block codebooks as RGBA: colours x used entries.
std::vector<u8> PaletteA(const KvqPlan& plan, const std::vector<u8>& cbE, const std::vector<u8>& cbF) {
  // Works from the quantised bytes, not from the float centres, so the encoder measures its errors
  // against the colours that the stored codebooks really give.
  const u32 esize = plan.bits / 8;
  // The buffers hold 256 entries whatever the plan. Both kinds fill the palette exactly: 128
  // entries of 2 colours or 64 entries of 4. Codebooks shorter than 256 are padded with zeros.
  std::vector<u8> e(256 * esize, 0), f(256 * esize, 0), a(256 * esize), b(256 * esize);
  std::copy(cbE.begin(), cbE.end(), e.begin());
  std::copy(cbF.begin(), cbF.end(), f.begin());
  Kvq_ExpandEndpoints(plan.bits, plan.used, plan.mode, e.data(), f.data(), a.data(), b.data());
  std::vector<u8> rgba(256 * 4);
  for (u32 i = 0; i < 256; ++i) WidenEntry(plan.bits, &a[i * esize], &rgba[i * 4]);
  return rgba;
}

// The sum of squared differences. It is at most 4 * 255 * 255 = 260100 for a pixel, so the sum
// over a block's 16 pixels stays far within 32 bits. Without alpha, transparency has no say in the
// choice.
u32 PixelError(const u8* a, const float* p, bool alpha) {
  u32 s = 0;
  for (int c = 0; c < (alpha ? 4 : 3); ++c) {
    int d = a[c] - static_cast<int>(p[c]);
    s += static_cast<u32>(d * d);
  }
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public helpers
// ---------------------------------------------------------------------------

void TexBuild_Widen565(u16 v, u8 out[4]) {
  // Repeating the top bits at the bottom spreads the values over the full range: 0 stays 0, 31
  // becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132. A plain shift would leave white at 248.
  u32 r = v & 0x1F, g = (v >> 5) & 0x3F, b = (v >> 11) & 0x1F;
  out[0] = static_cast<u8>(r << 3 | r >> 2);
  out[1] = static_cast<u8>(g << 2 | g >> 4);
  out[2] = static_cast<u8>(b << 3 | b >> 2);
  out[3] = 255;
}

// Halves each side, but never below 1, and averages 2 x 2 pixels. Alpha is averaged like a colour
// and does not weigh the others.
TexImage TexBuild_Downsample(const TexImage& im) {
  TexImage o;
  o.width = std::max(1u, im.width / 2);
  o.height = std::max(1u, im.height / 2);
  o.rgba.resize(static_cast<size_t>(o.width) * o.height * 4);
  for (u32 y = 0; y < o.height; ++y)
    for (u32 x = 0; x < o.width; ++x)
      for (int c = 0; c < 4; ++c) {
        u32 s = 0, n = 0;
        for (u32 dy = 0; dy < 2; ++dy)
          for (u32 dx = 0; dx < 2; ++dx) {
            // A side of 1 has no second row or column, so the clamp reads the same one twice and
            // the average still counts four samples.
            u32 sx = std::min(im.width - 1, 2 * x + dx), sy = std::min(im.height - 1, 2 * y + dy);
            s += im.rgba[(static_cast<size_t>(sy) * im.width + sx) * 4 + static_cast<size_t>(c)];
            ++n;
          }
        // Rounds to the nearest, halves upwards: a sum of 10 over 4 samples gives 12 / 4 = 3.
        o.rgba[(static_cast<size_t>(y) * o.width + x) * 4 + static_cast<size_t>(c)] = static_cast<u8>((s + n / 2) / n);
      }
  return o;
}

// Peak signal-to-noise ratio in decibels, higher being closer. A difference of 5 in each channel
// gives a mean square of 25 and 10 * log10(65025 / 25), about 34.2. Pictures of different sizes
// give 0, and equal ones 99, where the formula would divide by zero.
double TexBuild_Psnr(const TexImage& a, const TexImage& b, bool withAlpha) {
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 0.0;
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (int c = 0; c < (withAlpha ? 4 : 3); ++c) {
      double d = static_cast<double>(a.rgba[i + static_cast<size_t>(c)]) - b.rgba[i + static_cast<size_t>(c)];
      sum += d * d;
      ++n;
    }
  if (sum == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(n)));
}

// Each box is a range of the order array, which lists pixel numbers. Splitting sorts within one
// box only, so the boxes stay contiguous and together cover each pixel once. The indices are
// single bytes, so n must not exceed 256.
void TexBuild_MedianCut(const TexImage& image, u32 n, std::vector<u8>* palette, std::vector<u8>* indices) {
  const size_t count = image.rgba.size() / 4;
  std::vector<u32> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<u32>(i);
  struct Box {
    size_t begin, end;
  };
  std::vector<Box> boxes{{0, count}};
  auto channel = [&](u32 p, int c) { return image.rgba[static_cast<size_t>(p) * 4 + static_cast<size_t>(c)]; };
  while (boxes.size() < n) {
    // The box of the widest channel range is split at its median.
    int bestBox = -1, bestChannel = 0, bestRange = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      // A box of one pixel cannot be split.
      if (boxes[b].end - boxes[b].begin < 2) continue;
      for (int c = 0; c < 4; ++c) {
        int lo = 255, hi = 0;
        for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
          lo = std::min<int>(lo, channel(order[i], c));
          hi = std::max<int>(hi, channel(order[i], c));
        }
        // Only a strictly wider range wins, so ties go to the earlier box and channel, and a box
        // of a single colour is never chosen.
        if (hi - lo > bestRange) {
          bestRange = hi - lo;
          bestBox = static_cast<int>(b);
          bestChannel = c;
        }
      }
    }
    // No box has any spread left, as in a picture with fewer colours than n; the result is then
    // exact and uses fewer boxes.
    if (bestBox < 0) break;
    Box box = boxes[static_cast<size_t>(bestBox)];
    // The stable sort keeps pixels of equal value in their earlier order, so the split does not
    // depend on the library's sorting method.
    std::stable_sort(order.begin() + static_cast<long>(box.begin), order.begin() + static_cast<long>(box.end),
                     [&](u32 a, u32 b) { return channel(a, bestChannel) < channel(b, bestChannel); });
    // Halves the box by number of pixels, not by value: positions 0 to 10 split into 0 to 5 and 5
    // to 10. Equal values at the middle can therefore land on both sides.
    size_t mid = (box.begin + box.end) / 2;
    boxes[static_cast<size_t>(bestBox)] = {box.begin, mid};
    boxes.push_back({mid, box.end});
  }
  palette->assign(static_cast<size_t>(n) * 4, 0);
  indices->assign(count, 0);
  for (size_t b = 0; b < boxes.size(); ++b) {
    u64 s[4] = {};
    for (size_t i = boxes[b].begin; i < boxes[b].end; ++i)
      for (int c = 0; c < 4; ++c) s[c] += channel(order[i], c);
    // The minimum of 1 is for the single empty box of a picture without pixels. Half the count is
    // added below to round the mean.
    const u64 m = std::max<u64>(1, boxes[b].end - boxes[b].begin);
    for (int c = 0; c < 4; ++c) (*palette)[b * 4 + static_cast<size_t>(c)] = static_cast<u8>((s[c] + m / 2) / m);
    for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) (*indices)[order[i]] = static_cast<u8>(b);
  }
}

// ---------------------------------------------------------------------------
// Recipes
// ---------------------------------------------------------------------------

namespace {

// A picture drawn whole and cut into tiles: the last recipe becomes its
// tiles NAME_01, NAME_02 ... in rows from the top-left, each in the
// picture's format and options; its quarters are named NAME1 ... NAME4.
void CutIntoTiles(std::vector<TexRecipe>* out, u32* tileWidth, u32* tileHeight, bool* quarters) {
  // A tile width of 0 marks a texture that stays whole. Otherwise the request is cleared after it
  // is read, so that it does not carry over to the next texture.
  if (!*tileWidth || out->empty()) return;
  // The whole picture leaves the list before its tiles go in, so they take its place and the order
  // of the recipes holds.
  const TexRecipe whole = std::move(out->back());
  out->pop_back();
  const u32 tw = *tileWidth, th = *tileHeight;
  const bool quarterNames = *quarters;
  *tileWidth = *tileHeight = 0;
  *quarters = false;
  u32 number = 0;
  // The parser has checked that the tile sides divide the picture's, so no copy runs over an edge.
  // A 128 x 64 picture cut into 64 x 32 gives four tiles, and number 3 starts at (0, 32).
  for (u32 ty = 0; ty < whole.image.height; ty += th)
    for (u32 tx = 0; tx < whole.image.width; tx += tw) {
      // Copying the whole recipe carries over the format, mip and kvq options; the name and
      // picture are then replaced.
      TexRecipe tile = whole;
      char suffix[8];
      ++number;
      if (quarterNames) std::snprintf(suffix, sizeof suffix, "%u", number);
      else std::snprintf(suffix, sizeof suffix, "_%02u", number);
      tile.name = whole.name + suffix;
      tile.image.width = tw;
      tile.image.height = th;
      tile.image.rgba.assign(static_cast<size_t>(tw) * th * 4, 0);
      // Copies row by row, because a tile's rows are not adjacent in the whole picture.
      for (u32 y = 0; y < th; ++y)
        std::copy_n(&whole.image.rgba[(static_cast<size_t>(ty + y) * whole.image.width + tx) * 4], tw * 4,
                    &tile.image.rgba[static_cast<size_t>(y) * tw * 4]);
      out->push_back(std::move(tile));
    }
}

}  // namespace

// A "texture" line opens a recipe, and each following line paints on the last one opened. Cutting
// into tiles has to wait for the next "texture" line or the end of the text, as the layers come
// after the options. On failure the output holds what was read so far and should not be used.
bool TexBuild_ParseRecipes(const std::string& text, const std::string& baseDir, std::vector<TexRecipe>* out,
                           std::string* error) {
  out->clear();
  u32 tileWidth = 0, tileHeight = 0;  // of the last texture, while it is to be cut
  bool quarters = false;              // its tiles are its quarters NAME1 ... NAME4
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // A '#' anywhere ends the line, so names and texts cannot contain one.
    size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.resize(hash);
    std::istringstream ws(raw);
    std::vector<std::string> w;
    for (std::string t; ws >> t;) w.push_back(t);
    if (w.empty()) continue;
    if (w[0] == "texture") {
      i64 width, height;
      // The name must leave room for its terminator within the kit's fixed size.
      if (w.size() < 5 || !Int(w[2], &width) || !Int(w[3], &height) || width < 1 || height < 1 || width > 1024 ||
          height > 1024 || w[1].size() >= KIT_TEXTURE_NAME_SIZE)
        return Fail(error, number, "texture wants NAME WIDTH HEIGHT FORMAT [options]");
      // The previous texture is complete only now. This must come before the options below are
      // read, since they set the same tile variables for the new texture.
      CutIntoTiles(out, &tileWidth, &tileHeight, &quarters);
      TexRecipe r;
      r.name = w[1];
      i64 th = 0;
      const std::string& f = w[4];
      if (f == "8888") r.format = TEXBUILD_8888;
      else if (f == "1555") r.format = TEXBUILD_1555;
      else if (f == "pal8") r.format = TEXBUILD_PAL8;
      else if (f == "pal4") r.format = TEXBUILD_PAL4;
      else if (f == "rgb16") r.format = TEXBUILD_RGB16;
      else if (f == "kvq2" || f == "kvq4") {
        r.format = TEXBUILD_KVQ;
        r.kvq.kind = f == "kvq2" ? 0x50000 : 0x60000;
        // The default capacity equals the number of entries the encoder uses for block colours,
        // the least that it accepts for the kind.
        r.kvq.capacity = f == "kvq2" ? 128 : 64;
      } else {
        return Fail(error, number, "format is 8888, 1555, pal8, pal4, rgb16, kvq2 or kvq4");
      }
      for (size_t i = 5; i < w.size(); ++i) {
        i64 v;
        if (w[i] == "mip") r.mip = true;
        else if (w[i] == "punch") r.kvq.punch = true;
        else if (w[i] == "c32") r.kvq.color32 = true;
        else if (w[i] == "same") r.kvq.sameSmall = true;
        else if (w[i] == "entries" && i + 1 < w.size() && Int(w[i + 1], &v) && v >= 64 && v <= 256) {
          // This range serves both kinds. A kvq2 texture needs at least 128, which the encoder
          // checks when the texture is built.
          r.kvq.capacity = static_cast<u32>(v);
          ++i;
        } else if (w[i] == "tiles" && i + 2 < w.size() && Int(w[i + 1], &v) && v >= 1 && v <= width &&
                   width % v == 0 && Int(w[i + 2], &th) && th >= 1 && th <= height && height % th == 0) {
          // The sizes are stored only after both were found to divide the picture's sides.
          tileWidth = static_cast<u32>(v);
          tileHeight = static_cast<u32>(th);
          i += 2;
        } else if (w[i] == "quarters" && width % 2 == 0 && height % 2 == 0) {
          tileWidth = static_cast<u32>(width / 2);
          tileHeight = static_cast<u32>(height / 2);
          quarters = true;
        } else {
          return Fail(error, number, "unknown option \"" + w[i] + "\"");
        }
      }
      // The name needs one more character for the digit, besides the terminator.
      if (quarters && w[1].size() + 1 >= KIT_TEXTURE_NAME_SIZE)
        return Fail(error, number, "quarters are named NAME1 to NAME4 within the name's size");
      // The suffix "_01" takes three characters and two digits. A 1024 x 1024 picture in tiles of
      // 64 x 64 would need 256 numbers and is refused.
      if (tileWidth && !quarters &&
          ((width / tileWidth) * (height / tileHeight) > 99 || w[1].size() + 3 >= KIT_TEXTURE_NAME_SIZE))
        return Fail(error, number, "tiles are named NAME_01 to NAME_99 within the name's size");
      // This looks at the whole picture. The sides of tiles cut from it are checked by
      // TexBuild_EncodeKvq.
      if (r.format == TEXBUILD_KVQ && (!Pow2(static_cast<u32>(width)) || !Pow2(static_cast<u32>(height)) || width < 8 ||
                                       height < 8))
        return Fail(error, number, "compressed textures have sides of powers of two from 8");
      r.image.width = static_cast<u32>(width);
      r.image.height = static_cast<u32>(height);
      r.image.rgba.assign(static_cast<size_t>(width * height * 4), 0);
      // A new texture starts as opaque black, so colours not painted over show as black and not as
      // transparent.
      for (size_t i = 3; i < r.image.rgba.size(); i += 4) r.image.rgba[i] = 255;
      out->push_back(std::move(r));
    } else {
      if (out->empty()) return Fail(error, number, "a layer before any texture");
      if (!Layer(w, number, baseDir, &out->back().image, error)) return false;
    }
  }
  // The last texture has no "texture" line after it to set off its cut.
  CutIntoTiles(out, &tileWidth, &tileHeight, &quarters);
  return true;
}

// ---------------------------------------------------------------------------
// The compressed encoder
// ---------------------------------------------------------------------------

bool TexBuild_EncodeKvq(const TexImage& image, const KvqOptions& o, KvqEncoded* out, std::string* error) {
  // Fits two endpoints to each 4 x 4 block, clusters the pairs into shared entries, picks an entry
  // per block and a selector per pixel, and then writes the codebooks and levels. The steps build
  // on each other: selectors, codebook 2 and the reconstruction need the final assignment and
  // palette.
  const u32 w = image.width, h = image.height;
  if (!Pow2(w) || !Pow2(h) || w < 8 || h < 8 || w > 1024 || h > 1024) {
    if (error) *error = "sides must be powers of two from 8 to 1024";
    return false;
  }
  KvqPlan plan;
  plan.colours = o.kind == 0x50000 ? 2 : 4;
  plan.used = o.kind == 0x50000 ? 128 : 64;
  plan.bits = o.color32 ? 32 : 16;
  plan.mode = o.kind == 0x50000 ? 2 : o.punch ? 3 : 4;
  plan.index = o.kind == 0x50000 ? o.capacity <= 128 : o.capacity <= 64;
  // Pixels are left out of the endpoint fit only where entries can store alpha, that is with punch
  // and 32-bit colours.
  plan.opaqueOnly = plan.mode == 3 && plan.bits == 32;
  // The test follows the plan because it needs plan.used. An unknown kind is planned like 0x60000
  // above but never gets past this point.
  if ((o.kind != 0x50000 && o.kind != 0x60000) || o.capacity < plan.used || o.capacity > 256) {
    if (error) *error = "kind 0x50000 wants 128 to 256 entries, 0x60000 64 to 256";
    return false;
  }
  plan.format = o.kind | (o.punch ? KVQ_PUNCH : 0) | (o.color32 ? KVQ_COLOR32 : 0) | KVQ_INDICES | KVQ_INDICES8 |
                KVQ_LEVEL_LAYOUT;
  const bool alpha = o.punch;
  const u32 bw = w / 4, bh = h / 4, blocks = bw * bh;

  // Block pixels and endpoints.
  std::vector<std::array<std::array<float, 4>, 16>> px(blocks);
  // Eight floats per block, E's RGBA and then F's, so that k-means treats each pair as one point.
  std::vector<float> ends(static_cast<size_t>(blocks) * 8);
  for (u32 b = 0; b < blocks; ++b) {
    float p[16][4];
    for (u32 i = 0; i < 16; ++i) {
      // Blocks run in rows. With 4 blocks a row, block 5 is at column 1 and row 1, and its pixel 6
      // is at x = 4 + 2 = 6 and y = 4 + 1 = 5.
      u32 x = (b % bw) * 4 + i % 4, y = (b / bw) * 4 + i / 4;
      for (int c = 0; c < 4; ++c) p[i][c] = px[b][i][c] = image.rgba[(static_cast<size_t>(y) * w + x) * 4 + c];
    }
    float e[4], f[4];
    BlockEndpoints(p, plan.colours, plan.opaqueOnly, e, f);
    // With punch alpha is either on or off, so an averaged endpoint alpha such as 140 is moved to
    // 255 before clustering.
    if (plan.opaqueOnly || alpha)
      for (float* v : {e, f}) v[3] = v[3] >= 128 ? 255.0f : 0.0f;
    // The darker endpoint goes first. Otherwise two blocks with the same colours in opposite order
    // would lie far apart for k-means and take two entries.
    if (Luma(e) > Luma(f)) std::swap(e, f);
    std::copy_n(e, 4, &ends[b * 8]);
    std::copy_n(f, 4, &ends[b * 8 + 4]);
  }

  // Codebooks 0 and 1 by k-means over the endpoint pairs, then rounds of
  // assignment by least error and centre updates.
  std::vector<float> centres = KMeans(ends, blocks, 8, plan.used);
  // These, with the assignment, must always stem from the same round; the last round below sees to
  // that.
  std::vector<u8> cbE, cbF, palette;
  std::vector<u32> assign(blocks, 0);
  for (int round = 0; round < 3; ++round) {
    std::vector<float> ce(plan.used * 4), cf(plan.used * 4);
    for (u32 j = 0; j < plan.used; ++j)
      for (int c = 0; c < 4; ++c) {
        // Splits the clustered pairs again, as E and F are stored in separate codebooks at the
        // same index.
        ce[j * 4 + c] = centres[j * 8 + c];
        cf[j * 4 + c] = centres[j * 8 + 4 + c];
      }
    QuantiseEntries(plan, ce, plan.used, &cbE);
    QuantiseEntries(plan, cf, plan.used, &cbF);
    palette = PaletteA(plan, cbE, cbF);
    for (u32 b = 0; b < blocks; ++b) {
      u32 best = 0, bestErr = 0xFFFFFFFF;
      for (u32 j = 0; j < plan.used; ++j) {
        u32 err = 0;
        // Stops adding once an entry is no better than the best so far; this saves time and cannot
        // change the choice.
        for (u32 i = 0; i < 16 && err < bestErr; ++i) {
          u32 m = 0xFFFFFFFF;
          // Each pixel counts with the closest of the entry's colours, as it will be free to
          // select that one.
          for (u32 s = 0; s < plan.colours; ++s)
            m = std::min(m, PixelError(&palette[(j * plan.colours + s) * 4], px[b][i].data(), alpha));
          err += m;
        }
        if (err < bestErr) {
          bestErr = err;
          best = j;
        }
      }
      assign[b] = best;
    }
    // The last round only assigns. Moving the centres once more would leave the codebooks and
    // palette out of step with the assignment.
    if (round == 2) break;
    // The centres move to the mean endpoints of the blocks that chose them by pixel error, not by
    // endpoint distance. Entries that no block chose stay where they are.
    std::vector<double> sums(plan.used * 8, 0.0);
    std::vector<u32> counts(plan.used, 0);
    for (u32 b = 0; b < blocks; ++b) {
      ++counts[assign[b]];
      for (int i = 0; i < 8; ++i) sums[assign[b] * 8 + i] += ends[b * 8 + i];
    }
    for (u32 j = 0; j < plan.used; ++j)
      if (counts[j])
        for (int i = 0; i < 8; ++i) centres[j * 8 + i] = static_cast<float>(sums[j * 8 + i] / counts[j]);
  }

  // Selectors of least error, and the reconstruction.
  out->reconstruction.width = w;
  out->reconstruction.height = h;
  out->reconstruction.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  const u32 selBits = plan.colours == 2 ? 1 : 2;
  // Two colours need 1 bit a pixel and four need 2, so a 64 x 64 picture takes 512 or 1024 bytes.
  std::vector<u8> selectors(static_cast<size_t>(w) * h * selBits / 8, 0);
  for (u32 b = 0; b < blocks; ++b)
    for (u32 i = 0; i < 16; ++i) {
      u32 bestS = 0, bestErr = 0xFFFFFFFF;
      for (u32 s = 0; s < plan.colours; ++s) {
        u32 err = PixelError(&palette[(assign[b] * plan.colours + s) * 4], px[b][i].data(), alpha);
        if (err < bestErr) {
          bestErr = err;
          bestS = s;
        }
      }
      u32 x = (b % bw) * 4 + i % 4, y = (b / bw) * 4 + i / 4;
      // Selectors follow the rows of the picture, not the blocks, with the first pixel in the
      // lowest bits. At width 64 and 2 bits, pixel (5, 1) has bit (64 + 5) * 2 = 138, which is
      // byte 17, shifted by 2.
      u32 bit = (y * w + x) * selBits;
      selectors[bit / 8] = static_cast<u8>(selectors[bit / 8] | (bestS << (bit % 8)));
      // Keeps the colour that the palette gives for this choice, so a caller can compare the
      // result with the source.
      std::memcpy(&out->reconstruction.rgba[(static_cast<size_t>(y) * w + x) * 4],
                  &palette[(assign[b] * plan.colours + bestS) * 4], 4);
    }

  // Codebook 2: the mean colour of each entry's blocks.
  std::vector<float> blockColours(plan.used * 4, 0.0f);
  {
    std::vector<double> sums(plan.used * 4, 0.0);
    std::vector<u32> counts(plan.used, 0);
    for (u32 b = 0; b < blocks; ++b) {
      ++counts[assign[b]];
      for (u32 i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c) sums[assign[b] * 4 + c] += px[b][i][c] / 16.0;
    }
    // An entry without blocks has no mean and takes the midpoint of its two endpoints instead.
    for (u32 j = 0; j < plan.used; ++j)
      for (int c = 0; c < 4; ++c)
        blockColours[j * 4 + c] = counts[j] ? static_cast<float>(sums[j * 4 + c] / counts[j])
                                            : (centres[j * 8 + c] + centres[j * 8 + 4 + c]) / 2;
  }
  std::vector<u8> cb2, cb3;
  QuantiseEntries(plan, blockColours, plan.used, &cb2);

  // The small levels (3 and down) and codebook 3.
  const u32 levels = static_cast<u32>(std::log2(std::min(w, h))) + 1;
  // The level count follows the shorter side: for 64 x 32 it is log2(32) + 1 = 6, levels 0 to 5.
  std::vector<TexImage> small;
  TexImage level = image;
  for (u32 k = 1; k < levels; ++k) {
    // Levels 1 and 2 are computed only on the way to the next and are not kept, so small[0] is
    // level 3.
    level = TexBuild_Downsample(level);
    if (k >= 3) small.push_back(level);
  }
  u32 used3 = plan.used;
  std::vector<float> cb3Colours;
  if (o.sameSmall) {
    // Here used3 stays at plan.used, which is the length of the copied codebook.
    cb3 = cb2;
    cb3Colours = blockColours;
  } else {
    std::vector<float> pts;
    for (const TexImage& im : small)
      for (u8 v : im.rgba) pts.push_back(v);
    const u32 n = static_cast<u32>(pts.size() / 4);
    // There is no use for more entries than pixels: an 8 x 8 picture has only its 1 x 1 level here
    // and gets one entry.
    used3 = std::max(1u, std::min({o.capacity, 256u, n}));
    cb3Colours = KMeans(pts, n, 4, used3);
    QuantiseEntries(plan, cb3Colours, used3, &cb3);
  }
  // Codebook 3 colours as stored, for choosing the small levels' indices.
  std::vector<float> cb3Stored(used3 * 4);
  // The 16-bit form shifts colours a little, so the nearest entry is sought among the values read
  // back, not among the exact means.
  for (u32 j = 0; j < used3; ++j) {
    u8 c[4];
    WidenEntry(plan.bits, &cb3[j * (plan.bits / 8)], c);
    for (int k = 0; k < 4; ++k) cb3Stored[j * 4 + k] = c[k];
  }

  // The payload.
  std::vector<u8>& p = out->payload;
  // The header starts as zeros and only the fields below are set. The vector grows from here on,
  // so positions are taken as offsets from its size and not kept as pointers.
  p.assign(KVQ_HEADER_SIZE, 0);
  std::memcpy(p.data(), "KVQ ", 4);
  WriteLE32(&p[4], 1);
  WriteLE32(&p[KVQ_OFF_FORMAT], plan.format);
  WriteLE16(&p[KVQ_OFF_WIDTH], static_cast<u16>(w));
  WriteLE16(&p[KVQ_OFF_HEIGHT], static_cast<u16>(h));
  WriteLE16(&p[KVQ_OFF_LEVELS], static_cast<u16>(levels));
  WriteLE16(&p[KVQ_OFF_CAPACITY], static_cast<u16>(o.capacity));
  WriteLE16(&p[KVQ_OFF_CODEBOOKS], 4);
  const u32 esize = plan.bits / 8;
  // Writes a 4-byte head with the used count and the bits, then room for the full capacity with
  // zeros after the used entries. With 128 entries of 16 bits that is 4 + 256 = 260 bytes.
  auto codebook = [&](const std::vector<u8>& entries, u32 used) {
    size_t at = p.size();
    p.resize(at + 4 + static_cast<size_t>(o.capacity) * esize, 0);
    WriteLE16(&p[at], static_cast<u16>(used));
    WriteLE16(&p[at + 2], static_cast<u16>(plan.bits));
    std::copy(entries.begin(), entries.end(), p.begin() + static_cast<long>(at + 4));
  };
  // Order matters: codebook 0 holds the F endpoints and codebook 1 the E endpoints, followed by
  // the block colours and the small levels' colours.
  codebook(cbF, plan.used);
  codebook(cbE, plan.used);
  codebook(cb2, plan.used);
  codebook(cb3, used3);
  // Each level starts with its own format and size, and a side that has reached 1 stays at 1.
  auto levelHeader = [&](u32 k) {
    size_t at = p.size();
    p.resize(at + KVQ_LEVEL_HEADER_SIZE, 0);
    WriteLE32(&p[at], Kvq_LevelFormat(plan.format, k));
    WriteLE16(&p[at + 4], static_cast<u16>(std::max(1u, w >> k)));
    WriteLE16(&p[at + 6], static_cast<u16>(std::max(1u, h >> k)));
  };
  levelHeader(0);
  // Level 0 has one index byte per block and then all selectors. An index is below plan.used, at
  // most 128, so it fits the byte.
  for (u32 b = 0; b < blocks; ++b) p.push_back(static_cast<u8>(assign[b]));
  p.insert(p.end(), selectors.begin(), selectors.end());
  for (u32 k = 1; k < levels; ++k) {
    levelHeader(k);
    // Levels 1 and 2 consist of their header alone; from level 3 on there is one codebook 3 index
    // per pixel.
    if (k < 3) continue;
    const TexImage& im = small[k - 3];
    for (size_t i = 0; i < im.rgba.size(); i += 4) {
      float c[4] = {float(im.rgba[i]), float(im.rgba[i + 1]), float(im.rgba[i + 2]), float(im.rgba[i + 3])};
      p.push_back(static_cast<u8>(Nearest(c, cb3Stored, used3, 4)));
    }
  }
  return true;
}

// Wraps the payload as one block behind a DDS header. The sides must be those the payload was
// encoded with, as they are written without a check. The mipmap count is 1 because the levels lie
// inside the payload.
std::vector<u8> TexBuild_KvqFile(const std::vector<u8>& payload, u32 width, u32 height) {
  std::vector<u8> f(4 + DDS_HEADER_SIZE + payload.size(), 0);
  WriteLE32(&f[0], DDS_MAGIC);
  // The header begins after the 4-byte magic, and its field offsets count from there.
  u8* hd = &f[4];
  WriteLE32(hd, DDS_HEADER_SIZE);
  WriteLE32(hd + DDS_OFF_FLAGS, 0x1007 | DDS_HEADER_LINEAR_SIZE);
  WriteLE32(hd + DDS_OFF_HEIGHT, height);
  WriteLE32(hd + DDS_OFF_WIDTH, width);
  WriteLE32(hd + DDS_OFF_LINEAR_SIZE, static_cast<u32>(payload.size()));
  WriteLE32(hd + DDS_OFF_MIPMAPS, 1);
  WriteLE32(hd + DDS_OFF_PF, 32);
  WriteLE32(hd + DDS_OFF_PF_FLAGS, DDS_PF_FOURCC);
  WriteLE32(hd + DDS_OFF_PF_FOURCC, DDS_FOURCC_KVQ);
  // An empty payload has no byte at that position to take the address of.
  if (!payload.empty()) std::memcpy(&f[4 + DDS_HEADER_SIZE], payload.data(), payload.size());
  return f;
}

bool TexBuild_DdsFile(const TexImage& image, TexBuildFormat format, bool mip, std::vector<u8>* out,
                      std::string* error) {
  if (format != TEXBUILD_PAL8 && format != TEXBUILD_PAL4 && format != TEXBUILD_RGB16) {
    if (error) *error = "DDS files hold pal8, pal4 or rgb16";
    return false;
  }
  // Two pixels share a byte, so an odd width would let a row begin in the middle of one.
  if (format == TEXBUILD_PAL4 && (image.width & 1)) {
    if (error) *error = "4-bit DDS pictures have even widths";
    return false;
  }
  std::vector<TexImage> levels{image};
  // 4-bit levels stop at two pixels across (rows of width / 2 bytes).
  const u32 minWidth = format == TEXBUILD_PAL4 ? 2 : 1;
  // Adds halved levels until the width cannot shrink further: an 8 x 8 picture in 4 bits gets 8 x
  // 8, 4 x 4 and 2 x 2.
  while (mip && (levels.back().width > minWidth || levels.back().height > 1) &&
         levels.back().width / 2 >= minWidth && (levels.back().width > 1 || levels.back().height > 1))
    levels.push_back(TexBuild_Downsample(levels.back()));
  std::vector<u8> f(4 + DDS_HEADER_SIZE, 0);
  WriteLE32(&f[0], DDS_MAGIC);
  u8* hd = &f[4];
  WriteLE32(hd, DDS_HEADER_SIZE);
  WriteLE32(hd + DDS_OFF_FLAGS, 0x1007 | (levels.size() > 1 ? 0x20000u : 0u));
  WriteLE32(hd + DDS_OFF_HEIGHT, image.height);
  WriteLE32(hd + DDS_OFF_WIDTH, image.width);
  WriteLE32(hd + DDS_OFF_MIPMAPS, static_cast<u32>(levels.size()));
  WriteLE32(hd + DDS_OFF_PF, 32);
  if (format == TEXBUILD_RGB16) {
    WriteLE32(hd + DDS_OFF_PF_FLAGS, DDS_PF_RGB);
    WriteLE32(hd + DDS_OFF_PF_BITS, 16);
    // The masks for red, green and blue match the order in which To565 packs them.
    WriteLE32(hd + DDS_OFF_PF + 16, 0x1F);
    WriteLE32(hd + DDS_OFF_PF + 20, 0x7E0);
    WriteLE32(hd + DDS_OFF_PF + 24, 0xF800);
    for (const TexImage& l : levels)
      for (size_t i = 0; i < l.rgba.size(); i += 4) {
        // To565 does not read the alpha; it only fills the fourth place. The value is then written
        // low byte first.
        float c[4] = {float(l.rgba[i]), float(l.rgba[i + 1]), float(l.rgba[i + 2]), 255};
        u16 v = To565(c);
        f.push_back(static_cast<u8>(v));
        f.push_back(static_cast<u8>(v >> 8));
      }
    *out = std::move(f);
    return true;
  }
  const u32 n = format == TEXBUILD_PAL8 ? 256 : 16;
  WriteLE32(hd + DDS_OFF_PF_FLAGS, format == TEXBUILD_PAL8 ? DDS_PF_PAL8 : DDS_PF_PAL4);
  WriteLE32(hd + DDS_OFF_PF_BITS, format == TEXBUILD_PAL8 ? 8 : 4);
  std::vector<u8> palette, indices;
  // The palette is made from the full picture alone and shared by the smaller levels.
  TexBuild_MedianCut(image, n, &palette, &indices);
  std::vector<float> pal(n * 4);
  for (u32 i = 0; i < n * 4; ++i) pal[i] = palette[i];
  for (size_t li = 0; li < levels.size(); ++li) {
    const TexImage& l = levels[li];
    std::vector<u8> idx;
    // Level 0 keeps the indices of the median cut; the averaged colours of smaller levels are new
    // and take the nearest palette entry, alpha included.
    if (li == 0) idx = indices;
    else
      for (size_t i = 0; i < l.rgba.size(); i += 4) {
        float c[4] = {float(l.rgba[i]), float(l.rgba[i + 1]), float(l.rgba[i + 2]), float(l.rgba[i + 3])};
        idx.push_back(static_cast<u8>(Nearest(c, pal, n, 4)));
      }
    // In 4 bits the first pixel of a pair takes the low half: indices 3 and 10 give 3 | 160 = 163.
    if (format == TEXBUILD_PAL8) f.insert(f.end(), idx.begin(), idx.end());
    else
      for (size_t i = 0; i + 1 < idx.size(); i += 2) f.push_back(static_cast<u8>(idx[i] | (idx[i + 1] << 4)));
  }
  // The palette follows the pixel data of all levels, as RGBA.
  f.insert(f.end(), palette.begin(), palette.end());
  *out = std::move(f);
  return true;
}

// A kvq texture ignores the mip option, as its payload carries its own levels.
bool TexBuild_ImageFile(const TexRecipe& r, std::vector<u8>* out, std::string* error) {
  if (r.format == TEXBUILD_KVQ) {
    KvqEncoded e;
    if (!TexBuild_EncodeKvq(r.image, r.kvq, &e, error)) return false;
    *out = TexBuild_KvqFile(e.payload, r.image.width, r.image.height);
    return true;
  }
  return TexBuild_DdsFile(r.image, r.format, r.mip, out, error);
}

// ---------------------------------------------------------------------------
// Kit textures and dictionaries
// ---------------------------------------------------------------------------

bool TexBuild_EnsureKit() {
  // The engine must run before the plugin is attached. A negative offset means the plugin is not
  // registered yet, so later calls find both steps done and change nothing.
  if (Kit_EngineGetState() == 0 && !Kit_EngineInit(0)) return false;
  if (Kit_GetExtensionOffset(KIT_CLASS_TEXTURE, TEXPLUGIN_ID) < 0 && !TexPlugin_Attach()) return false;
  return true;
}

// Builds a kit texture that the caller has to destroy or hand to a dictionary; null means failure.
// A kvq recipe is encoded and decoded again, so the texture shows the losses of the compression.
KitTexture* TexBuild_MakeTexture(const TexRecipe& r, std::string* error) {
  if (r.format == TEXBUILD_KVQ) {
    KvqEncoded e;
    if (!TexBuild_EncodeKvq(r.image, r.kvq, &e, error)) return nullptr;
    KitTexture* t = Kvq_Decode(r.name.c_str(), e.payload.data(), static_cast<u32>(e.payload.size()));
    if (!t && error) *error = "the decoder refused \"" + r.name + "\"";
    return t;
  }
  int format;
  switch (r.format) {
    case TEXBUILD_8888: format = KIT_RASTER_FORMAT_8888; break;
    case TEXBUILD_1555: format = KIT_RASTER_FORMAT_1555; break;
    case TEXBUILD_PAL8: format = KIT_RASTER_FORMAT_PAL8 | KIT_RASTER_FORMAT_8888; break;
    case TEXBUILD_PAL4: format = KIT_RASTER_FORMAT_PAL4 | KIT_RASTER_FORMAT_8888; break;
    default:
      if (error) *error = "\"" + r.name + "\": rgb16 is a DDS file format";
      return nullptr;
  }
  if (r.mip) format |= KIT_RASTER_FORMAT_MIPMAP;
  KitRaster* raster = Kit_RasterCreate(static_cast<i32>(r.image.width), static_cast<i32>(r.image.height), 0,
                                       KIT_RASTER_TEXTURE | format);
  if (!raster) {
    if (error) *error = "\"" + r.name + "\": the kit refuses the raster";
    return nullptr;
  }
  const bool pal = r.format == TEXBUILD_PAL8 || r.format == TEXBUILD_PAL4;
  const u32 n = r.format == TEXBUILD_PAL8 ? 256 : 16;
  std::vector<u8> palette, indices0;
  std::vector<float> palF;
  if (pal) {
    TexBuild_MedianCut(r.image, n, &palette, &indices0);
    // A copy of the palette in plain RGBA, for matching the smaller levels; the raster gets the
    // converted one below.
    for (u8 v : palette) palF.push_back(v);
    u32 console[256];
    Tex_ConvertClut32(32, n, palette.data(), console);
    u8* p = Kit_RasterLockPalette(raster, KIT_LOCK_WRITE);
    for (u32 i = 0; p && i < n; ++i) WriteLE32(p + 4 * i, console[i]);
    Kit_RasterUnlockPalette(raster);
  }
  TexImage level = r.image;
  // The raster decides how many levels there are. Each level is halved from the one before, even
  // if a lock fails, so the picture keeps in step with the level number.
  for (int l = 0; l < Kit_RasterGetNumLevels(raster); ++l) {
    if (l) level = TexBuild_Downsample(level);
    u8* px = Kit_RasterLock(raster, l, KIT_LOCK_WRITE);
    if (!px) continue;
    const size_t count = level.rgba.size() / 4;
    for (size_t i = 0; i < count; ++i) {
      const u8* c = &level.rgba[i * 4];
      if (r.format == TEXBUILD_8888) {
        std::memcpy(px + i * 4, c, 4);
      } else if (r.format == TEXBUILD_1555) {
        // Red is in the low 5 bits and alpha, on from 128 up, in bit 15. The opaque colour (255,
        // 128, 0) gives 31 + 16 * 32 + 32768 = 0x821F.
        WriteLE16(px + i * 2, static_cast<u16>((c[0] >> 3) | ((c[1] >> 3) << 5) | ((c[2] >> 3) << 10) |
                                               ((c[3] >= 128) << 15)));
      } else {
        float f[4] = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
        u8 idx = l == 0 ? indices0[i] : static_cast<u8>(Nearest(f, palF, n, 4));
        // With 4 bits the even pixel writes the whole byte and the odd one adds the high half, so
        // pixels must be written in rising order.
        if (r.format == TEXBUILD_PAL8) px[i] = idx;
        else px[i / 2] = static_cast<u8>((i & 1) ? (px[i / 2] | (idx << 4)) : idx);
      }
    }
    Kit_RasterUnlock(raster);
  }
  KitTexture* t = Kit_TextureCreate(raster);
  Kit_TextureSetName(t, r.name.c_str());
  if (TexPluginData* d = TexPlugin_GetData(t))
    if (pal)
      for (u32 i = 0; i < n; ++i)
        if (palette[i * 4 + 3] != 255) d->flags |= TEXFLAG_TRANSLUCENT;
  return t;
}

// Makes a texture of each recipe in order and writes them as one dictionary. One failing recipe
// fails the whole, and the output bytes change only on success.
bool TexBuild_Dictionary(const std::vector<TexRecipe>& recipes, std::vector<u8>* out, std::string* error) {
  if (!TexBuild_EnsureKit()) {
    if (error) *error = "the kit engine cannot take the texture plugin";
    return false;
  }
  KitTexDictionary* dict = Kit_TexDictCreate();
  for (const TexRecipe& r : recipes) {
    KitTexture* t = TexBuild_MakeTexture(r, error);
    if (!t) {
      Kit_TexDictDestroy(dict);
      return false;
    }
    Kit_TexDictAddTexture(dict, t);
  }
  KitStream* s = Kit_StreamOpenMemoryWrite();
  bool ok = Kit_TexDictStreamWrite(dict, s);
  u32 size;
  const u8* bytes = Kit_StreamGetMemory(s, &size);
  // The bytes are copied before the stream is closed, since the memory belongs to the stream.
  if (ok) out->assign(bytes, bytes + size);
  Kit_StreamClose(s);
  Kit_TexDictDestroy(dict);
  if (!ok && error) *error = "the dictionary could not be written";
  return ok;
}

// Only the first recipe is used. A name passed in replaces that of the recipe, which lets the
// caller store the texture under another name.
bool TexBuild_NativeTexture(const std::vector<TexRecipe>& recipes, const std::string& name, std::vector<u8>* out,
                            std::string* error) {
  if (recipes.empty()) {
    if (error) *error = "no texture in the recipe";
    return false;
  }
  if (!TexBuild_EnsureKit()) return false;
  KitTexture* t = TexBuild_MakeTexture(recipes[0], error);
  if (!t) return false;
  if (!name.empty()) Kit_TextureSetName(t, name.c_str());
  KitStream* s = Kit_StreamOpenMemoryWrite();
  bool ok = Kit_TextureStreamWriteNative(t, s);
  u32 size;
  const u8* bytes = Kit_StreamGetMemory(s, &size);
  if (ok) out->assign(bytes, bytes + size);
  Kit_StreamClose(s);
  Kit_TextureDestroy(t);
  return ok;
}

// Writes just the plugin's data for a texture. A recipe that gives no kit texture, be it rgb16 or
// one that fails to build, still succeeds with a 12-byte chunk, so callers must go by the result
// and not by the error text.
bool TexBuild_PluginChunk(const TexRecipe& recipe, std::vector<u8>* out, std::string* error) {
  if (!TexBuild_EnsureKit()) return false;
  KitTexture* t = recipe.format == TEXBUILD_RGB16 ? nullptr : TexBuild_MakeTexture(recipe, error);
  if (!t) {
    // Plain chunk of a texture the kit cannot hold as it is.
    out->assign(12, 0);
    // The first word carries marker and version, and the other 8 bytes stay zero.
    WriteLE32(out->data(), TEXPLUGIN_MARKER | TEXPLUGIN_VERSION);
    return true;
  }
  KitStream* s = Kit_StreamOpenMemoryWrite();
  bool ok = TexPlugin_WriteData(s, t) != nullptr;
  u32 size;
  const u8* bytes = Kit_StreamGetMemory(s, &size);
  if (ok) out->assign(bytes, bytes + size);
  Kit_StreamClose(s);
  Kit_TextureDestroy(t);
  return ok;
}
