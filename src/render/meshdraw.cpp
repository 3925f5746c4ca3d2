// Mesh drawing through the push buffer: one atomic becomes a transform (a
// rigid matrix, or the skin command whose bone palette the interpreter
// composes), then per mesh a material, an optional coordinate offset and a
// draw-mesh command that names the mesh's prebuilt packet by address.
// Rigid atomics are culled and clipped mesh by mesh with their spheres;
// skinned ones draw the meshes the current look enables (the accessory
// entries, built once per mesh table and pool life).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/drawcalls.h"
#include "render/meshblob.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"

namespace {

// The skin inputs the command names are copied into this device ring, so
// the stream holds device addresses only; 1 MB covers the figures of a
// frame many times over (a batch that outgrows it wraps and overwrites its
// oldest copies, with a message).
constexpr u32 kArenaBytes = 1u << 20;

// Kit lengths (centimetres) in game feet, as the frustum planes are built.
constexpr f32 kFeetPerKitUnit = 0.0328084f;

// Appearance inputs and the pool: set by the appearance code before each
// figure is drawn and kept until changed; never saved.
struct MeshDrawState {
  // Part numbers whose meshes are drawn, copied from the caller's list, so that list may change
  // after the call.
  u8 filter[256];
  // 0 stands for no filter, and entries built in that state get no visible meshes.
  u32 filterCount;
  // Two bytes, u then v, per part number, read at 2 * part. The pointer is kept without a copy, so
  // the table must outlive the building of the entries that use it.
  const u8* look;
  const Mat4* matrices;
  const i32* indexMap;
  u8* pool;
  u32 poolSize;
  bool poolResetTold;
  bool arenaWrapTold;
  MeshDrawStats stats;
  u8* arena;
  u32 arenaAddress;
  // Offset of the next free byte in the arena. It stays a multiple of 16 because ArenaTake rounds
  // every size up first.
  u32 arenaAt;
};
MeshDrawState sDraw;

const f32 kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// -> the arena's device address of n bytes (16-aligned), 0 without room.
u32 ArenaTake(u32 bytes) {
  // The ring is allocated and mapped on the first request and then kept, so later calls only move
  // arenaAt. Without a device address no command could name the copies, hence the halt.
  if (!sDraw.arena) {
    sDraw.arena = new u8[kArenaBytes];
    sDraw.arenaAddress = DevMem_Map(sDraw.arena, kArenaBytes);
    if (!sDraw.arenaAddress) {
      Sys_Print("pushbuffer: no device room for the skin inputs\n");
      Sys_Halt("push-buffer skin inputs");
    }
  }
  // Rounding the size keeps the next block aligned too: 50 bones need 200 bytes of map and take
  // 208.
  bytes = (bytes + 15) & ~15u;
  if (bytes > kArenaBytes) return 0;
  if (sDraw.arenaAt + bytes > kArenaBytes) {
    if (!sDraw.arenaWrapTold) Sys_Print("pushbuffer: skin inputs wrapped within a batch\n");
    sDraw.arenaWrapTold = true;
    sDraw.arenaAt = 0;
  }
  u32 at = sDraw.arenaAt;
  sDraw.arenaAt += bytes;
  return sDraw.arenaAddress + at;
}

// Turns an address from ArenaTake back into a host pointer. There is no range check, so pass
// nothing but addresses inside the ring.
u8* ArenaHost(u32 address) { return sDraw.arena + (address - sDraw.arenaAddress); }

const u8* DevHost(u32 address, u32 bytes) { return static_cast<const u8*>(DevMem_Translate(address, bytes)); }

const MeshEntry* Entries(const MeshTableHeader* table) {
  // At least one entry's size is requested, so an empty table does not ask for a zero-byte range.
  // The result can be null, which the callers test for.
  return reinterpret_cast<const MeshEntry*>(DevHost(table->meshes, 56 * std::max<u32>(table->meshCount, 1)));
}

u8 BodyFlags(const MeshEntry& e) {
  const u8* body = DevHost(e.body, 32);
  // A body that cannot be translated counts as having no flags: no culling and no vertex alpha.
  return body ? body[PUSHBUF_MESH_FLAGS] : 0;
}

u8 PartOf(KitMaterial* material) {
  const MatPluginData* d = MatId_Get(material);
  // Only the low byte of the id is the part number. A material without the extension counts as
  // part 0, so a filter that lists 0 shows it as well.
  return d ? static_cast<u8>(d->id) : 0;
}

// The frame's world matrix as 16 floats (rows), [3][3] = 1, column 3 zero.
void WorldMatrix(KitAtomic* atomic, f32 out[16]) {
  // Starting from the identity fills column 3 and also serves an atomic without a frame, which
  // returns on the next test.
  std::memcpy(out, kIdentity, sizeof kIdentity);
  KitFrame* frame = Kit_AtomicGetFrame(atomic);
  if (!frame) return;
  const KitMatrix* m = Kit_FrameGetLTM(frame);
  const KitV3 rows[4] = {m->right, m->up, m->at, m->pos};
  for (int r = 0; r < 4; ++r) {
    out[r * 4] = rows[r].x;
    out[r * 4 + 1] = rows[r].y;
    out[r * 4 + 2] = rows[r].z;
  }
}

// The pool's header words are bytes used at 0, pool size at 4, entry count at 8 and the entry
// offsets from 12 on. All positions are relative to the pool's start.
u32 PoolWord(u32 at) { return ReadLE32(sDraw.pool + at); }
void SetPoolWord(u32 at, u32 v) { WriteLE32(sDraw.pool + at, v); }

[[noreturn]] void PoolExhausted(u32 bytes) {
  Sys_Printf("AccessoryData::allocate failed: %d\n", static_cast<int>(bytes));
  Sys_Halt("accessory pool exhausted");
}

}  // namespace

const MeshDrawStats* PushBuf_GetMeshDrawStats() { return &sDraw.stats; }

void RpSkinSetHierarchyMatrices(const Mat4* matrices, const i32* matrixIndexMap) {
  ++sDraw.stats.hierarchyMatrices;
  const intptr_t map = reinterpret_cast<intptr_t>(matrixIndexMap);
  if (map == -1) Sys_Print("RpSkinSetHierarchyMatrices failed: (i32)pMatrixIndexMap == -1\n");
  if (map == 0) Sys_Print("RpSkinSetHierarchyMatrices failed: (i32)pMatrixIndexMap == 0\n");
  // Both pointers are kept, not copied, so the arrays must stay valid until the last atomic that
  // uses them is drawn. A map of 0 or -1 is reported but still stored; PushBuf_SetAtomicTransform
  // then falls back to the hierarchy's own matrices.
  sDraw.matrices = matrices;
  sDraw.indexMap = matrixIndexMap;
}

void PushBuf_SetMaterialFilter(const u8* list, u32 count) {
  // Entries past 256 are dropped, and a null list clears the filter whatever the count says.
  sDraw.filterCount = list ? std::min<u32>(count, 256) : 0;
  if (sDraw.filterCount) std::memcpy(sDraw.filter, list, sDraw.filterCount);
}

void PushBuf_SetLook(const u8* table) { sDraw.look = table; }

const u8* PushBuf_GetMaterialFilter(u32* count) {
  if (count) *count = sDraw.filterCount;
  return sDraw.filterCount ? sDraw.filter : nullptr;
}

const u8* PushBuf_GetLook() { return sDraw.look; }

void PushBuf_ResetAccessoryPool() {
  // A block smaller than its own header cannot be written, so it is left alone; PushBuf_DrawAtomic
  // makes the same size test before using the pool.
  if (!sDraw.pool || sDraw.poolSize < ACCESSORY_POOL_HEADER) return;
  std::memset(sDraw.pool, 0, ACCESSORY_POOL_HEADER);
  // The first free byte lies just behind the header. The clearing above has already set the entry
  // count to 0, which forgets every cached entry.
  SetPoolWord(0, ACCESSORY_POOL_HEADER);
  SetPoolWord(4, sDraw.poolSize);
}

void PushBuf_SetAccessoryPool(void* block, u32 size, int reset) {
  sDraw.pool = static_cast<u8*>(block);
  sDraw.poolSize = block ? size : 0;
  // Without a reset the header is taken as it stands in the block, so entries built there earlier
  // can be found again.
  if (Skin_GetPipelineMode() == 2 && reset) PushBuf_ResetAccessoryPool();
}

u8* Accessory_PoolBytes(u32 offset) { return sDraw.pool ? sDraw.pool + offset : nullptr; }

AccessoryData* Accessory_Allocate(u8* pool, KitGeometry* geometry, const MeshTableHeader* table, u32 tableAddress) {
  // The word helpers work on the current pool only, so a different pool is refused instead of
  // mixing the two.
  if (pool != sDraw.pool || !pool) return nullptr;
  u32 cached = PoolWord(8);
  for (u32 i = 0; i < cached && i < ACCESSORY_CACHE; ++i) {
    AccessoryData* e = reinterpret_cast<AccessoryData*>(pool + PoolWord(12 + 4 * i));
    // The mesh table's address is the only key. A filter or look changed after the entry was built
    // has no effect on it until the pool is reset.
    if (e->key == tableAddress) return e;
  }
  // A thirteenth table empties the whole pool. Entry pointers handed out before this point then
  // refer to space that is about to be reused.
  if (cached >= ACCESSORY_CACHE) {
    if (!sDraw.poolResetTold) Sys_Print("AccessoryData: more than 12 mesh tables; the pool starts again\n");
    sDraw.poolResetTold = true;
    PushBuf_ResetAccessoryPool();
    cached = 0;
  }
  // Entries start on 8 bytes: in a fresh pool 60 becomes 64, and the arrays follow the 24-byte
  // entry at 88.
  u32 used = (PoolWord(0) + 7) & ~7u;
  if (used + 24 > sDraw.poolSize) PoolExhausted(used + 24);
  u32 entryAt = used;
  AccessoryData* e = reinterpret_cast<AccessoryData*>(pool + entryAt);
  std::memset(e, 0, sizeof *e);
  used += 24;
  SetPoolWord(0, used);
  if (sDraw.filterCount > 0) {
    // A lookup by part number makes the order of the filter and duplicates in it irrelevant.
    bool enabled[256] = {};
    for (u32 i = 0; i < sDraw.filterCount; ++i) enabled[sDraw.filter[i]] = true;
    const MeshEntry* meshes = Entries(table);
    const u32 n = meshes ? table->meshCount : 0;
    auto visibleMesh = [&](u32 m) {
      KitMaterial* mat = Kit_GeometryGetMaterial(geometry, static_cast<int>(meshes[m].materialIndex));
      return enabled[PartOf(mat)];
    };
    auto offsetOf = [&](u32 m, u8* u, u8* v) {
      // Both bytes zero count as no offset, so such a mesh takes no pair in the pool.
      if (!sDraw.look) return false;
      u8 id = PartOf(Kit_GeometryGetMaterial(geometry, static_cast<int>(meshes[m].materialIndex)));
      *u = sDraw.look[2 * id];
      *v = sDraw.look[2 * id + 1];
      return *u != 0 || *v != 0;
    };
    u32 visible = 0, offsets = 0, runs = 0;
    KitTexture* last = nullptr;
    bool any = false;
    // This first pass only counts, so that the arrays can be sized; the second pass must visit the
    // same meshes in the same order. The limit of 255 keeps the visible count and the 1-based
    // offset index within a byte.
    for (u32 m = 0; m < n && visible < 255; ++m) {
      if (!visibleMesh(m)) continue;
      ++visible;
      u8 u, v;
      if (offsetOf(m, &u, &v)) ++offsets;
      KitTexture* t = Kit_MaterialGetTexture(Kit_GeometryGetMaterial(geometry, static_cast<int>(meshes[m].materialIndex)));
      // A run is a stretch of visible meshes with the same texture; hidden meshes in between do
      // not break it. The any flag is needed because the first texture may be null, like the
      // starting value of last.
      if (!any || t != last) ++runs;
      any = true;
      last = t;
    }
    // Each visible mesh takes 2 bytes for its number and 1 for its offset index, each run takes 8,
    // and 3 spare bytes cover alignment. With 5 visible meshes, 2 runs and 1 offset the size is
    // 34, then 49, rounded up to 52.
    u32 size = 3 * visible + 8 * runs + 3;
    if (offsets) size += 8 * offsets + 7;
    size = (size + 3) & ~3u;
    // Carved from used on: the arrays' own alignment is kept relative to
    // the pool's start.
    u32 base = used;
    // The 64-bit sum cannot wrap, so an oversized request is caught before anything is written.
    if (static_cast<u64>(base) + size + 8 > sDraw.poolSize) PoolExhausted(base + size);
    // Continuing that example from base 88: mesh numbers at 88, offset indexes at 98, runs at 104,
    // offsets at 120 and the end at 128, while the used mark moves on to 88 + 52 = 140.
    e->visible = base;
    e->offsetIndex = base + 2 * visible;
    e->runs = (e->offsetIndex + visible + 3) & ~3u;
    // 0 can mean "none" because the pool's header occupies that position.
    e->offsets = offsets ? (e->runs + 8 * runs + 7) & ~7u : 0;
    u32 end = offsets ? e->offsets + 8 * offsets : e->runs + 8 * runs;
    if (end > sDraw.poolSize) PoolExhausted(end);
    SetPoolWord(0, std::max(end, base + size));
    u32 k = 0, o = 0, r = 0;
    last = nullptr;
    for (u32 m = 0; m < n && k < visible; ++m) {
      if (!visibleMesh(m)) continue;
      WriteLE16(pool + e->visible + 2 * k, static_cast<u16>(m));
      u8 u, v;
      pool[e->offsetIndex + k] = 0;
      if (offsetOf(m, &u, &v)) {
        // Scales a byte to about 0-1, so 51 becomes roughly 0.2.
        WriteLEF32(pool + e->offsets + 8 * o, u * 0.00392157f);
        WriteLEF32(pool + e->offsets + 8 * o + 4, v * 0.00392157f);
        // Incrementing first makes the stored index 1-based and leaves 0 for a mesh without an
        // offset.
        pool[e->offsetIndex + k] = static_cast<u8>(++o);
      }
      KitTexture* t = Kit_MaterialGetTexture(Kit_GeometryGetMaterial(geometry, static_cast<int>(meshes[m].materialIndex)));
      // Testing k > 0 does here what the any flag did while counting, so r is at least 1 when the
      // current run's count byte is raised.
      if (k > 0 && t == last) {
        ++pool[e->runs + 8 * (r - 1) + 5];
      } else {
        WriteLE32(pool + e->runs + 8 * r, meshes[m].materialIndex);
        pool[e->runs + 8 * r + 4] = static_cast<u8>(k);
        pool[e->runs + 8 * r + 5] = 1;
        ++r;
      }
      last = t;
      ++k;
    }
    e->visibleCount = static_cast<u8>(visible);
    e->runCount = static_cast<u8>(r);
    e->key = tableAddress;
  }
  // cached is below 12 here, so the last offset word ends at byte 60, exactly where the header
  // ends.
  SetPoolWord(12 + 4 * cached, entryAt);
  SetPoolWord(8, cached + 1);
  return e;
}

int PushBuf_SetAtomicTransform(CPushBuffer* buffer, KitAtomic* atomic, const MeshTableHeader* table, u32) {
  u64 reg12[2] = {0, 0};
  u32 scaleBits;
  std::memcpy(&scaleBits, &table->decodeScale, 4);
  // The float's bits go unconverted into the low 32 bits of the constant; the other 96 bits stay
  // zero.
  reg12[0] = scaleBits;
  PushBuf_CmdVertexShaderConst(buffer, 12, 1, reg12);
  KitGeometry* geometry = Kit_AtomicGetGeometry(atomic);
  KitHierarchy* hierarchy = Skin_AtomicGetHierarchy(atomic);
  if (!hierarchy) hierarchy = Kit_AtomicGetSkinHierarchy(atomic);
  const SkinRecord* skin = Skin_GeometryGetSkin(geometry);
  // All of these are needed for the skin command. If one is missing, the atomic is placed by its
  // frame's world matrix below.
  if (hierarchy && skin && skin->boneCount > 0 && table->compositionCount > 0) {
    const f32* matrices = reinterpret_cast<const f32*>(sDraw.matrices);
    const i32* map = sDraw.indexMap;
    const intptr_t mapValue = reinterpret_cast<intptr_t>(map);
    bool identityMap = false;
    // The hierarchy's own matrices, widened to 16 f32 rows (right, up, at,
    // position; w 0 0 0 1) as the device ring takes them.
    static std::vector<f32> sNodeRows;
    if (!matrices || mapValue == 0 || mapValue == -1) {
      const KitMatrix* nodes = Kit_HierarchyGetMatrices(hierarchy);
      const i32 nodeCount = Kit_HierarchyGetNumNodes(hierarchy);
      // Clearing the pointer sends a hierarchy without nodes to the rigid transform.
      matrices = nullptr;
      if (nodes && nodeCount > 0) {
        sNodeRows.assign(static_cast<size_t>(nodeCount) * 16, 0.0f);
        for (i32 n = 0; n < nodeCount; ++n) {
          const KitV3* rows[4] = {&nodes[n].right, &nodes[n].up, &nodes[n].at, &nodes[n].pos};
          for (int r = 0; r < 4; ++r) {
            f32* row = &sNodeRows[static_cast<size_t>(n) * 16 + static_cast<size_t>(r) * 4];
            row[0] = rows[r]->x;
            row[1] = rows[r]->y;
            row[2] = rows[r]->z;
            row[3] = r == 3 ? 1.0f : 0.0f;
          }
        }
        matrices = sNodeRows.data();
      }
      identityMap = true;
    }
    const u32 bones = skin->boneCount;
    if (matrices) {
      // The map and the matrices it names, copied into the device ring.
      u32 count = identityMap ? std::min<u32>(bones, static_cast<u32>(Kit_HierarchyGetNumNodes(hierarchy))) : 0;
      // Only matrices the map reaches are copied: a map of 0, 5, -1, 2 gives a count of 6. Slots
      // at or above the limit are ignored here and turn into -1 below.
      if (!identityMap)
        for (u32 i = 0; i < bones; ++i)
          if (map[i] >= 0 && static_cast<u32>(map[i]) < PUSHBUF_TRANSFORM_SLOTS)
            count = std::max(count, static_cast<u32>(map[i]) + 1);
      u32 mapAt = ArenaTake(4 * bones);
      u32 matAt = ArenaTake(64 * std::max<u32>(count, 1));
      u8* mapHost = ArenaHost(mapAt);
      for (u32 i = 0; i < bones; ++i) {
        // A bone beyond the hierarchy's nodes gets -1, so the map names no matrix outside the
        // copied ones.
        i32 v = identityMap ? (i < count ? static_cast<i32>(i) : -1) : map[i];
        if (v >= static_cast<i32>(count)) v = -1;
        WriteLE32(mapHost + 4 * i, static_cast<u32>(v));
      }
      if (count) std::memcpy(ArenaHost(matAt), matrices, 64u * count);
      const u32 six[6] = {Skin_GeometryGetSkinAddress(geometry), count, table->compositionCount, table->composition,
                          matAt, mapAt};
      PushBuf_CmdSkinTransform(buffer, six);
      return 1;
    }
  }
  f32 world[16];
  WorldMatrix(atomic, world);
  // The scale turns the stored integers into model units: a decode scale of 4 gives 1/64. The
  // decode scale must not be zero.
  PushBuf_CmdRigidTransform(buffer, world, 1.0f / (16.0f * table->decodeScale));
  return 1;
}

void PushBuf_DrawRigidMeshes(CPushBuffer* buffer, KitAtomic* atomic, KitGeometry* geometry,
                             const MeshTableHeader* table) {
  const MeshEntry* meshes = Entries(table);
  if (!meshes || table->meshCount == 0) return;
  // The first mesh's flags decide vertex alpha and culling for the whole table.
  const u8 first = BodyFlags(meshes[0]);
  Kit_GetGsShadows()->vertexAlpha = (first & MESH_FLAG_VERTEX_ALPHA) ? 1 : 0;
  const bool cull = first & MESH_FLAG_SPHERE_CULL;
  f32 world[16];
  f32 radiusScale = 1;
  const MeshSphere* spheres = nullptr;
  if (cull) {
    WorldMatrix(atomic, world);
    // The radius grows by the longest of the three axis rows, so the sphere still encloses a mesh
    // stretched along one axis: lengths 1, 1 and 2 double it.
    radiusScale = 0;
    for (int r = 0; r < 3; ++r)
      radiusScale = std::max(radiusScale, std::sqrt(world[r * 4] * world[r * 4] + world[r * 4 + 1] * world[r * 4 + 1] +
                                                    world[r * 4 + 2] * world[r * 4 + 2]));
    // If the spheres cannot be translated, the meshes are drawn without a test and with clip 0.
    spheres = reinterpret_cast<const MeshSphere*>(DevHost(table->spheres, 16 * table->meshCount));
  }
  // Test results 0 to 4 become codes: 4 gives 0 and skips the mesh, 1 to 3 give 1 and draw with
  // clip 1, and 0 gives 2 and draws with clip 0.
  static const u8 kCode[5] = {2, 1, 1, 1, 0};
  static const u8 kClip[3] = {1, 1, 0};
  // A 64-bit -1 equals no 32-bit material index, so the first mesh drawn always sets its material.
  i64 previous = -1;
  for (u32 m = 0; m < table->meshCount; ++m) {
    u32 clip = 0;
    if (cull && spheres) {
      const MeshSphere& s = spheres[m];
      f32 k[3];
      for (int i = 0; i < 3; ++i) k[i] = s.x * world[i] + s.y * world[4 + i] + s.z * world[8 + i] + world[12 + i];
      // The sphere is in the kit's space (centimetres, y up), the planes
      // in the game's (feet, z up): the kit point (x, y, z) is the game
      // point (x, -z, y) in feet.
      const f32 c[3] = {k[0] * kFeetPerKitUnit, -k[2] * kFeetPerKitUnit, k[1] * kFeetPerKitUnit};
      int result = PushBuf_SphereTest(c, s.radius * radiusScale * kFeetPerKitUnit);
      u8 code = kCode[std::clamp(result, 0, 4)];
      if (code == 0) {
        ++sDraw.stats.culled;
        continue;
      }
      clip = kClip[code];
    }
    // Skipped meshes do not touch previous, so it names the material last written to the buffer,
    // not that of the preceding mesh.
    if (static_cast<i64>(meshes[m].materialIndex) != previous) {
      PushBuf_SetMaterial(buffer, Kit_GeometryGetMaterial(geometry, static_cast<int>(meshes[m].materialIndex)), 0);
      previous = meshes[m].materialIndex;
    }
    PushBuf_FlushRegisters(buffer);
    PushBuf_CmdDrawMesh(buffer, meshes[m].packet, clip);
    ++sDraw.stats.meshes;
  }
}

void PushBuf_DrawAccessoryMeshes(CPushBuffer* buffer, KitGeometry* geometry, const MeshTableHeader* table,
                                 const AccessoryData* accessory) {
  Kit_GetGsShadows()->vertexAlpha = 0;
  const MeshEntry* meshes = Entries(table);
  if (!meshes) return;
  i64 previous = -1;
  for (u32 k = 0; k < accessory->visibleCount; ++k) {
    u32 m = ReadLE16(sDraw.pool + accessory->visible + 2 * k);
    // The number comes from pool memory, so it is checked against the table before it indexes the
    // entries.
    if (m >= table->meshCount) continue;
    const MeshEntry& e = meshes[m];
    if (static_cast<i64>(e.materialIndex) != previous) {
      KitMaterial* material = Kit_GeometryGetMaterial(geometry, static_cast<int>(e.materialIndex));
      // Only an environment-map material asks for the second pass; a null material gives 0.
      int second = material && (Kit_MaterialGetEffectType(material) & KIT_MATERIAL_EFFECT_ENVMAP) ? 1 : 0;
      PushBuf_SetMaterial(buffer, material, second);
      previous = e.materialIndex;
    }
    u8 index = sDraw.pool[accessory->offsetIndex + k];
    if (index && accessory->offsets && !buffer->texturesDisabled) {
      u64 pair;
      // Index 1 names the first pair. The two floats, u then v, are copied together as one 64-bit
      // value.
      std::memcpy(&pair, sDraw.pool + accessory->offsets + 8 * (index - 1u), 8);
      PushBuf_CmdUvOffset(buffer, 0, 0, &pair);
    }
    PushBuf_FlushRegisters(buffer);
    PushBuf_CmdDrawMesh(buffer, e.packet, 0);
    ++sDraw.stats.meshes;
  }
}

void PushBuf_DrawAtomic(KitAtomic* atomic) {
  ++sDraw.stats.atomics;
  sDraw.stats.lastAtomic = atomic;
  if (!atomic) return;
  KitGeometry* geometry = Kit_AtomicGetGeometry(atomic);
  u32 tableAddress = 0;
  const MeshTableHeader* table = GeomBlob_GetMeshTable(geometry, &tableAddress);
  if (!table) return;
  // Only a batch opened here is closed here; a caller's open batch stays open for its next
  // atomics.
  const bool opened = !PushBuf_IsBatchOpen();
  if (opened) PushBuf_BeginBatch();
  CPushBuffer* buffer = PushBuf_Get();
  const AccessoryData* accessory = nullptr;
  const SkinAtomicData* skin = Skin_AtomicGetData(atomic);
  // Any one field of the skin extension is enough to choose the accessory path, provided a pool is
  // set.
  if (skin && (skin->hierarchy || skin->setting || skin->lookCallback) && sDraw.pool &&
      sDraw.poolSize >= ACCESSORY_POOL_HEADER) {
    // A size word of 0 means the header was never filled in, as with a zeroed block set without a
    // reset.
    if (PoolWord(4) == 0) PushBuf_ResetAccessoryPool();
    accessory = Accessory_Allocate(sDraw.pool, geometry, table, tableAddress);
  }
  // Without an entry, every mesh of the table is a candidate and the look plays no part.
  if (!accessory) {
    PushBuf_CmdTransformSlot(buffer, 0);
    if (PushBuf_SetAtomicTransform(buffer, atomic, table, tableAddress)) PushBuf_DrawRigidMeshes(buffer, atomic, geometry, table);
  } else if (accessory->visibleCount > 0) {
    // An entry with no visible meshes writes no commands at all, not even a transform.
    PushBuf_CmdTransformSlot(buffer, 0);
    if (PushBuf_SetAtomicTransform(buffer, atomic, table, tableAddress))
      PushBuf_DrawAccessoryMeshes(buffer, geometry, table, accessory);
  }
  if (opened) PushBuf_EndBatch();
}

int PushBuf_DrawAtomicNode(void*, KitAtomic** atomic) {
  KitGeometry* g = atomic && *atomic ? Kit_AtomicGetGeometry(*atomic) : nullptr;
  // Geometries without vertices or without the blob extension are passed over; the node still
  // returns 1.
  if (g && Kit_GeometryGetNumVertices(g) > 0 && GeomBlob_Get(g)) PushBuf_DrawAtomic(*atomic);
  return 1;
}
