// Submitting draw lists: the output transform, the record a walk leaves,
// the movie pass on the software device (placement, blending, hairlines,
// batches), the output cache across skipped frames, and the golden frames of
// the draw fixture entered through the host layer. (Named to run after the
// symbol tests, which need a process where no movie was bound yet.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/mem.h"
#include "core/skeleton.h"
#include "frontend/dmv_host.h"
#include "frontend/drawlist.h"
#include "frontend/flash_shapes.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "resource/resource.h"
#include "movie_pictures.h"
#include "screen_host.h"

namespace {

// Allocations counted while a test asks (this test program's operator new
// is the one below).
bool gCounting = false;
i32 gAllocations = 0;

void* Allocate(size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// The standard library's temporary buffers use the nothrow forms; they
// must come from the same heap the delete below frees into.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (gCounting) ++gAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr f32 kOne[4] = {1, 1, 1, 1};
constexpr f32 kZero[4] = {0, 0, 0, 0};

FlashMatrix Identity() {
  FlashMatrix m;
  Flash_MatrixIdentity(&m);
  return m;
}

FlashMatrix Moved(f32 dx, f32 dy) {
  FlashMatrix m = Identity();
  Flash_MatrixTranslate(&m, dx, dy);
  return m;
}

TEST(DrawOutput, PositionsColoursAndTheDeviceRange) {
  const struct {
    FlashMatrix m;
    f32 mul, add;
    i32 offsetY;
    f32 px, py;
    u32 color;
    i32 x, y;  // 12.4
    u32 out;
  } cases[] = {
      // Identity on a 448-line raster: movie line 16 is raster line 0.
      {Identity(), 1, 0, -256, 10, 20, 0x80C86432u, 160, 64, 0x80C86432u},
      // Scale 2 and a half-pixel move; multiply 0.5 and add 64 per channel.
      {{{2, 0, 0, 0, 2, 0, 5.5f, 0, 1}}, 0.5f, 0.25f, 0, 10, 20, 0xFFC86400u, 408, 640, 0xBFA47240u},
      // Far off to the left: x stops at the device's edge; the add saturates.
      {Moved(-5000, 0), 1, 1, 0, 0, 0, 0x00000000u, 320 * 16 - 2048 * 16, 0, 0xFFFFFFFFu},
      // A negative multiply gives 0.
      {Identity(), -1, 0, 0, 1, 1, 0xFFFFFFFFu, 16, 16, 0x00000000u},
  };
  for (const auto& c : cases) {
    const f32 mul[4] = {c.mul, c.mul, c.mul, c.mul}, add[4] = {c.add, c.add, c.add, c.add};
    DrawOutputTransform t;
    DrawOutput_Make(&t, c.m, mul, add);
    t.offsetY = c.offsetY;
    DrawVertex v{static_cast<i16>(c.px * 32), static_cast<i16>(c.py * 32), 16384, 32768, c.color, 1};
    DrawOutputVertex o;
    DrawOutput_Transform(&o, v, t);
    EXPECT_EQ(o.x, c.x) << c.px;
    EXPECT_EQ(o.y, c.y) << c.py;
    EXPECT_EQ(o.color, c.out) << std::hex << c.color;
    EXPECT_FLOAT_EQ(o.u, 0.5f);
    EXPECT_FLOAT_EQ(o.v, 1.0f);
  }
}

// A 640 x 448 camera on the device, the movie pass drawn into it.
constexpr const char* kBackgroundMovie = "movie ATTRACT\nroot\n  frame\n    background 20 40 90\nend\n";
constexpr const char* kLoopingMovie =
    "movie ATTRACT\n"
    "texture bmp0_bar 16 4 8888\n  fill 240 200 40 255\n"
    "bitmap Bar bmp0_bar\n"
    "clip Spinner\n  frame\n    place 1 Bar at=280,400\n  frame\n    move 1 at=300,400\n"
    "  frame\n    move 1 at=320,400\nend\n"
    "root\n  frame\n    background 20 40 90\n    place 1 Spinner name=Loading_Floop\nend\n";

class DrawPassTest : public ::testing::Test {
 protected:
  static constexpr i32 kW = 640, kH = 448;
  // The movies are compiled before the suite makes any object of the kit
  // (the compiler registers the kit's texture plugin).
  static void SetUpTestSuite() {
    for (auto [source, out] : {std::pair{kBackgroundMovie, &sBackground}, std::pair{kLoopingMovie, &sLooping}}) {
      MovieBuildOutput built;
      std::string error;
      ASSERT_TRUE(MovieTest_Compile(source, &built, &error)) << error;
      *out = built.data;
    }
    std::string error;
    ASSERT_TRUE(MovieBuild_Compile(MovieTest_SourceDir() + "draw.movie.txt", MovieBuild_HostReader(), &sDraw, &error))
        << error;
  }
  static void Request(TestHost* host, const std::vector<u8>& data) {
    host->data = data;
    host->Request("");
  }
  static inline std::vector<u8> sBackground, sLooping;
  static inline MovieBuildOutput sDraw;  // the draw fixture with its dictionary

  void SetUp() override {
    Gs_Reset();
    Kit_RenderStateSetFn(nullptr);
    raster_ = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_CAMERA);
    zraster_ = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_ZBUFFER);
    camera_ = Kit_CameraCreate();
    frame_ = Kit_FrameCreate();
    Kit_CameraSetFrame(camera_, frame_);
    Kit_CameraSetRaster(camera_, raster_);
    Kit_CameraSetZRaster(camera_, zraster_);
    DrawPools_Init();
    for (FlashDrawList& l : lists_) DrawList_Clear(&l);
  }
  void TearDown() override {
    if (slot_) {
      Screen_Shutdown();
      *slot_ = savedSlot_;
    }
    if (dict_) Kit_TexDictDestroy(dict_);
    if (previousPool_) Mem_SetCurrentPool(previousPool_);
    DrawRecord_Clear();
    Kit_CameraDestroy(camera_);
    Kit_FrameDestroy(frame_);
    Kit_RasterDestroy(zraster_);
    Kit_RasterDestroy(raster_);
  }
  void Rect(FlashDrawList* list, f32 x, f32 y, f32 w, f32 h, u32 color) {
    Poly_Begin();
    Poly_SetColor(color);
    ASSERT_TRUE(Poly_AddRect(x, y, w, h, list));
  }
  // Plays the record on a black picture.
  void Play() {
    const u8 black[4] = {0, 0, 0, 0};
    ASSERT_EQ(Kit_CameraBeginUpdate(camera_), 1);
    Kit_CameraClear(camera_, black, 3);
    DrawPass_Begin();
    DrawRecord_Play();
    DrawPass_End();
    Kit_CameraEndUpdate(camera_);
  }
  // Requests the draw fixture as the program requests a screen set: the
  // host layer answers loadMovie from the attract slot, whose dictionary
  // holds the fixture's bitmap and glyph pages. Again: a fresh load.
  void RequestDrawFixture() {
    if (!slot_) {
      arena_.resize(1 << 20);
      previousPool_ = Mem_GetCurrentPool();
      Mem_InitPool(&pool_, "DrawPassTest", arena_.data(), static_cast<u32>(arena_.size()), 16, 0);
      Mem_SetCurrentPool(&pool_);
      KitStream s;
      Kit_StreamInitMemory(&s, sDraw.txd.data(), static_cast<u32>(sDraw.txd.size()));
      u32 length = 0;
      ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr));
      dict_ = Kit_TexDictStreamRead(&s, length);
      ASSERT_NE(dict_, nullptr);
      slot_ = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_ATTRACT);
      ASSERT_NE(slot_, nullptr);
      savedSlot_ = *slot_;
      slot_->data = sDraw.data.data();
      slot_->size = static_cast<u32>(sDraw.data.size());
      slot_->texDict = dict_;
    }
    Screen_Shutdown();
    Screen_RequestLoad(kDrawSet.name, DMV_HostHandler, &kDrawSet);
  }
  // One step of the program: the screen's frame, and when asked the
  // picture drawn as the shell draws it.
  void Step(bool draw) {
    Screen_Update(1.0f / 60.0f);
    if (!draw) return;
    const u8 black[4] = {0, 0, 0, 0};
    ASSERT_EQ(Kit_CameraBeginUpdate(camera_), 1);
    Kit_CameraClear(camera_, black, 3);
    Screen_Render(0);
    Kit_CameraEndUpdate(camera_);
  }
  u64 Hash(const std::string& name = {}) { return MovieTest_PictureHash(raster_, kW, kH, name); }

  u32 Pixel(i32 x, i32 y) {
    return Gs_ReadPixel(static_cast<u32>(Kit_RasterGetVramAddress(raster_) / 64), kW / 64, GS_PSMCT32, x, y) &
           0xFFFFFFu;
  }
  std::vector<u32> Picture() {
    std::vector<u32> p;
    for (i32 y = 0; y < kH; y += 2)
      for (i32 x = 0; x < kW; x += 2) p.push_back(Pixel(x, y));
    return p;
  }

  KitStatesKept states_;
  KitRaster* raster_ = nullptr;
  KitRaster* zraster_ = nullptr;
  KitCamera* camera_ = nullptr;
  KitFrame* frame_ = nullptr;
  FlashDrawList lists_[4];
  // The draw fixture's slot, dictionary and heap while a test uses them.
  static constexpr ScreenSet kDrawSet = {"ATTRACT", nullptr, RESOURCE_MOVIE_ATTRACT, 0};
  ResourceMovieSlot* slot_ = nullptr;
  ResourceMovieSlot savedSlot_{};
  KitTexDictionary* dict_ = nullptr;
  std::vector<u8> arena_;
  MemPool pool_{};
  MemPool* previousPool_ = nullptr;
};

TEST_F(DrawPassTest, TheMovieSpaceIsCentredAndBlendsOverThePicture) {
  Rect(&lists_[0], 100, 16, 10, 10, Draw_PackColor(255, 0, 0, 255));
  Rect(&lists_[1], 300, 200, 20, 20, Draw_PackColor(255, 255, 255, 128));
  Rect(&lists_[2], 0, 0, 640, 480, Draw_PackColor(0, 0, 0, 0));  // fully transparent: fails the alpha test
  for (FlashDrawList& l : lists_) DrawList_Submit(&l, Identity(), kOne, kZero);
  EXPECT_EQ(DrawRecord_Count(), 3) << "the empty list is not recorded";
  u32 alphaTest = 0;
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, 5);
  Play();
  Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &alphaTest);
  EXPECT_EQ(alphaTest, 5u) << "the pass gives the alpha test back";
  // Movie line 16 is the picture's first line.
  EXPECT_EQ(Pixel(100, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(109, 9), 0x0000FFu);
  EXPECT_EQ(Pixel(110, 0), 0u);
  EXPECT_EQ(Pixel(100, 10), 0u);
  // Half alpha over black.
  const u32 grey = Pixel(310, 200 - 16 + 10);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(static_cast<i32>((grey >> (8 * c)) & 255), 128, 2) << std::hex << grey;
}

TEST_F(DrawPassTest, HairlinesAreLinesAndBatchesHoldAtMost168Vertices) {
  // 100 triangles in one list: batches of 168 and 132 vertices.
  Poly_Begin();
  Poly_SetColor(Draw_PackColor(0, 255, 0, 255));
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(Poly_AddRect(static_cast<f32>(i * 4), 300, 2, 2, &lists_[0]));
  Poly_Begin();
  Poly_AddPoint({100, 100});
  Poly_AddPoint({200, 100});
  ASSERT_TRUE(Poly_Hairline(&lists_[1], Draw_PackColor(0, 0, 255, 255)));
  DrawList_Submit(&lists_[0], Identity(), kOne, kZero);
  DrawList_Submit(&lists_[1], Identity(), kOne, kZero);
  Play();
  const DrawPlayStats stats = DrawRecord_LastStats();
  EXPECT_EQ(stats.sent, 302);
  EXPECT_EQ(stats.batches, 3);
  EXPECT_EQ(Pixel(150, 84), 0xFF0000u) << "the hairline is drawn";
  EXPECT_EQ(Pixel(199, 84), 0xFF0000u);
  EXPECT_EQ(Pixel(150, 85), 0u);
  EXPECT_EQ(Pixel(196, 284), 0x00FF00u);
}

TEST_F(DrawPassTest, CachedVerticesServeOnlyTheTransformLastPlayed) {
  Rect(&lists_[0], 50, 50, 30, 30, Draw_PackColor(200, 100, 50, 255));
  DrawList_SetReuse(&lists_[0], true);
  auto frame = [&](f32 dx, bool play) {
    DrawRecord_Clear();
    DrawList_Submit(&lists_[0], Moved(dx, 0), kOne, kZero);
    if (play) Play();
  };
  frame(0, true);
  EXPECT_EQ(DrawRecord_LastStats().transformed, 6);
  frame(0, true);
  EXPECT_EQ(DrawRecord_LastStats().transformed, 0) << "same transform: the cache";
  // Moved on a frame that is not drawn, then drawn with reuse: computed
  // again, and the picture is the one a fresh play gives.
  frame(100, false);
  frame(100, true);
  EXPECT_EQ(DrawRecord_LastStats().transformed, 6);
  const std::vector<u32> skipped = Picture();
  DrawList_SetReuse(&lists_[0], false);
  frame(100, true);
  EXPECT_EQ(DrawRecord_LastStats().transformed, 6) << "without reuse every play transforms";
  EXPECT_EQ(Picture(), skipped);
  EXPECT_EQ(Pixel(160, 50), 0x3264C8u);
}

TEST_F(DrawPassTest, TheRecordKeeps2048SubmissionsAndWarnsOnce) {
  Rect(&lists_[0], 0, 0, 1, 1, Draw_PackColor(1, 2, 3, 255));
  testing::internal::CaptureStderr();
  for (int i = 0; i < kDrawRecordSize + 5; ++i) DrawList_Submit(&lists_[0], Identity(), kOne, kZero);
  DrawRecord_Clear();
  for (int i = 0; i < kDrawRecordSize + 1; ++i) DrawList_Submit(&lists_[0], Identity(), kOne, kZero);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(DrawRecord_Count(), kDrawRecordSize);
  size_t warnings = 0;
  for (size_t at = err.find("draw submissions"); at != std::string::npos; at = err.find("draw submissions", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << err;
  // A broken list records nothing.
  DrawRecord_Clear();
  lists_[1].broken = 1;
  lists_[1].first = lists_[0].first;
  DrawList_Submit(&lists_[1], Identity(), kOne, kZero);
  EXPECT_EQ(DrawRecord_Count(), 0);
}

// The pass's states, and textures bound per list: a list without a texture
// entry draws untextured whatever the list before it bound.
TEST_F(DrawPassTest, ThePassSetsItsStatesAndEachListStartsUntextured) {
  KitRaster* texels = Kit_RasterCreate(8, 8, 32, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888);
  u8* p = Kit_RasterLock(texels, 0, 0);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) {
    p[4 * i] = 255;
    p[4 * i + 1] = p[4 * i + 2] = 0;
    p[4 * i + 3] = 255;
  }
  Kit_RasterUnlock(texels);
  KitTexture* texture = Kit_TextureCreate(texels);
  Poly_Begin();
  Poly_SetTexture(texture);
  const FlashPoint corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Poly_SetTextureCorners(nullptr, corners);
  ASSERT_TRUE(Poly_AddRect(10, 40, 20, 20, &lists_[0]));
  Rect(&lists_[1], 40, 40, 20, 20, Draw_PackColor(0, 255, 0, 255));
  DrawList_Submit(&lists_[0], Identity(), kOne, kZero);
  DrawList_Submit(&lists_[1], Identity(), kOne, kZero);
  const u8 black[4] = {0, 0, 0, 0};
  ASSERT_EQ(Kit_CameraBeginUpdate(camera_), 1);
  Kit_CameraClear(camera_, black, 3);
  DrawPass_Begin();
  const struct {
    int state;
    KitStateValue value;
  } states[] = {{KIT_RS_ZTEST, 0},      {KIT_RS_ZWRITE, 1},       {KIT_RS_SRC_BLEND, 5},
                {KIT_RS_DEST_BLEND, 6}, {KIT_RS_SHADE_MODE, 2},   {KIT_RS_VERTEX_ALPHA, 1},
                {KIT_RS_TEXTURE_FILTER, 1}};
  for (const auto& st : states) {
    KitStateValue v = 99;
    EXPECT_TRUE(Kit_RenderStateGet(st.state, &v));
    EXPECT_EQ(v, st.value) << "state " << st.state;
  }
  u32 console = 0;
  Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &console);
  EXPECT_EQ(console, 77u);
  DrawRecord_Play();
  DrawPass_End();
  Kit_CameraEndUpdate(camera_);
  EXPECT_EQ(Pixel(20, 34), 0x0000FFu) << "the texture";
  EXPECT_EQ(Pixel(50, 34), 0x00FF00u) << "the next list untextured";
  Kit_TextureDestroy(texture);
}

// A host's insert plays in its place among the lists, and the pass's
// states are set again after it whatever it changed.
TEST_F(DrawPassTest, AHostInsertPlaysBetweenTheListsAndThePassStatesComeBack) {
  Rect(&lists_[0], 10, 40, 20, 20, Draw_PackColor(255, 0, 0, 255));  // raster x 10-30
  Rect(&lists_[1], 35, 40, 20, 20, Draw_PackColor(0, 255, 0, 255));  // raster x 35-55
  static int calls = 0;
  calls = 0;
  DrawList_Submit(&lists_[0], Identity(), kOne, kZero);
  DrawRecord_SubmitInsert(
      [](void* data) {
        ++calls;
        EXPECT_EQ(data, &calls);
        // A blue square over raster x 20-40, y 24-44, then states of its own.
        KitIm2DVertex v[6] = {};
        const f32 xy[6][2] = {{20, 24}, {40, 24}, {40, 44}, {20, 24}, {40, 44}, {20, 44}};
        for (int i = 0; i < 6; ++i) {
          v[i].x = xy[i][0];
          v[i].y = xy[i][1];
          v[i].rhw = 1.0f;
          v[i].rgba[2] = v[i].rgba[3] = 255;
        }
        Kit_Im2DRenderPrimitive(KIT_PRIM_TRI_LIST, v, 6);
        Kit_RenderStateSet(KIT_RS_ZTEST, 1);
        Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 2);
        Kit_RenderStateSet(KIT_RS_SRC_BLEND, 2);
        Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, 0);
      },
      &calls);
  DrawList_Submit(&lists_[1], Identity(), kOne, kZero);
  ASSERT_EQ(DrawRecord_Count(), 3);
  EXPECT_EQ(DrawRecord_Entry(1)->list, nullptr);
  const u8 black[4] = {0, 0, 0, 0};
  ASSERT_EQ(Kit_CameraBeginUpdate(camera_), 1);
  Kit_CameraClear(camera_, black, 3);
  DrawPass_Begin();
  DrawRecord_Play();
  EXPECT_EQ(calls, 1);
  const struct {
    int state;
    KitStateValue value;
  } states[] = {{KIT_RS_ZTEST, 0}, {KIT_RS_SRC_BLEND, 5}, {KIT_RS_TEXTURE_FILTER, 1}};
  for (const auto& st : states) {
    KitStateValue v = 99;
    EXPECT_TRUE(Kit_RenderStateGet(st.state, &v));
    EXPECT_EQ(v, st.value) << "state " << st.state;
  }
  u32 console = 0;
  Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &console);
  EXPECT_EQ(console, 77u);
  DrawPass_End();
  Kit_CameraEndUpdate(camera_);
  EXPECT_EQ(Pixel(15, 34), 0x0000FFu) << "the first list";
  EXPECT_EQ(Pixel(25, 34), 0xFF0000u) << "the insert over the first list";
  EXPECT_EQ(Pixel(37, 34), 0x00FF00u) << "the second list over the insert";
  EXPECT_EQ(Pixel(50, 34), 0x00FF00u);
}

// The screen: its background list is submitted first with the identity, and
// Screen_Render plays the walk's record.
TEST_F(DrawPassTest, AScreenDrawsItsBackgroundColour) {
  TestHost host;
  Request(&host, sBackground);
  host.Step();
  ASSERT_NE(Screen_GetCurrent(), nullptr);
  EXPECT_EQ(Screen_HasBackground(nullptr), 1);
  ASSERT_EQ(DrawRecord_Count(), 1);
  EXPECT_EQ(DrawRecord_Entry(0)->list, Screen_GetCurrent()->background);
  const u8 black[4] = {0, 0, 0, 0};
  ASSERT_EQ(Kit_CameraBeginUpdate(camera_), 1);
  Kit_CameraClear(camera_, black, 3);
  Screen_Render(0);
  Kit_CameraEndUpdate(camera_);
  EXPECT_EQ(Pixel(0, 0), 0x5A2814u);
  EXPECT_EQ(Pixel(639, 447), 0x5A2814u);
  // The default colour has no list.
  Screen_SetBackgroundColor(nullptr, nullptr);
  Screen_DrawWalk(nullptr);
  EXPECT_EQ(DrawRecord_Count(), 0);
}

// No allocation per frame: after its first frame a looping screen runs and
// is drawn 600 times without one, and so does the draw fixture with its
// shapes, edit texts and moving clip on screen.
TEST_F(DrawPassTest, FramesAfterTheFirstAllocateNothing) {
  auto count600 = [&] {
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 600; ++i) Step(true);
    gCounting = false;
    return gAllocations;
  };
  {
    TestHost host;
    Request(&host, sLooping);
    Step(true);
    ASSERT_NE(Screen_GetCurrent(), nullptr);
    host.log.reserve(host.log.size() + 10000);  // the test host's own log
    EXPECT_EQ(count600(), 0) << "the looping movie";
    EXPECT_EQ(Pixel(0, 0), 0x5A2814u);
  }
  RequestDrawFixture();
  Step(true);
  ASSERT_NE(Screen_GetCurrent(), nullptr);
  ASSERT_EQ(Flash_ShapesInUse(), 13) << "the shapes, texts and tiles are on screen";
  EXPECT_EQ(count600(), 0) << "the draw fixture";
  EXPECT_EQ(Pixel(0, 0), 0x281814u);
}

// Golden frames of the draw fixture, drawn through the host layer and the
// submission record on the device (the PNG of a picture that differs is
// written to the build's test folder). Drawn only every 30th frame, the
// moving tiles give the same pictures at those frames.
TEST_F(DrawPassTest, TheDrawFixtureMatchesItsGoldenFrames) {
  const struct {
    i32 frame;
    u64 hash;
  } goldens[] = {{1, 0xd1bfdbac69b60b0aull}, {30, 0x626359424c9bf86aull}, {60, 0xf11f0c67182b50c2ull}, {90, 0x61494e32755a92aaull}};
  RequestDrawFixture();
  std::vector<u64> every;
  for (i32 frame = 1, g = 0; frame <= 90; ++frame) {
    Step(true);
    if (frame != goldens[g].frame) continue;
    every.push_back(Hash());
    if (every.back() != goldens[g].hash) {
      Hash("draw_frame_" + std::to_string(frame));
      ADD_FAILURE() << "frame " << frame << " hashes 0x" << std::hex << every.back() << ", the golden 0x"
                    << goldens[g].hash << "; the picture is draw_frame_" << std::dec << frame << ".png";
    }
    ++g;
  }
  ASSERT_EQ(every.size(), 4u);
  EXPECT_NE(every[1], every[2]) << "the tiles move between the golden frames";
  RequestDrawFixture();
  for (i32 frame = 1, g = 1; frame <= 90; ++frame) {
    Step(frame % 30 == 0);
    if (frame % 30 == 0) {
      EXPECT_EQ(Hash(), every[g++]) << "frame " << frame << " drawn after skipped frames";
    }
  }
}

// A run that can never draw a frame makes no shape (only its texts, which
// ask the host for their words); should one be drawn after all, its
// shapes are made then and the picture is the golden one.
TEST_F(DrawPassTest, ARunThatCannotDrawMakesNoShapes) {
  struct DrawnLater {
    DrawnLater() { Main_SetFramesDrawnLater(0); }
    ~DrawnLater() { Main_SetFramesDrawnLater(1); }
  };
  RequestDrawFixture();
  {
    DrawnLater never;
    for (i32 frame = 1; frame < 60; ++frame) Step(false);
    ASSERT_NE(Screen_GetCurrent(), nullptr);
    EXPECT_EQ(Flash_ShapesInUse(), 5) << "the five texts alone";
  }
  Step(true);
  EXPECT_EQ(Flash_ShapesInUse(), 13);
  EXPECT_EQ(Hash(), 0xf11f0c67182b50c2ull) << "frame 60";
}

}  // namespace
