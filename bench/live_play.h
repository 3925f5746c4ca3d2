// The players of a live play for the play benches: the thirteen field slots'
// figures and their batter, runner and fielder parts, seated in the slots.
#pragma once

#include "anim/anim.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/play.h"
#include "play/roles.h"

struct LivePlay {
  CharBody bodies[FIELDSLOT_COUNT] = {};
  Player players[FIELDSLOT_COUNT] = {};
  PlayerBatter batters[FIELDSLOT_COUNT] = {};
  PlayerBaserunner runners[FIELDSLOT_COUNT] = {};
  PlayerFielder fielders[FIELDSLOT_COUNT] = {};

  // Every slot afresh at its spot (ft): parts linked, fielders at full
  // speed, the batter-runner and the runners running 0.4 of the way past
  // their bases; each player seated in his field slot.
  void Seat(const f32 (&spots)[FIELDSLOT_COUNT][2]) {
    for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
      bodies[slot] = CharBody{};
      players[slot] = Player{};
      batters[slot] = PlayerBatter{};
      runners[slot] = PlayerBaserunner{};
      fielders[slot] = PlayerFielder{};
      bodies[slot].position[0] = spots[slot][0];
      bodies[slot].position[1] = spots[slot][1];
      fielders[slot].speedFactor = 1.0f;
      runners[slot].progress = slot >= FIELDSLOT_BATTER ? static_cast<f32>(slot - FIELDSLOT_BATTER) + 0.4f : 0.0f;
      runners[slot].runningState = 1;
      players[slot].character = &bodies[slot];
      players[slot].fieldSlot = static_cast<i8>(slot);
      players[slot].batter = &batters[slot];
      players[slot].runner = &runners[slot];
      players[slot].fielder = &fielders[slot];
      FieldSlot_SetPlayer(slot, &players[slot]);
    }
  }
};
