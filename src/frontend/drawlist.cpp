// Draw lists over the shared pools, and the runtime's 3x3 matrices.
#include "frontend/drawlist.h"

#include <cmath>
#include <cstring>

#include "platform/sys.h"

// ---- 3x3 matrices ----------------------------------------------------------------

void Flash_MatrixIdentity(FlashMatrix* m) {
  static constexpr f32 kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::memcpy(m->m, kIdentity, sizeof kIdentity);
}

void Flash_TransformPoint(FlashPoint* out, const FlashMatrix& m, const FlashPoint& p) {
  const f32 x = m.m[0] * p.x + m.m[3] * p.y + m.m[6];
  const f32 y = m.m[1] * p.x + m.m[4] * p.y + m.m[7];
  out->x = x;
  out->y = y;
}

namespace {

// Three floats worked as one: the compiler's generic vectors, each lane
// doing the IEEE operation the scalar code would, in the same order.
typedef f32 V4 __attribute__((vector_size(16)));

inline V4 LoadRow(const f32* p) {
  V4 v = {0.0f, 0.0f, 0.0f, 0.0f};
  std::memcpy(&v, p, 3 * sizeof(f32));
  return v;
}

}  // namespace

void Flash_MatrixMultiply(FlashMatrix* out, const FlashMatrix& m1, const FlashMatrix& m2) {
  // Row vectors: a point through m2 and then m1 is p (m2 m1). Row i of the
  // product is m2's row i weighting m1's rows, summed in that order.
  const V4 a = LoadRow(m1.m), b = LoadRow(m1.m + 3), c = LoadRow(m1.m + 6);
  f32 r[12];
  for (int i = 0; i < 3; ++i) {
    const V4 row = m2.m[3 * i] * a + m2.m[3 * i + 1] * b + m2.m[3 * i + 2] * c;
    std::memcpy(r + 3 * i, &row, sizeof row);
  }
  std::memcpy(out->m, r, sizeof out->m);
}

void Flash_MatrixCopy(FlashMatrix* out, const FlashMatrix& m) { *out = m; }

void Flash_MatrixScale(FlashMatrix* m, f32 s) {
  m->m[0] *= s;
  m->m[1] *= s;
  m->m[3] *= s;
  m->m[4] *= s;
}

void Flash_MatrixScaleXY(FlashMatrix* m, f32 sx, f32 sy) {
  m->m[0] *= sx;
  m->m[3] *= sx;
  m->m[1] *= sy;
  m->m[4] *= sy;
}

void Flash_MatrixTranslate(FlashMatrix* m, f32 dx, f32 dy) {
  m->m[6] += dx;
  m->m[7] += dy;
}

f32 Flash_RoundNearest(f32 x) { return std::round(x); }

// ---- Pools -------------------------------------------------------------------------
namespace {

// The pools of all draw lists: cleared by DrawPools_Init; never saved.
DrawVertex sVertices[kDrawVertexCount];
i32 sVertexLowestFree;  // no free slot below it
i32 sVerticesInUse;
u16 sEntries[kDrawIndexCount];
// A pair is taken by a list as a whole. The stream cannot say so itself: a
// pair of two zero entries is also two uses of vertex 0.
u8 sPairTaken[kDrawIndexCount / 2];
i32 sPairsInUse;
KitTexture* sHandles[kDrawTextureHandleCount];
u8 sHandleTaken[kDrawTextureHandleCount];
i32 sHandlesInUse;

// The most each pool held since DrawPools_Init.
i32 sVerticesPeak;
i32 sPairsPeak;
i32 sHandlesPeak;
// A full pool is told once until the pools are set up again: the shape or
// text that could not be built is then not drawn.
bool sFullReported;

constexpr i32 kPairCount = kDrawIndexCount / 2;
static_assert(kDrawIndexCount % 2 == 0 && kDrawIndexCount < 0x4000, "jumps hold 14 bits");
static_assert(kDrawVertexCount <= kDrawEntryLine, "vertex entries stop below the line mark");

void ReportFull(const char* pool, i32 size) {
  if (sFullReported) return;
  sFullReported = true;
  Sys_Warnf("movie: the draw-list %s pool (%d) is full; a shape or text is not drawn\n", pool, size);
}

i16 ToFixed(f32 value, f32 scale) {
  f32 r = Flash_RoundNearest(value * scale);
  if (!(r >= -32768.0f)) r = -32768.0f;  // NaN too
  if (r > 32767.0f) r = 32767.0f;
  return static_cast<i16>(r);
}

u16 ToTexel(f32 value) {
  f32 r = Flash_RoundNearest(value * 32768.0f);
  if (!(r >= 0.0f)) r = 0.0f;  // NaN too
  if (r > 65535.0f) r = 65535.0f;
  return static_cast<u16>(r);
}

// The lowest free pair at or after pair `from`; -1 when there is none.
i32 TakePair(i32 from) {
  for (i32 p = from; p < kPairCount; ++p)
    if (!sPairTaken[p]) {
      sPairTaken[p] = 1;
      if (++sPairsInUse > sPairsPeak) sPairsPeak = sPairsInUse;
      sEntries[2 * p] = 0;
      sEntries[2 * p + 1] = 0;
      return p;
    }
  ReportFull("index", kDrawIndexCount);
  return -1;
}

void FreeVertex(u16 index) {
  if (index >= kDrawVertexCount || !sVertices[index].inUse) return;
  sVertices[index] = DrawVertex{};
  --sVerticesInUse;
  if (index < sVertexLowestFree) sVertexLowestFree = index;
}

i32 TakeHandle(KitTexture* texture) {
  for (i32 h = 1; h < kDrawTextureHandleCount; ++h)
    if (!sHandleTaken[h]) {
      sHandleTaken[h] = 1;
      sHandles[h] = texture;
      if (++sHandlesInUse > sHandlesPeak) sHandlesPeak = sHandlesInUse;
      return h;
    }
  ReportFull("texture handle", kDrawTextureHandleCount);
  return -1;
}

void FreeHandle(u16 h) {
  if (h == 0 || h >= kDrawTextureHandleCount || !sHandleTaken[h]) return;
  sHandleTaken[h] = 0;
  sHandles[h] = nullptr;
  --sHandlesInUse;
}

}  // namespace

void DrawPools_Init() {
  std::memset(sVertices, 0, sizeof sVertices);
  std::memset(sEntries, 0, sizeof sEntries);
  std::memset(sPairTaken, 0, sizeof sPairTaken);
  std::memset(sHandleTaken, 0, sizeof sHandleTaken);
  for (KitTexture*& t : sHandles) t = nullptr;
  sVertexLowestFree = 0;
  sVerticesInUse = sPairsInUse = sHandlesInUse = 0;
  sVerticesPeak = sPairsPeak = sHandlesPeak = 0;
  sFullReported = false;
  DrawRecord_Reset();
}

const DrawVertex* DrawPools_Vertex(u16 index) {
  return index < kDrawVertexCount ? &sVertices[index] : nullptr;
}
u16 DrawPools_Entry(i32 position) {
  return position >= 0 && position < kDrawIndexCount ? sEntries[position] : kDrawEntryEnd;
}
bool DrawPools_PairFree(i32 position) {
  return position >= 0 && position < kDrawIndexCount && !sPairTaken[position / 2];
}
KitTexture* DrawPools_Texture(u16 handle) {
  return handle < kDrawTextureHandleCount ? sHandles[handle] : nullptr;
}
i32 DrawPools_VerticesInUse() { return sVerticesInUse; }
i32 DrawPools_PairsInUse() { return sPairsInUse; }
i32 DrawPools_HandlesInUse() { return sHandlesInUse; }
i32 DrawPools_VerticesPeak() { return sVerticesPeak; }
i32 DrawPools_PairsPeak() { return sPairsPeak; }
i32 DrawPools_HandlesPeak() { return sHandlesPeak; }

i32 DrawVertex_Create(f32 x, f32 y, f32 u, f32 v, u32 color) {
  for (i32 i = sVertexLowestFree; i < kDrawVertexCount; ++i) {
    if (sVertices[i].inUse) continue;
    DrawVertex& d = sVertices[i];
    d.x = ToFixed(x, 32.0f);
    d.y = ToFixed(y, 32.0f);
    d.u = ToTexel(u);
    d.v = ToTexel(v);
    d.color = color;
    d.inUse = 1;
    if (++sVerticesInUse > sVerticesPeak) sVerticesPeak = sVerticesInUse;
    sVertexLowestFree = i + 1;
    return i;
  }
  sVertexLowestFree = kDrawVertexCount;
  ReportFull("vertex", kDrawVertexCount);
  return -1;
}

// ---- Lists -------------------------------------------------------------------------

void DrawList_Clear(FlashDrawList* list) {
  list->first = kDrawEntryNone;
  list->last = kDrawEntryNone;
  list->texture = nullptr;
  list->reuse = 0;
  list->broken = 0;
  list->played = 0;
}

void DrawList_Free(FlashDrawList* list) {
  // A list owns exactly the pairs its walk passes through; positions only
  // grow, so each pair is released when the walk leaves it.
  i32 pos = list->first == kDrawEntryNone ? -1 : list->first;
  while (pos >= 0 && pos < kDrawIndexCount && sPairTaken[pos / 2]) {
    const u16 e = sEntries[pos];
    i32 next = pos + 1;
    if (e == kDrawEntryEnd) next = -1;
    else if ((e & 0xC000) == kDrawEntryJump) next = (e & 0x3FFF) ? pos + (e & 0x3FFF) : -1;
    else if ((e & 0xC000) == kDrawEntryTexture) FreeHandle(e & 0x3FFF);
    else if (e < kDrawEntryLine) FreeVertex(e);
    if (next < 0 || next / 2 != pos / 2) {
      const i32 pair = pos / 2;
      sEntries[2 * pair] = sEntries[2 * pair + 1] = 0;
      sPairTaken[pair] = 0;
      --sPairsInUse;
    }
    pos = next;
  }
  DrawList_Clear(list);
}

bool DrawList_AppendIndex(FlashDrawList* list, u16 entry) {
  if (list->broken) return false;
  list->played = 0;  // new entries have no output yet
  if (list->first == kDrawEntryNone) {
    const i32 p = TakePair(0);
    if (p < 0) {
      list->broken = 1;
      return false;
    }
    sEntries[2 * p] = entry;
    sEntries[2 * p + 1] = kDrawEntryEnd;
    list->first = list->last = static_cast<u16>(2 * p);
    return true;
  }
  // The end mark sits just after the last value, in a pair of this list.
  const i32 pos = list->last + 1;
  if (pos % 2 == 0) {
    // pos opens a pair of this list (the end mark's pair).
    sEntries[pos] = entry;
    sEntries[pos + 1] = kDrawEntryEnd;
    list->last = static_cast<u16>(pos);
    return true;
  }
  // pos closes a pair; the end mark needs the next pair.
  const i32 nextPair = (pos + 1) / 2;
  if (nextPair < kPairCount && !sPairTaken[nextPair]) {
    TakePair(nextPair);
    sEntries[pos] = entry;
    sEntries[pos + 1] = kDrawEntryEnd;
    list->last = static_cast<u16>(pos);
    return true;
  }
  const i32 p = TakePair(nextPair);
  if (p < 0) {
    list->broken = 1;
    return false;
  }
  sEntries[pos] = static_cast<u16>(kDrawEntryJump + (2 * p - pos));
  sEntries[2 * p] = entry;
  sEntries[2 * p + 1] = kDrawEntryEnd;
  list->last = static_cast<u16>(2 * p);
  return true;
}

bool DrawList_SetTexture(FlashDrawList* list, KitTexture* texture) {
  if (list->broken) return false;
  if (texture == list->texture) return true;
  i32 h = 0;
  if (texture) {
    h = TakeHandle(texture);
    if (h < 0) {
      list->broken = 1;
      return false;
    }
  }
  if (!DrawList_AppendIndex(list, static_cast<u16>(kDrawEntryTexture + h))) {
    FreeHandle(static_cast<u16>(h));
    return false;
  }
  list->texture = texture;
  return true;
}

void DrawList_SetReuse(FlashDrawList* list, bool reuse) { list->reuse = reuse ? 1 : 0; }

i32 DrawList_ReadStream(const FlashDrawList& list, u16* out, i32 max) {
  i32 n = 0;
  i32 pos = list.first == kDrawEntryNone ? -1 : list.first;
  while (pos >= 0 && pos < kDrawIndexCount) {
    const u16 e = sEntries[pos];
    if (e == kDrawEntryEnd) break;
    if ((e & 0xC000) == kDrawEntryJump) {
      if ((e & 0x3FFF) == 0) break;
      pos += e & 0x3FFF;
      continue;
    }
    if (n < max) out[n] = e;
    ++n;
    ++pos;
  }
  return n;
}
