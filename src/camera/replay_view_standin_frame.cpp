// Stand-ins for what the in-game picture reads of the replays until they
// exist: the action replay plays while the replay stand-in plays one back;
// the replay cursor is shown.
#include "camera/camera.h"
#include "camera/replay_view.h"

namespace {
int sCursorHidden = 0;
}  // namespace

int ActionReplay_IsPlaying() { return ActionReplay_IsPlayingBack(); }
int Replay_IsCursorHidden() { return sCursorHidden; }
void Replay_StandInSetCursorHidden(int hidden) { sCursorHidden = hidden; }
