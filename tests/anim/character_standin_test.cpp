// The headless character body: the step's per-character work, bone slots,
// the ball-against-body capsule, motion lengths and event times.
#include <gtest/gtest.h>

#include <cmath>

#include "anim/anim.h"

namespace {

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override { Char_StandInResetAll(); }
  void TearDown() override { Char_StandInResetAll(); }
};

TEST_F(CharacterTest, TheStepKeepsTimeInStatePreviousPositionAndVelocity) {
  CharBody body;
  int owner = 0;
  Char_Init(&body, 2, &owner, nullptr, 0.95f);
  EXPECT_EQ(body.kind, 2);
  EXPECT_EQ(body.owner, &owner);
  EXPECT_EQ(body.active, 1);
  EXPECT_EQ(body.visible, 1);
  EXPECT_NE(body.model, nullptr);
  EXPECT_EQ(Char_StandInGetCount(), 1);
  Char_SetState(&body, 19);
  const f32 start[3] = {10.0f, 20.0f, 0.0f};
  Char_Teleport(&body, start);
  for (int step = 0; step < 30; ++step) {
    Char_StorePreviousPositions();
    body.position[0] += 0.5f;  // 30 ft/s along x
    Char_AnimateAll(1.0f / 60.0f);
    Char_UpdateVelocitiesAll();
  }
  EXPECT_NEAR(body.velocity[0], 30.0f, 1e-3f);
  EXPECT_EQ(body.velocity[1], 0.0f);
  EXPECT_NEAR(body.timeInState, 0.5f, 1e-5f);
  EXPECT_EQ(body.framesInState, static_cast<i32>(60.0f * body.timeInState));
  EXPECT_NEAR(body.framesInState, 30, 1);
  // A state change keeps the old state and restarts the time; state 0 hides.
  Char_SetState(&body, 5);
  EXPECT_EQ(body.previousActionState, 19);
  EXPECT_EQ(body.timeInState, 0.0f);
  Char_SetState(&body, 0);
  EXPECT_EQ(body.visible, 0);
  Char_ReleaseAll();
  EXPECT_EQ(body.active, 0);
  EXPECT_EQ(Char_StandInGetCount(), 0);
}

TEST_F(CharacterTest, BoneSlotsTurnWithTheFacingAndScaleWithTheBody) {
  CharBody body;
  Char_Init(&body, 1, nullptr, nullptr, 1.0f);
  body.position[0] = 5.0f;
  struct Case {
    f32 facing, scale;
    i32 bone;
    f32 x, y, z;
  };
  const Case cases[] = {
      {0.0f, 1.0f, CHAR_BONE_GLOVE_HAND, 6.0f, 0.7f, 4.5f},
      {0.0f, 1.0f, CHAR_BONE_BARE_HAND, 6.0f, -0.7f, 4.5f},
      {1.5707964f, 1.0f, CHAR_BONE_GLOVE_HAND, 4.3f, 1.0f, 4.5f},
      {0.0f, 1.05f, CHAR_BONE_GLOVE_HAND, 6.05f, 0.735f, 4.725f},
      {0.0f, 1.0f, CHAR_BONE_LEFT_FOOT, 5.0f, 0.5f, 0.0f},
      {3.1415927f, 0.9f, CHAR_BONE_RIGHT_FOOT, 5.0f, 0.45f, 0.0f},
  };
  for (const Case& c : cases) {
    body.facing = c.facing;
    body.scale = c.scale;
    f32 out[3];
    Char_GetBonePosition(&body, c.bone, out);
    EXPECT_NEAR(out[0], c.x, 1e-5f) << c.bone << " " << c.facing;
    EXPECT_NEAR(out[1], c.y, 1e-5f) << c.bone << " " << c.facing;
    EXPECT_NEAR(out[2], c.z, 1e-5f) << c.bone << " " << c.facing;
  }
}

TEST_F(CharacterTest, TheBallMeetsAVerticalCapsule) {
  CharBody body;
  Char_Init(&body, 1, nullptr, nullptr, 1.0f);
  struct Case {
    f32 px, py, pz;  // ball position
    f32 vx, vy, vz;  // ball velocity, ft/s
    int hit;
    f32 cx, cy, cz, nx, ny, nz;  // contact point and normal
  };
  const Case cases[] = {
      // Straight at the chest along -x: met on the capsule's side at x = 0.9.
      {0.0f, 0.0f, 4.0f, -60.0f, 0.0f, 0.0f, 1, 0.9f, 0.0f, 4.0f, 1.0f, 0.0f, 0.0f},
      // Passing 1 ft wide: no contact.
      {0.0f, 1.0f, 4.0f, -60.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0},
      // Over the head (6 ft at scale 1) by 1 ft: the top cap is 0.9 ft.
      {0.0f, 0.0f, 7.0f, -60.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0},
      // Dropping onto the top from above: met on the cap, normal up.
      {0.0f, 0.0f, 6.5f, 0.0f, 0.0f, -30.0f, 1, 0.0f, 0.0f, 6.9f, 0.0f, 0.0f, 1.0f},
      // More than 12 ft away: not tested.
      {13.0f, 0.0f, 4.0f, -600.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const f32 p[3] = {c.px, c.py, c.pz}, v[3] = {c.vx, c.vy, c.vz};
    f32 point[3] = {}, normal[3] = {};
    const int hit = Body_TestBall(p, v, &body, point, normal);
    EXPECT_EQ(hit, c.hit) << c.px << " " << c.py << " " << c.pz;
    if (!hit) continue;
    EXPECT_NEAR(point[0], c.cx, 0.05f);
    EXPECT_NEAR(point[1], c.cy, 0.05f);
    EXPECT_NEAR(point[2], c.cz, 0.05f);
    EXPECT_NEAR(normal[0], c.nx, 0.05f);
    EXPECT_NEAR(normal[1], c.ny, 0.05f);
    EXPECT_NEAR(normal[2], c.nz, 0.05f);
    EXPECT_NEAR(std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]), 1.0f, 1e-5f);
  }
}

TEST_F(CharacterTest, MotionsLastOneSecondAndCarryOnlyTheEventsATestGives) {
  CharBody body;
  Char_Init(&body, 1, nullptr, nullptr, 1.0f);
  Char_SetState(&body, 2);
  Char_PlayAction(&body, 4, 0, 1.0f);
  EXPECT_EQ(body.actionId, 4);
  EXPECT_EQ(Char_GetTimeToAnimEvent(&body, 33, 1.0f / 60.0f), -1.0f) << "no events";
  Char_StandInSetEventTime(&body, 33, 0.5f);
  for (int step = 0; step < 20; ++step) Char_AnimateAll(1.0f / 60.0f);
  EXPECT_NEAR(Char_GetTimeToAnimEvent(&body, 33, 1.0f / 60.0f), 0.5f - 20.0f / 60.0f, 1e-5f);
  EXPECT_EQ(Char_GetTimeToAnimEvent(&body, 26, 1.0f / 60.0f), -1.0f);
  EXPECT_EQ(Char_IsAnimDone(&body), 0);
  for (int step = 20; step < 58; ++step) Char_AnimateAll(1.0f / 60.0f);
  EXPECT_EQ(Char_IsAnimDone(&body), 0) << "two steps before the end";
  for (int step = 58; step < 60; ++step) Char_AnimateAll(1.0f / 60.0f);
  EXPECT_EQ(Char_IsAnimDone(&body), 1);
  EXPECT_EQ(Char_GetTimeToAnimEvent(&body, 33, 1.0f / 60.0f), -1.0f) << "the event has passed";
  // A new motion starts over; the context is only published during calls.
  Char_PlayMotion(&body, 700, 0, 1.0f);
  EXPECT_EQ(Char_IsAnimDone(&body), 0);
  EXPECT_EQ(Char_GetAnimContext(), nullptr);
}

}  // namespace
