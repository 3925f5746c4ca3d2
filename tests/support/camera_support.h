// Tests place the real game camera directly, as a behaviour's stores do.
#pragma once

#include "camera/camera.h"

// Mode 0 (nothing steers the camera) and a view from behind home plate
// toward centre field: eye 30 ft up, 0.9 rad.
inline void CamTest_Reset() {
  GameCam_SetMode(GAMECAM_NONE);
  Camera_Set(GameCam_GetCamera(), Vec3{-50.0f, -50.0f, 30.0f}, Vec3{60.0f, 60.0f, 0.0f}, 0.0f, 0.9f);
}
inline void CamTest_SetEye(f32 x, f32 y, f32 z) { GameCam_GetCamera()->eye = Vec3{x, y, z}; }
inline void CamTest_SetViewAngle(f32 radians) { Camera_SetViewAngle(GameCam_GetCamera(), radians); }
