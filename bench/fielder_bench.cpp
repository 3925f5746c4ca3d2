// The fielders' per-step work: the catch matcher on the 13-entry
// ground-ball table against a grounder's predicted path (target: at most
// 10 us per call), and the update of nine fielders in one step of a ball in
// play (one ball fielder, eight others running to their spots).
#include <benchmark/benchmark.h>

#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/fielder.h"
#include "play/roles.h"

namespace {

struct Field {
  CharBody bodies[9] = {};
  Player players[9] = {};
  PlayerBatter batters[9] = {};
  PlayerBaserunner runners[9] = {};
  PlayerFielder fielders[9] = {};
  TeamControl control{};
};

constexpr f32 kSpots[9][2] = {{42.78f, 42.78f}, {-3, -3}, {94, 12},  {98, 78},  {12, 94},
                              {82, 102},        {90, 250}, {220, 220}, {250, 90}};

void Build(Field& f) {
  Char_ClearList();
  FieldingTeam = Team_Get(1);
  FieldingTeam->control = &f.control;
  f.control.bytes[TEAMCONTROL_CONTROL] = 1;
  for (i32 slot = 0; slot < 9; ++slot) {
    CharBody* b = &f.bodies[slot];
    *b = CharBody{};
    Char_Create(b, 1, &f.players[slot], nullptr, 1.0f);
    Char_SetState(b, 12);
    Char_PlaceAt(b, kSpots[slot][0], kSpots[slot][1], 0.0f, std::atan2(-kSpots[slot][1], -kSpots[slot][0]));
    Player& p = f.players[slot];
    p = Player{};
    p.character = b;
    p.team = FieldingTeam;
    p.fieldSlot = static_cast<i8>(slot);
    p.lineupPosition = slot + 1;
    p.batter = &f.batters[slot];
    p.runner = &f.runners[slot];
    p.fielder = &f.fielders[slot];
    f.fielders[slot] = PlayerFielder{};
    Fielder_Init(&p);
    FieldSlot_SetPlayer(slot, &p);
  }
  // A grounder toward the shortstop, its path predicted.
  gBall = Ball{};
  Ball_Reset(&gBall);
  Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
  gBall.position = Vec3{2, 2, 3};
  gBall.previousPosition = gBall.position;
  Ball_SetVelocity(&gBall, Vec3{55, 85, -6}, 0);
  Ball_PredictPath(&gBall, 1);
  AI_ClearState();
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  gGame.stepLength = 1.0f / 60.0f;
}

// The ground-ball table measured as a set-up would: catches 20-44 frames
// ahead, gloves low in front and to either side.
void MeasureGroundTable() {
  i32 n = 0;
  CatchMotionEntry* e = Fielder_GetCatchTable(CATCH_TABLE_GROUND, &n);
  for (i32 i = 0; i < n; ++i) {
    e[i].releaseFrame = 20 + 2 * i;
    e[i].bonePoint[0] = 1.5f + 0.1f * static_cast<f32>(i);
    e[i].bonePoint[1] = e[i].side == CATCH_SIDE_BACKHAND ? -1.2f : e[i].side == CATCH_SIDE_FOREHAND ? 1.2f : 0.2f;
    e[i].bonePoint[2] = 0.5f;
  }
}

void BM_ComputeInterceptGroundTable(benchmark::State& state) {
  static Field f;
  Build(f);
  MeasureGroundTable();
  Player* ss = &f.players[FIELDSLOT_SHORTSTOP];
  i32 n = 0;
  const CatchMotionEntry* table = Fielder_GetCatchTable(CATCH_TABLE_GROUND, &n);
  CatchMatch m;
  for (auto _ : state) {
    Fielder_ComputeIntercept(ss, table, &m, n, 0, 1, 0, 1, 4.0f, 1, 0);
    benchmark::DoNotOptimize(m.found);
  }
  FieldSlot_ClearAll();
  Char_ClearList();
}
BENCHMARK(BM_ComputeInterceptGroundTable);

void BM_UpdateNineFielders(benchmark::State& state) {
  static Field f;
  Build(f);
  MeasureGroundTable();
  gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
  for (i32 slot = 0; slot < 9; ++slot) {
    PlayerFielder& pf = f.fielders[slot];
    pf.mode = slot == FIELDSLOT_SHORTSTOP ? FIELDER_MODE_BALL : 1;
    pf.moveFlag = 1;
    pf.target[0] = kSpots[slot][0] + 30.0f;
    pf.target[1] = kSpots[slot][1] + 10.0f;
  }
  for (auto _ : state) {
    // Everyone back to the same moment of the play each step.
    for (i32 slot = 0; slot < 9; ++slot) {
      f.fielders[slot].committed = 0;
      f.fielders[slot].task = FIELDER_TASK_NONE;
      Char_PlaceAt(&f.bodies[slot], kSpots[slot][0], kSpots[slot][1], 0.0f, 0.0f);
    }
    for (i32 slot = 0; slot < 9; ++slot) Fielder_Update(&f.players[slot]);
    benchmark::DoNotOptimize(f.bodies[5].motionId);
  }
  gPlayState.ballFielder = -1;
  FieldSlot_ClearAll();
  Char_ClearList();
}
BENCHMARK(BM_UpdateNineFielders);

}  // namespace
