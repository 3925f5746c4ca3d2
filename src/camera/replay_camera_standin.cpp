// Stand-ins for the instant replay's camera until the replays shown exist:
// the recorded camera is off unless a test turns it on and answers the
// free camera's start (target (4.5, 4.5, 3.5), yaw -130, pitch -2 degrees,
// 100 ft, 35 degrees).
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
