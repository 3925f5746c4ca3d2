// The game's field slots as the box score reads them, filled with players
// of the test's own: by default the fielders by position in slots 0-8 and
// nobody at the plate or on base.
#pragma once

#include "anim/anim.h"
#include "game/gameblock.h"
#include "game/onfield.h"

// Position 0 empties the slot; the character's previous action state is
// the given one.
inline void FieldSlots_Set(i32 slot, i32 lineupPosition, i32 previousActionState) {
  static Player players[FIELDSLOT_COUNT];
  static CharBody bodies[FIELDSLOT_COUNT];
  if (slot < 0 || slot >= FIELDSLOT_COUNT) return;
  if (lineupPosition == 0) {
    FieldSlot_SetPlayer(slot, nullptr);
    return;
  }
  bodies[slot] = CharBody{};
  bodies[slot].previousActionState = static_cast<u8>(previousActionState);
  players[slot] = Player{};
  players[slot].lineupPosition = lineupPosition;
  players[slot].character = &bodies[slot];
  FieldSlot_SetPlayer(slot, &players[slot]);
}
inline void FieldSlots_Reset() {
  FieldSlot_ClearAll();
  for (i32 slot = 0; slot < 9; ++slot) FieldSlots_Set(slot, slot + 1, 0);
}
