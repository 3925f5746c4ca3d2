// The pause menu's camera record, set up by the game's first
// initialisation step.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/mem.h"
#include "frontend/shell_pause_camera.h"

namespace {

TEST(ShellPauseCamera, TheRecordLooksAcrossTheFieldFromBehindHome) {
  // The record keeps its blocks after the test: the pool lives as long.
  static std::vector<u8> heap(8192);
  static MemPool pool{};
  Mem_InitPool(&pool, "Game", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  Shell_PauseCameraSetup();
  Mem_SetCurrentPool(saved);
  const ShellPauseCamera* p = Shell_GetPauseCameraHolder();
  constexpr f32 kDegrees = 3.14159265f / 180.0f;
  EXPECT_EQ(p->camera.eye.x, -12.0f);
  EXPECT_EQ(p->camera.eye.y, -12.0f);
  EXPECT_EQ(p->camera.eye.z, 5.0f);
  EXPECT_EQ(p->camera.target.x, 100.0f);
  EXPECT_EQ(p->camera.target.y, 100.0f);
  EXPECT_EQ(p->camera.target.z, 5.0f);
  EXPECT_EQ(p->camera.roll, 0.0f);
  EXPECT_FLOAT_EQ(p->camera.viewAngle, 50.0f * kDegrees);
  EXPECT_EQ(p->camera.nearClip, 3.0f);
  EXPECT_EQ(p->camera.farClip, 4000.0f);
  // Its matrix is built at once; the blocks are the pool's.
  ASSERT_NE(p->camera.matrix, nullptr);
  EXPECT_EQ(p->camera.dirty, 0u);
  const auto inPool = [&](const void* block) {
    return block >= static_cast<const void*>(heap.data()) && block < static_cast<const void*>(heap.data() + heap.size());
  };
  EXPECT_TRUE(inPool(p->camera.matrix));
  EXPECT_TRUE(inPool(p->view.projection));
  EXPECT_TRUE(inPool(p->stack.matrix));
  // The 45-degree view projects onto the 640 x 480 screen.
  EXPECT_FLOAT_EQ(p->view.halfFieldOfView, 22.5f * kDegrees);
  EXPECT_NEAR(p->view.projection[0], 320.0f / std::tan(22.5f * kDegrees), 1e-3f);
  EXPECT_EQ(p->stack.created, 1u);
  EXPECT_EQ(p->stack.view, &p->view);
}

}  // namespace
