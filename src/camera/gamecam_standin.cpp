#include "base/standin_log.h"
#include "camera/camera.h"

// Stand-in until the game camera exists (clip distances logged in feet).
void GameCam_Init(f32 nearClip, f32 farClip) {
  StandIn_Log("GameCam_Init", static_cast<i32>(nearClip), static_cast<i32>(farClip));
}
