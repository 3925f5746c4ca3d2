// Fuzz target of the cut-scene actor scripts' interpreter: the input is a
// script's byte code, run over a scene of all 22 actors (figures without
// motions: each plays nothing for 1 s) for at most 2,000 updates. Whatever
// the bytes, every update ends; the answers are 1 while the script runs and
// then 2 (its end) or 3 (a bad byte) for ever; the counter never leaves the
// bytes and the camera keeps a spot of 0-9 and finite values.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "anim/bench.h"
#include "anim/character.h"
#include "camera/cutscene.h"
#include "camera/cutscript_code.h"
#include "camera/cutscript_local.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"

namespace {

constexpr f32 kStep = 1.0f / 60.0f;
constexpr int kUpdates = 2000;

// The scene: rebuilt for every input, so each input starts from the same
// place.
struct Scene {
  CharBody bodies[CUTSCRIPT_ACTORS];
  Player players[CUTSCRIPT_ACTORS];
  PlayerBatter batters[CUTSCRIPT_ACTORS];
  PlayerBaserunner runners[CUTSCRIPT_ACTORS];
  PlayerFielder fielders[CUTSCRIPT_ACTORS];
};
Scene gScene;

void BuildScene() {
  Char_ClearList();
  FieldSlot_ClearAll();
  gBall = Ball{};
  Ball_Reset(&gBall);
  *Team_Get(0) = GameTeam{};
  *Team_Get(1) = GameTeam{};
  VisitorTeam = BattingTeam = Team_Get(0);
  HomeTeam = FieldingTeam = Team_Get(1);
  gUmpires = UmpireBlock{};
  gUmpires.count = 4;
  for (i32 i = 0; i < CUTSCRIPT_ACTORS; ++i) {
    Player& p = gScene.players[i];
    p = Player{};
    gScene.batters[i] = PlayerBatter{};
    gScene.runners[i] = PlayerBaserunner{};
    gScene.fielders[i] = PlayerFielder{};
    p.batter = &gScene.batters[i];
    p.runner = &gScene.runners[i];
    p.fielder = &gScene.fielders[i];
    p.fielder->throwsLeft = static_cast<u32>(i & 1);
    p.batter->batsLeftNow = static_cast<u32>((i >> 1) & 1);
    p.team = i < FIELDSLOT_BATTER || i == CUTACTOR_SPARE_PITCHER ? FieldingTeam : BattingTeam;
    p.fieldSlot = static_cast<i8>(i < FIELDSLOT_COUNT ? i : -1);
    const bool umpire = i >= CUTACTOR_PLATE_UMPIRE && i < CUTACTOR_FIRST_COACH;
    const bool coach = i == CUTACTOR_FIRST_COACH || i == CUTACTOR_THIRD_COACH;
    void* owner = umpire ? static_cast<void*>(&gUmpires.umpires[i - CUTACTOR_PLATE_UMPIRE]) : &p;
    CharBody* body = &gScene.bodies[i];
    Char_Create(body, umpire ? PLAYER_KIND_UMPIRE : coach ? PLAYER_KIND_COACH : PLAYER_KIND_PLAYER, owner, nullptr,
                1.0f);
    Char_SetState(body, 12);
    Char_PlaceAt(body, static_cast<f32>(10 * i), static_cast<f32>(5 * i), 0.0f, 0.1f * static_cast<f32>(i));
    p.character = body;
    if (i < FIELDSLOT_COUNT) FieldSlot_SetPlayer(i, &p);
    if (umpire) {
      gUmpires.umpires[i - CUTACTOR_PLATE_UMPIRE].number = static_cast<u8>(i - CUTACTOR_PLATE_UMPIRE);
      gUmpires.umpires[i - CUTACTOR_PLATE_UMPIRE].character = body;
    }
  }
  BattingTeam->coaches[0] = &gScene.players[CUTACTOR_FIRST_COACH];
  BattingTeam->coaches[1] = &gScene.players[CUTACTOR_THIRD_COACH];
  FieldingTeam->sparePitcher = &gScene.players[CUTACTOR_SPARE_PITCHER];
  BattingTeam->sparePlayer = &gScene.players[CUTACTOR_SPARE_PLAYER];
  Char_InitBenches();
  static constexpr BenchSpot kOnDeck = {0.0f, 0.0f, 698, 1};
  Char_PlaceOnBench(0, &gScene.players[CUTACTOR_ON_DECK], Char_GetBenchLine(1), &kOnDeck);
}

// One update of the cut-scene step.
i32 Update(u32 size) {
  gGame.drawCount = 0;
  Char_ResetAll();
  Char_SavePreviousPositions();
  const i32 r = CutScript_Run();
  if (r != CUTSCRIPT_CONTINUE && r != CUTSCRIPT_END && r != CUTSCRIPT_BAD) std::abort();
  if (CutScript_GetCounter() > size) std::abort();
  Char_StepAll(kStep);
  Ball_Update(&gBall, kStep);
  Char_UpdateVelocities();
  i32 spot = -1;
  Vec3 target{};
  f32 angle = 0.0f;
  Cutscene_GetCamera(&spot, &target, &angle);
  if (spot < 0 || spot >= CUTSCRIPT_SPOT_COUNT) std::abort();
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z) || !std::isfinite(angle))
    std::abort();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static const u8 kNothing = CUTOP_END;
  BuildScene();
  gGame.stepInProgress = 1;
  const u32 n = static_cast<u32>(size);
  CutScript_StartCode(size ? data : &kNothing, n);
  i32 r = CUTSCRIPT_CONTINUE;
  for (int u = 0; u < kUpdates && r == CUTSCRIPT_CONTINUE; ++u) r = Update(n);
  // The end and a bad byte answer for ever, reading nothing more.
  if (r != CUTSCRIPT_CONTINUE) {
    const u32 counter = CutScript_GetCounter();
    for (int u = 0; u < 3; ++u)
      if (Update(n) != r || CutScript_GetCounter() != counter) std::abort();
  }
  gGame.stepInProgress = 0;
  CutScript_Start(-1);  // the input's bytes go away
  return 0;
}
