// Stand-in for the game camera's mode and clock until the cameras exist:
// mode 0 (none of the modes the control tests for) unless a test sets one.
#include "camera/camera.h"

namespace {
i32 sMode = 0;       // set by tests; never saved
f32 sTime = 0.0f;
}  // namespace

i32 GameCam_GetMode() { return sMode; }
f32 GameCam_GetModeTime() { return sTime; }
void GameCam_StandInSetMode(i32 mode, f32 time) {
  sMode = mode;
  sTime = time;
}
