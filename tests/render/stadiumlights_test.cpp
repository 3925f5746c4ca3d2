// Stadium lights: the light array from the light lists, the three textures,
// and the night pass drawn on the device: smear sizes by distance, flare
// fading by the angle to the view axis, the chain's elements beyond the
// centre, the probe's gate against nearer geometry and the screen gate.
#include "render/stadiumlights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "parkbuild.h"
#include "game/gameblock.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/render.h"
#include "render/texture.h"
#include "resource/resource.h"

namespace {

constexpr i32 kW = 640, kH = 448;
// Half-extents of the view at depth 1: the picture's 320-pixel half width spans 0.5 and its
// 224-pixel half height 0.35. AtPixel and the flare test both rely on them.
constexpr f32 kWindowX = 0.5f, kWindowY = 0.35f;
constexpr f32 kPi = 3.14159265f;
// The light's pixel on screen: half the picture less 0.53125 pixels.
constexpr f32 kCentreX = 319.46875f, kCentreY = 223.46875f;

// A 256 x 256 texture: texels inside [u0, u1) x [v0, v1) grey `level` with
// alpha 0x80 (opaque to the device), the rest transparent black.
struct TextureSpec {
  i32 u0, v0, u1, v1;
  u8 level;
};

// The texture callback reads these tables when it is called, so a test must change them before
// Begin or another call that loads the textures.
TextureSpec gSpecs[STADIUMLIGHTS_TEX_COUNT];
bool gMissing[STADIUMLIGHTS_TEX_COUNT];
std::vector<std::string> gAsked;
const char* const kNames[STADIUMLIGHTS_TEX_COUNT] = {"lensflare1", "lightsmear1", "lightsmear2"};

KitTexture* MakeTexture(const TextureSpec& s) {
  KitRaster* r = Kit_RasterCreate(256, 256, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888);
  u8* p = Kit_RasterLock(r, 0, KIT_LOCK_WRITE);
  for (i32 v = 0; v < 256; ++v)
    for (i32 u = 0; u < 256; ++u) {
      const bool in = u >= s.u0 && u < s.u1 && v >= s.v0 && v < s.v1;
      u8* t = p + (v * 256 + u) * 4;
      t[0] = t[1] = t[2] = in ? s.level : 0;
      t[3] = in ? 0x80 : 0;
    }
  Kit_RasterUnlock(r);
  return Kit_TextureCreate(r);
}

// Takes the place of the kit's texture reader. The name is recorded before the lookup, so gAsked
// also counts requests that end in null, either because gMissing is set or because the name is
// unknown.
KitTexture* ReadByName(const char* name, const char*) {
  gAsked.push_back(name);
  for (int i = 0; i < STADIUMLIGHTS_TEX_COUNT; ++i)
    if (std::string(name) == kNames[i]) return gMissing[i] ? nullptr : MakeTexture(gSpecs[i]);
  return nullptr;
}

// Light-file points (feet, z up) from a point in the scene layer's units.
struct Feet {
  f32 p[3];
};
// Inverse of the conversion the light array applies, which maps feet (x, y, z) to kit (x, z, -y)
// times 30.48. The feet point (10, 20, 30) belongs to kit (304.8, 914.4, -609.6).
Feet FromKit(f32 x, f32 y, f32 z) { return Feet{{x / 30.48f, -z / 30.48f, y / 30.48f}}; }
// The kit point that the camera (at the origin, looking along +z) shows at
// pixel (px, py), at depth z.
Feet AtPixel(f32 px, f32 py, f32 z) {
  // Undoes the perspective projection. The signs are negative because kit x grows to the left on
  // screen and kit y grows upwards: a pixel 160 right of the centre at depth 19000 gives x = -160
  // / 320 * 0.5 * 19000 = -4750.
  return FromKit(-(px - kCentreX) / 320.0f * kWindowX * z, -(py - kCentreY) / 224.0f * kWindowY * z, z);
}
// The point at `degrees` off the view axis (to the right on screen).
Feet OffAxis(f32 degrees, f32 distance) {
  const f32 a = degrees * kPi / 180.0f;
  return FromKit(-std::sin(a) * distance, 0.0f, std::cos(a) * distance);
}

// Bounding box of matching pixels with inclusive corners, hence the + 1 in the sizes. The corners
// start inverted so the first pixel replaces all four; while count is 0 they mean nothing, and
// both sizes report 0.
struct Box {
  i32 x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  i32 count = 0;
  i32 Width() const { return count ? x1 - x0 + 1 : 0; }
  i32 Height() const { return count ? y1 - y0 + 1 : 0; }
};

// Sets up a 640 x 448 camera at the origin, generated textures and night conditions. A test adds
// lights, calls Begin, then Draw, and reads the picture back. Settings, light counts and the
// texture callback are shared with other code, so they are saved here and put back afterwards.
class StadiumLightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gs_Reset();
    Kit_RenderStateSetFn(nullptr);
    Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, 0);
    BuildTextureUploadChains();
    raster_ = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_CAMERA);
    zraster_ = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_ZBUFFER);
    camera_ = Kit_CameraCreate();
    frame_ = Kit_FrameCreate();
    Kit_CameraSetFrame(camera_, frame_);
    Kit_CameraSetRaster(camera_, raster_);
    Kit_CameraSetZRaster(camera_, zraster_);
    Kit_CameraSetViewWindow(camera_, kWindowX, kWindowY);
    Kit_CameraSetNearClip(camera_, 10.0f);
    Kit_CameraSetFarClip(camera_, 200000.0f);
    for (int i = 0; i < STADIUMLIGHTS_TEX_COUNT; ++i) {
      // By default each texture is grey over its whole area, so a sprite's full rectangle shows up
      // in Lit.
      gSpecs[i] = TextureSpec{0, 0, 256, 256, 32};
      gMissing[i] = false;
    }
    gAsked.clear();
    previousRead_ = Kit_TextureGetReadCallback();
    Kit_TextureSetReadCallback(ReadByName);
    // A nonzero word stands for a night game here; ADayGameDrawsNothing sets it to 0 and sees the
    // pass send nothing.
    settings_.word[GAMESETTINGS_WORD_CONDITIONS] = 1;
    previousSettings_ = gGame.settings;
    gGame.settings = &settings_;
    ResourceManager* r = Main_GetResources();
    // The resource manager is shared, so its counts are kept for TearDown and then zeroed.
    // Otherwise lists left by another test could be taken for this test's lights.
    std::memcpy(savedCounts_, r->lightCounts, sizeof savedCounts_);
    for (i32& c : r->lightCounts) c = 0;
  }
  void TearDown() override {
    // Many tests end with the camera still begun, while the looping ones have already ended it.
    // The check covers both, and the update is closed before the camera and its rasters are
    // destroyed.
    if (Kit_CameraGetCurrent()) Kit_CameraEndUpdate(camera_);
    StadiumLights_Release();
    std::memcpy(Main_GetResources()->lightCounts, savedCounts_, sizeof savedCounts_);
    gGame.settings = previousSettings_;
    Kit_TextureSetReadCallback(previousRead_);
    Kit_ImageSetPath("");
    Kit_CameraDestroy(camera_);
    Kit_FrameDestroy(frame_);
    Kit_RasterDestroy(zraster_);
    Kit_RasterDestroy(raster_);
  }

  // Lights of one type, then the textures read and the camera begun on a
  // black picture with an empty depth buffer.
  void Lights(u32 type, const std::vector<Feet>& points) {
    // Packs the points end to end, three floats each, so that the buffer can be passed as an array
    // of float triples.
    std::vector<f32> flat;
    for (const Feet& f : points) flat.insert(flat.end(), f.p, f.p + 3);
    StadiumLights_AddGroup(type, static_cast<i32>(points.size()), reinterpret_cast<const f32(*)[3]>(flat.data()));
  }
  void Begin() {
    // Loading comes before the camera begins, and the callback builds the textures at this moment
    // from gSpecs and gMissing.
    StadiumLights_LoadTextures();
    ASSERT_EQ(Kit_CameraBeginUpdate(camera_), 1);
    const u8 black[4] = {0, 0, 0, 0};
    Kit_CameraClear(camera_, black, 3);
  }
  // The pass, then the packets played.
  void Draw() {
    StadiumLights_DrawFlares(nullptr);
    // The pass only queues packets. Without the flush, the pixels and the primitive count read
    // afterwards would not include it.
    Kit_DmaFlush();
  }
  u32 FrameBlocks() const { return static_cast<u32>(Kit_RasterGetVramAddress(raster_) / GS_BLOCK_WORDS); }
  // The buffer width is given in units of 64 pixels, here 10. The mask drops the alpha byte so
  // that only colour decides whether a pixel is lit.
  u32 Pixel(i32 x, i32 y) const { return Gs_ReadPixel(FrameBlocks(), kW / 64, GS_PSMCT32, x, y) & 0xFFFFFF; }
  // Pixels whose colour is not black (in a rectangle of the picture).
  Box Lit(i32 x0 = 0, i32 y0 = 0, i32 x1 = kW, i32 y1 = kH) const {
    Box b;
    for (i32 y = y0; y < y1; ++y)
      for (i32 x = x0; x < x1; ++x)
        if (Pixel(x, y)) {
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
          b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
          ++b.count;
        }
    return b;
  }
  // Nearer geometry (a player) in the depth buffer over a rectangle.
  void Occlude(i32 x, i32 y, i32 w, i32 h) {
    // Larger depth values are nearer and the cleared buffer holds 0, so 0xF0000000 stands in front
    // of the lights drawn in these tests.
    std::vector<u32> depth(static_cast<size_t>(w) * h, 0xF0000000u);
    // The queued clear must be played first, or it would wipe the rectangle written directly into
    // video memory below.
    Kit_DmaFlush();
    Gs_WriteImage(static_cast<u32>(Kit_RasterGetVramAddress(zraster_) / GS_BLOCK_WORDS), kW / 64, GS_PSMZ32, x, y, w,
                  h, depth.data());
  }

  KitRaster* raster_ = nullptr;
  KitRaster* zraster_ = nullptr;
  KitCamera* camera_ = nullptr;
  KitFrame* frame_ = nullptr;
  GameSettings settings_{};
  GameSettings* previousSettings_ = nullptr;
  KitTextureReadFn previousRead_ = nullptr;
  i32 savedCounts_[RESOURCE_LIGHT_LISTS] = {};
};

// ---------------------------------------------------------------------------
// The light array and the textures
// ---------------------------------------------------------------------------

TEST_F(StadiumLightsTest, BuildTakesTheThreeListsAsTypesInKitUnits) {
  ResourceManager* r = Main_GetResources();
  r->lightCounts[0] = 2;
  r->lightCounts[1] = 1;
  r->lightCounts[2] = 1;
  const f32 p0[3] = {10.0f, 20.0f, 30.0f};
  std::memcpy(r->lightPositions[0][0], p0, sizeof p0);
  std::memcpy(r->lightPositions[2][0], p0, sizeof p0);
  Lights(1, {FromKit(1, 2, 3)});  // emptied by the build
  StadiumLights_Build();
  i32 n = 0;
  const StadiumLight* l = StadiumLights_GetArray(&n);
  ASSERT_EQ(n, 4);
  // A light's type is its list's index plus one: two lights from list 0, then one each from lists
  // 1 and 2, in list order. The light added before the build is gone, since the count is exactly
  // four.
  const u32 types[4] = {1, 1, 2, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l[i].type, types[i]) << i;
  // Feet with z up become kit units with y up: 10 * 30.48 = 304.8, the height 30 * 30.48 = 914.4
  // moves to y, and 20 turns into -609.6 on z.
  EXPECT_FLOAT_EQ(l[0].position[0], 304.8f);
  EXPECT_FLOAT_EQ(l[0].position[1], 914.4f);
  EXPECT_FLOAT_EQ(l[0].position[2], -609.6f);
  EXPECT_FLOAT_EQ(l[3].position[1], 914.4f);
}

TEST_F(StadiumLightsTest, TheArrayGrowsPastItsReserveToAllThreeFullLists) {
  ResourceManager* r = Main_GetResources();
  for (i32 g = 0; g < RESOURCE_LIGHT_LISTS; ++g) {
    // Each x value encodes its list and slot. The last light, index 383, comes from list 2, slot
    // 127, and so must read 2127 ft before the unit conversion.
    r->lightCounts[g] = RESOURCE_LIGHTS_PER_LIST;
    for (i32 i = 0; i < RESOURCE_LIGHTS_PER_LIST; ++i) r->lightPositions[g][i][0] = static_cast<f32>(g * 1000 + i);
  }
  StadiumLights_Build();
  i32 n = 0;
  const StadiumLight* l = StadiumLights_GetArray(&n);
  ASSERT_EQ(n, STADIUMLIGHTS_MAX);
  EXPECT_GT(n, STADIUMLIGHTS_RESERVED);
  EXPECT_EQ(l[383].type, 3u);
  EXPECT_FLOAT_EQ(l[383].position[0], 30.48f * 2127.0f);
  Lights(1, {FromKit(1, 2, 3)});
  StadiumLights_GetArray(&n);
  EXPECT_EQ(n, STADIUMLIGHTS_MAX) << "nothing past the limit";
}

TEST_F(StadiumLightsTest, TexturesAreReadOnceFromTheCommonFolderAndReadAgainAfterTheRelease) {
  EXPECT_EQ(StadiumLights_Init(), 1);
  EXPECT_STREQ(Kit_ImageGetPath(), "host0:../../common\\");
  EXPECT_EQ(gAsked, (std::vector<std::string>{"lensflare1", "lightsmear1", "lightsmear2"}));
  for (int t = 0; t < STADIUMLIGHTS_TEX_COUNT; ++t) EXPECT_NE(StadiumLights_GetTexture(t), nullptr) << t;
  KitTexture* flare = StadiumLights_GetTexture(STADIUMLIGHTS_TEX_FLARE);
  StadiumLights_Init();
  EXPECT_EQ(gAsked.size(), 3u) << "not read again while set";
  EXPECT_EQ(StadiumLights_GetTexture(STADIUMLIGHTS_TEX_FLARE), flare);
  StadiumLights_Release();
  for (int t = 0; t < STADIUMLIGHTS_TEX_COUNT; ++t) EXPECT_EQ(StadiumLights_GetTexture(t), nullptr) << t;
  // Starting from -1 shows that the call writes the count. The release empties the light array as
  // well as the textures, which is why looping tests add their lights again after it.
  i32 n = -1;
  StadiumLights_GetArray(&n);
  EXPECT_EQ(n, 0);
  StadiumLights_Init();
  EXPECT_EQ(gAsked.size(), 6u) << "the next set-up reads them again";
}

TEST_F(StadiumLightsTest, TheTextureRegisterMakesTheRasterResident) {
  StadiumLights_LoadTextures();
  KitTexture* t = StadiumLights_GetTexture(STADIUMLIGHTS_TEX_SMEAR);
  // Drops the record of what is in video memory, so the residency seen below can only come from
  // the register call.
  Kit_TexCacheForgetResidency();
  const u64 tex0 = StadiumLights_GetTextureRegister(t);
  EXPECT_EQ(Kit_TexCacheIsResident(Kit_TextureGetRaster(t)), 1);
  // The low 14 bits of TEX0 hold the texture's base address in blocks, so the word address is
  // divided by the block size before comparing.
  EXPECT_EQ(tex0 & 0x3FFF, static_cast<u64>(Kit_RasterGetVramAddress(Kit_TextureGetRaster(t)) / GS_BLOCK_WORDS));
  EXPECT_EQ(StadiumLights_GetTextureRegister(nullptr), 0u);
}

// ---------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------

TEST_F(StadiumLightsTest, ADayGameDrawsNothing) {
  Lights(1, {AtPixel(320, 224, 19000)});
  Lights(3, {AtPixel(320, 224, 19000)});
  settings_.word[GAMESETTINGS_WORD_CONDITIONS] = 0;
  Begin();
  // Comparing primitive counts shows that nothing is sent by day, which a black picture alone
  // would not prove.
  const u64 before = Gs_GetStats()->primitives;
  Draw();
  EXPECT_EQ(Gs_GetStats()->primitives, before);
  EXPECT_EQ(Lit().count, 0);
  settings_.word[GAMESETTINGS_WORD_CONDITIONS] = 1;
  Draw();
  EXPECT_GT(Lit().count, 0) << "the same lights by night";
}

TEST_F(StadiumLightsTest, SmearSizesFollowTheDistance) {
  struct Case {
    u32 type;
    f32 distance;
    f32 width, height;  // pixels
  };
  // (19000 / d) ^ 0.8 clamped to 1..5: half-sizes 50 x 100 (type 1) or
  // 15 x 15 (type 2) times that, the rectangle 0.43 of the doubled half
  // height tall (from 0.26 to 0.69 of it).
  const Case cases[] = {
      {1, 19000.0f, 100.0f, 86.0f}, {2, 19000.0f, 30.0f, 12.9f}, {2, 38000.0f, 30.0f, 12.9f},
      {2, 1900.0f, 150.0f, 64.5f},  {2, 950.0f, 150.0f, 64.5f},  {2, 3800.0f, 108.72f, 46.75f},
      {1, 1900.0f, 500.0f, -1.0f},  // taller than the picture above the light
  };
  for (const Case& c : cases) {
    // Lights accumulate across AddGroup calls, so the array is emptied before each case. This
    // drops the textures too, and Begin reads them again.
    StadiumLights_Release();
    Lights(c.type, {AtPixel(320, 224, c.distance)});
    Begin();
    Draw();
    const Box b = Lit();
    EXPECT_NEAR(b.Width(), c.width, 1.01f) << c.type << " at " << c.distance;
    if (c.height > 0) {
      EXPECT_NEAR(b.Height(), c.height, 1.01f) << c.type << " at " << c.distance;
    }
    Kit_CameraEndUpdate(camera_);
  }
}

TEST_F(StadiumLightsTest, FlareAlphaFadesWithTheAngleToTheViewAxis) {
  // Only atlas region 0 (element 0, centred on the light) shows; grey 32
  // modulated by white gives 63, added at alpha / 128.
  gSpecs[STADIUMLIGHTS_TEX_FLARE] = TextureSpec{128, 128, 256, 256, 32};
  struct Case {
    f32 degrees;
    i32 alpha;  // -1: no flare at all
  };
  const Case cases[] = {{0.0f, 128}, {11.5f, 64}, {23.0f, 0}, {24.0f, -1}};
  for (const Case& c : cases) {
    StadiumLights_Release();
    const Feet p = OffAxis(c.degrees, 19000.0f);
    Lights(3, {p});
    Begin();
    const u64 before = Gs_GetStats()->primitives;
    // Reading the counter also clears it, so this call discards earlier sprites and the next one
    // reports this draw alone.
    StadiumLights_TakeFlareSprites();
    Draw();
    // The host's count: the chain's twelve sprites when they carry alpha.
    EXPECT_EQ(StadiumLights_TakeFlareSprites(), c.alpha > 0 ? 12 : 0) << c.degrees;
    EXPECT_EQ(StadiumLights_TakeFlareSprites(), 0) << "taken";
    // Projects the light back to its pixel column: at 11.5 degrees the tangent is about 0.2035,
    // which puts it 130 pixels right of the centre, near column 449.
    const f32 px = kCentreX + 320.0f * std::tan(c.degrees * kPi / 180.0f) / kWindowX;
    if (c.alpha < 0) {
      EXPECT_EQ(Gs_GetStats()->primitives, before) << c.degrees;
    } else {
      // Twelve probes and their sprites were sent in any case.
      EXPECT_EQ(Gs_GetStats()->primitives - before, 12u * 4u) << c.degrees;
      const u32 got = Pixel(static_cast<i32>(px), 224) & 0xFF;
      if (c.alpha == 0) {
        EXPECT_EQ(got, 0u) << c.degrees;
      } else {
        // The glow adds 63 scaled by alpha / 128, so alpha 64 gives 63 * 64 >> 7 = 31. One level
        // of rounding is allowed.
        EXPECT_NEAR(static_cast<i32>(got), (63 * c.alpha) >> 7, 1) << c.degrees;
      }
    }
    Kit_CameraEndUpdate(camera_);
  }
}

TEST_F(StadiumLightsTest, TheHostCountsFlareSpritesOnlyForProbePointsInsideTheGate) {
  // Both in the cone (about 21 degrees above the axis and 1 below), the
  // first 20 pixels above the picture: inside the margin, outside the gate.
  Lights(3, {AtPixel(320, -20, 19000.0f), AtPixel(320, 240, 19000.0f)});
  Begin();
  StadiumLights_TakeFlareSprites();
  Draw();
  // One chain of twelve and not two: the light above the picture is within the angle but its probe
  // point fails the gate, so its sprites are not counted.
  EXPECT_EQ(StadiumLights_TakeFlareSprites(), 12);
}

TEST_F(StadiumLightsTest, ChainElementsNineAndElevenLieBeyondTheCentre) {
  // A light up and left of the centre; region 5 shows element 9 only,
  // region 6 elements 2, 7 and 11.
  const f32 lx = 170.0f, ly = 124.0f;
  struct Case {
    TextureSpec atlas;
    f32 centreX, centreY;  // of the farthest element
    f32 size;
  };
  // Adding the 0.53125 back gives the picture's true centre, (320, 224), the point the chain is
  // laid out through.
  const f32 cx = kCentreX + 0.53125f, cy = kCentreY + 0.53125f;
  // An element sits at a fixed fraction of the way from the light to the centre, and a fraction
  // above 1 passes it. Element 9 lands at 170 + 150 * 1.10 = 335 across and 124 + 100 * 1.10 = 234
  // down; its 90-pixel square therefore ends at 380 and 279.
  const Case cases[] = {
      {{128, 0, 256, 128, 32}, lx + (cx - lx) * 1.10f, ly + (cy - ly) * 1.10f, 90.0f},
      {{0, 192, 64, 256, 32}, lx + (cx - lx) * 1.15f, ly + (cy - ly) * 1.15f, 50.0f},
  };
  for (const Case& c : cases) {
    StadiumLights_Release();
    gSpecs[STADIUMLIGHTS_TEX_FLARE] = c.atlas;
    Lights(3, {AtPixel(lx, ly, 19000.0f)});
    Begin();
    Draw();
    const Box b = Lit();
    ASSERT_GT(b.count, 0);
    // The lit area's far corner is the element's, past the centre.
    EXPECT_NEAR(b.x1 + 1, c.centreX + c.size / 2, 1.5f);
    // The corner is the last lit pixel, so one is added to get the edge. The nearer elements of
    // region 6 do not disturb this, as only the farthest corner is compared.
    EXPECT_NEAR(b.y1 + 1, c.centreY + c.size / 2, 1.5f);
    EXPECT_GT(c.centreX, cx);
    EXPECT_GT(c.centreY, cy);
    EXPECT_GT(Lit(static_cast<i32>(cx) + 1, static_cast<i32>(cy) + 1).count, 0) << "pixels beyond the centre";
    Kit_CameraEndUpdate(camera_);
  }
}

TEST_F(StadiumLightsTest, ALightBehindAPlayerShowsNoSpriteWhileItsNeighbourShows) {
  Lights(1, {AtPixel(200, 224, 19000.0f), AtPixel(440, 224, 19000.0f)});
  Begin();
  // The player covers the first light's pixel, not its whole smear.
  Occlude(180, 200, 40, 50);
  Draw();
  // The smear would span columns 150 to 249, while the player covers only 180 to 219. An ordinary
  // depth test per pixel would leave the sides lit; the probe at the light's own pixel hides the
  // whole sprite.
  EXPECT_EQ(Lit(140, 150, 260, 300).count, 0) << "hidden: no smear, not even beyond the player";
  const Box second = Lit(380, 150, 500, 300);
  EXPECT_EQ(second.Width(), 100);
  EXPECT_NEAR(second.Height(), 86, 1);
}

TEST_F(StadiumLightsTest, AMissingTextureSkipsItsSpritesOnly) {
  // Must be set before Begin, because that is when the callback is asked for the texture.
  gMissing[STADIUMLIGHTS_TEX_SMEAR] = true;
  gSpecs[STADIUMLIGHTS_TEX_FLARE] = TextureSpec{128, 128, 256, 256, 32};
  Lights(1, {AtPixel(320, 100, 19000.0f)});
  Lights(3, {AtPixel(320, 224, 19000.0f)});
  Begin();
  ASSERT_EQ(StadiumLights_GetTexture(STADIUMLIGHTS_TEX_SMEAR), nullptr);
  const u64 before = Gs_GetStats()->primitives;
  Draw();
  // Each of the twelve chain elements costs four primitives. The type 1 light adds none, so
  // neither a probe nor a sprite is sent for it.
  EXPECT_EQ(Gs_GetStats()->primitives - before, 12u * 4u) << "the flare chain only";
  EXPECT_EQ(Lit(0, 0, kW, 60).count, 0);
  EXPECT_GT(Pixel(320, 224), 0u);
}

TEST_F(StadiumLightsTest, LightsBehindOrFarOffTheScreenAreSkipped) {
  // In order: behind the camera, in front but only 40 units away although the near clip is 10, 60
  // pixels left of the picture, and 52 pixels below its last row.
  Lights(1, {FromKit(0, 0, -19000), FromKit(0, 0, 40), AtPixel(-60, 224, 19000), AtPixel(320, 500, 19000)});
  Begin();
  const u64 before = Gs_GetStats()->primitives;
  Draw();
  EXPECT_EQ(Gs_GetStats()->primitives, before);
}

// ---------------------------------------------------------------------------
// The packets
// ---------------------------------------------------------------------------

TEST_F(StadiumLightsTest, TheProbeSquareIsTenByTenPixelsInTheProbeFrame) {
  Begin();
  const u32 probe = PushBuf_GetLightProbeFrame();
  // The probe frame is numbered in pages and shares its video memory with the texture
  // decompression area, so its contents do not outlast a later decompression.
  EXPECT_EQ(probe * GS_PAGE_WORDS, Kvq_GetDecompressBase());
  Kit_DmaFlush();
  // The marker has its top bit clear and is put in each pixel, so whatever differs from it was
  // written by the probe. Gs_WriteImage takes blocks, hence 32 per page.
  std::vector<u16> marker(static_cast<size_t>(kW) * kH, 0x1234);
  Gs_WriteImage(probe * 32, 10, GS_PSMCT16S, 0, 0, kW, kH, marker.data());
  // Counts the pixels that no longer hold the marker and bounds them. The sum adds up bit 15, the
  // single alpha bit of the 16-bit format.
  auto scan = [&](i32* set, Box* written) {
    *set = 0;
    *written = Box{};
    for (i32 y = 0; y < kH; ++y)
      for (i32 x = 0; x < kW; ++x) {
        const u32 v = Gs_ReadPixel(probe * 32, 10, GS_PSMCT16S, x, y);
        if (v == 0x1234) continue;
        *set += (v >> 15) & 1;
        written->x0 = std::min(written->x0, x), written->x1 = std::max(written->x1, x);
        written->y0 = std::min(written->y0, y), written->y1 = std::max(written->y1, y);
        ++written->count;
      }
  };
  struct Case {
    i32 x, y;
    bool hidden;
  };
  for (const Case c : {Case{100, 80, false}, Case{400, 300, true}}) {
    if (c.hidden) Occlude(c.x - 20, c.y - 20, 40, 40);
    // Coordinates are in sixteenths of a pixel with the picture's corner at (1728, 1824), and 16 *
    // 1728 is 0x6C00. The depth lies between the cleared 0 and the occluder's 0xF0000000, so only
    // the second square is hidden.
    PushBuf_DrawLightProbe(static_cast<u32>(16 * c.x + 0x6C00), static_cast<u32>(16 * c.y + 0x7200), 0x10000000u);
    Kit_DmaFlush();
    i32 set = 0;
    Box w;
    scan(&set, &w);
    // All 100 pixels are written in both cases, visible or not; only the alpha bit tells them
    // apart. A hidden probe thereby also overwrites old visibility.
    EXPECT_EQ(w.count, 100) << c.x;
    EXPECT_EQ(w.Width(), 10);
    EXPECT_EQ(w.Height(), 10);
    EXPECT_EQ(w.x0, c.x - 5);
    EXPECT_EQ(w.y0, c.y - 5);
    EXPECT_EQ(set, c.hidden ? 0 : 100) << "visibility in the alpha bits";
    // Puts the marker back so that the next scan does not count this square again.
    Gs_WriteImage(probe * 32, 10, GS_PSMCT16S, 0, 0, kW, kH, marker.data());
  }
  // The scene's depth buffer is never written by the probe.
  EXPECT_EQ(Gs_ReadPixel(static_cast<u32>(Kit_RasterGetVramAddress(zraster_) / GS_BLOCK_WORDS), 10, GS_PSMZ32, 100, 80),
            0u);
}

TEST_F(StadiumLightsTest, AProbeOutsideTheScreenGateDrawsNoGlow) {
  StadiumLights_LoadTextures();
  const u64 tex0 = StadiumLights_GetTextureRegister(StadiumLights_GetTexture(STADIUMLIGHTS_TEX_SMEAR));
  Begin();
  struct Case {
    u32 x, y;
    bool drawn;
  };
  // The gate is inclusive and not symmetric. It runs from two pixels inside the left and top
  // edges, 0x6C00 + 0x20 and 0x7200 + 0x20, to three pixels inside the right and bottom ones. Each
  // pair steps one sixteenth of a pixel across a limit.
  const Case cases[] = {
      {0x6C1F, 0x8000, false}, {0x6C20, 0x8000, true}, {0x93D0, 0x8000, true}, {0x93D1, 0x8000, false},
      {0x8000, 0x721F, false}, {0x8000, 0x7220, true}, {0x8000, 0x8DD0, true}, {0x8000, 0x8DD1, false},
  };
  for (const Case& c : cases) {
    PushBuf_DrawLightProbe(c.x, c.y, 0xFFFFFF00u);
    Kit_DmaFlush();
    // Taken after the probe has been flushed, so that only the glow's own two primitives are
    // counted.
    const u64 before = Gs_GetStats()->primitives;
    PushBuf_DrawLightGlow(c.x, c.y, 0x7C00, 0x7C00, 0x8400, 0x8400, 0, 0, 255, 255, 128, tex0);
    Kit_DmaFlush();
    EXPECT_EQ(Gs_GetStats()->primitives - before, c.drawn ? 2u : 0u) << std::hex << c.x << " " << c.y;
  }
}

TEST_F(StadiumLightsTest, TheGlowGivesTheScenesRegistersBack) {
  StadiumLights_LoadTextures();
  const u64 tex0 = StadiumLights_GetTextureRegister(StadiumLights_GetTexture(STADIUMLIGHTS_TEX_SMEAR));
  Begin();
  // A copy, not a pointer, so that the comparison uses the values from before the two packets were
  // built.
  const KitGsShadows g = *Kit_GetGsShadows();
  PushBuf_DrawLightProbe(0x8000, 0x8000, 0xFFFFFF00u);
  PushBuf_DrawLightGlow(0x8000, 0x8000, 0x7C00, 0x7C00, 0x8400, 0x8400, 0, 0, 255, 255, 100, tex0);
  Kit_DmaFlush();
  // Bit 32 of ZBUF masks depth writes. It is expected clear whatever the shadow held, so after a
  // glow the depth buffer can be written again.
  EXPECT_EQ(Gs_ReadRegister(GS_ZBUF_1), g.zbuf1 & ~(1ull << 32));
  EXPECT_EQ(Gs_ReadRegister(GS_ALPHA_1), g.alpha1);
  EXPECT_EQ(Gs_ReadRegister(GS_TEST_1), g.test1);
  EXPECT_EQ(Gs_ReadRegister(GS_TEX1_1), g.tex1_1);
  EXPECT_EQ(Gs_ReadRegister(GS_TEXA), 0x80 | 0x80ull << 32);
  // The glow drew additively over its 128 x 128 pixels.
  const Box b = Lit();
  // From 0x7C00 to 0x8400 is 0x800 sixteenths, which makes 128 pixels.
  EXPECT_EQ(b.Width(), 128);
  EXPECT_EQ(b.Height(), 128);
  EXPECT_NEAR(static_cast<i32>(Pixel(2048 - 1728, 2048 - 1824) & 0xFF), (63 * 100) >> 7, 1);
}

// ---------------------------------------------------------------------------
// The sample ballparks' light files
// ---------------------------------------------------------------------------

TEST(StadiumLightFiles, EachSampleBallparkHasTowersOutsideItsField) {
  for (const char* park : {"riverside", "harbor"}) {
    ParkSpec spec;
    std::string error;
    ASSERT_TRUE(ParkBuild_ReadFile(std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/" + park + ".park", &spec, &error))
        << error;
    std::ifstream f(std::string(VARDLE_SOURCE_DIR) + "/data/assets/stadiums/" + park + ".txt");
    std::stringstream text;
    text << f.rdbuf();
    const std::string t = text.str();
    // A zeroed manager for each park keeps the shared one untouched and starts the parser with
    // empty lists. It is deleted at the end of the pass through the loop.
    auto* r = new ResourceManager{};
    Resource_ParseLightPositions(r, t.data(), static_cast<u32>(t.size()));
    const f32 deepest = *std::max_element(spec.fences, spec.fences + 8);
    const f32 behindStands = spec.foulWallOffset + spec.standsDepth;
    for (int g = 0; g < RESOURCE_LIGHT_LISTS; ++g) {
      EXPECT_GT(r->lightCounts[g], 0) << park << " group " << g + 1;
      for (int i = 0; i < r->lightCounts[g]; ++i) {
        const f32* p = r->lightPositions[g][i];
        // Behind the stands along a foul line, or beyond the deepest fence.
        const bool outside = p[0] < -behindStands || p[1] < -behindStands || std::hypot(p[0], p[1]) > deepest;
        EXPECT_TRUE(outside) << park << " group " << g + 1 << " light " << i;
        EXPECT_GT(p[2], spec.standsHeight) << park << " above the stands";
      }
    }
    // Every flare source tops a tower (or the scoreboard's bank): lamps
    // stand within 20 ft of it, all lower.
    for (int i = 0; i < r->lightCounts[2]; ++i) {
      const f32* f = r->lightPositions[2][i];
      int below = 0;
      for (int g = 0; g < 2; ++g)
        for (int k = 0; k < r->lightCounts[g]; ++k) {
          const f32* l = r->lightPositions[g][k];
          // Only the horizontal distance decides which lamps belong to a flare source; the height
          // is then checked separately. Lists 0 and 1 hold the lamps and list 2 the flare sources.
          if (std::hypot(l[0] - f[0], l[1] - f[1]) >= 20.0f) continue;
          EXPECT_LT(l[2], f[2]) << park << ": flare source " << i << " on its tower's top";
          ++below;
        }
      // Without this count a flare source with no lamp near it would pass, as the height check
      // would never run.
      EXPECT_GT(below, 0) << park << ": flare source " << i << " on a tower";
    }
    delete r;
  }
}

}  // namespace
