// The scene layer's drawing half on the device: render states, clears and
// sub-rasters, the default pipeline (prelit, lit, textured, culling,
// clipping), particle tanks, immediate mode, the texture cache, goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"
#include "platform/display.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_stream.h"

namespace {

// Draws small scenes into a 64 x 48 frame and checks the pixels, depth words and device registers
// that result. A fixture test takes its models from Model, draws between Begin and End, and then
// samples the frame with Pixel and Depth. Other tests work without the fixture on render states,
// video modes, the texture cache and raster transfer lists. The device and the render states are
// global and outlive a test, so tests that change them put known values back.
constexpr i32 kW = 64, kH = 48;

// Each pair is a state number and its value. The bound texture raster is not in the list, so a
// test that binds one has to unbind it itself. Apart from state 30, the values are the ones the
// reset test expects.
void DefaultStates() {
  const KitStateValue values[][2] = {{2, 1}, {6, 1}, {7, 2}, {8, 1}, {9, 2}, {10, 5}, {11, 6}, {12, 0}, {20, 2}, {29, 5}, {30, 0}};
  for (const auto& v : values) Kit_RenderStateSet(static_cast<int>(v[0]), v[1]);
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, 0);
}

// Owns a camera with a colour and a depth raster, its frame, and a world that the models and
// lights of a test are added to.
class KitDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device is reset before the states are set, so the registers written by DefaultStates are
    // not wiped again. The entry point is cleared in between, as a replacement left by another
    // test would swallow those states.
    Gs_Reset();
    Kit_RenderStateSetFn(nullptr);
    DefaultStates();
    raster_ = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_CAMERA);
    zraster_ = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_ZBUFFER);
    camera_ = Kit_CameraCreate();
    frame_ = Kit_FrameCreate();
    Kit_CameraSetFrame(camera_, frame_);
    Kit_CameraSetRaster(camera_, raster_);
    Kit_CameraSetZRaster(camera_, zraster_);
    // At distance 100 the view is 2 x 0.5 x 100 = 100 units wide and 75 high, which is 0.64 pixels
    // per unit both ways on a 64 x 48 raster. The pixel positions expected by the tests rest on
    // this.
    Kit_CameraSetViewWindow(camera_, 0.5f, 0.375f);
    Kit_CameraSetNearClip(camera_, 1.0f);
    Kit_CameraSetFarClip(camera_, 1000.0f);
    const f32 mn[3] = {-1000, -1000, -1000}, mx[3] = {1000, 1000, 1000};
    world_ = Kit_WorldCreate(mn, mx);
    Kit_WorldAddCamera(world_, camera_);
  }
  void TearDown() override {
    // A failed ASSERT leaves a test at once, perhaps between Begin and End, so an open update is
    // closed before its camera goes.
    if (Kit_CameraGetCurrent()) Kit_CameraEndUpdate(camera_);
    // Clumps go before the world they were added to, and the camera before the frame and rasters
    // it refers to.
    for (KitClump* c : clumps_) Kit_ClumpDestroy(c);
    Kit_WorldDestroy(world_);
    Kit_CameraDestroy(camera_);
    Kit_FrameDestroy(frame_);
    Kit_RasterDestroy(zraster_);
    Kit_RasterDestroy(raster_);
    DefaultStates();
  }

  // Compiles the text form of a model to stream bytes, reads them back as a clump and adds it to
  // the world. The clump is kept in clumps_, so TearDown destroys it and the caller must not. The
  // checks here do not stop the test: on a failure the caller can receive null.
  KitClump* Model(const std::string& source) {
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(KitBuild_Model(source, &bytes, &error)) << error;
    KitStream* s = Kit_StreamOpenMemory(bytes.data(), static_cast<u32>(bytes.size()));
    u32 length = 0;
    KitClump* c = nullptr;
    if (Kit_StreamFindChunk(s, KIT_CHUNK_CLUMP, &length, nullptr)) c = Kit_ClumpStreamRead(s, length);
    Kit_StreamClose(s);
    EXPECT_NE(c, nullptr);
    if (c) {
      clumps_.push_back(c);
      Kit_WorldAddClump(world_, c);
    }
    return c;
  }

  // Opens the update and clears colour and depth together. A failed ASSERT here only leaves Begin,
  // not the test that called it.
  void Begin(u8 r = 0, u8 g = 0, u8 b = 0) {
    // Alpha is 0, so with the default black an untouched pixel reads as exactly 0, which many
    // checks use to mean nothing was drawn.
    const u8 rgba[4] = {r, g, b, 0};
    ASSERT_EQ(Kit_CameraBeginUpdate(camera_), 1);
    Kit_CameraClear(camera_, rgba, 3);
  }
  void End() { Kit_CameraEndUpdate(camera_); }

  // Turns the raster's word address into a block of 64 words and reads with a buffer width of 1,
  // meaning 64 pixels, the width of the frame. Red is in the low byte and alpha in the high one: a
  // clear to 10, 20, 30 reads 0x001E140A.
  u32 Pixel(i32 x, i32 y) {
    return Gs_ReadPixel(static_cast<u32>(Kit_RasterGetVramAddress(raster_) / 64), 1, GS_PSMCT32, x, y);
  }
  // Reads the depth raster in the same way, giving the raw 32-bit depth word.
  u32 Depth(i32 x, i32 y) {
    return Gs_ReadPixel(static_cast<u32>(Kit_RasterGetVramAddress(zraster_) / 64), 1, GS_PSMZ32, x, y);
  }

  KitRaster* raster_ = nullptr;
  KitRaster* zraster_ = nullptr;
  KitCamera* camera_ = nullptr;
  KitFrame* frame_ = nullptr;
  KitWorld* world_ = nullptr;
  std::vector<KitClump*> clumps_;
};

// Compares red, green and blue, lowest byte first, each within 1 to allow for rounding. Alpha is
// not looked at.
void ExpectNear(u32 got, const i32 want[3], const char* what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(static_cast<i32>((got >> (8 * i)) & 255), want[i], 1) << what << " channel " << i << std::hex << " got " << got;
}

// ---------------------------------------------------------------------------

// Modes 0 and 60 (the program's) describe the one 640 x 448 picture; any
// other number is refused and changes nothing.
TEST(KitVideoModes, KnownModesDescribeThePictureOthersAreRefused) {
  const struct {
    int mode;
    int known;
  } kCases[] = {{0, 1}, {KIT_VIDEO_MODE_PROGRAM, 1}, {1, 0}, {59, 0}, {61, 0}, {-1, 0}};
  for (const auto& c : kCases) {
    // The sevens are markers: after a refused mode the width must still be 7, which shows the
    // structure was not written.
    KitVideoMode info{7, 7, 7};
    EXPECT_EQ(Kit_VideoModeGetInfo(c.mode, &info), c.known) << c.mode;
    if (c.known) {
      EXPECT_EQ(info.width, 640) << c.mode;
      EXPECT_EQ(info.height, 448) << c.mode;
      EXPECT_EQ(info.flags & KIT_VIDEO_MODE_EXCLUSIVE, 0u) << c.mode;
    } else {
      EXPECT_EQ(info.width, 7) << c.mode;
    }
    // Starts from mode 0, so a refused number must leave 0 in place and cannot inherit the mode of
    // the row before.
    ASSERT_TRUE(Kit_VideoModeSet(0));
    EXPECT_EQ(Kit_VideoModeSet(c.mode), c.known) << c.mode;
    EXPECT_EQ(Kit_VideoModeGet(), c.known ? c.mode : 0) << c.mode;
  }
  EXPECT_EQ(Kit_VideoModeGetInfo(0, nullptr), 0);
  Kit_VideoModeSet(0);
}

// Each row sets one state, then compares the masked bits of one device register. A state that was
// refused must leave the register as the rows before it left it.
TEST(KitRenderStates, TranslateToRegistersAndReadBack) {
  Gs_Reset();
  Kit_RenderStateSetFn(nullptr);
  DefaultStates();
  // Fetched once and read throughout: the pointer leads to the live shadows, so later state
  // changes show through it.
  KitGsShadows* g = Kit_GetGsShadows();
  struct Case {
    int state;
    KitStateValue value;
    int handled;
    u32 reg;
    u64 mask, want;
  };
  // The rows depend on their order. The clamp register holds two bits for each axis: after 0,
  // state 3 clamps the first axis (1), state 4 the second (5), and putting state 3 back leaves 4.
  // The blend rows build on each other in the same way, ending at 0x54, which the refused source 6
  // and the ignored source 3 must both keep. An alpha reference of 255 is halved to 127, since the
  // device counts 128 as one.
  const Case cases[] = {
      {2, 3, 1, GS_CLAMP_1, 0xF, 5},           {2, 1, 1, GS_CLAMP_1, 0xF, 0},
      {3, 3, 1, GS_CLAMP_1, 0xF, 1},           {4, 3, 1, GS_CLAMP_1, 0xF, 5},
      {3, 1, 1, GS_CLAMP_1, 0xF, 4},           {6, 0, 1, GS_TEST_1, 7ull << 16, 3ull << 16},
      {6, 1, 1, GS_TEST_1, 7ull << 16, 5ull << 16}, {8, 0, 1, GS_ZBUF_1, 1ull << 32, 1ull << 32},
      {8, 1, 1, GS_ZBUF_1, 1ull << 32, 0},     {9, 1, 1, GS_TEX1_1, 0x1E0, 0},
      {9, 3, 1, GS_TEX1_1, 0x1E0, 0x80},       {9, 4, 1, GS_TEX1_1, 0x1E0, 0x120},
      {9, 6, 1, GS_TEX1_1, 0x1E0, 0x160},      {10, 5, 1, GS_ALPHA_1, 0xFF, 0x44},
      {11, 2, 1, GS_ALPHA_1, 0xFF, 0x48},      {10, 2, 1, GS_ALPHA_1, 0xFF, 0x68},
      {11, 1, 1, GS_ALPHA_1, 0xFF, 0x0A},      {10, 7, 1, GS_ALPHA_1, 0xFF, 0x98},
      {11, 8, 1, GS_ALPHA_1, 0xFF, 0x54},      {10, 6, 0, GS_ALPHA_1, 0xFF, 0x54},  // not expressible
      {10, 3, 1, GS_ALPHA_1, 0xFF, 0x54},      // -1: unchanged, handled
      {30, 255, 1, GS_TEST_1, 0xFF0, 127 << 4}, {29, 8, 1, GS_TEST_1, 0xF, 2},
      {29, 5, 1, GS_TEST_1, 0xF, 13},          {29, 0, 0, GS_TEST_1, 0xF, 13},
      {29, 9, 0, GS_TEST_1, 0xF, 13},          {99, 1, 0, GS_TEST_1, 0xF, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kit_RenderStateSet(c.state, c.value), c.handled) << c.state << "=" << c.value;
    EXPECT_EQ(Gs_ReadRegister(c.reg) & c.mask, c.want) << c.state << "=" << c.value;
    // The two blend states are checked through the register alone: both share one register, and
    // source value 3 is accepted without changing it.
    if (c.handled && c.state != 10 && c.state != 11) {
      KitStateValue v = 0;
      EXPECT_EQ(Kit_RenderStateGet(c.state, &v), 1);
      EXPECT_EQ(v, c.value) << c.state;
    }
  }
  EXPECT_EQ(g->alpha1, 0x54u);
  // Alpha function 8 disables the test and keeps the fail bits; a function
  // with the test on clears them.
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, 0x7ED | 0x2000);
  Kit_RenderStateSet(29, 8);
  // Of the word set above, only the fail bits 0x3000 are looked at, and 0x2000 must have survived.
  EXPECT_EQ(g->test1 & 0x3000, 0x2000u);
  Kit_RenderStateSet(29, 6);
  // Function 6 turns the low four bits from 0xD to 0xF, which is test on and not equal. The
  // reference 0x7E in the bits above stays, and the fail bits are gone.
  EXPECT_EQ(g->test1 & 0x3FFF, 0x7EFu & 0x3FFF & ~0x3000u);
  u32 word = 0;
  EXPECT_EQ(Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &word), 1);
  EXPECT_EQ(word, static_cast<u32>(g->test1 & 0x3FFF));
  // Vertex alpha sets the blend bit; shading mode the Gouraud bit.
  Kit_RenderStateSet(12, 1);
  EXPECT_EQ(g->primBits & 0x40, 0x40u);
  Kit_RenderStateSet(12, 0);
  EXPECT_EQ(g->primBits & 0x40, 0u);
  Kit_RenderStateSet(7, 1);
  EXPECT_EQ(g->primBits & 0x08, 0u);
  // Dithering.
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, 0x55555555);
  EXPECT_EQ(Gs_ReadRegister(GS_DTHE), 1u);
  // Each pair of bits in 0x55555555 is 01, and each of the sixteen matrix entries reads 1. The
  // read-back below must still return the packed 32-bit word.
  EXPECT_EQ(Gs_ReadRegister(GS_DIMX), 0x1111111111111111ull);
  EXPECT_EQ(Kit_ConsoleStateGet(KIT_CONSOLE_DITHER, &word), 1);
  EXPECT_EQ(word, 0x55555555u);
  DefaultStates();
}

// The reset puts every state and its shadows back to the run's first
// values, whatever was set since.
TEST(KitRenderStates, ResetGivesBackTheFirstValuesAndShadows) {
  Kit_RenderStateSetFn(nullptr);
  const KitStateValue moved[][2] = {{KIT_RS_ZTEST, 0},         {KIT_RS_ZWRITE, 0},       {KIT_RS_DEST_BLEND, 1},
                                    {KIT_RS_SRC_BLEND, 7},     {KIT_RS_DEST_BLEND, 8},   {KIT_RS_VERTEX_ALPHA, 1},
                                    {KIT_RS_TEXTURE_FILTER, 6}, {KIT_RS_ALPHA_FUNC, 8},  {KIT_RS_SHADE_MODE, 1},
                                    {KIT_RS_TEXTURE_ADDRESS, 3}};
  // Each step has to be accepted, so the blend factors take the route already used in the register
  // table: destination 1, then source 7, then destination 8, passing only through pairs the device
  // can express.
  for (const auto& m : moved) ASSERT_EQ(Kit_RenderStateSet(static_cast<int>(m[0]), m[1]), 1) << m[0];
  Kit_RenderStatesReset();
  const struct {
    int state;
    KitStateValue value;
  } kFirst[] = {{KIT_RS_TEXTURE_ADDRESS, 1}, {KIT_RS_ZTEST, 1},     {KIT_RS_SHADE_MODE, 2},  {KIT_RS_ZWRITE, 1},
                {KIT_RS_TEXTURE_FILTER, 2},  {KIT_RS_SRC_BLEND, 5}, {KIT_RS_DEST_BLEND, 6}, {KIT_RS_VERTEX_ALPHA, 0},
                {KIT_RS_CULL_MODE, 2},       {KIT_RS_ALPHA_FUNC, 5}};
  for (const auto& f : kFirst) {
    // 99 is not among the expected values, so a getter that reports success without writing is
    // caught.
    KitStateValue v = 99;
    EXPECT_EQ(Kit_RenderStateGet(f.state, &v), 1);
    EXPECT_EQ(v, f.value) << "state " << f.state;
  }
  const KitGsShadows* g = Kit_GetGsShadows();
  // Depth test on with GEQUAL gives 5 at bit 16; alpha test on with GREATER and reference 0 gives
  // 0xD below it.
  EXPECT_EQ(g->test1, 0x5000Du);
  EXPECT_EQ(g->alpha1, 0x44u);
  // Bit 5 is linear magnification and bit 6 linear minification.
  EXPECT_EQ(g->tex1_1, 0x60u);
  EXPECT_EQ(g->primBits, 0x08u);
  EXPECT_EQ(g->vertexAlpha, 0u);
  EXPECT_EQ(g->srcBlend, 2u);
  EXPECT_EQ(g->destBlend, 3u);
  DefaultStates();
}

// Counts the states that reach Redirect.
int gRedirected = 0;
// Reports the state as handled without touching a register or a shadow, so unchanged shadows prove
// that the default function did not run as well.
int Redirect(int, KitStateValue) {
  ++gRedirected;
  return 1;
}

// DefaultStates runs before the replacement goes in, so the count of 1 comes from the single call
// made here. Destination blend 2 would normally change the blend shadow, as the table above shows.
TEST(KitRenderStates, EntryPointCanBeReplacedAndGivenBack) {
  DefaultStates();
  KitRenderStateFn own = Kit_RenderStateGetFn();
  Kit_RenderStateSetFn(Redirect);
  u64 alpha = Kit_GetGsShadows()->alpha1;
  EXPECT_EQ(Kit_RenderStateSet(11, 2), 1);
  EXPECT_EQ(gRedirected, 1);
  EXPECT_EQ(Kit_GetGsShadows()->alpha1, alpha);
  Kit_RenderStateSetFn(own);
  EXPECT_EQ(Kit_RenderStateGetFn(), &Kit_RenderStateDefault);
}

TEST_F(KitDrawTest, ClearAndSubRasterScissor) {
  Begin(10, 20, 30);
  End();
  EXPECT_EQ(Pixel(0, 0), 0x001E140Au);
  EXPECT_EQ(Pixel(kW - 1, kH - 1), 0x001E140Au);
  EXPECT_EQ(Depth(5, 5), 0u);
  // Covers x 16 to 35 and y 8 to 17 of the main raster. Drawing through it must leave everything
  // outside that rectangle as the first clear left it.
  KitRaster* sub = Kit_RasterCreateSub(raster_, 16, 8, 20, 10);
  Kit_CameraSetRaster(camera_, sub);
  Kit_CameraSetZRaster(camera_, nullptr);
  const u8 rgba[4] = {1, 2, 3, 4};
  Kit_CameraBeginUpdate(camera_);
  Kit_CameraClear(camera_, rgba, 1);
  // A 2-D quad over the whole raster lands only inside the sub-raster.
  KitIm2DVertex v[4];
  const f32 xy[4][2] = {{-100, -100}, {200, -100}, {-100, 200}, {200, 200}};
  for (int i = 0; i < 4; ++i) v[i] = KitIm2DVertex{xy[i][0], xy[i][1], 0, 1, {200, 100, 50, 255}, 0, 0};
  Kit_RenderStateSet(6, 0);
  EXPECT_EQ(Kit_Im2DRenderPrimitive(KIT_PRIM_TRI_STRIP, v, 4), 1);
  Kit_CameraEndUpdate(camera_);
  for (i32 y = 0; y < kH; y += 3)
    for (i32 x = 0; x < kW; x += 3) {
      bool in = x >= 16 && x < 36 && y >= 8 && y < 18;
      // Inside is the quad's 200, 100, 50 with alpha 255 stored as 0x80. Outside is still 10, 20,
      // 30, so neither the second clear nor the quad got past the sub-raster.
      EXPECT_EQ(Pixel(x, y), in ? 0x803264C8u : 0x001E140Au) << x << "," << y;
    }
  // The camera gets its own rasters back before the sub-raster is destroyed, so it is not left
  // pointing at it.
  Kit_CameraSetRaster(camera_, raster_);
  Kit_CameraSetZRaster(camera_, zraster_);
  Kit_RasterDestroy(sub);
}

// A line list: each pair a line of the device, its end pixel left out; an
// odd last vertex draws nothing.
TEST_F(KitDrawTest, Im2DLineListsDrawOnePixelLines) {
  Begin();
  Kit_RenderStateSet(KIT_RS_ZTEST, 0);
  KitIm2DVertex v[5];
  // Two lines and one spare vertex at (50, 40). The first line lights x 10 to 29 on row 5, and its
  // end at x 30 stays dark.
  const f32 xy[5][2] = {{10, 5}, {30, 5}, {40, 10}, {40, 20}, {50, 40}};
  for (int i = 0; i < 5; ++i) v[i] = KitIm2DVertex{xy[i][0], xy[i][1], 0, 1, {0, 255, 0, 255}, 0, 0};
  EXPECT_EQ(Kit_Im2DRenderPrimitive(KIT_PRIM_LINE_LIST, v, 5), 1);
  End();
  const struct {
    i32 x, y;
    bool lit;
  } cases[] = {{10, 5, true}, {29, 5, true}, {30, 5, false}, {20, 4, false}, {20, 6, false},
               {40, 10, true}, {40, 19, true}, {40, 20, false}, {50, 40, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Pixel(c.x, c.y) & 0xFFFFFF, c.lit ? 0x00FF00u : 0u) << c.x << "," << c.y;
  EXPECT_EQ(Kit_Im2DRenderPrimitive(KIT_PRIM_POLYLINE, v, 5), 0) << "other line forms are refused";
}

TEST_F(KitDrawTest, PrelitQuad) {
  // The half turn about y makes the quad face the camera. The same quad without it is the back
  // face of the culling test.
  Model("frame -1 0 0 100 0 1 0 180\nmaterial m 255 255 255 255\nquad 0 m 40 30 200 100 50 255\n");
  Begin();
  Kit_ClumpRender(clumps_[0]);
  End();
  const i32 want[3] = {200, 100, 50};
  ExpectNear(Pixel(kW / 2, kH / 2), want, "centre");
  // Alpha 255 is stored as 0x80, the device's value for one.
  EXPECT_EQ(Pixel(kW / 2, kH / 2) >> 24, 0x80u);
  EXPECT_EQ(Pixel(0, 0), 0u);
  // Depth: shift + scale / 100 in a 32-bit buffer.
  f64 want_z = Kit_CameraGetZShift(camera_) + Kit_CameraGetZScale(camera_) / 100.0;
  EXPECT_NEAR(static_cast<f64>(Depth(kW / 2, kH / 2)), want_z, want_z * 1e-5);
  // The quad is 40 units wide at distance 100 with a view window of 0.5:
  // 40 / (2 x 0.5 x 100) of the width.
  i32 count = 0;
  for (i32 x = 0; x < kW; ++x) count += Pixel(x, kH / 2) != 0;
  // 40 units at 0.64 pixels each give 25.6, so 25 or 26 lit pixels pass.
  EXPECT_NEAR(count, 40.0 / 100.0 * kW, 1.0);
}

TEST_F(KitDrawTest, ModelSourceCarriesColoursNormalsFlagsAndEffect) {
  KitClump* c = Model(
      "frame -1 0 0 0\nmaterial m 1 2 3 4\neffect envmap\nmaterial n 5 6 7 8\nmesh 0\n"
      "vertex 0 0 0 0 0 10 20 30 40 0 0 -2\nvertex 1 0 0 1 0\nvertex 0 1 0 0 1 0 3 0\ntriangle 0 1 2 m\nend\n"
      "flags lit modulate\nbox 0 n 1 1 1\n");
  ASSERT_NE(c, nullptr);
  KitGeometry* g = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(c, 0));
  // The flags line in the source acts on the mesh before it. The box that follows has no flags
  // line of its own and keeps only its normals, as checked below.
  EXPECT_EQ(Kit_GeometryGetFlags(g),
            KIT_GEOMETRY_PRELIT | KIT_GEOMETRY_NORMALS | KIT_GEOMETRY_LIT | KIT_GEOMETRY_MODULATE);
  const u8* col = Kit_GeometryGetColors(g);
  EXPECT_EQ(col[0], 10);
  EXPECT_EQ(col[3], 40);
  // Colours are four bytes per vertex, so index 4 is the red of vertex 1, whose line ends after
  // the texture coordinates.
  EXPECT_EQ(col[4], 255);  // no colour given: white
  const KitV3* n = Kit_GeometryGetNormals(g);
  // The source gives (0, 0, -2), and the builder scales it to length 1.
  EXPECT_FLOAT_EQ(n[0].z, -1.0f);  // given, normalised
  EXPECT_FLOAT_EQ(n[2].y, 1.0f);
  EXPECT_EQ(Kit_MaterialGetEffectType(Kit_GeometryGetMaterial(g, 0)), KIT_MATERIAL_EFFECT_ENVMAP);
  KitGeometry* box = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(c, 1));
  EXPECT_EQ(Kit_GeometryGetFlags(box), KIT_GEOMETRY_NORMALS);
  // The effect line belongs to the material before it, m, so n has none.
  EXPECT_EQ(Kit_MaterialGetEffectType(Kit_GeometryGetMaterial(box, 0)), 0u);
}

TEST_F(KitDrawTest, BackFacesAreCulledUnlessCullingIsOff) {
  Model("frame -1 0 0 100\nmaterial m 255 255 255 255\nquad 0 m 40 30 200 100 50 255\n");
  Begin();
  Kit_ClumpRender(clumps_[0]);
  // Checked while the update is still open: the first draw must have left nothing before the same
  // clump is drawn again with culling off in the same frame.
  EXPECT_EQ(Pixel(kW / 2, kH / 2), 0u);
  Kit_RenderStateSet(KIT_RS_CULL_MODE, 1);
  Kit_ClumpRender(clumps_[0]);
  End();
  EXPECT_NE(Pixel(kW / 2, kH / 2), 0u);
}

TEST_F(KitDrawTest, LitBox) {
  KitClump* c = Model("frame -1 0 0 100\nmaterial m 255 255 255 255\nbox 0 m 30 30 30\nflags lit\n");
  KitMaterial* m = Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(c, 0)), 0);
  // The first number scales the ambient light and the second the directional one, as the expected
  // colour below shows.
  Kit_MaterialSetSurface(m, 0.5f, 0.8f);
  KitLight* amb = Kit_LightCreate(KIT_LIGHT_AMBIENT);
  Kit_LightSetColor(amb, 0.2f, 0.3f, 0.1f);
  KitLight* dir = Kit_LightCreate(KIT_LIGHT_DIRECTIONAL);
  Kit_LightSetColor(dir, 0.5f, 0.4f, 0.9f);
  KitFrame* lf = Kit_FrameCreate();
  Kit_FrameRotate(lf, KitV3{1, 0, 0}, 60.0f, KIT_COMBINE_REPLACE);
  Kit_LightSetFrame(dir, lf);
  Kit_WorldAddLight(world_, amb);
  Kit_WorldAddLight(world_, dir);
  Begin();
  Kit_ClumpRender(c);
  End();
  // The face towards the camera has normal (0, 0, -1); the light shines
  // along its frame's at axis, 60 degrees off +z: cosine 0.5.
  i32 want[3];
  const f32 a[3] = {0.2f, 0.3f, 0.1f}, d[3] = {0.5f, 0.4f, 0.9f};
  // Ambient plus directional, capped at 1. Green is 0.3 x 0.5 + 0.4 x 0.8 x 0.5 = 0.31, or 79 of
  // 255; blue is 0.05 + 0.36 = 0.41, or 105.
  for (int i = 0; i < 3; ++i) want[i] = static_cast<i32>(std::lround(std::min(1.0f, a[i] * 0.5f + d[i] * 0.8f * 0.5f) * 255));
  ExpectNear(Pixel(kW / 2, kH / 2), want, "lit face");
  // The fixture does not know these lights, so the test takes them out of the world before
  // destroying them, and destroys the directional light before the frame it uses.
  Kit_WorldRemoveLight(world_, amb);
  Kit_WorldRemoveLight(world_, dir);
  Kit_LightDestroy(amb);
  Kit_LightDestroy(dir);
  Kit_FrameDestroy(lf);
}

TEST_F(KitDrawTest, TexturedQuadWithMaterialColour) {
  KitClump* c = Model("frame -1 0 0 100 0 1 0 180\nmaterial m 128 255 64 255\nquad 0 m 40 30\nflags modulate\n");
  KitRaster* r = Kit_RasterCreate(2, 2, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888);
  const u32 texels[4] = {0x80102030, 0x80405060, 0x80708090, 0x80A0B0C0};
  u8* p = Kit_RasterLock(r, 0, KIT_LOCK_WRITE);
  std::memcpy(p, texels, 16);
  Kit_RasterUnlock(r);
  KitTexture* t = Kit_TextureCreate(r);
  // Nearest filtering and clamping keep each quarter of the quad to one pure texel. Blended
  // neighbours would match none of the four.
  Kit_TextureSetFilterAddressing(t, KIT_FILTER_NEAREST | KIT_ADDRESS_CLAMP << 8 | KIT_ADDRESS_CLAMP << 12);
  KitMaterial* m = Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(c, 0)), 0);
  Kit_MaterialSetTexture(m, t);
  // The test gives up its own hold on the texture here; the draw below still uses it through the
  // material.
  Kit_TextureDestroy(t);
  Begin();
  Kit_ClumpRender(c);
  End();
  const f32 mc[3] = {128, 255, 64};
  // The four quarters show the four texels times the material colour.
  const i32 pts[4][2] = {{kW / 2 - 5, kH / 2 - 4}, {kW / 2 + 5, kH / 2 - 4}, {kW / 2 - 5, kH / 2 + 4}, {kW / 2 + 5, kH / 2 + 4}};
  std::vector<int> seen;
  for (const auto& pt : pts) {
    u32 got = Pixel(pt[0], pt[1]);
    int match = -1;
    for (int k = 0; k < 4; ++k) {
      bool ok = true;
      for (int i = 0; i < 3; ++i) {
        // For example, the red of texel 0 is 0x30 = 48, and 48 x 128 / 255 is about 24.
        f32 want = ((texels[k] >> (8 * i)) & 255) * mc[i] / 255.0f;
        ok = ok && std::fabs(static_cast<f32>((got >> (8 * i)) & 255) - want) <= 1.0f;
      }
      if (ok) match = k;
    }
    EXPECT_GE(match, 0) << std::hex << got;
    seen.push_back(match);
  }
  // Sorted because the test does not fix which quarter shows which texel, only that each of the
  // four appears once.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  // Nothing here asks the cache for the raster, so drawing with it must have brought it in.
  EXPECT_TRUE(Kit_TexCacheIsResident(r));
}

TEST_F(KitDrawTest, SphereCullingSkipsAtomicsOutsideTheView) {
  KitClump* c = Model("frame -1 0 0 -100\nmaterial m 255 255 255 255\nbox 0 m 10 10 10 255 255 255 255\n");
  // The counters run on across tests, so they are read before the draw and compared as
  // differences. The box stands 100 behind the camera and must be dropped as a whole, with no
  // triangle sent.
  u64 culled = Kit_GetDrawStats()->atomicsCulled, sent = Kit_GetDrawStats()->trianglesSent;
  Begin();
  Kit_ClumpRender(c);
  End();
  EXPECT_EQ(Kit_GetDrawStats()->atomicsCulled, culled + 1);
  EXPECT_EQ(Kit_GetDrawStats()->trianglesSent, sent);
}

TEST_F(KitDrawTest, NearPlaneClipping) {
  // A floor 20 below the eye from 50 behind to 400 ahead.
  KitClump* c = Model(
      "frame -1 0 0 0\nmaterial m 255 255 255 255\nmesh 0\nvertex -50 -20 -50 0 0 90 90 90 255\n"
      "vertex 50 -20 -50 0 0 90 90 90 255\nvertex 50 -20 400 0 0 90 90 90 255\nvertex -50 -20 400 0 0 90 90 90 255\n"
      "triangle 0 2 1 m\ntriangle 0 3 2 m\nend\n");
  // With culling off, the winding of the two floor triangles does not matter.
  Kit_RenderStateSet(KIT_RS_CULL_MODE, 1);
  u64 clipped = Kit_GetDrawStats()->trianglesClipped;
  Begin();
  Kit_ClumpRender(c);
  End();
  // Both triangles reach from behind the eye to z 400 and so cross the near plane at 1. They have
  // to be cut, as corners behind the eye cannot be projected.
  EXPECT_GT(Kit_GetDrawStats()->trianglesClipped, clipped);
  // The floor comes into view where 0.375 x z = 20, at about z 53, so the bottom row shows it, 90
  // being 0x5A. Its far edge at 400 lies about 3 pixels below the middle row, which leaves row 2
  // empty.
  EXPECT_EQ(Pixel(kW / 2, kH - 1) & 0xFFFFFF, 0x5A5A5Au);  // near the camera, below
  EXPECT_EQ(Pixel(kW / 2, 2), 0u);                      // above the horizon
}

TEST_F(KitDrawTest, ParticleTank) {
  KitAtomic* tank = Kit_PTankCreate(4, KIT_PTANK_POSITION | KIT_PTANK_COLOR);
  ASSERT_NE(tank, nullptr);
  void* data;
  i32 stride;
  ASSERT_EQ(Kit_PTankLockChannel(tank, KIT_PTANK_POSITION, &data, &stride), 1);
  KitV3* pos = static_cast<KitV3*>(data);
  pos[0] = {0, 0, 100};
  pos[1] = {-20, 10, 100};
  ASSERT_EQ(Kit_PTankLockChannel(tank, KIT_PTANK_COLOR, &data, &stride), 1);
  EXPECT_EQ(stride, 4);
  u8* col = static_cast<u8*>(data);
  const u8 c0[4] = {255, 0, 0, 255}, c1[4] = {0, 255, 0, 255};
  std::memcpy(col, c0, 4);
  std::memcpy(col + 4, c1, 4);
  // The tank was created without a size channel, so there is none to lock. The size comes from the
  // constants set below.
  EXPECT_EQ(Kit_PTankLockChannel(tank, KIT_PTANK_SIZE, &data, &stride), 0);
  const u8 white[4] = {255, 255, 255, 255};
  // Both particles become 8 x 8 units. The constant white must not show, because the tank has a
  // colour channel.
  Kit_PTankSetConstants(tank, white, 8, 8);
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, 1);  // src alpha, zero: replace
  // Particle 1 already has its position and colour but lies beyond the active count, so its place
  // must stay empty until the count is raised to 2.
  Kit_PTankSetActiveCount(tank, 1);
  Begin();
  Kit_AtomicRender(tank);
  End();
  EXPECT_EQ(Pixel(kW / 2, kH / 2) & 0xFFFFFF, 0x0000FFu);
  // Particle 1 at x -20, y 10: the camera's right axis points to the
  // picture's left, so 12.8 pixels right and 6.4 up.
  EXPECT_EQ(Pixel(kW / 2 + 13, kH / 2 - 6), 0u);
  Kit_PTankSetActiveCount(tank, 2);
  Begin();
  Kit_AtomicRender(tank);
  End();
  EXPECT_EQ(Pixel(kW / 2 + 13, kH / 2 - 6) & 0xFFFFFF, 0x00FF00u);
  // 8 x 0.64 is 5.12 pixels, about 2.56 to each side of the centre, so 5 pixels away must be
  // clear.
  EXPECT_EQ(Pixel(kW / 2 + 5, kH / 2), 0u);  // 8 units wide: +-2.56 pixels
  Kit_PTankDestroy(tank);
}

TEST_F(KitDrawTest, ImmediateTriangleList) {
  Kit_RenderStateSet(KIT_RS_CULL_MODE, 1);
  const KitIm3DVertex v[3] = {{{-30, -20, 100}, {0, 0, 255, 255}, 0, 0},
                              {{30, -20, 100}, {0, 0, 255, 255}, 0, 0},
                              {{0, 20, 100}, {0, 0, 255, 255}, 0, 0}};
  Begin();
  // Transforms the vertices once. Both the plain and the indexed draw use them, and they stay
  // valid until Kit_Im3DEnd.
  ASSERT_EQ(Kit_Im3DTransform(v, 3, nullptr, 0), 1);
  EXPECT_EQ(Kit_Im3DRenderPrimitive(KIT_PRIM_TRI_LIST), 1);
  const u16 idx[3] = {0, 1, 2};
  EXPECT_EQ(Kit_Im3DRenderIndexedPrimitive(KIT_PRIM_TRI_LIST, idx, 3), 1);
  Kit_Im3DEnd();
  End();
  // The blue of the vertices is the third channel and so lands in the third byte.
  EXPECT_EQ(Pixel(kW / 2, kH / 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(2, 2), 0u);
  EXPECT_EQ(Kit_Im3DRenderPrimitive(KIT_PRIM_TRI_LIST), 0);  // ended
}

// A camera raster drawn into is sampled as a texture in the format it was
// drawn in: a 16-bit one shows its own colour, not its texels read as
// 32-bit words (which would also reach past its end in video memory).
TEST_F(KitDrawTest, ACameraRasterIsSampledInTheFormatItIsDrawnIn) {
  struct Case {
    i32 depth;
    int format;
  };
  const Case kCases[] = {{32, KIT_RASTER_FORMAT_8888}, {16, KIT_RASTER_FORMAT_1555}};
  for (const Case& c : kCases) {
    KitRaster* target = Kit_RasterCreate(16, 16, c.depth, KIT_RASTER_CAMERA | c.format);
    ASSERT_NE(target, nullptr);
    ASSERT_GE(Kit_RasterGetVramAddress(target), 0);
    KitCamera* drawer = Kit_CameraCreate();
    KitFrame* drawerFrame = Kit_FrameCreate();
    Kit_CameraSetFrame(drawer, drawerFrame);
    Kit_CameraSetRaster(drawer, target);
    // Channels the 16-bit format keeps whole (multiples of 8).
    const u8 colour[4] = {200, 96, 40, 255};
    ASSERT_EQ(Kit_CameraBeginUpdate(drawer), 1);
    Kit_CameraClear(drawer, colour, 1);
    Kit_CameraEndUpdate(drawer);

    Kit_RenderStateSet(KIT_RS_CULL_MODE, 1);
    // The state takes the raster itself as its value, so the raster has to outlive the binding.
    Kit_RenderStateSet(KIT_RS_TEXTURE_RASTER, reinterpret_cast<KitStateValue>(target));
    // The texture coordinates stay between 0.25 and 0.75, away from the edges of the target.
    const KitIm3DVertex v[3] = {{{-60, -40, 100}, {255, 255, 255, 255}, 0.25f, 0.25f},
                                {{60, -40, 100}, {255, 255, 255, 255}, 0.75f, 0.25f},
                                {{0, 40, 100}, {255, 255, 255, 255}, 0.5f, 0.75f}};
    Begin();
    ASSERT_EQ(Kit_Im3DTransform(v, 3, nullptr, KIT_IM3D_TEXTURED), 1);
    EXPECT_EQ(Kit_Im3DRenderPrimitive(KIT_PRIM_TRI_LIST), 1);
    Kit_Im3DEnd();
    End();
    // Unbound before the raster is destroyed. DefaultStates would not do it, and a later draw
    // could sample a raster that is gone.
    Kit_RenderStateSet(KIT_RS_TEXTURE_RASTER, 0);
    const i32 want[3] = {200, 96, 40};
    ExpectNear(Pixel(kW / 2, kH / 2), want, c.depth == 16 ? "16-bit camera raster" : "32-bit camera raster");
    Kit_CameraDestroy(drawer);
    Kit_FrameDestroy(drawerFrame);
    Kit_RasterDestroy(target);
  }
}

// A camera without a depth raster has no depth buffer: ZBUF holds no
// buffer of its own (page 0 here, full of ones, which as depths would
// reject everything under GEQUAL). Its draws pass the depth test and write
// no depth whatever the states ask; the states keep what was asked and a
// camera with a depth raster tests again.
TEST_F(KitDrawTest, ACameraWithoutADepthRasterNeitherTestsNorWritesAnotherBuffersWords) {
  KitRaster* target = Kit_RasterCreate(32, 32, 16, KIT_RASTER_CAMERA | KIT_RASTER_FORMAT_1555);
  ASSERT_NE(target, nullptr);
  // The target has to lie past the first two pages, or filling them with ones would overwrite it
  // and its own drawing would spoil the final count.
  ASSERT_GE(Kit_RasterGetVramAddress(target), 2 * GS_PAGE_WORDS);
  KitCamera* drawer = Kit_CameraCreate();
  KitFrame* drawerFrame = Kit_FrameCreate();
  Kit_CameraSetFrame(drawer, drawerFrame);
  Kit_CameraSetRaster(drawer, target);
  std::fill(Gs_Vram(), Gs_Vram() + 2 * GS_PAGE_WORDS, 0xFFFFFFFFu);
  ASSERT_EQ(Kit_CameraBeginUpdate(drawer), 1);
  const u8 clear[4] = {0, 0, 0, 0};
  Kit_CameraClear(drawer, clear, 1);
  // Asked for after the update has begun, so the override must act on states set during the update
  // and not only at its start.
  Kit_RenderStateSet(KIT_RS_ZTEST, 1);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
  EXPECT_EQ((Gs_ReadRegister(GS_TEST_1) >> 16) & 7, 3u) << "depth test ALWAYS on the device";
  EXPECT_EQ((Gs_ReadRegister(GS_ZBUF_1) >> 32) & 1, 1u) << "depth write masked on the device";
  EXPECT_EQ((Kit_GetGsShadows()->test1 >> 16) & 7, 5u) << "the shadow keeps GEQUAL";
  EXPECT_EQ((Kit_GetGsShadows()->zbuf1 >> 32) & 1, 0u) << "the shadow keeps depth write on";
  KitIm2DVertex v[4];
  const f32 xy[4][2] = {{-10, -10}, {50, -10}, {-10, 50}, {50, 50}};
  // The quad has depth 0. Tested with GEQUAL against words of all ones it would lose everywhere,
  // so each pixel drawn shows that no test took place.
  for (int i = 0; i < 4; ++i) v[i] = KitIm2DVertex{xy[i][0], xy[i][1], 0, 1, {200, 100, 50, 255}, 0, 0};
  EXPECT_EQ(Kit_Im2DRenderPrimitive(KIT_PRIM_TRI_STRIP, v, 4), 1);
  Kit_CameraEndUpdate(drawer);
  const u32 base = static_cast<u32>(Kit_RasterGetVramAddress(target) / GS_BLOCK_WORDS);
  int drawn = 0;
  for (i32 y = 0; y < 32; ++y)
    for (i32 x = 0; x < 32; ++x) drawn += Gs_ReadPixel(base, 1, GS_PSMCT16, x, y) != 0;
  EXPECT_EQ(drawn, 32 * 32);
  EXPECT_EQ(std::count(Gs_Vram(), Gs_Vram() + 2 * GS_PAGE_WORDS, 0xFFFFFFFFu), 2 * GS_PAGE_WORDS)
      << "page 0 neither read as depth nor written";
  // The states were not set again. Begin alone must bring the requested test and depth write back
  // to the device.
  Begin();
  EXPECT_EQ((Gs_ReadRegister(GS_TEST_1) >> 16) & 7, 5u) << "a camera with a depth raster tests again";
  EXPECT_EQ((Gs_ReadRegister(GS_ZBUF_1) >> 32) & 1, 0u);
  End();
  Kit_CameraDestroy(drawer);
  Kit_FrameDestroy(drawerFrame);
  Kit_RasterDestroy(target);
}

TEST_F(KitDrawTest, RawPacketsAndShowRaster) {
  Begin();
  u64* q = Kit_PacketOpenRoom(4);
  ASSERT_NE(q, nullptr);
  // The tag announces three address and data pairs and ends the packet. With the tag itself that
  // makes 4 quadwords, or q[0] to q[7], the room asked for.
  q[0] = GifTag(3, 1, 0, 0, GIF_PACKED, 1);
  q[1] = GIF_AD;
  q[2] = 6;  // sprite
  q[3] = GS_PRIM;
  q[4] = 0x3FFFFFFF;
  q[5] = GS_RGBAQ;
  // Coordinates are in sixteenths of a pixel with the frame centred on 2048, so this is the top
  // left corner: x (2048 - 32) x 16, with y in the next 16 bits.
  q[6] = (2048 - kW / 2) * 16 | static_cast<u64>((2048 - kH / 2) * 16) << 16;
  // XYZ3 stores a vertex without starting a draw, and a sprite needs two corners in any case.
  q[7] = GS_XYZ3;
  Kit_DmaFlush();
  End();
  EXPECT_EQ(Pixel(0, 0), 0u);  // one corner only: nothing drawn yet
  // The count runs on across tests, so only the step of one is checked.
  u32 shown = Display_PresentCount();
  Kit_CameraShowRaster(camera_);
  EXPECT_EQ(Display_PresentCount(), shown + 1);
  i32 w = 0, h = 0;
  const u8* pic = Display_GetPicture(&w, &h);
  EXPECT_EQ(w, DISPLAY_WIDTH);
  EXPECT_EQ(h, DISPLAY_HEIGHT);
  EXPECT_EQ(pic[3], 255);
}

TEST(KitTexCache, LockUnlockResidencyMoveAndEvictionOrder) {
  Gs_Reset();
  // Kept so that the cache can be moved back before the test ends, as later tests share it.
  u32 start = Kit_TexCacheGetStart();
  // Leaves room for exactly three pages at the top of video memory, so a fourth one-page raster
  // must push one out. The 5 words less make the start uneven, to show the rounding.
  ASSERT_EQ(Kit_TexCacheMoveStart(GS_VRAM_WORDS - 3 * GS_PAGE_WORDS - 5), 1);
  EXPECT_EQ(Kit_TexCacheGetStart(), GS_VRAM_WORDS - 3 * GS_PAGE_WORDS);  // rounded up
  KitRaster* r[5];
  for (KitRaster*& x : r) {
    x = Kit_RasterCreate(32, 32, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888);  // one page each
    u8* p = Kit_RasterLock(x, 0, KIT_LOCK_WRITE);
    // Raster i is filled with bytes of i + 1, so the pixels of r[1] read back as 0x02020202.
    std::memset(p, static_cast<int>(&x - r) + 1, 32 * 32 * 4);
    Kit_RasterUnlock(x);
  }
  auto page = [](KitRaster* x) { return Kit_RasterGetVramAddress(x) / GS_PAGE_WORDS; };
  const i64 top = GS_VRAM_WORDS / GS_PAGE_WORDS;
  // Pages are handed out from the top of video memory downwards.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Kit_TexCacheMakeResident(r[i], 1), 1);
  EXPECT_EQ(page(r[0]), top - 1);
  EXPECT_EQ(page(r[1]), top - 2);
  EXPECT_EQ(page(r[2]), top - 3);
  // The low 14 bits of TEX0 hold the base in blocks of 64 words, and a page is 32 blocks.
  EXPECT_EQ(Kit_RasterGetTex0(r[1]) & 0x3FFF, static_cast<u64>((top - 2) * 32));
  // The uploaded pixels are where TEX0 says.
  EXPECT_EQ(Gs_ReadPixel(static_cast<u32>((top - 2) * 32), 1, GS_PSMCT32, 3, 3), 0x02020202u);
  ASSERT_EQ(Kit_TexCacheMakeResident(r[3], 1), 1);  // evicts the oldest: r0
  EXPECT_FALSE(Kit_TexCacheIsResident(r[0]));
  EXPECT_EQ(page(r[3]), top - 1);
  // From here r1 is the oldest but cannot be pushed out. The touch makes r2 newer than r3, so r0
  // replaces r3. That leaves r2 older than r0, so r4 replaces r2.
  ASSERT_EQ(Kit_TexCacheLockRaster(r[1]), 1);
  ASSERT_EQ(Kit_TexCacheMakeResident(r[2], 1), 1);  // touched: newer than r3
  ASSERT_EQ(Kit_TexCacheMakeResident(r[0], 1), 1);  // evicts r3
  EXPECT_FALSE(Kit_TexCacheIsResident(r[3]));
  EXPECT_TRUE(Kit_TexCacheIsResident(r[1]));
  ASSERT_EQ(Kit_TexCacheMakeResident(r[4], 1), 1);  // r1 locked: evicts r2
  EXPECT_FALSE(Kit_TexCacheIsResident(r[2]));
  EXPECT_TRUE(Kit_TexCacheIsLocked(r[1]));
  // Locked residents survive forgetting; a move over them is refused.
  Kit_TexCacheForgetResidency();
  EXPECT_TRUE(Kit_TexCacheIsResident(r[1]));
  EXPECT_FALSE(Kit_TexCacheIsResident(r[0]));
  // Only the last page would remain, and r1 sits in the page below it. The move is refused while
  // r1 is locked; once unlocked, the same move succeeds and r1 is dropped.
  EXPECT_EQ(Kit_TexCacheMoveStart(GS_VRAM_WORDS - GS_PAGE_WORDS), 0);
  Kit_TexCacheUnlockRaster(r[1]);
  EXPECT_EQ(Kit_TexCacheMoveStart(GS_VRAM_WORDS - GS_PAGE_WORDS), 1);
  EXPECT_FALSE(Kit_TexCacheIsResident(r[1]));
  // A start at the very end would leave the cache no room at all.
  EXPECT_EQ(Kit_TexCacheMoveStart(GS_VRAM_WORDS), 0);
  // A resident texture's TEX0 can be asked for.
  EXPECT_EQ(Kit_TexCacheMoveStart(start), 1);
  KitTexture* t = Kit_TextureCreate(r[4]);
  EXPECT_NE(Kit_TextureGetResidentTex0(t) & 0x3FFF, 0u);
  EXPECT_EQ(Kit_TextureGetResidentTex0(nullptr), 0u);
  Kit_TextureDestroy(t);
  // Stops short of r[4], which was handed to the texture destroyed above.
  for (int i = 0; i < 4; ++i) Kit_RasterDestroy(r[i]);
  Kit_TexCacheForgetResidency();
}

TEST(KitRasterConsole, FieldsAndTransferList) {
  Gs_Reset();
  KitRaster* r = Kit_RasterCreate(64, 32, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_PAL8 | KIT_RASTER_FORMAT_8888 |
                                                 KIT_RASTER_FORMAT_MIPMAP);
  ASSERT_NE(r, nullptr);
  const KitRasterConsole* k = Kit_RasterGetConsoleConst(r);
  // TEX0 holds the pixel format at bit 20, then the base-2 logarithms of width and height: 64 is 6
  // and 32 is 5.
  EXPECT_EQ((k->tex0 >> 20) & 0x3F, static_cast<u64>(GS_PSMT8));
  EXPECT_EQ((k->tex0 >> 26) & 15, 6u);
  EXPECT_EQ((k->tex0 >> 30) & 15, 5u);
  EXPECT_EQ((k->tex1Word >> 2) & 7, 6u);  // 7 levels: 64 x 32 down to 1 x 1
  EXPECT_EQ(k->miptbp1 & 0x3FFF, 8u);  // level 1 after level 0's 512 words (8 blocks)
  EXPECT_EQ(k->paletteOffset % 32, 0u);
  // 256 palette entries of 4 bytes each.
  EXPECT_EQ(k->paletteBytes, 1024u);
  EXPECT_TRUE(k->hasTransferList);
  u32 count = 0;
  const u8* list = Kit_RasterGetTransferList(r, &count);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(count, 2u);  // the seven levels as one image, then the palette
  // Each record's ref tag reaches an image the device can play.
  u64 tag;
  // Looks at the first record, whose DMA tag lies at byte 48: the kind at bit 28, 3 being a
  // reference; the address in the upper half; the length in units of 16 bytes in the low 16 bits.
  std::memcpy(&tag, list + 48, 8);
  EXPECT_EQ((tag >> 28) & 7, 3u);
  EXPECT_NE(DevMem_Translate(static_cast<u32>(tag >> 32), static_cast<u32>(tag & 0xFFFF) * 16), nullptr);
  // Pixels can be dropped only while the raster is locked in the cache. Dropping them takes the
  // transfer list away too, and the raster can no longer supply either.
  EXPECT_EQ(Kit_RasterDropPixels(r), 0);  // not locked in the cache
  ASSERT_EQ(Kit_TexCacheLockRaster(r), 1);
  EXPECT_EQ(Kit_RasterDropPixels(r), 1);
  EXPECT_EQ(Kit_RasterGetTransferList(r, &count), nullptr);
  EXPECT_FALSE(Kit_RasterHasPixels(r));
  Kit_RasterDestroy(r);
  KitRaster* plain = Kit_RasterCreate(8, 8, 0, KIT_RASTER_TEXTURE | KIT_RASTER_NO_TRANSFER_LIST);
  EXPECT_FALSE(Kit_RasterGetConsoleConst(plain)->hasTransferList);
  Kit_RasterDestroy(plain);
  // The limit is global and applies to rasters created after it. A full 64 x 64 chain has seven
  // levels, so three shows it at work; it is then put back to 0 for later tests.
  Kit_RasterSetMipLevelLimit(3);
  KitRaster* limited = Kit_RasterCreate(64, 64, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_MIPMAP);
  EXPECT_EQ(Kit_RasterGetNumLevels(limited), 3);
  Kit_RasterSetMipLevelLimit(0);
  Kit_RasterDestroy(limited);
}

// A raster's transfer list, its destinations moved to the raster's place in
// video memory and played on the GIF channel, writes the same words as the
// cache's own upload; a raster of more than 2,047 rows of 64 words takes
// one record per 2,047 rows.
TEST(KitRasterConsole, TransferListWritesWhatTheCacheUploads) {
  struct Case {
    i32 w, h;
    int format;
    u32 records;
  };
  // The last row needs the split: 512 x 1,024 bytes are 131,072 words, or 2,048 rows of 64.
  // Formats without a palette take a single record.
  const Case kCases[] = {
      {64, 32, KIT_RASTER_FORMAT_PAL8 | KIT_RASTER_FORMAT_8888 | KIT_RASTER_FORMAT_MIPMAP, 2},
      {16, 8, KIT_RASTER_FORMAT_PAL4 | KIT_RASTER_FORMAT_8888 | KIT_RASTER_FORMAT_MIPMAP, 2},
      {16, 16, KIT_RASTER_FORMAT_PAL8 | KIT_RASTER_FORMAT_1555 | KIT_RASTER_FORMAT_MIPMAP, 2},  // 16-bit palette
      {16, 8, KIT_RASTER_FORMAT_PAL4 | KIT_RASTER_FORMAT_1555, 2},
      {8, 8, KIT_RASTER_FORMAT_1555, 1},
      {20, 12, KIT_RASTER_FORMAT_888 | KIT_RASTER_FORMAT_MIPMAP, 1},
      {32, 16, KIT_RASTER_FORMAT_8888 | KIT_RASTER_FORMAT_MIPMAP, 1},
      {512, 1024, KIT_RASTER_FORMAT_PAL8 | KIT_RASTER_FORMAT_8888, 3},  // 2,048 rows: 2,047 + 1, palette
  };
  for (const Case& c : kCases) {
    Gs_Reset();
    KitRaster* r = Kit_RasterCreate(c.w, c.h, 0, KIT_RASTER_TEXTURE | c.format);
    ASSERT_NE(r, nullptr);
    for (int n = 0; n < Kit_RasterGetNumLevels(r); ++n) {
      u8* px = Kit_RasterLock(r, n, KIT_LOCK_WRITE);
      // The pattern depends on the level as well: level 0 starts 1, 8, 15 and level 1 starts at
      // 32, so swapped or shifted levels would be noticed.
      for (u32 i = 0; i < Kit_RasterGetLevelSize(r, n); ++i) px[i] = static_cast<u8>(i * 7 + static_cast<u32>(n) * 31 + 1);
      Kit_RasterUnlock(r);
    }
    // Formats without a palette return null here and skip the fill.
    if (u8* pal = Kit_RasterLockPalette(r, KIT_LOCK_WRITE)) {
      for (u32 i = 0; i < Kit_RasterGetPaletteSize(r); ++i) pal[i] = static_cast<u8>(i * 3 + 5);
      Kit_RasterUnlockPalette(r);
    }
    ASSERT_EQ(Kit_TexCacheMakeResident(r, 0), 1);
    const u32 at = static_cast<u32>(Kit_RasterGetVramAddress(r));
    const u32 words = Kit_RasterGetConsoleConst(r)->vramSize;
    u32* vram = Gs_Vram();
    // The cache's result is saved and then wiped from video memory, so the words can come back
    // only through the transfer list.
    const std::vector<u32> uploaded(vram + at, vram + at + words);
    std::fill(vram + at, vram + at + words, 0u);
    u32 count = 0;
    const u8* list = Kit_RasterGetTransferList(r, &count);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, c.records) << c.w << " x " << c.h;
    // Eight 64-bit words for each record and two for the end tag. The vector is not resized
    // afterwards, so its memory stays put while it is mapped for the device.
    std::vector<u64> chain(count * 8 + 2, 0);
    std::memcpy(chain.data(), list, count * KIT_TRANSFER_RECORD_SIZE);
    // The list's destinations count from the raster's own start. Adding its block number at bit 32
    // of this word moves each record to where the cache had placed it.
    for (u32 i = 0; i < count; ++i) chain[i * 8 + 4] += static_cast<u64>(at / GS_BLOCK_WORDS) << 32;
    chain[count * 8] = 7ull << 28;  // end
    const u32 address = DevMem_Map(chain.data(), static_cast<u32>(chain.size() * 8));
    ASSERT_EQ(Dma_PlayGifChain(address), 1);
    DevMem_Unmap(address);
    // Counted first and checked once, so a bad transfer gives one message instead of one for each
    // word.
    u32 differ = 0;
    for (u32 i = 0; i < words; ++i) differ += vram[at + i] != uploaded[i];
    EXPECT_EQ(differ, 0u) << c.w << " x " << c.h << " format 0x" << std::hex << c.format;
    Kit_RasterDestroy(r);
  }
  // The rasters that the cache worked with are destroyed by now, so it is told to forget what it
  // held.
  Kit_TexCacheForgetResidency();
}

// ---------------------------------------------------------------------------
// Goldens: small scenes and the 64-bit FNV-1a hash of their frame bytes.
// ---------------------------------------------------------------------------

u64 FrameHash(KitRaster* r) {
  u64 h = 0xCBF29CE484222325ull;
  u32 base = static_cast<u32>(Kit_RasterGetVramAddress(r) / 64);
  for (i32 y = 0; y < kH; ++y)
    for (i32 x = 0; x < kW; ++x) {
      u32 v = Gs_ReadPixel(base, 1, GS_PSMCT32, x, y);
      for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 255;
        h *= 0x100000001B3ull;
      }
    }
  return h;
}

TEST_F(KitDrawTest, Goldens) {
  // A name for messages, a model source, and the hash its frame must give. On a mismatch the hash
  // actually found is printed in hexadecimal.
  struct Golden {
    const char* name;
    const char* source;
    u64 hash;
  };
  const Golden goldens[] = {
      {"prelit boxes",
       "frame -1 0 0 120 0.3 1 0.2 35\nframe 0 -25 5 20 1 0 0 30\nmaterial m 255 255 255 255\n"
       "box 0 m 30 20 25 220 40 90 255\nbox 1 m 12 12 12 40 200 120 255\n",
       0xa6ce7df919b06b03ull},
      {"mesh with vertex colours",
       "frame -1 0 0 90 0 1 0 180\nmaterial m 255 255 255 255\nmesh 0\nvertex -30 -20 0 0 0 255 0 0 255\n"
       "vertex 30 -20 0 0 0 0 255 0 255\nvertex 0 25 10 0 0 0 0 255 255\ntriangle 0 1 2 m\nend\n",
       0xba367c453da3ec69ull},
  };
  for (const Golden& g : goldens) {
    KitClump* c = Model(g.source);
    Begin(8, 8, 8);
    // Culling is off, so the faces turned away are drawn too and the depth test has to sort them
    // out.
    Kit_RenderStateSet(KIT_RS_CULL_MODE, 1);
    Kit_ClumpRender(c);
    End();
    u64 h = FrameHash(raster_);
    EXPECT_EQ(h, g.hash) << g.name << ": 0x" << std::hex << h;
    // Taken out of the world so that the next scene stands alone. The clump remains in clumps_,
    // and TearDown destroys it.
    Kit_WorldRemoveClump(world_, c);
  }
}

}  // namespace
