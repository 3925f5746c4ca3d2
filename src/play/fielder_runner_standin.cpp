// Stand-ins for the runner queries the throws ask until the base runners
// exist: the live runners are counted from the runner parts (slots 12 down
// to 9, not out; the batter only with a run target) unless a test gives a
// count; nobody steals unless a test names the stealer.
#include "game/onfield.h"
#include "play/fielder_neighbours.h"
#include "play/roles.h"

namespace {
// Set by tests only; never saved.
Player* sStealer = nullptr;
i32 sLiveRunners = -1;
}  // namespace

i32 BaseRunner_CountLiveRunners() {
  if (sLiveRunners >= 0) return sLiveRunners;
  i32 n = 0;
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->runner || p->runner->out) continue;
    if (slot == FIELDSLOT_BATTER && !p->runner->runTarget) continue;
    ++n;
  }
  return n;
}
Player* BaseRunner_FindStealer() { return sStealer; }

void BaseRunner_StandInSetStealer(Player* runner) { sStealer = runner; }
void BaseRunner_StandInSetLiveRunners(i32 count) { sLiveRunners = count; }
