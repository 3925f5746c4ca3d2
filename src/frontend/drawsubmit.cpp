// Submitting draw lists: the walk's record of submissions, the output
// transform and the per-vertex output cache, and the movie pass that plays
// the record through the graphics kit's immediate mode in batches.
#include <cmath>
#include <cstring>

#include "core/skeleton.h"
#include "frontend/drawlist.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"

namespace {

// The record of the last walk; cleared at the start of every walk. Never
// saved.
DrawSubmission sRecord[kDrawRecordSize];
i32 sRecordCount = 0;
bool sRecordWarned = false;  // once until the pools are set up again

// The output of each vertex slot, valid for the transform its list was last
// played with.
DrawOutputVertex sOutput[kDrawVertexCount];

// The pass: its offsets and the batch being filled.
struct Pass {
  i32 offsetX, offsetY;  // movie (0, 0) on the raster, 12.4
  KitRaster* raster;     // bound texture raster (null: none)
  int prim;              // KIT_PRIM_TRI_LIST or KIT_PRIM_LINE_LIST
  i32 count;
  u32 savedAlphaTest;
  bool open;
  DrawPlayStats stats;
};
Pass sPass = {};
KitIm2DVertex sBatch[kDrawBatchVertices];
DrawPlayStats sLastStats = {};

// Console state 3 (the alpha test word) during the pass: test on, pass when
// alpha is greater than 4.
constexpr u32 kPassAlphaTest = 77;

i32 Fixed16(f32 value) {
  const f64 r = std::round(static_cast<f64>(value) * 65536.0);
  if (!(r >= -2147483648.0)) return r != r ? 0 : INT32_MIN;  // NaN gives 0
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<i32>(r);
}

i32 Times256(f32 value) {
  const f32 r = std::round(value * 256.0f);
  if (!(r >= -65536.0f)) return r != r ? 0 : -65536;
  if (r > 65536.0f) return 65536;
  return static_cast<i32>(r);
}

i32 Saturate(i64 v, i64 lo, i64 hi) { return static_cast<i32>(v < lo ? lo : v > hi ? hi : v); }

void CloseBatch() {
  if (sPass.count > 0) {
    Kit_Im2DRenderPrimitive(sPass.prim, sBatch, sPass.count);
    ++sPass.stats.batches;
  }
  sPass.count = 0;
}

void Bind(KitRaster* raster) {
  if (raster == sPass.raster) return;
  CloseBatch();
  sPass.raster = raster;
  Kit_RenderStateSet(KIT_RS_TEXTURE_RASTER, reinterpret_cast<KitStateValue>(raster));
}

void Send(const DrawOutputVertex& o, int prim) {
  if (prim != sPass.prim) {
    CloseBatch();
    sPass.prim = prim;
  }
  if (sPass.count == kDrawBatchVertices) CloseBatch();
  KitIm2DVertex& k = sBatch[sPass.count++];
  k.x = static_cast<f32>(o.x) / 16.0f;
  k.y = static_cast<f32>(o.y) / 16.0f;
  k.z = 0.0f;
  k.rhw = 1.0f;
  for (int i = 0; i < 4; ++i) k.rgba[i] = static_cast<u8>(o.color >> (8 * i));
  k.u = o.u;
  k.v = o.v;
  ++sPass.stats.sent;
}

// The pass's render states (its begin and every host insert's end).
void SetPassStates() {
  Kit_RenderStateSet(KIT_RS_ZTEST, 0);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, 5);
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, 6);
  Kit_RenderStateSet(KIT_RS_SHADE_MODE, 2);
  Kit_RenderStateSet(KIT_RS_VERTEX_ALPHA, 1);
  Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 1);
  Kit_RenderStateSet(KIT_RS_TEXTURE_RASTER, 0);
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, 1);
}

void PlayInsert(const DrawSubmission& s) {
  CloseBatch();
  s.insert(s.insertData);
  // The host's drawing may have changed any state the pass relies on.
  SetPassStates();
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, kPassAlphaTest);
  sPass.raster = nullptr;
  sPass.prim = KIT_PRIM_TRI_LIST;
}

void PlaySubmission(const DrawSubmission& s) {
  if (s.insert) {
    PlayInsert(s);
    return;
  }
  FlashDrawList* list = s.list;
  if (!list || list->first == kDrawEntryNone || list->broken) return;
  DrawOutputTransform t;
  DrawOutput_Make(&t, s.matrix, s.mul, s.add);
  t.offsetX = sPass.offsetX;
  t.offsetY = sPass.offsetY;
  // The cache holds this list's output only for the transform it was last
  // played with; a frame drawn after skipped frames computes afresh.
  const bool cached = s.reuse && list->played && std::memcmp(&list->lastPlayed, &t, sizeof t) == 0;
  list->lastPlayed = t;
  list->played = 1;
  // Every list starts untextured: a list without a texture entry is not
  // drawn with the texture the list before it left bound.
  Bind(nullptr);
  i32 linePending = 0;
  i32 pos = list->first;
  for (i32 steps = 0; pos >= 0 && pos < kDrawIndexCount && steps < kDrawIndexCount; ++steps) {
    const u16 e = DrawPools_Entry(pos);
    if (e == kDrawEntryEnd) break;
    if ((e & 0xC000) == kDrawEntryJump) {
      if ((e & 0x3FFF) == 0) break;
      pos += e & 0x3FFF;
      continue;
    }
    ++pos;
    if ((e & 0xC000) == kDrawEntryTexture) {
      const KitTexture* texture = DrawPools_Texture(e & 0x3FFF);
      Bind(texture ? Kit_TextureGetRaster(texture) : nullptr);
      linePending = 0;
      continue;
    }
    if (e == kDrawEntryLine) {
      linePending = 2;
      continue;
    }
    const DrawVertex* v = DrawPools_Vertex(e);
    if (!v || !v->inUse) continue;
    if (!cached) {
      DrawOutput_Transform(&sOutput[e], *v, t);
      ++sPass.stats.transformed;
    }
    Send(sOutput[e], linePending > 0 ? KIT_PRIM_LINE_LIST : KIT_PRIM_TRI_LIST);
    if (linePending > 0) --linePending;
  }
}

}  // namespace

void DrawOutput_Make(DrawOutputTransform* out, const FlashMatrix& m, const f32 mul[4], const f32 add[4]) {
  *out = DrawOutputTransform{};
  out->a = Fixed16(m.m[0] / 32.0f);
  out->b = Fixed16(m.m[1] / 32.0f);
  out->c = Fixed16(m.m[3] / 32.0f);
  out->d = Fixed16(m.m[4] / 32.0f);
  out->tx = Fixed16(m.m[6]);
  out->ty = Fixed16(m.m[7]);
  for (int i = 0; i < 4; ++i) {
    out->mul[i] = Times256(mul[i]);
    out->add[i] = Times256(add[i]);
  }
}

void DrawOutput_Transform(DrawOutputVertex* out, const DrawVertex& v, const DrawOutputTransform& t) {
  // 16.16 pixels, then 12.4 with the pass's offset. x stays inside the
  // device's 16-bit coordinate range (its origin 2048 pixels left of the
  // raster's centre); y is kept inside the same span.
  const i64 x = static_cast<i64>(t.a) * v.x + static_cast<i64>(t.c) * v.y + t.tx;
  const i64 y = static_cast<i64>(t.b) * v.x + static_cast<i64>(t.d) * v.y + t.ty;
  const i64 lo = static_cast<i64>(t.offsetX) + 320 * 16 - 2048 * 16;
  const i64 loY = static_cast<i64>(t.offsetY) + 240 * 16 - 2048 * 16;
  out->x = Saturate((x >> 12) + t.offsetX, lo, lo + 0xFFFF);
  out->y = Saturate((y >> 12) + t.offsetY, loY, loY + 0xFFFF);
  u32 color = 0;
  for (int i = 0; i < 4; ++i) {
    const i64 c = (v.color >> (8 * i)) & 0xFF;
    const i64 value = (static_cast<i64>(t.add[i]) * 256 + c * t.mul[i]) >> 8;
    color |= static_cast<u32>(Saturate(value, 0, 255)) << (8 * i);
  }
  out->color = color;
  out->u = static_cast<f32>(v.u) / 32768.0f;
  out->v = static_cast<f32>(v.v) / 32768.0f;
}

void DrawList_Submit(FlashDrawList* list, const FlashMatrix& matrix, const f32 mul[4], const f32 add[4]) {
  if (!list || list->first == kDrawEntryNone || list->broken) return;
  if (sRecordCount >= kDrawRecordSize) {
    if (!sRecordWarned) {
      sRecordWarned = true;
      Sys_Warnf("movie: more than %d draw submissions in a frame; the rest are not drawn", kDrawRecordSize);
    }
    return;
  }
  DrawSubmission& s = sRecord[sRecordCount++];
  s.list = list;
  s.matrix = matrix;
  std::memcpy(s.mul, mul, sizeof s.mul);
  std::memcpy(s.add, add, sizeof s.add);
  s.reuse = list->reuse;
  s.insert = nullptr;
  s.insertData = nullptr;
}

void DrawRecord_SubmitInsert(DrawInsertFn fn, void* data) {
  if (!fn) return;
  if (sRecordCount >= kDrawRecordSize) {
    if (!sRecordWarned) {
      sRecordWarned = true;
      Sys_Warnf("movie: more than %d draw submissions in a frame; the rest are not drawn", kDrawRecordSize);
    }
    return;
  }
  sRecord[sRecordCount++] = DrawSubmission{nullptr, FlashMatrix{}, {}, {}, 0, fn, data};
}

void DrawRecord_Clear() { sRecordCount = 0; }

const DrawSubmission* DrawRecord_Get(i32 index) {
  return index >= 0 && index < sRecordCount ? &sRecord[index] : nullptr;
}

void DrawRecord_Reset() {
  sRecordCount = 0;
  sRecordWarned = false;
}

i32 DrawRecord_Count() { return sRecordCount; }

const DrawSubmission* DrawRecord_Entry(i32 index) {
  return index >= 0 && index < sRecordCount ? &sRecord[index] : nullptr;
}

void DrawPass_Begin() {
  SetPassStates();
  u32 saved = 0;
  Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &saved);
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, kPassAlphaTest);
  i32 width = 640, height = 480;
  // The camera being drawn into (the main camera in the render slots).
  KitCamera* camera = Kit_CameraGetCurrent();
  if (!camera) camera = Main_GetCamera();
  if (camera)
    if (const KitRaster* r = Kit_CameraGetRaster(camera)) {
      width = Kit_RasterGetWidth(r);
      height = Kit_RasterGetHeight(r);
    }
  sPass = Pass{};
  sPass.savedAlphaTest = saved;
  sPass.offsetX = (width - 640) / 2 * 16;
  sPass.offsetY = (height - 480) / 2 * 16;
  sPass.prim = KIT_PRIM_TRI_LIST;
  sPass.open = true;
}

void DrawRecord_Play() {
  if (!sPass.open) return;
  for (i32 i = 0; i < sRecordCount; ++i) PlaySubmission(sRecord[i]);
}

void DrawRecord_PlayFrom(i32 first) {
  if (!sPass.open) return;
  for (i32 i = first < 0 ? 0 : first; i < sRecordCount; ++i) PlaySubmission(sRecord[i]);
}

void DrawRecord_Truncate(i32 count) {
  if (count >= 0 && count < sRecordCount) sRecordCount = count;
}

void DrawPass_End() {
  if (!sPass.open) return;
  CloseBatch();
  Bind(nullptr);
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, sPass.savedAlphaTest);
  sLastStats = sPass.stats;
  sPass.open = false;
}

DrawPlayStats DrawRecord_LastStats() { return sLastStats; }
