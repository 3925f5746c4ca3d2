// World geometry and the world format (docs/formats/bsp.md):
// WORLD {STRUCT {box, vertices, triangles, positions, triangles, user
// values}, MATERIAL_LIST, EXTENSION}.
#include <cmath>

#include "platform/kit/kit_local.h"

// All checks run before the first change, so a return of 0 leaves the world as it was and the
// caller still holds the materials it passed. On success the world takes them over, and the next
// call here destroys them. Null userData is allowed and gives every triangle the value 0.
int Kit_WorldSetGeometry(KitWorld* world, const KitV3* positions, i32 numVertices, const KitTriangle* triangles,
                         const u32* userData, i32 numTriangles, KitMaterial* const* materials, i32 numMaterials) {
  if (numVertices < 0 || numVertices > static_cast<i32>(KIT_GEOMETRY_MAX_VERTICES) || numTriangles < 0 ||
      numMaterials < 0)
    return 0;
  // The indices are unsigned 16-bit values, so an upper bound is enough. With 3 vertices, 0 to 2
  // pass and 3 is refused; with no vertices or no materials, any triangle is refused.
  for (i32 i = 0; i < numTriangles; ++i) {
    const KitTriangle& t = triangles[i];
    if (t.v[0] >= numVertices || t.v[1] >= numVertices || t.v[2] >= numVertices || t.material >= numMaterials)
      return 0;
  }
  for (i32 i = 0; i < numVertices; ++i)
    if (!std::isfinite(positions[i].x) || !std::isfinite(positions[i].y) || !std::isfinite(positions[i].z)) return 0;
  for (KitMaterial* m : world->materials) Kit_MaterialDestroy(m);
  world->positions.assign(positions, positions + numVertices);
  world->triangles.assign(triangles, triangles + numTriangles);
  // The array gets one value per triangle even without userData, because Kit_WorldStreamWrite
  // writes these values with no count of their own.
  world->userData.assign(static_cast<size_t>(numTriangles), 0);
  if (userData) world->userData.assign(userData, userData + numTriangles);
  world->materials.assign(materials, materials + numMaterials);
  world->sector.world = world;
  KitColl_BuildGrid(world);
  return 1;
}

i32 Kit_WorldGetNumVertices(const KitWorld* w) { return static_cast<i32>(w->positions.size()); }
i32 Kit_WorldGetNumTriangles(const KitWorld* w) { return static_cast<i32>(w->triangles.size()); }
const KitV3* Kit_WorldGetPositions(const KitWorld* w) { return w->positions.data(); }
const KitTriangle* Kit_WorldGetTriangles(const KitWorld* w) { return w->triangles.data(); }
const u32* Kit_WorldGetUserData(const KitWorld* w) { return w->userData.data(); }
int Kit_WorldGetNumMaterials(const KitWorld* w) { return static_cast<int>(w->materials.size()); }
KitMaterial* Kit_WorldGetMaterial(const KitWorld* w, int index) {
  return index >= 0 && index < Kit_WorldGetNumMaterials(w) ? w->materials[static_cast<size_t>(index)] : nullptr;
}

// Returns a new world for the caller to destroy, or null after undoing whatever was built.
KitWorld* Kit_WorldStreamRead(KitStream* stream, u32 length) {
  if (length > Kit_StreamRemaining(stream)) {
    Kit_Complain("world: chunk of %u bytes does not fit the stream", length);
    return nullptr;
  }
  u32 end = Kit_ChunkEnd(stream, length);
  u32 len, nv, nt;
  f32 lo[3], hi[3];
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRUCT, &len, "world")) return nullptr;
  // The fixed part is 32 bytes: six floats and two counts. Each vertex adds 12 bytes, and each
  // triangle adds 8 for its indices plus 4 for its user value, so 3 vertices and 1 triangle need
  // exactly 80. The sum is done in 64 bits so that a large count cannot wrap, and it is checked
  // before the counts size the vectors.
  if (len < 32 || !Kit_StreamReadF32s(stream, lo, 3) || !Kit_StreamReadF32s(stream, hi, 3) ||
      !Kit_StreamReadU32(stream, &nv) || !Kit_StreamReadU32(stream, &nt) || nv > KIT_GEOMETRY_MAX_VERTICES ||
      32 + static_cast<u64>(nv) * 12 + static_cast<u64>(nt) * 12 != len) {
    Kit_Complain("world: vertex and triangle counts do not fit %u bytes", len);
    return nullptr;
  }
  std::vector<KitV3> positions(nv);
  std::vector<KitTriangle> triangles(nt);
  std::vector<u32> user(nt);
  // The zero test keeps positions[0] from being formed on an empty vector.
  int ok = nv == 0 || Kit_StreamReadF32s(stream, &positions[0].x, nv * 3);
  for (u32 i = 0; ok && i < nt; ++i) {
    KitTriangle& t = triangles[i];
    ok = Kit_StreamReadU16(stream, &t.v[0]) && Kit_StreamReadU16(stream, &t.v[1]) &&
         Kit_StreamReadU16(stream, &t.v[2]) && Kit_StreamReadU16(stream, &t.material);
  }
  for (u32 i = 0; ok && i < nt; ++i) ok = Kit_StreamReadU32(stream, &user[i]);
  std::vector<KitMaterial*> materials;
  ok = ok && Kit_MaterialListRead(stream, end, &materials);
  KitWorld* w = Kit_WorldCreate(lo, hi);
  // Success here moves ownership of the materials to the world. Until then they must be destroyed
  // one by one, as below; afterwards destroying them here as well would free them twice.
  if (ok && !Kit_WorldSetGeometry(w, positions.data(), static_cast<i32>(nv), triangles.data(), user.data(),
                                  static_cast<i32>(nt), materials.data(), static_cast<i32>(materials.size()))) {
    Kit_Complain("world: a triangle names a vertex or material that is not there, or a corner is not finite");
    ok = 0;
  }
  if (!ok) {
    for (KitMaterial* m : materials) Kit_MaterialDestroy(m);
    Kit_WorldDestroy(w);
    return nullptr;
  }
  if (!KitExt_Read(stream, end, KIT_CLASS_WORLD, w) || !Kit_LeaveChunk(stream, end, "world")) {
    Kit_WorldDestroy(w);
    return nullptr;
  }
  return w;
}

// Chunks are built from the inside out: st collects the STRUCT payload, body the contents of
// WORLD, and the target stream is touched only by the last call, once everything else has
// succeeded.
int Kit_WorldStreamWrite(const KitWorld* w, KitStream* stream) {
  KitStream* body = Kit_StreamOpenMemoryWrite();
  KitStream* st = Kit_StreamOpenMemoryWrite();
  int ok = Kit_StreamWriteF32s(st, w->min, 3) && Kit_StreamWriteF32s(st, w->max, 3) &&
           Kit_StreamWriteU32(st, static_cast<u32>(w->positions.size())) &&
           Kit_StreamWriteU32(st, static_cast<u32>(w->triangles.size()));
  if (!w->positions.empty()) ok = ok && Kit_StreamWriteF32s(st, &w->positions[0].x, static_cast<u32>(w->positions.size()) * 3);
  for (const KitTriangle& t : w->triangles)
    ok = ok && Kit_StreamWriteU16(st, t.v[0]) && Kit_StreamWriteU16(st, t.v[1]) && Kit_StreamWriteU16(st, t.v[2]) &&
         Kit_StreamWriteU16(st, t.material);
  for (u32 u : w->userData) ok = ok && Kit_StreamWriteU32(st, u);
  ok = ok && Kit_WriteChunk(body, KIT_CHUNK_STRUCT, st) && Kit_MaterialListWrite(w->materials, body) &&
       KitExt_Write(body, KIT_CLASS_WORLD, w) && Kit_WriteChunk(stream, KIT_CHUNK_WORLD, body);
  Kit_StreamClose(st);
  Kit_StreamClose(body);
  return ok;
}
