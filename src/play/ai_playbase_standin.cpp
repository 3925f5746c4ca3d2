// Stand-ins for what the computer team decisions ask of the live-play
// play-base logic until it exists: the previous modes are cleared, the
// computer's catch choice and the no-runner throw are logged (no choice
// made), and the double-play test follows its rule unless a test sets it.
#include "base/standin_log.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai_team_neighbours.h"
#include "play/baserunner.h"
#include "play/roles.h"

namespace {
int sDoublePlayOn = -1;
}

void PlayBase_ClearPreviousModes() {
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
    if (Player* p = FieldSlot_GetPlayer(slot); p && p->fielder) p->fielder->previousMode = 0;
}

void PlayBase_ChooseComputerCatch() { StandIn_Log("PlayBase_ChooseComputerCatch"); }
void PlayBase_ChooseReturnThrow() { StandIn_Log("PlayBase_ChooseReturnThrow"); }

int PlayBase_IsDoublePlayOn() {
  if (sDoublePlayOn >= 0) return sDoublePlayOn;
  if (gGame.outs >= 2) return 0;
  Player* first = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST);
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (!first || !batter || !BaseRunner_IsActiveRunner(first) || !BaseRunner_IsActiveRunner(batter)) return 0;
  if (!BaseRunner_IsBatterRunnerLive()) return 0;
  if (batter->batter &&
      (batter->batter->swingKind == SWING_SACRIFICE_BUNT || batter->batter->swingKind == SWING_BUNT_FOR_HIT))
    return 0;
  return first->runner->progress <= 2.0f ? 1 : 0;
}

void PlayBase_StandInSetDoublePlayOn(int on) { sDoublePlayOn = on; }
