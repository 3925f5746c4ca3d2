// The shell's ballpark background: built as the front end opens, with the
// game camera on the studio tour; its flags; and what the front end's
// render slot draws behind the menus and in which order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/mem.h"
#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "frontend/shell.h"
#include "frontend/shell_scene.h"
#include "platform/clock.h"
#include "render/frame.h"
#include "render/gamerender.h"
#include "render/pushbuf.h"
#include "screen_host.h"

namespace {

constexpr f32 kDegrees = 3.14159265f / 180.0f;

// The scene's and the camera's blocks come from the current pool, as in
// the shell's heap phase.
class ShellSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    heap_.resize(1 << 16);
    Mem_InitPool(&pool_, "Shell", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    saved_ = Mem_GetCurrentPool();
    Mem_SetCurrentPool(&pool_);
    AppDir_Construct(&gAppDirector, gAppModes);
  }
  void TearDown() override {
    Shell_DestroyBackgroundScene();
    Shell_SetTrophyRoomOn(0);
    Screen_Shutdown();
    Mem_SetCurrentPool(saved_);
  }
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
};

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST_F(ShellSceneTest, TheFrontEndOpensOnTheStudioTourBehindItsMenus) {
  GameCam_RestartStudioTour();  // as at program start
  Shell_EnterAttract(APPDIR_MODE_SHELLDMV_ATTRACT);
  EXPECT_EQ(Shell_IsBackgroundSceneCreated(), 1);
  EXPECT_EQ(Shell_IsBackgroundSceneOn(), 1);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_STUDIO_TOUR);
  const Camera* camera = GameCam_GetCamera();
  EXPECT_EQ(camera->nearClip, 1.0f) << "the studio's clips";
  EXPECT_EQ(camera->farClip, 150.0f);

  // Each shell update moves the camera: the first shows tour 1's first key,
  // the 241st its second.
  Shell_Update(1.0f / 60.0f);
  ExpectNear(camera->eye, {-35.84f, -32.48f, 7.91f}, "tour 1, first key");
  ExpectNear(camera->target, {-0.28f, 9.5f, 7.22f}, "its target");
  EXPECT_NEAR(camera->viewAngle, 53.35f * kDegrees, 1e-5f);
  for (int i = 0; i < 240; ++i) Shell_Update(1.0f / 60.0f);
  ExpectNear(camera->eye, {-17.94f, -33.17f, 7.18f}, "tour 1, second key");

  // Leaving the shell for a game takes the scene down.
  Shell_Exit(APPDIR_MODE_SHELLDMV);
  EXPECT_EQ(Shell_IsBackgroundSceneCreated(), 0);
  EXPECT_EQ(Shell_IsBackgroundSceneOn(), 0);
}

TEST_F(ShellSceneTest, TheSceneIsBuiltOnceAndItsFlagIsTheRenderSlotsAlone) {
  Shell_CreateBackgroundScene();
  const u32 freeAfterFirst = Mem_PoolGetFreeSize(&pool_);
  Shell_CreateBackgroundScene();  // builds it again: the first one goes
  EXPECT_EQ(Shell_IsBackgroundSceneCreated(), 1);
  EXPECT_LT(Mem_PoolGetFreeSize(&pool_), freeAfterFirst) << "a new view and matrix stack";

  // Turning the drawing off keeps the scene; the trophy flag is its own.
  Shell_SetBackgroundSceneOn(0);
  EXPECT_EQ(Shell_IsBackgroundSceneCreated(), 1);
  EXPECT_EQ(Shell_IsBackgroundSceneOn(), 0);
  Shell_SetTrophyRoomOn(1);
  EXPECT_EQ(Shell_IsTrophyRoomOn(), 1);
  Shell_SetBackgroundSceneOn(1);
  EXPECT_EQ(Shell_IsTrophyRoomOn(), 1);

  Shell_DestroyBackgroundScene();
  EXPECT_EQ(Shell_IsBackgroundSceneOn(), 0);
  Shell_DestroyBackgroundScene();  // nothing left to destroy
  EXPECT_EQ(Shell_IsBackgroundSceneCreated(), 0);
  EXPECT_EQ(Shell_IsTrophyRoomOn(), 1) << "not the background's to clear";
}

TEST_F(ShellSceneTest, TheRenderSlotDrawsTheBallparkElseTheTrophyRoomThenFlips) {
  Clock_SetVirtual(true);
  Ps2Main_InstallVblankHandler();
  // The scenes' passes go to a push buffer of their own; nothing plays them.
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  PushBuf_Get()->process = [](CPushBuffer*) {};
  std::vector<GameRenderTraceEntry> trace;
  GameRender_SetTrace(&trace);
  TestHost host;
  Render_FlipOnVBlank(nullptr);  // the clock's first blank
  const struct {
    bool screen, background, trophy;
    u8 drawn;  // 0: nothing behind the movie
  } cases[] = {
      {true, true, false, GAMERENDER_TRACE_SHELL_SCENE},  {true, true, true, GAMERENDER_TRACE_SHELL_SCENE},
      {true, false, true, GAMERENDER_TRACE_TROPHY_ROOM}, {true, false, false, 0},
      {false, true, true, 0},  // no screen loaded: nothing but the flip
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen << c.background << c.trophy);
    Screen_Shutdown();
    if (c.screen) {
      host.Request("timeline");
      host.Step();
      ASSERT_NE(Screen_GetCurrent(), nullptr);
    }
    Shell_SetBackgroundSceneOn(c.background);
    Shell_SetTrophyRoomOn(c.trophy);
    trace.clear();
    const u32 vblanks = Ps2Main_GetVblankCount();
    Shell_Render(0, 0, APPDIR_MODE_SHELLDMV, 1.0f / 60.0f);
    std::vector<u8> scenes;
    for (const GameRenderTraceEntry& e : trace) scenes.push_back(e.step);
    EXPECT_EQ(scenes, c.drawn ? std::vector<u8>{c.drawn} : std::vector<u8>{}) << "one scene at most";
    EXPECT_NE(Ps2Main_GetVblankCount(), vblanks) << "the slot flips";
  }
  GameRender_SetTrace(nullptr);
  if (PushBuf_IsBatchOpen()) PushBuf_EndBatch();
  Ps2Main_RemoveVblankHandler();
}

}  // namespace
