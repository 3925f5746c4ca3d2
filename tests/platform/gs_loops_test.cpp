// The device's specialised loops (textured spans, flat fills, small
// triangles) against its general pixel stage: the same scene drawn both
// ways must leave the same frame and depth words, for every state the
// loops take and for states next to them that they must leave alone.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "gs_test.h"

namespace {

constexpr u32 kT8Block = 64 * 32;     // page 64: 64 x 64 8-bit texels
constexpr u32 kClutBlock = 80 * 32;   // page 80
constexpr u32 kT32Block = 96 * 32;    // page 96: 32 x 32 32-bit texels
constexpr u32 kT4Block = 112 * 32;    // page 112: 64 x 64 4-bit texels
constexpr u32 kWords = 64 * 64;       // one 64 x 64 buffer

u32 gSeed = 1;
u32 Next() {
  gSeed = gSeed * 1664525u + 1013904223u;
  return gSeed ^ (gSeed >> 16);
}

u32 F(float f) {
  u32 u;
  std::memcpy(&u, &f, 4);
  return u;
}

struct Case {
  const char* name;
  u32 framePsm;
  u64 test, alpha;
  u32 primBits;   // added to the primitive type: IIP, TME, FGE, ABE, FST
  int tex;        // kT32, kT8 or kT4
  u64 tex1, clamp;
  u32 tfx, tcc;
  bool grey;      // vertex colours 0x80 grey, else varied
  u32 zmsk, pabe, colclamp;
  bool specialised;  // the loops take the textured primitives
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr u32 kGouraud = 0x08, kTex = 0x10, kFog = 0x20, kBlend = 0x40, kUv = 0x100;
constexpr u64 kAlways = 0x30000, kGequal = 0x50000, kGreater = 0x70000;
constexpr u64 kBilinear = 0x60;
constexpr int kT32 = 0, kT8 = 1, kT4 = 2;  // texture formats

const Case kCases[] = {
    // name, frame, TEST, ALPHA, prim bits, tex, TEX1, CLAMP, tfx, tcc, grey, zmsk, pabe, colclamp, specialised
    {"PaletteBilinearGrey", GS_PSMCT32, kAlways, 0, kTex | kUv, kT8, kBilinear, 0, 0, 1, true, 0, 0, 1, true},
    {"PaletteNearestDepthGequal", GS_PSMCT32, kGequal, 0, kTex | kUv, kT8, 0, 0, 0, 1, true, 0, 0, 1, true},
    {"PaletteBilinearBlended", GS_PSMCT32, kGreater, 0x44, kTex | kUv | kBlend, kT8, kBilinear, 0, 0, 1, true, 0, 0, 1,
     true},
    {"PaletteBlendedPabeNoClamp", GS_PSMCT32, kGequal, 0x44, kTex | kUv | kBlend, kT8, kBilinear, 5, 0, 1, false, 0, 1,
     0, true},
    {"OtherBlendFix", GS_PSMCT32, kGequal, 0x28ull | 0x60ull << 32, kTex | kUv | kBlend, kT8, kBilinear, 0, 0, 1,
     false, 0, 0, 1, true},
    {"GouraudModulateStq", GS_PSMCT32, kGequal, 0, kTex | kGouraud, kT8, kBilinear, 0, 0, 1, false, 0, 0, 1, true},
    {"DecalNoTccClampStq", GS_PSMCT32, kGreater, 0, kTex, kT8, 0, 5, 1, 0, false, 1, 0, 1, true},
    {"HighlightDepthMasked", GS_PSMCT32, kGequal, 0x44, kTex | kUv | kBlend | kGouraud, kT32, kBilinear, 1, 2, 1,
     false, 1, 0, 1, true},
    {"Colour32NearestRepeat", GS_PSMCT32, kAlways, 0, kTex | kUv, kT32, 0, 0, 0, 0, true, 0, 0, 1, true},
    {"AlphaTestKeep", GS_PSMCT32, kGequal | 0x1 | 5 << 1 | 0x60 << 4, 0, kTex | kUv, kT8, kBilinear, 0, 0, 1, false, 0,
     0, 1, true},
    {"Nibble4BilinearStq", GS_PSMCT32, kGequal, 0, kTex, kT4, kBilinear, 0, 0, 1, true, 0, 0, 1, true},
    {"Nibble4NearestClampBlended", GS_PSMCT32, kGreater, 0x44, kTex | kUv | kBlend | kGouraud, kT4, 0, 5, 0, 1, false,
     0, 0, 1, true},
    {"Colour32BilinearClampNoTccStq", GS_PSMCT32, kGequal, 0, kTex | kGouraud, kT32, kBilinear, 5, 0, 0, false, 0, 0, 1,
     true},
    {"Nibble4BilinearClampAcrossStq", GS_PSMCT32, kAlways, 0, kTex, kT4, kBilinear, 1, 0, 1, true, 0, 0, 1, true},
    {"PaletteBilinearClampDownStq", GS_PSMCT32, kGreater, 0x44, kTex | kBlend, kT8, kBilinear, 4, 0, 1, true, 0, 0, 1,
     true},
    {"AlphaTestKeepGouraudStq", GS_PSMCT32, kGreater | 0x1 | 5 << 1 | 0x30 << 4, 0, kTex | kGouraud, kT8, kBilinear, 0,
     0, 1, false, 0, 0, 1, true},
    {"Nibble4BlendedPabeNoClampStq", GS_PSMCT32, kGequal, 0x44, kTex | kBlend | kGouraud, kT4, kBilinear, 0, 0, 1,
     false, 0, 1, 0, true},
    {"DepthOffMasked", GS_PSMCT32, 0x2, 0, kTex | kUv, kT8, kBilinear, 0, 0, 1, true, 1, 0, 1, true},
    // Next to the loops: the general stage keeps them.
    {"AlphaTestFramesOnly", GS_PSMCT32, kGequal | 0x1 | 5 << 1 | 0x60 << 4 | 1 << 12, 0, kTex | kUv, kT8, kBilinear, 0,
     0, 1, false, 0, 0, 1, false},
    {"SixteenBitFrame", GS_PSMCT16, kGequal, 0x44, kTex | kUv | kBlend, kT8, kBilinear, 0, 0, 1, true, 0, 0, 1, false},
    {"Fogged", GS_PSMCT32, kGequal, 0, kTex | kUv | kFog, kT8, kBilinear, 0, 0, 1, true, 0, 0, 1, false},
    {"RegionClamp", GS_PSMCT32, kGequal, 0, kTex | kUv, kT8, kBilinear, 2 | 2 << 2 | 4 << 4 | 40ull << 14, 0, 1, true,
     0, 0, 1, false},
};

// A frame and depth buffer of noise, both textures, the case's registers.
void SetUpScene(const Case& c) {
  gSeed = 7;
  Gs_Reset();
  std::vector<u32> noise(kWords);
  for (u32& w : noise) w = Next();
  GsUpload(0, 1, GS_PSMCT32, 64, 64, noise.data(), kWords * 4);
  for (u32& w : noise) w = Next() >> 2;
  GsUpload(10 * 32, 1, GS_PSMZ32, 64, 64, noise.data(), kWords * 4);
  std::vector<u8> index(64 * 64);
  for (u8& b : index) b = static_cast<u8>(Next());
  GsUpload(kT8Block, 1, GS_PSMT8, 64, 64, index.data(), 64 * 64);
  std::vector<u32> palette(256);
  for (u32& e : palette) e = Next() & 0x80FFFFFFu;
  GsUpload(kClutBlock, 1, GS_PSMCT32, 16, 16, palette.data(), 1024);
  std::vector<u32> texels(32 * 32);
  for (u32& t : texels) t = Next();
  GsUpload(kT32Block, 1, GS_PSMCT32, 32, 32, texels.data(), 32 * 32 * 4);
  std::vector<u8> nibbles(64 * 64 / 2);
  for (u8& b : nibbles) b = static_cast<u8>(Next());
  GsUpload(kT4Block, 1, GS_PSMT4, 64, 64, nibbles.data(), 64 * 64 / 2);
  u64 tex0 = c.tex == kT8   ? kT8Block | 1ull << 14 | static_cast<u64>(GS_PSMT8) << 20 | 6ull << 26 | 6ull << 30
             : c.tex == kT4 ? kT4Block | 1ull << 14 | static_cast<u64>(GS_PSMT4) << 20 | 6ull << 26 | 6ull << 30
                            : kT32Block | 1ull << 14 | static_cast<u64>(GS_PSMCT32) << 20 | 5ull << 26 | 5ull << 30;
  tex0 |= static_cast<u64>(c.tcc) << 34 | static_cast<u64>(c.tfx) << 35 | static_cast<u64>(kClutBlock) << 37 | 1ull << 61;
  GsPacket p;
  p.Open();
  p.Ad(GS_FRAME_1, 1ull << 16 | static_cast<u64>(c.framePsm) << 24);
  p.Ad(GS_ZBUF_1, 10 | static_cast<u64>(c.zmsk) << 32);
  p.Ad(GS_XYOFFSET_1, 0);
  p.Ad(GS_SCISSOR_1, 2ull | 61ull << 16 | 1ull << 32 | 62ull << 48);
  p.Ad(GS_TEST_1, c.test);
  p.Ad(GS_ALPHA_1, c.alpha);
  p.Ad(GS_PABE, c.pabe);
  p.Ad(GS_COLCLAMP, c.colclamp);
  p.Ad(GS_FOGCOL, 0x204060);
  p.Ad(GS_TEX0_1, tex0);
  p.Ad(GS_TEX1_1, c.tex1);
  p.Ad(GS_CLAMP_1, c.clamp);
  p.Close();
  p.Play();
}

// Varied colours whose alphas are all 0x80 (a scene's opaque colours).
bool gAlpha80 = false;

u64 Colour(const Case& c) {
  if (c.grey) return Rgba(0x80, 0x80, 0x80, 0x80);
  u32 r = Next();
  return Rgba(r & 255, (r >> 8) & 255, (r >> 16) & 255, gAlpha80 ? 0x80 : (r >> 24) & 0xC0);
}

// Sprites magnified, minified and hanging off the scissor; a fan of large
// triangles; a row of 20-pixel triangles, depths spread across the noise.
void DrawScene(const Case& c) {
  GsPacket p;
  p.Open();
  u32 prim = c.primBits;
  p.Ad(GS_PRIM, 6 | (prim & ~kGouraud) | kUv);
  const i32 sprites[4][8] = {{-5, -3, 40, 30, 8, 8, 300, 200},
                             {20, 10, 70, 60, 40, 1000, 900, 5},
                             {3, 40, 13, 45, 900, 300, 100, 700},
                             {50, 0, 60, 64, 0, 0, 16 * 64, 16 * 64}};
  for (const auto& s : sprites) {
    p.Ad(GS_RGBAQ, Colour(c));
    p.Ad(GS_UV, Uv(static_cast<u32>(s[4]), static_cast<u32>(s[5])));
    p.Ad(GS_XYZ2, Xyz(s[0] * 16 + 3, s[1] * 16 + 9, Next() >> 2));
    p.Ad(GS_UV, Uv(static_cast<u32>(s[6]), static_cast<u32>(s[7])));
    p.Ad(GS_XYZ2, Xyz(s[2] * 16, s[3] * 16 + 5, Next() >> 2));
  }
  p.Ad(GS_PRIM, 5 | prim);
  const i32 fan[6][2] = {{32, 32}, {0, 0}, {64, 4}, {60, 60}, {5, 64}, {-4, 2}};
  for (const auto& v : fan) {
    float q = 0.5f + static_cast<float>(Next() % 100) / 50.0f;
    p.Ad(GS_ST, F(static_cast<float>(v[0]) / 50.0f * q) | static_cast<u64>(F(static_cast<float>(v[1]) / 40.0f * q)) << 32);
    p.Ad(GS_RGBAQ, (Colour(c) & 0xFFFFFFFFull) | static_cast<u64>(F(q)) << 32);
    p.Ad(GS_UV, Uv(static_cast<u32>(v[0] * 20 + 5), static_cast<u32>(v[1] * 28 + 3)));
    p.Ad(GS_XYZ2, Xyz(v[0] * 16 + 5, v[1] * 16 + 7, Next() >> 2));
  }
  p.Ad(GS_PRIM, 3 | prim);
  for (int i = 0; i < 12; ++i) {
    i32 x = static_cast<i32>(Next() % 60), y = static_cast<i32>(Next() % 60);
    u64 col = Colour(c);
    for (int k = 0; k < 3; ++k) {
      p.Ad(GS_RGBAQ, i % 2 ? col : Colour(c));
      p.Ad(GS_UV, Uv(Next() % 2048, Next() % 2048));
      i32 dx = k == 1 ? 101 : 0, dy = k == 2 ? 101 : 0;
      p.Ad(GS_XYZ2, Xyz(x * 16 + dx, y * 16 + dy, Next() >> 2));
    }
  }
  p.Close();
  p.Play();
}

std::vector<u32> Buffers() {
  std::vector<u32> out(2 * kWords);
  std::memcpy(out.data(), Gs_Vram(), kWords * 4);
  std::memcpy(out.data() + kWords, Gs_Vram() + 10 * 2048, kWords * 4);
  return out;
}

// The scene's frame and depth words drawn by the general stage ([0]) and
// with the loops on ([1]); the loops must have drawn rows exactly when
// `loops` says so. The loops are left on.
std::array<std::vector<u32>, 2> DrawBothWays(const Case& c, bool loops = true) {
  std::array<std::vector<u32>, 2> out;
  for (int on = 0; on < 2; ++on) {
    Gs_SetSpecialisedLoops(on);
    SetUpScene(c);
    DrawScene(c);
    out[on] = Buffers();
    EXPECT_EQ(Gs_GetStats()->specialisedRows > 0, on == 1 && loops);
  }
  Gs_SetSpecialisedLoops(1);
  return out;
}

class GsLoops : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { Gs_SetSpecialisedLoops(1); }
};

TEST_P(GsLoops, MatchTheGeneralStage) {
  const Case& c = GetParam();
  Gs_SetSpecialisedLoops(0);
  SetUpScene(c);
  DrawScene(c);
  std::vector<u32> general = Buffers();
  EXPECT_EQ(Gs_GetStats()->specialisedRows, 0u);
  Gs_SetSpecialisedLoops(1);
  SetUpScene(c);
  DrawScene(c);
  std::vector<u32> special = Buffers();
  EXPECT_EQ(Gs_GetStats()->specialisedRows > 0, c.specialised);
  // The scene must reach the frame for the comparison to mean something.
  std::vector<u32> before(kWords);
  SetUpScene(c);
  std::memcpy(before.data(), Gs_Vram(), kWords * 4);
  EXPECT_NE(std::memcmp(before.data(), general.data(), kWords * 4), 0);
  for (u32 i = 0; i < 2 * kWords; ++i)
    ASSERT_EQ(special[i], general[i]) << (i < kWords ? "frame" : "depth") << " word " << i % kWords << " (x "
                                      << i % 64 << ", y " << (i % kWords) / 64 << ")";
}

INSTANTIATE_TEST_SUITE_P(States, GsLoops, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Untextured triangles: the flat-fill loop and the three-equal-colours
// shortcut against the general stage.
TEST(GsLoopsUntextured, FlatAndGouraudTrianglesMatchTheGeneralStage) {
  const Case flat{"Flat", GS_PSMCT32, kGequal, 0, kGouraud, kT8, 0, 0, 0, 0, false, 0, 0, 1, true};
  const auto out = DrawBothWays(flat);
  for (u32 i = 0; i < 2 * kWords; ++i) ASSERT_EQ(out[1][i], out[0][i]) << "word " << i;
}

// Untextured triangles blended over the frame (source alpha over inverse
// source alpha), flat and Gouraud, with PABE and without colour clamping,
// under a passing alpha test; another blend stays in the general stage.
TEST(GsLoopsUntextured, BlendedTrianglesMatchTheGeneralStage) {
  struct Blend {
    u64 alpha, test;
    u32 prim, pabe, colclamp;
    bool alpha80;  // every alpha 0x80: the blend gives the source
    bool loops;
  } blends[] = {
      {0x44, kGequal, kBlend, 0, 1, false, true},
      {0x44, kGequal, kBlend | kGouraud, 0, 1, false, true},
      {0x44, kAlways, kBlend | kGouraud, 1, 0, false, true},
      {0x44, kGreater | 0x1 | 6 << 1, kBlend | kGouraud, 0, 0, false, true},
      {0x44, kAlways, kBlend, 1, 1, false, true},
      {0x44, kGequal, kBlend | kGouraud, 0, 0, true, true},
      {0x28ull | 0x60ull << 32, kGequal, kBlend | kGouraud, 0, 1, false, false},
  };
  for (const Blend& b : blends) {
    const Case c{"BlendFill", GS_PSMCT32, b.test, b.alpha, b.prim, kT8, 0, 0, 0, 0, false, 0, b.pabe, b.colclamp, true};
    gAlpha80 = b.alpha80;
    SCOPED_TRACE(::testing::Message() << "ALPHA " << b.alpha << ", prim " << b.prim << ", pabe " << b.pabe
                                      << ", clamp " << b.colclamp);
    const auto out = DrawBothWays(c, b.loops);
    gAlpha80 = false;
    for (u32 i = 0; i < 2 * kWords; ++i) ASSERT_EQ(out[1][i], out[0][i]) << "word " << i;
  }
}

// Untextured triangles under an alpha test on their flat or stepped vertex
// alphas: the fill loop takes the tests that keep failing pixels out (each
// with references at and next to the ends of the range, depth masked or
// not); a test that still writes depth or frame stays in the general stage.
TEST(GsLoopsUntextured, AlphaTestedTrianglesMatchTheGeneralStage) {
  const u32 refs[] = {0, 1, 0x40, 0x80, 254, 255};
  for (u64 afail = 0; afail <= 1; ++afail)
    for (u64 atst = 0; atst <= 7; ++atst)
      for (u32 ref : refs)
        for (u32 zmsk = 0; zmsk <= 1; ++zmsk) {
          const u64 test = kGequal | 0x1 | atst << 1 | static_cast<u64>(ref) << 4 | afail << 12;
          const Case c{"AlphaFill", GS_PSMCT32, test, 0, kGouraud, kT8, 0, 0, 0, 0, false, zmsk, 0, 1, true};
          SCOPED_TRACE(::testing::Message() << "fail " << afail << ", test " << atst << ", reference " << ref);
          const auto out = DrawBothWays(c, afail == 0 ? atst != 0 : atst == 1);
          for (u32 i = 0; i < 2 * kWords; ++i)
            ASSERT_EQ(out[1][i], out[0][i]) << "fail " << afail << ", test " << atst << ", reference " << ref
                                            << ", depth mask " << zmsk << ", word " << i;
        }
}

}  // namespace

// Perspective rows through extreme coordinates: Q crossing zero inside the
// triangle (exactly zero at a pixel), negative and tiny Q, huge, infinite
// and NaN S and T; the loops compute the coordinates a run of pixels at a
// time and must floor, saturate and zero them as the general stage does.
TEST(GsLoopsPerspective, ExtremeCoordinatesMatchTheGeneralStage) {
  const Case c{"Wild", GS_PSMCT32, kAlways, 0, kTex, kT8, kBilinear, 0, 0, 1, true, 0, 0, 1, true};
  const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
  struct Corner {
    f32 s, t, q;
  };
  const Corner tris[][3] = {
      {{0.5f, 0.25f, -1.0f}, {3.0f, -2.0f, 1.0f}, {-4.0f, 7.5f, 1.0f}},   // Q through zero along the rows
      {{1e-3f, 2e-3f, 1e-30f}, {5.0f, 5.0f, 1e-30f}, {-5.0f, 1.0f, -1e-30f}},
      {{1e30f, -1e30f, 1.0f}, {-1e30f, 3.0f, 0.5f}, {0.25f, 1e30f, 2.0f}},
      {{inf, 0.5f, 1.0f}, {0.5f, -inf, 1.0f}, {nan, 0.5f, 1.0f}},
      {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {2.0f, -3.0f, 0.0f}},
      {{-0.3f, -0.7f, 0.75f}, {-9.5f, 0.1f, 0.2f}, {0.6f, -12.0f, 3.0f}},
  };
  // Each in its own band of rows, wide enough for several runs a row.
  const i32 spots[3][2] = {{1, 0}, {63, 1}, {6, 10}};
  std::vector<u32> out[2];
  for (int on = 0; on < 2; ++on) {
    Gs_SetSpecialisedLoops(on);
    SetUpScene(c);
    GsPacket p;
    p.Open();
    p.Ad(GS_PRIM, 3 | kTex);
    for (size_t i = 0; i < std::size(tris); ++i)
      for (int k = 0; k < 3; ++k) {
        const auto& tri = tris[i];
        p.Ad(GS_ST, F(tri[k].s) | static_cast<u64>(F(tri[k].t)) << 32);
        p.Ad(GS_RGBAQ, Rgba(0x80, 0x80, 0x80, 0x80) | static_cast<u64>(F(tri[k].q)) << 32);
        p.Ad(GS_XYZ2, Xyz(spots[k][0] * 16 + 8, (static_cast<i32>(i) * 10 + spots[k][1]) * 16 + 3, 0));
      }
    p.Close();
    p.Play();
    out[on] = Buffers();
    EXPECT_EQ(Gs_GetStats()->specialisedRows > 0, on == 1);
  }
  Gs_SetSpecialisedLoops(1);
  for (u32 i = 0; i < 2 * kWords; ++i) ASSERT_EQ(out[1][i], out[0][i]) << "word " << i;
}

// Flat drawing: Q is 1 at every corner, so the rows skip the division; the
// texels must be the general stage's, bilinear and nearest.
TEST(GsLoopsPerspective, QOfOneMatchesTheGeneralStage) {
  for (u64 tex1 : {u64{0}, kBilinear}) {
    const Case c{"FlatQ", GS_PSMCT32, kGequal, 0x44, kTex | kBlend, kT8, tex1, 0, 0, 1, false, 0, 0, 1, true};
    std::vector<u32> out[2];
    for (int on = 0; on < 2; ++on) {
      Gs_SetSpecialisedLoops(on);
      SetUpScene(c);
      GsPacket p;
      p.Open();
      p.Ad(GS_PRIM, 3 | kTex | kBlend);
      const f32 corners[3][4] = {{0.1f, 0.05f, 1, 2}, {1.3f, 0.4f, 61, 7}, {0.35f, 1.7f, 12, 60}};
      for (const auto& k : corners) {
        p.Ad(GS_ST, F(k[0]) | static_cast<u64>(F(k[1])) << 32);
        p.Ad(GS_RGBAQ, Rgba(0x70, 0x80, 0x90, 0x60) | static_cast<u64>(F(1.0f)) << 32);
        p.Ad(GS_XYZ2, Xyz(static_cast<i32>(k[2] * 16) + 5, static_cast<i32>(k[3] * 16) + 9, 0));
      }
      p.Close();
      p.Play();
      out[on] = Buffers();
      EXPECT_EQ(Gs_GetStats()->specialisedRows > 0, on == 1);
    }
    Gs_SetSpecialisedLoops(1);
    for (u32 i = 0; i < 2 * kWords; ++i) ASSERT_EQ(out[1][i], out[0][i]) << "TEX1 " << tex1 << ", word " << i;
  }
}

// The alpha tests the loops take (failing pixels kept out), each with the
// references at and next to the ends of the range, on texel alphas of
// every value.
TEST(GsLoopsAlpha, EveryTestAndEdgeReferenceMatchesTheGeneralStage) {
  const u32 refs[] = {0, 1, 0x80, 254, 255};
  for (u64 atst = 2; atst <= 7; ++atst)
    for (u32 ref : refs) {
      const Case c{"Alpha", GS_PSMCT32, kGequal | 0x1 | atst << 1 | static_cast<u64>(ref) << 4, 0, kTex | kUv, kT32,
                   kBilinear, 0, 1, 1, false, 0, 0, 1, true};
      SCOPED_TRACE(::testing::Message() << "test " << atst << ", reference " << ref);
      const auto out = DrawBothWays(c);
      for (u32 i = 0; i < 2 * kWords; ++i)
        ASSERT_EQ(out[1][i], out[0][i]) << "test " << atst << ", reference " << ref << ", word " << i;
    }
}
