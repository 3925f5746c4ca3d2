// The computer players' shared record: the infielder planes that the ball's
// path prediction tests, the throw frames, and the per-step update's
// advance of the ball path (its stand-in's one duty).
#include <gtest/gtest.h>

#include <cmath>

#include "anim/anim.h"
#include "char_support.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/play.h"

namespace {

class AITest : public ::testing::Test {
 protected:
  void SetUp() override {
    CharTest_ResetAll();
    FieldSlot_ClearAll();
    AI_ClearState();
    gBall = Ball{};
    Ball_Reset(&gBall);
  }
  void TearDown() override { FieldSlot_ClearAll(); }
  // A player of the test's own with a character, in a field slot.
  static void Place(i32 slot, f32 x, f32 y, f32 facing) {
    static Player players[GAME_FIELD_SLOTS];
    CharBody* body = CharTest_Create(1, 0, 0);
    body->position[0] = x;
    body->position[1] = y;
    body->facing = facing;
    players[slot] = Player{};
    players[slot].character = body;
    FieldSlot_SetPlayer(slot, &players[slot]);
  }
};

TEST_F(AITest, InfielderPlanesFaceTheFieldersHeadings) {
  // The shortstop at (50, 110) facing home (heading atan2(-110, -50)); the
  // pitcher at (42.4, 42.4) facing +x; the catcher gets no plane.
  Place(5, 50, 110, std::atan2(-110.0f, -50.0f));
  Place(0, 42.4f, 42.4f, 0.0f);
  Place(1, 0, 0, 0.0f);
  AI_BuildInfielderPlanes();
  const AIPlane& ss = gAIState.infielderPlanes[5];
  EXPECT_NEAR(ss.normal.x, -50.0f / std::sqrt(50.0f * 50.0f + 110.0f * 110.0f), 1e-6f);
  EXPECT_EQ(ss.normal.z, 0.0f);
  EXPECT_EQ(ss.point.y, 110.0f);
  struct Case {
    i32 slot;
    Vec3 point;
    bool past;
  };
  const Case cases[] = {
      {5, {25, 55, 0}, false},     // between home and the shortstop
      {5, {50, 110, 30}, true},    // on his plane (at any height): passed
      {5, {60, 132, 0}, true},     // behind him
      {5, {200, 130, 0}, true},    // the plane is infinite: far to his side, beyond it
      // The pitcher's normal is +x: passed at x <= 42.4 (behind his back
      // as he faces), not beyond it.
      {0, {40, 0, 0}, true},
      {0, {43, 0, 0}, false},
      {0, {42, 10, 0}, true},
      {1, {-5, -5, 0}, false},     // the catcher's slot has no plane
      {2, {200, 0, 0}, false},     // an empty slot has none either
      {7, {0, 0, 0}, false},       // not a plane slot
  };
  for (const Case& c : cases)
    EXPECT_EQ(AI_IsPastInfielder(c.slot, c.point), c.past)
        << c.slot << " (" << c.point.x << ", " << c.point.y << ")";
}

TEST_F(AITest, ThrowFramesByBase) {
  gAIState.throwFrames[0] = 11;
  gAIState.throwFrames[3] = 44;
  EXPECT_EQ(AI_GetThrowFrames(1), 11);
  EXPECT_EQ(AI_GetThrowFrames(4), 44);
  EXPECT_EQ(AI_GetThrowFrames(0), 0);
  EXPECT_EQ(AI_GetThrowFrames(5), 0);
  AI_ClearState();
  EXPECT_EQ(AI_GetThrowFrames(4), 0);
}

TEST_F(AITest, TheUpdateAdvancesThePathWhileTheBallFollowsIt) {
  for (u8 state = 0; state <= PLAYSTATE_GAME_OVER; ++state) {
    gGame.playState = state;
    gBallPath.current = 5;
    AI_UpdatePlay();
    const bool follows = state == 14 || (state >= 17 && state <= 19) || (state >= 22 && state <= 24);
    EXPECT_EQ(gBallPath.current, follows ? 6 : 5) << int(state);
  }
  gGame.playState = 0;
  gBallPath.current = 0;
}

}  // namespace
