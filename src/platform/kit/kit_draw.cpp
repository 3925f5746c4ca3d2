// The drawing half of the scene layer: render states and device shadows,
// cameras bound to the device, the default atomic pipeline (cull, clip,
// light, draw), pipelines, immediate mode, particle tanks, raw packets and
// free lists.
#include "platform/kit/kit_draw.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/display.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit_local.h"

u32 KitVram_RasterPsm(const KitRaster* r);
u32 KitVram_RowPitch(const KitRaster* r);

// One stage of a pipeline. priv is sized and zeroed when the node is made and is not resized
// afterwards, so the pointer from Kit_PipelineNodeGetPrivate holds for the node's life.
struct KitPipelineNode {
  std::string name;
  KitNodeBodyFn body;
  KitNodeInitFn init;
  std::vector<u8> priv;
};

// Owns its nodes; Kit_PipelineDestroy deletes them. Nodes run in the order of the vector, which is
// the order they were added. locked gates editing: nodes can be added while it is 1.
struct KitPipeline {
  std::vector<KitPipelineNode*> nodes;
  int locked;
  u32 pluginId;
  u32 pluginData;
};

// Per-particle arrays sized for max entries at creation; the array of a channel that was not asked
// for stays empty, so channels must be tested before indexing it. size holds two floats per
// particle and uv four (u0, v0, u1, v1). constColor and constSize stand in for the missing colour
// and size channels.
struct KitPTank {
  i32 max;
  i32 active;
  u32 channels;
  std::vector<KitV3> position;
  std::vector<u8> color;
  std::vector<f32> size;
  std::vector<f32> rotation;
  std::vector<f32> uv;
  u8 constColor[4];
  f32 constSize[2];
  KitTexture* texture;
};

namespace {

// ---------------------------------------------------------------------------
// Render states and shadows. The kit's record lives for the run.
// ---------------------------------------------------------------------------

struct States {
  // gs holds register images as the device will get them, value the numbers callers passed in.
  // Kit_RenderStateDefault updates both together; Kit_ConsoleStateSet changes gs alone.
  KitGsShadows gs;
  KitStateValue value[32];
  KitRenderStateFn fn;
  u32 dither;
  KitCamera* current;
  u8 noDepth;  // the current camera draws into video memory without a depth raster
  KitDrawStats stats;
  std::vector<std::pair<u32, const void*>> delivery;
  std::vector<u64> packet;  // raw GIF qwords pending
  // Immediate mode
  std::vector<KitIm3DVertex> im3d;
  // Camera-space positions, index for index with im3d, computed once by Kit_Im3DTransform so that
  // several primitives can share them.
  std::vector<KitV3> im3dCam;
  u32 im3dFlags;
};

// These images must agree with the values SetInitialStates stores, since no register is derived
// from them there. For example source blend 5 and destination blend 6 map through kBlendIndex to 2
// and 3, and kBlendTable[3][2] is the 0x44 in alpha1; alpha function 5 maps to 13, the low 0xD of
// test1.
KitGsShadows InitialShadows() {
  KitGsShadows g{};
  g.test1 = 0x5000D;
  g.alpha1 = 0x44;
  g.tex1_1 = 0x60;
  g.clamp1 = 0;
  g.zbuf1 = 0;
  g.frame1 = 0x0A0000;
  g.xyoffset1 = 0;
  g.primBits = 0x08;
  g.srcBlend = 2;
  g.destBlend = 3;
  return g;
}

// The render states' values when the engine first starts.
void SetInitialStates(States* p) {
  for (KitStateValue& v : p->value) v = 0;
  p->gs = InitialShadows();
  p->value[KIT_RS_TEXTURE_ADDRESS] = 1;
  p->value[KIT_RS_TEXTURE_ADDRESS_U] = 1;
  p->value[KIT_RS_TEXTURE_ADDRESS_V] = 1;
  p->value[KIT_RS_ZTEST] = 1;
  p->value[KIT_RS_SHADE_MODE] = 2;
  p->value[KIT_RS_ZWRITE] = 1;
  p->value[KIT_RS_TEXTURE_FILTER] = 2;
  p->value[KIT_RS_SRC_BLEND] = 5;
  p->value[KIT_RS_DEST_BLEND] = 6;
  p->value[KIT_RS_CULL_MODE] = 2;
  p->value[KIT_RS_ALPHA_FUNC] = 5;
}

// Built on first use and not deleted, so it can be reached from other files' static constructors
// and destructors whatever their order.
States& S() {
  static States* s = [] {
    States* p = new States{};
    SetInitialStates(p);
    return p;
  }();
  return *s;
}

// Maps a blend factor as callers number it to a row or column of kBlendTable; -1 marks a factor
// the table has no entry for.
const i32 kBlendIndex[12] = {-1, 0, 1, -1, -1, 2, 3, 4, 5, -1, -1, -1};
// ALPHA register by [destination][source]; -1 cannot be expressed.
const i32 kBlendTable[6][6] = {
    {0x8A, 0x0A, 0x88, 0x02, 0x98, 0x12}, {0x4A, 0x68, 0x48, -1, 0x58, -1}, {0x89, 0x09, -1, 0x01, -1, -1},
    {0x46, -1, 0x44, -1, -1, -1},         {0x99, 0x19, -1, -1, -1, 0x11},   {0x56, -1, -1, -1, 0x54, -1},
};
// Filter mode to the MMAG and MMIN bits (5 to 8) of TEX1. Mode 2 gives 0x60, linear for both.
const u32 kFilterTable[8] = {0, 0, 0x60, 0x80, 0x120, 0xC0, 0x160, 0};

// Plays the raw packet opened by Kit_PacketOpenRoom, if one is pending. Functions that change
// state or draw call this first, so the packet meets the registers as they stood when it was
// written. The swap empties the pending buffer before playing, so a flush reached from inside
// finds nothing; it also ends the life of the pointer the caller was writing through. A GIF qword
// is two u64, hence the division.
void FlushPacket() {
  States& s = S();
  if (s.packet.empty()) return;
  std::vector<u64> q;
  q.swap(s.packet);
  Gs_PlayGif(q.data(), static_cast<u32>(q.size() / 2));
}

}  // namespace

// Translates one render state into its register image, writes the register, and records the value
// at the end. Returning early skips that record, so a rejected cull mode or alpha function leaves
// both the old value and the old register in force.
int Kit_RenderStateDefault(int state, KitStateValue value) {
  States& s = S();
  KitGsShadows& g = s.gs;
  u32 v = static_cast<u32>(value);
  switch (state) {
    case KIT_RS_TEXTURE_RASTER: break;
    case KIT_RS_TEXTURE_ADDRESS:
      // The low two bits of CLAMP rule u and the next two v, 1 being clamp and 0 repeat; 5
      // therefore clamps both. The two single-axis states below change just their own pair of
      // bits.
      g.clamp1 = v == 3 ? 5 : 0;
      s.value[KIT_RS_TEXTURE_ADDRESS_U] = s.value[KIT_RS_TEXTURE_ADDRESS_V] = value;
      Gs_WriteRegister(GS_CLAMP_1, g.clamp1);
      break;
    case KIT_RS_TEXTURE_ADDRESS_U:
      g.clamp1 = v == 3 ? (g.clamp1 | 1) : (g.clamp1 & ~3ull);
      Gs_WriteRegister(GS_CLAMP_1, g.clamp1);
      break;
    case KIT_RS_TEXTURE_ADDRESS_V:
      g.clamp1 = v == 3 ? (g.clamp1 | 4) : (g.clamp1 & ~0xCull);
      Gs_WriteRegister(GS_CLAMP_1, g.clamp1);
      break;
    case KIT_RS_ZTEST:
      // The three bits are the test's enable and its method: 5 is enabled with greater-or-equal, 3
      // enabled with always-pass. Switching the test off is expressed as always-pass because the
      // device does not allow the enable bit to be clear. Greater wins since depth grows towards
      // the viewer (see ComputeZ).
      g.test1 = (g.test1 & ~(7ull << 16)) | (v ? 5ull : 3ull) << 16;
      Gs_WriteRegister(GS_TEST_1, Kit_GsDeviceTest(g.test1));
      break;
    case KIT_RS_SHADE_MODE:
      g.primBits = v == 1 ? (g.primBits & ~0x08u) : (g.primBits | 0x08u);
      break;
    case KIT_RS_ZWRITE:
      // Bit 32 of ZBUF masks depth writes, so the sense is inverted: it is set when writing is
      // off.
      g.zbuf1 = v ? (g.zbuf1 & ~(1ull << 32)) : (g.zbuf1 | 1ull << 32);
      Gs_WriteRegister(GS_ZBUF_1, Kit_GsDeviceZbuf(g.zbuf1));
      break;
    case KIT_RS_TEXTURE_FILTER:
      g.tex1_1 = (g.tex1_1 & ~(0xFull << 5)) | kFilterTable[v & 7];
      Gs_WriteRegister(GS_TEX1_1, g.tex1_1);
      break;
    case KIT_RS_SRC_BLEND:
    case KIT_RS_DEST_BLEND: {
      i32 index = v < 12 ? kBlendIndex[v] : -1;
      // A factor without a table index is ignored and still reported as success; neither the index
      // nor the recorded value changes.
      if (index < 0) return 1;
      if (state == KIT_RS_SRC_BLEND) g.srcBlend = static_cast<u8>(index);
      else g.destBlend = static_cast<u8>(index);
      s.value[state] = value;
      // The two factors arrive in separate calls, so the pair may be inexpressible in between. The
      // new half is kept and 0 returned while ALPHA holds its former equation; the other half is
      // then looked up against it. For example destination index 1 with source index 3 is -1 and
      // leaves alpha1 alone.
      i32 a = kBlendTable[g.destBlend][g.srcBlend];
      if (a < 0) return 0;
      g.alpha1 = static_cast<u64>(a);
      Gs_WriteRegister(GS_ALPHA_1, g.alpha1);
      return 1;
    }
    case KIT_RS_VERTEX_ALPHA:
      g.vertexAlpha = v != 0;
      // Blending in the primitive bits has two sources, so clearing vertex alpha must not drop the
      // bit while secondAlpha still asks for it.
      g.primBits = (g.vertexAlpha || g.secondAlpha) ? (g.primBits | 0x40u) : (g.primBits & ~0x40u);
      break;
    case KIT_RS_CULL_MODE:
      if (v < 1 || v > 3) return 0;
      break;
    case KIT_RS_ALPHA_FUNC: {
      // Indexed by alpha function 1 to 8; bit 0 enables the test and bits 1 to 3 are its method.
      // Function 5 gives 13, enabled with greater; function 8 gives 2, the test disabled because
      // it would pass everything.
      static const u32 kFunc[9] = {0, 1, 5, 9, 7, 13, 15, 11, 2};
      if (v == 0 || v > 8) return 0;
      g.test1 = (g.test1 & ~0xFull) | kFunc[v];
      // With the test enabled, the fail action is reset to "keep", so a failing pixel writes
      // neither colour nor depth, even if Kit_ConsoleStateSet had chosen another action.
      if (kFunc[v] & 1) g.test1 &= ~(3ull << 12);
      Gs_WriteRegister(GS_TEST_1, Kit_GsDeviceTest(g.test1));
      break;
    }
    case KIT_RS_ALPHA_REF: {
      // 0-255 onto the device's 0-128 scale; 255 gives 127.
      u32 aref = std::min(127u, static_cast<u32>(static_cast<f32>(std::min(v, 255u)) * 0.501961f));
      g.test1 = (g.test1 & ~(0xFFull << 4)) | static_cast<u64>(aref) << 4;
      Gs_WriteRegister(GS_TEST_1, Kit_GsDeviceTest(g.test1));
      break;
    }
    default: return 0;
  }
  s.value[state] = value;
  return 1;
}

// Goes through the installed state function, which may be a replacement. Flushing comes first so
// that a pending raw packet is not drawn under the new state.
int Kit_RenderStateSet(int state, KitStateValue value) {
  FlushPacket();
  return Kit_RenderStateGetFn()(state, value);
}
// States run from 1 to 31. The answer comes from the recorded values, not from the registers, so a
// replacement state function that does not pass a call on to Kit_RenderStateDefault leaves the old
// value readable here.
int Kit_RenderStateGet(int state, KitStateValue* value) {
  if (state < 1 || state >= 32 || !value) return 0;
  *value = S().value[state];
  return 1;
}
// Resets the recorded values and register images without writing registers; they reach the device
// at the next Kit_GsApplyShadows, which KitDraw_BeginCamera calls for a camera raster in video
// memory. Dither, the installed state function and the delivery table are left as they are.
void Kit_RenderStatesReset() {
  FlushPacket();
  SetInitialStates(&S());
}
KitRenderStateFn Kit_RenderStateGetFn() { return S().fn ? S().fn : Kit_RenderStateDefault; }
// The default is stored as null, so Kit_RenderStateGetFn has one test for both "not set" and "set
// back to the default".
void Kit_RenderStateSetFn(KitRenderStateFn fn) { S().fn = fn == Kit_RenderStateDefault ? nullptr : fn; }

int Kit_ConsoleStateSet(int state, u32 value) {
  States& s = S();
  FlushPacket();
  if (state == KIT_CONSOLE_DITHER) {
    s.dither = value;
    u64 dimx = 0x6071243571603524ull;
    // 0 turns dithering off and 1 uses the built-in matrix. Larger values carry the matrix
    // themselves, two bits for each of 16 cells, spread to the register's four-bit spacing: the
    // value 6 has cells 2 and 1 and becomes 0x12.
    if (value > 1) {
      dimx = 0;
      for (int i = 0; i < 16; ++i) dimx |= static_cast<u64>((value >> (2 * i)) & 3) << (4 * i);
    }
    Gs_WriteRegister(GS_DIMX, dimx);
    Gs_WriteRegister(GS_DTHE, value ? 1 : 0);
    return 1;
  }
  if (state == KIT_CONSOLE_ALPHA_TEST) {
    // Replaces enable, method, reference and fail action in one go (the low 14 bits of TEST) and
    // leaves the depth bits alone. The recorded alpha function and reference are not updated, so
    // Kit_RenderStateGet keeps giving the earlier ones.
    s.gs.test1 = (s.gs.test1 & ~0x3FFFull) | (value & 0x3FFF);
    Gs_WriteRegister(GS_TEST_1, Kit_GsDeviceTest(s.gs.test1));
    return 1;
  }
  return 0;
}

int Kit_ConsoleStateGet(int state, u32* value) {
  if (!value) return 0;
  if (state == KIT_CONSOLE_DITHER) *value = S().dither;
  else if (state == KIT_CONSOLE_ALPHA_TEST) *value = static_cast<u32>(S().gs.test1 & 0x3FFF);
  else return 0;
  return 1;
}

KitGsShadows* Kit_GetGsShadows() { return &S().gs; }

// A camera without a depth raster has no depth buffer of its own: ZBUF
// then points at no buffer of the camera, so testing or writing depth
// would read or overwrite another buffer's words.
u64 Kit_GsDeviceTest(u64 test1) { return S().noDepth ? (test1 & ~(7ull << 16)) | 3ull << 16 : test1; }
// Sets the write mask in what the device receives, leaving the image passed in unchanged.
u64 Kit_GsDeviceZbuf(u64 zbuf1) { return S().noDepth ? zbuf1 | 1ull << 32 : zbuf1; }

namespace {
u32 sVu1Code = KIT_VU1_CODE_ID;  // the code loaded; for the run
}  // namespace
u32 Kit_GetVu1CodeMarker() { return sVu1Code; }
void Kit_SetVu1CodeMarker(u32 id) { sVu1Code = id; }

// Sends all seven register images again, for use when the registers may no longer match them; a
// textured draw, for one, writes its own TEX1 and CLAMP past the images. The two depth registers
// go through the no-depth filters.
void Kit_GsApplyShadows() {
  const KitGsShadows& g = S().gs;
  Gs_WriteRegister(GS_TEST_1, Kit_GsDeviceTest(g.test1));
  Gs_WriteRegister(GS_ALPHA_1, g.alpha1);
  Gs_WriteRegister(GS_TEX1_1, g.tex1_1);
  Gs_WriteRegister(GS_CLAMP_1, g.clamp1);
  Gs_WriteRegister(GS_ZBUF_1, Kit_GsDeviceZbuf(g.zbuf1));
  Gs_WriteRegister(GS_FRAME_1, g.frame1);
  Gs_WriteRegister(GS_XYOFFSET_1, g.xyoffset1);
}

// ---------------------------------------------------------------------------
// Cameras
// ---------------------------------------------------------------------------

void Kit_CameraSetViewOffset(KitCamera* c, f32 x, f32 y) {
  c->viewOffset[0] = x;
  c->viewOffset[1] = y;
}
void Kit_CameraGetViewOffset(const KitCamera* c, f32* x, f32* y) {
  if (x) *x = c->viewOffset[0];
  if (y) *y = c->viewOffset[1];
}
void Kit_CameraSetProjection(KitCamera* c, int projection) {
  if (projection == KIT_PROJECTION_PERSPECTIVE || projection == KIT_PROJECTION_PARALLEL) c->projection = projection;
}
// A camera whose projection was not set holds 0 and counts as perspective.
int Kit_CameraGetProjection(const KitCamera* c) { return c->projection ? c->projection : KIT_PROJECTION_PERSPECTIVE; }
f32 Kit_CameraGetZScale(const KitCamera* c) { return c->zScale; }
f32 Kit_CameraGetZShift(const KitCamera* c) { return c->zShift; }
KitCamera* Kit_CameraGetCurrent() { return S().current; }

namespace {

// The largest 32-bit depth, kept in f64 because f32 cannot represent it exactly.
constexpr f64 kZMax = 4294967295.0;

// The raster that owns the memory: a sub-raster has its own x, y, width and height but takes
// address and pitch from its parent. Goes up one level; null stays null.
KitRaster* BaseOf(KitRaster* r) { return r && r->parent ? r->parent : r; }

// Alpha 255 in every pixel of an RGBA row.
void SetOpaque(u8* row, i32 n) {
  i32 x = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= n; x += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(row + 4 * static_cast<size_t>(x));
    _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), alpha));
  }
#endif
  for (; x < n; ++x) row[4 * static_cast<size_t>(x) + 3] = 0xFF;
}

// The pixel format a raster in video memory is drawn into as a camera
// raster, and so also the one it is sampled in as a texture: 16- and
// 24-bit colour as they are, anything else 32-bit.
u32 CameraRasterPsm(const KitRaster* base) {
  const u32 psm = KitVram_RasterPsm(base);
  return psm == GS_PSMCT16 || psm == GS_PSMCT24 ? psm : GS_PSMCT32;
}

// Solves depth = zShift + zScale / z so that the near plane gives kZMax and the far plane 0. With
// near 1 and far 101, zScale is 1.01 kZMax and zShift -0.01 kZMax: z = 1 gives kZMax, z = 101
// gives 0. A far plane not beyond the near one is moved to near + 1, which avoids a division by
// zero; MakeView applies the same rule.
void ComputeZ(KitCamera* c) {
  f64 n = c->nearClip, f = c->farClip;
  if (f <= n) f = n + 1;
  c->zScale = static_cast<f32>(kZMax * n * f / (f - n));
  c->zShift = static_cast<f32>(-kZMax * n / (f - n));
}

}  // namespace

// Called by Kit_CameraBeginUpdate: binds the camera's rasters to context 1.
void KitDraw_BeginCamera(KitCamera* c) {
  States& s = S();
  FlushPacket();
  // The camera becomes current and gets its depth scale even when its raster is not in video
  // memory; the early return below just leaves the registers untouched.
  s.current = c;
  s.noDepth = 0;
  ComputeZ(c);
  KitRaster* r = c->raster;
  KitRaster* base = BaseOf(r);
  if (!r || !base->vramFixed) return;
  KitGsShadows& g = s.gs;
  const u32 psm = CameraRasterPsm(base);
  // FRAME takes its address in pages and its width in units of 64 pixels. Both come from the base
  // raster; a sub-raster is placed by the offset and scissor below.
  g.frame1 = (base->vramAddress / GS_PAGE_WORDS) | static_cast<u64>(KitVram_RowPitch(base) / 64) << 16 |
             static_cast<u64>(psm) << 24;
  // Puts the raster's centre at 2048, 2048 in the device's primitive space, the point Project
  // builds around. A 640 x 448 raster at 0, 0 gets offsets 1728 and 1824, stored in sixteenths of
  // a pixel. Changing this means changing Project and Kit_Im2DRenderPrimitive too.
  i32 ox = 2048 - (r->x + r->width / 2), oy = 2048 - (r->y + r->height / 2);
  g.xyoffset1 = static_cast<u64>(ox * 16) | static_cast<u64>(oy * 16) << 32;
  // The write mask is a render state, not a property of the buffer, so it is carried over when
  // address and format are replaced.
  u64 zwrite = g.zbuf1 & (1ull << 32);
  KitRaster* z = BaseOf(c->zRaster);
  if (z && z->vramFixed) {
    u32 zpsm = KitVram_RasterPsm(z) & 0xF;
    g.zbuf1 = (z->vramAddress / GS_PAGE_WORDS) | static_cast<u64>(zpsm) << 24 | zwrite;
  } else {
    g.zbuf1 = 1ull << 32 | zwrite;
    s.noDepth = 1;
  }
  // Has to follow the choice of depth buffer, because the depth registers are filtered by noDepth
  // as it stands now.
  Kit_GsApplyShadows();
  // Scissor edges are inclusive, hence the -1. They confine drawing to the sub-raster, which
  // matters because Clip lets triangles reach far outside the view.
  Gs_WriteRegister(GS_SCISSOR_1, static_cast<u64>(r->x) | static_cast<u64>(r->x + r->width - 1) << 16 |
                                     static_cast<u64>(r->y) << 32 | static_cast<u64>(r->y + r->height - 1) << 48);
  Gs_WriteRegister(GS_PRMODECONT, 1);
  Gs_WriteRegister(GS_COLCLAMP, 1);
  // Textures without a full alpha channel are read with alpha 0x80, which is 1.0 on the device's
  // scale.
  Gs_WriteRegister(GS_TEXA, 0x80 | 0x80ull << 32);
  Gs_WriteRegister(GS_FBA_1, 0);
}

void KitDraw_EndCamera(KitCamera* c) {
  FlushPacket();
  // Ending a camera that is not the current one flushes but leaves the current camera bound.
  if (S().current == c) {
    S().current = nullptr;
    S().noDepth = 0;
  }
}

// Fills the camera's rasters in video memory. -> 1 when it had them.
int KitDraw_Clear(KitCamera* c, const u8 rgba[4], int flags) {
  FlushPacket();
  int done = 0;
  // Writes rows straight into video memory, past the scissor, masks and tests. Pitch is in pixels
  // and the address in words: with pitch 640 at 2 bytes, row 3 starts 3 * 640 * 2 / 4 = 960 words
  // in. A run that stays inside memory is filled at once; any other goes pixel by pixel with the
  // address wrapped, which relies on the memory size being a power of two.
  auto fill = [&](KitRaster* r, u32 value, int bytesPerPixel) {
    KitRaster* base = BaseOf(r);
    if (!r || !base->vramFixed) return;
    u32 pitch = KitVram_RowPitch(base);
    u32* vram = Gs_Vram();
    for (i32 y = 0; y < r->height; ++y) {
      u64 row = base->vramAddress + static_cast<u64>(r->y + y) * pitch * static_cast<u32>(bytesPerPixel) / 4;
      if (bytesPerPixel == 4) {
        const u64 first = row + static_cast<u64>(r->x);
        if (r->x >= 0 && first + static_cast<u64>(r->width) <= GS_VRAM_WORDS)
          std::fill_n(vram + first, r->width, value);
        else
          for (i32 x = 0; x < r->width; ++x) vram[(row + static_cast<u64>(r->x + x)) & (GS_VRAM_WORDS - 1)] = value;
      } else {
        u16* h = reinterpret_cast<u16*>(vram);
        const u64 first = row * 2 + static_cast<u64>(r->x);
        if (r->x >= 0 && first + static_cast<u64>(r->width) <= GS_VRAM_WORDS * 2)
          std::fill_n(h + first, r->width, static_cast<u16>(value));
        else
          for (i32 x = 0; x < r->width; ++x)
            h[(row * 2 + static_cast<u64>(r->x + x)) & (GS_VRAM_WORDS * 2 - 1)] = static_cast<u16>(value);
      }
    }
    done = 1;
  };
  u32 colour = static_cast<u32>(rgba[0]) | static_cast<u32>(rgba[1]) << 8 | static_cast<u32>(rgba[2]) << 16 |
               static_cast<u32>(rgba[3]) << 24;
  KitRaster* fb = BaseOf(c->raster);
  if ((flags & 1) && fb) {
    int bpp = fb->depth == 16 ? 2 : 4;
    // Packs to 5 bits per colour and one alpha bit, which is the top bit of the 8-bit alpha, so
    // alpha 128 and up sets it. 255, 128, 0, 255 becomes 31, 16, 0, 1, or 0x821F.
    if (bpp == 2)
      colour = ((colour >> 3) & 0x1F) | ((colour >> 11) & 0x1F) << 5 | ((colour >> 19) & 0x1F) << 10 | ((colour >> 31) & 1) << 15;
    fill(c->raster, colour, bpp);
  }
  KitRaster* zb = BaseOf(c->zRaster);
  // 0 is the farthest depth in this scheme, so anything drawn afterwards passes the
  // greater-or-equal test.
  if ((flags & 2) && zb) fill(c->zRaster, 0, zb->depth == 16 ? 2 : 4);
  return done;
}

int KitDraw_Show(KitCamera* c) {
  // Plays what is still pending, so that it appears in the frame about to be copied out.
  FlushPacket();
  KitRaster* r = c->raster;
  KitRaster* base = BaseOf(r);
  if (!r || !base->vramFixed) return 0;
  // A display-sized frame is written straight into the display's picture;
  // any other size through a buffer kept between frames.
  const bool inPlace = r->width == DISPLAY_WIDTH && r->height == DISPLAY_HEIGHT;
  static std::vector<u8> rgba;
  static std::vector<u32> line;
  u8* out = nullptr;
  if (inPlace) {
    out = Display_PictureToFill();
  } else {
    rgba.resize(static_cast<size_t>(r->width) * static_cast<size_t>(r->height) * 4);
    out = rgba.data();
  }
  line.resize(static_cast<size_t>(r->width));
  const size_t rowBytes = static_cast<size_t>(r->width) * 4;
  u32 pitch = KitVram_RowPitch(base);
  u32 psm = KitVram_RasterPsm(base);
  for (i32 y = 0; y < r->height; ++y) {
    u8* o = out + static_cast<size_t>(y) * rowBytes;
    if (psm != GS_PSMCT16 && std::endian::native == std::endian::little) {
      // A 32-bit pixel is already R, G, B in its low bytes: the row read
      // into place (the picture's rows are word-aligned), made opaque.
      Gs_ReadRow(base->vramAddress / GS_BLOCK_WORDS, pitch / 64, psm, r->x, r->y + y, r->width,
                 reinterpret_cast<u32*>(o));
      SetOpaque(o, r->width);
      continue;
    }
    // Pixel by pixel for 16-bit frames and for hosts that are not little-endian. Five-bit channels
    // are shifted up by 3, so full intensity 31 comes out as 248.
    Gs_ReadRow(base->vramAddress / GS_BLOCK_WORDS, pitch / 64, psm, r->x, r->y + y, r->width, line.data());
    for (i32 x = 0; x < r->width; ++x, o += 4) {
      u32 v = line[static_cast<size_t>(x)];
      if (psm == GS_PSMCT16) {
        o[0] = static_cast<u8>((v & 31) << 3);
        o[1] = static_cast<u8>(((v >> 5) & 31) << 3);
        o[2] = static_cast<u8>(((v >> 10) & 31) << 3);
      } else {
        o[0] = static_cast<u8>(v);
        o[1] = static_cast<u8>(v >> 8);
        o[2] = static_cast<u8>(v >> 16);
      }
      o[3] = 255;
    }
  }
  if (inPlace) Display_PresentFilled();
  else Display_Present(rgba.data(), r->width, r->height);
  return 1;
}

// ---------------------------------------------------------------------------
// Geometry through the camera
// ---------------------------------------------------------------------------

namespace {

// A vertex in camera space with its colour (0-1) and texture coordinates.
struct CV {
  f32 x, y, z;
  f32 c[4];
  f32 u, v;
};

// What one draw needs of the camera, gathered by MakeView: its matrix, half-extents of the view
// (wx, wy), view offset and clip planes. gx and gy widen the side planes to the guard band.
struct View {
  KitCamera* cam;
  KitMatrix ltm;  // camera frame
  f32 w, h;
  f32 wx, wy, ox, oy;
  int persp;
  f64 n, f;
  f32 gx, gy;
  f64 zscale, zshift;
};

struct Material {
  int textured;
  u64 tex0, tex1, clamp, miptbp1, miptbp2;
  f32 sScale, tScale;
  int blend;
};

// Fails without a camera whose raster lies in video memory. The depth scale is the one
// KitDraw_BeginCamera computed, so a perspective camera must have been begun first. View window
// sizes that are not positive become 1, as they are divided by later.
bool MakeView(KitCamera* c, View* v) {
  if (!c || !c->raster) return false;
  KitRaster* base = BaseOf(c->raster);
  if (!base->vramFixed) return false;
  v->cam = c;
  if (c->frame) v->ltm = *Kit_FrameGetLTM(c->frame);
  else Kit_MatrixIdentity(&v->ltm);
  v->w = static_cast<f32>(c->raster->width);
  v->h = static_cast<f32>(c->raster->height);
  v->wx = c->viewWindow[0] > 0 ? c->viewWindow[0] : 1;
  v->wy = c->viewWindow[1] > 0 ? c->viewWindow[1] : 1;
  v->ox = c->viewOffset[0];
  v->oy = c->viewOffset[1];
  v->persp = Kit_CameraGetProjection(c) == KIT_PROJECTION_PERSPECTIVE;
  v->n = c->nearClip;
  v->f = c->farClip > c->nearClip ? c->farClip : c->nearClip + 1;
  // The primitive space reaches 2048 pixels from its centre; 2040 leaves a margin of 8. For a
  // 640-wide raster gx is 6.375, so triangles are cut on the sides only beyond 6.375 times the
  // view's half-width and the scissor trims the rest.
  v->gx = 2040.0f / (v->w / 2);
  v->gy = 2040.0f / (v->h / 2);
  v->zscale = c->zScale;
  v->zshift = c->zShift;
  return true;
}

// Takes dot products with the camera's axes in place of a matrix inverse, which is exact when
// those axes are unit length and perpendicular.
KitV3 ToCamera(const View& v, KitV3 p) {
  KitV3 d = {p.x - v.ltm.pos.x, p.y - v.ltm.pos.y, p.z - v.ltm.pos.z};
  return {d.x * v.ltm.right.x + d.y * v.ltm.right.y + d.z * v.ltm.right.z,
          d.x * v.ltm.up.x + d.y * v.ltm.up.y + d.z * v.ltm.up.z, d.x * v.ltm.at.x + d.y * v.ltm.at.y + d.z * v.ltm.at.z};
}

// Signed distances to the clip planes: near, guard left, right, top, bottom.
f32 PlaneDist(const View& v, const CV& p, int plane) {
  // Side planes are tested before the division by depth: multiplying the limit by z keeps the
  // distance linear in camera space, so Lerp finds the exact crossing. Without perspective the
  // limits do not depend on z.
  f32 zz = v.persp ? p.z : 1.0f;
  switch (plane) {
    case 0: return static_cast<f32>(p.z - v.n);
    case 1: return v.gx * v.wx * zz - (p.x - v.ox * zz);
    case 2: return v.gx * v.wx * zz + (p.x - v.ox * zz);
    case 3: return v.gy * v.wy * zz - (p.y - v.oy * zz);
    default: return v.gy * v.wy * zz + (p.y - v.oy * zz);
  }
}

CV Lerp(const CV& a, const CV& b, f32 t) {
  CV o;
  o.x = a.x + (b.x - a.x) * t;
  o.y = a.y + (b.y - a.y) * t;
  o.z = a.z + (b.z - a.z) * t;
  for (int i = 0; i < 4; ++i) o.c[i] = a.c[i] + (b.c[i] - a.c[i]) * t;
  o.u = a.u + (b.u - a.u) * t;
  o.v = a.v + (b.v - a.v) * t;
  return o;
}

// Clips a triangle; -> vertex count of the polygon (0 when gone).
int Clip(const View& v, const CV in[3], CV* out, bool* clipped) {
  CV a[16], b[16];
  int n = 3;
  for (int i = 0; i < 3; ++i) a[i] = in[i];
  *clipped = false;
  for (int plane = 0; plane < 5 && n > 0; ++plane) {
    bool any = false;
    for (int i = 0; i < n; ++i)
      if (PlaneDist(v, a[i], plane) < 0) any = true;
    if (!any) continue;
    *clipped = true;
    int m = 0;
    for (int i = 0; i < n && m < 14; ++i) {
      const CV& p = a[i];
      const CV& q = a[(i + 1) % n];
      f32 dp = PlaneDist(v, p, plane), dq = PlaneDist(v, q, plane);
      if (dp >= 0) b[m++] = p;
      // The signs differ here, so the divisor cannot be zero. Distances 3 and -1 give t = 0.75.
      // Colours and texture coordinates are cut in camera space with the position, which keeps
      // them right under perspective.
      if ((dp >= 0) != (dq >= 0)) b[m++] = Lerp(p, q, dp / (dp - dq));
    }
    n = m;
    for (int i = 0; i < n; ++i) a[i] = b[i];
  }
  for (int i = 0; i < n; ++i) out[i] = a[i];
  return n;
}

struct ScreenV {
  i32 x, y;
  u32 z;
  u32 rgba;
  f32 s, t, q;
};

// Camera space to device units. Perspective needs z above 0, which clipping at a positive near
// plane ensures.
ScreenV Project(const View& v, const CV& p, const Material& m) {
  ScreenV o;
  f64 q = v.persp ? 1.0 / p.z : 1.0;
  f64 nx = v.persp ? (p.x * q - v.ox) / v.wx : (p.x - v.ox) / v.wx;
  f64 ny = v.persp ? (p.y * q - v.oy) / v.wy : (p.y - v.oy) / v.wy;
  // Both axes are flipped: camera x grows towards the left of the screen and camera y upwards.
  // With a width of 640, nx = 0.5 lands at 2048 - 160 = 1888, stored as 30208 sixteenths.
  f64 sx = 2048.0 - nx * (v.w / 2), sy = 2048.0 - ny * (v.h / 2);
  o.x = static_cast<i32>(std::lround(sx * 16));
  o.y = static_cast<i32>(std::lround(sy * 16));
  o.x = std::clamp(o.x, 0, 0xFFFF);
  o.y = std::clamp(o.y, 0, 0xFFFF);
  f64 z = v.persp ? v.zshift + v.zscale * q : kZMax * (v.f - p.z) / (v.f - v.n);
  // Clamped while still f64, because converting an out-of-range value to u32 is undefined. Points
  // beyond the far plane end up at 0.
  o.z = static_cast<u32>(std::clamp(z, 0.0, kZMax));
  // When a texture is multiplied in, 128 stands for 1.0; without one the colour is written as it
  // is and needs the full 255. Alpha uses 128 for 1.0 in both cases.
  f32 scale = m.textured ? 128.0f : 255.0f;
  u32 rgba = 0;
  for (int i = 0; i < 3; ++i)
    rgba |= static_cast<u32>(std::lround(std::clamp(p.c[i], 0.0f, 1.0f) * scale)) << (8 * i);
  rgba |= static_cast<u32>(std::lround(std::clamp(p.c[3], 0.0f, 1.0f) * 128.0f)) << 24;
  o.rgba = rgba;
  o.q = static_cast<f32>(q);
  // Texture coordinates go out multiplied by q; the device divides by the interpolated q per pixel
  // to undo perspective.
  o.s = static_cast<f32>(p.u * m.sScale * q);
  o.t = static_cast<f32>(p.v * m.tScale * q);
  return o;
}

// Must come before the primitives that use the material. The texture registers are written past
// the shadow images, so these stay what the render states asked for; untextured materials leave
// them alone because their primitives do not sample.
void EmitState(const Material& m) {
  const KitGsShadows& g = S().gs;
  if (m.textured) {
    Gs_WriteRegister(GS_TEX0_1, m.tex0);
    Gs_WriteRegister(GS_TEX1_1, m.tex1);
    Gs_WriteRegister(GS_CLAMP_1, m.clamp);
    Gs_WriteRegister(GS_MIPTBP1_1, m.miptbp1);
    Gs_WriteRegister(GS_MIPTBP2_1, m.miptbp2);
  }
  Gs_WriteRegister(GS_TEST_1, Kit_GsDeviceTest(g.test1));
  Gs_WriteRegister(GS_ALPHA_1, g.alpha1);
  Gs_WriteRegister(GS_ZBUF_1, Kit_GsDeviceZbuf(g.zbuf1));
}

// Sends n vertices of one primitive type of the device (5 a fan, 1 a line
// list) through a PACKED packet.
void EmitPrimitive(u32 type, const ScreenV* p, int n, const Material& m) {
  u32 prim = type | (S().gs.primBits & 0x08) | (m.textured ? 0x10 : 0) | (m.blend ? 0x40 : 0);
  // One buffer for every packet: drawing allocates nothing once it has grown.
  static std::vector<u64> q;
  q.clear();
  u32 nreg = m.textured ? 3 : 2;
  q.push_back(GifTag(static_cast<u32>(n), 1, 1, prim, GIF_PACKED, nreg));
  // Registers per vertex, read from the lowest nibble: ST (2), RGBAQ (1), XYZ2 (5). In PACKED mode
  // q travels with ST and is latched for the colour write, so ST has to precede RGBAQ, and XYZ2
  // comes last because it is what sends the vertex off. A textured triangle is 1 + 3 * 3 = 10
  // qwords.
  q.push_back(m.textured ? 0x512 : 0x51);
  for (int i = 0; i < n; ++i) {
    if (m.textured) {
      u32 s, t, qq;
      std::memcpy(&s, &p[i].s, 4);
      std::memcpy(&t, &p[i].t, 4);
      std::memcpy(&qq, &p[i].q, 4);
      q.push_back(s | static_cast<u64>(t) << 32);
      q.push_back(qq);
    }
    u32 c = p[i].rgba;
    q.push_back((c & 255) | static_cast<u64>((c >> 8) & 255) << 32);
    q.push_back(((c >> 16) & 255) | static_cast<u64>(c >> 24) << 32);
    q.push_back(static_cast<u64>(p[i].x) | static_cast<u64>(p[i].y) << 32);
    q.push_back(p[i].z);
  }
  Gs_PlayGif(q.data(), static_cast<u32>(q.size() / 2));
}

// Sends a convex polygon as a fan.
void EmitPolygon(const ScreenV* p, int n, const Material& m) { EmitPrimitive(5, p, n, m); }

// Culls by the render state and draws one camera-space triangle.
void DrawTriangle(const View& v, const CV tri[3], const Material& m, int cullMode) {
  States& s = S();
  // Rejects a triangle wholly beyond the far plane; one that straddles it is drawn whole, with its
  // far depths clamped. Parallel cameras skip this test.
  if (v.persp && tri[0].z > v.f && tri[1].z > v.f && tri[2].z > v.f) return;
  CV poly[16];
  bool clipped;
  int n = Clip(v, tri, poly, &clipped);
  if (clipped) ++s.stats.trianglesClipped;
  if (n < 3) return;
  ScreenV sv[16];
  for (int i = 0; i < n; ++i) sv[i] = Project(v, poly[i], m);
  // Front faces run clockwise as seen (negative area with y down).
  i64 area = 0;
  for (int i = 0; i < n; ++i) {
    const ScreenV& a = sv[i];
    const ScreenV& b = sv[(i + 1) % n];
    area += static_cast<i64>(a.x) * b.y - static_cast<i64>(b.x) * a.y;
  }
  if (area == 0) return;
  if (cullMode == 2 && area > 0) return;
  if (cullMode == 3 && area < 0) return;
  ++s.stats.trianglesSent;
  EmitPolygon(sv, n, m);
}

// Builds the registers for a texture, or an untextured material when there is no raster or it
// cannot be made resident. Blending is on if the render state asks for it or a modulating material
// colour is not opaque.
Material MaterialFor(KitTexture* texture, const u8* colour, bool modulate) {
  Material m{};
  const KitGsShadows& g = S().gs;
  m.blend = (g.primBits & 0x40) != 0 || (modulate && colour && colour[3] < 255);
  KitRaster* r = texture ? Kit_TextureGetRaster(texture) : nullptr;
  if (!r || !Kit_TexCacheMakeResident(r, 1)) return m;
  r = BaseOf(r);
  const KitRasterConsole& k = r->console;
  m.textured = 1;
  // Keeps the cached TEX0 but forces the texture function to modulate and takes alpha from the
  // texture as well.
  m.tex0 = (k.tex0 & ~(3ull << 35)) | 1ull << 34;
  if (r->vramFixed) {
    // A camera raster drawn into: sampled where it lies, in the format it
    // is drawn in.
    m.tex0 = static_cast<u64>(r->vramAddress / GS_BLOCK_WORDS) | static_cast<u64>(KitVram_RowPitch(r) / 64) << 14 |
             static_cast<u64>(CameraRasterPsm(r)) << 20 | (k.tex0 & (0xFFull << 26)) | 1ull << 34;
  }
  u32 fa = Kit_TextureGetFilterAddressing(texture);
  u32 filter = fa & 0xFF;
  m.tex1 = kFilterTable[filter & 7] | (k.tex1Word & 0x1C) | static_cast<u64>(k.k & 0xFFF) << 32;
  // A texture without a filter of its own follows the render state, and the same goes for
  // addressing below when neither axis is set.
  if (!filter) m.tex1 = g.tex1_1;
  u32 au = (fa >> 8) & 15, av = (fa >> 12) & 15;
  m.clamp = (au == KIT_ADDRESS_CLAMP ? 1 : 0) | (av == KIT_ADDRESS_CLAMP ? 4 : 0);
  if (!au && !av) m.clamp = g.clamp1;
  u32 base = static_cast<u32>(m.tex0 & 0x3FFF);
  // The cached mip addresses are relative to the texture, so its base is added to each. A register
  // holds three levels of 20 bits, 14 of address and 6 of width; a level with both at zero is
  // absent and stays zero. Base 0x2000 and field 0x40 give 0x2040, wrapped to 14 bits.
  auto rebase = [&](u64 mip) {
    u64 out = mip;
    for (int i = 0; i < 3; ++i) {
      u64 field = (mip >> (20 * i)) & 0x3FFF;
      if (!field && !((mip >> (20 * i + 14)) & 0x3F)) continue;
      out = (out & ~(0x3FFFull << (20 * i))) | (((field + base) & 0x3FFF) << (20 * i));
    }
    return out;
  };
  m.miptbp1 = rebase(k.miptbp1);
  m.miptbp2 = rebase(k.miptbp2);
  u32 tw = static_cast<u32>((k.tex0 >> 26) & 15), th = static_cast<u32>((k.tex0 >> 30) & 15);
  // The device measures coordinates against a power-of-two size. A raster 100 wide in a 128
  // texture gets 0.78125, so u = 1 falls on its true right edge.
  m.sScale = static_cast<f32>(r->width) / static_cast<f32>(1 << tw);
  m.tScale = static_cast<f32>(r->height) / static_cast<f32>(1 << th);
  return m;
}

int CullMode() { return static_cast<int>(S().value[KIT_RS_CULL_MODE]); }

// Turns a direction by the matrix without its translation. The result keeps the matrix's scale, so
// the caller normalises it.
KitV3 Rotate(const KitMatrix& m, KitV3 n) {
  return {n.x * m.right.x + n.y * m.up.x + n.z * m.at.x, n.x * m.right.y + n.y * m.up.y + n.z * m.at.y,
          n.x * m.right.z + n.y * m.up.z + n.z * m.at.z};
}

// Draws the active particles as quads facing the camera. Positions go through the atomic's matrix,
// but sizes are used as given and do not follow its scale.
void DrawTank(KitAtomic* atomic, const View& v) {
  KitPTank* t = atomic->ptank;
  KitMatrix ltm;
  if (atomic->frame) ltm = *Kit_FrameGetLTM(atomic->frame);
  else Kit_MatrixIdentity(&ltm);
  Material m = MaterialFor(t->texture, nullptr, false);
  // Colours that vary per particle turn blending on without looking at the individual alphas.
  if ((t->channels & KIT_PTANK_COLOR) || t->constColor[3] < 255) m.blend = m.blend || true;
  EmitState(m);
  // Negated because camera x runs to the left of the screen; with this the quad's first corner,
  // and so u0, v0, is its top left.
  KitV3 right = {-v.ltm.right.x, -v.ltm.right.y, -v.ltm.right.z}, up = v.ltm.up;
  for (i32 i = 0; i < t->active && i < t->max; ++i) {
    size_t k = static_cast<size_t>(i);
    KitV3 c = Kit_MatrixTransformPoint(&ltm, t->position[k]);
    f32 hw = (t->channels & KIT_PTANK_SIZE ? t->size[2 * k] : t->constSize[0]) * 0.5f;
    f32 hh = (t->channels & KIT_PTANK_SIZE ? t->size[2 * k + 1] : t->constSize[1]) * 0.5f;
    // Rotation is in degrees, and positive angles turn the quad counter-clockwise as seen: at 90
    // the quad's right edge points up.
    f32 ang = t->channels & KIT_PTANK_ROTATION ? t->rotation[k] * 3.14159265f / 180.0f : 0.0f;
    f32 cs = std::cos(ang), sn = std::sin(ang);
    KitV3 ax = {cs * right.x + sn * up.x, cs * right.y + sn * up.y, cs * right.z + sn * up.z};
    KitV3 ay = {-sn * right.x + cs * up.x, -sn * right.y + cs * up.y, -sn * right.z + cs * up.z};
    const u8* col = t->channels & KIT_PTANK_COLOR ? &t->color[4 * k] : t->constColor;
    f32 u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (t->channels & KIT_PTANK_UV2) {
      u0 = t->uv[4 * k];
      v0 = t->uv[4 * k + 1];
      u1 = t->uv[4 * k + 2];
      v1 = t->uv[4 * k + 3];
    }
    const f32 sx[4] = {-1, 1, 1, -1}, sy[4] = {1, 1, -1, -1};
    const f32 us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    CV q[4];
    for (int j = 0; j < 4; ++j) {
      KitV3 p = {c.x + ax.x * hw * sx[j] + ay.x * hh * sy[j], c.y + ax.y * hw * sx[j] + ay.y * hh * sy[j],
                 c.z + ax.z * hw * sx[j] + ay.z * hh * sy[j]};
      KitV3 cp = ToCamera(v, p);
      q[j] = CV{cp.x, cp.y, cp.z, {col[0] / 255.0f, col[1] / 255.0f, col[2] / 255.0f, col[3] / 255.0f}, us[j], vs[j]};
    }
    CV t0[3] = {q[0], q[1], q[2]}, t1[3] = {q[0], q[2], q[3]};
    // Two triangles sharing the diagonal from corner 0 to 2, drawn with culling off.
    DrawTriangle(v, t0, m, 1);
    DrawTriangle(v, t1, m, 1);
  }
}

}  // namespace

// The body of the default pipeline node. Returns 0 only without an atomic or a usable camera;
// empty or culled geometry returns 1, so that later nodes still run.
int Kit_AtomicDrawDefault(KitAtomic* atomic, KitCamera* camera) {
  States& s = S();
  View v;
  if (!atomic || !MakeView(camera, &v)) return 0;
  if (atomic->ptank) {
    DrawTank(atomic, v);
    ++s.stats.atomicsDrawn;
    return 1;
  }
  KitGeometry* g = atomic->geometry;
  if (!g || g->numTriangles == 0) return 1;
  KitMatrix ltm;
  if (atomic->frame) ltm = *Kit_FrameGetLTM(atomic->frame);
  else Kit_MatrixIdentity(&ltm);
  // Sphere cull with the frame's largest scale.
  auto len = [](KitV3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
  // The bounding sphere must cover the geometry under uneven scale, so the longest axis is used:
  // lengths 1, 2 and 3 turn radius 2 into 6.
  f32 scale = std::max({len(ltm.right), len(ltm.up), len(ltm.at)});
  KitV3 centre = Kit_MatrixTransformPoint(&ltm, KitV3{g->bound[0], g->bound[1], g->bound[2]});
  if (Kit_CameraFrustumTestSphere(camera, centre, g->bound[3] * scale) == 0) {
    ++s.stats.atomicsCulled;
    return 1;
  }
  ++s.stats.atomicsDrawn;
  // Lights of the world.
  KitWorld* world = atomic->clump && atomic->clump->world ? atomic->clump->world : camera->world;
  // Ambient lights are summed. Any other type that has a frame is treated as directional along the
  // frame's at axis, without regard to its position; a zero axis is skipped as it cannot be
  // normalised.
  f32 ambient[3] = {0, 0, 0};
  std::vector<std::pair<KitV3, const f32*>> dirs;
  if (world)
    for (KitLight* l : world->lights) {
      if (l->type == KIT_LIGHT_AMBIENT) {
        for (int i = 0; i < 3; ++i) ambient[i] += l->color[i];
      } else if (l->frame) {
        KitV3 at = Kit_FrameGetLTM(l->frame)->at;
        f32 n = len(at);
        if (n > 0) dirs.push_back({KitV3{at.x / n, at.y / n, at.z / n}, l->color});
      }
    }
  bool lit = (g->flags & KIT_GEOMETRY_LIT) && !g->normals.empty();
  bool prelit = (g->flags & KIT_GEOMETRY_PRELIT) && !g->colors.empty();
  bool modulate = (g->flags & KIT_GEOMETRY_MODULATE) != 0;
  size_t nv = static_cast<size_t>(g->numVertices);
  std::vector<CV> cv(nv);
  for (size_t i = 0; i < nv; ++i) {
    KitV3 cp = ToCamera(v, Kit_MatrixTransformPoint(&ltm, g->positions[i]));
    cv[i].x = cp.x;
    cv[i].y = cp.y;
    cv[i].z = cp.z;
    cv[i].u = g->numTexCoordSets > 0 ? g->texCoords[2 * i] : 0;
    cv[i].v = g->numTexCoordSets > 0 ? g->texCoords[2 * i + 1] : 0;
  }
  // Colours per material (lighting uses the material's surface factors).
  int nm = static_cast<int>(g->materials.size());
  std::vector<std::vector<KitTriangle>> byMaterial(static_cast<size_t>(std::max(nm, 1)));
  // Groups triangles so that state is sent once per material; drawing order thus goes by material
  // first. An index out of range falls to material 0, and geometry without materials uses one
  // group with default factors.
  for (const KitTriangle& t : g->triangles) byMaterial[t.material < byMaterial.size() ? t.material : 0].push_back(t);
  for (size_t mi = 0; mi < byMaterial.size(); ++mi) {
    if (byMaterial[mi].empty()) continue;
    KitMaterial* mat = nm ? g->materials[mi] : nullptr;
    const u8* mc = mat ? mat->color : nullptr;
    f32 ka = mat ? mat->ambient : 1, kd = mat ? mat->diffuse : 1;
    Material m = MaterialFor(mat ? mat->texture : nullptr, mc, modulate);
    // Positions are transformed once above and copied here, because the colours depend on the
    // material's factors.
    std::vector<CV> col = cv;
    for (size_t i = 0; i < nv; ++i) {
      f32 c[4] = {1, 1, 1, 1};
      if (prelit) {
        for (int k = 0; k < 4; ++k) c[k] = g->colors[4 * i + static_cast<size_t>(k)] / 255.0f;
      }
      if (lit) {
        KitV3 n = Rotate(ltm, g->normals[i]);
        f32 nl = len(n);
        if (nl > 0) n = {n.x / nl, n.y / nl, n.z / nl};
        f32 acc[3];
        for (int k = 0; k < 3; ++k) acc[k] = ambient[k] * ka;
        for (const auto& d : dirs) {
          // The direction is the way the light travels, so a surface is lit when its normal points
          // against it.
          f32 dot = -(n.x * d.first.x + n.y * d.first.y + n.z * d.first.z);
          if (dot > 0)
            for (int k = 0; k < 3; ++k) acc[k] += d.second[k] * kd * dot;
        }
        for (int k = 0; k < 3; ++k) c[k] = prelit ? c[k] + acc[k] : acc[k];
        if (!prelit) c[3] = 1;
      }
      // Light is capped at 1 before the material colour is applied, so excess light cannot
      // brighten a dark material. A sum of 1.3 with a material value of 128 gives 1 * 128 / 255,
      // about 0.502.
      if (modulate && mc)
        for (int k = 0; k < 4; ++k) c[k] = std::min(c[k], 1.0f) * (mc[k] / 255.0f);
      for (int k = 0; k < 4; ++k) col[i].c[k] = std::min(c[k], 1.0f);
    }
    EmitState(m);
    int cull = CullMode();
    for (const KitTriangle& t : byMaterial[mi]) {
      // Indices come with the geometry data; a triangle naming a vertex that does not exist is
      // skipped.
      if (t.v[0] >= nv || t.v[1] >= nv || t.v[2] >= nv) continue;
      CV tri[3] = {col[t.v[0]], col[t.v[1]], col[t.v[2]]};
      DrawTriangle(v, tri, m, cull);
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Pipelines
// ---------------------------------------------------------------------------

namespace {

int DefaultBody(KitPipelineNode*, const KitNodeParams* p) { return Kit_AtomicDrawDefault(p->atomic, p->camera); }

}  // namespace

KitPipeline* Kit_PipelineCreate() { return new KitPipeline{}; }
void Kit_PipelineDestroy(KitPipeline* p) {
  // The default pipeline is shared and stays. Atomics still pointing at a destroyed pipeline are
  // not updated, so detach them first.
  if (!p || p == Kit_PipelineGetDefault()) return;
  for (KitPipelineNode* n : p->nodes) delete n;
  delete p;
}
int Kit_PipelineLock(KitPipeline* p) {
  if (!p || p->locked) return 0;
  p->locked = 1;
  return 1;
}
// Needs the pipeline locked: the order is Kit_PipelineLock, any number of nodes, then
// Kit_PipelineUnlock. The private area is zeroed and limited to 1 MiB.
KitPipelineNode* Kit_PipelineAddNode(KitPipeline* p, const char* name, KitNodeBodyFn body, KitNodeInitFn init,
                                     u32 privateSize) {
  if (!p || !p->locked || !body || privateSize > (1u << 20)) return nullptr;
  KitPipelineNode* n = new KitPipelineNode{name ? name : "", body, init, std::vector<u8>(privateSize, 0)};
  p->nodes.push_back(n);
  return n;
}
int Kit_PipelineUnlock(KitPipeline* p) {
  if (!p || !p->locked) return 0;
  // Unlocked before the nodes are initialised, so it stays unlocked if one fails, and the nodes
  // after the failing one are not initialised. Unlocking again after another lock runs init on the
  // earlier nodes a second time.
  p->locked = 0;
  for (KitPipelineNode* n : p->nodes)
    if (n->init && !n->init(n)) return 0;
  return 1;
}
void Kit_PipelineSetPluginId(KitPipeline* p, u32 id, u32 data) {
  p->pluginId = id;
  p->pluginData = data;
}
u32 Kit_PipelineGetPluginId(const KitPipeline* p) { return p ? p->pluginId : 0; }
u32 Kit_PipelineGetPluginData(const KitPipeline* p) { return p ? p->pluginData : 0; }
int Kit_PipelineCountNodes(const KitPipeline* p) { return p ? static_cast<int>(p->nodes.size()) : 0; }
void* Kit_PipelineNodeGetPrivate(KitPipelineNode* n) { return n && !n->priv.empty() ? n->priv.data() : nullptr; }
const char* Kit_PipelineNodeGetName(const KitPipelineNode* n) { return n ? n->name.c_str() : ""; }

KitPipeline* Kit_PipelineGetDefault() {
  static KitPipeline* p = [] {
    KitPipeline* d = new KitPipeline{};
    d->nodes.push_back(new KitPipelineNode{"nodeDefaultAtomic", DefaultBody, nullptr, {}});
    return d;
  }();
  return p;
}

void Kit_AtomicSetPipeline(KitAtomic* a, KitPipeline* p) { a->pipeline = p; }
KitPipeline* Kit_AtomicGetPipeline(const KitAtomic* a) { return a->pipeline; }

// Runs the nodes in order under the current camera; a body returning 0 stops the rest. Without a
// camera between begin and end nothing is drawn.
int Kit_AtomicRender(KitAtomic* a) {
  KitCamera* c = S().current;
  if (!a || !c) return 0;
  FlushPacket();
  // Drawing through the kit counts as loading its own code, so a marker set by someone else
  // through Kit_SetVu1CodeMarker is replaced.
  sVu1Code = KIT_VU1_CODE_ID;
  KitPipeline* p = a->pipeline ? a->pipeline : Kit_PipelineGetDefault();
  KitNodeParams params{a, c};
  for (KitPipelineNode* n : p->nodes)
    if (!n->body(n, &params)) return 0;
  return 1;
}

void Kit_ClumpRender(KitClump* clump) {
  if (!clump) return;
  ++S().stats.clumpRenders;
  // Walks a copy, so a node body may add or remove atomics of this clump. The copy does not keep
  // them alive: an atomic still to come must not be destroyed meanwhile.
  std::vector<KitAtomic*> atomics = clump->atomics;
  for (KitAtomic* a : atomics)
    if (a->flags & KIT_ATOMIC_RENDER) Kit_AtomicRender(a);
}

const KitDrawStats* Kit_GetDrawStats() { return &S().stats; }

int Kit_PipelineDeliveryRegister(u32 id, const void* description) {
  // Registering a known id replaces its description, even when the table is full at 64. The
  // pointer is kept as given, so what it points to must outlive its use.
  States& s = S();
  for (auto& e : s.delivery)
    if (e.first == id) {
      e.second = description;
      return 1;
    }
  if (s.delivery.size() >= 64) return 0;
  s.delivery.push_back({id, description});
  return 1;
}
const void* Kit_PipelineDeliveryFind(u32 id) {
  for (auto& e : S().delivery)
    if (e.first == id) return e.second;
  return nullptr;
}
int Kit_PipelineDeliveryCount() { return static_cast<int>(S().delivery.size()); }

// ---------------------------------------------------------------------------
// Immediate mode
// ---------------------------------------------------------------------------

int Kit_Im3DTransform(const KitIm3DVertex* vertices, i32 count, const KitMatrix* ltm, u32 flags) {
  States& s = S();
  View v;
  // A refused call leaves the previous batch in place. The limit of 65536 is what 16-bit indices
  // can reach.
  if (!vertices || count <= 0 || count > 65536 || !MakeView(s.current, &v)) return 0;
  FlushPacket();
  KitMatrix m;
  if (ltm) m = *ltm;
  else Kit_MatrixIdentity(&m);
  s.im3d.assign(vertices, vertices + count);
  s.im3dCam.resize(static_cast<size_t>(count));
  for (i32 i = 0; i < count; ++i)
    s.im3dCam[static_cast<size_t>(i)] = ToCamera(v, Kit_MatrixTransformPoint(&m, vertices[i].pos));
  s.im3dFlags = flags;
  return 1;
}

namespace {

Material ImMaterial(u32 flags) {
  // The texture state holds a raster pointer as a number; it is used only if the flags ask for
  // texturing. Filter and addressing come from the render states.
  KitStateValue rv = S().value[KIT_RS_TEXTURE_RASTER];
  KitRaster* r = (flags & KIT_IM3D_TEXTURED) ? reinterpret_cast<KitRaster*>(rv) : nullptr;
  Material m{};
  m.blend = (S().gs.primBits & 0x40) != 0;
  if (!r || !Kit_TexCacheMakeResident(r, 1)) return m;
  KitRaster* b = BaseOf(r);
  m.textured = 1;
  m.tex0 = (b->console.tex0 & ~(3ull << 35)) | 1ull << 34;
  if (b->vramFixed)
    m.tex0 = static_cast<u64>(b->vramAddress / GS_BLOCK_WORDS) | static_cast<u64>(KitVram_RowPitch(b) / 64) << 14 |
             static_cast<u64>(CameraRasterPsm(b)) << 20 | (b->console.tex0 & (0xFFull << 26)) | 1ull << 34;
  m.tex1 = S().gs.tex1_1;
  m.clamp = S().gs.clamp1;
  u32 tw = static_cast<u32>((b->console.tex0 >> 26) & 15), th = static_cast<u32>((b->console.tex0 >> 30) & 15);
  m.sScale = static_cast<f32>(b->width) / static_cast<f32>(1 << tw);
  m.tScale = static_cast<f32>(b->height) / static_cast<f32>(1 << th);
  return m;
}

template <typename Fn>
void ForTriangles(int primType, i32 n, Fn fn) {
  switch (primType) {
    case KIT_PRIM_TRI_LIST:
      for (i32 i = 0; i + 2 < n; i += 3) fn(i, i + 1, i + 2);
      break;
    case KIT_PRIM_TRI_STRIP:
      for (i32 i = 0; i + 2 < n; ++i) {
        // Odd strip triangles swap their first two corners to keep one winding: vertices 0 to 3
        // give (0, 1, 2) and (2, 1, 3).
        if (i & 1) fn(i + 1, i, i + 2);
        else fn(i, i + 1, i + 2);
      }
      break;
    case KIT_PRIM_TRI_FAN:
      for (i32 i = 1; i + 1 < n; ++i) fn(0, i, i + 1);
      break;
    default: break;
  }
}

int RenderIm3D(int primType, const u16* indices, i32 count) {
  States& s = S();
  View v;
  if (s.im3d.empty() || !MakeView(s.current, &v)) return 0;
  if (primType < KIT_PRIM_TRI_LIST || primType > KIT_PRIM_TRI_FAN) return 0;
  Material m = ImMaterial(s.im3dFlags);
  EmitState(m);
  sVu1Code = KIT_VU1_CODE_ID;
  // Without indices the whole transformed batch is drawn and count is not used.
  i32 n = indices ? count : static_cast<i32>(s.im3d.size());
  auto vert = [&](i32 i) -> CV {
    size_t k = indices ? indices[i] : static_cast<size_t>(i);
    // An index past the batch falls back to vertex 0; the batch was checked not to be empty above.
    if (k >= s.im3d.size()) k = 0;
    const KitIm3DVertex& iv = s.im3d[k];
    KitV3 c = s.im3dCam[k];
    return CV{c.x, c.y, c.z, {iv.rgba[0] / 255.0f, iv.rgba[1] / 255.0f, iv.rgba[2] / 255.0f, iv.rgba[3] / 255.0f},
              iv.u, iv.v};
  };
  ForTriangles(primType, n, [&](i32 a, i32 b, i32 c) {
    CV t[3] = {vert(a), vert(b), vert(c)};
    DrawTriangle(v, t, m, 1);
  });
  return 1;
}

}  // namespace

int Kit_Im3DRenderPrimitive(int primType) { return RenderIm3D(primType, nullptr, 0); }
int Kit_Im3DRenderIndexedPrimitive(int primType, const u16* indices, i32 count) {
  if (!indices || count <= 0) return 0;
  return RenderIm3D(primType, indices, count);
}
// Ends the batch; until then it can be rendered any number of times.
void Kit_Im3DEnd() {
  S().im3d.clear();
  S().im3dCam.clear();
}

int Kit_Im2DRenderPrimitive(int primType, const KitIm2DVertex* vertices, i32 count) {
  States& s = S();
  View v;
  if (!vertices || count <= 0 || !MakeView(s.current, &v)) return 0;
  if (primType != KIT_PRIM_LINE_LIST && (primType < KIT_PRIM_TRI_LIST || primType > KIT_PRIM_TRI_FAN)) return 0;
  FlushPacket();
  Material m = ImMaterial(KIT_IM3D_TEXTURED);
  EmitState(m);
  sVu1Code = KIT_VU1_CODE_ID;
  f32 scale = m.textured ? 128.0f : 255.0f;
  auto sv = [&](i32 i) {
    const KitIm2DVertex& p = vertices[i];
    ScreenV o;
    // Vertices are in pixels from the raster's top left. With a width of 640, x = 0 becomes 1728,
    // the offset KitDraw_BeginCamera set, times 16. Nothing is clipped or culled on this path;
    // coordinates are just clamped to the 16-bit range.
    f64 x = (p.x + 2048.0 - v.w / 2) * 16, y = (p.y + 2048.0 - v.h / 2) * 16;
    o.x = static_cast<i32>(std::clamp(std::lround(x), 0l, 0xFFFFl));
    o.y = static_cast<i32>(std::clamp(std::lround(y), 0l, 0xFFFFl));
    // rhw is the reciprocal of camera depth, put through the formula Project uses for perspective,
    // so flat drawing can be depth-tested against the scene.
    o.z = static_cast<u32>(std::clamp(v.zshift + v.zscale * p.rhw, 0.0, kZMax));
    u32 c = 0;
    for (int k = 0; k < 3; ++k) c |= static_cast<u32>(std::lround(p.rgba[k] / 255.0f * scale)) << (8 * k);
    c |= static_cast<u32>(std::lround(p.rgba[3] / 255.0f * 128.0f)) << 24;
    o.rgba = c;
    o.q = p.rhw;
    o.s = p.u * m.sScale * p.rhw;
    o.t = p.v * m.tScale * p.rhw;
    return o;
  };
  if (primType == KIT_PRIM_LINE_LIST) {
    // Pairs of vertices on the device's line primitive; an odd last vertex
    // is ignored.
    for (i32 i = 0; i + 1 < count; i += 2) {
      ScreenV l[2] = {sv(i), sv(i + 1)};
      EmitPrimitive(1, l, 2, m);
    }
    return 1;
  }
  ForTriangles(primType, count, [&](i32 a, i32 b, i32 c) {
    ScreenV t[3] = {sv(a), sv(b), sv(c)};
    ++s.stats.trianglesSent;
    EmitPolygon(t, 3, m);
  });
  return 1;
}

// ---------------------------------------------------------------------------
// Particle tanks
// ---------------------------------------------------------------------------

KitAtomic* Kit_PTankCreate(i32 maxParticles, u32 channels) {
  // A tank must have positions, since drawing reads them without testing for the channel. It
  // starts with no active particles and draws nothing until Kit_PTankSetActiveCount.
  if (maxParticles < 1 || maxParticles > 65536 || !(channels & KIT_PTANK_POSITION)) return nullptr;
  KitAtomic* a = Kit_AtomicCreate();
  KitPTank* t = new KitPTank{};
  size_t n = static_cast<size_t>(maxParticles);
  t->max = maxParticles;
  t->channels = channels & 0x1F;
  t->position.assign(n, KitV3{0, 0, 0});
  if (channels & KIT_PTANK_COLOR) t->color.assign(n * 4, 255);
  if (channels & KIT_PTANK_SIZE) t->size.assign(n * 2, 1.0f);
  if (channels & KIT_PTANK_ROTATION) t->rotation.assign(n, 0.0f);
  if (channels & KIT_PTANK_UV2) t->uv.assign(n * 4, 0.0f);
  for (u8& c : t->constColor) c = 255;
  t->constSize[0] = t->constSize[1] = 1.0f;
  a->ptank = t;
  a->flags = KIT_ATOMIC_RENDER;
  return a;
}

// Gives back the tank's texture reference, then clears the pointer so that a second call does
// nothing.
void KitDraw_FreeTank(KitAtomic* tank) {
  if (!tank || !tank->ptank) return;
  Kit_TextureDestroy(tank->ptank->texture);
  delete tank->ptank;
  tank->ptank = nullptr;
}

void Kit_PTankDestroy(KitAtomic* tank) { Kit_AtomicDestroy(tank); }

// Takes one channel at a time; a combination of bits ends in the default case. Data is written in
// place and the arrays are not resized after creation, so the pointers hold until the tank is
// freed, and unlocking has nothing to do.
int Kit_PTankLockChannel(KitAtomic* tank, u32 channel, void** data, i32* stride) {
  KitPTank* t = tank ? tank->ptank : nullptr;
  if (!t || !(t->channels & channel) || !data || !stride) return 0;
  switch (channel) {
    case KIT_PTANK_POSITION: *data = t->position.data(); *stride = sizeof(KitV3); return 1;
    case KIT_PTANK_COLOR: *data = t->color.data(); *stride = 4; return 1;
    case KIT_PTANK_SIZE: *data = t->size.data(); *stride = 8; return 1;
    case KIT_PTANK_ROTATION: *data = t->rotation.data(); *stride = 4; return 1;
    case KIT_PTANK_UV2: *data = t->uv.data(); *stride = 16; return 1;
    default: return 0;
  }
}
void Kit_PTankUnlock(KitAtomic*) {}
void Kit_PTankSetActiveCount(KitAtomic* tank, i32 count) {
  if (tank && tank->ptank) tank->ptank->active = std::clamp(count, 0, tank->ptank->max);
}
i32 Kit_PTankGetActiveCount(const KitAtomic* tank) { return tank && tank->ptank ? tank->ptank->active : 0; }
i32 Kit_PTankGetMaxCount(const KitAtomic* tank) { return tank && tank->ptank ? tank->ptank->max : 0; }
void Kit_PTankSetConstants(KitAtomic* tank, const u8 rgba[4], f32 width, f32 height) {
  if (!tank || !tank->ptank) return;
  std::memcpy(tank->ptank->constColor, rgba, 4);
  tank->ptank->constSize[0] = width;
  tank->ptank->constSize[1] = height;
}
void Kit_PTankSetTexture(KitAtomic* tank, KitTexture* texture) {
  if (!tank || !tank->ptank) return;
  // The new reference is taken before the old one is dropped, so setting the same texture again
  // cannot free it in between.
  Kit_TextureAddRef(texture);
  Kit_TextureDestroy(tank->ptank->texture);
  tank->ptank->texture = texture;
}
int Kit_PTankIsTank(const KitAtomic* a) { return a && a->ptank; }

// ---------------------------------------------------------------------------
// Raw packets
// ---------------------------------------------------------------------------

u64* Kit_PacketOpenRoom(u32 qwc) {
  if (qwc == 0 || qwc > 65536) return nullptr;
  FlushPacket();
  States& s = S();
  s.packet.assign(static_cast<size_t>(qwc) * 2, 0);
  return s.packet.data();
}
void Kit_DmaFlush() { FlushPacket(); }
void Kit_DmaWait() { FlushPacket(); }

// ---------------------------------------------------------------------------
// Free lists
// ---------------------------------------------------------------------------

struct KitFreeList {
  u32 entrySize;
  u32 perBlock;
  std::vector<u8*> blocks;
  std::vector<void*> free;
  u32 used;
};

KitFreeList* Kit_FreeListCreate(u32 entrySize, u32 entriesPerBlock, u32 alignment) {
  if (!entrySize || !entriesPerBlock || entrySize > (1u << 20) || entriesPerBlock > (1u << 16)) return nullptr;
  u32 align = alignment < 8 ? 8 : alignment;
  if (align & (align - 1)) return nullptr;
  KitFreeList* l = new KitFreeList{};
  // Rounds the entry size up to a multiple of the alignment, at least 8, so entries keep their
  // spacing within a block: 20 bytes at 16 become 32.
  l->entrySize = (entrySize + align - 1) / align * align;
  l->perBlock = entriesPerBlock;
  return l;
}
// Releases the blocks whether or not entries are still in use, so every pointer handed out becomes
// invalid.
void Kit_FreeListDestroy(KitFreeList* l) {
  if (!l) return;
  for (u8* b : l->blocks) std::free(b);
  delete l;
}
// Adds a block when no entry is free; if that fails, the list is unchanged and null is returned.
// Entries of a new block are zeroed, but a reused one still holds what its last user left.
void* Kit_FreeListAlloc(KitFreeList* l) {
  if (!l) return nullptr;
  if (l->free.empty()) {
    u8* b = static_cast<u8*>(std::calloc(l->perBlock, l->entrySize));
    if (!b) return nullptr;
    l->blocks.push_back(b);
    // Pushed from last to first, so that a new block is handed out in ascending addresses.
    for (u32 i = l->perBlock; i-- > 0;) l->free.push_back(b + static_cast<size_t>(i) * l->entrySize);
  }
  void* e = l->free.back();
  l->free.pop_back();
  ++l->used;
  return e;
}
// The entry must come from this list and be returned once; neither is checked. The entry freed
// last is the next one given out.
void Kit_FreeListFree(KitFreeList* l, void* e) {
  if (!l || !e) return;
  l->free.push_back(e);
  --l->used;
}
u32 Kit_FreeListCountUsed(const KitFreeList* l) { return l ? l->used : 0; }
