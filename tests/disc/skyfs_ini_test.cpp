// Ini texts read out of archives on a test disc.
#include <gtest/gtest.h>

#include "base/mem.h"
#include "disc/ini_load.h"
#include "skyfs_disc.h"

namespace {

// Loads an ini text from a disc archive, once with plain reads and once through the queue, and
// checks its parsed values. Loads run against a private pool that each set-up initialises afresh
// over the same static heap.
class SkyFSIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mem_InitPool(&pool_, "TEST", heap_, sizeof(heap_), 128, 0);
    before_ = Mem_GetCurrentPool();
    Mem_SetCurrentPool(&pool_);
    std::vector<u8> archive = DiscBuild_MakeDirArchive(
        {{"Lights.ini", DiscBuild_Bytes("; sun\r\n[Sun]\r\nheight=  12  ;\r\nscale=-1.25\r\nname=High noon\r\n")},
         {"empty.ini", {}}});
    ASSERT_TRUE(TestDisc_Mount({{"PARK.DIR", archive}}));
  }
  void TearDown() override {
    TestDisc_Unmount();
    // pool_ dies with the fixture, so the earlier pool must be current again before then.
    Mem_SetCurrentPool(before_);
  }
  alignas(128) static inline u8 heap_[256 * 1024];
  MemPool pool_{};
  MemPool* before_ = nullptr;
};

TEST_F(SkyFSIniTest, LoadsFromPlainAndQueuedArchives) {
  for (int queued = 0; queued < 2; ++queued) {
    SkyFS_Init();
    int dir = SkyFS_OpenDir("PARK.DIR", queued);
    ASSERT_NE(dir, 0);
    IniFile* ini = Ini_Load("LIGHTS.INI", dir);
    ASSERT_NE(ini, nullptr) << queued;
    EXPECT_STREQ(ini->name, "LIGHTS.INI");
    // 7 + 7 + 16 + 13 + 16 bytes: line ends and the comment line count too.
    EXPECT_EQ(ini->textLength, 59);
    EXPECT_EQ(Ini_GetInt(ini, "Sun", "height", 0), 12);
    EXPECT_EQ(Ini_GetFloat(ini, "Sun", "scale", 0.0f), -1.25f);
    char out[32];
    EXPECT_STREQ(Ini_GetString(ini, "Sun", "name", "", out, sizeof(out)), "High noon");
    EXPECT_EQ(Ini_Load("missing.ini", dir), nullptr);
    EXPECT_EQ(Ini_Load("empty.ini", dir), nullptr);
    // No drain was called here, so a queued load has to finish its own read before returning.
    EXPECT_EQ(SkyFS_IsIdle(), 1);
    SkyFS_CloseDir(dir);
  }
}

}  // namespace
