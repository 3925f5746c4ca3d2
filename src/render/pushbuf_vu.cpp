// The interpreter's vertex programs, run on the host in place of the
// vector units' microcode: the rigid transform into a slot, position
// decode with the current slot, vertex colours (packet colours, or the
// two-colour hemisphere light avg + (colour1 - avg) x cosine + ambient),
// environment coordinates for the additive second pass, clip marks and
// clipping at the near plane and the guard band, the texture's level of
// detail and marks, and the strip feed as GIF packets.
//
// Conventions: a slot's matrix T takes a mesh's integer position (x, y, z,
// 1) to the device's clip space (column vectors): x and y in pixels from
// the picture's centre times w, z from 0 at the near plane to w at the far
// plane, w the camera distance (1 under a parallel view). The device point
// is (2048 + x / w, 2048 + y / w); its depth z2 + z1 / w (the VU parameter
// block; under a parallel view 0xFFFFFFFF x (1 - z)).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit/gs.h"
#include "platform/kit/kit_draw.h"
#include "platform/sys.h"
#include "render/pushbuf_interp_local.h"

namespace {

constexpr f64 kZMax = 4294967295.0;
constexpr f32 kGuard = 2040.0f;  // guard band, pixels from the centre
constexpr u32 kMaxVertices = 256;

// The batch feed reads an entry's s and t as one pair.
static_assert(offsetof(PushBufBatchEntry, s) == 0 && offsetof(PushBufBatchEntry, t) == 4);

// One decoded vertex as the staging ring and the feed hold it.
struct Decoded {
  u32 xy;    // 12.4 device x in bits 0-15, y in bits 16-31
  f32 q;     // 1 / w
  u32 z;     // device depth
  u32 rgba;
};
static_assert(sizeof(Decoded) == 16);

// Per-mesh work (host arrays in place of the scratchpad's vertex area).
struct MeshWork {
  f32 clip[kMaxVertices][4];
  u32 rgba[kMaxVertices];
  u8 outcode[kMaxVertices];
  f32 env[kMaxVertices][2];
  Decoded decoded[kMaxVertices];
  PushBufBatchEntry entries[256];
  u16 vertexSlot[kMaxVertices];
};
MeshWork sWork;

f32 Reg(u32 r, u32 i) {
  f32 v;
  std::memcpy(&v, gPbi.constants + r * 16u + i * 4u, 4);
  return v;
}

bool Parallel() { return Reg(9, 0) == 0 && Reg(9, 1) == 0 && Reg(9, 2) == 0 && Reg(9, 3) == 1; }

u32 CurrentSlot() { return ReadLE32(gPbi.constants + 10 * 16); }

#if !defined(__SSE2__)
inline u32 Fix4(f32 v) {
  f32 f = v * 16.0f + 0.5f;
  if (!(f >= 0)) return 0;  // also NaN
  return f >= 65535.0f ? 65535u : static_cast<u32>(f);
}
#endif

inline Decoded Project(const f32 c[4], u32 rgba, bool parallel) {
  Decoded d;
  f32 w = c[3];
  f32 q = parallel ? 1.0f : (std::fabs(w) > 1e-6f ? 1.0f / w : 1e6f);
#if defined(__SSE2__)
  // Fix4 of x and y side by side: NaN and below 0 to 0 (max takes its
  // second operand then), 65535 at most, truncated.
  const __m128 cxy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c)));
  const __m128 v = _mm_add_ps(_mm_set1_ps(2048.0f), _mm_mul_ps(cxy, _mm_set1_ps(q)));
  const __m128 f = _mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(16.0f)), _mm_set1_ps(0.5f));
  const __m128i fix = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(f, _mm_setzero_ps()), _mm_set1_ps(65535.0f)));
  d.xy = static_cast<u32>(_mm_cvtsi128_si32(fix)) | static_cast<u32>(_mm_cvtsi128_si32(_mm_srli_si128(fix, 4))) << 16;
#else
  d.xy = Fix4(2048.0f + c[0] * q) | Fix4(2048.0f + c[1] * q) << 16;
#endif
  d.q = q;
  f64 z = parallel ? kZMax * (1.0 - c[2]) : gPbi.zParams[1] + static_cast<f64>(gPbi.zParams[0]) * q;
  if (!(z >= 0)) z = 0;
  d.z = static_cast<u32>(std::min(z, kZMax));
  d.rgba = rgba;
  return d;
}

u8 Outcode(const f32 c[4]) {
  u8 o = 0;
  if (c[2] < 0) o |= 1;
  if (c[0] > kGuard * c[3]) o |= 2;
  if (c[0] < -kGuard * c[3]) o |= 4;
  if (c[1] > kGuard * c[3]) o |= 8;
  if (c[1] < -kGuard * c[3]) o |= 16;
  return o;
}

f32 PlaneDistance(const f32 c[4], int plane) {
  switch (plane) {
    case 0: return c[2];
    case 1: return kGuard * c[3] - c[0];
    case 2: return kGuard * c[3] + c[0];
    case 3: return kGuard * c[3] - c[1];
    default: return kGuard * c[3] + c[1];
  }
}

// A clipped vertex: clip position, colour as floats, texture coordinates.
struct ClipV {
  f32 c[4];
  f32 col[4];
  f32 s, t;
};

int ClipPolygon(ClipV* poly, int n) {
  ClipV tmp[16];
  for (int plane = 0; plane < 5 && n > 0; ++plane) {
    int m = 0;
    for (int i = 0; i < n && m < 15; ++i) {
      const ClipV& a = poly[i];
      const ClipV& b = poly[(i + 1) % n];
      f32 da = PlaneDistance(a.c, plane), db = PlaneDistance(b.c, plane);
      if (da >= 0) tmp[m++] = a;
      if ((da >= 0) != (db >= 0) && m < 16) {
        f32 t = da / (da - db);
        ClipV& o = tmp[m++];
        for (int k = 0; k < 4; ++k) {
          o.c[k] = a.c[k] + (b.c[k] - a.c[k]) * t;
          o.col[k] = a.col[k] + (b.col[k] - a.col[k]) * t;
        }
        o.s = a.s + (b.s - a.s) * t;
        o.t = a.t + (b.t - a.t) * t;
      }
    }
    n = m;
    for (int i = 0; i < n; ++i) poly[i] = tmp[i];
  }
  return n;
}

u32 ModulateColour(u32 c, u32 m) {
#if defined(__SSE2__)
  // Each byte pair's product (at most 0xFE01) in a 16-bit lane.
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<i32>(c)), zero);
  const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<i32>(m)), zero);
  const __m128i p = _mm_srli_epi16(_mm_mullo_epi16(a, b), 8);
  return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
#else
  u32 o = 0;
  for (int i = 0; i < 4; ++i) {
    u32 a = (c >> (8 * i)) & 0xFF, b = (m >> (8 * i)) & 0xFF;
    o |= ((a * b) >> 8) << (8 * i);
  }
  return o;
#endif
}

u32 LitColour(const i8 n[3], const f32* slot) {
  f32 nx = n[0], ny = n[1], nz = n[2];
  f32 len = std::sqrt(nx * nx + ny * ny + nz * nz);
  f32 cosine = len > 0 ? (nx * slot[16] + ny * slot[17] + nz * slot[18]) / len : 0.0f;
  auto chan = [](f32 v) -> u32 {
    if (!(v > 0)) return 0;
    return v >= 255.0f ? 255u : static_cast<u32>(v + 0.5f);
  };
  u32 r = chan(Reg(3, 1) + Reg(3, 0) * cosine);
  u32 g = chan(Reg(3, 3) + Reg(3, 2) * cosine);
  u32 b = chan(Reg(4, 1) + Reg(4, 0) * cosine);
  u32 a = gPbi.alphaTable[0] >> 8;
  return r | g << 8 | b << 16 | a << 24;
}

// Fetches a batch's entries through its chain. -> entry count, -1 stopped.
int FetchEntries(u32 chainAddress, PushBufBatchEntry* out) {
  u32 bytes = PushBufI_FetchChain(chainAddress, false, reinterpret_cast<u8*>(out), 255 * 16, "mesh batch");
  if (gPbi.stopped) return -1;
  return static_cast<int>(bytes / 16);
}

// A strip triangle closes at entry k (k >= 2) unless the entry says no.
bool Closes(const PushBufBatchEntry* e, int k) { return k >= 2 && !(e[k].flags & PUSHBUF_ENTRY_NO_KICK); }

// Queues a clipped polygon as its own batch (a fan fed as a strip).
void QueuePolygon(const ClipV* poly, int n, bool parallel, u32* total) {
  if (n < 3) return;
  u32 at = PushBuf_AllocStaging(1 + 2u * n, total);
  u8* host = PushBufI_StagingHost(at);
  u64 tag[2] = {0x70000000ull | (2u * n), 0};
  std::memcpy(host, tag, 16);
  // Strip order of a fan: 0, 1, n-1, 2, n-2, ...
  int order[16];
  int lo = 1, hi = n - 1, m = 0;
  order[m++] = 0;
  while (lo <= hi) {
    order[m++] = lo++;
    if (lo <= hi) order[m++] = hi--;
  }
  for (int i = 0; i < n; ++i) {
    const ClipV& v = poly[order[i]];
    u32 rgba = 0;
    for (int k = 0; k < 4; ++k)
      rgba |= static_cast<u32>(std::clamp(std::lround(v.col[k]), 0L, 255L)) << (8 * k);
    Decoded d = Project(v.c, rgba, parallel);
    std::memcpy(host + 16 + 16 * i, &d, 16);
    PushBufBatchEntry e{v.s, v.t, static_cast<u16>(i), static_cast<u16>(i < 2 ? PUSHBUF_ENTRY_NO_KICK : 0), 0};
    std::memcpy(host + 16 + 16 * n + 16 * i, &e, 16);
  }
  ++PushBufI_Stats()->clippedPolygons;
  PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_BATCH, static_cast<u32>(n) | static_cast<u32>(n) << 8, at));
}

// Clips a batch's triangles in place: those inside stay, those crossing the
// volume lose their kick and become polygons of their own (with the
// environment coordinates instead of their own for the second pass), those
// wholly outside one plane lose their kick. -> false when stopped.
bool ClipTriangles(PushBufBatchEntry* e, int count, u32 vertexCount, bool parallel, bool env, u32* total) {
  for (int k = 2; k < count; ++k) {
    if (!Closes(e, k)) continue;
    u32 i0 = e[k - 2].vertex, i1 = e[k - 1].vertex, i2 = e[k].vertex;
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
      PushBufI_Stop("mesh batch names no vertex", 0);
      return false;
    }
    u8 o0 = sWork.outcode[i0], o1 = sWork.outcode[i1], o2 = sWork.outcode[i2];
    if ((o0 | o1 | o2) == 0) continue;
    e[k].flags |= PUSHBUF_ENTRY_NO_KICK;
    if (o0 & o1 & o2) continue;  // wholly outside one plane
    ClipV poly[16];
    const u32 idx[3] = {i0, i1, i2};
    const int src[3] = {k - 2, k - 1, k};
    for (int j = 0; j < 3; ++j) {
      std::memcpy(poly[j].c, sWork.clip[idx[j]], 16);
      for (int c = 0; c < 4; ++c) poly[j].col[c] = static_cast<f32>((sWork.rgba[idx[j]] >> (8 * c)) & 0xFF);
      poly[j].s = env ? sWork.env[idx[j]][0] : e[src[j]].s;
      poly[j].t = env ? sWork.env[idx[j]][1] : e[src[j]].t;
    }
    QueuePolygon(poly, ClipPolygon(poly, 3), parallel, total);
  }
  return true;
}

// Clips one batch into a staging copy. -> the copy's chain address, 0 when
// stopped.
u32 ClipBatch(u32 chainAddress, u32 vertexCount, bool parallel, u32* total) {
  PushBufBatchEntry* e = sWork.entries;
  int count = FetchEntries(chainAddress, e);
  if (count < 0 || !ClipTriangles(e, count, vertexCount, parallel, false, total)) return 0;
  u32 at = PushBuf_AllocStaging(1 + static_cast<u32>(count), total);
  u8* host = PushBufI_StagingHost(at);
  u64 tag[2] = {0x70000000ull | static_cast<u32>(count), 0};
  std::memcpy(host, tag, 16);
  std::memcpy(host + 16, e, 16u * count);
  return at;
}

// Each vertex's transform slot of a skinned packet. -> false when stopped.
bool SkinnedSlots(const u8* p, u32 bodyBytes, u32 v, u32 batches, u32 current, bool colours) {
  u32 at = PUSHBUF_MESH_POSITIONS + 6 * v + (colours ? 4 * v : 3 * ((v + 15) & ~15u));
  if (at >= bodyBytes || p[at] == 0 || at + 1u + p[at] > bodyBytes) {
    PushBufI_Stop("bone-index list", at);
    return false;
  }
  const u32 listCount = p[at];
  const i8* list = reinterpret_cast<const i8*>(p + at + 1);
  u16 slots[256];
  for (u32 k = 0; k < listCount; ++k) {
    i64 s = static_cast<i64>(current) + list[k];
    if (s < 0 || s >= PUSHBUF_TRANSFORM_SLOTS) {
      PushBufI_Stop("bone-index list slot", static_cast<u32>(s));
      return false;
    }
    slots[k] = static_cast<u16>(s);
  }
  for (u32 i = 0; i < v; ++i) sWork.vertexSlot[i] = slots[0];
  for (u32 b = 0; b < batches; ++b) {
    u64 d;
    std::memcpy(&d, p + PUSHBUF_MESH_DESCRIPTORS + 8 * b, 8);
    PushBufBatchEntry* e = sWork.entries;
    int count = FetchEntries(static_cast<u32>(d >> 32), e);
    if (count < 0) return false;
    for (int k = 0; k < count; ++k) {
      if (e[k].vertex >= v || e[k].pad >= listCount) {
        PushBufI_Stop("skinned batch entry", e[k].vertex);
        return false;
      }
      sWork.vertexSlot[e[k].vertex] = slots[e[k].pad];
    }
  }
  return true;
}

}  // namespace

void PushBuf_SetVuZParams(f32 z1, f32 z2) {
  gPbi.zParams[0] = z1;
  gPbi.zParams[1] = z2;
}
void PushBuf_GetVuZParams(f32* z1, f32* z2) {
  *z1 = gPbi.zParams[0];
  *z2 = gPbi.zParams[1];
}

void PushBufI_ComposeSlot(u32 slot, const f32 m[4][4], f32 scale) {
  f32 vp[4][4];
  std::memcpy(vp, gPbi.constants + 6 * 16, 64);
  // T = VP x (M transposed: the kit's rows are right, up, at, position) x S.
  f32* t = gPbi.slots[slot];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      f32 sum = 0;
      for (int k = 0; k < 4; ++k) sum += vp[i][k] * m[j][k];
      t[i * 4 + j] = j < 3 ? sum * scale : sum;
    }
  // The light direction (register 2) in the mesh's own axes.
  f32 l[3] = {Reg(2, 0), Reg(2, 1), Reg(2, 2)};
  f32 lm[3];
  for (int i = 0; i < 3; ++i) lm[i] = m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2];
  f32 len = std::sqrt(lm[0] * lm[0] + lm[1] * lm[1] + lm[2] * lm[2]);
  for (int i = 0; i < 3; ++i) t[16 + i] = len > 0 ? lm[i] / len : 0.0f;
  t[19] = 0;
}

void PushBufI_RigidTransform(const u8* cmd) {
  u32 slot = CurrentSlot();
  if (slot >= PUSHBUF_TRANSFORM_SLOTS) {
    PushBufI_Stop("transform slot", slot);
    return;
  }
  f32 scale;
  std::memcpy(&scale, cmd + 16, 4);
  f32 m[4][4];
  std::memcpy(m, cmd + 32, 64);
  PushBufI_ComposeSlot(slot, m, scale);
}

void PushBufI_DrawMesh(const u8* slotData, u32 bytes, bool clip) {
  PushBufInterpStats* stats = PushBufI_Stats();
  if (bytes < 64) {
    PushBufI_Stop("mesh packet", 0);
    return;
  }
  const u8* p = slotData + 32;
  u32 bodyBytes = bytes - 32;
  u32 v = p[PUSHBUF_MESH_VERTEX_COUNT];
  u32 batches = std::min<u32>(p[PUSHBUF_MESH_BATCH_COUNT], PUSHBUF_MESH_MAX_BATCHES);
  u8 flags = p[PUSHBUF_MESH_FLAGS];
  bool colours = flags & PUSHBUF_MESH_HAS_COLOURS;
  u32 need = PUSHBUF_MESH_POSITIONS + 6 * v + (colours ? 4 * v : 3 * ((v + 15) & ~15u));
  if (need > bodyBytes) {
    PushBufI_Stop("mesh packet shorter than its vertices", 0);
    return;
  }
  u32 slot = CurrentSlot();
  if (slot >= PUSHBUF_TRANSFORM_SLOTS) {
    PushBufI_Stop("transform slot", slot);
    return;
  }
  if (v == 0 || batches == 0) return;
  // A skinned packet: each vertex takes the slot its batch entries name
  // through the packet's bone-index list (signed, relative to the current
  // slot); a vertex no entry names keeps the list's first.
  const bool skinned = flags & PUSHBUF_MESH_SKINNED;
  if (skinned && !SkinnedSlots(p, bodyBytes, v, batches, slot, colours)) return;
  gPbi.meshParam = ReadLE16(p + PUSHBUF_MESH_PARAM);
  gPbi.liveFromLinear = gPbi.stagingLinear;
  gPbi.drawing = true;
  const f32* t = gPbi.slots[slot];
  bool parallel = Parallel();

  // Decode (with clip marks for the clipping draw).
  const u8* pos = p + PUSHBUF_MESH_POSITIONS;
#if defined(__SSE2__)
  // The four rows at once: the matrix's columns, kept while the slot is.
  const f32* colsOf = nullptr;
  __m128 col0 = _mm_setzero_ps(), col1 = col0, col2 = col0, col3 = col0;
#endif
  for (u32 i = 0; i < v; ++i) {
    f32 x = static_cast<i16>(ReadLE16(pos + 6 * i)), y = static_cast<i16>(ReadLE16(pos + 6 * i + 2)),
        z = static_cast<i16>(ReadLE16(pos + 6 * i + 4));
    if (skinned) t = gPbi.slots[sWork.vertexSlot[i]];
    f32* c = sWork.clip[i];
#if defined(__SSE2__)
    if (t != colsOf) {
      col0 = _mm_loadu_ps(t);
      col1 = _mm_loadu_ps(t + 4);
      col2 = _mm_loadu_ps(t + 8);
      col3 = _mm_loadu_ps(t + 12);
      _MM_TRANSPOSE4_PS(col0, col1, col2, col3);
      colsOf = t;
    }
    // Per row ((t0 x + t1 y) + t2 z) + t3, as the scalar sum.
    const __m128 sum = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(col0, _mm_set1_ps(x)), _mm_mul_ps(col1, _mm_set1_ps(y))),
                   _mm_mul_ps(col2, _mm_set1_ps(z))),
        col3);
    _mm_storeu_ps(c, sum);
#else
    for (int r = 0; r < 4; ++r) c[r] = t[r * 4] * x + t[r * 4 + 1] * y + t[r * 4 + 2] * z + t[r * 4 + 3];
#endif
    sWork.outcode[i] = clip ? Outcode(c) : 0;
  }
  stats->vertices += v;

  // Colours.
  const u8* after = pos + 6 * v;
  const i8* normals = colours ? nullptr : reinterpret_cast<const i8*>(after);
  const u32 materialFlags = gPbi.materialFlags, materialColour = gPbi.materialColour;
  for (u32 i = 0; i < v; ++i) {
    u32 c;
    if (materialFlags & PUSHBUF_MAT_UNTEXTURED) c = 0xFFFFFFFF;
    else if (colours) {
      c = ReadLE32(after + 4 * i);
      if (materialFlags & 0x400) c = ModulateColour(c, materialColour);
    } else c = LitColour(normals + 3 * i, skinned ? gPbi.slots[sWork.vertexSlot[i]] : t);
    sWork.rgba[i] = c;
    sWork.decoded[i] = Project(sWork.clip[i], c, parallel);
  }

  u32 total = 0;
  u64 descriptors[PUSHBUF_MESH_MAX_BATCHES], original[PUSHBUF_MESH_MAX_BATCHES];
  std::memcpy(descriptors, p + PUSHBUF_MESH_DESCRIPTORS, 8 * PUSHBUF_MESH_MAX_BATCHES);
  std::memcpy(original, descriptors, sizeof original);

  // The clipping draw: each batch clipped into its own staging copy.
  if (clip) {
    for (u32 b = 0; b < batches && !gPbi.stopped; ++b) {
      u32 copy = ClipBatch(static_cast<u32>(descriptors[b] >> 32), v, parallel, &total);
      if (!copy) {
        gPbi.drawing = false;
        return;
      }
      descriptors[b] = (descriptors[b] & 0xFFFFFFFFull) | static_cast<u64>(copy) << 32;
    }
  }

  // Decoded vertices behind a header of chain tags, one pair per batch.
  u32 staging = PushBuf_AllocStaging(v + 8, &total);
  u8* host = PushBufI_StagingHost(staging);
  std::memset(host, 0, 128);
  std::memcpy(host + 128, sWork.decoded, 16u * v);
  bool second = !colours && (gPbi.materialFlags & PUSHBUF_MAT_SECOND_PASS) && gPbi.slotTexture[1];
  for (u32 b = 0; b < batches; ++b) {
    u64 ref = 0x30000000ull | v | static_cast<u64>(staging + 128) << 32;
    u64 next = 0x20000000ull | (descriptors[b] >> 32) << 32;
    std::memcpy(host + 32 * b, &ref, 8);
    std::memcpy(host + 32 * b + 16, &next, 8);
    if ((descriptors[b] & 0xFF) > PUSHBUF_REQ_DECODE_BATCH) {
      PushBufI_Stop("mesh batch kind", static_cast<u32>(descriptors[b]));
      gPbi.drawing = false;
      return;
    }
    u64 request = static_cast<u64>(staging + 32 * b) << 32 | (descriptors[b] & 0xFFFF00FFull);
    if (b + 1 == batches && !second) PushBufI_QueueWithRelease(request, total);
    else PushBuf_QueueRequest(request);
  }
  if (!second || gPbi.stopped) {
    gPbi.drawing = false;
    return;
  }

  // Second pass: environment coordinates, additive blend with the slot-1
  // texture, the batches again, then the blend and the texture restored.
  f32 ds = ReadLEF32(gPbi.constants + 12 * 16);
  for (u32 i = 0; i < v; ++i) {
    const i8* n = normals + 3 * i;
    f32 ex = (t[0] * n[0] + t[1] * n[1] + t[2] * n[2]) * Reg(0, 0) * ds;
    f32 ey = (t[4] * n[0] + t[5] * n[1] + t[6] * n[2]) * Reg(0, 1) * ds;
    f32 ez = (t[12] * n[0] + t[13] * n[1] + t[14] * n[2]) * 0.000242926f * ds;
    f32 len = std::sqrt(ex * ex + ey * ey + ez * ez);
    sWork.env[i][0] = len > 0 ? 0.5f + 0.5f * ex / len : 0.5f;
    sWork.env[i][1] = len > 0 ? 0.5f + 0.5f * ey / len : 0.5f;
  }
  PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_TEXTURE, gPbi.slotTextureNumber[1], gPbi.slotTexture[1]));
  auto queueAlpha = [&](u64 value) {
    u32 at = PushBuf_AllocStaging(2, &total);
    u64 packet[4] = {0x1000000000008001ull, 0x0E, value, GS_ALPHA_1};
    std::memcpy(PushBufI_StagingHost(at), packet, 32);
    PushBuf_QueueGifPacket(2, at);
  };
  queueAlpha(0x68 | static_cast<u64>(gPbi.materialFixedAlpha) << 32);
  for (u32 b = 0; b < batches && !gPbi.stopped; ++b) {
    PushBufBatchEntry* e = sWork.entries;
    int count = FetchEntries(static_cast<u32>(original[b] >> 32), e);
    if (count < 0 || (clip && !ClipTriangles(e, count, v, parallel, true, &total))) {
      gPbi.drawing = false;
      return;
    }
    for (int k = 0; k < count; ++k) {
      u32 idx = std::min<u32>(e[k].vertex, v - 1);
      e[k].s = sWork.env[idx][0];
      e[k].t = sWork.env[idx][1];
    }
    u32 at = PushBuf_AllocStaging(2 + static_cast<u32>(count), &total);
    u8* h = PushBufI_StagingHost(at);
    u64 tags[4] = {0x30000000ull | v | static_cast<u64>(staging + 128) << 32, 0,
                   0x70000000ull | static_cast<u32>(count), 0};
    std::memcpy(h, tags, 32);
    std::memcpy(h + 32, e, 16u * count);
    PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_BATCH, v | static_cast<u32>(count) << 8, at));
  }
  queueAlpha(Kit_GetGsShadows()->alpha1);
  PushBufI_QueueWithRelease(
      PushBuf_Request(PUSHBUF_REQ_TEXTURE, gPbi.slotTextureNumber[0], gPbi.slotTexture[0]), total);
  gPbi.drawing = false;
}

// The batch feed: decoded vertices and the batch's strip entries become
// GIF packets of a triangle strip (per vertex ST when textured, RGBAQ and
// XYZ2), behind the texture's TEX0 for the level of detail the batch chose.
void PushBufI_FeedBatch(const u8* data, u32 bytes, u32 count) {
  PushBufInterpStats* stats = PushBufI_Stats();
  u32 vcount = count & 0xFF, ecount = count >> 8;
  if ((vcount + ecount) * 16u > bytes) {
    PushBufI_Stop("mesh batch shorter than its request", 0);
    return;
  }
  const Decoded* verts = reinterpret_cast<const Decoded*>(data);
  const PushBufBatchEntry* e = reinterpret_cast<const PushBufBatchEntry*>(data + 16u * vcount);
  for (u32 k = 0; k < ecount; ++k)
    if (e[k].vertex >= vcount) {
      PushBufI_Stop("mesh batch names no vertex", 0);
      return;
    }
  f32 du = gPbi.uvOffset[0], dv = gPbi.uvOffset[1];
  bool textured = gPbi.materialFlags & PUSHBUF_MAT_TEXTURED;

  // Level of detail: texels per pixel over the batch's triangles.
  u64 tex0 = 0;
  if (textured) {
    u64 entry7;
    std::memcpy(&entry7, gPbi.vu0 + PUSHBUF_VU0_LOD_TEX0 * 16u, 8);
    f64 tw = std::ldexp(1.0, static_cast<int>((entry7 >> 26) & 15));
    f64 th = std::ldexp(1.0, static_cast<int>((entry7 >> 30) & 15));
    f64 screen = 0, texels = 0;
    for (u32 k = 2; k < ecount; ++k) {
      if (e[k].flags & PUSHBUF_ENTRY_NO_KICK) continue;
      const Decoded& a = verts[e[k - 2].vertex];
      const Decoded& b = verts[e[k - 1].vertex];
      const Decoded& c = verts[e[k].vertex];
      f64 ax = (a.xy & 0xFFFF) / 16.0, ay = (a.xy >> 16) / 16.0;
      f64 bx = (b.xy & 0xFFFF) / 16.0, by = (b.xy >> 16) / 16.0;
      f64 cx = (c.xy & 0xFFFF) / 16.0, cy = (c.xy >> 16) / 16.0;
      screen += std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay));
      texels += std::fabs((e[k - 1].s - e[k - 2].s) * (e[k].t - e[k - 2].t) -
                          (e[k].s - e[k - 2].s) * (e[k - 1].t - e[k - 2].t)) *
                tw * th;
    }
    int entry = 7;
    if (screen <= 0) entry = texels > 0 ? 0 : 7;
    else if (texels > 0) {
      f64 lod = 0.5 * std::log2(texels / screen);
      entry = 7 - static_cast<int>(std::clamp(std::floor(lod + 0.5), 0.0, 7.0));
    }
    gPbi.lastLodEntryPlusOne = entry + 1;
    std::memcpy(&tex0, gPbi.vu0 + (PUSHBUF_VU0_LOD_TEX0 + 7 - entry) * 16u, 8);
    u32 n = gPbi.textureNumber;
    if (entry >= 6 && screen > 0 && n < 512) {
      u8* word = gPbi.vu1 + PUSHBUF_VU1_MARKS * 16u + (n >> 6) * 16u + ((n & 0x30) >> 2);
      WriteLE32(word, ReadLE32(word) | 1u << (n & 15));
    }
  }

  // Packets of at most (capacity - 3) / 3 vertices; a strip that goes on in
  // the next packet repeats its last two vertices without a kick.
  u32 k = 0;
  while (k < ecount) {
    u32 cap;
    u64* out = PushBufI_InputBuffer(&cap);
    u32 q = 0;
    if (textured) {
      out[q * 2] = 0x1000000000008001ull;
      out[q * 2 + 1] = 0x0E;
      ++q;
      out[q * 2] = tex0;
      out[q * 2 + 1] = GS_TEX0_1;
      ++q;
    }
    u32 tagAt = q++;
    u32 start = k == 0 ? 0 : k - 2;
    const u32 perVertex = textured ? 3 : 2;  // untextured strips carry no ST
    u32 room = (cap - q) / perVertex;
    u32 end = std::min(ecount, start + room);
    u64* o = out + 2 * q;
#if defined(__SSE2__)
    const __m128 uvOffset = _mm_setr_ps(du, dv, 0, 0);
#endif
    // One vertex; noKick is 0 or XYZ2's no-kick bit.
    auto put = [&](const PushBufBatchEntry& ej, u64 noKick) {
      const Decoded& d = verts[ej.vertex];
#if defined(__SSE2__)
      const __m128i zero = _mm_setzero_si128();
      if (textured) {
        // (s + du) x q and (t + dv) x q in two lanes, then q alone.
        const __m128 q = _mm_load_ss(&d.q);
        const __m128 est = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&ej)));
        const __m128 st = _mm_mul_ps(_mm_add_ps(est, uvOffset), _mm_shuffle_ps(q, q, 0));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_castps_si128(st));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 1), _mm_castps_si128(q));
        o += 2;
      }
      // RGBAQ's bytes and XYZ2's 16-bit x and y widened to 32-bit words.
      const __m128i rgba = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<i32>(d.rgba)), zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi16(rgba, zero));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 2),
                       _mm_unpacklo_epi16(_mm_cvtsi32_si128(static_cast<i32>(d.xy)), zero));
#else
      if (textured) {
        f32 s = (ej.s + du) * d.q, t = (ej.t + dv) * d.q;
        u32 su, tu, qu;
        std::memcpy(&su, &s, 4);
        std::memcpy(&tu, &t, 4);
        std::memcpy(&qu, &d.q, 4);
        o[0] = su | static_cast<u64>(tu) << 32;
        o[1] = qu;
        o += 2;
      }
      o[0] = (d.rgba & 0xFF) | static_cast<u64>((d.rgba >> 8) & 0xFF) << 32;
      o[1] = ((d.rgba >> 16) & 0xFF) | static_cast<u64>(d.rgba >> 24) << 32;
      o[2] = (d.xy & 0xFFFF) | static_cast<u64>(d.xy >> 16) << 32;
#endif
      o[3] = d.z | noKick;
      o += 4;
    };
    // The strip's last two vertices again, without a kick, then the new
    // ones; the first two entries of the batch draw nothing.
    const u32 mid = std::min(k, end);
    for (u32 j = start; j < mid; ++j) put(e[j], 1ull << 47);
    u64 triangles = 0;
    for (u32 j = mid; j < end; ++j) {
      const u64 noKick = e[j].flags & PUSHBUF_ENTRY_NO_KICK;
      triangles += noKick ^ 1;
      put(e[j], noKick << 47);
    }
    for (u32 j = mid; j < std::min(end, 2u); ++j) triangles -= (e[j].flags & PUSHBUF_ENTRY_NO_KICK) ^ 1;
    q = static_cast<u32>((o - out) / 2);
    stats->triangles += triangles;
    out[tagAt * 2] = GifTag(end - start, 1, 0, 0, GIF_PACKED, perVertex);
    out[tagAt * 2 + 1] = textured ? 0x512 : 0x51;  // (ST,) RGBAQ, XYZ2
    PushBufI_SetKick(q, true);
    k = end;
  }
}
