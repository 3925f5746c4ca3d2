/*
 * Exercises the slots of a ResourceManager for models, animations, texture dictionaries and
 * movies, from empty slots through loading to release. Most tests put objects straight into the
 * manager's arrays and then watch what lookups and releases do with them; the last two go through
 * Resource_Init with a mounted test disc. The fixture makes its own memory pool current, releases
 * every slot afterwards and expects no live kit object to remain. A test may therefore leave
 * objects in slots, but must give back whatever it holds outside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/mem.h"
#include "kitbuild/kitbuild.h"
#include "moviebuild/moviebuild.h"
#include "platform/kit/kit_objects.h"
#include "resource/loader.h"
#include "resource/resource.h"
#include "skyfs_disc.h"

namespace {

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current pool has to be read before the switch below, or TearDown would have nothing to
    // return to.
    arena_.assign(2u << 20, 0);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "ResourceTest", arena_.data(), static_cast<u32>(arena_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    r_ = ResourceManager{};
    // Sampled before a test body runs, because building a movie can start the kit and TearDown
    // must tell the two cases apart.
    kitWasUp_ = Kit_EngineGetState() != 0;
  }
  void TearDown() override {
    // Releasing an empty slot is harmless, so the loops cover every slot whatever the test filled.
    // They run while the test's pool is still current and before the live-object count is taken.
    for (int i = 0; i < RESOURCE_MODEL_SLOTS; ++i) Resource_ReleaseModel(&r_, i);
    for (int i = 0; i < RESOURCE_ANIMATION_SLOTS; ++i) Resource_ReleaseAnimation(&r_, i);
    for (int i = 0; i < RESOURCE_TEXDICT_SLOTS; ++i) Resource_ReleaseTexDict(&r_, i);
    for (int i = 0; i < RESOURCE_MOVIE_SLOTS; ++i) Resource_ReleaseMovie(&r_, i);
    Kit_TextureSetFindCallback(nullptr);
    Mem_SetCurrentPool(previous_);
    // Catches a reference or object that a test, or a release function, failed to give back.
    EXPECT_EQ(Kit_CountLiveObjects(), 0);
    // Building a movie with textures starts the kit; leave it as found.
    if (!kitWasUp_) Kit_EngineTerm();
  }
  std::vector<u8> arena_;
  MemPool pool_{};
  MemPool* previous_ = nullptr;
  ResourceManager r_{};
  bool kitWasUp_ = false;
};

TEST_F(ResourceTest, ReleasesOfEmptySlotsDoNothing) {
  Resource_ReleaseModel(&r_, 5);
  // -1 and RESOURCE_MODEL_SLOTS lie just outside the valid indices on either side, and both must
  // be ignored.
  Resource_ReleaseModel(&r_, -1);
  Resource_ReleaseModel(&r_, RESOURCE_MODEL_SLOTS);
  Resource_ReleaseAnimation(&r_, 4);
  // An empty slot counts as released, so the answer is 1; 0 is kept for a dictionary that is still
  // in use.
  EXPECT_EQ(Resource_ReleaseTexDict(&r_, 3), 1);
  EXPECT_EQ(Resource_ReleaseMovie(&r_, 1), 1);
  Resource_ReleaseLoadingMovie(&r_);
  EXPECT_EQ(Resource_GetModel(&r_, 12), nullptr);
  EXPECT_EQ(Resource_GetModel(&r_, 66), nullptr);
  EXPECT_EQ(Resource_GetAnimation(&r_, 6), nullptr);
}

TEST_F(ResourceTest, ModelAnimationTable) {
  KitAnimation* anims[RESOURCE_ANIMATION_SLOTS];
  // Each slot gets an animation of its own, so comparing pointers shows which slot the table
  // chose.
  for (int i = 0; i < RESOURCE_ANIMATION_SLOTS; ++i) r_.animations[i] = anims[i] = Kit_AnimationCreate(1, 0, 0, 1.0f);
  //                         model: 0  1  2  3  4  5  6  7  8  9  10 25
  const int kExpect[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 2}, {5, 3}, {6, 0},
                            {7, 1}, {8, 5}, {9, 0}, {10, 0}, {25, 0}};
  for (const auto& e : kExpect) EXPECT_EQ(Resource_GetModelAnimation(&r_, e[0]), anims[e[1]]) << "model " << e[0];
  EXPECT_EQ(Resource_GetModelAnimation(&r_, 26), nullptr);  // beyond the table
  Resource_ReleaseAnimation(&r_, 2);
  EXPECT_EQ(r_.animations[2], nullptr);
  // Model 4 maps to slot 2, which was just emptied: the lookup reads the slot at call time and
  // gives null.
  EXPECT_EQ(Resource_GetModelAnimation(&r_, 4), nullptr);
}

TEST_F(ResourceTest, TexDictReleaseWaitsForOtherHolders) {
  KitTexDictionary* dict = Kit_TexDictCreate();
  KitTexture* t = Kit_TextureCreate(Kit_RasterCreate(1, 1, 0, KIT_RASTER_TEXTURE));
  Kit_TextureSetName(t, "held");
  Kit_TexDictAddTexture(dict, t);
  r_.texDicts[5] = dict;
  Resource_SetCurrentTexDict(&r_, 5);
  EXPECT_EQ(Kit_TexDictGetCurrent(), dict);
  KitMaterial* m = Kit_MaterialCreate();
  Kit_MaterialSetTexture(m, t);
  EXPECT_EQ(Resource_ReleaseTexDict(&r_, 5), 0);  // the material still holds the texture
  EXPECT_EQ(r_.texDicts[5], dict);
  // One reference from the creation and one from the material; the refused release must leave both
  // in place.
  EXPECT_EQ(Kit_TextureGetRefCount(t), 2);
  // Destroying the material drops its reference, and the same release call now succeeds.
  Kit_MaterialDestroy(m);
  EXPECT_EQ(Resource_ReleaseTexDict(&r_, 5), 1);
  EXPECT_EQ(r_.texDicts[5], nullptr);
  // Releasing the current dictionary must also clear the kit's current one, which would otherwise
  // point at a destroyed object.
  EXPECT_EQ(Kit_TexDictGetCurrent(), nullptr);
  Resource_SetCurrentTexDict(&r_, 2);  // an empty slot makes none current
  EXPECT_EQ(Kit_TexDictGetCurrent(), nullptr);
}

TEST_F(ResourceTest, InitLoadsTheLoadingMovieFromTheDisc) {
  MovieBuildOutput built;
  std::vector<u8> movie;
  std::string error;
  const std::string source =
      "movie LOADING\ntexture bmp0_bg 4 4 8888\n  fill 1 2 3 255\ntexture bmp0_bar 2 2 8888\n  fill 9 9 9 255\n"
      "root\n  frame\nend\n";
  ASSERT_TRUE(MovieBuild_CompileText("loading.movie.txt", source, MovieBuild_HostReader(), &built, &error)) << error;
  ASSERT_TRUE(MovieBuild_File(built, &movie, &error)) << error;
  // The disc must be mounted before Resource_Init, which reads the movie from it.
  ASSERT_TRUE(TestDisc_Mount({{"DMVBIN\\LOADING.BIN", movie}}));
  ASSERT_EQ(Resource_Init(&r_), 1);
  EXPECT_EQ(r_.initialised, 1);
  const ResourceMovieSlot* slot = Resource_GetMovieSlot(&r_, RESOURCE_MOVIE_LOADING);
  ASSERT_NE(slot->data, nullptr);
  // The slot carries the resource's size with it.
  ASSERT_EQ(slot->size, built.data.size());
  const u8* data = static_cast<const u8*>(slot->data);
  // The slot holds the movie data alone, not the whole file image in `movie` that went onto the
  // disc.
  EXPECT_EQ(std::vector<u8>(data, data + slot->size), built.data);
  KitTexDictionary* dict = Resource_GetMovieTexDict(&r_, RESOURCE_MOVIE_LOADING);
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(Kit_TexDictCount(dict), 2);
  // The source spells the name in lower case, yet the upper-case name must find it.
  EXPECT_NE(Kit_TexDictFindTexture(dict, "BMP0_BAR"), nullptr);
  // A model's texture is never taken from a loaded dictionary.
  Kit_TexDictSetCurrent(dict);
  // The name exists in the dictionary made current above, so null shows that the callback ignores
  // it.
  EXPECT_EQ(Kit_TextureGetFindCallback()("bmp0_bg"), nullptr);
  Resource_ReleaseLoadingMovie(&r_);
  // Releasing clears pointer, size and dictionary together, so no stale size is left beside a null
  // pointer.
  EXPECT_EQ(Resource_GetMovieData(&r_, 0), nullptr);
  EXPECT_EQ(Resource_GetMovieSlot(&r_, 0)->size, 0u);
  EXPECT_EQ(Resource_GetMovieTexDict(&r_, 0), nullptr);
  TestDisc_Unmount();
}

TEST_F(ResourceTest, InitWithoutTheMovieStillSucceedsWithAnEmptySlot) {
  // The disc is present but lacks the movie, so this covers a missing file and not a missing disc.
  ASSERT_TRUE(TestDisc_Mount({{"OTHER.BIN", std::vector<u8>(16, 1)}}));
  EXPECT_EQ(Resource_Init(&r_), 1);
  EXPECT_EQ(Resource_GetMovieData(&r_, 0), nullptr);
  TestDisc_Unmount();
}

}  // namespace
