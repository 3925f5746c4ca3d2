/*
 * Checks a ring of twenty portrait textures that is refilled from a disc archive while the caller
 * keeps asking. A look-up that misses returns null and starts or queues a read; servicing the
 * SkyFS queue completes it, and a later look-up returns the texture. The fixture mounts a small
 * disc, opens the archive, fills the ring and only then resets it, so each test starts with s0
 * oldest and s19 newest. Tests then compare slot order, pixel values and the pending count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gcc_restrict.h"
#include "kitbuild/kitbuild.h"
#include "resource_disc.h"

namespace {

std::vector<u8> Picture(const char* source) {
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(KitBuild_NativeTexture(source, &out, &error)) << error;
  return out;
}

// A portrait archive of 32 x 32 pictures (three sectors each) named a..z
// plus "tiny" (8 x 8, one sector), and a heads archive; the ring holds
// twenty textures named s0..s19.
class PortraitTest : public ResourceDiscTest {
 protected:
  void SetUp() override {
    ResourceDiscTest::SetUp();
    std::vector<DirArchiveEntry> entries;
    entries.push_back({"first.nat", Picture("texture p solid 32 32 1 1 1 255\n")});
    for (char c = 'a'; c <= 'z'; ++c) entries.push_back({std::string(1, c) + ".nat", Picture("texture p solid 32 32 9 8 7 255\n")});
    entries.push_back({"tiny.nat", Picture("texture p solid 8 8 5 5 5 255\n")});
    ASSERT_TRUE(TestDisc_Mount({{"PORTRAIT.DIR", DiscBuild_MakeDirArchive(entries)},
                                {"HEADS.DIR", DiscBuild_MakeDirArchive({{"x.txt", std::vector<u8>(10, 1)}})},
                                {"A.BIN", std::vector<u8>(100, 1)},
                                {"B.BIN", std::vector<u8>(100, 2)},
                                {"C.BIN", std::vector<u8>(100, 3)}}));
    Resource_OpenPortraitDir(r_);
    ASSERT_NE(r_->portraitDir, 0);
    // The size of one full picture is the yardstick for refills. It must exceed two sectors so
    // that "tiny", with its single sector, comes up short, while the buffer below has room for
    // three.
    r_->portraitSize = SkyFS_GetEntrySize(r_->portraitDir, "first.nat");
    ASSERT_GT(r_->portraitSize, 2 * SKYFS_SECTOR);
    r_->portraitBuffer = Mem_Alloc("Portrait Async Loading", 3 * SKYFS_SECTOR, 0);
    std::vector<u8> first = entries[0].data;
    // Each slot starts as a copy of the picture whose first byte is 1; archive pictures start with
    // 9 or 5, so one pixel tells whether a refill replaced the contents.
    for (int i = 0; i < RESOURCE_PORTRAITS; ++i) {
      r_->portraits[i] = Resource_ReadNativeTextureFromMemory(first.data(), static_cast<u32>(first.size()));
      GCC_RESTRICT_FALSE_POSITIVE_BEGIN
      Kit_TextureSetName(r_->portraits[i], ("s" + std::to_string(i)).c_str());
      GCC_RESTRICT_FALSE_POSITIVE_END
    }
    Resource_ResetPortraitRing(r_);
  }
  // The archive is closed first, while the disc is still mounted and the ring's textures exist;
  // the base class then destroys both.
  void TearDown() override {
    Resource_ClosePortraitDir(r_, 0);
    ResourceDiscTest::TearDown();
  }
  // Asks until the refill has come (the caller's later frames).
  KitTexture* Fetch(const char* name) {
    // The first pass places the request itself; each miss then gives the queue one service. Null
    // after 50 passes means the picture never arrived.
    for (int i = 0; i < 50; ++i) {
      if (KitTexture* t = Resource_GetPortrait(r_, name)) return t;
      SkyFS_ServiceQueue();
    }
    return nullptr;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> n;
    // Starts at the oldest slot and wraps: with portraitRing at 3, i = 0 reads slot 3 and i = 19
    // reads slot 22 % 20 = 2.
    for (int i = 0; i < RESOURCE_PORTRAITS; ++i) n.push_back(Kit_TextureGetName(r_->portraits[(r_->portraitRing + i) % 20]));
    return n;  // least to most recently used
  }
  u8 FirstPixel(KitTexture* t) {
    u8* p = Kit_RasterLock(Kit_TextureGetRaster(t), 0, KIT_LOCK_READ);
    u8 v = p ? p[0] : 0;
    Kit_RasterUnlock(Kit_TextureGetRaster(t));
    return v;
  }
};

TEST_F(PortraitTest, AMissLoadsThePictureAndALaterLookUpFindsIt) {
  // Asked for as "A" and looked up as "a": names match regardless of case, and the slot keeps the
  // spelling of the first request.
  EXPECT_EQ(Resource_GetPortrait(r_, "A"), nullptr);
  EXPECT_EQ(Resource_IsPortraitLoading(), 1);
  EXPECT_EQ(Resource_GetPortrait(r_, "a"), nullptr) << "named, not yet filled";
  KitTexture* t = Fetch("a");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t, r_->portraits[0]) << "the oldest slot was taken";
  EXPECT_EQ(FirstPixel(t), 9);
  EXPECT_EQ(Names().back(), "A");
  // Unknown names are never read; asking again asks again.
  EXPECT_EQ(Resource_GetPortrait(r_, "nobody"), nullptr);
  EXPECT_EQ(Resource_IsPortraitLoading(), 0);
  // The generic portrait.
  r_->genericPortrait = r_->portraits[5];
  EXPECT_EQ(Resource_GetPortrait(r_, "GenericPlayer"), r_->portraits[5]);
  r_->genericPortrait = nullptr;
}

TEST_F(PortraitTest, HitsMoveToTheNewestPlaceAndTheOldestGoesFirst) {
  std::vector<std::string> before = Names();
  ASSERT_NE(Resource_GetPortrait(r_, "s19"), nullptr);
  EXPECT_EQ(Names(), before) << "a hit on the newest leaves the ring as it was";
  ASSERT_NE(Resource_GetPortrait(r_, "s3"), nullptr);
  std::vector<std::string> expect = before;
  expect.erase(expect.begin() + 3);
  expect.push_back("s3");
  EXPECT_EQ(Names(), expect);
  // Twenty new names push out the least recently used first.
  for (char c = 'a'; c < 'a' + 20; ++c) ASSERT_NE(Fetch(std::string(1, c).c_str()), nullptr) << c;
  std::vector<std::string> now = Names();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(now[i], std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(Resource_GetPortrait(r_, "s3"), nullptr) << "s3 went last";
}

TEST_F(PortraitTest, PendingNamesAreServedLastInFirstOut) {
  EXPECT_EQ(Resource_GetPortrait(r_, "a"), nullptr);
  EXPECT_EQ(Resource_GetPortrait(r_, "b"), nullptr);
  EXPECT_EQ(Resource_GetPortrait(r_, "c"), nullptr);
  EXPECT_EQ(Resource_GetPortrait(r_, "B"), nullptr);  // already pending
  // "a" went straight to loading, so only "b" and "c" wait.
  EXPECT_EQ(r_->pendingCount, 2);
  ASSERT_TRUE(SkyFS_Drain());
  EXPECT_EQ(r_->pendingCount, 0);
  std::vector<std::string> names = Names();
  // A slot becomes newest when its refill is served, so the ring's tail records the serving order:
  // "c" overtook "b".
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), (std::vector<std::string>{"a", "c", "b"}));
  // At most 19 wait.
  EXPECT_EQ(Resource_GetPortrait(r_, "d"), nullptr);
  // These are 22 names behind "d", more than can wait.
  for (char c = 'e'; c <= 'z'; ++c) Resource_GetPortrait(r_, std::string(1, c).c_str());
  EXPECT_EQ(r_->pendingCount, 19);
  ASSERT_TRUE(SkyFS_Drain());
}

TEST_F(PortraitTest, AShortRefillKeepsTheOldPicture) {
  KitTexture* victim = r_->portraits[0];
  EXPECT_EQ(Resource_GetPortrait(r_, "tiny"), nullptr);
  ASSERT_TRUE(SkyFS_Drain());
  EXPECT_EQ(Resource_IsPortraitLoading(), 0);
  // The short entry still counts as loaded: the slot answers to "tiny" but keeps its former pixels
  // and 32-pixel width.
  KitTexture* t = Resource_GetPortrait(r_, "tiny");
  ASSERT_EQ(t, victim);
  EXPECT_EQ(FirstPixel(t), 1) << "the old picture stays";
  EXPECT_EQ(Kit_RasterGetWidth(Kit_TextureGetRaster(t)), 32);
}

TEST_F(PortraitTest, TheArchiveMakesWayWhenTheFileSlotsAreBusyAndComesBack) {
  int files[3];
  const char* paths[3] = {"A.BIN", "B.BIN", "C.BIN"};
  // Three open files together with the portrait archive occupy every file slot, which the next
  // assertion confirms.
  for (int i = 0; i < 3; ++i) ASSERT_NE(files[i] = SkyFS_OpenFile(paths[i], 0, 0), 0);
  ASSERT_EQ(SkyFS_AllFileSlotsBusy(), 1);
  EXPECT_EQ(Resource_GetPortrait(r_, "q"), nullptr);  // a refill under way is served first
  // Opening the heads archive needs a slot, so the portrait archive is closed for it, after the
  // read of "q" has finished. Closing the heads archive opens the portraits again.
  int heads = Resource_OpenHeadsDir(r_);
  EXPECT_NE(heads, 0);
  EXPECT_EQ(r_->portraitDir, 0);
  EXPECT_EQ(Resource_IsPortraitLoading(), 0);
  EXPECT_EQ(Resource_OpenHeadsDir(r_), heads) << "cached";
  Resource_CloseHeadsDir(r_);
  EXPECT_NE(r_->portraitDir, 0);
  EXPECT_NE(Resource_GetPortrait(r_, "q"), nullptr) << "the refill landed before the close";
  for (int f : files) SkyFS_CloseFile(f);
  // With a free slot nothing is closed.
  Resource_OpenHeadsDir(r_);
  EXPECT_NE(r_->portraitDir, 0);
  Resource_CloseHeadsDir(r_);
}

}  // namespace
