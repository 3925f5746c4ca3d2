// Stand-in for the action replay's scripted camera until the replay camera
// scripts exist: the camera is its script's first view (eye (-18, -18, 6),
// target (0, 0, 0), 50 degrees).
#include "camera/replay_camera.h"

namespace {
constexpr f32 kDeg = 0.017453292f;
}  // namespace

void ActionReplay_ComputeCamera(Vec3* eye, Vec3* target, f32* viewAngle) {
  *eye = Vec3{-18.0f, -18.0f, 6.0f};
  *target = Vec3{0.0f, 0.0f, 0.0f};
  *viewAngle = 50.0f * kDeg;
}
