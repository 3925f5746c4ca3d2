// The device's rasteriser and pixel stage: fill rule, blending, alpha,
// destination-alpha and depth tests, masks, dithering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gs_test.h"

namespace {

// Additive blend: Cs x FIX(128) / 128 + Cd.
constexpr u64 kAdd = 0x0 | 2 << 2 | 2 << 4 | 1 << 6 | 0x80ull << 32;

// The colour is written before the vertices because each XYZ2 write takes the RGBAQ value current
// at that moment. All three corners therefore share one colour and one depth, and the third XYZ2
// draws the triangle.
void Tri(GsPacket& p, u32 prim, i32 x0, i32 y0, i32 x1, i32 y1, i32 x2, i32 y2, u64 rgba, u32 z = 0) {
  p.Ad(GS_PRIM, prim);
  p.Ad(GS_RGBAQ, rgba);
  p.Ad(GS_XYZ2, Xyz(x0, y0, z));
  p.Ad(GS_XYZ2, Xyz(x1, y1, z));
  p.Ad(GS_XYZ2, Xyz(x2, y2, z));
}

// Corners are ordered, (x0, y0) top left and (x1, y1) bottom right. Covered and the two triangles
// built from a case both rely on that.
struct QuadCase {
  i32 x0, y0, x1, y1;  // 12.4
};

// Pixel (x, y) samples at (16x, 16y): a rectangle takes the samples on its
// left and top edges, not those on its right and bottom edges.
i32 Covered(i32 lo, i32 hi) {
  // Adding 15 before the shift rounds up to the next sample. For 8 to 168, first is 23 >> 4 = 1
  // and last is (183 >> 4) - 1 = 10, so ten pixels. A span that holds no sample gives last <
  // first, which the max turns into 0.
  i32 first = (lo + 15) >> 4, last = ((hi + 15) >> 4) - 1;
  return std::max(0, last - first + 1);
}

TEST(GsFill, QuadTrianglesWriteEachPixelOnce) {
  // The rectangles stay below 1024 in 12.4, inside the 64 x 64 frame, so the scissor takes nothing
  // away and Covered needs no clipping. The spans one sixteenth wide still hold one sample, as 16
  // to 17 holds the one at 16.
  const QuadCase cases[] = {
      {0, 0, 160, 160}, {8, 8, 168, 104}, {17, 3, 280, 201}, {16, 16, 17, 400}, {5, 5, 600, 600}, {32, 48, 33, 49},
  };
  for (const QuadCase& c : cases) {
    GsTestSetup();
    GsPacket p;
    p.Open();
    // Blending turns red into a counter: each write adds 1 x 128 / 128 = 1, so a pixel on the
    // shared diagonal drawn by both triangles would read 2.
    p.Ad(GS_ALPHA_1, kAdd);
    // Two triangles over the diagonal, in both windings.
    Tri(p, 3 | 0x40, c.x0, c.y0, c.x1, c.y0, c.x1, c.y1, Rgba(1, 0, 0, 0x80));
    // This half meets the first along the diagonal from (x0, y0) to (x1, y1) and winds the other
    // way, so the diagonal is a left edge for one triangle and a right edge for the other.
    Tri(p, 3 | 0x40, c.x0, c.y0, c.x0, c.y1, c.x1, c.y1, Rgba(1, 0, 0, 0x80));
    p.Close();
    p.Play();
    i32 count = 0;
    for (i32 y = 0; y < 64; ++y)
      for (i32 x = 0; x < 64; ++x) {
        u32 r = FramePixel(x, y) & 255;
        ASSERT_LE(r, 1u) << "pixel " << x << "," << y << " written twice";
        count += static_cast<i32>(r);
      }
    // The per-pixel check above catches overlaps. The total catches gaps, and pixels drawn outside
    // the rectangle.
    EXPECT_EQ(count, Covered(c.x0, c.x1) * Covered(c.y0, c.y1)) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
}

TEST(GsFill, FanAroundACentreWritesEachPixelOnce) {
  GsTestSetup();
  GsPacket p;
  p.Open();
  p.Ad(GS_ALPHA_1, kAdd);
  p.Ad(GS_PRIM, 5 | 0x40);  // fan
  p.Ad(GS_RGBAQ, Rgba(1, 0, 0, 0x80));
  // The first point is the centre and the second is repeated at the end to close the ring, which
  // gives five triangles that share edges and the centre.
  const i32 pts[][2] = {{500, 500}, {100, 37}, {900, 60}, {980, 700}, {510, 990}, {40, 800}, {100, 37}};
  for (const auto& pt : pts) p.Ad(GS_XYZ2, Xyz(pt[0], pt[1], 0));
  p.Close();
  p.Play();
  for (i32 y = 0; y < 64; ++y)
    for (i32 x = 0; x < 64; ++x) ASSERT_LE(FramePixel(x, y) & 255, 1u) << x << "," << y;
  // Without this an empty frame would pass the loop above. Pixel (31, 31) samples at (496, 496),
  // right beside the centre at (500, 500).
  EXPECT_EQ(FramePixel(31, 31) & 255, 1u);
}

// A triangle takes exactly the pixel centres strictly inside it and those
// on its top and left edges (12.4 coordinates, any winding), clipped to the
// scissor: a table of tiny, thin, edge-on, degenerate, wide and partly
// outside triangles, painted over each other, by the specialised loops and
// by the general stage.
TEST(GsFill, TrianglesTakeThePixelCentresTheEdgeRuleGives) {
  struct T {
    i32 x[3], y[3];  // 12.4, window (less the offset)
  };
  std::vector<T> tris = {
      {{16, 48, 16}, {16, 16, 48}},           // corners on centres
      {{0, 160, 0}, {0, 0, 1}},               // a sixteenth tall
      {{33, 33, 40}, {10, 900, 500}},         // thinner than a pixel
      {{10, 300, 600}, {10, 10, 10}},         // no area
      {{-200, 1200, 500}, {-50, 300, 1300}},  // over every edge of the frame
      {{20, 21, 22}, {20, 500, 980}},         // nearly collinear
      {{5, 1015, 5}, {5, 5, 1015}},           // the scissor's corner
      {{480, 32, 600}, {16, 464, 600}},       // a left edge down to the left through centres
      {{480, 600, 32}, {16, 600, 464}},       // the same the other way round
  };
  // The fixed seed gives the same triangles on every run, so a batch number in a failure message
  // can be reproduced.
  u32 seed = 12345;
  auto rnd = [&](i32 n) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of a generator that wraps at a power of two repeat with short periods, so they
    // are shifted out before the remainder is taken.
    return static_cast<i32>((seed >> 8) % static_cast<u32>(n));
  };
  const i32 sizes[] = {8, 24, 64, 200, 480, 1100};
  for (int k = 0; k < 400; ++k) {
    T t;
    // Centres fall from 8 pixels before the frame to just under 8 past it, and r is the largest
    // distance of a corner from the centre along each axis, so many triangles cross the scissor.
    const i32 cx = rnd(80 * 16) - 8 * 16, cy = rnd(80 * 16) - 8 * 16, r = sizes[k % 6];
    for (int i = 0; i < 3; ++i) {
      t.x[i] = cx + rnd(2 * r + 1) - r;
      t.y[i] = cy + rnd(2 * r + 1) - r;
      // Clearing the low four bits rounds down for negative values too. Corners on samples make
      // edges run exactly through other samples, where the tie rule decides.
      if (k % 5 == 0) t.x[i] &= ~15, t.y[i] &= ~15;  // on pixel centres
      if (k % 7 == 0 && i == 2) t.y[i] = t.y[0];  // a level edge
    }
    tris.push_back(t);
  }
  // The offset moves the window origin to (200, 200) pixels, so corners at negative window
  // positions still go into the unsigned vertex register as positive numbers. The lowest random
  // corner is about -1232, well within 3200.
  const i32 off = 200 * 16;
  i64 drawn = 0;
  for (const int loops : {1, 0}) {
    Gs_SetSpecialisedLoops(loops);
    // The table's 9 triangles and the 400 random ones make 18 batches of up to 24, each on a fresh
    // frame, so later triangles do not bury all the earlier ones.
    for (size_t b = 0; b < tris.size(); b += 24) {
      GsTestSetup();
      std::vector<u32> want(64 * 64, 0);
      GsPacket p;
      p.Open();
      p.Ad(GS_XYOFFSET_1, static_cast<u64>(off) | static_cast<u64>(off) << 32);
      for (size_t k = b; k < std::min(tris.size(), b + 24); ++k) {
        const T& t = tris[k];
        // Each triangle carries its own number, k + 1, split over red and green. Number 301,
        // 0x12D, is red 0x2D and green 1. It is never 0, so a painted pixel always differs from an
        // empty one.
        const u32 colour = 0x80000000u | static_cast<u32>(k + 1);
        Tri(p, 3, off + t.x[0], off + t.y[0], off + t.x[1], off + t.y[1], off + t.x[2], off + t.y[2],
            Rgba(colour & 255, (colour >> 8) & 255, 0, 0x80));
        // This is twice the signed area, positive when the corners run clockwise on screen with y
        // pointing down. The products are taken in 64 bits.
        i64 area = static_cast<i64>(t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) -
                   static_cast<i64>(t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
        // Swapping the last two corners of an anticlockwise triangle makes every edge run
        // clockwise, so a positive edge value means inside for either winding.
        const int order[3] = {0, area < 0 ? 2 : 1, area < 0 ? 1 : 2};
        for (i32 y = 0; y < 64 && area != 0; ++y)
          for (i32 x = 0; x < 64; ++x) {
            bool in = true;
            for (int i = 0; i < 3 && in; ++i) {
              const int a = order[i], c = order[(i + 1) % 3];
              const i64 dx = t.x[c] - t.x[a], dy = t.y[c] - t.y[a];
              // The sign of e tells which side of edge a to c the sample lies on. At exactly 0 the
              // pixel is kept only on a left edge, which runs upwards (dy < 0), or a top edge,
              // which is level and runs right. Corners (16,16), (48,16), (16,48) keep pixels
              // (1,1), (2,1) and (1,2), while (2,2), (3,1) and (1,3) lie on the slanted edge and
              // are left out.
              const i64 e = dx * (y * 16 - t.y[a]) - dy * (x * 16 - t.x[a]);
              in = e > 0 || (e == 0 && (dy < 0 || (dy == 0 && dx > 0)));
            }
            // Triangles are visited in drawing order, so the last one to cover a pixel decides its
            // expected value.
            if (in) want[y * 64 + x] = colour & 0x8000FFFFu;
          }
      }
      p.Close();
      p.Play();
      std::vector<u32> got(64 * 64);
      Gs_ReadImage(0, 1, GS_PSMCT32, 0, 0, 64, 64, got.data(), 64 * 64 * 4);
      for (i32 i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(got[i], want[i]) << "loops " << loops << " batch " << b << " pixel " << i % 64 << "," << i / 64;
      drawn += 64 * 64 - std::count(want.begin(), want.end(), 0u);
    }
  }
  // Guards against a table that hardly draws anything: 18 batches in each of the two loop modes
  // make 36 frames, and their painted pixels must average over half a frame.
  EXPECT_GT(drawn, 36 * 64 * 64 / 2) << drawn;  // half the frame a batch
  // The loop setting outlives GsTestSetup's caller, so it is put back on for the tests that
  // follow.
  Gs_SetSpecialisedLoops(1);
}

TEST(GsFill, ScissorAndOffset) {
  GsTestSetup();
  GsPacket p;
  p.Open();
  // X sits in the low half and Y in the high half, both in 12.4, so the sprite below lands on
  // window pixels 0 to 9 each way.
  p.Ad(GS_XYOFFSET_1, (1000ull << 4) | (2000ull << 4) << 32);
  // The bounds are inclusive, in the order x0, x1, y0, y1: columns 2 to 5 and rows 3 to 4, eight
  // pixels in all.
  p.Ad(GS_SCISSOR_1, 2 | 5ull << 16 | 3ull << 32 | 4ull << 48);
  p.Ad(GS_PRIM, 6);
  p.Ad(GS_RGBAQ, Rgba(9, 9, 9, 9));
  p.Ad(GS_XYZ2, Xyz(1000 * 16, 2000 * 16, 0));
  p.Ad(GS_XYZ2, Xyz(1010 * 16, 2010 * 16, 0));
  p.Close();
  p.Play();
  for (i32 y = 0; y < 12; ++y)
    for (i32 x = 0; x < 12; ++x) {
      bool in = x >= 2 && x <= 5 && y >= 3 && y <= 4;
      EXPECT_EQ(FramePixel(x, y), in ? 0x09090909u : 0u) << x << "," << y;
    }
}

// One pixel drawn over a prepared destination with the given state.
u32 DrawOver(u32 dst, u32 src, u64 alpha, u64 test, u32 prim = 6, u64 frameMask = 0, int fba = 0, u32 z = 5,
             u32 zdst = 5, int zmsk = 0) {
  GsTestSetup();
  Gs_WriteImage(0, 1, GS_PSMCT32, 0, 0, 1, 1, &dst);
  // The depth buffer starts at block 320. ZBUF below takes the same place in pages of 32 blocks,
  // as 10, so the two must change together.
  Gs_WriteImage(10 * 32, 1, GS_PSMZ32, 0, 0, 1, 1, &zdst);
  GsPacket p;
  p.Open();
  // The high half is the write mask: a set bit keeps the destination's bit.
  p.Ad(GS_FRAME_1, 1ull << 16 | frameMask << 32);
  p.Ad(GS_ZBUF_1, 10 | static_cast<u64>(zmsk) << 32);
  p.Ad(GS_ALPHA_1, alpha);
  p.Ad(GS_TEST_1, test);
  p.Ad(GS_FBA_1, static_cast<u64>(fba));
  p.Ad(GS_PRIM, prim);
  p.Ad(GS_RGBAQ, Rgba(src & 255, (src >> 8) & 255, (src >> 16) & 255, src >> 24));
  p.Ad(GS_XYZ2, Xyz(0, 0, z));
  // The far corner is exclusive, so the sprite from (0, 0) to (16, 16) covers pixel (0, 0) alone.
  // The depth it leaves can be read with DepthPixel until the next setup.
  p.Ad(GS_XYZ2, Xyz(16, 16, z));
  p.Close();
  p.Play();
  return FramePixel(0, 0);
}

TEST(GsBlend, TableOfAlphaRegisters) {
  // The values the render states write, and the glow copy's 0xA9.
  const u64 alphas[] = {0x8A, 0x0A, 0x88, 0x02, 0x98, 0x12, 0x4A, 0x68, 0x48, 0x58, 0x89, 0x09, 0x01,
                        0x46, 0x44, 0x99, 0x19, 0x11, 0x56, 0x54, 0x80000000A9ull, 0x40000000A9ull};
  const u32 srcs[] = {0x40C08020u, 0x80FF00FFu, 0x10305070u};
  const u32 dsts[] = {0x80102030u, 0x00FFFFFFu, 0x30C0A060u};
  for (u64 alpha : alphas)
    for (u32 src : srcs)
      for (u32 dst : dsts) {
        // 0x30000 turns the depth test on with the function that always passes, and 0x40 in the
        // primitive turns blending on.
        u32 got = DrawOver(dst, src, alpha, 0x30000, 6 | 0x40);
        i32 as = static_cast<i32>(src >> 24), ad = static_cast<i32>(dst >> 24), fix = static_cast<i32>((alpha >> 32) & 255);
        // Blending changes colour only; the source alpha is expected in the frame as it was.
        u32 want = src & 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
          i32 cs = static_cast<i32>((src >> (8 * i)) & 255), cd = static_cast<i32>((dst >> (8 * i)) & 255);
          i32 pick[3] = {cs, cd, 0};
          i32 cpick[3] = {as, ad, fix};
          // Each two-bit field selects an input of (a - b) * c / 128 + d. The pick arrays have
          // three entries, so a register added to the table must not use selector 3. For 0x44 with
          // source 32, destination 48 and source alpha 64, v is -1024, then -8 + 48 = 40.
          i32 a = pick[alpha & 3], b = pick[(alpha >> 2) & 3], c = cpick[(alpha >> 4) & 3], d = pick[(alpha >> 6) & 3];
          i32 v = (a - b) * c;
          // Plain division rounds towards zero, while the shift rounds down: -1 must become -1,
          // not 0.
          v = (v >= 0 ? v / 128 : -((-v + 127) / 128)) + d;  // arithmetic shift by 7
          want |= static_cast<u32>(std::clamp(v, 0, 255)) << (8 * i);
        }
        EXPECT_EQ(got, want) << std::hex << "alpha " << alpha << " src " << src << " dst " << dst;
      }
}

TEST(GsBlend, ColourClampOffWraps) {
  GsTestSetup();
  u32 dst = 0x00F0F0F0;
  Gs_WriteImage(0, 1, GS_PSMCT32, 0, 0, 1, 1, &dst);
  GsPacket p;
  p.Open();
  // With clamping off the sum keeps its low eight bits: 0xF0 + 0x20 = 0x110 leaves 0x10, while
  // 0xF0 + 0x05 = 0xF5 fits.
  p.Ad(GS_COLCLAMP, 0);
  p.Ad(GS_ALPHA_1, kAdd);
  p.Ad(GS_PRIM, 6 | 0x40);
  p.Ad(GS_RGBAQ, Rgba(0x20, 0x05, 0, 0x80));
  p.Ad(GS_XYZ2, Xyz(0, 0, 0));
  p.Ad(GS_XYZ2, Xyz(16, 16, 0));
  p.Close();
  p.Play();
  EXPECT_EQ(FramePixel(0, 0), 0x80F0F510u);
}

TEST(GsAlphaTest, FunctionsAndFailModes) {
  struct Case {
    u32 atst;
    u32 alpha;
    bool pass;
  };
  const u32 ref = 0x40;
  // Alphas are chosen at and beside the reference 0x40, so neighbouring functions such as less and
  // less-or-equal give different answers.
  const Case cases[] = {
      {0, 0x40, false}, {1, 0x00, true},  {2, 0x3F, true},  {2, 0x40, false}, {3, 0x40, true},  {3, 0x41, false},
      {4, 0x40, true},  {4, 0x41, false}, {5, 0x40, true},  {5, 0x3F, false}, {6, 0x41, true},  {6, 0x40, false},
      {7, 0x41, true},  {7, 0x40, false},
  };
  // Old and new depth differ, so a depth write shows up whichever way the test goes.
  const u32 dst = 0x11223344, zdst = 5, z = 9;
  for (const Case& c : cases)
    for (u32 afail = 0; afail < 4; ++afail) {
      // Bit 0 enables the alpha test, the function starts at bit 1, the reference at bit 4 and the
      // fail mode at bit 12. The depth test always passes, so it cannot hide a result.
      u64 test = 1 | c.atst << 1 | ref << 4 | static_cast<u64>(afail) << 12 | 0x30000;
      u32 src = 0x00A0B0C0 | c.alpha << 24;
      u32 got = DrawOver(dst, src, 0, test, 6, 0, 0, z, zdst);
      u32 gotZ = DepthPixel(0, 0);
      // Fail mode 0 keeps both buffers, so these starting values already describe it.
      u32 wantFrame = dst, wantZ = zdst;
      if (c.pass) {
        wantFrame = src;
        wantZ = z;
      } else if (afail == 1) {
        wantFrame = src;
      } else if (afail == 2) {
        wantZ = z;
      } else if (afail == 3) {
        // Mode 3 writes colour but keeps the destination alpha and the depth.
        wantFrame = (src & 0xFFFFFF) | (dst & 0xFF000000);
      }
      EXPECT_EQ(got, wantFrame) << "atst " << c.atst << " alpha " << c.alpha << " afail " << afail;
      EXPECT_EQ(gotZ, wantZ) << "atst " << c.atst << " alpha " << c.alpha << " afail " << afail;
    }
}

TEST(GsDestAlpha, PassesOnTheAlphaBit) {
  for (u32 datm = 0; datm < 2; ++datm)
    for (u32 dstAlpha : {0x00u, 0x7Fu, 0x80u, 0xFFu}) {
      u32 dst = 0x00010203 | dstAlpha << 24;
      u32 got = DrawOver(dst, 0x40506070, 0, 0x30000 | 1 << 14 | datm << 15);
      // Only the top bit of the destination alpha counts, hence 0x7F and 0x80 on either side of
      // it.
      bool pass = ((dstAlpha >> 7) & 1) == datm;
      EXPECT_EQ(got, pass ? 0x40506070u : dst) << datm << " " << dstAlpha;
    }
}

TEST(GsDepth, TestsAndMask) {
  struct Case {
    u32 ztst, z, zdst;
    bool pass;
  };
  // Functions 0 to 3 are never, always, greater-or-equal and greater. The last case also checks
  // that a full 32-bit depth is stored unchanged.
  const Case cases[] = {{0, 9, 5, false}, {1, 1, 5, true},  {2, 5, 5, true},  {2, 4, 5, false},
                        {3, 6, 5, true},  {3, 5, 5, false}, {2, 0xFFFFFFFF, 0xFFFFFFFE, true}};
  for (const Case& c : cases)
    for (int zmsk = 0; zmsk < 2; ++zmsk) {
      u32 got = DrawOver(0x01010101, 0x80FF0000, 0, 0x10000 | c.ztst << 17, 6, 0, 0, c.z, c.zdst, zmsk);
      EXPECT_EQ(got, c.pass ? 0x80FF0000u : 0x01010101u) << c.ztst << " " << c.z;
      // The depth mask stops the depth write alone; the colour above is expected to be the same
      // with or without it.
      EXPECT_EQ(DepthPixel(0, 0), c.pass && !zmsk ? c.z : c.zdst) << c.ztst << " " << c.z << " zmsk " << zmsk;
    }
}

TEST(GsDepth, FormatsClampAndCompareInTheirWidth) {
  GsTestSetup(GS_PSMCT32, GS_PSMZ16);
  GsPacket p;
  p.Open();
  p.Ad(GS_TEST_1, 0x50000);  // GEQUAL
  p.Ad(GS_PRIM, 6);
  p.Ad(GS_XYZ2, Xyz(0, 0, 0x12345));
  // Clamping matters to the next sprite: cut to 16 bits, 0x12345 would be 0x2345 and 0xFFFE would
  // pass.
  p.Ad(GS_XYZ2, Xyz(16, 16, 0x12345));  // clamps to 0xFFFF
  p.Ad(GS_RGBAQ, Rgba(1, 2, 3, 4));
  p.Ad(GS_XYZ2, Xyz(0, 0, 0xFFFE));
  p.Ad(GS_XYZ2, Xyz(16, 16, 0xFFFE));  // fails against 0xFFFF
  p.Close();
  p.Play();
  EXPECT_EQ(DepthPixel(0, 0, GS_PSMZ16), 0xFFFFu);
  EXPECT_EQ(FramePixel(0, 0), 0u);
  EXPECT_EQ(Gs_ReadPixel(10 * 32, 1, GS_PSMCT16, 1, 0), 0u);  // the neighbour halfword untouched
}

TEST(GsFrame, MaskAndAlphaCorrection) {
  // Mask bits set in 0xFF00FF00 keep 0x11 and 0x33 from the destination, while 0x66 and 0x88 come
  // from the source.
  EXPECT_EQ(DrawOver(0x11223344, 0x55667788, 0, 0x30000, 6, 0xFF00FF00), 0x11663388u);
  // The last argument forces the top alpha bit on: 0x05 becomes 0x85, and an alpha that already
  // has the bit is unchanged.
  EXPECT_EQ(DrawOver(0x11223344, 0x05667788, 0, 0x30000, 6, 0, 1), 0x85667788u);
  EXPECT_EQ(DrawOver(0x11223344, 0x85667788, 0, 0x30000, 6, 0, 1), 0x85667788u);
}

TEST(GsFrame, SixteenBitFrameWithDither) {
  GsTestSetup(GS_PSMCT16);
  GsPacket p;
  p.Open();
  p.Ad(GS_DTHE, 1);
  p.Ad(GS_DIMX, 0x6071243571603524ull);
  p.Ad(GS_PRIM, 6);
  p.Ad(GS_RGBAQ, Rgba(100, 100, 100, 0x80));
  p.Ad(GS_XYZ2, Xyz(0, 0, 0));
  // Four pixels each way cover the 4 x 4 dither matrix once.
  p.Ad(GS_XYZ2, Xyz(64, 64, 0));
  p.Close();
  p.Play();
  for (i32 y = 0; y < 4; ++y)
    for (i32 x = 0; x < 4; ++x) {
      // Each matrix entry takes four bits, lowest first along a row, and its low three are a
      // signed value from -4 to 3. Pixel (0, 0) has 4, meaning -4, so 100 becomes 96 and, after
      // the cut to five bits, 12.
      i32 d = static_cast<i32>((0x6071243571603524ull >> ((y * 4 + x) * 4)) & 7);
      if (d >= 4) d -= 8;
      u32 c = static_cast<u32>(std::clamp(100 + d, 0, 255)) >> 3;
      EXPECT_EQ(FramePixel(x, y, GS_PSMCT16), c | c << 5 | c << 10 | 0x8000u) << x << "," << y;
    }
}

TEST(GsShading, GouraudInterpolatesAndFlatTakesTheLastVertex) {
  GsTestSetup();
  GsPacket p;
  p.Open();
  // A right triangle whose red runs 0 -> 160 along x over 10 pixels.
  p.Ad(GS_PRIM, 3 | 0x08);
  p.Ad(GS_RGBAQ, Rgba(0, 0, 0, 0x80));
  p.Ad(GS_XYZ2, Xyz(0, 0, 0));
  p.Ad(GS_RGBAQ, Rgba(160, 0, 0, 0x80));
  p.Ad(GS_XYZ2, Xyz(160, 0, 0));
  p.Ad(GS_RGBAQ, Rgba(0, 0, 0, 0x80));
  p.Ad(GS_XYZ2, Xyz(0, 160, 0));
  // Without the shading bit (0x08) the three different colours must not mix: the whole triangle
  // takes 3 from its last vertex.
  p.Ad(GS_PRIM, 3);
  p.Ad(GS_RGBAQ, Rgba(1, 0, 0, 0x80));
  p.Ad(GS_XYZ2, Xyz(320, 0, 0));
  p.Ad(GS_RGBAQ, Rgba(2, 0, 0, 0x80));
  p.Ad(GS_XYZ2, Xyz(480, 0, 0));
  p.Ad(GS_RGBAQ, Rgba(3, 0, 0, 0x80));
  p.Ad(GS_XYZ2, Xyz(320, 160, 0));
  p.Close();
  p.Play();
  // Row 0 lies on the top edge, so its pixels are drawn. Red rises by 16 a pixel, with one step
  // allowed for rounding in the interpolation.
  for (i32 x = 0; x < 10; ++x) EXPECT_NEAR(static_cast<int>(FramePixel(x, 0) & 255), 16 * x, 1) << x;
  EXPECT_EQ(FramePixel(21, 1) & 255, 3u);
}

}  // namespace

TEST(GsFill, PixelStageOffSetsUpButWritesNothing) {
  for (int on = 0; on < 2; ++on) {
    GsTestSetup();
    Gs_SetPixelStage(on);
    // The counter is compared as a difference, so primitives counted before this point do not
    // matter.
    const u64 before = Gs_GetStats()->primitives;
    GsPacket p;
    p.Open();
    Tri(p, 3, 0, 0, 160, 0, 160, 160, Rgba(9, 0, 0, 0x80));
    p.Close();
    p.Play();
    // The stage goes back on before the checks, so a failure cannot leave it off for other tests.
    Gs_SetPixelStage(1);
    EXPECT_EQ(Gs_GetStats()->primitives - before, 1u) << on;
    EXPECT_EQ(FramePixel(8, 2) & 255, on ? 9u : 0u) << on;
  }
}

// The draw limit holds a sprite over the whole scissor, and a copy inside
// video memory, to its size from their first corner.
TEST(GsFill, DrawLimitHoldsPrimitivesAndCopiesToItsSize) {
  // A limit of 0 means none, so the first pass shows the full sizes that the second pass cuts to
  // 16 x 16.
  for (u32 limit : {0u, 16u}) {
    GsTestSetup();
    Gs_SetDrawLimit(limit);
    GsPacket p;
    p.Open();
    p.Ad(GS_PRIM, 6);  // sprite
    p.Ad(GS_RGBAQ, Rgba(9, 0, 0, 0x80));
    p.Ad(GS_XYZ2, Xyz(0, 0, 0));
    p.Ad(GS_XYZ2, Xyz(64 * 16, 64 * 16, 0));
    // The frame's top left 32 x 32 copied to page 20 (CT32, 64 wide).
    p.Ad(GS_BITBLTBUF, 0 | 1ull << 16 | 20ull * 32 << 32 | 1ull << 48);
    p.Ad(GS_TRXPOS, 0);
    p.Ad(GS_TRXREG, 32 | 32ull << 32);
    // Writing the direction starts the transfer, so it comes after the buffer, position and size.
    // Value 2 copies within video memory, and the sprite drawn earlier in the packet is its
    // source.
    p.Ad(GS_TRXDIR, 2);
    p.Close();
    p.Play();
    Gs_SetDrawLimit(0);
    // With a limit of 16, pixel 15 is the last inside and 16 the first outside. With none, both
    // are the frame's last pixel, 63, which must be drawn.
    const u32 inside = limit ? limit - 1 : 63, outside = limit ? limit : 63;
    EXPECT_EQ(FramePixel(inside, inside) & 255, 9u) << limit;
    EXPECT_EQ(FramePixel(outside, 0) & 255, limit ? 0u : 9u) << limit;
    EXPECT_EQ(FramePixel(0, outside) & 255, limit ? 0u : 9u) << limit;
    // The copy is 32 wide, so without a limit its last pixel is 31 rather than 63.
    const u32 copied = limit ? limit - 1 : 31, notCopied = limit ? limit : 31;
    EXPECT_EQ(Gs_ReadPixel(20 * 32, 1, GS_PSMCT32, copied, copied) & 255, 9u) << limit;
    EXPECT_EQ(Gs_ReadPixel(20 * 32, 1, GS_PSMCT32, notCopied, 0) & 255, limit ? 0u : 9u) << limit;
  }
}
