// The device's textures: every format nearest and bilinear, CSM1 palettes
// with CSA, TEXA, addressing modes, sprites, transfers and the packet
// formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "gs_test.h"

namespace {

constexpr u32 kTexBlock = 64 * 32;  // page 64
constexpr u32 kClutBlock = 80 * 32; // page 80

u32 Swizzle(u32 i) { return (i & 0xE7) | ((i & 0x08) << 1) | ((i & 0x10) >> 1); }

// Samples the bound texture at (u, v) (1/16 texels) with a one-pixel sprite.
u32 SampleAt(u64 tex0, u64 tex1, u64 clamp, u32 u, u32 v, u64 texa = 0x80ull << 32 | 0x80) {
  GsPacket p;
  p.Open();
  p.Ad(GS_TEXA, texa);
  p.Ad(GS_TEX0_1, tex0);
  p.Ad(GS_TEX1_1, tex1);
  p.Ad(GS_CLAMP_1, clamp);
  p.Ad(GS_PRIM, 6 | 0x10 | 0x100);
  p.Ad(GS_RGBAQ, Rgba(0x80, 0x80, 0x80, 0x80));
  p.Ad(GS_UV, Uv(u, v));
  p.Ad(GS_XYZ2, Xyz(0, 0, 0));
  p.Ad(GS_UV, Uv(u, v));
  p.Ad(GS_XYZ2, Xyz(16, 16, 0));
  p.Close();
  p.Play();
  return FramePixel(0, 0);
}

u64 Tex0(u32 psm, u32 tw, u32 th, u32 cpsm = 0, u32 csa = 0, u32 cld = 1) {
  // Decal, colour with alpha.
  return kTexBlock | 1ull << 14 | static_cast<u64>(psm) << 20 | static_cast<u64>(tw) << 26 |
         static_cast<u64>(th) << 30 | 1ull << 34 | 1ull << 35 | static_cast<u64>(kClutBlock) << 37 |
         static_cast<u64>(cpsm) << 51 | static_cast<u64>(csa) << 56 | static_cast<u64>(cld) << 61;
}

u32 Lerp(u32 c00, u32 c10, u32 c01, u32 c11, u32 fu, u32 fv) {
  u32 out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    u32 a = (c00 >> sh) & 255, b = (c10 >> sh) & 255, c = (c01 >> sh) & 255, d = (c11 >> sh) & 255;
    out |= (((a * (16 - fu) + b * fu) * (16 - fv) + (c * (16 - fu) + d * fu) * fv) >> 8) << sh;
  }
  return out;
}

u32 Expand16(u32 v, u32 ta0, u32 ta1) {
  return ((v & 31) << 3) | (((v >> 5) & 31) << 3) << 8 | (((v >> 10) & 31) << 3) << 16 | (v & 0x8000 ? ta1 : ta0) << 24;
}

// A 256-entry palette put where CSM1 wants it: entry i at the square
// position with bits 3 and 4 swapped.
std::vector<u32> UploadPalette256(u32 seed) {
  std::vector<u32> entries(256), square(256);
  for (u32 i = 0; i < 256; ++i) entries[i] = (i * 0x01030507u + seed) ^ (i << 24);
  for (u32 i = 0; i < 256; ++i) square[Swizzle(i)] = entries[i];
  GsUpload(kClutBlock, 1, GS_PSMCT32, 16, 16, square.data(), 1024);
  return entries;
}

struct Format {
  u32 psm;
  const char* name;
};

// Texel values of an 8 x 8 texture of each format; expected colours
// worked out from the same numbers.
TEST(GsTexture, EveryFormatNearestAndBilinear) {
  const Format formats[] = {{GS_PSMCT32, "CT32"}, {GS_PSMCT24, "CT24"}, {GS_PSMCT16, "CT16"}, {GS_PSMCT16S, "CT16S"},
                            {GS_PSMT8, "T8"},     {GS_PSMT4, "T4"},     {GS_PSMT8H, "T8H"},  {GS_PSMT4HL, "T4HL"},
                            {GS_PSMT4HH, "T4HH"}};
  const u32 ta0 = 0x30, ta1 = 0x70;
  const u64 texa = ta0 | static_cast<u64>(ta1) << 32;
  for (const Format& f : formats) {
    GsTestSetup();
    std::vector<u32> pal = UploadPalette256(0x1234);
    // Raw texel t(x, y) in the format's bits.
    u32 bits = Gs_PsmBits(f.psm);
    auto raw = [&](u32 x, u32 y) -> u32 {
      u32 v = (x * 37 + y * 91 + 5) * 0x9E3779B1u;
      switch (f.psm) {
        case GS_PSMT8:
        case GS_PSMT8H: return v >> 24;
        case GS_PSMT4:
        case GS_PSMT4HL:
        case GS_PSMT4HH: return v >> 28;
        case GS_PSMCT16:
        case GS_PSMCT16S: return v >> 16;
        case GS_PSMCT24: return v >> 8;
        default: return v;
      }
    };
    // The upload: the H formats keep their index in the top of 32-bit words.
    std::vector<u8> img(8 * 8 * 4, 0);
    for (u32 y = 0; y < 8; ++y)
      for (u32 x = 0; x < 8; ++x) {
        u32 i = y * 8 + x, t = raw(x, y);
        switch (f.psm) {
          case GS_PSMT8H: WriteLE32(&img[i * 4], t << 24 | 0x00ABCDEF); break;
          case GS_PSMT4HL: WriteLE32(&img[i * 4], t << 24 | 0xF0ABCDEF); break;
          case GS_PSMT4HH: WriteLE32(&img[i * 4], t << 28 | 0x0FABCDEF); break;
          case GS_PSMT4: img[i / 2] = static_cast<u8>(img[i / 2] | t << ((i & 1) * 4)); break;
          default:
            for (u32 k = 0; k < bits / 8; ++k) img[i * (bits / 8) + k] = static_cast<u8>(t >> (8 * k));
        }
      }
    bool upper = f.psm == GS_PSMT8H || f.psm == GS_PSMT4HL || f.psm == GS_PSMT4HH;
    GsUpload(kTexBlock, 1, upper ? GS_PSMCT32 : f.psm, 8, 8, img.data(), 8 * 8 * (upper ? 32 : bits) / 8);
    bool four = f.psm == GS_PSMT4 || f.psm == GS_PSMT4HL || f.psm == GS_PSMT4HH;
    u32 csa = four ? 5 : 0;
    auto colour = [&](u32 x, u32 y) -> u32 {
      u32 t = raw(x & 7, y & 7);
      switch (f.psm) {
        case GS_PSMCT32: return t;
        case GS_PSMCT24: return t | ta0 << 24;
        case GS_PSMCT16:
        case GS_PSMCT16S: return Expand16(t, ta0, ta1);
        default: return pal[four ? csa * 16 + t : t];
      }
    };
    // The palette is loaded by an 8-bit TEX0 (CLD 1) first so CSA picks
    // one of its sixteen-entry segments.
    SampleAt(Tex0(GS_PSMT8, 3, 3), 0, 0, 8, 8, texa);
    u64 tex0 = Tex0(f.psm, 3, 3, 0, csa, 0);
    const u32 points[][2] = {{8, 8}, {24, 40}, {120, 120}, {13, 29}, {66, 51}, {100, 7}};
    for (const auto& pt : points) {
      u32 u = pt[0], v = pt[1];
      EXPECT_EQ(SampleAt(tex0, 0, 0, u, v, texa), colour(u >> 4, v >> 4)) << f.name << " nearest " << u << "," << v;
      u32 uu = u - 8, vv = v - 8;
      u32 x = uu >> 4, y = vv >> 4, fu = uu & 15, fv = vv & 15;
      u32 want = Lerp(colour(x, y), colour(x + 1, y), colour(x, y + 1), colour(x + 1, y + 1), fu, fv);
      EXPECT_EQ(SampleAt(tex0, 0x20, 0, u, v, texa), want) << f.name << " bilinear " << u << "," << v;
    }
  }
}

TEST(GsTexture, SixteenBitPaletteAndAlphaExpansion) {
  GsTestSetup();
  // A 16-entry CT16 palette (8 x 2 halfwords) for a 4-bit texture.
  u16 pal[16];
  for (u32 i = 0; i < 16; ++i) pal[i] = static_cast<u16>(i * 0x0842u | (i & 1 ? 0x8000u : 0u));
  pal[0] = 0;
  GsUpload(kClutBlock, 1, GS_PSMCT16, 8, 2, pal, sizeof pal);
  u8 img[8];
  for (u32 i = 0; i < 8; ++i) img[i] = static_cast<u8>((2 * i) | (2 * i + 1) << 4);
  GsUpload(kTexBlock, 1, GS_PSMT4, 16, 1, img, sizeof img);
  u64 tex0 = Tex0(GS_PSMT4, 4, 0, GS_PSMCT16, 0, 1);
  const u64 texa = 0x30 | 0x70ull << 32 | 1 << 15;  // AEM: black without alpha bit is transparent
  for (u32 i = 0; i < 16; ++i) {
    u32 want = Expand16(pal[i], 0x30, 0x70);
    if (i == 0) want = 0;
    EXPECT_EQ(SampleAt(tex0, 0, 0, i * 16 + 8, 8, texa), want) << i;
  }
}

TEST(GsTexture, AddressingModes) {
  GsTestSetup();
  u32 img[8 * 8];
  for (u32 i = 0; i < 64; ++i) img[i] = 0x80000000u | i;
  GsUpload(kTexBlock, 1, GS_PSMCT32, 8, 8, img, sizeof img);
  u64 tex0 = Tex0(GS_PSMCT32, 3, 3);
  struct Case {
    u64 clamp;
    u32 u;
    u32 x;  // texel column expected (row 0)
  };
  const u64 regionClamp = 2 | 2ull << 4 | 5ull << 14;                     // u in 2..5
  const u64 regionRepeat = 3 | 3ull << 4 | 4ull << 14;                    // (u & 3) | 4
  const Case cases[] = {
      {0, 9 * 16 + 8, 1},            {0, 1000 * 16 + 8, 1000 & 7}, {1, 9 * 16 + 8, 7}, {1, 5 * 16 + 8, 5},
      {regionClamp, 0 * 16 + 8, 2},  {regionClamp, 7 * 16 + 8, 5}, {regionClamp, 3 * 16 + 8, 3},
      {regionRepeat, 1 * 16 + 8, 5}, {regionRepeat, 2 * 16 + 8, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SampleAt(tex0, 0, c.clamp, c.u, 8), 0x80000000u | c.x) << std::hex << c.clamp << " u " << std::dec << c.u;
  // Vertical clamp, bit 2.
  EXPECT_EQ(SampleAt(tex0, 0, 1 << 2, 8, 20 * 16), 0x80000000u | 56);
}

TEST(GsTexture, ModulateAndSpriteMapping) {
  GsTestSetup();
  u32 img[16 * 16];
  for (u32 y = 0; y < 16; ++y)
    for (u32 x = 0; x < 16; ++x) img[y * 16 + x] = 0x80000000u | (x * 16) | (y * 16) << 8 | 0x400000u;
  GsUpload(kTexBlock, 1, GS_PSMCT32, 16, 16, img, sizeof img);
  GsPacket p;
  p.Open();
  p.Ad(GS_TEX0_1, (Tex0(GS_PSMCT32, 4, 4) & ~(3ull << 35)));  // modulate
  p.Ad(GS_TEX1_1, 0);
  p.Ad(GS_PRIM, 6 | 0x10 | 0x100);
  p.Ad(GS_RGBAQ, Rgba(0x40, 0x80, 0xFF, 0x80));
  // A 32 x 32 sprite showing the texture at twice its size, flipped in x.
  p.Ad(GS_UV, Uv(16 * 16, 0));
  p.Ad(GS_XYZ2, Xyz(0, 0, 0));
  p.Ad(GS_UV, Uv(0, 16 * 16));
  p.Ad(GS_XYZ2, Xyz(32 * 16, 32 * 16, 0));
  p.Close();
  p.Play();
  for (i32 y = 0; y < 32; y += 5)
    for (i32 x = 0; x < 32; x += 3) {
      u32 tx = static_cast<u32>((256 - 8 * x) >> 4) & 15, ty = static_cast<u32>(y / 2);
      u32 t = img[ty * 16 + tx];
      u32 want = std::min(255u, ((t & 255) * 0x40) >> 7) | std::min(255u, (((t >> 8) & 255) * 0x80) >> 7) << 8 |
                 std::min(255u, (((t >> 16) & 255) * 0xFF) >> 7) << 16 | 0x80u << 24;
      EXPECT_EQ(FramePixel(x, y), want) << x << "," << y;
    }
}

// Perspective coordinates come from the game's floats: infinities, NaN and
// a vanishing q must still sample some texel, never trap or skip the pixel.
TEST(GsTexture, WildPerspectiveCoordinatesStillSample) {
  GsTestSetup();
  u32 img[8 * 8];
  for (u32& t : img) t = 0x80112233u;
  GsUpload(kTexBlock, 1, GS_PSMCT32, 8, 8, img, sizeof img);
  const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
  struct Case {
    f32 s, t, q;
  };
  const Case cases[] = {{inf, 0.5f, 1}, {-inf, nan, 1}, {nan, nan, nan}, {1e30f, -1e30f, 1}, {1, 1, 1e-38f},
                        {0.5f, 0.5f, inf}};
  auto bits = [](f32 f) {
    u32 u;
    std::memcpy(&u, &f, 4);
    return static_cast<u64>(u);
  };
  const u32 prims[] = {0 /* point */, 6 /* sprite */, 3 /* triangle */};
  for (u32 prim : prims)
    for (const Case& c : cases) {
      GsPacket clear;
      clear.Open();
      clear.Ad(GS_PRIM, 6);
      clear.Ad(GS_RGBAQ, Rgba(0, 0, 0, 0));
      clear.Ad(GS_XYZ2, Xyz(0, 0, 0));
      clear.Ad(GS_XYZ2, Xyz(64 * 16, 64 * 16, 0));
      clear.Close();
      clear.Play();
      GsPacket p;
      p.Open();
      p.Ad(GS_TEX0_1, Tex0(GS_PSMCT32, 3, 3));
      p.Ad(GS_TEX1_1, 0);
      p.Ad(GS_CLAMP_1, 0);
      p.Ad(GS_PRIM, prim | 0x10);
      const u64 rgbaq = 0x80 | 0x80 << 8 | 0x80 << 16 | 0x80ull << 24 | bits(c.q) << 32;
      const i32 corners[][2] = {{0, 0}, {16 * 16, 0}, {0, 16 * 16}};
      const int n = prim == 0 ? 1 : (prim == 6 ? 2 : 3);
      for (int i = 0; i < n; ++i) {
        p.Ad(GS_RGBAQ, rgbaq);
        p.Ad(GS_ST, bits(c.s) | bits(c.t) << 32);
        p.Ad(GS_XYZ2, prim == 6 && i == 1 ? Xyz(16 * 16, 16 * 16, 0) : Xyz(corners[i][0], corners[i][1], 0));
      }
      p.Close();
      p.Play();
      EXPECT_EQ(FramePixel(0, 0), 0x80112233u) << "prim " << prim << " s " << c.s << " t " << c.t << " q " << c.q;
    }
}

TEST(GsTransfer, ImageRoundTripInEveryFormat) {
  const u32 psms[] = {GS_PSMCT32, GS_PSMCT24, GS_PSMCT16, GS_PSMCT16S, GS_PSMT8, GS_PSMT4, GS_PSMZ32, GS_PSMZ16};
  for (u32 psm : psms) {
    Gs_Reset();
    u32 bits = Gs_PsmBits(psm);
    const i32 w = 24, h = 7;
    std::vector<u8> in(static_cast<size_t>(w * h * bits / 8));
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<u8>(i * 131 + 7);
    // Uploaded at (5, 3) of a 128-wide buffer.
    GsPacket p;
    p.Open();
    p.Ad(GS_BITBLTBUF, 300ull << 32 | 2ull << 48 | static_cast<u64>(psm) << 56);
    p.Ad(GS_TRXPOS, 5ull << 32 | 3ull << 48);
    p.Ad(GS_TRXREG, static_cast<u64>(w) | static_cast<u64>(h) << 32);
    p.Ad(GS_TRXDIR, 0);
    p.Close();
    u32 qwc = static_cast<u32>((in.size() + 15) / 16);
    p.q.push_back(GifTag(qwc, 1, 0, 0, GIF_IMAGE, 0));
    p.q.push_back(0);
    size_t at = p.q.size();
    p.q.resize(at + qwc * 2, 0);
    std::memcpy(p.q.data() + at, in.data(), in.size());
    p.Play();
    std::vector<u8> out(in.size());
    ASSERT_EQ(Gs_ReadImage(300, 2, psm, 5, 3, w, h, out.data(), static_cast<u32>(out.size())), in.size());
    EXPECT_EQ(out, in) << psm;
    EXPECT_EQ(Gs_ReadPixel(300, 2, psm, 4, 3), 0u);
    // A local-to-local copy of the rectangle to (40, 0).
    GsPacket c;
    c.Open();
    c.Ad(GS_BITBLTBUF, 300 | 2ull << 16 | static_cast<u64>(psm) << 24 | 300ull << 32 | 2ull << 48 |
                           static_cast<u64>(psm) << 56);
    c.Ad(GS_TRXPOS, 5 | 3ull << 16 | 40ull << 32);
    c.Ad(GS_TRXREG, static_cast<u64>(w) | static_cast<u64>(h) << 32);
    c.Ad(GS_TRXDIR, 2);
    c.Close();
    c.Play();
    ASSERT_EQ(Gs_ReadImage(300, 2, psm, 40, 0, w, h, out.data(), static_cast<u32>(out.size())), in.size());
    EXPECT_EQ(out, in) << psm;
  }
}

// The same triangle strip through PACKED (RGBAQ, XYZ2 descriptors),
// REGLIST and A+D gives the same frame.
TEST(GsPackets, PackedReglistAndAdAgree) {
  const i32 pts[4][2] = {{16, 16}, {500, 40}, {60, 600}, {700, 700}};
  const u32 cols[4] = {0x80102030, 0x80405060, 0x80708090, 0x80A0B0C0};
  std::vector<u32> frames[3];
  for (int mode = 0; mode < 3; ++mode) {
    GsTestSetup();
    std::vector<u64> q;
    if (mode == 0) {
      q.push_back(GifTag(4, 1, 1, 4 | 8, GIF_PACKED, 2));
      q.push_back(0x51);  // RGBAQ, XYZ2
      for (int i = 0; i < 4; ++i) {
        q.push_back((cols[i] & 255) | static_cast<u64>((cols[i] >> 8) & 255) << 32);
        q.push_back(((cols[i] >> 16) & 255) | static_cast<u64>(cols[i] >> 24) << 32);
        q.push_back(static_cast<u64>(pts[i][0]) | static_cast<u64>(pts[i][1]) << 32);
        q.push_back(9);  // z
      }
    } else if (mode == 1) {
      q.push_back(GifTag(1, 0, 0, 0, GIF_REGLIST, 1));
      q.push_back(0);  // PRIM
      q.push_back(4 | 8);
      q.push_back(0);  // padding
      q.push_back(GifTag(4, 1, 0, 0, GIF_REGLIST, 2));
      q.push_back(0x51);
      for (int i = 0; i < 4; ++i) {
        q.push_back(cols[i] | 0x3F800000ull << 32);
        q.push_back(Xyz(pts[i][0], pts[i][1], 9));
      }
    } else {
      GsPacket p;
      p.Open();
      p.Ad(GS_PRIM, 4 | 8);
      for (int i = 0; i < 4; ++i) {
        p.Ad(GS_RGBAQ, cols[i] | 0x3F800000ull << 32);
        p.Ad(GS_XYZ2, Xyz(pts[i][0], pts[i][1], 9));
      }
      p.Close();
      q = p.q;
    }
    Gs_PlayGif(q.data(), static_cast<u32>(q.size() / 2));
    frames[mode].resize(64 * 64);
    Gs_ReadImage(0, 1, GS_PSMCT32, 0, 0, 64, 64, frames[mode].data(), 64 * 64 * 4);
    EXPECT_EQ(DepthPixel(20, 20), 9u) << mode;
  }
  EXPECT_EQ(frames[0], frames[2]);
  EXPECT_EQ(frames[1], frames[2]);
  EXPECT_NE(frames[0][20 * 64 + 20], 0u);
}

// A strip's PACKED loops cut across DMA blocks at every quadword (a block
// that ends or starts inside a loop) draw the frame one block draws, with
// and without ST among the descriptors.
TEST(GsPackets, PackedStripCutAcrossBlocksAgrees) {
  const i32 pts[4][2] = {{16, 16}, {500, 40}, {60, 600}, {700, 700}};
  const u32 cols[4] = {0x80102030, 0x80405060, 0x80708090, 0x80A0B0C0};
  for (const bool st : {false, true}) {
    std::vector<u64> q = {GifTag(4, 1, 1, 4 | 8, GIF_PACKED, st ? 3 : 2), st ? 0x512u : 0x51u};
    for (int i = 0; i < 4; ++i) {
      if (st) {
        q.push_back(0x3F0000003E800000ull);  // s 0.25, t 0.5
        q.push_back(0x3F800000);             // q 1
      }
      q.push_back((cols[i] & 255) | static_cast<u64>((cols[i] >> 8) & 255) << 32);
      q.push_back(((cols[i] >> 16) & 255) | static_cast<u64>(cols[i] >> 24) << 32);
      q.push_back(static_cast<u64>(pts[i][0]) | static_cast<u64>(pts[i][1]) << 32);
      q.push_back(9);  // z
    }
    const u32 qwc = static_cast<u32>(q.size() / 2);
    GsTestSetup();
    Gs_PlayGif(q.data(), qwc);
    std::vector<u32> whole(64 * 64), cut(64 * 64);
    Gs_ReadImage(0, 1, GS_PSMCT32, 0, 0, 64, 64, whole.data(), 64 * 64 * 4);
    ASSERT_NE(whole[20 * 64 + 20], 0u) << st;
    const u32 qa = DevMem_Map(q.data(), static_cast<u32>(q.size() * 8));
    for (u32 at = 1; at < qwc; ++at) {
      GsTestSetup();
      alignas(16) u64 chain[] = {0x30000000ull | at | static_cast<u64>(qa) << 32, 0,
                                 0x30000000ull | (qwc - at) | static_cast<u64>(qa + 16 * at) << 32, 0,
                                 0x70000000ull, 0};
      const u32 ca = DevMem_Map(chain, sizeof chain);
      EXPECT_EQ(Dma_PlayGifChain(ca), 1) << st << " " << at;
      DevMem_Unmap(ca);
      Gs_ReadImage(0, 1, GS_PSMCT32, 0, 0, 64, 64, cut.data(), 64 * 64 * 4);
      EXPECT_EQ(cut, whole) << st << " " << at;
    }
    DevMem_Unmap(qa);
  }
}

// Triangle lists, strips and fans of PACKED loops (with and without ST,
// some vertices without a kick, a strip going on in a second packet, a
// drawing offset) leave the same frame, the same vertex registers and the
// same vertex queue when fed whole as when fed a quadword at a time.
TEST(GsPackets, PackedLoopsWholeOrByQuadwordAgree) {
  const i32 pts[7][2] = {{4, 4}, {60, 6}, {8, 50}, {58, 58}, {2, 30}, {40, 63}, {63, 20}};
  const u32 ox = 100 << 4, oy = 50 << 4;
  for (const u32 type : {3u, 4u, 5u})
    for (const bool st : {false, true}) {
      std::vector<u64> q;
      for (int pkt = 0; pkt < 2; ++pkt) {
        q.push_back(GifTag(pkt ? 3 : 4, 1, pkt ? 0 : 1, type | 8, GIF_PACKED, st ? 3 : 2));
        q.push_back(st ? 0x512u : 0x51u);
        for (int i = pkt ? 4 : 0; i < (pkt ? 7 : 4); ++i) {
          if (st) {
            q.push_back(static_cast<u64>(0x3E800000u + i) | static_cast<u64>(0x3F000000u + 7 * i) << 32);
            q.push_back(0x3F800000u + 3 * i);
          }
          const u32 c = 0x80102030u + 0x0F1E2D3Cu * i;
          q.push_back((c & 255) | static_cast<u64>((c >> 8) & 255) << 32 | 0x1234ull << 8);
          q.push_back(((c >> 16) & 255) | static_cast<u64>(c >> 24) << 32);
          q.push_back(static_cast<u64>(ox + pts[i][0] * 16) | static_cast<u64>(oy + pts[i][1] * 16) << 32);
          q.push_back((9u + i) | (i == 1 || i == 4 ? 1ull << 47 : 0));  // no kick at 1 and 4
        }
      }
      const u32 qwc = static_cast<u32>(q.size() / 2);
      const u32 qa = DevMem_Map(q.data(), static_cast<u32>(q.size() * 8));
      std::vector<u32> frame[2];
      u64 regs[2][4];
      for (int byQword = 0; byQword < 2; ++byQword) {
        GsTestSetup();
        Gs_WriteRegister(GS_XYOFFSET_1, ox | static_cast<u64>(oy) << 32);
        std::vector<u64> chain;
        for (u32 at = 0; at < qwc; at += byQword ? 1 : qwc) {
          chain.push_back(0x30000000ull | (byQword ? 1 : qwc) | static_cast<u64>(qa + 16 * at) << 32);
          chain.push_back(0);
        }
        chain.push_back(0x70000000ull);
        chain.push_back(0);
        const u32 ca = DevMem_Map(chain.data(), static_cast<u32>(chain.size() * 8));
        EXPECT_EQ(Dma_PlayGifChain(ca), 1) << type << st << byQword;
        DevMem_Unmap(ca);
        const u32 rs[4] = {GS_ST, GS_RGBAQ, GS_XYZ2, GS_XYZ3};
        for (int r = 0; r < 4; ++r) regs[byQword][r] = Gs_ReadRegister(rs[r]);
        // One more vertex by register: the queue as the loops left it.
        Gs_WriteRegister(GS_RGBAQ, Rgba(200, 100, 50, 128));
        Gs_WriteRegister(GS_XYZ2, Xyz(ox + 32 * 16, oy + 2 * 16, 5));
        frame[byQword].resize(64 * 64);
        Gs_ReadImage(0, 1, GS_PSMCT32, 0, 0, 64, 64, frame[byQword].data(), 64 * 64 * 4);
      }
      DevMem_Unmap(qa);
      EXPECT_EQ(frame[0], frame[1]) << type << st;
      for (int r = 0; r < 4; ++r) EXPECT_EQ(regs[0][r], regs[1][r]) << type << st << r;
      EXPECT_EQ(regs[0][2], Xyz(ox + pts[6][0] * 16, oy + pts[6][1] * 16, 15)) << type << st;
      EXPECT_EQ(regs[0][3], Xyz(ox + pts[4][0] * 16, oy + pts[4][1] * 16, 13)) << type << st;
      EXPECT_NE(std::count(frame[0].begin(), frame[0].end(), 0u), 64 * 64) << type << st;
    }
}

TEST(GsPackets, TagPastItsPacketIsRefused) {
  GsTestSetup();
  u64 before = Gs_GetStats()->refused;
  std::vector<u64> q = {GifTag(5, 1, 0, 0, GIF_PACKED, 1), GIF_AD, 7, GS_PRIM};
  Gs_PlayGif(q.data(), 2);
  EXPECT_EQ(Gs_GetStats()->refused, before + 1);
  // The path is clean again: a whole packet plays.
  GsPacket p;
  p.Open();
  p.Ad(GS_PRIM, 6);
  p.Ad(GS_RGBAQ, Rgba(1, 2, 3, 4));
  p.Ad(GS_XYZ2, Xyz(0, 0, 0));
  p.Ad(GS_XYZ2, Xyz(16, 16, 0));
  p.Close();
  p.Play();
  EXPECT_EQ(FramePixel(0, 0), 0x04030201u);
}

TEST(GsDma, ChainOfCntRefNextEnd) {
  GsTestSetup();
  // Blocks: a cnt tag with an A+D packet; a ref to a second block; next to
  // a third tag; end.
  alignas(16) u64 a[] = {
      0x10000000ull | 3,  0,  // cnt, 3 qwords follow
      GifTag(2, 0, 0, 0, GIF_PACKED, 1), GIF_AD, 6, GS_PRIM, Rgba(7, 7, 7, 7), GS_RGBAQ,
      0x30000000ull | 2,  0,  // ref to b (address patched below)
      0x20000000ull | 0,  0,  // next to c (patched)
  };
  alignas(16) u64 b[] = {GifTag(2, 1, 0, 0, GIF_PACKED, 1), GIF_AD, Xyz(0, 0, 0), GS_XYZ2, Xyz(32, 32, 0), GS_XYZ2};
  alignas(16) u64 c[] = {0x70000000ull | 0, 0};
  u32 aa = DevMem_Map(a, sizeof a), ba = DevMem_Map(b, sizeof b), ca = DevMem_Map(c, sizeof c);
  a[8] = 0x30000000ull | 3 | static_cast<u64>(ba) << 32;
  a[10] = 0x20000000ull | static_cast<u64>(ca) << 32;
  EXPECT_EQ(Dma_PlayGifChain(aa | 0x20000000), 1);  // the uncached alias
  EXPECT_EQ(FramePixel(1, 1), 0x07070707u);
  // A ref outside every block is refused; a loop of next tags ends.
  a[8] = 0x30000000ull | 3 | 0x1234560ull << 32;
  EXPECT_EQ(Dma_PlayGifChain(aa), 0);
  c[0] = 0x20000000ull | static_cast<u64>(ca) << 32;
  EXPECT_EQ(Dma_PlayGifChain(ca), 0);
  // The chain limit refuses the good chain (4 tags, 6 quadwords) past
  // either of its bounds.
  a[8] = 0x30000000ull | 3 | static_cast<u64>(ba) << 32;
  c[0] = 0x70000000ull;
  struct Limit {
    u32 tags, qwords;
    int played;
  };
  for (const Limit& l : {Limit{0, 0, 1}, Limit{4, 6, 1}, Limit{3, 0, 0}, Limit{0, 5, 0}}) {
    Gs_SetChainLimit(l.tags, l.qwords);
    EXPECT_EQ(Dma_PlayGifChain(aa), l.played) << l.tags << " tags, " << l.qwords << " quadwords";
  }
  Gs_SetChainLimit(0, 0);
  DevMem_Unmap(aa);
  DevMem_Unmap(ba);
  DevMem_Unmap(ca);
  EXPECT_EQ(DevMem_Translate(aa, 16), nullptr);
}

// A row read gives what pixel reads give: inside a buffer, across the
// 2048-pixel wrap, in a 16-bit buffer and off the end of video memory.
TEST(GsTransfer, RowReadEqualsPixelReads) {
  Gs_Reset();
  u32* vram = Gs_Vram();
  for (u32 i = 0; i < GS_VRAM_WORDS; i += 1 + i % 7) vram[i] = i * 2654435761u;
  struct Case {
    u32 bp, bw, psm;
    i32 x, y, n;
  };
  const Case cases[] = {{300, 10, GS_PSMCT32, 5, 3, 600},          {0, 32, GS_PSMCT32, 2040, 7, 20},
                        {64, 10, GS_PSMCT16, 1, 2, 33},            {64, 10, GS_PSMCT24, 0, 0, 40},
                        {GS_VRAM_WORDS / 64 - 2, 1, GS_PSMCT32, 3, 1, 64}, {8, 4, GS_PSMCT32, -3, 2, 10}};
  for (const Case& c : cases) {
    std::vector<u32> row(static_cast<size_t>(c.n), 0xDEADBEEFu);
    Gs_ReadRow(c.bp, c.bw, c.psm, c.x, c.y, c.n, row.data());
    for (i32 i = 0; i < c.n; ++i)
      ASSERT_EQ(row[static_cast<size_t>(i)], Gs_ReadPixel(c.bp, c.bw, c.psm, c.x + i, c.y)) << c.psm << " x " << c.x + i;
  }
}

// Texture registers written between two primitives of the same kind take
// effect on the second: a new base in TEX0 (no palette load) and a new
// wrap mode in CLAMP.
TEST(GsTexture, RegistersBetweenPrimitivesOfOneKindTakeEffect) {
  GsTestSetup();
  u32 red[8 * 8], green[8 * 8];
  for (u32& t : red) t = 0x800000FFu;
  for (u32& t : green) t = 0x8000FF00u;
  for (int i = 0; i < 8; ++i) green[i * 8 + 7] = 0x80FF0000u;  // the last column blue
  GsUpload(kTexBlock, 1, GS_PSMCT32, 8, 8, red, sizeof red);
  GsUpload(kTexBlock + 32, 1, GS_PSMCT32, 8, 8, green, sizeof green);
  // A decal sprite over (0, 0)-(4, 4) sampling texels 4-11 across: repeat
  // wraps to the first columns, clamp holds the last (blue) one.
  auto sprite = [](i32 x0) {
    GsPacket p;
    p.Open();
    p.Ad(GS_PRIM, 6 | 0x10 | 0x100);
    p.Ad(GS_UV, Uv(4 * 16, 0));
    p.Ad(GS_XYZ2, Xyz(x0 * 16, 0, 0));
    p.Ad(GS_UV, Uv(12 * 16, 4 * 16));
    p.Ad(GS_XYZ2, Xyz((x0 + 8) * 16, 4 * 16, 0));
    p.Close();
    p.Play();
  };
  auto write = [](u32 reg, u64 value) {
    GsPacket p;
    p.Open();
    p.Ad(reg, value);
    p.Close();
    p.Play();
  };
  write(GS_TEX1_1, 0);
  write(GS_CLAMP_1, 0);
  write(GS_TEX0_1, Tex0(GS_PSMCT32, 3, 3, 0, 0, 0));
  sprite(0);
  EXPECT_EQ(FramePixel(7, 1), 0x800000FFu);
  write(GS_TEX0_1, Tex0(GS_PSMCT32, 3, 3, 0, 0, 0) + 32);
  sprite(8);
  EXPECT_EQ(FramePixel(8, 1), 0x8000FF00u) << "TEX0's new base";
  EXPECT_EQ(FramePixel(15, 1), 0x8000FF00u) << "repeat wraps to the first columns";
  write(GS_CLAMP_1, 1 | 1 << 2);
  sprite(16);
  EXPECT_EQ(FramePixel(23, 1), 0x80FF0000u) << "CLAMP's clamp holds the last column";
}

}  // namespace
