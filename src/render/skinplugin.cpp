// The game's skin plugin: each geometry's skin data read and written in the
// kit's skin chunk forms (standard, old, native pre-instanced, and the old
// atomic form), the atomic's hierarchy and look callback, and the skin
// pipeline whose one node hands atomics to the push buffer.
//
// Outside data: every count and size is checked against the chunk and the
// geometry's vertex count, bone numbers a weighted vertex names against the
// bone count, weights must be finite; a chunk that does not fit is refused
// with a message and nothing half-made is kept.
#include <cmath>
#include <cstring>

#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/meshblob.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"

namespace {

// Plugin state: set at registration and by the engine's open and close;
// lives for the run, never saved.
struct SkinGlobals {
  // Minus one means not registered yet. GeometryWord and Skin_AtomicGetData test the offsets for
  // below zero and answer null until Skin_RegisterPlugin has stored real ones.
  i32 atomicOffset = -1;
  i32 geometryOffset = -1;
  KitPipeline* pipeline = nullptr;
  KitFreeList* records = nullptr;
  i32 openCount = 0;
  // The mesh kind SkinNode_Body falls back on when a geometry reports kind 0. It is 0 until the
  // first engine open sets it to 2.
  u8 mode = 0;
  // Incremented before use, so the first record gets serial 1. Closing the engine does not reset
  // it, so a record made after a reopen does not repeat an earlier number until the count wraps.
  u32 serial = 0;
};
SkinGlobals sSkin;

const char kNodeName[] = "nodeGenericSkinAtomicAllInOne.csl";

// The geometry's extension is one 32-bit word holding the device address of its record, not a host
// pointer; 0 means no skin. The const_cast lets the const getters and SetSkinAddress share this
// one lookup.
u32* GeometryWord(const KitGeometry* g) {
  if (!g || sSkin.geometryOffset < 0) return nullptr;
  return reinterpret_cast<u32*>(Kit_GetExtension(KIT_CLASS_GEOMETRY, const_cast<KitGeometry*>(g), sSkin.geometryOffset));
}

SkinRecord* RecordAt(u32 address) {
  return address ? static_cast<SkinRecord*>(DevMem_Translate(address, sizeof(SkinRecord))) : nullptr;
}

// Translates a device address for host access. A size of 0 is asked for as 1, so an empty array in
// a live block still yields a pointer, while address 0 yields null.
u8* Host(u32 address, u32 size) { return address ? static_cast<u8*>(DevMem_Translate(address, size ? size : 1)) : nullptr; }

// One block holds four arrays: used bone numbers, 64-byte matrices, and per vertex 4 bytes of bone
// numbers plus 16 of weights. The extra 15 bytes pay for aligning the matrices. With 4 bones, 3
// used and 10 vertices this is 3 + 200 + 256 + 15 = 474. The sum is 32-bit; the stream readers
// compare their counts with the chunk length in 64 bits before coming here.
u32 DataBytes(u32 bones, u32 used, u32 vertices) { return used + vertices * 20 + bones * 64 + 15; }

// A cleared record from the free list, mapped. -> its address, 0 none.
u32 NewRecord() {
  // Made on demand, because a record may be wanted before EngineOpen has created the list.
  if (!sSkin.records) sSkin.records = Kit_FreeListCreate(sizeof(SkinRecord), 20, 16);
  void* r = Kit_FreeListAlloc(sSkin.records);
  if (!r) return 0;
  std::memset(r, 0, sizeof(SkinRecord));
  u32 address = DevMem_Map(r, sizeof(SkinRecord));
  if (!address) {
    Kit_FreeListFree(sSkin.records, r);
    return 0;
  }
  static_cast<SkinRecord*>(r)->serial = ++sSkin.serial;
  return address;
}

// Takes the host pointer before unmapping, since it is found through the mapping and Kit_MemFree
// needs it. Zeroing the caller's address makes a second call harmless.
void FreeBlock(u32* address) {
  if (!*address) return;
  void* host = DevMem_Translate(*address, 1);
  DevMem_Unmap(*address);
  Kit_MemFree(host);
  *address = 0;
}

// The blocks go first because their addresses are stored in the record itself. The record must be
// unmapped before it returns to the free list, which may hand the same memory out again.
void FreeRecord(u32 address) {
  SkinRecord* r = RecordAt(address);
  if (!r) return;
  FreeBlock(&r->dataBlock);
  FreeBlock(&r->splitBlock);
  // Both tables are addresses inside the split block just freed, not blocks of their own, so they
  // are cleared and not freed.
  r->splitMeshTable = r->runTable = 0;
  r->boneLimit = r->splitMeshCount = r->runCount = 0;
  DevMem_Unmap(address);
  Kit_FreeListFree(sSkin.records, r);
}

// A mapped, cleared block. -> its address, 0 when it cannot be made.
u32 NewBlock(u32 bytes) {
  void* host = Kit_MemAlloc(bytes);
  if (!host) return 0;
  std::memset(host, 0, bytes);
  u32 address = DevMem_Map(host, bytes);
  if (!address) Kit_MemFree(host);
  return address;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

int Skin_CreateData(SkinRecord* skin, u32 bones, u32 used, u32 vertices, const u8* usedBones, const f32* weights,
                    const u32* indices, const f32* matrices) {
  // Makes the data block and lays out its arrays. Any source array may be null: its part then
  // stays zero, and the stream readers use this to read straight into the block. Fields are set
  // after the allocation succeeds, so a failure leaves the record unchanged.
  u32 bytes = DataBytes(bones, used, vertices);
  u32 block = NewBlock(bytes);
  if (!block) return 0;
  skin->dataBlock = block;
  skin->boneCount = bones;
  skin->usedBoneCount = used;
  skin->usedBones = block;
  // Rounds up to 16 bytes. With the block at 0x1000, 3 used bones, 4 bones and 10 vertices, the
  // matrices start at 0x1010, the indices at 0x1110 and the weights at 0x1138, ending at 0x11D8:
  // 472 of the 474 bytes allocated.
  skin->inverseMatrices = (block + used + 15) & ~15u;
  skin->vertexIndices = skin->inverseMatrices + bones * 64;
  skin->vertexWeights = skin->vertexIndices + vertices * 4;
  if (usedBones && used) std::memcpy(Host(skin->usedBones, used), usedBones, used);
  if (matrices && bones) std::memcpy(Host(skin->inverseMatrices, bones * 64), matrices, bones * 64u);
  if (indices && vertices) std::memcpy(Host(skin->vertexIndices, vertices * 4), indices, vertices * 4u);
  if (weights && vertices) std::memcpy(Host(skin->vertexWeights, vertices * 16), weights, vertices * 16u);
  return 1;
}

// The running maximum carries over between vertices, so each vertex is tested from slot max
// onward. Weights (0.5, 0.5, 0, 0) raise it to 2, then (0.4, 0.3, 0.3, 0) raises it to 3. The scan
// of a vertex ends at the first zero, so weights are expected to be packed from slot 0. The result
// is 1 to 4, and 1 for no vertices.
u32 Skin_FindMaxWeights(const f32* weights, u32 vertices) {
  u32 max = 1;
  for (u32 v = 0; v < vertices && max < 4; ++v)
    while (max < 4 && weights[v * 4 + max] != 0.0f) ++max;
  return max;
}

// Collects distinct bone numbers in order of first use, not sorted. Byte k of a vertex's index
// word pairs with weight k: 0x00000502 with weights (0.6, 0.4, 0, 0) adds 2, then 5. The caller
// must give room for as many distinct numbers as can occur; the readers run CheckVertices first,
// so the bone count is enough.
u32 Skin_FindUsedBones(const u32* indices, const f32* weights, u32 maxWeights, u8* out, u32 vertices) {
  u32 count = 0;
  for (u32 v = 0; v < vertices; ++v)
    for (u32 k = 0; k < maxWeights && k < 4; ++k) {
      if (weights[v * 4 + k] == 0.0f) continue;
      u8 bone = static_cast<u8>(indices[v] >> (8 * k));
      bool seen = false;
      for (u32 i = 0; i < count && !seen; ++i) seen = out[i] == bone;
      if (!seen) out[count++] = bone;
    }
  return count;
}

// Null also for a record from NativeRead, which has a bone count but no data block, so its array
// addresses stay 0. The same holds for the three getters below.
const f32* Skin_GetInverseMatrices(const SkinRecord* s) {
  return s ? reinterpret_cast<const f32*>(Host(s->inverseMatrices, s->boneCount * 64)) : nullptr;
}
const u8* Skin_GetUsedBones(const SkinRecord* s) { return s ? Host(s->usedBones, s->usedBoneCount) : nullptr; }
// Asks for the first element only, because the vertex count belongs to the geometry and is not
// passed in. The caller must bound its own reads by that count.
const u32* Skin_GetVertexIndices(const SkinRecord* s) {
  return s ? reinterpret_cast<const u32*>(Host(s->vertexIndices, 4)) : nullptr;
}
const f32* Skin_GetVertexWeights(const SkinRecord* s) {
  return s ? reinterpret_cast<const f32*>(Host(s->vertexWeights, 16)) : nullptr;
}
// The block holds one byte per bone, then two bytes for each split mesh and each run, which gives
// the size asked for here.
const u8* Skin_GetSplitBlock(const SkinRecord* s) {
  return s && s->splitBlock ? Host(s->splitBlock, s->boneCount + 2 * (s->splitMeshCount + s->runCount)) : nullptr;
}

SkinRecord* Skin_GeometryGetSkin(const KitGeometry* g) {
  u32* w = GeometryWord(g);
  return w ? RecordAt(*w) : nullptr;
}
u32 Skin_GeometryGetSkinAddress(const KitGeometry* g) {
  u32* w = GeometryWord(g);
  return w ? *w : 0;
}

namespace {

// Takes ownership of the record. A geometry without the extension word cannot hold it, so it is
// freed at once instead of leaking.
void SetSkinAddress(KitGeometry* g, u32 address) {
  u32* w = GeometryWord(g);
  if (!w) {
    FreeRecord(address);
    return;
  }
  // Without this return, storing the same address again would free the record and then keep its
  // dead address.
  if (*w == address) return;
  if (*w) FreeRecord(*w);
  *w = address;
}

}  // namespace

// Records are made and stored by this plugin's readers; null clears the
// geometry's record, the record already stored changes nothing.
KitGeometry* Skin_GeometrySetSkin(KitGeometry* g, SkinRecord* skin) {
  if (!skin) SetSkinAddress(g, 0);
  return g;
}

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------

namespace {

// Returns false so a check can log and fail in one expression, either assigned to ok or followed
// by a comma and the real return value.
bool Refuse(const char* what, u32 value) {
  Sys_Printf("skin chunk refused: %s (%u)\n", what, value);
  return false;
}

// The weighted bone numbers of every vertex lie below the bone count; the
// weights are finite.
bool CheckVertices(const u32* indices, const f32* weights, u32 vertices, u32 bones) {
  for (u32 v = 0; v < vertices; ++v)
    for (u32 k = 0; k < 4; ++k) {
      f32 w = weights[v * 4 + k];
      if (!std::isfinite(w)) return Refuse("weight not finite", v);
      // A bone number with zero weight is ignored, so filler bytes do not cause a refusal: with 10
      // bones, 0xFF000003 and weights (1, 0, 0, 0) pass.
      if (w != 0.0f && ((indices[v] >> (8 * k)) & 0xFF) >= bones) return Refuse("vertex names no bone", v);
    }
  return true;
}

bool AllFinite(const f32* m, u32 n) {
  for (u32 i = 0; i < n; ++i)
    if (!std::isfinite(m[i])) return false;
  return true;
}

KitStream* NativeRead(KitStream* stream, i32 length, KitGeometry* g) {
  // Bytes of the enclosing chunk not yet consumed. Each header and each skipped chunk is taken off
  // it, so the search for the struct chunk cannot run past the geometry's own data.
  u32 left = static_cast<u32>(length);
  for (;;) {
    KitChunkHeader h;
    // The header size is tested first, so left - 16 cannot wrap round when few bytes remain.
    if (left < KIT_CHUNK_HEADER_SIZE || !Kit_StreamReadChunkHeader(stream, &h) || h.length > left - 16) {
      Refuse("native chunk missing", left);
      return nullptr;
    }
    left -= 16;
    if (h.type == KIT_CHUNK_STRUCT) {
      // Versions from 0x34000 up to but not including 0x36004 are accepted.
      if (h.version < 0x34000 || h.version >= 0x36004) {
        Kit_ErrorSet(SKIN_PLUGIN_ID, SKIN_ERROR_NATIVE_VERSION);
        Refuse("native version", h.version);
        return nullptr;
      }
      u32 platform, bones;
      if (h.length < 8 || !Kit_StreamReadU32(stream, &platform) || platform != SKIN_NATIVE_PLATFORM ||
          !Kit_StreamReadU32(stream, &bones)) {
        Refuse("native platform", h.length);
        return nullptr;
      }
      // Keeps the count within what the one-byte field of the standard form can hold.
      if (bones > 255) {
        Refuse("native bone count", bones);
        return nullptr;
      }
      u32 address = NewRecord();
      if (!address) return nullptr;
      // The native form supplies no arrays here, just the bone count, which GeometryWrite later
      // writes back for a pre-instanced geometry.
      RecordAt(address)->boneCount = bones;
      SetSkinAddress(g, address);
      return stream;
    }
    if (!Kit_StreamSkip(stream, h.length)) return nullptr;
    left -= h.length;
  }
}

// The standard and old geometry forms. -> the record's address, 0 refused.
u32 ReadGeometryForm(KitStream* stream, u32 length, u32 vertices) {
  u8 header[4];
  if (length < 4 || Kit_StreamRead(stream, header, 4) != 4) return Refuse("short header", length), 0;
  // Byte 2 of the header tells the forms apart: the standard one stores its maximum weights there,
  // at least 1, and the old one has 0. The old form lists no used bones, so room is kept for every
  // bone and the list is worked out after reading.
  const u32 bones = header[0];
  const bool standard = header[2] != 0;
  const u32 used = standard ? header[1] : bones;
  // The smallest chunk that can hold these counts, in 64 bits so a large vertex count cannot wrap
  // and pass. Standard with 30 bones, 20 used and 100 vertices: 4 + 20 + 2000 + 1920 + 12 = 3956.
  // The old form has 4 extra bytes per bone and no trailing counts: 4 + 2000 + 2040 = 4044.
  const u64 fixed = 4 + (standard ? used : 0) + 20ull * vertices + (standard ? 64ull : 68ull) * bones + (standard ? 12 : 0);
  if (fixed > length) return Refuse("counts do not fit the chunk", length), 0;
  if (standard && header[2] > 4) return Refuse("max weights", header[2]), 0;
  u32 address = NewRecord();
  if (!address) return 0;
  SkinRecord* r = RecordAt(address);
  // From here on failures only clear ok, and later steps are skipped by short-circuit. The single
  // exit below then frees the record with whatever blocks it has gained.
  bool ok = Skin_CreateData(r, bones, used, vertices, nullptr, nullptr, nullptr, nullptr);
  u8* usedBones = ok ? Host(r->usedBones, used) : nullptr;
  u32* indices = ok ? reinterpret_cast<u32*>(Host(r->vertexIndices, vertices * 4)) : nullptr;
  f32* weights = ok ? reinterpret_cast<f32*>(Host(r->vertexWeights, vertices * 16)) : nullptr;
  f32* matrices = ok ? reinterpret_cast<f32*>(Host(r->inverseMatrices, bones * 64)) : nullptr;
  if (ok && standard && used) {
    ok = Kit_StreamRead(stream, usedBones, used) == used;
    for (u32 i = 0; ok && i < used; ++i)
      if (usedBones[i] >= bones) ok = Refuse("used bone", usedBones[i]);
  }
  for (u32 v = 0; ok && v < vertices; ++v) ok = Kit_StreamReadU32(stream, &indices[v]);
  ok = ok && Kit_StreamReadF32s(stream, weights, vertices * 4);
  if (ok && standard) {
    r->maxWeights = header[2];
    ok = Kit_StreamReadF32s(stream, matrices, bones * 16);
    // In order: bone limit, split mesh count, run count. With no split meshes there is no split
    // block, and the run count is not stored.
    u32 counts[3] = {0, 0, 0};
    for (u32 i = 0; ok && i < 3; ++i) ok = Kit_StreamReadU32(stream, &counts[i]);
    if (ok) {
      r->boneLimit = counts[0];
      if (counts[1] > 0) {
        // With 30 bones, 4 split meshes and 10 runs this is 30 + 8 + 20 = 58 bytes. Limiting both
        // counts to 0xFFFF keeps the later narrowing to 32 bits exact, and the size must fit both
        // the stream and the rest of the chunk.
        u64 blockBytes = bones + 2ull * counts[1] + 2ull * counts[2];
        if (counts[1] > 0xFFFF || counts[2] > 0xFFFF || blockBytes > Kit_StreamRemaining(stream) ||
            fixed + blockBytes > length) {
          ok = Refuse("split block does not fit the chunk", counts[1]);
        } else {
          u32 block = NewBlock(static_cast<u32>(blockBytes));
          ok = block != 0;
          if (ok) {
            // Stored before the read, so that FreeRecord also releases the block if the read comes
            // up short.
            r->splitBlock = block;
            r->splitMeshCount = counts[1];
            r->runCount = counts[2];
            // With the block at 0x2000, 30 bones and 4 split meshes, the mesh table is at 0x201E
            // and the run table at 0x2026.
            r->splitMeshTable = block + bones;
            r->runTable = r->splitMeshTable + 2 * counts[1];
            ok = Kit_StreamRead(stream, Host(block, static_cast<u32>(blockBytes)), static_cast<u32>(blockBytes)) ==
                 blockBytes;
          }
        }
      }
    }
  } else if (ok) {
    // Each bone of the old form has 4 bytes that are skipped, then its 16 floats.
    for (u32 b = 0; ok && b < bones; ++b) ok = Kit_StreamSkip(stream, 4) && Kit_StreamReadF32s(stream, matrices + 16 * b, 16);
  }
  ok = ok && AllFinite(matrices, bones * 16) && CheckVertices(indices, weights, vertices, bones);
  // The old form lacks these two values, so they are derived, and only after CheckVertices has
  // shown that weighted bone numbers are below the bone count; the list then fits its space.
  // GeometryWrite can afterwards save the record in the standard form.
  if (ok && !standard) {
    r->maxWeights = Skin_FindMaxWeights(weights, vertices);
    r->usedBoneCount = Skin_FindUsedBones(indices, weights, r->maxWeights, usedBones, vertices);
  }
  if (!ok) {
    FreeRecord(address);
    return 0;
  }
  return address;
}

// The geometry's flags choose the form, and its vertex count sizes the arrays, so both must be set
// before this runs. The record is attached once fully read and checked, replacing an earlier one;
// on a refused standard or old chunk the geometry keeps what it had.
KitStream* GeometryRead(KitStream* stream, i32 length, void* object, i32, i32) {
  KitGeometry* g = static_cast<KitGeometry*>(object);
  if (Kit_GeometryGetFlags(g) & KIT_GEOMETRY_PREINSTANCED) return NativeRead(stream, length, g);
  u32 address = ReadGeometryForm(stream, static_cast<u32>(length), static_cast<u32>(Kit_GeometryGetNumVertices(g)));
  if (!address) return nullptr;
  SetSkinAddress(g, address);
  return stream;
}

u32 VerticesOf(const KitGeometry* g) { return static_cast<u32>(Kit_GeometryGetNumVertices(g)); }

// Without a record nothing is written and the call succeeds, in step with GeometrySize returning
// 0. Other records go out as native or standard; the old form is read but not written.
KitStream* GeometryWrite(KitStream* stream, i32, const void* object, i32, i32) {
  const KitGeometry* g = static_cast<const KitGeometry*>(object);
  const SkinRecord* r = Skin_GeometryGetSkin(g);
  if (!r) return stream;
  int ok;
  if (Kit_GeometryGetFlags(g) & KIT_GEOMETRY_PREINSTANCED) {
    ok = Kit_StreamWriteChunkHeader(stream, KIT_CHUNK_STRUCT, 8) && Kit_StreamWriteU32(stream, SKIN_NATIVE_PLATFORM) &&
         Kit_StreamWriteU32(stream, r->boneCount);
    return ok ? stream : nullptr;
  }
  u32 v = VerticesOf(g);
  // The readers admit at most 255 bones and 4 weights, so the narrowing loses nothing for records
  // they made.
  u8 header[4] = {static_cast<u8>(r->boneCount), static_cast<u8>(r->usedBoneCount), static_cast<u8>(r->maxWeights), 0};
  ok = Kit_StreamWrite(stream, header, 4);
  if (ok && r->usedBoneCount) ok = Kit_StreamWrite(stream, Skin_GetUsedBones(r), r->usedBoneCount);
  const u32* indices = v ? reinterpret_cast<const u32*>(Host(r->vertexIndices, v * 4)) : nullptr;
  const f32* weights = v ? reinterpret_cast<const f32*>(Host(r->vertexWeights, v * 16)) : nullptr;
  for (u32 i = 0; ok && i < v; ++i) ok = Kit_StreamWriteU32(stream, indices[i]);
  ok = ok && (v == 0 || Kit_StreamWriteF32s(stream, weights, v * 4));
  ok = ok && (r->boneCount == 0 || Kit_StreamWriteF32s(stream, Skin_GetInverseMatrices(r), r->boneCount * 16));
  // The three counts are written even when zero, because ReadGeometryForm expects them; the split
  // block follows only with a nonzero mesh count, the same test as in the reader.
  ok = ok && Kit_StreamWriteU32(stream, r->boneLimit) && Kit_StreamWriteU32(stream, r->splitMeshCount) &&
       Kit_StreamWriteU32(stream, r->runCount);
  if (ok && r->splitMeshCount)
    ok = Kit_StreamWrite(stream, Skin_GetSplitBlock(r), r->boneCount + 2 * (r->splitMeshCount + r->runCount));
  return ok ? stream : nullptr;
}

// Must agree byte for byte with GeometryWrite, so change the two together. With 30 bones, 20 used,
// 100 vertices, 4 split meshes and 10 runs: 4 + 20 + 2000 + 1920 + 12 + 58 = 4014.
i32 GeometrySize(const void* object, i32, i32) {
  const KitGeometry* g = static_cast<const KitGeometry*>(object);
  const SkinRecord* r = Skin_GeometryGetSkin(g);
  if (!r) return 0;
  if (Kit_GeometryGetFlags(g) & KIT_GEOMETRY_PREINSTANCED) return static_cast<i32>(SKIN_NATIVE_CHUNK_SIZE);
  u32 size = 4 + r->usedBoneCount + VerticesOf(g) * 20 + r->boneCount * 64 + 12;
  if (r->splitMeshCount) size += r->boneCount + 2 * (r->splitMeshCount + r->runCount);
  return static_cast<i32>(size);
}

// The word must start at 0, or SetSkinAddress and GeometryDestruct would take leftover bytes for a
// record to free.
void* GeometryConstruct(void* object, i32 offset, i32) {
  if (u8* w = Kit_GetExtension(KIT_CLASS_GEOMETRY, object, offset)) std::memset(w, 0, 4);
  return object;
}

void* GeometryDestruct(void* object, i32 offset, i32) {
  u32* w = reinterpret_cast<u32*>(Kit_GetExtension(KIT_CLASS_GEOMETRY, object, offset));
  if (w && *w) {
    FreeRecord(*w);
    *w = 0;
  }
  return object;
}

// The copy gets no skin. A record has a single owning geometry, and copying the address would have
// both geometries free it.
void* GeometryCopy(void* dst, const void*, i32, i32) { return dst; }

// The old files' atomic form: bone count, 4 skipped bytes, indices,
// weights, then per bone 12 skipped bytes and a matrix.
KitStream* AtomicRead(KitStream* stream, i32 length, void* object, i32, i32) {
  KitAtomic* a = static_cast<KitAtomic*>(object);
  KitGeometry* g = Kit_AtomicGetGeometry(a);
  u32 len = static_cast<u32>(length);
  // Skin data already on the geometry wins and this chunk is skipped. That also covers several
  // atomics sharing one geometry: the first attaches the record, the rest pass over theirs.
  if (!g || Skin_GeometryGetSkin(g)) return Kit_StreamSkip(stream, len) ? stream : nullptr;
  u32 bones;
  u32 v = VerticesOf(g);
  if (len < 8 || !Kit_StreamReadU32(stream, &bones) || !Kit_StreamSkip(stream, 4)) return nullptr;
  // Each bone takes 12 skipped bytes and a 64-byte matrix, hence 76. With 20 bones and 100
  // vertices the chunk needs 8 + 2000 + 1520 = 3528 bytes.
  if (bones > 255 || 8 + 20ull * v + 76ull * bones > len) {
    Refuse("atomic form counts do not fit", bones);
    return nullptr;
  }
  u32 address = NewRecord();
  if (!address) return nullptr;
  SkinRecord* r = RecordAt(address);
  bool ok = Skin_CreateData(r, bones, bones, v, nullptr, nullptr, nullptr, nullptr);
  u32* indices = ok ? reinterpret_cast<u32*>(Host(r->vertexIndices, v * 4)) : nullptr;
  f32* weights = ok ? reinterpret_cast<f32*>(Host(r->vertexWeights, v * 16)) : nullptr;
  f32* matrices = ok ? reinterpret_cast<f32*>(Host(r->inverseMatrices, bones * 64)) : nullptr;
  for (u32 i = 0; ok && i < v; ++i) ok = Kit_StreamReadU32(stream, &indices[i]);
  ok = ok && Kit_StreamReadF32s(stream, weights, v * 4);
  for (u32 b = 0; ok && b < bones; ++b) ok = Kit_StreamSkip(stream, 12) && Kit_StreamReadF32s(stream, matrices + 16 * b, 16);
  ok = ok && AllFinite(matrices, bones * 16) && CheckVertices(indices, weights, v, bones);
  if (!ok) {
    FreeRecord(address);
    return nullptr;
  }
  r->maxWeights = Skin_FindMaxWeights(weights, v);
  r->usedBoneCount = Skin_FindUsedBones(indices, weights, r->maxWeights, Host(r->usedBones, bones ? bones : 1), v);
  SetSkinAddress(g, address);
  return stream;
}

// The atomic stores nothing of its own in a stream; skin read from the old atomic form sits on the
// geometry and is saved by GeometryWrite.
KitStream* AtomicWrite(KitStream* stream, i32, const void*, i32, i32) { return stream; }
i32 AtomicSize(const void*, i32, i32) { return 0; }

// Registered as both constructor and destructor. Clearing is enough at the end too, because the
// hierarchy is only referenced here, not owned.
void* AtomicConstruct(void* object, i32 offset, i32) {
  if (u8* w = Kit_GetExtension(KIT_CLASS_ATOMIC, object, offset)) std::memset(w, 0, sizeof(SkinAtomicData));
  return object;
}
// A shallow copy: the clone points at the source's hierarchy and look callback until it is given
// its own.
void* AtomicCopy(void* dst, const void* src, i32 offset, i32) {
  u8* d = Kit_GetExtension(KIT_CLASS_ATOMIC, dst, offset);
  const u8* s = Kit_GetExtension(KIT_CLASS_ATOMIC, const_cast<void*>(src), offset);
  if (d && s) std::memcpy(d, s, sizeof(SkinAtomicData));
  return dst;
}

// Gives the skin pipeline to atomics whose geometry carries a record and leaves others as they
// are. Having no skin is not an error, so the answer is 1 either way.
int AtomicAlways(void* object, i32, i32) {
  KitAtomic* a = static_cast<KitAtomic*>(object);
  if (Skin_GeometryGetSkin(Kit_AtomicGetGeometry(a))) Skin_SetAtomicPipeline(a);
  return 1;
}

int NodeInit(KitPipelineNode*) { return 1; }

int CreatePipeline() {
  KitPipeline* p = Kit_PipelineCreate();
  if (!p) return 0;
  // The data value 1 is what Skin_GetAtomicPipelineType reports for atomics using this pipeline.
  Kit_PipelineSetPluginId(p, SKIN_PLUGIN_ID, 1);
  if (!Kit_PipelineLock(p) || !Kit_PipelineAddNode(p, kNodeName, SkinNode_Body, NodeInit, 4)) {
    Kit_PipelineDestroy(p);
    sSkin.pipeline = nullptr;
    return 0;
  }
  Kit_PipelineUnlock(p);
  sSkin.pipeline = p;
  return 1;
}

void* EngineOpen(void* object, i32, i32) {
  // Opens are counted, so set-up runs on the first one and EngineClose tears down on the last.
  if (sSkin.openCount++ == 0) {
    CreatePipeline();
    if (!sSkin.records) sSkin.records = Kit_FreeListCreate(sizeof(SkinRecord), 20, 16);
    sSkin.mode = 2;
    PushBuf_Start();
    PushBuf_SetLights(nullptr);
  }
  return object;
}

void* EngineClose(void* object, i32, i32) {
  // The test for above zero keeps an unmatched close from driving the count negative, which would
  // make the next open skip its set-up.
  if (sSkin.openCount > 0 && --sSkin.openCount == 0) {
    if (sSkin.pipeline) Kit_PipelineDestroy(sSkin.pipeline);
    sSkin.pipeline = nullptr;
    // Records still held by geometries keep the list alive; they go with it
    // only when none is left.
    if (sSkin.records && Kit_FreeListCountUsed(sSkin.records) == 0) {
      Kit_FreeListDestroy(sSkin.records);
      sSkin.records = nullptr;
    }
  }
  return object;
}

}  // namespace

int Skin_RegisterPlugin() {
  // The engine extension needs no storage, only the open and close hooks, so its size is 0.
  if (Kit_RegisterExtension(KIT_CLASS_ENGINE, 0, SKIN_PLUGIN_ID, EngineOpen, EngineClose, nullptr) < 0) return 0;
  sSkin.atomicOffset = Kit_RegisterExtension(KIT_CLASS_ATOMIC, static_cast<i32>(sizeof(SkinAtomicData)), SKIN_PLUGIN_ID,
                                             AtomicConstruct, AtomicConstruct, AtomicCopy);
  if (sSkin.atomicOffset < 0 ||
      Kit_RegisterExtensionStream(KIT_CLASS_ATOMIC, SKIN_PLUGIN_ID, AtomicRead, AtomicWrite, AtomicSize) < 0 ||
      Kit_RegisterExtensionAlways(KIT_CLASS_ATOMIC, SKIN_PLUGIN_ID, AtomicAlways) < 0)
    return 0;
  // Four bytes: the device address of the record, as read by GeometryWord.
  sSkin.geometryOffset =
      Kit_RegisterExtension(KIT_CLASS_GEOMETRY, 4, SKIN_PLUGIN_ID, GeometryConstruct, GeometryDestruct, GeometryCopy);
  if (sSkin.geometryOffset < 0 ||
      Kit_RegisterExtensionStream(KIT_CLASS_GEOMETRY, SKIN_PLUGIN_ID, GeometryRead, GeometryWrite, GeometrySize) < 0)
    return 0;
  return RegisterGeometryBlobPlugin() ? 1 : 0;
}

int Skin_GetPipelineMode() { return sSkin.mode; }
KitPipeline* Skin_GetPipeline() { return sSkin.pipeline; }

// Also asks the kit for the offset it has now and answers null if it differs from the stored one,
// so a stale offset is not used to reach into the atomic.
SkinAtomicData* Skin_AtomicGetData(const KitAtomic* atomic) {
  if (!atomic || sSkin.atomicOffset < 0 || Kit_GetExtensionOffset(KIT_CLASS_ATOMIC, SKIN_PLUGIN_ID) != sSkin.atomicOffset)
    return nullptr;
  return reinterpret_cast<SkinAtomicData*>(
      Kit_GetExtension(KIT_CLASS_ATOMIC, const_cast<KitAtomic*>(atomic), sSkin.atomicOffset));
}
KitHierarchy* Skin_AtomicGetHierarchy(const KitAtomic* atomic) {
  SkinAtomicData* d = Skin_AtomicGetData(atomic);
  return d ? d->hierarchy : nullptr;
}
// Keeps the pointer without taking ownership; the hierarchy must outlive its use by the atomic.
// Does nothing when the atomic has no plugin data.
void Skin_AtomicSetHierarchy(KitAtomic* atomic, KitHierarchy* hierarchy) {
  if (SkinAtomicData* d = Skin_AtomicGetData(atomic)) d->hierarchy = hierarchy;
}
void Skin_AtomicSetLookCallback(KitAtomic* atomic, SkinLookCallback callback) {
  if (SkinAtomicData* d = Skin_AtomicGetData(atomic)) d->lookCallback = callback;
}

void Skin_SetAtomicPipeline(KitAtomic* atomic) { Kit_AtomicSetPipeline(atomic, sSkin.pipeline); }
// 0 means no pipeline or one belonging to another plugin.
u32 Skin_GetAtomicPipelineType(const KitAtomic* atomic) {
  KitPipeline* p = Kit_AtomicGetPipeline(atomic);
  return p && Kit_PipelineGetPluginId(p) == SKIN_PLUGIN_ID ? Kit_PipelineGetPluginData(p) : 0;
}

// A geometry's own kind takes precedence, and kind 0 uses the plugin's mode. Kinds other than
// meshes return 0 and nothing is drawn. The push buffer receives the address of a local variable,
// valid only during the call.
int SkinNode_Body(KitPipelineNode* node, const KitNodeParams* params) {
  KitAtomic* atomic = params ? params->atomic : nullptr;
  if (!atomic) return 0;
  u8 kind = GeomBlob_GetKind(Kit_AtomicGetGeometry(atomic));
  if (kind == 0) kind = sSkin.mode;
  if (kind != GEOMBLOB_KIND_MESHES) return 0;
  return PushBuf_DrawAtomicNode(Kit_PipelineNodeGetPrivate(node), &atomic);
}
