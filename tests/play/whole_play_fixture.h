// Whole plays on the play fixture: the sample disc's motions play on the
// figures (root motion carries them, catch and throw events fire), the
// catch tables are measured by the set-up as a game's set-up does, and
// the play runs step by step. The play tests and the camera's tests of
// whole plays build on it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "anim/animdata.h"
#include "core/appdir.h"
#include "game/ball_launch.h"
#include "game/coll.h"
#include "game/control.h"
#include "play/baserunner.h"
#include "play/fielder.h"
#include "play/play_fixture.h"
#include "sample_disc_anim.h"

class WholePlayTest : public PlayFieldTest {
 protected:
  void SetUp() override {
    PlayFieldTest::SetUp();
    ASSERT_GE(disc_.Load(16u << 20), 0) << SampleDiscAnim::Path();
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    savedUpdating_ = gAppDirector.updating;
    gAppDirector.updating = 1;
    CharTest_ResetAll();
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      const CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      saved_[t].assign(e, e + n);
    }
    MeasureCatchTables();
    wholeStep_ = true;
  }
  void TearDown() override {
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      for (i32 i = 0; i < n; ++i) e[i] = saved_[t][static_cast<size_t>(i)];
    }
    PlayFieldTest::TearDown();
    gAppDirector.updating = savedUpdating_;
    disc_.Unload();
  }

  // The set-up's measurement of the catch tables, on a figure of side 0.
  void MeasureCatchTables() {
    CharBody* body = CharTest_Create(12, 0, 0);
    Player* p = Place(FIELDSLOT_BATTER);
    p->character = body;
    GameTeam* team = Team_Get(0);
    const GameTeam saved = *team;
    team->playerCount = 1;
    team->players[0] = p;
    GameSettings settings{};
    EXPECT_EQ(Game_SetupStep(&settings, nullptr, 29), 30);
    *team = saved;
    CharTest_ResetAll();
    FieldSlot_ClearAll();
  }
  // The batter-runner: a right-handed batter in the box whose swing has
  // met the ball, starting for first.
  Player* BatterRunner() {
    Player* p = Runner(FIELDSLOT_BATTER, -1.9f, 2.2f, 0.0f, 19);
    p->lineupPosition = 4;
    p->character->actionId = 82;
    BaseRunner_StartBatterRunning(p);
    return p;
  }
  // The bat meets the ball: launched as a batted ball (heading and
  // elevation in degrees, ft/s), the forces set, the ball in flight.
  void Hit(f32 heading, f32 elevation, f32 speed) {
    Vec3 dir, axis;
    f32 spin;
    CollBat_MakeLaunchVectors(heading * kDeg, elevation * kDeg, speed, &dir, &axis, &spin);
    Ball_LaunchBatted(&gBall, Vec3{0.5f, 1.5f, 3.0f}, dir, axis, speed, heading * kDeg, elevation * kDeg, spin);
    BaseRunner_SetForces();
    gBall.holder = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    EnterState(PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_RELEASED);
  }

  SampleDiscAnim disc_;
  u32 savedUpdating_ = 0;
  std::vector<CatchMotionEntry> saved_[CATCH_TABLE_COUNT];
};
