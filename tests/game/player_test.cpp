// On-field player objects: creation, body scale, the small helpers, taking
// a catch by play state and putting a player out.
#include <cmath>

#include "frontend/pregame.h"
#include "game/control.h"
#include "team_fixture.h"

namespace {

// The game ball at a point, with its fielder-touched flag.
void PlaceBall(f32 x, f32 y, f32 z, int cameOffFielder) {
  gBall.position = {x, y, z};
  gBall.fielderTouched = static_cast<u32>(cameOffFielder);
}

using PlayerTest = TeamTest;

TEST_F(PlayerTest, BodyScaleFollowsTheHeightWithinItsLimits) {
  // The scale is 0.93 at 70 in and changes by 0.01 an inch, held between 0.9 and 1.05: 74 in gives
  // 0.97, 60 in would give 0.83 and is raised to 0.9, 85 in would give 1.08 and is cut to 1.05.
  const std::pair<i32, f32> cases[] = {{74, 0.97f}, {60, 0.9f}, {80, 1.03f}, {85, 1.05f}, {67, 0.9f}, {70, 0.93f}};
  for (const auto& [height, scale] : cases) EXPECT_NEAR(Player_GetBodyScale(height), scale, 1e-6f) << height;
}

TEST_F(PlayerTest, CreationTiesRecordCharacterLineupAndRoleParts) {
  const Player* p = PlayerOf(1, 4);
  EXPECT_EQ(p->team, HomeTeam);
  EXPECT_EQ(p->index, 4);
  EXPECT_EQ(p->record, Record(1, 4));
  EXPECT_EQ(p->fieldSlot, -1);
  // Lineup positions count from 1, so index 4 bats fifth and 0 is left free to mean not in the
  // lineup.
  EXPECT_EQ(p->lineupPosition, 5);
  EXPECT_EQ(PlayerOf(1, 11)->lineupPosition, 0) << "on the bench";
  ASSERT_NE(p->character, nullptr);
  EXPECT_EQ(p->character->kind, PLAYER_KIND_PLAYER);
  EXPECT_EQ(p->character->owner, p);
  EXPECT_NEAR(p->character->scale, 0.95f, 1e-6f) << "72 in";
  ASSERT_TRUE(p->batter && p->runner && p->fielder);
  EXPECT_NE(static_cast<void*>(p->batter), static_cast<void*>(p->runner));
  // The batter's zone follows his body.
  EXPECT_NEAR(p->batter->zoneTop, 3.917f * 0.95f, 1e-5f);
  EXPECT_NEAR(p->batter->zoneBottom, 1.833f * 0.95f, 1e-5f);
  // A coach: no record, no role parts, scale of 70 in.
  Player coach;
  CharBody body;
  Player_Init(&coach, PLAYER_KIND_COACH, HomeTeam, 0, nullptr, &body);
  EXPECT_EQ(coach.batter, nullptr);
  EXPECT_EQ(coach.lineupPosition, 0);
  EXPECT_NEAR(body.scale, 0.93f, 1e-6f);
  EXPECT_EQ(Game_MatchCharacterOwner(p->character, PLAYER_KIND_PLAYER, -1), 1);
  EXPECT_EQ(Game_MatchCharacterOwner(p->character, PLAYER_KIND_COACH, -1), 0);
  EXPECT_EQ(Game_MatchCharacterOwner(nullptr, PLAYER_KIND_PLAYER, -1), 0);
}

TEST_F(PlayerTest, NearestBaseTiesGoToTheEarlierOfFirstSecondThirdHome) {
  struct Case {
    f32 home, first, second, third;
    i32 base;
  };
  // The tied rows carry the rule: home and third both at 5 give 3, and home wins only when it is
  // strictly nearest, as with third at 6. Row {10, 20, 10, 10} passes over first and gives 2.
  const Case cases[] = {
      {10, 20, 30, 40, 4}, {40, 10, 20, 30, 1}, {40, 30, 10, 20, 2}, {40, 30, 20, 10, 3},
      {10, 10, 10, 10, 1}, {10, 20, 10, 10, 2}, {5, 20, 30, 5, 3},   {5, 20, 30, 6, 4},
  };
  for (const Case& c : cases) {
    Player p{};
    // Home sits at index 0 here but is answered as base 4; first to third use the same number for
    // both.
    p.baseDistance[0] = c.home;
    p.baseDistance[1] = c.first;
    p.baseDistance[2] = c.second;
    p.baseDistance[3] = c.third;
    EXPECT_EQ(Player_NearestBase(&p), c.base) << c.home << " " << c.first << " " << c.second << " " << c.third;
  }
}

TEST_F(PlayerTest, LerpTurnAndPitchOffsets) {
  f32 out = 0.0f;
  Player_LerpInt(&out, 5, 0, 10, 1.0f, 3.0f);
  EXPECT_FLOAT_EQ(out, 2.0f);
  // Equal ends would make the divisor x1 - x0 zero, hence the separate answer.
  Player_LerpInt(&out, 5, 4, 4, 7.0f, 9.0f);
  EXPECT_FLOAT_EQ(out, 7.0f) << "x1 = x0 answers y0";
  // Turning: at most the step, wrapped to -pi..pi.
  Player* p = PlayerOf(0, 0);
  p->character->facing = 2.8f;
  const f32 behind[3] = {-9.709f, -2.392f, 0.0f};  // at -2.9 rad: the short way is 0.583 rad across pi
  // From 2.8 the turn goes up by the full 0.5 to 3.3, passes pi, and is stored as about -2.983.
  // Following the plain difference of the two angles would go the long way round.
  Player_TurnToward(p, behind, 0.5f);
  EXPECT_NEAR(p->character->facing, 3.3f - 6.28318531f, 1e-5f);
  const f32 ahead[3] = {10.0f, 0.0f, 0.0f};
  p->character->facing = 0.2f;
  // The remaining 0.2 is less than the step, so the turn stops on the target rather than swinging
  // past it to -0.3.
  Player_TurnToward(p, ahead, 0.5f);
  EXPECT_NEAR(p->character->facing, 0.0f, 1e-6f);
  // The turn reaches the figure's draw skin, whose heading root motion
  // follows and the step copies back to the figure.
  p->character->facing = 1.0f;
  Player_TurnToward(p, ahead, 0.25f);
  EXPECT_NEAR(p->character->facing, 0.75f, 1e-6f);
  EXPECT_NEAR(p->character->modelData.drawSkin.rotation.z, 0.75f, 1e-6f);
  // Zone units: half the plate across, half the batter's zone up.
  Player* batter = PlayerOf(0, 0);
  batter->batter->zoneTop = 3.917f;
  batter->batter->zoneBottom = 1.833f;
  // Player_PitchOffsetToZone takes no player, so the zone heights it uses come from whoever stands
  // in the batter slot.
  FieldSlot_SetPlayer(FIELDSLOT_BATTER, batter);
  struct Case {
    int clamp;
    f32 x, y, mx, my, u, v;
  };
  // h = 1.042: u = x * 0.7083333 / (0.7083333 + mx), v = y * h / (h + my).
  const Case cases[] = {
      {0, 0.5f, 0.5f, 0.1f, 0.1f, 0.4381443f, 0.4562172f},
      {0, 2.0f, -3.0f, 0.0f, 0.0f, 2.0f, -3.0f},
      {1, 2.0f, -3.0f, 0.0f, 0.0f, 1.0f, -1.0f},
      {1, 0.5f, 0.5f, 0.1f, 0.1f, 0.4381443f, 0.4562172f},
  };
  // With zero margins the factors are 1 and the offset comes back unchanged, so 2 and -3 show the
  // clamp alone: kept with 0, cut to 1 and -1 with 1.
  for (const Case& c : cases) {
    f32 u = 0, v = 0;
    Player_PitchOffsetToZone(c.clamp, &u, &v, c.x, c.y, c.mx, c.my);
    EXPECT_NEAR(u, c.u, 1e-5f) << c.clamp << " " << c.x;
    EXPECT_NEAR(v, c.v, 1e-5f) << c.clamp << " " << c.y;
  }
}

// Puts the visitors' first batter up against the home defense and leaves an empty event log.
// Several tests call SetUp again for each row, because outs, requests and events would otherwise
// carry over from the row before.
class CatchTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    Game_ChangeHalfInning();  // top of the first: the home club fields
    Player* batter = PlayerOf(0, 0);
    FieldSlot_SetPlayer(FIELDSLOT_BATTER, batter);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_CONFIDENCE, 1);
    gGameStats.active = 1;
    // Cleared after the half-inning change and the slot filling, which can post events of their
    // own; the tests compare the whole list.
    events().clear();
    StandIn_ClearLog();
  }
};

TEST_F(CatchTest, APitchTakenRequestsTheResultAndStampsTheCatchTime) {
  Player* catcher = FieldSlot_GetPlayer(FIELDSLOT_CATCHER);
  catcher->character->visible = 1;
  EnterState(PLAYSTATE_RELEASED);
  gGame.clock = 12.5f;
  PlaceBall(0.0f, -2.0f, 2.5f, 0);
  Player_TakeCatch(catcher, Ball_GetGameBall());
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_PITCH_RESULT);
  EXPECT_EQ(FieldingTeam->catchTime, 12.5f);
  EXPECT_EQ(catcher->character->actionState, 16);
  EXPECT_EQ(catcher->character->visible, 0) << "the catcher is hidden on a pitch";
  EXPECT_EQ(catcher->ball, Ball_GetGameBall());
  EXPECT_EQ(Ball_GetHolder(Ball_GetGameBall()), catcher);
  // The first event carries the field slot, the second the baseball position number: 2 for the
  // catcher, 8 for the center fielder in the next test.
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_BALL_CAUGHT, FIELDSLOT_CATCHER, 0}, {EVT_BALL_FIELDED, 2, 0}}));
}

TEST_F(CatchTest, AFlyCaughtPutsTheBatterOutAndRaisesConfidenceByActionState) {
  const std::pair<u8, i32> cases[] = {{22, 30}, {21, 25}, {23, 50}, {2, 0}};
  for (const auto& [state, confidence] : cases) {
    SetUp();
    Player* fielder = FieldSlot_GetPlayer(FIELDSLOT_CENTER_FIELD);
    fielder->character->actionState = state;
    // The catch height is measured up from the fielder's own height: 7.0 - 0.5 = 6.5.
    fielder->character->position[2] = 0.5f;
    // Starting from 0 makes the value read back equal to the gain: 30, 25, 50 or none for action
    // states 22, 21, 23 and 2.
    PR_SetI8(fielder->record, PR_CONFIDENCE, 0);
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    gPlayState.throwTargetBase = 3;
    PlaceBall(300.0f, 300.0f, 7.0f, 0);
    // A runner off first: sent back to tag up.
    Player* runner = PlayerOf(0, 1);
    FieldSlot_SetPlayer(FIELDSLOT_RUNNER_FIRST, runner);
    if (runner->character) Char_SetState(runner->character, 19);
    runner->runner->orderedBase = 2;
    Player_TakeCatch(fielder, Ball_GetGameBall());
    EXPECT_EQ(fielder->catchKind, CATCH_IN_AIR);
    EXPECT_NEAR(fielder->fielder->catchHeight, 6.5f, 1e-5f);
    EXPECT_EQ(PlayerOf(0, 0)->runner->out, 1) << int(state);
    EXPECT_EQ(gGame.outs, 1);
    EXPECT_EQ(PR_GetI8(fielder->record, PR_CONFIDENCE), confidence) << int(state);
    EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_BALL_HELD);
    EXPECT_EQ(gPlayState.throwTargetBase, 0);
    EXPECT_EQ(runner->runner->orderedBase, 1) << "every runner back to his base";
    EXPECT_EQ(runner->runner->runTarget, 1);
    // The fly and the out are posted before the pair seen for a taken pitch. The out names the
    // batter as 1, one more than his index 0.
    EXPECT_EQ(events(), (std::vector<Posted>{{EVT_FLY_CAUGHT, FIELDSLOT_CENTER_FIELD, 0},
                                             {EVT_PLAYER_OUT, 1, OUT_FLY_CAUGHT},
                                             {EVT_BALL_CAUGHT, FIELDSLOT_CENTER_FIELD, 0},
                                             {EVT_BALL_FIELDED, 8, 0}}))
        << int(state);
  }
}

TEST_F(CatchTest, ABallTakenInFoulGroundWhileItLandedIsCalledFoul) {
  struct Case {
    f32 x, y;
    int cameOffFielder;
    bool foul;
  };
  // 60 ft up the first-base line, a foot outside it; the same ball fair;
  // the same after it came off a fielder; beside the third-base line.
  const Case cases[] = {{60.0f, -1.0f, 0, true}, {60.0f, 1.0f, 0, false}, {60.0f, -1.0f, 1, false}, {-1.0f, 60.0f, 0, true}};
  for (const Case& c : cases) {
    SetUp();
    // The foul call is read from an umpire's motion below, so the umpires must exist before the
    // catch.
    Ump_Create();
    Player* fielder = FieldSlot_GetPlayer(FIELDSLOT_FIRST_BASE);
    EnterState(PLAYSTATE_LANDED_FAIR);
    PlaceBall(c.x, c.y, 0.2f, c.cameOffFielder);
    Player_TakeCatch(fielder, Ball_GetGameBall());
    // Holds in all four rows, the two fouls included: the catch kind does not depend on the foul
    // call.
    EXPECT_EQ(fielder->catchKind, CATCH_FAIR_GROUND);
    // The foul call: the umpire's motion and play state 19.
    EXPECT_EQ(Ump_GetCharacter(0)->motionId == 1595, c.foul) << c.x << " " << c.y;
    if (c.foul) {
      EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_FOUL);
    } else {
      EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_BALL_HELD);
    }
  }
}

TEST_F(CatchTest, ARelayManIsNotTheBallFielder) {
  struct Case {
    u8 state, mode, playState;
    bool ballFielder;
  };
  // Action state 12 with mode 5 or 8 during a throw marks the relay man. Mode 4 in the same
  // setting counts as the ball fielder, and so does mode 6 in the rows where the play state or the
  // action state differs.
  const Case cases[] = {
      {12, 5, PLAYSTATE_THROW, false}, {12, 8, PLAYSTATE_THROW, false}, {12, 4, PLAYSTATE_THROW, true},
      {12, 6, PLAYSTATE_LANDED_FAIR, true}, {22, 6, PLAYSTATE_THROW, true},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* fielder = FieldSlot_GetPlayer(FIELDSLOT_SHORTSTOP);
    fielder->character->actionState = c.state;
    fielder->fielder->mode = c.mode;
    EnterState(c.playState);
    Player_TakeCatch(fielder, Ball_GetGameBall());
    EXPECT_EQ(gPlayState.ballFielder == FIELDSLOT_SHORTSTOP, c.ballFielder) << int(c.state) << " " << int(c.mode);
    EXPECT_EQ(fielder->character->actionState, c.state) << "no catching state in these action states";
    // Events 68 then 37 in every case.
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].code, EVT_BALL_CAUGHT);
    EXPECT_EQ(events()[1].code, EVT_BALL_FIELDED);
  }
}

TEST_F(CatchTest, AFourthOutMarksTheRunnerButNeitherCountsNorPosts) {
  Player* runner = PlayerOf(0, 3);
  FieldSlot_SetPlayer(FIELDSLOT_RUNNER_SECOND, runner);
  runner->runner->lastBase = 2;
  runner->runner->baseOn = 2;
  gGame.outs = 3;
  Player_MakeOut(runner, OUT_TAGGED);
  EXPECT_EQ(runner->runner->out, 1);
  EXPECT_EQ(runner->runner->lastBase, 0);
  EXPECT_EQ(runner->runner->baseOn, 0);
  EXPECT_EQ(gGame.outs, 3);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(runner->character->actionState, 31) << "leaving the field";
  // With one out it counts and posts.
  gGame.outs = 1;
  // The runner is still marked out from the first call, yet this one counts: the number of outs
  // decides, not his own flag.
  Player_MakeOut(runner, OUT_TAGGED);
  EXPECT_EQ(gGame.outs, 2);
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_PLAYER_OUT, 4, OUT_TAGGED}}));
}

TEST_F(CatchTest, TakingTheBallClearsEveryOtherLink) {
  Player* first = FieldSlot_GetPlayer(FIELDSLOT_FIRST_BASE);
  Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  // Only the player's side of the link is set; the ball's holder is left as it was, so the
  // clearing cannot lean on the holder alone.
  first->ball = Ball_GetGameBall();
  pitcher->character->hand = 1;
  Player_TakeBall(pitcher, Ball_GetGameBall());
  EXPECT_EQ(first->ball, nullptr);
  EXPECT_EQ(pitcher->ball, Ball_GetGameBall());
  EXPECT_EQ(pitcher->character->hand, 0);
  EXPECT_EQ(Ball_GetHolder(Ball_GetGameBall()), pitcher);
}

}  // namespace
