// The ballpark tests' world: a game heap of their own, the ballpark
// database of the sample league on a fixture disc, riverside's collision
// world as the collision sector.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "discbuild/discbuild.h"
#include "leaguegen.h"
#include "park_fixture.h"
#include "platform/kit/kit_objects.h"
#include "render/stadium.h"
#include "skyfs_disc.h"

// "STADIUMDB.stats" as the league builder writes it for the sample disc.
inline std::vector<u8> StadiumFixture_Table() {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/stadiums.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(LeagueGen_BuildStadiumDB(text.str(), std::string(VARDLE_SOURCE_DIR) + "/data/ballpark", &out, &error))
      << error;
  return out;
}

class StadiumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_.assign(1u << 20, 0);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    Stadium_ForgetDB();
  }
  void TearDown() override {
    Stadium_InitWorldFrom(nullptr);
    Kit_WorldDestroy(world_);
    Stadium_ForgetDB();
    TestDisc_Unmount();
    Mem_SetCurrentPool(saved_);
  }
  // Mounts a disc whose statistics archive holds the given entries and
  // loads the ballpark database from it.
  void LoadDB(const std::vector<DirArchiveEntry>& entries) {
    ASSERT_TRUE(TestDisc_Mount({{"STATS\\STATS.DIR", DiscBuild_MakeDirArchive(entries)}}));
    const int archive = SkyFS_OpenDir("STATS\\STATS.dir", 0);
    ASSERT_NE(archive, 0);
    struct Close {
      int a;
      ~Close() { SkyFS_CloseDir(a); }
    } close{archive};
    Stadium_LoadDB(archive);
  }
  void UseWorld(KitWorld* world) {
    ASSERT_NE(world, nullptr);
    Kit_WorldDestroy(world_);
    world_ = world;
    Stadium_InitWorldFrom(world_);
  }
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  KitWorld* world_ = nullptr;
};
