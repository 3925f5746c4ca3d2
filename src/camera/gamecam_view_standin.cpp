// Stand-in for the game camera's eye and view angle until the cameras
// exist: a low view from behind home plate towards centre field (eye 30 ft
// up), with the render camera placed on it, so the figures of the infield
// stand large enough to be seen and the outfielders show beyond them.
#include "camera/camera.h"
#include "render/render.h"
#include "resource/rendercam.h"

namespace {
struct View {
  f32 eye[3];
  f32 target[3];
  f32 angle;  // radians
};
constexpr View kBehindHome = {{-50.0f, -50.0f, 30.0f}, {60.0f, 60.0f, 0.0f}, 0.9f};
View sView = kBehindHome;  // set by tests; never saved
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
void GameCam_StandInReset() { sView = kBehindHome; }

void GameCam_StandInPlaceRenderCamera() {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  if (!holder || !holder->camera) return;
  RenderCameraView view{};
  for (int i = 0; i < 3; ++i) {
    view.eye[i] = kBehindHome.eye[i];
    view.target[i] = kBehindHome.target[i];
  }
  view.fov = kBehindHome.angle;
  view.nearClip = 1.0f;
  view.farClip = 3000.0f;
  Resource_ApplyCameraView(holder->camera, &view);
}
