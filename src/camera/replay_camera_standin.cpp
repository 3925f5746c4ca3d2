// Stand-ins for the replay players' cameras until the replays shown exist:
// the recorded camera is off unless a test turns it on and answers the
// free camera's start (target (4.5, 4.5, 3.5), yaw -130, pitch -2 degrees,
// 100 ft, 35 degrees); the action replay's camera is its script's first
// view (eye (-18, -18, 6), target (0, 0, 0), 50 degrees).
#include "camera/replay_camera.h"

namespace {
constexpr f32 kDeg = 0.017453292f;
int sRecordedCameraOn = 0;
}  // namespace

int Replay_IsRecordedCameraOn() { return sRecordedCameraOn; }
void Replay_StandInSetRecordedCamera(int on) { sRecordedCameraOn = on; }

void Replay_GetRecordedCamera(Vec3* target, f32* yaw, f32* pitch, f32* distance, f32* viewAngle) {
  *target = Vec3{4.5f, 4.5f, 3.5f};
  *yaw = -130.0f * kDeg;
  *pitch = -2.0f * kDeg;
  *distance = 100.0f;
  *viewAngle = 35.0f * kDeg;
}

void ActionReplay_ComputeCamera(Vec3* eye, Vec3* target, f32* viewAngle) {
  *eye = Vec3{-18.0f, -18.0f, 6.0f};
  *target = Vec3{0.0f, 0.0f, 0.0f};
  *viewAngle = 50.0f * kDeg;
}
