// The play tests' world: a pregame record and game options of their own, no
// sides on the field until a test attaches them, the field slots empty and
// the stand-ins at rest.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "anim/anim.h"
#include "base/standin_log.h"
#include "camera/camera.h"
#include "camera_support.h"
#include "char_support.h"
#include "core/gameevent.h"
#include "game/ball.h"
#include "game/coll.h"
#include "game/game.h"
#include "marker_world.h"
#include "park_fixture.h"
#include "play/ai.h"
#include "platform/kit/kit_objects.h"
#include "render/stadium.h"
#include "frontend/pregame.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "halt_catcher.h"
#include "play/baserunner.h"
#include "play/pitcher.h"
#include "play/pitchingstate.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/playbase_neighbours.h"
#include "play/roles.h"

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(pregame_, 0, sizeof pregame_);
    Pregame_SetRecord(pregame_);
    options_ = reinterpret_cast<GameOptions*>(pregame_ + GAMEOPTIONS_PREGAME_OFFSET);
    // Tests run SetUp again per case: only the first call finds the
    // records of before the test (later ones would find the fixture's own,
    // which the tear-down would leave behind, dangling).
    if (!savedRecords_) {
      savedOptions_ = gGame.options;
      savedSettings_ = gGame.settings;
      savedRecords_ = true;
    }
    gGame.options = options_;
    settings_ = GameSettings{};
    settings_.word[GAMESETTINGS_WORD_INNINGS] = 9;
    gGame.settings = &settings_;
    gGame.inning = 1;
    gGame.half = 0;
    gGame.outs = 0;
    gGame.homeBatting = 0;
    gPlayState = PlayState{};
    HomeTeam = VisitorTeam = BattingTeam = FieldingTeam = nullptr;
    // Both sides as in a fresh process: what an earlier test's play left in
    // them (the delivery time, a pitch-out, the pitching) is gone.
    for (int side = 0; side < 2; ++side) {
      std::memset(&control_[side], 0, sizeof control_[side]);
      *Team_Get(side) = GameTeam{};
    }
    FieldSlot_ClearAll();
    GameCam_SetMode(0);
    PlayBase_ClearModeAssignees();
    PlayBase_ResetLivePlay();
    StandIn_ClearLog();
  }
  void TearDown() override {
    // The ball and the path hold pointers to this test's players: nothing of
    // them outlives the test.
    gBall = Ball{};
    Ball_Reset(&gBall);
    gBallPath = BallPath{};
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    gPlayState.ballFielder = -1;
    AI_ClearState();
    FieldSlot_ClearAll();
    HomeTeam = VisitorTeam = BattingTeam = FieldingTeam = nullptr;
    gGame.options = savedOptions_;
    gGame.settings = savedSettings_;
    Pregame_SetRecord(nullptr);
  }

  // The visitors bat, the home side fields; each side with its own
  // TeamControl half.
  void AttachSides() {
    VisitorTeam = BattingTeam = Team_Get(0);
    HomeTeam = FieldingTeam = Team_Get(1);
    for (int side = 0; side < 2; ++side) Team_Get(side)->control = &control_[side];
  }
  void SetDifficulty(GameTeam* team, i32 level) {
    WriteLE32(control_[team == Team_Get(0) ? 0 : 1].bytes + TEAMCONTROL_DIFFICULTY, static_cast<u32>(level));
  }
  void SetComputer(GameTeam* team, bool computer) {
    control_[team == Team_Get(0) ? 0 : 1].bytes[TEAMCONTROL_CONTROL] = computer ? 1 : 0;
  }
  void SetCustomSliders(bool on) { WriteLE32(pregame_ + PREGAME_OFFSET_CUSTOM_SLIDERS, on ? 1u : 0u); }
  void SetSlider(i32 row, i16 value) {
    WriteLE16(options_->bytes + GAMEOPTIONS_SLIDERS + 2 * static_cast<u32>(row), static_cast<u16>(value));
  }
  // A player with a character and his role parts in a field slot (absent:
  // the slot is emptied). A batter has the zone of a batter of scale 1 and
  // bats right-handed.
  Player* Place(i32 slot, bool present = true) {
    if (!present) {
      FieldSlot_SetPlayer(slot, nullptr);
      return nullptr;
    }
    bodies_[slot] = CharBody{};
    batters_[slot] = PlayerBatter{};
    batters_[slot].zoneTop = BATTER_ZONE_TOP;
    batters_[slot].zoneBottom = BATTER_ZONE_BOTTOM;
    runners_[slot] = PlayerBaserunner{};
    fielders_[slot] = PlayerFielder{};
    players_[slot] = Player{};
    players_[slot].character = &bodies_[slot];
    players_[slot].batter = &batters_[slot];
    players_[slot].runner = &runners_[slot];
    players_[slot].fielder = &fielders_[slot];
    FieldSlot_SetPlayer(slot, &players_[slot]);
    return &players_[slot];
  }
  PlayerBatter* Batter() { return &batters_[FIELDSLOT_BATTER]; }

  u8 pregame_[PREGAME_SIZE];
  GameOptions* options_ = nullptr;
  GameOptions* savedOptions_ = nullptr;
  GameSettings settings_{};
  GameSettings* savedSettings_ = nullptr;
  bool savedRecords_ = false;
  TeamControl control_[2];
  CharBody bodies_[FIELDSLOT_COUNT] = {};
  Player players_[FIELDSLOT_COUNT] = {};
  PlayerBatter batters_[FIELDSLOT_COUNT] = {};
  PlayerBaserunner runners_[FIELDSLOT_COUNT] = {};
  PlayerFielder fielders_[FIELDSLOT_COUNT] = {};
};

// ---- A play on a field ----
// Sample teams on the headless character body: fielders, batter and
// runners are listed figures of the test pool (outside a game's animation
// phase: motions play nothing and last 1 s, bones sit at the figure's
// position unless posed), placed per case; a flat park (one level ground,
// no walls) or a park of data/ballpark; the game ball placed or set in
// flight; scripted steps that run the play layer of the game step (state
// changes, the role updates, the figures, the ball, the collision pass, the
// play logic, delayed events) and keep every step's draw log.
class PlayFieldTest : public PlayTest {
 protected:
  static constexpr f32 kStep = 1.0f / 60.0f;
  static constexpr f32 kDeg = 3.14159265358979f / 180.0f;

  void SetUp() override {
    PlayTest::SetUp();
    CharTest_ResetAll();
    AttachSides();
    SetComputer(FieldingTeam, true);
    SetComputer(BattingTeam, true);
    UseFlatPark();
    gBall = Ball{};
    Ball_Reset(&gBall);
    gBallPath = BallPath{};
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    gPlayState.ballFielder = -1;
    AI_ClearState();
    Game_SeedRandom(2026);
    gGame.stepLength = kStep;
    gGame.fullStep = 1;
    gGame.stepCounter = 0;
    gGame.clock = 0.0f;
    draws_.clear();
  }
  void TearDown() override {
    Stadium_InitWorldFrom(nullptr);
    if (world_) Kit_WorldDestroy(world_);
    world_ = nullptr;
    Char_ClearList();
    PlayTest::TearDown();
  }

  // The ground of the whole field at height 0 (two grass triangles): no
  // walls, no fences.
  void UseFlatPark() { UseWorld(MarkerWorld(FlatGround())); }
  using Polygons = std::vector<std::pair<u32, std::vector<KitV3>>>;
  static Polygons FlatGround() {
    return {{STADIUM_SURFACE_GRASS, {{-500, -500, 0}, {500, -500, 0}, {500, 500, 0}}},
            {STADIUM_SURFACE_GRASS, {{-500, -500, 0}, {500, 500, 0}, {-500, 500, 0}}}};
  }
  // A park of data/ballpark (its walls and fences included).
  void UsePark(const char* stem) { UseWorld(ParkFixture_MakeWorld(stem)); }
  void UseWorld(KitWorld* world) {
    Stadium_InitWorldFrom(nullptr);
    if (world_) Kit_WorldDestroy(world_);
    world_ = world;
    ASSERT_NE(world_, nullptr);
    Stadium_InitWorldFrom(world_);
  }

  // A player of a side on a figure of the test pool in a field slot, at a
  // point and facing (rad), in an action state. Fielders (slots 0-8) play
  // position slot + 1 for the fielding side; the others bat.
  Player* PlaceAt(i32 slot, f32 x, f32 y, f32 facing, u8 actionState) {
    Player* p = Place(slot);
    CharBody* body = CharTest_Create(actionState, 0, 0);
    EXPECT_NE(body, nullptr) << "the figure pool is used up";
    if (!body) return p;
    p->character = body;
    body->owner = p;
    p->team = slot < FIELDSLOT_BATTER ? FieldingTeam : BattingTeam;
    p->index = slot;
    p->fieldSlot = static_cast<i8>(slot);
    p->lineupPosition = slot < FIELDSLOT_BATTER ? slot + 1 : 0;
    fielders_[slot].position = slot < FIELDSLOT_BATTER ? slot : 0;
    fielders_[slot].speedFactor = fielders_[slot].baseSpeedFactor = 1.0f;
    fielders_[slot].readyToCatch = 1;
    fielders_[slot].framesToRelease = -1;
    runners_[slot].speedFactor = 1.0f;
    Char_PlaceAt(body, x, y, 0.0f, facing);
    return p;
  }
  // A fielder (slot 0-8), active (action state 12) unless said.
  Player* Fielder(i32 slot, f32 x, f32 y, f32 facing, u8 actionState = 12) {
    return PlaceAt(slot, x, y, facing, actionState);
  }
  // Facing home plate from a point.
  static f32 FacingHome(f32 x, f32 y) { return std::atan2(-y, -x); }
  // The nine fielders on their usual spots, facing home, active.
  void FieldersAtUsualSpots(u8 actionState = 12) {
    static constexpr f32 kSpots[9][2] = {{42.78f, 42.78f}, {-3.0f, -3.0f}, {94.0f, 12.0f},  {98.0f, 78.0f},
                                         {12.0f, 94.0f},   {82.0f, 102.0f}, {90.0f, 250.0f}, {220.0f, 220.0f},
                                         {250.0f, 90.0f}};
    for (i32 slot = 0; slot < 9; ++slot)
      Fielder(slot, kSpots[slot][0], kSpots[slot][1], FacingHome(kSpots[slot][0], kSpots[slot][1]), actionState);
  }
  // A runner (slot 9 the batter-runner, 10-12 on first to third) at a point.
  Player* Runner(i32 slot, f32 x, f32 y, f32 facing = 0.0f, u8 actionState = 12) {
    return PlaceAt(slot, x, y, facing, actionState);
  }

  // The game ball in flight from a point with a velocity (ft, ft/s), its
  // path predicted as a batted ball's.
  static void Fly(Vec3 at, Vec3 velocity) {
    gBall = Ball{};
    Ball_Reset(&gBall);
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    gBall.position = at;
    gBall.previousPosition = at;
    Ball_SetVelocity(&gBall, velocity, 0);
    Ball_PredictPath(&gBall, 1);
  }
  // The play goes straight into a state, as if applied earlier.
  static void EnterState(u8 state, u8 previous = 0) {
    gGame.playState = state;
    gGame.previousPlayState = previous;
    gGame.requestedPlayState = 0;
    gGame.timeInState = 0.0f;
    gGame.framesInState = 0;
  }

  // n game steps of 1/60 s: the play layer of the simulation step; with
  // wholeStep_ also the sides' control (the computer's decisions) and the
  // settle timer, as a whole play needs them.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      gGame.stepInProgress = 1;
      gGame.drawCount = 0;
      gGame.stepLength = kStep;
      gGame.fullStep = 1;
      Char_ClearBoneCaches();
      Char_ResetAll();
      Game_ApplyPlayState();
      if (wholeStep_) UpdateSettleTimer();
      Char_SavePreviousPositions();
      if (wholeStep_) Team_UpdateControl();
      AI_UpdatePlay();
      if (wholeStep_) {
        Player_UpdateBattingControl();
        Player_UpdateFieldingControl();
      }
      for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot)
        if (Player* player = FieldSlot_GetPlayer(slot)) Player_Update(player);
      Char_StepAll(kStep);
      Ball_Update(&gBall, kStep);
      Char_UpdateVelocities();
      Coll_Update();
      Char_UpdateAll();
      Game_UpdatePlay(kStep);
      GameEvent_ServiceDelayed();
      KeepDraws();
      gGame.stepInProgress = 0;
      gGame.stepCounter += 1;
      gGame.clock += kStep;
    }
  }
  // Runs a piece of test code as the inside of a step: its game draws are
  // logged and kept like a step's.
  template <class F>
  void InStep(F&& body) {
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    body();
    KeepDraws();
    gGame.stepInProgress = 0;
  }
  // The game draws of the steps so far ("file:line", the first 21 of each
  // step).
  const std::vector<std::string>& Draws() const { return draws_; }
  int CountDraws(const char* file, i32 line) const {
    const std::string key = std::string(file) + ":" + std::to_string(line);
    int n = 0;
    for (const std::string& d : draws_) n += d == key;
    return n;
  }

  KitWorld* world_ = nullptr;
  std::vector<std::string> draws_;
  bool wholeStep_ = false;

 private:
  // How long the play has been settled (reset while it is not, and as an
  // outfielder starts a throw).
  static void UpdateSettleTimer() {
    gGame.settleTimer += kStep;
    if (!BaseRunner_IsPlaySettled()) gGame.settleTimer = 0.0f;
    for (i32 slot = FIELDSLOT_LEFT_FIELD; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
      const CharBody* body = Player_GetCharacter(FieldSlot_GetPlayer(slot));
      if (body && body->actionState == 5 && body->framesInState == 0) gGame.settleTimer = 0.0f;  // throwing
    }
  }
  void KeepDraws() {
    for (i32 i = 0; i < gGame.drawCount && i < GAME_DRAW_LOG_SIZE; ++i)
      draws_.push_back(std::string(gGame.drawFile[i]) + ":" + std::to_string(gGame.drawLine[i]));
  }
};
