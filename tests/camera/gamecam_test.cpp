// The camera record's view matrix and the game camera's update loop and
// shared mechanics: modes and their clock, the render camera's placement,
// the orbit easing with its snap and backstop tilt, the point movers.
#include <cmath>
#include <vector>

#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "game/game_fixture.h"
#include "league/statsfile.h"
#include "platform/kit/kit.h"
#include "render/render.h"
#include "render/stadium.h"
#include "resource/rendercam.h"

namespace {

class GameCamTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gGame.stepLength = 1.0f / 60.0f;
    GameCam_Init(1.0f, 4000.0f);
  }
  void TearDown() override {
    Stadium_ForgetDB();
    GameTest::TearDown();
  }
  // A one-row ballpark database whose backstop value is b (ft).
  void LoadBallpark(f32 b) {
    constexpr i32 rows = 21;  // row 20, the default ballpark, must exist
    db_.assign(STATS_FILE_HEADER_SIZE + rows * STADIUM_RECORD_SIZE, 0);
    WriteLE32(db_.data() + STATS_FILE_COUNT_OFFSET, rows);
    std::memcpy(db_.data() + STATS_FILE_HEADER_SIZE + STADIUM_CENTRE_DEPTH, &b, sizeof b);
    ASSERT_EQ(Stadium_LoadDBFromMemory(db_.data(), static_cast<u32>(db_.size())), 1);
    settings->word[GAMESETTINGS_WORD_BALLPARK] = 0;
  }
  static void ExpectVec(const Vec3& v, f32 x, f32 y, f32 z, const char* what, f32 tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance) << what;
    EXPECT_NEAR(v.y, y, tolerance) << what;
    EXPECT_NEAR(v.z, z, tolerance) << what;
  }
  std::vector<u8> db_;
};

TEST_F(GameCamTest, ViewMatrixHasTheBasisAsColumnsAndStaysUntilMarked) {
  Camera c{};
  Camera_Init(&c, Vec3{0, 0, 0}, Vec3{1, 0, 0}, 0.0f, 0.8726646f, 3.0f, 4000.0f);
  const f32 want[16] = {0, 0, 1, 0,  -1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(c.matrix[i], want[i], 1e-6f) << "element " << i;
  EXPECT_EQ(c.dirty, 0u);
  EXPECT_EQ(c.nearClip, 3.0f);
  EXPECT_EQ(c.farClip, 4000.0f);

  // Direct stores do not mark the matrix: it keeps the old view.
  c.eye = Vec3{5, 5, 5};
  c.target = Vec3{9, 1, 2};
  Camera_UpdateView(&c);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.matrix[i], want[i]) << "element " << i;

  // A marked camera is rebuilt: the eye maps to the origin of view space.
  Camera_Set(&c, Vec3{10, 20, 5}, Vec3{50, 20, 5}, 0.0f, 0.5f);
  Camera_UpdateView(&c);
  const f32 e[3] = {10, 20, 5};
  for (int col = 0; col < 3; ++col) {
    f32 v = c.matrix[12 + col];
    for (int k = 0; k < 3; ++k) v += e[k] * c.matrix[4 * k + col];
    EXPECT_NEAR(v, 0.0f, 1e-4f) << "column " << col;
  }

  // An eye on its target keeps the last matrix; so does a line of sight
  // straight down.
  f32 before[16];
  for (int i = 0; i < 16; ++i) before[i] = c.matrix[i];
  for (const Vec3& target : {Vec3{10, 20, 5}, Vec3{10, 20, -50}}) {
    Camera_Set(&c, Vec3{10, 20, 5}, target, 0.0f, 0.5f);
    Camera_UpdateView(&c);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(c.matrix[i], before[i]) << "element " << i;
  }
}

TEST_F(GameCamTest, RollTurnsTheViewAboutTheLineOfSight) {
  Camera plain{}, rolled{};
  Camera_Init(&plain, Vec3{0, 0, 0}, Vec3{1, 0, 0}, 0.0f, 0.8f, 3.0f, 4000.0f);
  Camera_Init(&rolled, Vec3{0, 0, 0}, Vec3{1, 0, 0}, MATH_PI / 2.0f, 0.8f, 3.0f, 4000.0f);
  // Rz(-90 degrees) x M: rows 0 and 1 trade places, one negated; the line
  // of sight and the last row stay.
  for (int col = 0; col < 4; ++col) {
    EXPECT_NEAR(rolled.matrix[col], -plain.matrix[4 + col], 1e-6f) << col;
    EXPECT_NEAR(rolled.matrix[4 + col], plain.matrix[col], 1e-6f) << col;
    EXPECT_NEAR(rolled.matrix[8 + col], plain.matrix[8 + col], 1e-6f) << col;
    EXPECT_NEAR(rolled.matrix[12 + col], plain.matrix[12 + col], 1e-6f) << col;
  }
}

TEST_F(GameCamTest, InitBuildsTheOpeningViewInModeNone) {
  const Camera* c = GameCam_GetCamera();
  ExpectVec(c->eye, -18, -18, 6.5f, "eye");
  ExpectVec(c->target, 42, 42, 5.5f, "target");
  EXPECT_FLOAT_EQ(GameCam_GetViewAngle(), 0.8726646f);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_NONE);
  EXPECT_NEAR(GameCam_GetYaw(), MATH_PI / 4.0f, 1e-5f);
  EXPECT_NEAR(GameCam_GetDistance(), std::sqrt(60.0f * 60.0f * 2.0f + 1.0f), 1e-3f);
}

TEST_F(GameCamTest, AModeSetTwiceInAStepStartsOnceWithTimeZero) {
  GameCam_SetMode(GAMECAM_PLAY_OVER);
  GameCam_SetMode(GAMECAM_PLAY_OVER);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_PLAY_OVER);
  EXPECT_EQ(GameCam_GetTimeInMode(), -1.0f);
  gGameCam.snap = 1;
  GameCam_Update();
  EXPECT_FLOAT_EQ(GameCam_GetTimeInMode(), 1.0f / 60.0f);
  EXPECT_EQ(gGameCam.snap, 0u) << "a behaviour run at time 0 clears the snap flag";
  GameCam_Update();
  EXPECT_FLOAT_EQ(GameCam_GetTimeInMode(), 2.0f / 60.0f);
  // Slow motion: the clock runs on the scaled step.
  gGame.stepLength = 0.25f / 60.0f;
  GameCam_Update();
  EXPECT_FLOAT_EQ(GameCam_GetTimeInMode(), 2.25f / 60.0f);
}

TEST_F(GameCamTest, ModeNoneKeepsTheRecordButStillPlacesTheRenderCamera) {
  KitCamera* kit = RenderCamera_Create(64, 48, 1, KIT_RASTER_CAMERA);
  ASSERT_NE(kit, nullptr);
  Render_SetCameraHolder(0, kit);
  GameCam_Init(1.0f, 4000.0f);
  f32 wx = 0, wy = 0;
  Kit_CameraGetViewWindow(kit, &wx, &wy);
  EXPECT_FLOAT_EQ(Kit_CameraGetFarClip(kit), 4000.0f * RENDERCAM_FEET_TO_KIT);
  EXPECT_FLOAT_EQ(Kit_CameraGetNearClip(kit), RENDERCAM_FEET_TO_KIT);

  const f32 ahead[3] = {100.0f, 0.0f, 5.0f};
  const f32 behind[3] = {-100.0f, 0.0f, 5.0f};
  struct Case {
    Vec3 target;
    bool seesAhead;
  };
  for (const Case& c : {Case{{50, 0, 5}, true}, Case{{-50, 0, 5}, false}}) {
    Camera_Set(GameCam_GetCamera(), Vec3{0, 0, 5}, c.target, 0.0f, 0.8f);
    GameCam_Update();
    ExpectVec(GameCam_GetCamera()->target, c.target.x, c.target.y, c.target.z, "mode 0 keeps the record");
    EXPECT_EQ(Resource_SphereCulledByCamera(ahead, kit, 2.0f), c.seesAhead ? 0 : 1);
    EXPECT_EQ(Resource_SphereCulledByCamera(behind, kit, 2.0f), c.seesAhead ? 1 : 0);
  }
  Render_SetCameraHolder(0, nullptr);
  RenderCamera_Destroy(kit);
}

TEST_F(GameCamTest, SnapLandsTheOrbitOnItsGoalsThenItEases) {
  gGameCam.mode = GAMECAM_PITCH;
  Camera_Set(GameCam_GetCamera(), Vec3{-30, -30, 10}, Vec3{0.5f, 0.5f, 3.5f}, 0.0f, 0.4f);
  GameCam_SyncOrbit();
  gGameCam.snap = 1;
  const f32 pitchGoal = 2.0f * GAMECAM_DEG;
  GameCam_EaseOrbit(pitchGoal, 26.0f, 0.1f, 0.1f, 0.1f);
  EXPECT_NEAR(GameCam_GetYaw(), MATH_PI / 4.0f, 1e-5f) << "the yaw aims from the diagonal";
  EXPECT_NEAR(GameCam_GetPitch(), pitchGoal, 1e-6f);
  EXPECT_NEAR(GameCam_GetDistance(), 26.0f, 1e-5f);
  // The eye sits 26 ft back on the diagonal, below the target's height.
  const Vec3 eye = GameCam_GetCamera()->eye;
  EXPECT_NEAR(eye.x, 0.5f - 26.0f * std::cos(pitchGoal) * 0.70710678f, 1e-3f);
  EXPECT_NEAR(eye.z, 3.5f - 26.0f * std::sin(pitchGoal), 1e-4f);

  gGameCam.snap = 0;
  GameCam_EaseOrbit(pitchGoal, 46.0f, 0.1f, 0.1f, 0.1f);
  EXPECT_NEAR(GameCam_GetDistance(), 28.0f, 1e-4f) << "a tenth of the way";
}

TEST_F(GameCamTest, AFarTargetBehindThePlateTiltsThePitchGoalStraightDown) {
  LoadBallpark(400.0f);
  gGameCam.mode = GAMECAM_FIELDING;
  gGameCam.snap = 1;
  struct Case {
    f32 behind;  // ft behind home plate on the diagonal
    f32 pitch;   // degrees
  };
  // u = (d / (b - 10))^2 blends the goal toward -89 degrees.
  for (const Case& c : {Case{390.0f, -89.0f}, Case{195.0f, -15.0f + 0.25f * (-89.0f + 15.0f)}, Case{0.0f, -15.0f}}) {
    GameCam_GetCamera()->target = Vec3{-c.behind * 0.70710678f, -c.behind * 0.70710678f, 0.0f};
    GameCam_EaseOrbit(-15.0f * GAMECAM_DEG, 60.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(GameCam_GetPitch() / GAMECAM_DEG, c.pitch, 1e-2f) << c.behind << " ft behind";
  }
  // A backstop value of 10 ft or less would divide by zero: no tilt.
  LoadBallpark(10.0f);
  GameCam_GetCamera()->target = Vec3{-300.0f, -300.0f, 0.0f};
  GameCam_EaseOrbit(-15.0f * GAMECAM_DEG, 60.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_NEAR(GameCam_GetPitch() / GAMECAM_DEG, -15.0f, 1e-3f);
}

TEST_F(GameCamTest, FollowDistanceGrowsWithTheBallsDistanceFromTheDiagonalPoint) {
  struct Case {
    Vec3 ball;
    f32 distance;
  };
  const Case cases[] = {
      {GAMECAM_DIAGONAL_POINT, 60.0f},
      {{-70.71f + 100.0f, -70.71f, 0.0f}, 60.0f},
      {{-70.71f + 250.0f, -70.71f, 80.0f}, 75.0f},  // the height does not count
      {{-70.71f, -70.71f + 600.0f, 0.0f}, 90.0f},
  };
  for (const Case& c : cases) {
    gBall.position = c.ball;
    EXPECT_NEAR(GameCam_FollowDistance(), c.distance, 1e-3f) << c.ball.x << ", " << c.ball.y;
  }
}

TEST_F(GameCamTest, ApproachPointAcceleratesAndStopsOnTheGoal) {
  Vec3 p = {0, 0, 0};
  f32 speed = 0.0f;
  const Vec3 goal = {3.0f, 4.0f, 0.0f};  // 5 ft away
  const f32 steps[] = {0.5f, 1.0f, 1.5f, 1.5f, 0.5f, 0.0f};
  f32 travelled = 0.0f;
  for (f32 want : steps) {
    GameCam_ApproachPoint(&p, goal, &speed, 0.5f, 1.5f);
    travelled += want;
    EXPECT_NEAR(speed, want, 1e-5f) << "step after " << travelled;
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), travelled, 1e-4f);
  }
  ExpectVec(p, 3, 4, 0, "on the goal");
  // With snap the point jumps and the speed word is cleared.
  gGameCam.snap = 1;
  speed = 1.0f;
  GameCam_ApproachPoint(&p, Vec3{100, 0, 0}, &speed, 0.5f, 1.5f);
  ExpectVec(p, 100, 0, 0, "snap");
  EXPECT_EQ(speed, 0.0f);
}

TEST_F(GameCamTest, MoveTowardTakesAFractionCappedAtTheMaximumStep) {
  Vec3 p = {0, 0, 0};
  GameCam_MoveToward(&p, Vec3{10, 0, 0}, 0.25f, 5.0f);
  ExpectVec(p, 2.5f, 0, 0, "a quarter");
  GameCam_MoveToward(&p, Vec3{2.5f, 100, 0}, 0.5f, 5.0f);
  ExpectVec(p, 2.5f, 5.0f, 0, "capped");
}

TEST_F(GameCamTest, SwingToStaysAtZeroAndArrivesAtOne) {
  const Vec3 eyeGoal = {-40, 10, 12};
  const Vec3 targetGoal = {60, 30, 2};
  Vec3 eye = {-10, -10, 6}, target = {20, 20, 3};
  GameCam_SwingTo(&eye, &target, eyeGoal, targetGoal, 0.0f);
  // t 0: the eye keeps its place about the target goal, the target about
  // the eye.
  ExpectVec(eye, -10, -10, 6, "t 0 eye", 1e-3f);
  ExpectVec(target, 20, 20, 3, "t 0 target", 1e-3f);
  GameCam_SwingTo(&eye, &target, eyeGoal, targetGoal, 1.0f);
  ExpectVec(eye, eyeGoal.x, eyeGoal.y, eyeGoal.z, "t 1 eye", 1e-3f);
  ExpectVec(target, targetGoal.x, targetGoal.y, targetGoal.z, "t 1 target", 1e-3f);
  // Halfway the length blends and the direction turns part of the way.
  Vec3 p = {10, 0, 0};
  GameCam_SwingVector(Vec3{0, 0, 0}, &p, Vec3{0, 20, 0}, 0.5f);
  ExpectVec(p, 15.0f * 0.70710678f, 15.0f * 0.70710678f, 0, "halfway", 1e-3f);
}

TEST_F(GameCamTest, ZoomAt100AndEaseInOut) {
  GameCam_SetZoomAt100(12.0f, 200.0f);
  EXPECT_NEAR(GameCam_GetViewAngle(), 6.0f * GAMECAM_DEG, 1e-6f);
  GameCam_SetZoomAt100(12.0f, 50.0f);
  EXPECT_NEAR(GameCam_GetViewAngle(), 24.0f * GAMECAM_DEG, 1e-6f);
  const f32 t[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  const f32 want[] = {0.0f, 0.125f, 0.5f, 0.875f, 1.0f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(GameCam_EaseInOut(t[i]), want[i]) << t[i];
}

TEST_F(GameCamTest, CameraSpotsAreTheBallparksMarkersWithTwoForcedCoordinates) {
  // Whatever the park places there, spot 3 stands on x 90 and spot 4 on
  // y 90; a spot outside 0-9 is spot 0.
  Vec3 spot3, spot4, spot0, outside;
  GameCam_EyeFromCameraSpot(3, &spot3);
  GameCam_EyeFromCameraSpot(4, &spot4);
  GameCam_EyeFromCameraSpot(0, &spot0);
  GameCam_EyeFromCameraSpot(12, &outside);
  EXPECT_EQ(spot3.x, 90.0f);
  EXPECT_EQ(spot4.y, 90.0f);
  ExpectVec(outside, spot0.x, spot0.y, spot0.z, "spot 12");
  const f32* marker = Stadium_GetMarkerPosition(8 + 3);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(spot3.y, marker[1]);
  EXPECT_EQ(spot3.z, marker[2]);
}

}  // namespace
