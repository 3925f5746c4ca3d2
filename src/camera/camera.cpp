// The camera record: a look-at view with a lazily rebuilt view matrix.
#include <cmath>

#include "base/mem.h"
#include "camera/camera.h"

namespace {

constexpr u32 MATRIX_BYTES = 64;

f32 Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// 1 when the normalised vector is usable: a zero vector has no direction.
int NormalizeChecked(Vec3* v) {
  if (!(Vec3_Length(*v) > 1e-6f)) return 0;
  Vec3_Normalize(v);
  return 1;
}

}  // namespace

void Camera_Init(Camera* camera, const Vec3& eye, const Vec3& target, f32 roll, f32 viewAngle, f32 nearClip,
                 f32 farClip) {
  camera->matrix = static_cast<f32*>(Mem_Alloc("Camera", MATRIX_BYTES, 0));
  for (int i = 0; i < 16; ++i) camera->matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  Camera_Set(camera, eye, target, roll, viewAngle);
  Camera_UpdateView(camera);
  camera->nearClip = nearClip;
  camera->farClip = farClip;
}

void Camera_Set(Camera* camera, const Vec3& eye, const Vec3& target, f32 roll, f32 viewAngle) {
  camera->eye = eye;
  camera->target = target;
  camera->roll = roll;
  camera->viewAngle = viewAngle;
  camera->dirty = 1;
}

void Camera_SetViewAngle(Camera* camera, f32 viewAngle) {
  camera->viewAngle = viewAngle;
  camera->dirty = 1;
}

void Camera_UpdateView(Camera* camera) {
  if (!camera->dirty) return;
  camera->dirty = 0;
  const Vec3 up = {0.0f, 0.0f, 1.0f};
  Vec3 f = Vec3_Sub(camera->target, camera->eye);
  // An eye on its target, or a line of sight straight up or down, has no
  // right-hand direction: the matrix keeps its last orientation rather
  // than fill with NaN. No view of the game is placed so.
  if (!NormalizeChecked(&f)) return;
  Vec3 r = {f.y * up.z - f.z * up.y, f.z * up.x - f.x * up.z, f.x * up.y - f.y * up.x};
  if (!NormalizeChecked(&r)) return;
  const f32 uf = Dot(up, f);
  Vec3 v = {up.x - f.x * uf, up.y - f.y * uf, up.z - f.z * uf};
  if (!NormalizeChecked(&v)) return;

  f32* m = camera->matrix;
  const f32 rc[3] = {r.x, r.y, r.z};
  const f32 vc[3] = {v.x, v.y, v.z};
  const f32 fc[3] = {f.x, f.y, f.z};
  for (int row = 0; row < 3; ++row) {
    m[4 * row + 0] = rc[row];
    m[4 * row + 1] = vc[row];
    m[4 * row + 2] = fc[row];
    m[4 * row + 3] = 0.0f;
  }
  m[12] = -Dot(r, camera->eye);
  m[13] = -Dot(v, camera->eye);
  m[14] = -Dot(f, camera->eye);
  m[15] = 1.0f;

  if (camera->roll != 0.0f) {
    // M <- Rz(-roll) x M, formed in a scratch copy.
    const f32 a = -camera->roll;
    const f32 c = std::cos(a), s = std::sin(a);
    const f32 rz[16] = {c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    f32 out[16];
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        f32 sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += rz[4 * i + k] * m[4 * k + j];
        out[4 * i + j] = sum;
      }
    for (int i = 0; i < 16; ++i) m[i] = out[i];
  }
}
