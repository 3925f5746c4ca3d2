// Stand-ins for the action replay's playback until it exists: a play
// request forgets the pending replay and starts nothing, so play goes on
// as after a skipped replay; no action replay ever plays back unless a
// test says so.
#include "base/standin_log.h"
#include "camera/camera.h"
#include "camera/highlight.h"

namespace {
// Set by tests; never saved.
struct ActionReplayStandIn {
  int actionPlayingBack;
  int actionStarts;
};
ActionReplayStandIn s;
}  // namespace

int ActionReplay_PlayPending() {
  StandIn_Log("ActionReplay_PlayPending");
  ActionReplay_DropPending();
  return s.actionStarts;
}
int ActionReplay_IsPlayingBack() { return s.actionPlayingBack; }

void ActionReplay_StandInSet(int pending, int playingBack, int starts) {
  if (pending) {
    ActionReplay_SetTestPending();
  } else {
    ActionReplay_DropPending();
  }
  s.actionPlayingBack = playingBack;
  s.actionStarts = starts;
}
