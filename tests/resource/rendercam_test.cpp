#include <gtest/gtest.h>

#include <cmath>

#include "platform/kit/kit.h"
#include "resource/rendercam.h"

namespace {

// A camera at the game origin 10 ft up, looking along +x.
RenderCameraView View(f32 fov, f32 nearClip, f32 farClip) {
  return RenderCameraView{{0, 0, 10}, {10, 0, 10}, fov, nearClip, farClip};
}

class RenderCamTest : public ::testing::Test {
 protected:
  void SetUp() override { camera_ = RenderCamera_Create(64, 48, 1, KIT_RASTER_CAMERA); }
  void TearDown() override { RenderCamera_Destroy(camera_); }
  KitCamera* camera_ = nullptr;
};

TEST_F(RenderCamTest, PlacesTheFrameInKitUnits) {
  ASSERT_NE(camera_, nullptr);
  RenderCameraView v = View(1.0f, 1.0f, 100.0f);
  ASSERT_EQ(Resource_ApplyCameraView(camera_, &v), 1);
  const KitMatrix* m = Kit_FrameGetLTM(Kit_CameraGetFrame(camera_));
  // Game (0, 0, 10) ft is kit (0, 304.8, 0) cm; looking along game +x is kit +x.
  EXPECT_NEAR(m->pos.x, 0.0f, 1e-3);
  EXPECT_NEAR(m->pos.y, 304.8f, 1e-3);
  EXPECT_NEAR(m->pos.z, 0.0f, 1e-3);
  EXPECT_NEAR(m->at.x, 1.0f, 1e-6);
  EXPECT_NEAR(m->up.y, 1.0f, 1e-6);
  f32 x, y;
  Kit_CameraGetViewWindow(camera_, &x, &y);
  EXPECT_FLOAT_EQ(x, std::tan(0.5f));
  EXPECT_FLOAT_EQ(y, std::tan(0.5f) * 0.825f * 0.93333334f);
}

TEST_F(RenderCamTest, ClipPlanesFromTheRecordOrFixedForNarrowViews) {
  struct Case {
    f32 fov, nearFt, farFt, nearCm, farCm;
  };
  const Case kCases[] = {
      // fov     near  far     near cm        far cm
      {0.05f,    1.0f, 4000.0f, 75.0f,        100000.0f},  // under 4 degrees
      {0.0698f,  2.0f, 50.0f,   75.0f,        100000.0f},
      {0.0699f,  2.0f, 50.0f,   2.0f * 30.48f, 50.0f * 30.48f},
      {1.0f,     1.0f, 4000.0f, 30.48f,       4000.0f * 30.48f},
  };
  for (const Case& c : kCases) {
    RenderCameraView v = View(c.fov, c.nearFt, c.farFt);
    Resource_ApplyCameraView(camera_, &v);
    EXPECT_FLOAT_EQ(Kit_CameraGetNearClip(camera_), c.nearCm) << c.fov;
    EXPECT_FLOAT_EQ(Kit_CameraGetFarClip(camera_), c.farCm) << c.fov;
  }
}

// The signed distance the test computes for a plane, in feet.
f32 SignedDistance(const KitCamera* camera, int plane, const f32 c[3]) {
  const KitPlane* p = Kit_CameraGetFrustumPlane(camera, plane);
  return c[0] * p->normal.x + c[1] * -p->normal.z + c[2] * p->normal.y - 0.0328084f * p->distance;
}

TEST_F(RenderCamTest, ASphereTouchingASidePlaneIsNotCulled) {
  RenderCameraView v = View(1.5707964f, 1.0f, 1000.0f);
  Resource_ApplyCameraView(camera_, &v);
  // Well outside one side of the view, beside the camera's line of sight.
  for (int plane = KIT_PLANE_LEFT; plane <= KIT_PLANE_RIGHT; ++plane) {
    f32 c[3] = {50, plane == KIT_PLANE_LEFT ? 80.0f : -80.0f, 10};
    f32 s = SignedDistance(camera_, plane, c);
    ASSERT_GT(s, 0.0f) << "the centre lies outside plane " << plane;
    EXPECT_EQ(Resource_SphereCulledByCamera(c, camera_, s), 0) << plane;
    EXPECT_EQ(Resource_SphereCulledByCamera(c, camera_, std::nextafter(s, 0.0f)), 1) << plane;
  }
  // The same holds for the far plane.
  f32 far[3] = {1010, 0, 10};
  f32 s = SignedDistance(camera_, KIT_PLANE_FAR, far);
  EXPECT_EQ(Resource_SphereCulledByCamera(far, camera_, s), 0);
  EXPECT_EQ(Resource_SphereCulledByCamera(far, camera_, std::nextafter(s, 0.0f)), 1);
}

TEST_F(RenderCamTest, NearPlaneCullsWithinRadiusPlusOneOverTheViewWidth) {
  // 90 degrees: view-window width 1, so the near bound is radius + 1.
  RenderCameraView v = View(1.5707964f, 1.0f, 1000.0f);
  Resource_ApplyCameraView(camera_, &v);
  struct Case {
    f32 x;  // centre along the line of sight, feet (near plane at 1)
    int culled;
  };
  const Case kCases[] = {
      {4.5f, 0},   // 3.5 ft inside the near plane: beyond 1 + 1
      {3.5f, 0},   // 2.5 ft inside
      {2.5f, 1},   // 1.5 ft inside: nearer than 2
      {1.5f, 1},
      {0.5f, 1},   // behind the near plane
      {500.0f, 0},
  };
  for (const Case& c : kCases) {
    f32 centre[3] = {c.x, 0, 10};
    EXPECT_EQ(Resource_SphereCulledByCamera(centre, camera_, 1.0f), c.culled) << c.x;
  }
}

TEST(RenderCamera, CreationFailsWholeAndHoldersAreFilledOnce) {
  EXPECT_EQ(RenderCamera_Create(0, 48, 1, KIT_RASTER_CAMERA), nullptr);
  const f32 lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
  KitWorld* world = Kit_WorldCreate(lo, hi);
  KitCamera* holder = nullptr;
  KitCamera* first = RenderCamera_CreateInWorld(&holder, 32, 32, 1, world, 15, 1500, 1.0f, 0.75f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Kit_WorldCountCameras(world), 1);
  EXPECT_NE(Kit_CameraGetZRaster(first), nullptr);
  EXPECT_EQ(RenderCamera_CreateInWorld(&holder, 32, 32, 1, world, 20, 2000, 1.0f, 0.75f), first);
  EXPECT_EQ(Kit_WorldCountCameras(world), 1);
  EXPECT_FLOAT_EQ(Kit_CameraGetNearClip(first), 20.0f);
  RenderCamera_DestroyInWorld(&holder, world);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(Kit_WorldCountCameras(world), 0);
  Kit_WorldDestroy(world);
}

TEST(RenderCamera, ResizeSetsTheViewWindowFromTheRasterShape) {
  KitCamera* camera = RenderCamera_Create(64, 48, 1, KIT_RASTER_CAMERA);
  RenderCamera_ForgetSavedSize();
  RenderCameraRect wide{0, 0, 200, 100};
  RenderCamera_Resize(camera, &wide, 1.0f, 4.0f / 3.0f);
  f32 x, y;
  Kit_CameraGetViewWindow(camera, &x, &y);
  EXPECT_EQ(Kit_RasterGetWidth(Kit_CameraGetRaster(camera)), 200);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  RenderCameraRect tall{0, 0, 100, 200};
  RenderCamera_Resize(camera, &tall, 1.0f, 4.0f / 3.0f);
  Kit_CameraGetViewWindow(camera, &x, &y);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  // A size the kit refuses falls back to the size saved on the first call.
  RenderCameraRect huge{0, 0, 100000, 10};
  RenderCamera_Resize(camera, &huge, 1.0f, 4.0f / 3.0f);
  EXPECT_EQ(Kit_RasterGetWidth(Kit_CameraGetRaster(camera)), 64);
  RenderCamera_Destroy(camera);
}

}  // namespace
