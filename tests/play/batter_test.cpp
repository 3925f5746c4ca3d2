// The batter: scripted steps of his machine, the pitch record, the aim,
// contact size and swing power, and the accessors without a batter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/event.h"
#include "game/ball.h"
#include "game/game.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "league/playerrecord.h"
#include "play/batter.h"
#include "play/batter_local.h"
#include "play/pitcher.h"
#include "play/tuning.h"
#include "play_fixture.h"

namespace {

std::vector<EventMessage> gEvents;
EventListener gListener;
void OnEvent(const EventMessage* m) { gEvents.push_back(*m); }
const u8 kBatterEvents[] = {EVT_BATTER_OFFERS, EVT_BATTER_AVOIDS_PITCH, EVT_PLAYER_OUT, 0};

class BatterTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AttachSides();
    gBall = Ball{};
    gGame.balls = gGame.strikes = 0;
    gGame.playState = 0;
    gGame.framesInState = 0;
    gGame.timeScale = 1.0f;
    BattingTeam->command = 0;
    BattingTeam->commandArgument2 = 0;
    BattingTeam->battingOrderIndex = 0;
    FieldingTeam->pitching.beanBall = 0;
    *Pad_GetSlot(0) = PadSlot{};
    Event_Init();
    gEvents.clear();
    Event_RegisterListener(&gListener, "batter test", OnEvent, kBatterEvents);
    batter_ = Place(FIELDSLOT_BATTER);
    batter_->team = BattingTeam;
    b_ = batter_->batter;
    b_->stanceMotion = 5;
    b_->stanceKind = STANCE_HIGH;
  }
  void TearDown() override {
    Event_Init();
    *Pad_GetSlot(0) = PadSlot{};
    gGame.playState = 0;
    PlayTest::TearDown();
  }
  // One step of the batter in an action state and play state.
  void Step(u8 actionState, u8 playState, i32 frames = 5) {
    gGame.playState = playState;
    gGame.framesInState = frames;
    batter_->character->actionState = actionState;
    Batter_Update(batter_);
  }
  void Command(u8 command, u8 kind) {
    BattingTeam->command = command;
    BattingTeam->commandArgument2 = kind;
  }
  Player* batter_ = nullptr;
  PlayerBatter* b_ = nullptr;
};

TEST_F(BatterTest, ScriptedSteps) {
  struct Case {
    const char* name;
    u8 actionState, playState;
    u8 command, kind;
    i32 framesInState;     // the character's
    f32 downLine;          // ball x = y = downLine / (2 x 0.7071)
    f32 distanceFromHome;  // ball, for the pitch checks
    bool triangle, hitMark, batsLeft;
    i32 balls;
    i32 destination;       // runner part: 1 walk awarded
    u8 wantState;
    i32 wantMotion;        // 0: not checked
    i32 wantEvent;         // -1: none
  };
  const Case cases[] = {
      {"swing", 6, 14, 18, 2, 0, 40, 40, false, false, false, 0, 0, 7, 0, EVT_BATTER_OFFERS},
      {"check at frame 12", 7, 14, 19, 2, 12, 6, 40, false, false, false, 0, 0, 9, 0, -1},
      {"no check at frame 13", 7, 14, 19, 2, 13, 6, 40, false, false, false, 0, 0, 7, 0, -1},
      {"no check under 5 ft", 7, 14, 19, 2, 5, 4.9f, 40, false, false, false, 0, 0, 7, 0, -1},
      {"triangle squares with 18/0", 2, 10, 18, 0, 0, 100, 100, true, false, false, 0, 0, 8, 0, -1},
      {"triangle with 18/2 waggles", 2, 10, 18, 2, 0, 100, 100, true, false, false, 0, 0, 2, 0, -1},
      {"hit mark at three balls", 6, 14, 0, 2, 0, 13, 13, false, true, false, 3, 0, 11, 0, -1},
      {"walk, right", 6, 15, 0, 2, 0, 0, 0, false, false, false, 4, 1, 11, 193, -1},
      {"walk, left", 6, 15, 0, 2, 0, 0, 0, false, false, true, 4, 1, 11, 192, -1},
  };
  for (const Case& c : cases) {
    gEvents.clear();
    Command(c.command, c.kind);
    Pad_GetSlot(0)->latched.pressed[PAD_BUTTON_TRIANGLE] = c.triangle ? 1 : 0;
    FieldingTeam->pitching.beanBall = c.hitMark ? 1 : 0;
    gGame.balls = c.balls;
    b_->batsLeftNow = c.batsLeft ? 1 : 0;
    b_->offered = 0;
    batter_->runner->destinationBase = static_cast<u8>(c.destination);
    const f32 xy = c.downLine / (2.0f * 0.7071f);
    gBall.position = Vec3{xy, xy, 2.5f};
    gBall.direction = Vec3{-0.7071f, -0.7071f, 0.0f};
    gBall.distanceFromHome = c.distanceFromHome;
    batter_->character->framesInState = c.framesInState;
    batter_->character->actionId = 0;
    batter_->character->motionId = 0;
    Step(c.actionState, c.playState);
    EXPECT_EQ(batter_->character->actionState, c.wantState) << c.name;
    if (c.wantMotion) {
      EXPECT_EQ(batter_->character->motionId, c.wantMotion) << c.name;
    }
    if (c.wantEvent >= 0) {
      ASSERT_EQ(gEvents.size(), 1u) << c.name;
      EXPECT_EQ(gEvents[0].code, c.wantEvent) << c.name;
      EXPECT_EQ(gEvents[0].a, 1u) << c.name;
      EXPECT_EQ(gEvents[0].b, 0u) << c.name;
    }
  }
}

// Strike three: whichever state of his the call finds him in, the batter is
// put out once, the batting order turns once, and he leaves the field (the
// states that hand him on to the after-pitch state ask again there).
TEST_F(BatterTest, AStruckOutBatterIsPutOutOnceAndLeaves) {
  struct Case {
    const char* name;
    u8 actionState;
    i32 action;
  };
  const Case cases[] = {
      {"taken, ready", 6, 0},
      {"after a check swing", 9, 0},
      {"checked, action 100", 9, 100},
      {"avoiding", 26, 0},
      {"swinging", 7, 82},
  };
  for (const Case& c : cases) {
    gEvents.clear();
    gGame.outs = 0;
    BattingTeam->battingOrderIndex = 0;
    Command(0, 2);
    batter_->runner->out = 0;
    batter_->runner->destinationBase = 0;
    b_->struckOut = 1;
    batter_->character->actionId = c.action;
    batter_->character->motionId = 0;
    Step(c.actionState, PLAYSTATE_PITCH_RESULT);
    for (int i = 0; i < 6; ++i) {
      gGame.framesInState += 1;
      Batter_Update(batter_);
    }
    int outs = 0;
    for (const EventMessage& m : gEvents) outs += m.code == EVT_PLAYER_OUT;
    EXPECT_EQ(outs, 1) << c.name;
    EXPECT_EQ(gGame.outs, 1) << c.name;
    EXPECT_EQ(BattingTeam->battingOrderIndex, 1) << c.name;
    EXPECT_EQ(batter_->character->actionState, 31) << c.name;
  }
}

// A long wait with the pitcher set makes the batter step out (play state 9),
// but not on the step the pitcher throws over: the pick-off's play state
// stands. (Stepping out there put every fielder at rest while the throw got
// away, and the ball lay by the wall for good.)
TEST_F(BatterTest, ALongWaitMakesTheBatterStepOutUnlessThePitcherThrowsOver) {
  struct Case {
    const char* name;
    u8 requested;       // play state already requested this step
    u8 wantState;       // the batter's action state
    u8 wantRequested;
  };
  const Case cases[] = {
      {"nothing requested: he steps out", 0, 25, PLAYSTATE_BATTER_READY},
      {"a pick-off thrown this step: he stays in the box", PLAYSTATE_PICKOFF, 2, PLAYSTATE_PICKOFF},
  };
  for (const Case& c : cases) {
    HomeTeam->idleTimer = VisitorTeam->idleTimer = 10.0f;
    gGame.timeInState = 10.0f;
    gGame.requestedPlayState = c.requested;
    batter_->character->actionId = 0;
    b_->lookAtActive = 1;  // already watching the pitcher (the figure has no head to turn)
    Step(2, PLAYSTATE_PITCHER_SET);
    EXPECT_EQ(batter_->character->actionState, c.wantState) << c.name;
    EXPECT_EQ(gGame.requestedPlayState, c.wantRequested) << c.name;
  }
  HomeTeam->idleTimer = VisitorTeam->idleTimer = 0.0f;
  b_->lookAtActive = 0;
  gGame.timeInState = 0.0f;
  gGame.requestedPlayState = 0;
}

TEST_F(BatterTest, OnePitchCycleFromResetBackToTheBox) {
  CharBody* c = batter_->character;
  auto finish = [&] { c->animTime = 1.0f; };  // the 1 s motion has ended
  // Reset (34) puts him in the box (2) at the right-handed box point.
  Step(34, 8);
  EXPECT_EQ(c->actionState, 2);
  EXPECT_EQ(Batter_IsInBox(), 1);
  EXPECT_FLOAT_EQ(c->position[0], -1.9f);
  // The delivery with the ball 40 ft down the line: waggle step 227 (high), ready.
  gBall.position = Vec3{28.0f, 28.0f, 6.0f};
  Step(2, 13);
  EXPECT_EQ(c->actionState, 6);
  EXPECT_EQ(c->motionId, 227);
  // The swing at the middle of the zone.
  Command(18, 2);
  Step(6, 14);
  EXPECT_EQ(c->actionState, 7);
  EXPECT_EQ(b_->offered, 1u);
  EXPECT_EQ(b_->swingStartStep, gGame.stepCounter);
  // The swing ends with no contact once the pitch result is two frames old.
  c->actionId = 82;
  finish();
  Command(0, 2);
  Step(7, 15, 1);
  EXPECT_EQ(c->actionState, 7) << "not before frame 2";
  Step(7, 15, 2);
  EXPECT_EQ(c->actionState, 10);
  EXPECT_EQ(c->actionId, 106);
  // Recovery ended: back to the box with his stance.
  finish();
  Step(10, 15);
  EXPECT_EQ(c->actionState, 2);
  EXPECT_EQ(c->motionId, 5);
}

// Whatever zone the swing is aimed at, the swing motion belongs to the swing
// action (or, for a planned miss, to the swing-and-miss action), so a swing
// that meets nothing ends in the after-pitch state and the batter is ready
// for the next pitch. (A swing motion of another action left him swinging
// for the rest of the at-bat: every later pitch was taken.)
TEST_F(BatterTest, ASwingAtAnyZoneThatMissesReturnsToTheBox) {
  b_->zoneTop = 3.0f;
  b_->zoneBottom = 1.0f;  // v = z - 2
  CharBody* c = batter_->character;
  struct Case {
    f32 u, v;       // the aim, zone units
    f32 pitchV;     // the planned pitch's height, zone units
    u8 wantState;   // after the swing command
  };
  const Case cases[] = {
      {-0.8f, 0.8f, 0.8f, 7},  {0.0f, 0.8f, 0.8f, 7},  {0.8f, 0.8f, 0.8f, 7},   // high row
      {-0.8f, 0.0f, 0.0f, 7},  {0.0f, 0.0f, 0.0f, 7},  {0.8f, 0.0f, 0.0f, 7},   // middle row
      {-0.8f, -0.8f, -0.8f, 7}, {0.0f, -0.8f, -0.8f, 7}, {0.8f, -0.8f, -0.8f, 7},  // low row
      {-0.8f, -1.0f, 2.5f, 10}, {0.0f, -1.0f, 2.5f, 10}, {0.8f, 0.9f, -3.0f, 10},  // aim misses: miss motions
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "aim " << k.u << ", " << k.v);
    gGame.strikes = 0;
    b_->contact = 0;
    Vec3 aim{}, pitch{};
    Pitcher_ZoneToWorld(&aim, k.u, k.v, 1.0f);
    Pitcher_ZoneToWorld(&pitch, k.u, k.pitchV, 1.0f);
    b_->aimPoint[0] = aim.x;
    b_->aimPoint[1] = aim.y;
    b_->aimPoint[2] = aim.z;
    FieldingTeam->pitching.aimPoint = pitch;
    FieldingTeam->pitching.targetU = k.u;
    FieldingTeam->pitching.targetV = k.pitchV;
    Batter_ClearContactFlags();
    Command(18, 2);
    Step(6, PLAYSTATE_RELEASED);
    ASSERT_EQ(c->actionState, k.wantState);
    if (k.wantState == 10) {
      EXPECT_EQ(c->actionId, 99);
      continue;
    }
    EXPECT_EQ(c->actionId, 82);
    // The pitch is past; two frames into the result the ended swing
    // turns into the recovery.
    c->animTime = 1.0f;
    Command(0, 2);
    Step(7, PLAYSTATE_PITCH_RESULT, 2);
    EXPECT_EQ(c->actionState, 10);
    EXPECT_EQ(c->actionId, 106);
    // The same swing meeting the ball: once it ends the batter runs.
    Command(18, 2);
    Step(6, PLAYSTATE_RELEASED);
    b_->contact = 1;
    c->animTime = 1.0f;
    Command(0, 2);
    Step(7, PLAYSTATE_BALL_IN_FLIGHT, 2);
    EXPECT_EQ(c->actionState, 11) << "the batter-runner starts for first";
  }
}

// A squared bunt turns into the bunt-at-a-zone motion of its aim; every one
// of them belongs to the bunt action, so the pitch result ends the bunt
// (strike three puts him out; otherwise the recovery).
TEST_F(BatterTest, ABuntAtAnyZoneEndsWithThePitch) {
  b_->zoneTop = 3.0f;
  b_->zoneBottom = 1.0f;
  CharBody* c = batter_->character;
  gBall.position = Vec3{0.6f, 0.6f, 2.5f};  // at the plate: the bunt timing is due
  gBall.horizontalSpeed = 120.0f;
  for (i32 zone = 0; zone < 9; ++zone) {
    SCOPED_TRACE(testing::Message() << "zone " << zone);
    const f32 u = -0.8f + 0.8f * static_cast<f32>(zone % 3), v = 0.8f - 0.8f * static_cast<f32>(zone / 3);
    Vec3 aim{};
    Pitcher_ZoneToWorld(&aim, u, v, 1.0f);
    b_->aimPoint[0] = aim.x;
    b_->aimPoint[1] = aim.y;
    b_->aimPoint[2] = aim.z;
    const bool strikeThree = zone % 2 == 0;
    b_->struckOut = strikeThree ? 1 : 0;
    batter_->runner->out = 0;
    Command(18, 0);
    Batter_PlayAction(57);
    Step(8, PLAYSTATE_RELEASED);
    EXPECT_EQ(c->motionId, 40 + zone);
    EXPECT_EQ(c->actionId, 56);
    Step(8, PLAYSTATE_PITCH_RESULT, 2);
    if (strikeThree) {
      EXPECT_EQ(batter_->runner->out, 1u);
    } else {
      EXPECT_EQ(c->actionState, 10);
      EXPECT_EQ(c->actionId, 49);
    }
  }
}

// A bunt for a hit plays the high, middle or low bunt of its aim; each is
// finished by its own action: the miss motion, then back to the box.
TEST_F(BatterTest, AMissedBuntForAHitReturnsToTheBox) {
  b_->zoneTop = 3.0f;
  b_->zoneBottom = 1.0f;
  CharBody* c = batter_->character;
  struct Case {
    f32 v;
    i32 motion, action, missMotion, missAction;
  };
  const Case cases[] = {{0.8f, 18, 40, 22, 42}, {0.0f, 28, 46, 32, 48}, {-0.8f, 23, 43, 27, 45}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "v " << k.v);
    Vec3 aim{};
    Pitcher_ZoneToWorld(&aim, 0.0f, k.v, 1.0f);
    b_->aimPoint[0] = aim.x;
    b_->aimPoint[1] = aim.y;
    b_->aimPoint[2] = aim.z;
    b_->struckOut = 0;
    Command(18, 1);
    Step(6, PLAYSTATE_RELEASED);
    ASSERT_EQ(c->actionState, 8);
    EXPECT_EQ(c->motionId, k.motion);
    EXPECT_EQ(c->actionId, k.action);
    c->animTime = 1.0f;
    Command(0, 1);
    Step(8, PLAYSTATE_PITCH_RESULT, 2);
    EXPECT_EQ(c->motionId, k.missMotion);
    EXPECT_EQ(c->actionId, k.missAction);
    EXPECT_EQ(c->actionState, 10);
    c->animTime = 1.0f;
    Step(10, PLAYSTATE_PITCH_SETUP, 1);
    EXPECT_EQ(c->actionState, 2) << "back in the box once the miss has played";
  }
}

TEST_F(BatterTest, InsidePitchIsAvoidedOnlyBelowThreeBalls) {
  // A pitch 2.5 zone units inside a right-handed batter: u <= -1.6.
  for (i32 balls : {2, 3}) {
    gEvents.clear();
    gGame.balls = balls;
    Vec3 inside{};
    Pitcher_ZoneToWorld(&inside, -2.5f, 0.0f, 8.0f);
    gBall.position = inside;
    gBall.direction = Vec3{0.0f, 0.0f, 0.0f};
    gBall.distanceFromHome = 13.0f;
    Step(6, 14);
    EXPECT_EQ(batter_->character->actionState, balls < 3 ? 26 : 6) << balls;
    EXPECT_EQ(gEvents.size(), balls < 3 ? 1u : 0u) << balls;
  }
}

TEST_F(BatterTest, BattingSideFromHandAndPitcher) {
  static PlayerRecord hitter{}, pitcherRecord{};
  batter_->record = &hitter;
  Player* pitcher = Place(FIELDSLOT_PITCHER);
  pitcher->record = &pitcherRecord;
  struct Case {
    char bats, throws;
    u8 side;
    u32 left;
  };
  const Case cases[] = {
      {'S', 'R', 2, 1}, {'S', 'L', 2, 0}, {'R', 'L', 0, 0}, {'L', 'R', 1, 1}, {'X', 'R', 1, 1},
  };
  for (const Case& c : cases) {
    hitter.bytes[PR_BATS] = static_cast<u8>(c.bats);
    pitcherRecord.bytes[PR_THROWS] = static_cast<u8>(c.throws);
    Batter_Init(batter_);
    Batter_UpdateBattingSide(batter_);
    EXPECT_EQ(b_->side, c.side) << c.bats << c.throws;
    EXPECT_EQ(b_->batsLeftNow, c.left) << c.bats << c.throws;
  }
}

TEST_F(BatterTest, StanceRowsAndByteOutsideTheTable) {
  EXPECT_EQ(&Batter_GetStanceRow(200), &Batter_GetStanceRow(0));
  EXPECT_EQ(&Batter_GetStanceRow(-1), &Batter_GetStanceRow(0));
  EXPECT_NE(&Batter_GetStanceRow(127), &Batter_GetStanceRow(0));
}

TEST_F(BatterTest, ZivAzuzKeepsTheBattingOrder) {
  BattingTeam->battingOrderIndex = 8;
  Batter_AdvanceBattingOrder();
  EXPECT_EQ(BattingTeam->battingOrderIndex, 0);
  Batter_StepBackBattingOrder();
  EXPECT_EQ(BattingTeam->battingOrderIndex, 8);
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  Batter_AdvanceBattingOrder();
  Batter_StepBackBattingOrder();
  Batter_StepBackBattingOrder();
  EXPECT_EQ(BattingTeam->battingOrderIndex, 8);
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 0;
}

TEST_F(BatterTest, BuntTimingWithAStoppedBallIsTheNoBuntValue) {
  // Bunt waggle squared (action 56); Triangle let go; the ball does not move.
  batter_->character->actionId = 56;
  batter_->character->animTime = 0.0f;
  Command(18, 0);
  Pad_GetSlot(0)->latched.released[PAD_BUTTON_TRIANGLE] = 1;
  gBall.horizontalSpeed = 0.0f;
  gBall.position = Vec3{30.0f, 30.0f, 3.0f};
  b_->buntTiming = 1.0f;
  Step(8, 13);
  EXPECT_FLOAT_EQ(b_->buntTiming, BATTER_NO_BUNT_TIMING);
  // Moving at 100 ft/s: r = (0.7071 x 30 + 30 - 1) / 100.
  gBall.horizontalSpeed = 100.0f;
  batter_->character->actionId = 56;
  Step(8, 13);
  EXPECT_NEAR(b_->buntTiming, (0.7071f * 30.0f + 30.0f - 1.0f) / 100.0f, 1e-5f);
}

TEST_F(BatterTest, NoBatterAnswersNeutralValues) {
  FieldSlot_SetPlayer(FIELDSLOT_BATTER, nullptr);
  EXPECT_EQ(Batter_GetPitchCount(), 0);
  EXPECT_EQ(Batter_GetPitchRecord(-1), nullptr);
  EXPECT_EQ(Batter_GetRating(BATTER_RATING_CONTACT), 0.0f);
  EXPECT_EQ(Batter_HasSwung(), 0);
  EXPECT_EQ(Batter_IsLeftHanded(), 0);
  Batter_RecordPitch(1);
  Batter_ClearContactFlags();
  HUD_SetPitchHistory(-1, nullptr);
  Batter_ShowPitchHistory();
  EXPECT_EQ(HUD_GetPitchHistory(nullptr), -1);
}

// ---- Pitch record, aim and swing factors ----

void Pitch(f32 u, f32 v, bool touched, bool offered, PlayerBatter* b, i32 hit = 0) {
  gBall.zoneU = u;
  gBall.zoneV = v;
  gBall.zoneTouched = touched ? 1 : 0;
  b->offered = offered ? 1 : 0;
  Batter_RecordPitch(hit);
}

TEST_F(BatterTest, PitchRecordCases) {
  // A called strike at u 1.3 shows at 1.05; a ball at 1.02 at 1.1-1.3; a
  // ball at 0.5 stays; a swing keeps its point.
  Pitch(1.3f, 0.0f, true, false, b_);
  Pitch(1.02f, 0.0f, false, false, b_);
  Pitch(0.5f, -0.2f, false, false, b_);
  Pitch(-1.4f, 2.0f, false, true, b_, 1);
  ASSERT_EQ(Batter_GetPitchCount(), 4);
  EXPECT_FLOAT_EQ(Batter_GetPitchRecord(0)->u, 1.05f);
  EXPECT_EQ(Batter_GetPitchRecord(0)->kind, PITCH_KIND_CALLED_STRIKE);
  EXPECT_GE(Batter_GetPitchRecord(1)->u, 1.1f);
  EXPECT_LE(Batter_GetPitchRecord(1)->u, 1.3f);
  EXPECT_EQ(Batter_GetPitchRecord(1)->kind, PITCH_KIND_BALL);
  EXPECT_FLOAT_EQ(Batter_GetPitchRecord(2)->u, 0.5f);
  EXPECT_EQ(Batter_GetPitchRecord(-1)->kind, PITCH_KIND_SWUNG);
  EXPECT_EQ(Batter_GetPitchRecord(-1), Batter_GetPitchRecord(3));
  EXPECT_EQ(Batter_GetPitchRecord(4), nullptr);
  EXPECT_EQ(Batter_GetPitchRecord(-5), nullptr);
  // Grid: the strike and the swing count, the two balls do not.
  EXPECT_EQ(b_->pitches.counted, 2);
  EXPECT_FLOAT_EQ(b_->pitches.grid[Pitcher_GetZoneCell(1.3f, 0.0f)], -1.0f);
  EXPECT_FLOAT_EQ(b_->pitches.grid[Pitcher_GetZoneCell(-1.4f, 2.0f)], 1.0f);
  // Up to nine entries; a tenth changes the grid only.
  for (int i = 0; i < 5; ++i) Pitch(0.0f, 0.0f, true, false, b_);
  EXPECT_EQ(Batter_GetPitchCount(), 9);
  const f32 before = b_->pitches.grid[12];
  Pitch(0.0f, 0.0f, true, false, b_);
  EXPECT_EQ(Batter_GetPitchCount(), 9);
  EXPECT_EQ(b_->pitches.counted, 8);
  EXPECT_FLOAT_EQ(b_->pitches.grid[12], before - 1.0f);
  // A new at-bat with no pitch yet shows the previous count.
  b_->pitches.previousCount = 9;
  b_->pitches.count = 0;
  EXPECT_EQ(Batter_GetPitchCount(), 9);
  HUD_SetPitchHistory(-1, nullptr);
  Batter_ShowPitchHistory();
  const BatterPitchEntry* shown = nullptr;
  EXPECT_EQ(HUD_GetPitchHistory(&shown), 9);
  EXPECT_EQ(shown, b_->pitches.entries);
  EXPECT_EQ(Batter_GetPitchRecord(-1), nullptr);
}

TEST_F(BatterTest, AimMissAndSwingMotion) {
  // A zone 1 ft either side of 2 ft: v = z - 2 exactly.
  b_->zoneTop = 3.0f;
  b_->zoneBottom = 1.0f;
  auto aimAt = [&](f32 pitchZ, f32 aimZ) {
    FieldingTeam->pitching.aimPoint = Vec3{0.0f, 0.0f, pitchZ};
    b_->aimPoint[0] = b_->aimPoint[1] = 0.0f;
    b_->aimPoint[2] = aimZ;
    Batter_ClearContactFlags();
  };
  aimAt(5.0f, 2.0f);  // exactly 1.5 units off (vertical halved): a hit area
  EXPECT_EQ(Batter_CheckAimMiss(batter_), 0);
  aimAt(5.5f, 2.0f);  // 1.75 off, the pitch above
  EXPECT_EQ(Batter_CheckAimMiss(batter_), 1);
  EXPECT_EQ(b_->contactFlags[BATTER_FLAG_PITCH_ABOVE], 1u);
  // "Batting Aim" 2 never misses.
  control_[0].bytes[TEAMCONTROL_BATTING_AIM] = 2;
  EXPECT_EQ(Batter_CheckAimMiss(batter_), 0);
  control_[0].bytes[TEAMCONTROL_BATTING_AIM] = 0;
  // Aiming low (v -1.0) at a pitch far above: with fewer than two strikes
  // the miss motion 243, with two the swing at the low middle zone, 215.
  aimAt(5.5f, 1.0f);
  gGame.strikes = 1;
  EXPECT_EQ(Batter_ChooseSwingMotion(batter_), 243);
  gGame.strikes = 2;
  EXPECT_EQ(Batter_ChooseSwingMotion(batter_), 215);
  gGame.strikes = 0;
  aimAt(2.0f, 2.0f);
  EXPECT_EQ(Batter_ChooseSwingMotion(batter_), 209);
}

TEST_F(BatterTest, ContactSizeAndSwingPower) {
  b_->ratingsVsRight[0] = 0.6f;
  b_->ratingsVsRight[1] = 0.4f;
  b_->ratingsVsRight[2] = 0.2f;
  // A person's team with cursor size 1 (0.87) and a power swing (0.85).
  control_[0].bytes[TEAMCONTROL_CURSOR_SIZE] = 1;
  b_->swingKind = SWING_POWER;
  Batter_UpdateContactSize(b_);
  EXPECT_NEAR(b_->contactSize, 0.85f * 0.87f * 0.8f, 1e-6f);
  // Cursor size 4 follows difficulty 0: level 3, 1.25; a sacrifice bunt
  // reads the sacrifice rating.
  control_[0].bytes[TEAMCONTROL_CURSOR_SIZE] = 4;
  SetDifficulty(BattingTeam, 0);
  b_->swingKind = SWING_SACRIFICE_BUNT;
  Batter_UpdateContactSize(b_);
  EXPECT_NEAR(b_->contactSize, 1.25f * 0.6f, 1e-6f);
  // The computer's batter: 0.92.
  SetComputer(BattingTeam, true);
  b_->swingKind = SWING_NORMAL;
  Batter_UpdateContactSize(b_);
  EXPECT_NEAR(b_->contactSize, 0.92f * 0.8f, 1e-6f);
  EXPECT_NEAR(Batter_GetSwingPower(), (115.0f + 35.0f * 0.4f) * Tuning_GetValue(22), 1e-4f);
  SetComputer(BattingTeam, false);
  EXPECT_NEAR(Batter_GetSwingPower(), (115.0f + 35.0f * 0.4f) * Tuning_GetValue(0), 1e-4f);
}

}  // namespace

namespace {

// The first frames of a swing keep bat bone 1's place and the bat's axis
// (bone 1's x axis, made unit) as the last matrix build left them; other
// frames and states keep nothing.
TEST_F(BatterTest, TheSwingKeepsTheBatsPoseOfItsFirstFramesForTheReplay) {
  Mat4 matrices[5] = {};
  Mat4_RotationZ(&matrices[1], MATH_PI / 2.0f);  // the bat along +y
  for (int i = 0; i < 3; ++i) matrices[1].m[i] *= 2.0f;
  matrices[1].m[12] = 3.0f;
  matrices[1].m[13] = 4.0f;
  matrices[1].m[14] = 5.0f;
  AnimSeq seq{};
  seq.matrices = matrices;
  seq.boneCount = 5;
  DrawSkin skin{};
  skin.sequencer = &seq;
  BatObject* bat = &gGameBats[0];
  DrawSkin* saved = bat->drawSkin;
  bat->drawSkin = &skin;
  CharBody* c = batter_->character;
  struct Case {
    u8 state;
    i32 frame;
    u32 wantMask;
  };
  for (const Case& k : {Case{7, 10, 1u << 10}, Case{7, 0, 1u}, Case{7, 16, 0u}, Case{6, 3, 0u}}) {
    b_->swingTrailMask = 0;
    c->actionState = k.state;
    c->framesInState = k.frame;
    Batter_RecordSwingTrail(batter_);
    EXPECT_EQ(b_->swingTrailMask, k.wantMask) << int(k.state) << " " << k.frame;
    if (!k.wantMask) continue;
    const BatterSwingSample& s = b_->swingTrail[k.frame];
    EXPECT_FLOAT_EQ(s.point[0], 3.0f);
    EXPECT_FLOAT_EQ(s.point[2], 5.0f);
    EXPECT_NEAR(s.axis[0], 0.0f, 1e-6f);
    EXPECT_NEAR(s.axis[1], 1.0f, 1e-6f);
    EXPECT_NEAR(s.axis[2], 0.0f, 1e-6f);
  }
  bat->drawSkin = saved;
}

}  // namespace
