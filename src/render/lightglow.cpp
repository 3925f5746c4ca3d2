// The light-glow gate's device packets, written into the scene layer's
// packet stream (not the push buffer), so each probe is complete before
// the sprite that samples it.
//
// Visibility travels through one alpha bit: the probe leaves the light's
// visibility in the alpha bit of an off-screen 16-bit frame; the glow
// copies that bit into the scene frame's alpha over the sprite rectangle
// and draws the sprite under the destination-alpha test.
#include <cstring>

#include "platform/kit/gs.h"
#include "platform/kit/kit_draw.h"
#include "render/stadiumlights.h"
#include "render/texture.h"

namespace {

constexpr u32 kProbeWidthField = 10;  // 640 pixels in 64-pixel units
constexpr u64 kZbufMask = 1ull << 32;
constexpr u32 kProbeHalf = 0x50;      // 5 pixels in 12.4
constexpr u32 kTexelCentre = 8;       // half a texel in 12.4

// TEST values: every pixel fails a NEVER alpha test and writes its colour
// only (no depth), with the depth test ALWAYS, or GEQUAL for the second
// probe sprite; the glow's: alpha GEQUAL 4 (failures kept out), the
// destination-alpha test passing on a set bit, depth ALWAYS.
constexpr u64 kTestColourOnly = 0x31001;
constexpr u64 kTestProbeDepth = 0x51001;
constexpr u64 kTestGlow = 0x3C04B;
// ALPHA: destination colour x 0x80 / 0x80 (the colour stays, the alpha
// comes from the source); and source x source alpha + destination.
constexpr u64 kAlphaKeepColour = 0x80000000A9ull;
constexpr u64 kAlphaAdditive = 0x48;
// TEXA: a 16-bit texel's alpha bit gives 0x80, its absence 0.
constexpr u64 kTexaBitOnly = 0x8000000000ull;
// The scene layer's own expansion (0x80 both ways), as its camera sets it.
constexpr u64 kTexaScene = 0x80 | 0x80ull << 32;
constexpr u64 kTex1Linear = 0x60;

constexpr u64 kPrimSpriteContext2 = 0x206;
constexpr u64 kPrimTexturedSprite = 0x156;  // sprite, textured, blended, texel coordinates

struct Writer {
  u64* q;
  u32 n;
  void Ad(u32 reg, u64 value) {
    q[2 * n] = value;
    q[2 * n + 1] = reg;
    ++n;
  }
  void Xyz(u32 x, u32 y, u32 z) {
    Ad(GS_XYZ2, static_cast<u64>(x & 0xFFFF) | static_cast<u64>(y & 0xFFFF) << 16 | static_cast<u64>(z) << 32);
  }
  void Uv(u32 u, u32 v) { Ad(GS_UV, static_cast<u64>(u & 0x3FFF) | static_cast<u64>(v & 0x3FFF) << 16); }
};

// Opens room for `regs` A+D writes behind one tag; -> the writer at the
// first register, or a writer with no room.
Writer Open(u32 regs) {
  u64* room = Kit_PacketOpenRoom(regs + 1);
  if (!room) return Writer{nullptr, 0};
  room[0] = GifTag(regs, 1, 0, 0, GIF_PACKED, 1);
  room[1] = GIF_AD;
  return Writer{room + 2, 0};
}

}  // namespace

u32 PushBuf_GetLightProbeFrame() { return Kvq_GetDecompressBase() / GS_PAGE_WORDS; }

void PushBuf_DrawLightProbe(u32 x, u32 y, u32 z) {
  const KitGsShadows* g = Kit_GetGsShadows();
  const u32 fbp = PushBuf_GetLightProbeFrame();
  Writer w = Open(14);
  if (!w.q) return;
  w.Ad(GS_FRAME_2, fbp | static_cast<u64>(kProbeWidthField) << 16 | static_cast<u64>(GS_PSMCT16S) << 24);
  w.Ad(GS_ZBUF_2, g->zbuf1 | kZbufMask);
  w.Ad(GS_TEST_2, kTestColourOnly);
  w.Ad(GS_XYOFFSET_2, LIGHTGLOW_OFFSET_X | static_cast<u64>(LIGHTGLOW_OFFSET_Y) << 32);
  w.Ad(GS_SCISSOR_2, 0 | 639ull << 16 | 0ull << 32 | 447ull << 48);
  // The square's alpha bits cleared ...
  w.Ad(GS_PRIM, kPrimSpriteContext2);
  w.Ad(GS_RGBAQ, 0x00FF8040);
  w.Xyz(x - kProbeHalf, y - kProbeHalf, z);
  w.Xyz(x + kProbeHalf, y + kProbeHalf, z);
  // ... then set where the light is not behind the scene.
  w.Ad(GS_TEST_2, kTestProbeDepth);
  w.Ad(GS_PRIM, kPrimSpriteContext2);
  w.Ad(GS_RGBAQ, 0xFFFF00FF);
  w.Xyz(x - kProbeHalf, y - kProbeHalf, z);
  w.Xyz(x + kProbeHalf, y + kProbeHalf, z);
}

void PushBuf_DrawLightGlow(u32 probeX, u32 probeY, u32 x0, u32 y0, u32 x1, u32 y1, u32 u0, u32 v0, u32 u1, u32 v1,
                           u32 alpha, u64 tex0) {
  if (probeX < LIGHTGLOW_GATE_X0 || probeX >= LIGHTGLOW_GATE_X1) return;
  if (probeY < LIGHTGLOW_GATE_Y0 || probeY >= LIGHTGLOW_GATE_Y1) return;
  const KitGsShadows* g = Kit_GetGsShadows();
  const u64 probeBlocks = static_cast<u64>(PushBuf_GetLightProbeFrame()) * 32;
  // The probe frame as a 1024 x 1024 texture with alpha, decal.
  const u64 probeTex0 = probeBlocks | static_cast<u64>(kProbeWidthField) << 14 | static_cast<u64>(GS_PSMCT16S) << 20 |
                        10ull << 26 | 10ull << 30 | 1ull << 34 | 1ull << 35;
  const u32 a = alpha & 0xFF;
  Writer w = Open(29);
  if (!w.q) return;
  // Copy: the probe's centre texel over the rectangle; its alpha bit
  // becomes the frame's alpha there, the colour stays.
  w.Ad(GS_TEXFLUSH, 0);
  w.Ad(GS_TEST_1, kTestColourOnly);
  w.Ad(GS_ALPHA_1, kAlphaKeepColour);
  w.Ad(GS_TEX0_1, probeTex0);
  w.Ad(GS_TEX1_1, 0);
  w.Ad(GS_TEXA, kTexaBitOnly);
  w.Ad(GS_PRIM, kPrimTexturedSprite);
  w.Ad(GS_RGBAQ, 0xFFFFFFFFu);
  const u32 su = probeX - LIGHTGLOW_OFFSET_X + kTexelCentre, sv = probeY - LIGHTGLOW_OFFSET_Y + kTexelCentre;
  w.Uv(su, sv);
  w.Xyz(x0, y0, 0);
  w.Uv(su, sv);
  w.Xyz(x1, y1, 0);
  // Glow: additive where the copied bit is set.
  w.Ad(GS_ZBUF_1, g->zbuf1 | kZbufMask);
  w.Ad(GS_TEST_1, kTestGlow);
  w.Ad(GS_ALPHA_1, kAlphaAdditive | static_cast<u64>(a) << 32);
  w.Ad(GS_TEX0_1, tex0);
  w.Ad(GS_TEX1_1, kTex1Linear);
  w.Ad(GS_TEXA, kTexaBitOnly);
  w.Ad(GS_PRIM, kPrimTexturedSprite);
  w.Ad(GS_RGBAQ, 0x00FFFFFFu | a << 24);
  w.Uv(u0 * 16, v0 * 16);
  w.Xyz(x0, y0, 0);
  w.Uv(u1 * 16, v1 * 16);
  w.Xyz(x1, y1, 0);
  // The scene's registers back (depth writes on).
  w.Ad(GS_ZBUF_1, g->zbuf1 & ~kZbufMask);
  w.Ad(GS_ALPHA_1, g->alpha1);
  w.Ad(GS_TEST_1, g->test1);
  w.Ad(GS_TEX1_1, g->tex1_1);
  w.Ad(GS_TEXA, kTexaScene);
}
