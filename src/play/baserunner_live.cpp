// What the live-play roles ask of the base runners: a runner is still
// running while active, not leaving and not out; he is caught between bases
// when he is off every base with none chosen and would reach the base he
// runs to no more than ten frames before a throw there.
#include "anim/anim.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/roles.h"

namespace {
constexpr u8 kLeavingState = 31;
}  // namespace

int BaseRunner_IsStillRunning(const Player* runner) {
  if (!runner || !runner->runner || !runner->character) return 0;
  return BaseRunner_IsActive(runner) && runner->character->actionState != kLeavingState && !runner->runner->out ? 1 : 0;
}
int BaseRunner_IsCaughtBetween(const Player* runner) {
  if (!runner || !runner->runner || !BaseRunner_IsActive(runner)) return 0;
  const PlayerBaserunner* r = runner->runner;
  if (r->out || r->baseOn != 0 || r->lastBase >= 4 || r->destinationBase != 0) return 0;
  const i32 to = r->runningTo;
  if (to < 1 || to > 4) return 1;
  return runner->framesToBase[to - 1] - AI_GetThrowFrames(to) >= -10 ? 1 : 0;
}
