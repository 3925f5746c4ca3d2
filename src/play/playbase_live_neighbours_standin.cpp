// Stand-ins for what the live-play roles ask of the fielders and the base
// runners until those exist: a base's coverer (the base cover's choice)
// beats the runner unless a test says otherwise; a runner is
// still running while active, not leaving and not out, and caught between
// bases as the runners' own rule reads.
#include "anim/anim.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/playbase_live_standin.h"
#include "play/roles.h"

namespace {
// Set by tests only; never saved.
struct LiveNeighbours {
  i32 coverBeats[4] = {-1, -1, -1, -1};  // -1: by the coverer's presence
};
LiveNeighbours s;
constexpr u8 kLeavingState = 31;
}  // namespace

int Fielder_CoverBeatsRunner(i32 base) {
  if (base < 1 || base > 4) return 0;
  if (s.coverBeats[base - 1] >= 0) return s.coverBeats[base - 1];
  return Cover_FindCoverer(base) ? 1 : 0;
}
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

void PlayBaseLive_StandInReset() { s = LiveNeighbours{}; }
void PlayBaseLive_StandInSetCoverBeats(i32 base, i32 beats) {
  if (base >= 1 && base <= 4) s.coverBeats[base - 1] = beats;
}
