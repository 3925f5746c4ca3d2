// The ball's bounce off riverside: rebounds by surface, pass-through
// surfaces, the thrown ball's cap, the slow-motion rule of the game ball.
#include <cmath>

#include "game/ball.h"
#include "game/gameblock.h"
#include "stadium_support.h"

namespace {

class RiversideBounce : public StadiumTest {
 protected:
  void SetUp() override {
    StadiumTest::SetUp();
    UseWorld(ParkFixture_MakeWorld("riverside"));
    gGame.fullStep = 1;
  }
  // A ball at p moving v (ft, ft/s), time scale 1.
  static Ball At(Vec3 p, Vec3 v) {
    Ball b{};
    Ball_Reset(&b);
    Ball_SetState(&b, BALL_STATE_IN_FLIGHT);
    b.position = p;
    Ball_SetVelocity(&b, v, 0);
    b.spin = 3.0f;
    return b;
  }
};

TEST_F(RiversideBounce, GroundReboundsBySurface) {
  struct Case {
    const char* what;
    Vec3 p, v;
    i32 batted;
    u8 surface;
    Vec3 w;  // the new velocity
  };
  // Dirt: d = -30, k = 0.3, e = 0.68 / 1.3; slide 10 less 1.8 %.
  const f32 e = 0.68f / 1.3f;
  const Case cases[] = {
      {"thrown on dirt", {100, 100, 0.05f}, {10, 0, -30}, 0, STADIUM_SURFACE_DIRT, {10 - 0.018f * 10, 0, 30 * e}},
      {"batted on grass", {200, 200, 0.05f}, {10, 0, -30}, 1, STADIUM_SURFACE_GRASS, {10 - 0.02f * 10, 0, 30 * e}},
      // A hard throw into the ground comes up at 22 ft/s at most; a batted ball does not.
      {"thrown hard", {200, 200, 0.0f}, {0, 0, -80}, 0, STADIUM_SURFACE_GRASS, {0, 0, 22.0f}},
      {"batted hard", {200, 200, 0.0f}, {0, 0, -80}, 1, STADIUM_SURFACE_GRASS, {0, 0, 80 * 0.68f / 2.0f}},
  };
  for (const Case& c : cases) {
    Ball b = At(c.p, c.v);
    u8 surface = 99;
    ASSERT_EQ(Stadium_BounceBall(&b, &surface, c.batted), 1) << c.what;
    EXPECT_EQ(surface, c.surface) << c.what;
    EXPECT_NEAR(b.velocity.x, c.w.x, 1e-3f) << c.what;
    EXPECT_NEAR(b.velocity.y, c.w.y, 1e-3f) << c.what;
    EXPECT_NEAR(b.velocity.z, c.w.z, 1e-3f) << c.what;
    EXPECT_GE(b.position.z, STADIUM_BALL_RADIUS - 1e-4f) << c.what << ": resting on the ground at least";
    EXPECT_EQ(b.spin, 0.0f) << c.what;
  }
}

TEST_F(RiversideBounce, PassThroughSurfacesLeaveTheBallAlone) {
  struct Case {
    const char* what;
    Vec3 p, v;
    i32 batted;
    u8 surface;
    int changed;
  };
  const Case cases[] = {
      // The home-run surface beyond the centre-field fence (8 ft up).
      {"home-run surface", {300, 300, 7.95f}, {30, 30, -30}, 1, STADIUM_SURFACE_HOME_RUN, 0},
      // The net over the backstop (4 to 20 ft) at 60 ft behind the plate.
      {"throw through the net", {-42.6f, -42.6f, 10}, {-60, -60, 0}, 0, STADIUM_SURFACE_THROW_THROUGH, 0},
      {"batted into the net", {-42.6f, -42.6f, 10}, {-60, -60, 0}, 1, STADIUM_SURFACE_THROW_THROUGH, 1},
  };
  for (const Case& c : cases) {
    Ball b = At(c.p, c.v);
    const Ball before = b;
    u8 surface = 0;
    ASSERT_EQ(Stadium_BounceBall(&b, &surface, c.batted), 1) << c.what;
    EXPECT_EQ(surface, c.surface) << c.what;
    EXPECT_EQ(b.velocity.x != before.velocity.x, c.changed != 0) << c.what;
  }
}

TEST_F(RiversideBounce, TheGameBallWaitsForALogicStepButCopiesDoNot) {
  const Vec3 p{100, 100, 0.05f}, v{10, 0, -30};
  gGame.fullStep = 0;
  Ball_Reset(&gBall);
  gBall = At(p, v);
  u8 surface = 99;
  EXPECT_EQ(Stadium_BounceBall(&gBall, &surface, 0), 0);
  EXPECT_EQ(surface, 0);
  EXPECT_EQ(gBall.velocity.z, -30.0f);
  Ball copy = At(p, v);
  EXPECT_EQ(Stadium_BounceBall(&copy, &surface, 0), 1) << "a prediction probes in slow motion too";
  gGame.fullStep = 1;
  EXPECT_EQ(Stadium_BounceBall(&gBall, &surface, 0), 1);
}

TEST_F(RiversideBounce, NothingMetReportsZero) {
  Ball b = At({150, 150, 30}, {10, 10, -5});
  u8 surface = 99;
  EXPECT_EQ(Stadium_BounceBall(&b, &surface, 1), 0);
  EXPECT_EQ(surface, 0);
  EXPECT_EQ(b.spin, 3.0f);
}

}  // namespace
