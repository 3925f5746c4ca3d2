// What the game camera's replay modes read of the replay players: the
// instant replay's recorded camera (mode 24) and the action replay's
// scripted camera (mode 28).
#pragma once

#include "base/math.h"
#include "platform/types.h"

// 1 while the instant replay plays the recorded game camera back.
int Replay_IsRecordedCameraOn();
// The recorded game camera at the playback position: target (ft), orbit
// yaw and pitch (radians), distance (ft) and view angle (radians).
void Replay_GetRecordedCamera(Vec3* target, f32* yaw, f32* pitch, f32* distance, f32* viewAngle);
// The action replay's camera for this step: eye and target (ft), view
// angle (radians).
void ActionReplay_ComputeCamera(Vec3* eye, Vec3* target, f32* viewAngle);
