// Stadium lights: the light array built from the ballpark's light file,
// the three textures, and the night pass of light smears and lens flares.
#include "render/stadiumlights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/gameblock.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/render.h"
#include "resource/resource.h"

namespace {

constexpr f32 kFeetToCentimetres = 30.48f;
static_assert(RESOURCE_LIGHT_LISTS * RESOURCE_LIGHTS_PER_LIST == STADIUMLIGHTS_MAX);

// The screen: 640 x 448 pixels, the drawing offset 1728 x 1824 pixels.
constexpr f32 kHalfWidth = 320.0f, kHalfHeight = 224.0f;
constexpr f32 kPixelShift = 0.53125f;
constexpr i32 kOriginX = 0x8000 - 16 * 320, kOriginY = 0x8000 - 16 * 224;
constexpr f32 kMargin = 50.0f;
constexpr f32 kMinW = 50.0f;

constexpr f32 kFlareCone = 0.92f;  // cosine: about 23.07 degrees
constexpr f32 kSmearDistance = 19000.0f;
constexpr f32 kSmearExponent = 0.8f;
constexpr f32 kSmearDepthBias = 2048.0f;
constexpr u32 kSmearAlpha = 127;
constexpr u32 kDitherAlternative = 0x55555555;

const char* const kTextureNames[STADIUMLIGHTS_TEX_COUNT] = {"lensflare1", "lightsmear1", "lightsmear2"};

// Regions of the flare atlas: umin, vmin, umax, vmax as fractions.
constexpr f32 kRegions[7][4] = {
    {0.51f, 0.51f, 1.0f, 1.0f},   {0.01f, 0.01f, 0.5f, 0.5f},  {0.26f, 0.76f, 0.5f, 1.0f},
    {0.01f, 0.51f, 0.25f, 0.75f}, {0.26f, 0.51f, 0.5f, 0.75f}, {0.51f, 0.01f, 1.0f, 0.5f},
    {0.01f, 0.76f, 0.25f, 1.0f},
};
// The chain, in drawing order: region, position (percent from the screen
// centre (0) to the light (100)), size in pixels.
struct ChainElement {
  i16 region, position, size;
};
constexpr ChainElement kChain[12] = {
    {0, 100, 250}, {1, 70, 200}, {6, 90, 150}, {2, 80, 50},  {3, 50, 140}, {4, 75, 50},
    {2, 85, 90},   {6, 35, 80},  {4, 10, 70},  {5, -10, 90}, {3, 85, 90},  {6, -15, 50},
};

struct State {
  StadiumLight lights[STADIUMLIGHTS_MAX];
  i32 count;
  KitTexture* textures[STADIUMLIGHTS_TEX_COUNT];
};
State sLights = {};

// Row-vector 4 x 4 matrices: p' = p M.
struct M4 {
  f32 m[4][4];
};

M4 Multiply(const M4& a, const M4& b) {
  M4 o{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      f32 s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[r][k] * b.m[k][c];
      o.m[r][c] = s;
    }
  return o;
}

void Transform(const M4& m, const f32 p[3], f32 out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
}

// What a pass keeps of the camera; rebuilt on every pass.
struct PassMatrices {
  M4 view;
  M4 viewProjection;
  M4 worldToScreen;
  f32 cameraPosition[3];
  f32 forward[3];
  f32 depthScale;
  f32 depthShift;
};
PassMatrices sPass = {};

// Flare sprites handed to the gate with some alpha since the last take.
i32 sFlareSprites = 0;

// The view matrix takes a world point into the camera's axes (right, up,
// at; the scene layer draws its right axis towards the screen's left).
void BuildMatrices(KitCamera* camera) {
  KitMatrix ltm;
  if (KitFrame* f = Kit_CameraGetFrame(camera)) ltm = *Kit_FrameGetLTM(f);
  else Kit_MatrixIdentity(&ltm);
  const KitV3 axes[3] = {ltm.right, ltm.up, ltm.at};
  const f32 pos[3] = {ltm.pos.x, ltm.pos.y, ltm.pos.z};
  M4 v{};
  for (int c = 0; c < 3; ++c) {
    const f32 a[3] = {axes[c].x, axes[c].y, axes[c].z};
    for (int r = 0; r < 3; ++r) v.m[r][c] = a[r];
    v.m[3][c] = -(pos[0] * a[0] + pos[1] * a[1] + pos[2] * a[2]);
  }
  v.m[3][3] = 1.0f;
  sPass.view = v;

  f32 wx, wy, ox, oy;
  Kit_CameraGetViewWindow(camera, &wx, &wy);
  Kit_CameraGetViewOffset(camera, &ox, &oy);
  if (!(wx > 0.0f)) wx = 1.0f;
  if (!(wy > 0.0f)) wy = 1.0f;
  const f32 n = Kit_CameraGetNearClip(camera);
  f32 f = Kit_CameraGetFarClip(camera);
  if (!(f > n)) f = n + 1.0f;
  M4 p{};
  if (Kit_CameraGetProjection(camera) == KIT_PROJECTION_PERSPECTIVE) {
    // x' = -(x - ox z) / wx, y' = (y - oy z) / wy, w = z.
    p.m[0][0] = -1.0f / wx;
    p.m[2][0] = ox / wx;
    p.m[1][1] = 1.0f / wy;
    p.m[2][1] = -oy / wy;
    p.m[2][2] = f / (f - n);
    p.m[3][2] = -n * f / (f - n);
    p.m[2][3] = 1.0f;
  } else {
    p.m[0][0] = -1.0f / wx;
    p.m[3][0] = ox / wx;
    p.m[1][1] = 1.0f / wy;
    p.m[3][1] = -oy / wy;
    p.m[2][2] = 1.0f / (f - n);
    p.m[3][2] = -n / (f - n);
    p.m[3][3] = 1.0f;
  }
  sPass.depthScale = Kit_CameraGetZScale(camera);
  sPass.depthShift = Kit_CameraGetZShift(camera);
  sPass.viewProjection = Multiply(v, p);
  std::memcpy(sPass.cameraPosition, pos, sizeof pos);
  // The camera's forward axis: the view matrix's third column.
  for (int r = 0; r < 3; ++r) sPass.forward[r] = v.m[r][2];

  // The viewport, applied to (X, Y, Z, W): x' = 320 X + (320 - 0.53125) W,
  // y' = -224 Y + (224 - 0.53125) W (half the picture, less 0.53125 pixels).
  M4 viewport{};
  viewport.m[0][0] = kHalfWidth;
  viewport.m[3][0] = kHalfWidth - kPixelShift;
  viewport.m[1][1] = -kHalfHeight;
  viewport.m[3][1] = kHalfHeight - kPixelShift;
  viewport.m[2][2] = 1.0f;
  viewport.m[3][3] = 1.0f;
  sPass.worldToScreen = Multiply(sPass.viewProjection, viewport);
}

// A light's screen point and w through the pass's matrices; false when
// w < 50 or the point lies more than the margin off the picture.
bool ScreenPoint(const f32 position[3], f32* x, f32* y, f32* w) {
  f32 h[4];
  Transform(sPass.worldToScreen, position, h);
  *w = h[3];
  if (!(h[3] >= kMinW)) return false;
  *x = h[0] / h[3];
  *y = h[1] / h[3];
  return !(*x < -kMargin || *x >= 640.0f + kMargin || *y < -kMargin || *y >= 448.0f + kMargin);
}

u32 Depth(f32 w, f32 bias) {
  const f64 z = static_cast<f64>(bias) + sPass.depthShift + static_cast<f64>(sPass.depthScale) / w;
  return static_cast<u32>(std::clamp(z, 0.0, 4294967295.0));
}

u32 PrimX(f32 x) { return static_cast<u32>(static_cast<i32>(16.0f * x) + kOriginX) & 0xFFFF; }
u32 PrimY(f32 y) { return static_cast<u32>(static_cast<i32>(16.0f * y) + kOriginY) & 0xFFFF; }

void DrawSmears() {
  KitTexture* texture = sLights.textures[STADIUMLIGHTS_TEX_SMEAR];
  const u64 tex0 = texture ? StadiumLights_GetTextureRegister(texture) : 0;
  if (!tex0) return;  // an unread or unplaceable texture draws no smear
  for (i32 i = 0; i < sLights.count; ++i) {
    const StadiumLight& l = sLights.lights[i];
    if (l.type == 3) continue;
    const f32 d[3] = {l.position[0] - sPass.cameraPosition[0], l.position[1] - sPass.cameraPosition[1],
                      l.position[2] - sPass.cameraPosition[2]};
    const f32 dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    f32 x, y, w;
    if (!ScreenPoint(l.position, &x, &y, &w)) continue;
    const u32 z = Depth(w, kSmearDepthBias);
    const f32 hx = l.type == 2 ? 15.0f : 50.0f, hy = l.type == 2 ? 15.0f : 100.0f;
    const f32 s = std::clamp(dist > 0.0f ? std::pow(kSmearDistance / dist, kSmearExponent) : 5.0f, 1.0f, 5.0f);
    const f32 a = hx * s, b = hy * s;
    const f32 top = y - b + 0.26f * 2.0f * b, bottom = y - b + 0.69f * 2.0f * b;
    const u32 px = PrimX(x), py = PrimY(y);
    PushBuf_DrawLightProbe(px, py, z);
    PushBuf_DrawLightGlow(px, py, PrimX(x - a), PrimY(top), PrimX(x + a), PrimY(bottom), 0, 0, 255, 255, kSmearAlpha,
                          tex0);
  }
}

void DrawFlareChains() {
  KitTexture* texture = sLights.textures[STADIUMLIGHTS_TEX_FLARE];
  const u64 tex0 = texture ? StadiumLights_GetTextureRegister(texture) : 0;
  if (!tex0) return;
  const f32 cone = std::acos(kFlareCone);
  for (i32 i = 0; i < sLights.count; ++i) {
    const StadiumLight& l = sLights.lights[i];
    if (l.type != 3) continue;
    f32 d[3] = {l.position[0] - sPass.cameraPosition[0], l.position[1] - sPass.cameraPosition[1],
                l.position[2] - sPass.cameraPosition[2]};
    const f32 length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > 0.0f)) continue;
    for (f32& v : d) v /= length;
    const f32 c = sPass.forward[0] * d[0] + sPass.forward[1] * d[1] + sPass.forward[2] * d[2];
    if (c < kFlareCone) continue;
    f32 x, y, w;
    if (!ScreenPoint(l.position, &x, &y, &w)) continue;
    const u32 z = Depth(w, 0.0f);
    const f32 k = std::clamp((cone - std::acos(std::min(c, 1.0f))) / cone, 0.0f, 1.0f);
    const u32 alpha = static_cast<u32>(128.0f * k);
    const u32 px = PrimX(x), py = PrimY(y);
    const bool shown = alpha > 0 && px >= LIGHTGLOW_GATE_X0 && px < LIGHTGLOW_GATE_X1 && py >= LIGHTGLOW_GATE_Y0 &&
                       py < LIGHTGLOW_GATE_Y1;
    for (const ChainElement& e : kChain) {
      const f32 t = static_cast<f32>(100 - e.position) * 0.01f;
      const f32 cx = x + (kHalfWidth - x) * t, cy = y + (kHalfHeight - y) * t;
      const f32 half = static_cast<f32>(e.size) * 0.5f;
      const f32* r = kRegions[e.region];
      // The top-left corner takes (umax, vmax): each shape turned by 180 degrees.
      const u32 u0 = static_cast<u32>(r[2] * 255.0f), v0 = static_cast<u32>(r[3] * 255.0f);
      const u32 u1 = static_cast<u32>(r[0] * 255.0f), v1 = static_cast<u32>(r[1] * 255.0f);
      PushBuf_DrawLightProbe(px, py, z);
      PushBuf_DrawLightGlow(px, py, PrimX(cx - half), PrimY(cy - half), PrimX(cx + half), PrimY(cy + half), u0, v0,
                            u1, v1, alpha, tex0);
      if (shown) ++sFlareSprites;
    }
  }
}

}  // namespace

int StadiumLights_Init() {
  StadiumLights_LoadTextures();
  StadiumLights_Build();
  return 1;
}

void StadiumLights_LoadTextures() {
  if (sLights.textures[STADIUMLIGHTS_TEX_FLARE]) return;
  // A partial earlier read is read again whole.
  for (KitTexture*& t : sLights.textures) {
    Kit_TextureDestroy(t);
    t = nullptr;
  }
  Kit_ImageSetPath("host0:../../common\\");
  Resource_SetCurrentTexDict(Main_GetResources(), RESOURCE_TXD_SYSTEM);
  for (i32 i = 0; i < STADIUMLIGHTS_TEX_COUNT; ++i) sLights.textures[i] = Kit_TextureRead(kTextureNames[i], nullptr);
}

void StadiumLights_AddGroup(u32 type, i32 count, const f32 (*points)[3]) {
  for (i32 i = 0; i < count && sLights.count < STADIUMLIGHTS_MAX; ++i) {
    StadiumLight& l = sLights.lights[sLights.count++];
    l.type = type;
    l.position[0] = kFeetToCentimetres * points[i][0];
    l.position[1] = kFeetToCentimetres * points[i][2];
    l.position[2] = -kFeetToCentimetres * points[i][1];
  }
}

void StadiumLights_Build() {
  sLights.count = 0;
  const ResourceManager* r = Main_GetResources();
  for (i32 g = 0; g < RESOURCE_LIGHT_LISTS; ++g) {
    const i32 n = std::clamp(r->lightCounts[g], 0, RESOURCE_LIGHTS_PER_LIST);
    StadiumLights_AddGroup(static_cast<u32>(g + 1), n, r->lightPositions[g]);
  }
}

void StadiumLights_Release() {
  // Read by name outside any dictionary, so nothing else would ever let
  // them go: the next set-up reads them again.
  for (KitTexture*& t : sLights.textures) {
    Kit_TextureDestroy(t);
    t = nullptr;
  }
  sLights.count = 0;
}

u64 StadiumLights_GetTextureRegister(KitTexture* texture) { return Kit_TextureGetResidentTex0(texture); }

const StadiumLight* StadiumLights_GetArray(i32* count) {
  if (count) *count = sLights.count;
  return sLights.lights;
}

KitTexture* StadiumLights_GetTexture(i32 which) {
  return which >= 0 && which < STADIUMLIGHTS_TEX_COUNT ? sLights.textures[which] : nullptr;
}

i32 StadiumLights_TakeFlareSprites() {
  const i32 n = sFlareSprites;
  sFlareSprites = 0;
  return n;
}

void StadiumLights_DrawFlares(void*) {
  if (!gGame.settings || gGame.settings->word[GAMESETTINGS_WORD_CONDITIONS] == 0) return;
  KitCamera* camera = Kit_CameraGetCurrent();
  if (!camera) return;
  BuildMatrices(camera);
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, kDitherAlternative);
  DrawSmears();
  DrawFlareChains();
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, 0);
}
