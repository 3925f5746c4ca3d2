// The collision pass over riverside with 13 players on the field (budget
// 10 us a step) and the bat contact's per-step test during a swing (budget
// 2 us). The pass runs with a fly ball in the air above the outfield,
// three fielders running near each other (stepping around), the
// outfielders deep enough for the wall push, the batter-runner and three
// runners near their bases; the step counter advances so the ground probe
// rotates over the slots as in a game. The ball against a full body: the
// sweep of a pitch into a standing batter (budget 1 us a call) and the
// distance test (0.3 us), bones cached as after the step's first query.
#include <benchmark/benchmark.h>

#include <string>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/body_hit.h"
#include "game/coll.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "parkbuild.h"
#include "play/roles.h"
#include "render/stadium.h"

namespace {

KitWorld* gWorld = nullptr;

void UseRiverside() {
  if (gWorld) return;
  ParkSpec spec;
  ParkMesh mesh;
  std::string error;
  if (ParkBuild_ReadFile(std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/riverside.park", &spec, &error) &&
      ParkBuild_Generate(spec, 0.0f, &mesh, &error))
    gWorld = ParkBuild_MakeWorld(mesh);
  Stadium_InitWorldFrom(gWorld);
}

struct Figure {
  Player player;
  CharBody body;
  PlayerBatter batter;
  PlayerBaserunner runner;
  PlayerFielder fielder;
};
Figure gFigures[FIELDSLOT_COUNT];

struct Spot {
  f32 x, y;
  u16 action;
  f32 facing;
};
// Field slots 0-12: three infielders running toward the same ball, the
// outfielders deep, the batter-runner and three runners off their bases.
constexpr Spot kSpots[FIELDSLOT_COUNT] = {
    {60.5f, 60.5f, 0, 0.0f},    {-3.0f, -3.0f, 0, 0.785f},  {70.0f, 20.0f, 200, 1.2f},
    {72.0f, 24.0f, 200, 1.2f},  {20.0f, 75.0f, 0, 0.0f},    {68.0f, 28.0f, 174, 1.2f},
    {80.0f, 300.0f, 0, 0.0f},   {230.0f, 230.0f, 0, 0.0f},  {300.0f, 80.0f, 0, 0.0f},
    {30.0f, 0.0f, 0, 0.0f},     {95.0f, 4.0f, 0, 0.0f},     {85.0f, 95.0f, 0, 0.0f},
    {4.0f, 95.0f, 0, 0.0f},
};

void PlaceFigures() {
  FieldSlot_ClearAll();
  Char_ClearList();
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
    Figure& f = gFigures[slot];
    f = Figure{};
    f.player.character = &f.body;
    f.player.batter = &f.batter;
    f.player.runner = &f.runner;
    f.player.fielder = &f.fielder;
    f.player.fieldSlot = static_cast<i8>(slot);
    Char_Create(&f.body, PLAYER_KIND_PLAYER, &f.player, nullptr, 1.0f);
    Char_SetState(&f.body, slot < 9 ? 4 : 19);
    f.body.actionId = kSpots[slot].action;
    const f32 at[3] = {kSpots[slot].x, kSpots[slot].y, 0.0f};
    Char_Teleport(&f.body, at);
    f.body.facing = kSpots[slot].facing;
    f.body.velocity[0] = 20.0f;
    f.body.velocity[1] = 10.0f;
    f.fielder.readyToCatch = 1;
    FieldSlot_SetPlayer(slot, &f.player);
  }
}

void BM_CollisionPass13Players(benchmark::State& state) {
  UseRiverside();
  PlaceFigures();
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  gGame.timeInState = 1.0f;
  gGame.stepLength = 1.0f / 60.0f;
  gGame.fullStep = 1;
  gPlayState.ballFielder = 3;
  Ball ball{};
  Ball_Reset(&ball);
  Ball_SetState(&ball, BALL_STATE_IN_FLIGHT);
  ball.position = {180.0f, 200.0f, 60.0f};
  ball.previousPosition = ball.position;
  Ball_SetVelocity(&ball, {40.0f, 45.0f, -20.0f}, 0);
  i32 step = 0;
  for (auto _ : state) {
    gBall = ball;
    gGame.stepCounter = step++;
    Coll_Update();
    benchmark::DoNotOptimize(gBall.position);
  }
  gGame.playState = 0;
}
BENCHMARK(BM_CollisionPass13Players);

// One swing step of the batter: the ball crosses the bat's plane this step
// but outside the contact size (the whole test, the sweep and the miss
// record), or has not reached it yet (the crossing test only).
void BM_BatContactDuringASwing(benchmark::State& state) {
  PlaceFigures();
  gGame.playState = PLAYSTATE_RELEASED;
  Figure& b = gFigures[FIELDSLOT_BATTER];
  b.body.actionState = 7;
  b.body.actionId = 82;
  b.body.framesInState = 9;
  b.batter.zoneTop = BATTER_ZONE_TOP;
  b.batter.zoneBottom = BATTER_ZONE_BOTTOM;
  b.batter.contactSize = 1.0f;
  b.batter.swingKind = 2;
  const Vec3 bat{0.4f, 0.4f, 2.875f};
  b.batter.aimPoint[0] = bat.x;
  b.batter.aimPoint[1] = bat.y;
  b.batter.aimPoint[2] = bat.z;
  const bool crossing = state.range(0) != 0;
  const f32 k = 0.7071f;
  Ball ball{};
  Ball_Reset(&ball);
  Ball_SetState(&ball, BALL_STATE_IN_FLIGHT);
  const f32 ahead = crossing ? -0.1f : 3.0f;
  ball.position = {bat.x + ahead * k + 2.0f, bat.y + ahead * k - 2.0f, bat.z};  // 2.8 ft across: a miss
  ball.previousPosition = {ball.position.x + 2.0f * k, ball.position.y + 2.0f * k, bat.z};
  Ball_SetVelocity(&ball, {-90.0f, -90.0f, 0.0f}, 0);
  for (auto _ : state) {
    gBall = ball;
    b.batter.contactFlags[BATTER_FLAG_MISSED] = 0;
    CollBat_Update();
    benchmark::DoNotOptimize(b.batter.contactFlags);
  }
  gGame.playState = 0;
}
BENCHMARK(BM_BatContactDuringASwing)->Arg(0)->Arg(1);

// A standing figure at the origin facing +x with its 22 bone slots cached
// (ft: pelvis 3.2 up, head 5.6, hands at chest height 1 ft ahead).
void StandWithBonesCached(CharBody* body) {
  static constexpr f32 kSlots[CHAR_BONE_SLOTS][3] = {
      {1.0f, 0.7f, 4.5f},   {1.0f, -0.7f, 4.5f},  {0.5f, 0.35f, 0.1f},  {0.5f, -0.35f, 0.1f}, {0.0f, 0.0f, 3.2f},
      {0.0f, 0.0f, 5.6f},   {0.0f, 0.35f, 3.1f},  {0.0f, -0.35f, 3.1f}, {0.1f, 0.35f, 1.7f},  {0.1f, -0.35f, 1.7f},
      {0.0f, 0.8f, 4.8f},   {0.0f, -0.8f, 4.8f},  {0.5f, 0.8f, 4.3f},   {0.5f, -0.8f, 4.3f},  {0.8f, 0.75f, 4.4f},
      {0.8f, -0.75f, 4.4f}, {0.0f, 0.6f, 4.9f},   {0.0f, -0.6f, 4.9f},  {0.0f, 0.35f, 0.3f},  {0.0f, -0.35f, 0.3f},
      {1.0f, 0.7f, 4.5f},   {1.0f, -0.7f, 4.5f},
  };
  *body = CharBody{};
  for (i32 slot = 0; slot < CHAR_BONE_SLOTS; ++slot) {
    for (int k = 0; k < 3; ++k) body->boneCache[slot][k] = kSlots[slot][k];
    body->boneCacheValid[slot] = 1;
  }
}

// A 130 ft/s pitch into the left hip: every part is tried, the hip's met.
void BM_BodySweepBall(benchmark::State& state) {
  static CharBody body;
  StandWithBonesCached(&body);
  Ball ball{};
  ball.position = {0.0f, 0.55f, 3.1f};
  ball.velocity = {0.0f, -130.0f, 0.0f};
  Vec3 point{}, normal{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Body_SweepBall(&ball, &body, &point, &normal));
    benchmark::DoNotOptimize(point);
  }
}
BENCHMARK(BM_BodySweepBall);

void BM_BodyDistanceToBall(benchmark::State& state) {
  static CharBody body;
  StandWithBonesCached(&body);
  const Vec3 ball{1.5f, 0.2f, 4.0f};
  for (auto _ : state) benchmark::DoNotOptimize(Body_DistanceToBall(ball, &body));
}
BENCHMARK(BM_BodyDistanceToBall);

}  // namespace
