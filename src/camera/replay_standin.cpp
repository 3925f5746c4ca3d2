// Stand-ins for the replay recorder and the action replay until they
// exist: calls are logged; the recorder only keeps its recording flag; no
// action replay is ever pending or playing unless a test says so.
#include "base/standin_log.h"
#include "camera/camera.h"

namespace {
// Set by the calls below and by tests; never saved.
struct ReplayStandIn {
  int recording;
  int actionPending;
  int actionPlayingBack;
  int actionStarts;
};
ReplayStandIn s;
}  // namespace

void Replay_StartRecording() {
  StandIn_Log("Replay_StartRecording");
  s.recording = 1;
}
void Replay_StopRecording() {
  StandIn_Log("Replay_StopRecording");
  s.recording = 0;
}
void Replay_RecordFrame() { StandIn_Log("Replay_RecordFrame"); }
int Replay_IsRecording() { return s.recording; }
void Replay_ClearAvailable() { StandIn_Log("Replay_ClearAvailable"); }
void Replay_ClearBuffer() {
  StandIn_Log("Replay_ClearBuffer");
  s.recording = 0;
}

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
