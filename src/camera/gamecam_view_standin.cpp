// Stand-in for the game camera's eye and view angle until the cameras
// exist: an overhead view that holds the whole field, home plate at the
// bottom of the picture and the centre-field fence at its top, and the
// render camera placed on it, so every figure on the field is seen and the
// field fills most of the picture.
#include "camera/camera.h"
#include "render/render.h"
#include "resource/rendercam.h"

namespace {
struct View {
  f32 eye[3];
  f32 target[3];
  f32 angle;  // radians
};
constexpr View kOverhead = {{140.0f, 140.0f, 330.0f}, {141.0f, 141.0f, 0.0f}, 1.4f};
View sView = kOverhead;  // set by tests; never saved
}  // namespace

void GameCam_GetEye(f32 out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = sView.eye[i];
}
void GameCam_GetTarget(f32 out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = sView.target[i];
}
f32 GameCam_GetViewAngle() { return sView.angle; }
void GameCam_StandInSetEye(f32 x, f32 y, f32 z) {
  sView.eye[0] = x;
  sView.eye[1] = y;
  sView.eye[2] = z;
}
void GameCam_StandInSetViewAngle(f32 radians) { sView.angle = radians; }
void GameCam_StandInReset() { sView = kOverhead; }

void GameCam_StandInPlaceRenderCamera() {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  if (!holder || !holder->camera) return;
  RenderCameraView view{};
  for (int i = 0; i < 3; ++i) {
    view.eye[i] = kOverhead.eye[i];
    view.target[i] = kOverhead.target[i];
  }
  view.fov = kOverhead.angle;
  view.nearClip = 1.0f;
  view.farClip = 3000.0f;
  Resource_ApplyCameraView(holder->camera, &view);
}
