// The graphics device's fill rates (one core): flat Gouraud depth-tested
// triangles, bilinear 8-bit palettised textures, alpha-blended textured
// sprites, and small (20-pixel) triangles.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/kit/gs.h"

namespace {

// A list of register writes, each two 64-bit words: the value, then the register's number. The
// calls go Open, Ad for each write, Close, then Play.
struct Packet {
  std::vector<u64> q;
  size_t tagAt = 0;
  u32 count = 0;
  void Open() {
    tagAt = q.size();
    // Holds the tag's place until Close knows the count.
    q.push_back(0);
    q.push_back(GIF_AD);
    count = 0;
  }
  void Ad(u32 reg, u64 v) {
    q.push_back(v);
    q.push_back(reg);
    ++count;
  }
  void Close() { q[tagAt] = GifTag(count, 1, 0, 0, GIF_PACKED, 1); }
  // The length is in 16-byte units; words are pushed in pairs, so the division is exact.
  void Play() { Gs_PlayGif(q.data(), static_cast<u32>(q.size() / 2)); }
};

// Positions are in sixteenths of a pixel. The picture's corner lies at (1728, 1824), the offset
// Setup gives to XYOFFSET, so x = 0 becomes 27,648 and lands on column 0.
u64 Xyz(i32 x, i32 y, u32 z) {
  return static_cast<u64>((2048 - 320 + x) * 16) | static_cast<u64>((2048 - 224 + y) * 16) << 16 |
         static_cast<u64>(z) << 32;
}

// The kit's picture: 640 x 448 CT32 at page 0, Z32 at page 140.
void Setup() {
  Gs_Reset();
  Packet p;
  p.Open();
  // The width counts in units of 64 pixels: 10 is 640.
  p.Ad(GS_FRAME_1, 10ull << 16);
  // 640 x 448 pixels of 4 bytes fill 140 pages of 8 KB, so depth starts right after the picture.
  p.Ad(GS_ZBUF_1, 140);
  p.Ad(GS_XYOFFSET_1, (2048 - 320) * 16ull | static_cast<u64>((2048 - 224) * 16) << 32);
  // The limits are inclusive.
  p.Ad(GS_SCISSOR_1, 639ull << 16 | 447ull << 48);
  p.Ad(GS_TEST_1, 0x50000);  // depth GEQUAL
  p.Close();
  p.Play();
}

// The caller reads pixels0 just before its loop, so set-up drawing stays out of the rate.
void Report(benchmark::State& state, u64 pixels0) {
  state.counters["pixels"] =
      benchmark::Counter(static_cast<double>(Gs_GetStats()->pixelsTested - pixels0), benchmark::Counter::kIsRate);
}

void BM_FlatGouraudDepthTested(benchmark::State& state) {
  Setup();
  u32 z = 1;
  u64 p0 = Gs_GetStats()->pixelsTested;
  for (auto _ : state) {
    Packet p;
    p.Open();
    // 3 is a triangle, 8 Gouraud shading.
    p.Ad(GS_PRIM, 3 | 8);
    // Two triangles over the picture, nearer each time.
    const i32 pts[6][2] = {{0, 0}, {640, 0}, {640, 448}, {0, 0}, {640, 448}, {0, 448}};
    for (int i = 0; i < 6; ++i) {
      p.Ad(GS_RGBAQ, 0x80000000u | static_cast<u32>(i * 40) | static_cast<u32>(255 - i * 40) << 8);
      p.Ad(GS_XYZ2, Xyz(pts[i][0], pts[i][1], z));
    }
    p.Close();
    p.Play();
    // A larger z is nearer; a falling one would fail the GEQUAL test against the picture before.
    ++z;
  }
  Report(state, p0);
}
BENCHMARK(BM_FlatGouraudDepthTested);

void Texture8(u64 alpha, bool blend, benchmark::State& state) {
  Setup();
  // A 256 x 256 8-bit texture and its 256-entry palette.
  std::vector<u8> img(256 * 256);
  // Neighbouring texels differ by 7 and each row is shifted by 13, so the filter has differing
  // values to mix.
  for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<u8>(i * 7 + (i >> 8) * 13);
  Gs_WriteImage(4000, 4, GS_PSMT8, 0, 0, 256, 256, img.data());
  std::vector<u32> pal(256);
  for (u32 i = 0; i < 256; ++i) pal[i] = i * 0x00010203u | 0x40000000u;
  Gs_WriteImage(5000 / 32 * 32, 1, GS_PSMCT32, 0, 0, 16, 16, pal.data());
  Packet s;
  s.Open();
  // The top field loads the palette when this register is written, so the palette must already be
  // in memory. Both sizes are powers of two: 8 is 256.
  s.Ad(GS_TEX0_1, 4000 | 4ull << 14 | static_cast<u64>(GS_PSMT8) << 20 | 8ull << 26 | 8ull << 30 | 1ull << 34 |
                      static_cast<u64>(5000 / 32 * 32) << 37 | 1ull << 61);
  // Linear filtering for both magnifying and reducing.
  s.Ad(GS_TEX1_1, 0x60);
  // 0x44 blends as (source - destination) * source alpha + destination; it has no effect unless
  // the primitive turns blending on.
  s.Ad(GS_ALPHA_1, alpha);
  // Depth always passes, since every sprite has the same z.
  s.Ad(GS_TEST_1, 0x30000);
  s.Close();
  s.Play();
  u64 p0 = Gs_GetStats()->pixelsTested;
  for (auto _ : state) {
    Packet p;
    p.Open();
    // A sprite (6), textured (0x10), with texel coordinates (0x100) and optional blending (0x40).
    p.Ad(GS_PRIM, 6 | 0x10 | 0x100 | (blend ? 0x40 : 0));
    // 0x80 counts as one, so the texel's colour passes unchanged.
    p.Ad(GS_RGBAQ, 0x80808080);
    p.Ad(GS_UV, 8 | 8 << 16);
    p.Ad(GS_XYZ2, Xyz(0, 0, 1));
    // About 0.47 texels a pixel across, so the texture is magnified.
    p.Ad(GS_UV, (300 * 16) | static_cast<u64>(200 * 16) << 16);
    p.Ad(GS_XYZ2, Xyz(640, 448, 1));
    p.Close();
    p.Play();
  }
  Report(state, p0);
}

void BM_BilinearPalette8(benchmark::State& state) { Texture8(0, false, state); }
BENCHMARK(BM_BilinearPalette8);

void BM_AlphaBlendedTextured(benchmark::State& state) { Texture8(0x44, true, state); }
BENCHMARK(BM_AlphaBlendedTextured);

void BM_SmallTriangles(benchmark::State& state) {
  Setup();
  // 1,000 right triangles with legs of 6.3 pixels (about 20 pixels each).
  Packet p;
  p.Open();
  p.Ad(GS_PRIM, 3 | 8);
  for (int i = 0; i < 1000; ++i) {
    // The remainders keep each triangle wholly inside the picture: x ends at 619 + 6.3, y at 429 +
    // 6.3.
    i32 x = (i * 37) % 620, y = (i * 53) % 430;
    p.Ad(GS_RGBAQ, 0x80102030u + static_cast<u32>(i));
    p.Ad(GS_XYZ2, Xyz(x, y, static_cast<u32>(i)));
    p.Ad(GS_XYZ2, static_cast<u64>((2048 - 320 + x) * 16 + 101) | static_cast<u64>((2048 - 224 + y) * 16) << 16 |
                      static_cast<u64>(i) << 32);
    // Six pixels and 5 sixteenths make 101 sixteenths, the same leg as across.
    p.Ad(GS_XYZ2, Xyz(x, y + 6, static_cast<u32>(i)) + (5 << 16));
  }
  p.Close();
  u64 t0 = Gs_GetStats()->primitives, p0 = Gs_GetStats()->pixelsTested;
  // The packet is built once and replayed, so building it is not timed. GEQUAL lets equal depths
  // pass, so replays still draw wherever no nearer triangle overlaps.
  for (auto _ : state) p.Play();
  state.counters["triangles"] =
      benchmark::Counter(static_cast<double>(Gs_GetStats()->primitives - t0), benchmark::Counter::kIsRate);
  Report(state, p0);
}
BENCHMARK(BM_SmallTriangles);

}  // namespace
