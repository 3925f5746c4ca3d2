// What the game camera's replay modes read of the replay players: the
// instant replay's recorded camera (mode 24) and the action replay's
// scripted camera (mode 28).
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Camera;

// 1 while the instant replay plays the recorded game camera back.
int Replay_IsRecordedCameraOn();
// The recorded game camera at the playback position: target (ft), orbit
// yaw and pitch (radians), distance (ft) and view angle (radians).
void Replay_GetRecordedCamera(Vec3* target, f32* yaw, f32* pitch, f32* distance, f32* viewAngle);
// The action replay's camera for this step, from the script state: eye
// and target (ft), view angle (radians); eye and target are also written
// into the replay camera.
void ActionReplay_ComputeCamera(Vec3* eye, Vec3* target, f32* viewAngle);
// The replay camera: made by ActionReplay_Init (eye (-18, -18, 6), target
// (0, 0, 0), roll 0, 50 degrees, clip planes 3 and 4000 ft; its matrix
// block from the current memory pool).
void ActionReplay_InitCamera();
const Camera* ActionReplay_GetCamera();
