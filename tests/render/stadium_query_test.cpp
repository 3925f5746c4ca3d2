// Collision queries over riverside: ground, walls, fence, poles, paths.
#include <cmath>

#include "stadium_support.h"

namespace {

// Radians per degree. The ray angles and the standard cosine take radians, so angles given in
// degrees are multiplied by this; 45 becomes about 0.7854.
constexpr f32 kDegree = 0.017453292f;

// Runs the queries against riverside's collision world. The probes are built from this park's own
// dimensions, such as the 330 ft to its foul poles, so another park would need other numbers.
class RiversideQueries : public StadiumTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it makes the test pool current. UseWorld then hands the
    // world to the fixture, whose TearDown destroys it.
    StadiumTest::SetUp();
    UseWorld(ParkFixture_MakeWorld("riverside"));
  }
};

TEST_F(RiversideQueries, GroundHeightAndSurface) {
  // At 45 degrees the fence's chord lies at 400 cos(90/14 degrees) ft.
  const f32 track = 400.0f * std::cos(90.0f / 14.0f * kDegree) - 5.0f;
  struct Case {
    const char* where;
    f32 x, y;
    u8 surface;
  };
  // The chord lies about 397.5 ft from home, so the track probe is 392.5 ft out, near (277.5,
  // 277.5), while (300, 300) is 424.3 ft out and past the fence.
  const Case cases[] = {
      // where             x                            y                            surface
      {"plate", 0.5f, 0.5f, STADIUM_SURFACE_DIRT},
      {"infield skin", 100.0f, 60.0f, STADIUM_SURFACE_DIRT},
      {"base path", 45.0f, 1.0f, STADIUM_SURFACE_DIRT},
      {"infield grass", 60.0f, 25.0f, STADIUM_SURFACE_GRASS},
      {"outfield grass", 200.0f, 200.0f, STADIUM_SURFACE_GRASS},
      {"warning track", track * std::cos(45.0f * kDegree), track * std::sin(45.0f * kDegree), STADIUM_SURFACE_DIRT},
      {"foul grass", -20.0f, 150.0f, STADIUM_SURFACE_GRASS},
      {"beyond the fence", 300.0f, 300.0f, STADIUM_SURFACE_HOME_RUN},
  };
  for (const Case& c : cases) {
    const f32 p[2] = {c.x, c.y};
    u8 surface = 99;
    const f32 h = Stadium_GetGroundHeight(p, &surface);
    EXPECT_EQ(surface, c.surface) << c.where;
    // The home-run surface lies 8 ft up and the other cases at zero. All of them are level, so the
    // normal below is straight up each time.
    EXPECT_NEAR(h, c.surface == STADIUM_SURFACE_HOME_RUN ? 8.0f : 0.0f, 1e-4f) << c.where;
    f32 n[3];
    Stadium_GetGroundNormal(p, n, nullptr);
    EXPECT_FLOAT_EQ(n[2], 1.0f) << c.where;
  }
}

TEST_F(RiversideQueries, EmptyGroundProbesReportZeroAndUp) {
  const f32 p[2] = {2000.0f, -3000.0f};
  u8 surface = 99;
  EXPECT_EQ(Stadium_GetGroundHeight(p, &surface), 0.0f);
  EXPECT_EQ(surface, 0);
  // The fives and the 99 show that a miss really writes its defaults and does not just leave the
  // caller's values in place.
  f32 n[3] = {5, 5, 5};
  surface = 99;
  Stadium_GetGroundNormal(p, n, &surface);
  EXPECT_EQ(n[0], 0.0f);
  EXPECT_EQ(n[1], 0.0f);
  EXPECT_EQ(n[2], 1.0f);
  EXPECT_EQ(surface, 0);
  EXPECT_EQ(Stadium_GetGroundHeight(p, nullptr), 0.0f) << "no place for the surface";
}

class ParkWallRays : public StadiumTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ParkWallRays, FindTheFenceAtItsDistanceAndHeight) {
  UseWorld(ParkFixture_MakeWorld(GetParam()));
  const ParkSpec spec = ParkFixture_ReadSpec(GetParam());
  for (int k = 0; k < 8; ++k) {
    const f32 origin[3] = {0, 0, 0};
    StadiumWallHit hit{};
    Stadium_CastWallRay(origin, &hit, ParkBuild_FenceAngle(k));
    EXPECT_NEAR(hit.distance, spec.fences[k], 0.01f) << GetParam() << " " << k;
    // Directions 3 and 4, the middle pair of the eight, meet padding; the other six meet plain
    // fence.
    EXPECT_EQ(hit.surface, (k == 3 || k == 4) ? STADIUM_SURFACE_PAD : STADIUM_SURFACE_FENCE) << k;
    EXPECT_EQ(hit.top, spec.walls[k]) << GetParam() << " " << k;
    // The wall faces home plate.
    EXPECT_LT(hit.normal[0] * std::cos(ParkBuild_FenceAngle(k)) + hit.normal[1] * std::sin(ParkBuild_FenceAngle(k)),
              0.0f)
        << k;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleBallparks, ParkWallRays, ::testing::Values("riverside", "harbor"));

TEST_F(RiversideQueries, EmptyWallRaysReport600AndLeaveTheRest) {
  const f32 outside[3] = {2000.0f, 2000.0f, 0.0f};
  // Each field starts with a recognisable value. A miss writes distance 600 and surface 0 but
  // leaves normal and top alone, so a caller must check the surface before using those.
  StadiumWallHit hit{1.0f, 9, {7, 7, 7}, 5.0f};
  Stadium_CastWallRay(outside, &hit, 45.0f * kDegree);
  EXPECT_EQ(hit.distance, 600.0f);
  EXPECT_EQ(hit.surface, 0);
  EXPECT_EQ(hit.normal[0], 7.0f);
  EXPECT_EQ(hit.top, 5.0f);
}

TEST_F(RiversideQueries, WallRaysBehindHomeFindTheBackstop) {
  const f32 origin[3] = {0, 0, 0};
  StadiumWallHit hit{};
  Stadium_CastWallRay(origin, &hit, 225.0f * kDegree);
  EXPECT_NEAR(hit.distance, 60.0f, 0.01f);
  EXPECT_EQ(hit.surface, STADIUM_SURFACE_BRICK);
}

TEST_F(RiversideQueries, FoulPolesAreSurface9) {
  // A ray climbing over the right-field fence (10 ft) into the pole.
  for (f32 height : {20.0f, 40.0f, 55.0f}) {
    // The height is scaled by 600 / 330, the ray's empty-hit distance over the pole's distance: 20
    // gives 19 * 600 / 330, about 34.5.
    const f32 origin[3] = {0, 0, (height - 1.0f) * 600.0f / 330.0f};
    StadiumWallHit hit{};
    Stadium_CastWallRay(origin, &hit, 0.0f);
    EXPECT_EQ(hit.surface, STADIUM_SURFACE_FOUL_POLE) << height;
    EXPECT_NEAR(hit.distance, 329.5f, 0.05f) << height;
  }
  StadiumQuery q;
  Stadium_InitCollisionQuery(&q, 0, 1, 1, 1);
  const f32 left[3] = {0.0f, 330.0f, 30.0f};
  Stadium_QuerySphere(left, &q, 1.0f);
  EXPECT_LE(q.best, 1.0f);
  EXPECT_EQ(q.surface, STADIUM_SURFACE_FOUL_POLE);
}

TEST_F(RiversideQueries, PathsAreBlockedByTheFenceAndTheGround) {
  struct Case {
    const char* what;
    f32 a[3], b[3];
    int blocked;
  };
  // A path counts as blocked by walls and by ground alike. The two fence cases differ only in
  // height, 5 ft against 20 ft.
  const Case cases[] = {
      // what                         from                 to                   blocked
      {"through the fence", {270, 270, 5}, {300, 300, 5}, 1},
      {"over the fence", {270, 270, 20}, {300, 300, 20}, 0},
      {"over the grass", {100, 100, 1}, {150, 150, 1}, 0},
      {"into the ground", {100, 100, 1}, {100, 100, -1}, 1},
      {"into the backstop", {-30, -30, 2}, {-50, -50, 2}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Stadium_IsPathBlocked(c.a, c.b), c.blocked) << c.what;
}

TEST_F(RiversideQueries, QueriesKeepTheNearestOrTheFarthestHit) {
  // Straight down at the fence line in centre field: the home-run surface,
  // then nothing else (no ground under it).
  const f32 top[3] = {300, 300, 20}, bottom[3] = {300, 300, -20};
  // The second argument of the init call picks the rule: 0 keeps the nearest hit, 1 the farthest,
  // and 2 keeps nothing. The starting values of best lie outside 0 to 1, so a first hit on the
  // line replaces them.
  StadiumQuery nearest, farthest, none;
  Stadium_InitCollisionQuery(&nearest, 0, 1, 0, 1);
  Stadium_InitCollisionQuery(&farthest, 1, 1, 0, 1);
  Stadium_InitCollisionQuery(&none, 2, 1, 0, 1);
  EXPECT_EQ(nearest.best, 9.99f);
  EXPECT_EQ(farthest.best, -9.99f);
  Stadium_QueryLine(top, bottom, &nearest);
  Stadium_QueryLine(top, bottom, &farthest);
  Stadium_QueryLine(top, bottom, &none);
  EXPECT_EQ(nearest.surface, STADIUM_SURFACE_HOME_RUN);
  // The value is the fraction of the way along the line: from 20 down to the surface at 8 is 12 of
  // 40 ft, or 0.3.
  EXPECT_FLOAT_EQ(nearest.best, 0.3f);
  EXPECT_EQ(farthest.surface, STADIUM_SURFACE_HOME_RUN);
  EXPECT_EQ(none.surface, 0) << "other modes keep nothing";
  // Skipping the ground: a probe on the infield finds nothing.
  StadiumQuery q;
  Stadium_InitCollisionQuery(&q, 0, 1, 1, 1);
  const f32 a[3] = {60, 25, 20}, b[3] = {60, 25, -20};
  Stadium_QueryLine(a, b, &q);
  // A fraction above 1 lies past the end of the line, so the query still holds its starting value
  // and nothing was hit.
  EXPECT_GT(q.best, 1.0f);
}

TEST_F(RiversideQueries, SurfaceTableRows) {
  struct Case {
    u8 code;
    const char* name;
    f32 friction, restitution;
  };
  // Code 200 gets the same row as code 0, so an unknown code yields the Null entry and not a null
  // pointer.
  const Case cases[] = {
      {0, "Null", 0.0f, 1.0f},          {1, "Dirt", 0.018f, 0.68f},     {4, "Fence", 0.5f, 0.45f},
      {9, "FoulPole", 0.25f, 0.7f},     {13, "BenchHomeLeft", 0.0f, 1.0f}, {19, "ThrowThrough", 0.25f, 0.7f},
      {41, "Audio12", 0.0f, 0.0f},      {57, "Cam_CenterField", 0.0f, 0.0f}, {69, "Cam_69", 0.0f, 0.0f},
      {200, "Null", 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    const StadiumSurfaceInfo* s = Stadium_GetSurfaceInfo(c.code);
    EXPECT_STREQ(s->name, c.name) << int(c.code);
    EXPECT_EQ(s->friction, c.friction) << int(c.code);
    EXPECT_EQ(s->restitution, c.restitution) << int(c.code);
  }
}

}  // namespace
