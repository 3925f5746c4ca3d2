// The pause menu's camera record, view and matrix stack (the holder the
// in-game renderer takes).
#pragma once

#include "camera/camera.h"
#include "render/render.h"

struct ShellPauseCamera {
  Camera camera;
  View view;
  MatStack stack;
};

// Sets the record up: eye (-12, -12, 5) ft, target (100, 100, 5) ft, roll
// 0, view angle 50 degrees, clips 3 and 4000 ft; a 45-degree view and the
// main camera's matrix stack. Its blocks come from the current pool.
void Shell_PauseCameraSetup();
ShellPauseCamera* Shell_GetPauseCameraHolder();
