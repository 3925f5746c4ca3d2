// The resource tests' world: a game heap of their own, the sample disc (or
// a fixture image) mounted, and a resource manager cleared per test. On
// tear-down every kit object must be gone.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "platform/kit/kit_objects.h"
#include "resource/loader.h"
#include "resource/resource.h"
#include "skyfs_disc.h"

inline std::string ResourceDisc_SamplePath() { return std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso"; }

// Mounts the sample disc the build writes. 1 when it opened.
inline int ResourceDisc_MountSample() {
  if (!Cdvd_OpenImage(ResourceDisc_SamplePath().c_str())) return 0;
  IsoCache_Build("cdrom0:\\");
  SkyFS_Init();
  return 1;
}

class ResourceDiscTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.assign(8u << 20, 0);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "ResourceDiscTest", arena_.data(), static_cast<u32>(arena_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    r_ = new ResourceManager{};
  }
  void TearDown() override {
    for (int i = 0; i < RESOURCE_MODEL_SLOTS; ++i) Resource_ReleaseModel(r_, i);
    for (int i = 0; i < RESOURCE_ANIMATION_SLOTS; ++i) Resource_ReleaseAnimation(r_, i);
    Resource_ReleaseModelTable(r_);
    for (KitTexture*& p : r_->portraits) {
      if (p) Kit_TextureDestroy(p);
      p = nullptr;
    }
    for (int i = 0; i < RESOURCE_TEXDICT_SLOTS; ++i) Resource_ReleaseTexDict(r_, i);
    for (int i = 0; i < RESOURCE_MOVIE_SLOTS; ++i) Resource_ReleaseMovie(r_, i);
    Kit_WorldDestroy(r_->ballparkWorld);
    Kit_TextureSetFindCallback(nullptr);
    TestDisc_Unmount();
    delete r_;
    Mem_SetCurrentPool(previous_);
    EXPECT_EQ(Kit_CountLiveObjects(), 0);
  }
  // Calls a set until it reports done; -> the calls, -1 when it never did.
  template <typename Fn>
  static int Run(Fn fn, int done = 1, int limit = 400) {
    for (int i = 1; i <= limit; ++i)
      if (fn() == done) return i;
    return -1;
  }
  std::vector<u8> arena_;
  MemPool pool_{};
  MemPool* previous_ = nullptr;
  ResourceManager* r_ = nullptr;
};
