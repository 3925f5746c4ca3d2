#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/kit_objects.h"
#include "resource/texanim.h"

namespace {

// Four frames ending at 1, 2, 3, 4 on rasters of their own, with the game's
// texture extension registered so records can be switched.
class TexAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Kit_EngineInit(0));
    ASSERT_GE(Kit_RegisterExtension(KIT_CLASS_TEXTURE, TEXPLUGIN_DATA_SIZE, TEXPLUGIN_ID, nullptr, nullptr, nullptr), 0);
    for (int i = 0; i < kFrames; ++i) {
      rasters_.push_back(Kit_RasterCreate(1, 1, 0, KIT_RASTER_TEXTURE));
      ends_.push_back(static_cast<f32>(i + 1));
      TexPluginData r{};
      r.flags = static_cast<u16>(0x100u + static_cast<u32>(i));
      r.textureNumber = static_cast<u16>(70 + i);
      records_.push_back(r);
    }
    // The animated texture shows frame 0 with its own number and class.
    first_ = Kit_TextureCreate(Kit_RasterCreate(1, 1, 0, KIT_RASTER_TEXTURE));
    animated_ = Kit_TextureCreate(rasters_[0]);
    TexPluginData* own = TexPlugin_GetData(animated_);
    ASSERT_NE(own, nullptr);
    own->textureNumber = 9;
    TexAnim_CopyRecord(own, &records_[0]);
    anim_ = TextureAnimation{};
    anim_.frameCount = kFrames;
    anim_.duration = kFrames;
    anim_.frameEndTimes = ends_.data();
    anim_.frameRasters = rasters_.data();
    anim_.frameRecords = records_.data();
    anim_.animatedTexture = animated_;
    anim_.firstFrameTexture = first_;
  }
  void TearDown() override {
    Kit_TextureSetRaster(animated_, nullptr);
    Kit_TextureDestroy(animated_);
    Kit_TextureDestroy(first_);
    for (KitRaster* r : rasters_) Kit_RasterDestroy(r);
    Kit_EngineTerm();
  }
  // The frame the texture shows (by raster), -1 for another raster.
  int Shown() {
    for (int i = 0; i < kFrames; ++i)
      if (Kit_TextureGetRaster(animated_) == rasters_[static_cast<size_t>(i)]) return i;
    return -1;
  }
  static constexpr int kFrames = 4;
  std::vector<KitRaster*> rasters_;
  std::vector<f32> ends_;
  std::vector<TexPluginData> records_;
  KitTexture* first_ = nullptr;
  KitTexture* animated_ = nullptr;
  TextureAnimation anim_{};
};

TEST_F(TexAnimTest, FrameChoiceTable) {
  struct Step {
    f32 time;
    u32 frame;   // current frame after the step
    int result;  // 0 stayed, 1 out of range, 2 changed
    int shown;   // the frame the texture shows after the step
  };
  const Step kSteps[] = {
      // time   frame  result shown
      {0.0f,    0,     0,     0},  // a fresh record reads frame 0 only
      {2.5f,    2,     2,     2},  // one jump forward
      {4.0f,    3,     2,     3},  // time n shows frame n - 1
      {0.5f,    0,     2,     0},  // a jump back over several frames
      {1.0f,    0,     0,     0},  // the boundary 1 belongs to frame 0 coming forward
      {2.0f,    1,     2,     1},  // forward to time 2 ends on frame 1
      {4.5f,    3,     1,     1},  // above the duration: frame n - 1, texture untouched
      {3.5f,    3,     0,     1},  // inside the last span: nothing changes
      {2.0f,    2,     2,     2},  // backward to time 2 ends on frame 2
      {-1.0f,   0,     1,     2},  // below 0: frame 0, texture untouched
      {0.25f,   0,     0,     2},  // inside frame 0's span: nothing changes
  };
  for (const Step& s : kSteps) {
    anim_.time = s.time;
    u32 result = TexAnim_Step(&anim_);
    EXPECT_EQ(anim_.currentFrame, s.frame) << "time " << s.time;
    EXPECT_EQ(result == 0 ? 0 : result == 1 ? 1 : 2, s.result) << "time " << s.time;
    EXPECT_EQ(Shown(), s.shown) << "time " << s.time;
  }
}

TEST_F(TexAnimTest, SwitchCopiesTheRecordButKeepsTheNumber) {
  anim_.time = 3.5f;
  TexAnim_Step(&anim_);
  const TexPluginData* own = TexPlugin_GetData(animated_);
  EXPECT_EQ(own->flags, 0x103u);
  EXPECT_EQ(own->textureNumber, 9);
}

TEST_F(TexAnimTest, ZeroFramesCountAsOutOfRangeAndReadNothing) {
  TextureAnimation empty{};
  empty.animatedTexture = animated_;
  for (f32 t : {0.0f, 0.5f, -1.0f}) {
    empty.time = t;
    EXPECT_EQ(TexAnim_Step(&empty), 1u) << t;
    EXPECT_EQ(empty.currentFrame, 0u);
  }
  EXPECT_EQ(Shown(), 0);
}

TEST_F(TexAnimTest, AFrameNeverAddedLeavesTheTextureAsItWas) {
  KitRaster* kept = rasters_[2];
  rasters_[2] = nullptr;
  anim_.time = 2.5f;
  EXPECT_NE(TexAnim_Step(&anim_), 0u);
  EXPECT_EQ(anim_.currentFrame, 2u);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(TexPlugin_GetData(animated_)->flags, 0x100u);
  rasters_[2] = kept;
}

TEST_F(TexAnimTest, OnlyMaterialsOfTheFirstFrameTextureAreSwitched) {
  KitTexture* other = Kit_TextureCreate(Kit_RasterCreate(1, 1, 0, KIT_RASTER_TEXTURE));
  KitGeometry* g = Kit_GeometryCreate(0, 0, 0, 0);
  KitMaterial* a = Kit_MaterialCreate();
  KitMaterial* b = Kit_MaterialCreate();
  Kit_MaterialSetTexture(a, first_);
  Kit_MaterialSetTexture(b, other);
  Kit_GeometryAddMaterial(g, a);
  Kit_GeometryAddMaterial(g, b);
  KitClump* clump = Kit_ClumpCreate();
  Kit_ClumpSetFrame(clump, Kit_FrameCreate());
  KitAtomic* atomic = Kit_AtomicCreate();
  Kit_AtomicSetGeometry(atomic, g);
  Kit_GeometryDestroy(g);
  Kit_ClumpAddAtomic(clump, atomic);
  Kit_ClumpAddAtomic(clump, Kit_AtomicCreate());  // an atomic without geometry is skipped
  Kit_ClumpForAllAtomics(clump, TexAnim_SwapAtomicTextures, &anim_);
  EXPECT_EQ(Kit_MaterialGetTexture(a), animated_);
  EXPECT_EQ(Kit_MaterialGetTexture(b), other);
  EXPECT_EQ(Kit_TextureGetRefCount(first_), 1);     // the material let go of it
  EXPECT_EQ(Kit_TextureGetRefCount(animated_), 2);  // and holds the animated one
  Kit_ClumpDestroy(clump);
  Kit_TextureDestroy(other);
  EXPECT_EQ(Kit_TextureGetRefCount(animated_), 1);
}

}  // namespace
