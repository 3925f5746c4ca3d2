// View and light constants of the push buffer: the camera's combined
// matrix and screen scale (registers 0 and 6-9), the light constants
// (registers 1-5), the ten frustum planes in VU0 and the sphere test that
// reads them.
//
// Frustum planes, in this order (game space: feet, z up; each plane stored
// with its normal pointing into the volume, so a point p is on the inner
// side when a p.x + b p.y + c p.z + d >= 0):
//   0, 1  the view's sides along the camera's right axis (low, high)
//   2, 3  the view's sides along its up axis (low, high)
//   4     near, 5 far
//   6-9   the guard band's sides in the order of 0-3 (view window 6.3984375
//         times as wide and 9.140625 times as tall)
// VU0 qwords 243-254 hold them transposed: qwords 243-246 the a, b, c, d of
// planes 0-3, 247-250 those of planes 4-7, 251-254 those of planes 8, 9 and
// two planes that every point is inside.
#include <cmath>
#include <cstring>

#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "render/pushbuf_interp_local.h"

namespace {

constexpr f32 kFeetPerKitUnit = 0.0328084f;
constexpr f32 kGuardWide = 6.3984375f;
constexpr f32 kGuardTall = 9.140625f;
constexpr f32 kScreenScale = 0.000242926f;
constexpr f32 kLightScale = 0.000930176f;

PushBufLightRecord sLights;
bool sLightsSet;

struct CameraView {
  KitMatrix ltm;
  f32 w, h;       // frame buffer size
  f32 wx, wy;     // view window
  f32 ox, oy;     // view offset
  f32 n, f;
  bool parallel;
};

CameraView ReadCamera(KitCamera* camera) {
  CameraView v;
  KitFrame* frame = Kit_CameraGetFrame(camera);
  if (frame) v.ltm = *Kit_FrameGetLTM(frame);
  else Kit_MatrixIdentity(&v.ltm);
  KitRaster* raster = Kit_CameraGetRaster(camera);
  v.w = raster ? static_cast<f32>(Kit_RasterGetWidth(raster)) : 640.0f;
  v.h = raster ? static_cast<f32>(Kit_RasterGetHeight(raster)) : 448.0f;
  Kit_CameraGetViewWindow(camera, &v.wx, &v.wy);
  Kit_CameraGetViewOffset(camera, &v.ox, &v.oy);
  v.n = Kit_CameraGetNearClip(camera);
  v.f = Kit_CameraGetFarClip(camera);
  v.parallel = Kit_CameraGetProjection(camera) == KIT_PROJECTION_PARALLEL;
  return v;
}

void Multiply(const f32 a[4][4], const f32 b[4][4], f32 out[4][4]) {
  f32 r[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      f32 s = 0;
      for (int k = 0; k < 4; ++k) s += a[i][k] * b[k][j];
      r[i][j] = s;
    }
  std::memcpy(out, r, sizeof r);
}

void Normalise3(f32* v) {
  f32 len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > 0) {
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
  }
}

// Normalised unless its length is within 1% of 1 (a direction of length
// 1.005 is used as it is) or its squared length is at most 0.01.
void NormaliseLoose(f32* v) {
  f32 sq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  if ((sq >= 0.99f * 0.99f && sq <= 1.01f * 1.01f) || sq <= 0.01f) return;
  Normalise3(v);
}

KitV3 KitToGame(KitV3 k) { return {k.x, -k.z, k.y}; }

}  // namespace

int PushBuf_ComputeViewConstants(KitCamera* camera, f32 out[5][4]) {
  if (!camera) return 0;
  CameraView v = ReadCamera(camera);
  const KitMatrix& m = v.ltm;
  const KitV3 axes[3] = {m.right, m.up, m.at};
  f32 world[4][4] = {};
  for (int i = 0; i < 3; ++i) {
    world[i][0] = axes[i].x;
    world[i][1] = axes[i].y;
    world[i][2] = axes[i].z;
    world[i][3] = -(axes[i].x * m.pos.x + axes[i].y * m.pos.y + axes[i].z * m.pos.z);
  }
  world[3][3] = 1;
  // The projection takes the reciprocal view window (the window's half
  // extents at distance 1 map to the unit square).
  f32 rx = v.wx != 0 ? 1.0f / v.wx : 1.0f, ry = v.wy != 0 ? 1.0f / v.wy : 1.0f;
  f32 proj[4][4] = {{-rx, 0, rx * v.ox, -rx * v.ox}, {0, ry, ry * v.oy, -ry * v.oy}, {}, {}};
  f32 range = v.f - v.n != 0 ? v.f - v.n : 1.0f;
  if (v.parallel) {
    proj[2][2] = 1.0f / range;
    proj[2][3] = -v.n / range;
    proj[3][3] = 1;
  } else {
    proj[2][2] = v.f / range;
    proj[2][3] = -v.n * v.f / range;
    proj[3][2] = 1;
  }
  f32 screen[4][4] = {{v.w / 2, 0, 0, 0}, {0, -v.h / 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  f32 sp[4][4], all[4][4];
  Multiply(screen, proj, sp);
  Multiply(sp, world, all);
  out[0][0] = sp[0][0] != 0 ? kScreenScale / sp[0][0] : 0;
  out[0][1] = sp[1][1] != 0 ? -kScreenScale / sp[1][1] : 0;
  out[0][2] = out[0][3] = 0;
  for (int r = 0; r < 4; ++r) std::memcpy(out[1 + r], all[r], 16);
  return 1;
}

int PushBuf_ComputeFrustumPlanes(KitCamera* camera, f32 out[12][4]) {
  if (!camera) return 0;
  CameraView v = ReadCamera(camera);
  // The camera in game space.
  KitV3 right = KitToGame(v.ltm.right), up = KitToGame(v.ltm.up), at = KitToGame(v.ltm.at);
  KitV3 pos = KitToGame(v.ltm.pos);
  pos = {pos.x * kFeetPerKitUnit, pos.y * kFeetPerKitUnit, pos.z * kFeetPerKitUnit};
  f32 n = v.n * kFeetPerKitUnit, f = v.f * kFeetPerKitUnit;
  // Planes in camera space {a, b, c, d}: a x + b y + c z + d >= 0 inside
  // (x along right, y along up, z along at). A perspective side plane goes
  // through the eye; a parallel one is offset.
  f32 cam[12][4] = {};
  auto sides = [&](int first, f32 wx, f32 wy) {
    if (v.parallel) {
      const f32 s[4][4] = {{1, 0, 0, -(v.ox - wx) * kFeetPerKitUnit},
                           {-1, 0, 0, (v.ox + wx) * kFeetPerKitUnit},
                           {0, 1, 0, -(v.oy - wy) * kFeetPerKitUnit},
                           {0, -1, 0, (v.oy + wy) * kFeetPerKitUnit}};
      std::memcpy(cam[first], s, sizeof s);
    } else {
      const f32 s[4][4] = {
          {1, 0, -(v.ox - wx), 0}, {-1, 0, v.ox + wx, 0}, {0, 1, -(v.oy - wy), 0}, {0, -1, v.oy + wy, 0}};
      std::memcpy(cam[first], s, sizeof s);
    }
  };
  sides(0, v.wx, v.wy);
  const f32 nearFar[2][4] = {{0, 0, 1, -n}, {0, 0, -1, f}};
  std::memcpy(cam[4], nearFar, sizeof nearFar);
  sides(6, v.wx * kGuardWide, v.wy * kGuardTall);
  for (int i = 0; i < 10; ++i) {
    f32 len = std::sqrt(cam[i][0] * cam[i][0] + cam[i][1] * cam[i][1] + cam[i][2] * cam[i][2]);
    for (int k = 0; k < 4; ++k) cam[i][k] /= len;
  }
  // To game space: normal a right + b up + c at; d less the normal at the eye.
  f32 planes[12][4];
  for (int i = 0; i < 12; ++i) {
    if (i >= 10) {
      planes[i][0] = planes[i][1] = planes[i][2] = 0;
      planes[i][3] = 1;
      continue;
    }
    const f32* c = cam[i];
    f32 a = c[0] * right.x + c[1] * up.x + c[2] * at.x;
    f32 b = c[0] * right.y + c[1] * up.y + c[2] * at.y;
    f32 cc = c[0] * right.z + c[1] * up.z + c[2] * at.z;
    planes[i][0] = a;
    planes[i][1] = b;
    planes[i][2] = cc;
    planes[i][3] = c[3] - (a * pos.x + b * pos.y + cc * pos.z);
  }
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j) out[4 * g + k][j] = planes[4 * g + j][k];
  return 1;
}

void PushBuf_SetView(KitCamera* camera) {
  if (!camera) return;
  gPushBufGlobals.currentCamera = camera;
  f32 regs[5][4];
  PushBuf_ComputeViewConstants(camera, regs);
  u64 q[8];
  std::memcpy(q, regs[1], 64);
  CPushBuffer* buffer = PushBuf_Get();
  PushBuf_CmdVertexShaderConst(buffer, 6, 4, q);
  std::memcpy(q, regs[0], 16);
  PushBuf_CmdVertexShaderConst(buffer, 0, 1, q);
  PushBuf_SetVuZParams(Kit_CameraGetZScale(camera), Kit_CameraGetZShift(camera));
  f32 planes[12][4];
  PushBuf_ComputeFrustumPlanes(camera, planes);
  PushBuf_CopyToVuMemory(planes, PUSHBUF_VU0_PLANES, 12, 0);
}

int PushBuf_SphereTest(const f32 centre[3], f32 radius) {
  const u8* vu0 = PushBuf_GetVuDataMemory(0) + PUSHBUF_VU0_PLANES * 16u;
  f32 q[12][4];
  std::memcpy(q, vu0, sizeof q);
  f32 s[10];
  for (int i = 0; i < 10; ++i) {
    int g = i / 4, j = i % 4;
    s[i] = q[4 * g][j] * centre[0] + q[4 * g + 1][j] * centre[1] + q[4 * g + 2][j] * centre[2] + q[4 * g + 3][j];
  }
  bool inside = true;
  for (int i = 0; i < 6; ++i) {
    if (s[i] < -radius) return 4;
    if (s[i] < radius) inside = false;
  }
  if (inside) return 0;
  if (s[4] < radius || s[5] < radius) return 2;
  for (int i = 6; i < 10; ++i)
    if (s[i] < radius) return 3;
  return 1;
}

// ---------------------------------------------------------------------------
// Lights
// ---------------------------------------------------------------------------

void PushBuf_GetDefaultLightRecord(PushBufLightRecord* out) {
  std::memset(out, 0, sizeof *out);
  out->direction[1] = -1;
  out->direction2[1] = 1;
  out->vector120[1] = -1;
  out->field44 = out->field64 = 31;
  out->ambient[3] = out->colour1[3] = out->colour2[3] = 255;
}

const PushBufLightRecord* PushBuf_GetLightRecord() {
  if (!sLightsSet) {
    PushBuf_GetDefaultLightRecord(&sLights);
    sLightsSet = true;
  }
  return &sLights;
}

void PushBuf_ComputeLightConstants(const PushBufLightRecord* r, f32 out[5][4]) {
  f32 c1[3], c2[3], amb[3], avg[3];
  for (int i = 0; i < 3; ++i) {
    c1[i] = r->colour1[i] / 2;
    c2[i] = r->colour2[i] / 2;
    amb[i] = r->ambient[i] / 2;
    avg[i] = (c1[i] + c2[i]) / 2;
  }
  f32 d1[3] = {-r->direction[0], -r->direction[1], -r->direction[2]};
  f32 d2[3] = {0, 0, 0};
  NormaliseLoose(d1);
  NormaliseLoose(d2);
  const f32 regs[5][4] = {
      {kLightScale * d2[0], -kLightScale * d2[2], kLightScale * d2[1], 0},
      {kLightScale * d1[0], -kLightScale * d1[2], kLightScale * d1[1], 0},
      {c1[0] - avg[0], avg[0] + amb[0], c1[1] - avg[1], avg[1] + amb[1]},
      {c1[2] - avg[2], avg[2] + amb[2], 0, 0},
      {r->direction2[0], r->direction2[1], r->direction2[2], 0},
  };
  std::memcpy(out, regs, sizeof regs);
}

void PushBuf_SetLights(const PushBufLightRecord* record) {
  if (record) sLights = *record;
  else PushBuf_GetDefaultLightRecord(&sLights);
  sLightsSet = true;
  Normalise3(sLights.direction);
  Normalise3(sLights.direction2);
  if (PushBuf_IsBatchOpen()) PushBuf_WriteLightConstants();
}

void PushBuf_WriteLightConstants() {
  f32 regs[5][4];
  PushBuf_ComputeLightConstants(PushBuf_GetLightRecord(), regs);
  u64 q[10];
  std::memcpy(q, regs, sizeof q);
  PushBuf_CmdVertexShaderConst(PushBuf_Get(), 1, 5, q);
}
