#include <gtest/gtest.h>

#include <string>

#include "discbuild/discbuild.h"
#include "kitbuild/kitbuild.h"
#include "render/lights.h"
#include "resource_disc.h"

namespace {

// The sample disc's ballparks: "riverside" has crowd and animation data
// and dynamic objects; "harbor" has a dynamic-object archive without ini.
class BallparkTest : public ResourceDiscTest {
 protected:
  void SetUp() override {
    ResourceDiscTest::SetUp();
    ASSERT_TRUE(ResourceDisc_MountSample()) << ResourceDisc_SamplePath();
    // A sky texture with its own (night) raster and a day raster.
    day_ = Kit_TextureCreate(Kit_RasterCreate(4, 4, 0, KIT_RASTER_TEXTURE));
    r_->skyTexture = Kit_TextureCreate(Kit_RasterCreate(2, 2, 0, KIT_RASTER_TEXTURE));
    r_->nightSkyRaster = Kit_TextureGetRaster(r_->skyTexture);
    r_->daySkyRaster = Kit_TextureGetRaster(day_);
  }
  void TearDown() override {
    Kit_TextureSetRaster(r_->skyTexture, r_->nightSkyRaster);
    Kit_TextureDestroy(r_->skyTexture);
    Kit_TextureDestroy(day_);
    ResourceDiscTest::TearDown();
  }
  int Load(const char* name, int night) { return Run([&] { return Resource_LoadBallpark(r_, name, night); }, 0); }
  KitTexture* day_ = nullptr;
};

TEST_F(BallparkTest, DayAndNightLoadTheirFilesAndShowTheirSky) {
  for (int night : {0, 1}) {
    ASSERT_GT(Load("riverside", night), 1) << night;
    EXPECT_EQ(Kit_TextureGetRaster(r_->skyTexture), night ? r_->nightSkyRaster : r_->daySkyRaster);
    ASSERT_NE(r_->texDicts[RESOURCE_TXD_BALLPARK], nullptr);
    EXPECT_EQ(Kit_TexDictGetCurrent(), r_->texDicts[RESOURCE_TXD_BALLPARK]);
    EXPECT_NE(r_->models[26], nullptr);
    ASSERT_NE(r_->ballparkWorld, nullptr);
    EXPECT_GT(Kit_WorldGetNumTriangles(r_->ballparkWorld), 1000) << "the generated riverside";
    EXPECT_GT(r_->crowdDataSize, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r_->crowdData) % 64, 0u);
    // The crowd file (byte-reversed by night, behind its mark) and the
    // scoreboard's file, both of four textures.
    const auto* crowd = static_cast<const u8*>(r_->crowdData);
    EXPECT_EQ(crowd[0], night ? 0xFF : 0x00);
    EXPECT_EQ(crowd[night ? 7 : 4], 4);
    EXPECT_EQ(static_cast<const u8*>(r_->ballparkAnimData)[4], 4);
    // riverside.txt: six towers of twelve lamps, six mast lights and a
    // flare source each; two banks of three lamps on the scoreboard's
    // corners with a flare source each.
    EXPECT_EQ(r_->lightCounts[0], 72);
    EXPECT_EQ(r_->lightCounts[1], 42);
    EXPECT_EQ(r_->lightCounts[2], 8);
    EXPECT_FLOAT_EQ(r_->lightPositions[1][1][0], 120.1f);
    EXPECT_FLOAT_EQ(r_->lightPositions[1][1][1], -114.0f);
    EXPECT_FLOAT_EQ(r_->lightPositions[1][1][2], 48.0f);
    // The lighting files: by night "Lights.ini" gives a vector direction.
    const LightSet* players = LightRig_GetSet(&gLightRig, 1);
    EXPECT_EQ(players->Inf_diffuse_color[2], night ? 255.0f : 220.0f);
    EXPECT_EQ(players->Inf_bump_specular_power, night ? 0 : 12) << "the night section lacks it";
    // The scene object and the dynamic objects.
    ASSERT_NE(Resource_GetSceneObjectClump(r_), nullptr);
    EXPECT_NE(Resource_GetSceneObjectAnimation(r_), nullptr);
    EXPECT_EQ(r_->sceneObject->dayNight, night ? 'n' : 'd');
    EXPECT_STREQ(r_->sceneObject->dffName, night ? "night01.dff" : "day01.dff");
    EXPECT_NE(r_->texDicts[RESOURCE_TXD_SCENE], nullptr);
    ASSERT_NE(Resource_GetDynamicObjectIni(r_), nullptr);
    EXPECT_EQ(Resource_CountDynamicObjectEntries(r_), 5);  // two HAnim entries and a TexAnim one
    EXPECT_NE(Resource_FindDynamicObjectValue(r_, "homerun.anm"), nullptr);
    EXPECT_NE(Resource_FindDynamicObjectValue(r_, "flag.dff"), nullptr);
    EXPECT_NE(Resource_FindDynamicObjectValue(r_, "flag.anm"), nullptr);
    EXPECT_NE(Resource_FindDynamicObjectValue(r_, "board.dff"), nullptr);
    EXPECT_EQ(Resource_FindDynamicObjectValue(r_, "Flag.dff"), nullptr) << "names match exactly";
    Resource_ReleaseBallpark(r_);
    EXPECT_EQ(r_->ballparkWorld, nullptr);
    EXPECT_EQ(r_->models[26], nullptr);
    EXPECT_EQ(r_->texDicts[RESOURCE_TXD_BALLPARK], nullptr);
    EXPECT_EQ(r_->texDicts[RESOURCE_TXD_SCENE], nullptr);
    EXPECT_EQ(Resource_GetDynamicObjectIni(r_), nullptr);
  }
}

TEST_F(BallparkTest, HarborHasItsOwnProfileAndCrowd) {
  ASSERT_GT(Load("harbor", 0), 1);
  EXPECT_NE(Resource_GetSceneObjectClump(r_), nullptr);
  ASSERT_NE(Resource_GetDynamicObjectIni(r_), nullptr);
  EXPECT_EQ(Resource_CountDynamicObjectEntries(r_), 5);
  EXPECT_GT(r_->crowdDataSize, 0u);
  EXPECT_EQ(r_->lightCounts[0], 72);
  EXPECT_FLOAT_EQ(r_->lightPositions[0][0][1], -93.7f) << "its own towers";
  Resource_ReleaseBallpark(r_);
}

TEST_F(BallparkTest, TheStudioHasNoDynamicObjectsAndTheShadowWorldTurnsFeetIntoCentimetres) {
  ASSERT_GT(Load("3dstudio", 0), 1);
  EXPECT_EQ(Resource_GetSceneObjectClump(r_), nullptr);
  EXPECT_EQ(r_->lightCounts[0], 0);
  r_->models[29] = Kit_ClumpCreate();
  Kit_ClumpSetFrame(r_->models[29], Kit_FrameCreate());
  KitAtomic* atomic = Kit_AtomicCreate();
  Kit_AtomicSetFrame(atomic, Kit_ClumpGetFrame(r_->models[29]));
  Kit_AtomicSetFlags(atomic, KIT_ATOMIC_RENDER);
  Kit_ClumpAddAtomic(r_->models[29], atomic);
  Resource_CreateShadowWorld(r_);
  ASSERT_NE(Resource_GetShadowWorld(), nullptr);
  EXPECT_EQ(Kit_ClumpGetWorld(r_->models[29]), Resource_GetShadowWorld());
  EXPECT_EQ(Kit_AtomicGetFlags(atomic), KIT_ATOMIC_RENDER | KIT_ATOMIC_COLLISION_TEST);
  // A point 1 ft up (z) ends 30.48 cm up (y).
  KitV3 p = Kit_MatrixTransformPoint(Kit_FrameGetLTM(Kit_ClumpGetFrame(r_->models[29])), KitV3{0, 0, 1});
  EXPECT_NEAR(p.x, 0.0f, 1e-4);
  EXPECT_NEAR(p.y, 30.48f, 1e-4);
  EXPECT_NEAR(p.z, 0.0f, 1e-4);
  Resource_ReleaseBallpark(r_);
  EXPECT_EQ(Resource_GetShadowWorld(), nullptr);
}

// The release goes by the reader an object came through, not by its name:
// a model named "*.anm" and an animation named "*.dff" are each destroyed
// as what they are.
TEST_F(ResourceDiscTest, DynamicObjectsAreReleasedAsWhatTheyWereLoadedAs) {
  std::vector<u8> model, anim;
  std::string error;
  ASSERT_TRUE(KitBuild_Model("frame -1 0 0 0 1 0 0 0\nmaterial m 255 255 255 255\nquad 0 m 1 1\n", &model, &error))
      << error;
  ASSERT_TRUE(KitBuild_Animation("animation 1 1.0\nkey 0.0 0 0 0 1 0 0 0 -1\nkey 1.0 0 0 0 1 0 0 0 0\n", &anim, &error))
      << error;
  const std::string ini =
      "[DYNAMICOBJECTS]\nDynamicObject0=A\n[A]\nTechType=HAnim\nDFFName=odd.anm\nANMName=odd.dff\n";
  ASSERT_TRUE(TestDisc_Mount({{"DYN.DIR", DiscBuild_MakeDirArchive({{"odd.anm", model},
                                                                    {"odd.dff", anim},
                                                                    {"dyn.ini", DiscBuild_Bytes(ini)}})}}));
  int dir = SkyFS_OpenDir("DYN.DIR", 1);
  ASSERT_NE(dir, 0);
  ASSERT_GT(Run([&] { return Resource_LoadDynamicObjects(r_, "dyn.ini", "odd", 'd', dir); }, 0), 0);
  ASSERT_EQ(Resource_CountDynamicObjectEntries(r_), 2);
  EXPECT_NE(Resource_FindDynamicObjectValue(r_, "odd.anm"), nullptr);
  EXPECT_NE(Resource_FindDynamicObjectValue(r_, "odd.dff"), nullptr);
  EXPECT_EQ(Kit_CountLiveObjects() > 0, true);
  Resource_ReleaseDynamicObjects(r_);
  EXPECT_EQ(Resource_FindDynamicObjectValue(r_, "odd.anm"), nullptr);
  EXPECT_EQ(Kit_CountLiveObjects(), 0);
  SkyFS_CloseDir(dir);
}

}  // namespace
