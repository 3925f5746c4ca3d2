// Stand-ins for the action replay until it exists: calls are logged; no
// action replay is ever pending or playing unless a test says so.
#include "base/standin_log.h"
#include "camera/camera.h"

namespace {
// Set by the calls below and by tests; never saved.
struct ActionReplayStandIn {
  int actionPending;
  int actionPlayingBack;
  int actionStarts;
};
ActionReplayStandIn s;
}  // namespace

void ActionReplay_Init() { StandIn_Log("ActionReplay_Init"); }
void ActionReplay_ResetCandidates() { StandIn_Log("ActionReplay_ResetCandidates"); }
void ActionReplay_RecordHighlight() { StandIn_Log("ActionReplay_RecordHighlight"); }
void ActionReplay_PickHighlight() { StandIn_Log("ActionReplay_PickHighlight"); }
void ActionReplay_SuppressNext() { StandIn_Log("ActionReplay_SuppressNext"); }
int ActionReplay_StartPending() {
  StandIn_Log("ActionReplay_StartPending");
  return s.actionStarts;
}
int ActionReplay_IsPending() { return s.actionPending; }
int ActionReplay_IsPlayingBack() { return s.actionPlayingBack; }

void ActionReplay_StandInSet(int pending, int playingBack, int starts) {
  s.actionPending = pending;
  s.actionPlayingBack = playingBack;
  s.actionStarts = starts;
}
