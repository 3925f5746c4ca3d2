#include "play/play.h"

namespace {
// The mode-assignee table of the current defensive plan: one entry per
// positioning mode, the fielder who holds it or null. Emptied by the game
// set-up and by every re-plan; never saved.
Player* sModeHolders[PLAYBASE_MODE_COUNT];
}  // namespace

void PlayBase_ClearModeAssignees() {
  for (Player*& holder : sModeHolders) holder = nullptr;
}

Player* PlayBase_GetModeHolder(i32 mode) {
  return mode >= 0 && mode < PLAYBASE_MODE_COUNT ? sModeHolders[mode] : nullptr;
}

void PlayBase_SetModeHolder(i32 mode, Player* player) {
  if (mode >= 0 && mode < PLAYBASE_MODE_COUNT) sModeHolders[mode] = player;
}
