// The ballpark's animated textures: sequences, holds, byte order, the crowd
// group and the files the reader refuses or cuts.
#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"
#include "resource/resource.h"
#include "scene_support.h"

namespace {

class AnimTexTest : public scene_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    std::vector<std::string> names;
    for (int i = 1; i <= 4; ++i) names.push_back("f00" + std::to_string(i) + "_anm");
    for (int i = 1; i <= 4; ++i) names.push_back("c00" + std::to_string(i) + "_anm");
    dict_ = MakeDict(names);
  }
  void TearDown() override {
    AnimTex_ReleaseAll();
    SceneTest::TearDown();
  }
  std::vector<u8>& Build(const std::string& source) {
    files_.emplace_back();
    std::string error;
    EXPECT_TRUE(KitBuild_AnimTex(source, &files_.back(), &error)) << error;
    return files_.back();
  }
  // The texture number (1-based) a slot of the set shows, by raster; 0 for
  // another raster.
  static int Shows(const AnimTexSet& set, int slot) {
    KitRaster* r = Kit_TextureGetRaster(set.textures[slot]);
    for (u32 i = 0; i < set.usable; ++i)
      if (set.loadRasters[i] == r) return static_cast<int>(i) + 1;
    return 0;
  }
  // What slot 0 shows over n steps of the second set.
  std::vector<int> Run(int n) {
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      AnimTex_UpdateAll();
      shown.push_back(Shows(gAnimTexSecond, 0));
    }
    return shown;
  }
  static std::vector<int> Repeat(std::vector<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto [value, count] : runs) out.insert(out.end(), static_cast<size_t>(count), value);
    return out;
  }
  KitTexDictionary* dict_ = nullptr;
  std::vector<std::vector<u8>> files_;
};

TEST_F(AnimTexTest, SequencesAndHolds) {
  struct Case {
    const char* source;
    int steps;
    std::vector<std::pair<int, int>> shown;
  };
  const Case kCases[] = {
      // The default hold: each image 7 steps, then round again.
      {"textures 3\nsequence 1 2 3\n", 29, {{1, 7}, {2, 7}, {3, 7}, {1, 7}, {2, 1}}},
      // A hold of 2 takes effect after the image it precedes; from the
      // second round on texture 1 also stays 3 steps.
      {"textures 2\nsequence hold=2 1 2\n", 16, {{1, 7}, {2, 3}, {1, 3}, {2, 3}}},
      // The same file byte-reversed.
      {"swapped\ntextures 2\nsequence hold=2 1 2\n", 16, {{1, 7}, {2, 3}, {1, 3}, {2, 3}}},
  };
  for (const Case& c : kCases) {
    AnimTex_ReleaseAll();
    std::vector<u8>& file = Build(c.source);
    ASSERT_NE(AnimTex_LoadSet(file.data(), static_cast<u32>(file.size()), &gAnimTexSecond, "f"), nullptr);
    EXPECT_EQ(Run(c.steps), Repeat(c.shown)) << c.source;
  }
  EXPECT_EQ(AnimTex_SwapWord(0x11223344u), 0x44332211u);
}

TEST_F(AnimTexTest, OnlyTheFirstCrowdGroupPlays) {
  std::string source = "textures 4\n";
  for (int s = 0; s < 8; ++s) source += "sequence 2\n";
  std::vector<u8>& file = Build(source);
  ResourceManager* r = Main_GetResources();
  r->crowdData = file.data();
  r->crowdDataSize = static_cast<u32>(file.size());
  r->ballparkAnimData = nullptr;
  r->ballparkAnimDataSize = 0;
  Kit_TexDictSetCurrent(dict_);
  // AnimTex_Init makes the ballpark dictionary current: put ours there.
  r->texDicts[RESOURCE_TXD_BALLPARK] = dict_;
  AnimTex_Init();
  r->texDicts[RESOURCE_TXD_BALLPARK] = nullptr;
  r->crowdData = nullptr;
  r->crowdDataSize = 0;
  ASSERT_TRUE(gAnimTexCrowd.loaded);
  EXPECT_FALSE(gAnimTexSecond.loaded);
  EXPECT_EQ(AnimTex_GetCrowdGroupSize(), 2u);
  AnimTex_UpdateAll();
  // Sequences 0 and 1 drive slots 0 and 1; slots 2 and 3 keep their own.
  EXPECT_EQ(Shows(gAnimTexCrowd, 0), 2);
  EXPECT_EQ(Shows(gAnimTexCrowd, 1), 2);
  EXPECT_EQ(Shows(gAnimTexCrowd, 2), 3);
  EXPECT_EQ(Shows(gAnimTexCrowd, 3), 4);
  EXPECT_EQ(gAnimTexCrowd.sequences[2].countdown, 0);  // never stepped
  // The release puts back the load-time images.
  AnimTex_ReleaseAll();
  EXPECT_EQ(Kit_TextureGetRaster(Find(dict_, "c001_anm")), gAnimTexCrowd.loadRasters[0]);
  EXPECT_EQ(Kit_TextureGetRefCount(Find(dict_, "c001_anm")), 1);
}

TEST_F(AnimTexTest, BadFilesAreHeldOrCut) {
  struct Case {
    const char* what;
    const char* source;
    u32 usable;
    u32 firstCount;  // entries kept in sequence 0
    std::vector<int> shown;  // slot 0 over 15 steps
  };
  const Case kCases[] = {
      {"60 textures: the first 50", "textures 60\nsequence 2\n", 50, 1, Repeat({{2, 15}})},
      {"entries 0 and T + 1 show nothing", "textures 4\nsequence 0 2 5\n", 4, 3,
       Repeat({{1, 7}, {2, 7}, {2, 1}})},
      {"a sequence past the data is cut", "textures 4\nsequence count=9 2 3\n", 4, 2,
       Repeat({{2, 7}, {3, 7}, {2, 1}})},
      {"hold markers only", "textures 4\nsequence hold=1 hold=0\n", 4, 2, Repeat({{1, 15}})},
  };
  for (const Case& c : kCases) {
    AnimTex_ReleaseAll();
    std::vector<u8>& file = Build(c.source);
    ASSERT_NE(AnimTex_LoadSet(file.data(), static_cast<u32>(file.size()), &gAnimTexSecond, "f"), nullptr) << c.what;
    EXPECT_EQ(gAnimTexSecond.usable, c.usable) << c.what;
    EXPECT_EQ(gAnimTexSecond.sequences[0].count, c.firstCount) << c.what;
    // Only 4 "f" textures exist: the rest of a large set stays empty.
    EXPECT_EQ(gAnimTexSecond.textures[4], nullptr) << c.what;
    EXPECT_EQ(Run(15), c.shown) << c.what;
  }
  // Missing or short data loads nothing; more than 100 sequences read 100.
  u8 shortFile[8] = {};
  EXPECT_EQ(AnimTex_LoadSet(shortFile, sizeof shortFile, &gAnimTexSecond, "f"), nullptr);
  EXPECT_EQ(AnimTex_LoadSet(nullptr, 64, &gAnimTexSecond, "f"), nullptr);
  EXPECT_FALSE(gAnimTexSecond.loaded);
  for (const char* src : {"textures 1\nsequences 300\n", "textures 1\nsequences -2\n"}) {
    std::vector<u8>& file = Build(src);
    AnimTex_LoadSet(file.data(), static_cast<u32>(file.size()), &gAnimTexSecond, "f");
    EXPECT_EQ(gAnimTexSecond.sequenceCount, 100u) << src;
    AnimTex_ReleaseAll();
  }
}

}  // namespace
