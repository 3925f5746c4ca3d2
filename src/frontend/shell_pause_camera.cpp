// The pause menu's camera: a second camera record of its own, looking
// across the field from behind home plate's corner, with its view and
// matrix stack, set up by the game's first initialisation step (in the
// game heap, so it goes with the game) and handed to the in-game renderer
// through its holder.
#include "frontend/shell_pause_camera.h"

#include "core/skeleton.h"

namespace {

constexpr f32 kDegrees = 3.14159265f / 180.0f;
constexpr Vec3 kEye = {-12.0f, -12.0f, 5.0f};      // ft
constexpr Vec3 kTarget = {100.0f, 100.0f, 5.0f};   // ft
constexpr f32 kViewAngle = 50.0f * kDegrees;
constexpr f32 kNear = 3.0f, kFar = 4000.0f;        // ft
constexpr f32 kFieldOfView = 45.0f * kDegrees;

ShellPauseCamera sPause{};

}  // namespace

void Shell_PauseCameraSetup() {
  sPause = ShellPauseCamera{};
  Camera_Init(&sPause.camera, kEye, kTarget, 0.0f, kViewAngle, kNear, kFar);
  View_Create(&sPause.view, kFieldOfView);
  MatStack_Create(&sPause.stack, Main_GetCamera(), &sPause.view);
}

ShellPauseCamera* Shell_GetPauseCameraHolder() { return &sPause; }
