// The shared play fixture itself: teams on the field, the flat park, the
// ball in flight and the scripted steps.
#include "play_fixture.h"

namespace {

using PlayFixtureTest = PlayFieldTest;

TEST_F(PlayFixtureTest, FieldersStandOnTheirSpotsForTheFieldingSide) {
  FieldersAtUsualSpots();
  for (i32 slot = 0; slot < 9; ++slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    ASSERT_NE(p, nullptr) << slot;
    EXPECT_EQ(p->team, FieldingTeam) << slot;
    EXPECT_EQ(p->fieldSlot, slot);
    EXPECT_EQ(p->lineupPosition, slot + 1);
    ASSERT_NE(p->character, nullptr);
    EXPECT_EQ(p->character->actionState, 12);
    EXPECT_EQ(p->character->owner, p);
  }
  const Player* ss = FieldSlot_GetPlayer(FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(ss->character->position[0], 82.0f);
  EXPECT_EQ(ss->character->position[1], 102.0f);
  // FacingHome takes atan2(-y, -x), so from (82, 102) he looks back at the origin, about -2.25
  // rad.
  EXPECT_NEAR(ss->character->facing, std::atan2(-102.0f, -82.0f), 1e-6f);
  // PlaceAt picks the side by slot: those below FIELDSLOT_BATTER field, the batter's and up bat.
  const Player* batter = Runner(FIELDSLOT_BATTER, 2.0f, -1.0f);
  EXPECT_EQ(batter->team, BattingTeam);
}

TEST_F(PlayFixtureTest, AGrounderRollsOverTheFlatParkStepByStep) {
  // The state is set before the first step, since Steps runs the play logic on whatever state it
  // finds.
  EnterState(PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_RELEASED);
  Fly(Vec3{2.0f, 2.0f, 3.0f}, Vec3{60.0f, 90.0f, -5.0f});
  ASSERT_GT(gBallPath.count, 60) << "the path is predicted";
  ASSERT_NE(gBallEvents[BALL_EVENT_LANDING].state, BALL_EVENT_EMPTY) << "it lands on the flat ground";
  const Vec3 start = gBall.position;
  Steps(30);
  EXPECT_EQ(gGame.stepCounter, 30);
  EXPECT_NEAR(gGame.clock, 0.5f, 1e-4f);
  // At 90 ft/s half a second is 45 ft at most, so 20 leaves room for the ball slowing down.
  EXPECT_GT(gBall.position.y - start.y, 20.0f) << "the ball moves with the steps";
  EXPECT_GE(gBall.position.z, -0.5f) << "and stays on the ground";
}

TEST_F(PlayFixtureTest, DrawsInsideStepsAreKept) {
  // InStep zeroes the draw count, runs the body, then copies the log as "file:line" in draw order;
  // the number passed here serves as the line.
  InStep([] {
    Game_RandomInt("Fielder", 1);
    Game_RandomInt("Fielder", 2);
  });
  EXPECT_EQ(Draws(), (std::vector<std::string>{"Fielder:1", "Fielder:2"}));
  EXPECT_EQ(CountDraws("Fielder", 2), 1);
  EXPECT_EQ(CountDraws("Fielder", 3), 0);
}

}  // namespace
