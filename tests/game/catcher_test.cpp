// The catcher's step (receiving the pitch by its location, the reset
// behind the plate, the third out) and the walk-off toward the dugout.
#include <cmath>
#include <string>
#include <vector>

#include "base/rand.h"
#include "game/catcher.h"
#include "game_fixture.h"
#include "play/fielder.h"
#include "play/pitcher.h"
#include "render/stadium.h"

namespace {

constexpr u8 STATE_CROUCHED = 2;
constexpr u8 STATE_HOLDING = 16;
constexpr u8 STATE_LEAVING = 31;
constexpr u8 STATE_RESET = 34;
constexpr u16 ACTION_CROUCH_SET = 123;
constexpr u16 ACTION_RECEIVE_PITCH = 131;

class CatcherTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Stadium_InitWorldFrom(nullptr);  // the default markers: home dugout (50, -35), visitors' (-35, 50)
    batter_ = PlaceInSlot(FIELDSLOT_BATTER, CharTest_Create(1, 0, 0));
    batter_->batter->zoneTop = BATTER_ZONE_TOP;
    batter_->batter->zoneBottom = BATTER_ZONE_BOTTOM;
    catcher_ = Place(FIELDSLOT_CATCHER, STATE_CROUCHED, ACTION_CROUCH_SET);
    // The receiving table is program data whose measured part the set-up
    // writes: unmeasured here (nothing matches) and restored afterwards.
    i32 n = 0;
    CatchMotionEntry* e = Fielder_GetCatchTable(CATCH_TABLE_CATCHER_PITCHES, &n);
    if (saved_.empty()) saved_.assign(e, e + n);
    for (i32 i = 0; i < n; ++i) e[i].releaseFrame = 0;
    gBallPath.count = 0;  // the ball's path is where it is now
    Game_SeedRandom(2024);
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
  }
  void TearDown() override {
    i32 n = 0;
    CatchMotionEntry* e = Fielder_GetCatchTable(CATCH_TABLE_CATCHER_PITCHES, &n);
    for (i32 i = 0; i < n && static_cast<size_t>(i) < saved_.size(); ++i) e[i] = saved_[static_cast<size_t>(i)];
    gGame.stepInProgress = 0;
    GameTest::TearDown();
  }
  static Player* Place(i32 slot, u8 state, u16 action) {
    Player* p = PlaceInSlot(slot, CharTest_Create(state, action, 0));
    p->fieldSlot = static_cast<i8>(slot);
    return p;
  }
  static void EndAnimation(Player* p) { p->character->animTime = 1.0f; }
  static void AimPitch(f32 u, f32 v) {
    Vec3 target{};
    Pitcher_ZoneToWorld(&target, u, v, 0.0f);
    FieldingTeam->pitching.targetPoint = target;
  }
  static std::vector<i32> DrawLines() {
    return std::vector<i32>(gGame.drawLine, gGame.drawLine + gGame.drawCount);
  }

  // Measures receiving entry `index` so that its glove, 12 frames in,
  // is `miss` ft short of the ball (along x) where the ball is now.
  void MeasureToBall(i32 index, f32 miss) {
    i32 n = 0;
    CatchMotionEntry* e = Fielder_GetCatchTable(CATCH_TABLE_CATCHER_PITCHES, &n);
    ASSERT_LT(index, n);
    const CharBody* b = catcher_->character;
    const f32 dx = gBall.position.x - miss - b->position[0], dy = gBall.position.y - b->position[1];
    const f32 c = std::cos(b->facing), sn = std::sin(b->facing);
    e[index].releaseFrame = 12;
    e[index].bonePoint[0] = dx * c + dy * sn;
    e[index].bonePoint[1] = -dx * sn + dy * c;
    e[index].bonePoint[2] = gBall.position.z - b->position[2];
  }

  Player* batter_ = nullptr;
  Player* catcher_ = nullptr;
  std::vector<CatchMotionEntry> saved_;
};

TEST_F(CatcherTest, TheReceivingMotionFollowsThePitchsCell) {
  struct Case {
    const char* what;
    f32 u, v;
    i32 cell;
  };
  // Rows by v (>= 1 high, < -1 low), columns by u (< -1, >= 1 outside).
  const Case cases[] = {
      {"high and outside", 1.2f, 1.3f, 2},
      {"down the middle", 0.0f, 0.0f, 4},
      {"high, inside", -1.4f, 1.5f, 0},
      {"middle height, inside", -1.4f, 0.5f, 3},
      {"middle height, outside", 1.5f, 0.0f, 5},
      {"low and inside", -2.0f, -2.0f, 6},
      {"low, over the plate", 0.5f, -1.6f, 7},
      {"low and outside", 1.8f, -1.2f, 8},
  };
  for (const Case& c : cases) {
    AimPitch(c.u, c.v);
    EXPECT_EQ(Catcher_PitchZone3x3(), c.cell) << c.what;
    Char_SetState(catcher_->character, STATE_HOLDING);
    catcher_->character->actionId = ACTION_CROUCH_SET;
    gGame.playState = PLAYSTATE_PITCH_RESULT;
    Catcher_Update(catcher_);
    EXPECT_EQ(catcher_->character->motionId, CATCHER_RECEIVE_MOTION + c.cell) << c.what;
    EXPECT_EQ(catcher_->character->visible, 0) << "the pitching view looks from behind him";
  }
  AimPitch(1.2f, 1.3f);
  EXPECT_EQ(CATCHER_RECEIVE_MOTION + Catcher_PitchZone3x3(), 553);
  AimPitch(0.0f, 0.0f);
  EXPECT_EQ(CATCHER_RECEIVE_MOTION + Catcher_PitchZone3x3(), 555);
}

TEST_F(CatcherTest, APitchIsCaughtByAMatchOrWithinTenFeetOfHome) {
  struct Case {
    const char* what;
    f32 x, y;       // the ball now, ft
    i32 entry;      // the receiving entry measured to the ball (-1 none)
    f32 miss;       // ft between that entry's glove and the ball
    i32 motion;     // the motion he plays, 0 none
  };
  const Case cases[] = {
      {"matched", 40.0f, 40.0f, 9, 0.0f, 560},
      {"matched, the last of the 17 receiving motions", 40.0f, 40.0f, 16, 0.0f, 567},
      {"matched within 1.5 ft", 40.0f, 40.0f, 9, 1.4f, 560},
      {"beyond 1.5 ft, far", 40.0f, 40.0f, 9, 1.6f, 0},
      {"unmatched, 4.2 ft from home", 3.0f, 3.0f, -1, 0.0f, 555},
      {"unmatched, just inside 10 ft", 7.0f, 7.0f, -1, 0.0f, 555},
      {"unmatched, beyond 10 ft", 7.1f, 7.1f, -1, 0.0f, 0},
      {"unmatched, far", 40.0f, 40.0f, -1, 0.0f, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    gGame.playState = PLAYSTATE_RELEASED;
    gBall.position = Vec3{c.x, c.y, 2.5f};
    if (c.entry >= 0) MeasureToBall(c.entry, c.miss);
    catcher_->fielder->missFlags[1] = 1;
    catcher_->character->motionId = 0;
    Catcher_Update(catcher_);
    EXPECT_EQ(catcher_->character->motionId, c.motion) << c.what;
    EXPECT_EQ(catcher_->fielder->committed, c.motion != 0 ? 1 : 0) << c.what;
    EXPECT_EQ(catcher_->fielder->missFlags[1], c.motion != 0 ? 0 : 1) << c.what;
    if (c.motion != 0) {
      EXPECT_EQ(catcher_->fielder->catchFrames, c.entry >= 0 && c.motion != 555 ? 12 : 0) << c.what;
    }
    // A catch in progress is not looked for again; without one the next
    // step looks again and finds the first receiving motion now measured.
    MeasureToBall(0, 0.0f);
    Catcher_Update(catcher_);
    EXPECT_EQ(catcher_->character->motionId, c.motion != 0 ? c.motion : 551) << c.what;
  }
}

TEST_F(CatcherTest, ResetPutsHimBackBehindThePlateCrouched) {
  struct Case {
    u8 previousState;
    u16 action;
    i32 played;  // the action id as asked for
  };
  const Case cases[] = {
      {PLAYSTATE_RESET, 0, 137 | 0x1000},             // no blend
      {PLAYSTATE_PITCH_RESULT, 0, 137},               // blended after a pitch result
      {PLAYSTATE_RESET, 168, 169},                    // from the idle loop
  };
  for (const Case& c : cases) {
    Char_SetState(catcher_->character, STATE_RESET);
    Char_PlaceAt(catcher_->character, 20.0f, 5.0f, 0.0f, 2.0f);
    catcher_->character->actionId = c.action;
    catcher_->fielder->throwQueued = 1;
    catcher_->catchKind = CATCH_IN_AIR;
    gGame.playState = PLAYSTATE_PITCH_SETUP;
    gGame.previousPlayState = c.previousState;
    StandIn_ClearLog();
    Catcher_Update(catcher_);
    const CharBody* body = catcher_->character;
    EXPECT_EQ(body->position[0], CATCHER_SPOT_X);
    EXPECT_EQ(body->position[1], CATCHER_SPOT_Y);
    EXPECT_FLOAT_EQ(body->facing, CATCHER_FACING);
    EXPECT_EQ(body->actionState, STATE_CROUCHED);
    EXPECT_EQ(catcher_->fielder->throwQueued, 0);
    EXPECT_EQ(catcher_->catchKind, CATCH_NONE);
    // The figure keeps the action without the no-blend bit (a figure
    // without a model shows no blend either way).
    EXPECT_EQ(body->actionId, c.played & 0xFFF);
  }
}

TEST_F(CatcherTest, AfterTheThirdOutHeTossesTheBallAwayThenJogsOff) {
  // The visitors field: their dugout (-35, 50) lies where x < y.
  catcher_->team = VisitorTeam;
  Char_SetState(catcher_->character, STATE_HOLDING);
  catcher_->character->actionId = ACTION_RECEIVE_PITCH;
  catcher_->ball = Ball_GetGameBall();
  gGame.outs = 3;
  gGame.playState = PLAYSTATE_PLAY_OVER;
  Catcher_Update(catcher_);
  EXPECT_EQ(catcher_->character->actionState, STATE_HOLDING) << "the return not yet ended";
  EndAnimation(catcher_);
  Catcher_Update(catcher_);
  ASSERT_EQ(catcher_->character->actionState, STATE_LEAVING);
  // The walk-off: the toss (526 or 527 by a draw's parity), then the jog.
  RandGen replay = gRandGame;
  const i32 draw = Rand_Int(&replay);
  gGame.drawCount = 0;
  Catcher_Update(catcher_);
  EXPECT_EQ(DrawLines(), (std::vector<i32>{1626}));
  EXPECT_STREQ(gGame.drawFile[0], "Player");
  EXPECT_EQ(catcher_->character->motionId, 526 + (draw & 1));
  EXPECT_EQ(catcher_->fielder->task, 2);
  EXPECT_EQ(catcher_->character->hand, 1);
  EXPECT_EQ(catcher_->fielder->throwStyle, 1) << "within 90 ft of the dugout";
  Catcher_Update(catcher_);
  EXPECT_EQ(catcher_->character->motionId, 526 + (draw & 1)) << "the toss plays on";
  EndAnimation(catcher_);
  Catcher_Update(catcher_);
  EXPECT_EQ(catcher_->character->actionId, 12) << "jogging";
  EXPECT_EQ(catcher_->fielder->task, 1);
  // He turns toward the dugout by at most 1 degree a step.
  const f32 facing = catcher_->character->facing;
  Catcher_Update(catcher_);
  EXPECT_NEAR(std::fabs(catcher_->character->facing - facing), 0.017453292f, 1e-6f);
  // The home side's dugout (50, -35) lies where x >= y: motion 528, no draw.
  SetUp();
  Place(FIELDSLOT_CATCHER, STATE_LEAVING, ACTION_RECEIVE_PITCH);
  Player* home = FieldSlot_GetPlayer(FIELDSLOT_CATCHER);
  home->ball = Ball_GetGameBall();
  EndAnimation(home);
  Catcher_Update(home);
  EXPECT_EQ(home->character->motionId, 528);
  EXPECT_EQ(gGame.drawCount, 0);
}

TEST_F(CatcherTest, WalkOffDrawsComeInAFixedOrder) {
  // After the third out: the pitcher ends his walk-off step (task 2), the
  // catcher his return with the ball, the centre fielder a long dive with
  // it; each draws once from the game generator.
  Player* pitcher = Place(FIELDSLOT_PITCHER, STATE_LEAVING, 0);
  pitcher->fielder->task = 2;
  Player* catcher = Place(FIELDSLOT_CATCHER, STATE_LEAVING, ACTION_RECEIVE_PITCH);
  catcher->team = VisitorTeam;
  catcher->ball = Ball_GetGameBall();
  Player* centre = Place(FIELDSLOT_CENTER_FIELD, STATE_LEAVING, 141);
  centre->ball = Ball_GetGameBall();
  for (Player* p : {pitcher, catcher, centre}) EndAnimation(p);
  RandGen replay = gRandGame;
  i32 draws[3];
  for (i32& d : draws) d = Rand_Int(&replay);
  for (i32 slot : {FIELDSLOT_PITCHER, FIELDSLOT_CATCHER, FIELDSLOT_CENTER_FIELD}) {
    Player* p = FieldSlot_GetPlayer(slot);
    Player_LeaveField(p);
  }
  EXPECT_EQ(DrawLines(), (std::vector<i32>{1465, 1626, 1361}));
  EXPECT_EQ(pitcher->character->actionId, 246) << "an ordinary half-inning: he walks";
  EXPECT_EQ(pitcher->fielder->task, 1);
  EXPECT_EQ(catcher->character->motionId, 526 + (draws[1] & 1));
  EXPECT_EQ(centre->character->motionId, 727 + draws[2] % 3);
}

TEST_F(CatcherTest, TheFirstBasemanTossesByHisDistanceToTheDugout) {
  struct Case {
    f32 x, y;        // ft; the home dugout is at (50, -35)
    u32 alternate;
    i32 motion;
    u8 throwStyle;
  };
  const Case cases[] = {
      {85.0f, 5.0f, 0, 401, 1},    // 53 ft
      {85.0f, 5.0f, 1, 402, 1},
      {120.0f, 80.0f, 0, 403, 3},  // 134 ft
      {120.0f, 80.0f, 1, 404, 3},
  };
  for (const Case& c : cases) {
    Player* first = Place(FIELDSLOT_FIRST_BASE, STATE_LEAVING, 235);
    Char_PlaceAt(first->character, c.x, c.y, 0.0f, 2.0f);
    first->fielder->mode = 5;
    first->fielder->alternateToss = c.alternate;
    first->ball = Ball_GetGameBall();
    EndAnimation(first);
    Player_LeaveField(first);
    EXPECT_EQ(first->character->motionId, c.motion) << c.x;
    EXPECT_EQ(first->fielder->task, 1) << c.x;
    EXPECT_EQ(first->fielder->throwStyle, c.throwStyle) << c.x;
  }
  // Facing away from the field's third-base side: no toss.
  Player* first = Place(FIELDSLOT_FIRST_BASE, STATE_LEAVING, 235);
  Char_PlaceAt(first->character, 85.0f, 5.0f, 0.0f, 0.5f);
  first->fielder->mode = 5;
  first->ball = Ball_GetGameBall();
  EndAnimation(first);
  Player_LeaveField(first);
  EXPECT_NE(first->character->motionId, 401);
}

TEST_F(CatcherTest, AtTheDugoutHeStandsAndStays) {
  Player* left = Place(FIELDSLOT_LEFT_FIELD, STATE_LEAVING, 12);
  Char_PlaceAt(left->character, 48.0f, -33.0f, 0.0f, 0.0f);
  left->fielder->task = 1;
  Player_LeaveField(left);
  EXPECT_EQ(left->fielder->task, 5);
  StandIn_ClearLog();
  Player_LeaveField(left);
  EXPECT_EQ(StandIn_GetCallCount(), 0) << "arrived: nothing more";
}

}  // namespace
