// Batches and passes of the push buffer, the render-state translation that
// replaces the kit's entry point while a batch is open, and the options.
#include <cstring>

#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/sys.h"
#include "render/pushbuf.h"

namespace {

// The render-state translation's blend indexes (0-5): source and
// destination as last set through the push buffer. For the run.
i32 sSrcBlend = 0;
i32 sDestBlend = 0;

// Kit blend numbers to blend indexes: 1 zero, 2 one, 5 source alpha,
// 6 inverse source alpha, 7 destination alpha, 8 inverse destination alpha.
constexpr i32 kBlendIndex[12] = {-1, 0, 1, -1, -1, 2, 3, 4, 5, -1, -1, -1};

// ALPHA_1 by [destination][source] in the GS layout (A bits 0-1, B 2-3,
// C 4-5, D 6-7); -1: the pair cannot be expressed.
constexpr i32 kBlendAlpha[6][6] = {
    // zero  one   srcA  1-srcA dstA 1-dstA     (source)
    {0x8A, 0x0A, 0x88, 0x02, 0x98, 0x12},   // destination zero
    {0x4A, 0x68, 0x48, -1, 0x58, -1},       // one
    {0x89, 0x09, -1, 0x01, -1, -1},         // source alpha
    {0x46, -1, 0x44, -1, -1, -1},           // inverse source alpha
    {0x99, 0x19, -1, -1, -1, 0x11},         // destination alpha
    {0x56, -1, -1, -1, 0x54, -1},           // inverse destination alpha
};

// TEX1_1 bits 5-8 (MMAG, MMIN) by kit texture filter 0-7.
constexpr u32 kFilterBits[8] = {0, 0, 0x60, 0x80, 0x120, 0xC0, 0x160, 0};

// TEST_1 bits 0-3 (ATE, ATST) by kit alpha function 1-8: never, less,
// equal, less-equal, greater, not-equal, greater-equal (test on), always
// (test off).
constexpr u32 kAlphaTest[9] = {0, 1, 5, 9, 7, 13, 15, 11, 2};

// Alpha reference scale: the f32 just under 128/255, so 255 gives 127 and
// the reference stays inside the GS alpha range.
constexpr f64 kAlphaRefScale = 0.50196075439453125;

void WriteReg(u32 reg, u64 value) { PushBuf_CmdGsRegister(PushBuf_Get(), reg, value); }

int SetBlend(int state, u32 value) {
  const i32 index = value < 12 ? kBlendIndex[value] : -1;
  if (index < 0) return 1;
  if (state == KIT_RS_SRC_BLEND) sSrcBlend = index;
  else sDestBlend = index;
  const i32 alpha = kBlendAlpha[sDestBlend][sSrcBlend];
  if (alpha < 0) return 0;
  KitGsShadows* g = Kit_GetGsShadows();
  g->alpha1 = static_cast<u64>(alpha);
  WriteReg(GS_ALPHA_1, g->alpha1);
  return 1;
}

}  // namespace

int PushBuf_SetRenderState(int state, uintptr_t rawValue) {
  KitGsShadows* g = Kit_GetGsShadows();
  const u32 value = static_cast<u32>(rawValue);
  switch (state) {
    case KIT_RS_TEXTURE_ADDRESS:
      g->clamp1 = value == 3 ? 5 : 0;
      WriteReg(GS_CLAMP_1, g->clamp1);
      return 1;
    case KIT_RS_TEXTURE_ADDRESS_U:
      g->clamp1 = value == 3 ? (g->clamp1 | 1) : (g->clamp1 & ~3ull);
      WriteReg(GS_CLAMP_1, g->clamp1);
      return 1;
    case KIT_RS_TEXTURE_ADDRESS_V:
      g->clamp1 = value == 3 ? (g->clamp1 | 4) : (g->clamp1 & ~0xCull);
      WriteReg(GS_CLAMP_1, g->clamp1);
      return 1;
    case KIT_RS_ZTEST:
      g->test1 = (g->test1 & ~(7ull << 16)) | static_cast<u64>(value ? 5 : 3) << 16;
      WriteReg(GS_TEST_1, Kit_GsDeviceTest(g->test1));
      return 1;
    case KIT_RS_ZWRITE:
      g->zbuf1 = value ? (g->zbuf1 & ~(1ull << 32)) : (g->zbuf1 | 1ull << 32);
      WriteReg(GS_ZBUF_1, Kit_GsDeviceZbuf(g->zbuf1));
      return 1;
    case KIT_RS_TEXTURE_FILTER:
      // Filters past the table are not the kit's; they change nothing.
      if (value >= 8) return 0;
      g->tex1_1 = (g->tex1_1 & ~0x1E0ull) | kFilterBits[value];
      WriteReg(GS_TEX1_1, g->tex1_1);
      return 1;
    case KIT_RS_SRC_BLEND:
    case KIT_RS_DEST_BLEND:
      return SetBlend(state, value);
    case KIT_RS_VERTEX_ALPHA:
      g->vertexAlpha = value != 0;
      if (g->vertexAlpha || g->secondAlpha) g->primBits |= 0x40;
      else g->primBits &= ~0x40u;
      return 1;
    case KIT_RS_ALPHA_FUNC: {
      if (value == 0 || value > 8) return 0;
      const u32 bits = kAlphaTest[value];
      g->test1 = (g->test1 & ~0xFull) | bits;
      if (bits & 1) g->test1 &= ~(3ull << 12);  // enabled: alpha-fail mode KEEP
      WriteReg(GS_TEST_1, Kit_GsDeviceTest(g->test1));
      return 1;
    }
    case KIT_RS_ALPHA_REF: {
      const u32 ref = static_cast<u32>(static_cast<f64>(value) * kAlphaRefScale);
      g->test1 = (g->test1 & ~(0xFFull << 4)) | static_cast<u64>(ref & 0xFF) << 4;
      WriteReg(GS_TEST_1, Kit_GsDeviceTest(g->test1));
      return 1;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Passes and batches
// ---------------------------------------------------------------------------

void PushBuf_BeginPass() {
  CPushBuffer* b = PushBuf_Get();
  for (u32& w : b->drawnTextures) w = 0;
  gPushBufGlobals.passOpen = 1;
  gPushBufGlobals.marksPending = 1;
  gPushBufGlobals.currentCamera = nullptr;
  ++gPushBufGlobals.passCounter;
}

void PushBuf_EndPass() {
  CPushBuffer* b = PushBuf_Get();
  const u8* vu1 = PushBuf_GetVuDataMemory(1);
  for (u32 i = 0; i < PUSHBUF_RESIDENT_WORDS; ++i) {
    b->residentTextures[i] = ReadLE32(vu1 + 16 * PUSHBUF_VU1_MARKS + 4 * i);
    b->seenTextures[i] = b->drawnTextures[i];
  }
  gPushBufGlobals.passOpen = 0;
}

int PushBuf_IsBatchOpen() { return gPushBufGlobals.batchOpen; }

void PushBuf_BeginBatch() {
  if (gPushBufGlobals.batchOpen) {
    // One stream and one scratchpad chunk: a batch inside a batch would
    // overwrite the open one.
    Sys_Print("PushBuf_BeginBatch: a batch is already open\n");
    return;
  }
  gPushBufGlobals.batchOpen = 1;
  Kit_DmaFlush();
  Kit_DmaFlush();
  Kit_TexCacheSuspend(1);
  PushBuf_UploadMicrocode();
  CPushBuffer* b = PushBuf_Get();
  PushBuf_Reset(b);
  PushBuf_BeginBuffer(b);
  if (gPushBufGlobals.marksPending) {
    gPushBufGlobals.marksPending = 0;
    static const u8 kZero[16 * PUSHBUF_VU1_MARK_QWORDS] = {};
    PushBuf_CopyToVuMemory(kZero, PUSHBUF_VU1_MARKS, PUSHBUF_VU1_MARK_QWORDS, 1);
  }
  KitGsShadows* g = Kit_GetGsShadows();
  g->test1 = 0x5000D;  // alpha test GREATER 0, depth test GEQUAL
  PushBuf_CmdGsRegister(b, GS_TEST_1, Kit_GsDeviceTest(g->test1));
  PushBuf_CmdMaterial(b, 0, 0xFFFFFFFF, 0);
  PushBuf_QueueRegister(b, GS_DIMX, PUSHBUF_DIMX);
  g->primBits &= ~0x40u;
  PushBuf_QueueRegister(b, GS_PRIM, g->primBits | 4);  // triangle strip
  PushBuf_SetView(Kit_CameraGetCurrent());
  // The lights in force, whether they were chosen inside a batch or
  // between two (the game's set-up, a drawn frame skipped).
  PushBuf_WriteLightConstants();
  PushBuf_CmdTransformSlot(b, 0);
  b->savedRenderState = Kit_RenderStateGetFn();
  Kit_RenderStateSetFn(PushBuf_SetRenderState);
}

void PushBuf_EndBatch() {
  if (!gPushBufGlobals.batchOpen) {
    // Nothing was begun: finishing would close and play a stale stream.
    Sys_Print("PushBuf_EndBatch: no batch is open\n");
    return;
  }
  gPushBufGlobals.batchOpen = 0;
  CPushBuffer* b = PushBuf_Get();
  PushBuf_FlushRegistersAndFinish(b);
  Kit_RenderStateSetFn(b->savedRenderState);
  Kit_TexCacheSuspend(0);
}

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

void PushBuf_SetOption(i32 which, void* value) {
  CPushBuffer* b = PushBuf_Get();
  const u8 byte = static_cast<u8>(reinterpret_cast<uintptr_t>(value));
  switch (which) {
    case PUSHBUF_OPTION_NO_GS_DECOMPRESSION: b->noGsDecompression = byte; break;
    case PUSHBUF_OPTION_TEXTURES_DISABLED: b->texturesDisabled = byte; break;
    case PUSHBUF_OPTION_SECOND_PASS_TEXTURE: b->secondPassTexture = static_cast<KitTexture*>(value); break;
    case PUSHBUF_OPTION_ALPHA_OVERRIDE: b->alphaOverride = byte; break;
    default: break;
  }
}

void* PushBuf_GetOption(i32 which) {
  CPushBuffer* b = PushBuf_Get();
  auto asPointer = [](u8 v) { return reinterpret_cast<void*>(static_cast<uintptr_t>(v)); };
  switch (which) {
    case PUSHBUF_OPTION_NO_GS_DECOMPRESSION: return asPointer(b->noGsDecompression);
    case PUSHBUF_OPTION_TEXTURES_DISABLED: return asPointer(b->texturesDisabled);
    case PUSHBUF_OPTION_SECOND_PASS_TEXTURE: return b->secondPassTexture;
    case PUSHBUF_OPTION_ALPHA_OVERRIDE: return asPointer(b->alphaOverride);
    default: return nullptr;
  }
}
