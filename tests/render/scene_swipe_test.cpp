// The swipe transition, the view, the point projection and the ballpark's
// load and unload steps.
#include <cmath>
#include <string>
#include <vector>

#include "base/standin_log.h"
#include "core/appdir.h"
#include "game/gameblock.h"
#include "kitbuild/kitbuild.h"
#include "platform/sndlib.h"
#include "resource/resource.h"
#include "sound/sfx.h"
#include "sound/sound.h"
#include "scene_support.h"

namespace {

using scene_support::Key;

class SwipeTest : public scene_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ResourceManager* r = Main_GetResources();
    r->models[SWIPE_MODEL] = MakeModel(2, nullptr, &hierarchy_);
    r->animations[SWIPE_ANIMATION] =
        MakeAnimation(2.0f, {Key(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1), Key(2.0f, 0.0f, 40.0f, 0.0f, 0.0f, 0)});
    gGame.stepCounter = 1000;
    Transition_Init();
    gAppDirector.requested = 0;
    StandIn_ClearLog();
    // A fresh effects player over a clean library.
    Audio_TestReset();
    SOUND_Init();
    Sfx_CreatePlayer();
  }
  void TearDown() override {
    Audio_TestReset();
    Transition_Release();
    ResourceManager* r = Main_GetResources();
    r->models[SWIPE_MODEL] = nullptr;
    r->animations[SWIPE_ANIMATION] = nullptr;
    r->models[BALLPARK_MODEL] = nullptr;
    gAppDirector.requested = 0;
    SceneTest::TearDown();
  }
  // Library commands applied so far that start with `prefix`.
  static int Applied(const std::string& prefix) {
    SOUND_FlushCommands(0);
    int n = 0;
    for (int i = 0; i < SOUND_GetLogCount(); ++i) n += std::string(SOUND_GetLogEntry(i)).rfind(prefix, 0) == 0;
    return n;
  }
  KitHierarchy* hierarchy_ = nullptr;
};

TEST_F(SwipeTest, ASecondSwipeWithinSixtyFramesRidesOnTheFirst) {
  Swipe_Start(5, 0.0f);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_SWIPE);
  // Effect 37 on the first group B channel, then its volume: 1.0 x 1.4
  // held to full.
  EXPECT_EQ(Applied("0 37 13 "), 1);
  EXPECT_EQ(Applied("2 13 4096 4096"), 1);
  for (int i = 0; i < 30; ++i) Swipe_ModeUpdate(1.0f / 60.0f);
  EXPECT_EQ(gGame.stepCounter, 1030);
  Swipe_Start(7, 0.0f);
  EXPECT_EQ(Applied("0 37 "), 1);  // no second sound
  // The first swipe's 0.8 s hands over to the second's mode: 48 steps of
  // 1/60 s sum to just under 0.8 in single precision, so its 49th step.
  for (int i = 31; i <= 49; ++i) {
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_SWIPE) << i;
    Swipe_ModeUpdate(1.0f / 60.0f);
  }
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), 7);
  EXPECT_TRUE(Transition_IsVisible());  // still covering until 1.0 s
  for (int i = 0; i < 12; ++i) Swipe_Update();
  EXPECT_FALSE(Transition_IsVisible());
}

TEST_F(SwipeTest, AStartFractionBeginsPartWayAndStillEndsAtEightTenths) {
  ASSERT_EQ(gTransition.swipeHierarchy, hierarchy_);
  EXPECT_FLOAT_EQ(gSwipeTable[0].animStep, (1.0f / 60.0f) * 2.0f);
  Swipe_Start(9, 0.5f);
  EXPECT_FLOAT_EQ(Kit_HierarchyGetCurrentTime(hierarchy_), 1.0f);
  // Node 0 is half-way along its 40 cm move.
  EXPECT_NEAR(Kit_FrameGetLTM(Kit_HierarchyGetNodeFrame(hierarchy_, 0))->pos.x, 20.0f, 1e-3f);
  int steps = 0;
  while (AppDir_GetRequestedMode(&gAppDirector) != 9 && steps < 100) {
    Swipe_Update();
    ++steps;
  }
  EXPECT_EQ(steps, 49);  // as from the start: the time at 0.8 s
}

TEST_F(SwipeTest, ProjectionOfPoints) {
  f32* m = Render_GetProjectionMatrix();
  for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  m[12] = 1.0f;  // x offset
  const f32 points[] = {10.0f, 20.0f, 0.5f, 8.0f, 4.0f, 4.0f};
  f32 out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(Render_ProjectPoints(2, points, out), 0);
  EXPECT_EQ(std::vector<f32>(out, out + 8), (std::vector<f32>{0.0f, 11.0f, 20.0f, 1.0f, 0.0f, 2.25f, 1.0f, 0.25f}));
  f32 untouched[4] = {9, 9, 9, 9};
  Render_ProjectPoints(0, points, untouched);
  EXPECT_EQ(untouched[0], 9.0f);
}

TEST_F(SwipeTest, ViewOfAQuarterTurn) {
  View view{};
  View_Create(&view, 0.7853982f);
  EXPECT_FLOAT_EQ(view.halfFieldOfView, 0.7853982f / 2.0f);
  EXPECT_NEAR(view.projection[0], 320.0f / std::tan(3.14159265f / 8.0f), 1e-3f);
  EXPECT_NEAR(view.projection[5], -view.projection[0], 1e-6f);
  EXPECT_EQ(view.projection[8], 320.0f);
  EXPECT_EQ(view.projection[9], 240.0f);
  EXPECT_EQ(view.projection[10], 1.0f);
  EXPECT_NE(view.second, nullptr);
}

TEST_F(SwipeTest, BallparkLoadStepsAndUnload) {
  ResourceManager* r = Main_GetResources();
  KitClump* park = MakeModel(1, nullptr);
  r->models[BALLPARK_MODEL] = park;
  EXPECT_EQ(Ren_Load(0, nullptr), 1);
  std::vector<i32> states;
  std::vector<i32> answers;
  do {
    answers.push_back(Ren_Load(1, nullptr));
    states.push_back(Ren_GetInnerState());
  } while (answers.back() != 0 && answers.size() < 10);
  EXPECT_EQ(states, (std::vector<i32>{3, 4, 5, 7, 0}));
  EXPECT_EQ(answers, (std::vector<i32>{1, 1, 1, 1, 0}));
  EXPECT_EQ(Ren_GetBallparkClump(), park);
  EXPECT_EQ(Kit_GeometryGetFlags(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(park, 0))) & KIT_GEOMETRY_LIT, 0u);
  // The unload lets the animated textures go.
  MakeDict({"f001_anm"});
  std::vector<u8> file;
  std::string error;
  ASSERT_TRUE(KitBuild_AnimTex("textures 1\nsequence 1\n", &file, &error));
  AnimTex_LoadSet(file.data(), static_cast<u32>(file.size()), &gAnimTexSecond, "f");
  ASSERT_TRUE(gAnimTexSecond.loaded);
  Ren_Unload();
  EXPECT_FALSE(gAnimTexSecond.loaded);
  EXPECT_EQ(Ren_GetBallparkClump(), nullptr);
}

}  // namespace
