// Materials, geometry, atomics and clumps, and the model format
// (docs/formats/dff.md).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/kit/kit_local.h"

// ---------------------------------------------------------------------------
// Materials
// ---------------------------------------------------------------------------

KitMaterial* Kit_MaterialCreate() {
  // Value-initialisation zeroes the plain fields first, so the texture pointer starts null and
  // textured starts 0; the lines below set just what must differ from zero. Extension construction
  // comes last, when the object already holds its defaults.
  KitMaterial* m = new KitMaterial{};
  m->color[0] = m->color[1] = m->color[2] = m->color[3] = 255;
  m->ambient = m->specular = m->diffuse = 1.0f;
  m->refCount = 1;
  KitExt_Construct(m, KIT_CLASS_MATERIAL, m);
  return m;
}

// Drops one reference and tears the object down only when the count reaches 0. The material gives
// up its own reference to the texture, so a texture that others hold lives on. The extensions are
// destructed while the material's memory is still valid.
void Kit_MaterialDestroy(KitMaterial* material) {
  if (!material || --material->refCount > 0) return;
  Kit_TextureDestroy(material->texture);
  KitExt_Destruct(material, material);
  delete material;
}

KitMaterial* Kit_MaterialAddRef(KitMaterial* material) {
  if (material) ++material->refCount;
  return material;
}
KitTexture* Kit_MaterialGetTexture(const KitMaterial* material) { return material->texture; }

// The new reference is taken before the old one is dropped. If the same texture is set again while
// the material holds its last reference, the count goes 1, 2, 1 instead of touching 0. A null
// texture clears the pointer but leaves textured, the names and the filter as they were, so the
// material still writes its texture reference.
KitMaterial* Kit_MaterialSetTexture(KitMaterial* material, KitTexture* texture) {
  Kit_TextureAddRef(texture);
  KitTexture* old = material->texture;
  material->texture = texture;
  Kit_TextureDestroy(old);
  if (texture) {
    material->textured = 1;
    // Copies the whole fixed-size name field, not just up to the terminator, so both getters must
    // return pointers to at least KIT_TEXTURE_NAME_SIZE readable bytes.
    std::memcpy(material->texName, Kit_TextureGetName(texture), KIT_TEXTURE_NAME_SIZE);
    std::memcpy(material->texMask, Kit_TextureGetMaskName(texture), KIT_TEXTURE_NAME_SIZE);
    material->texFilter = Kit_TextureGetFilterAddressing(texture);
  }
  return material;
}
void Kit_MaterialSetTextureName(KitMaterial* material, const char* name, const char* maskName) {
  // A null or empty name makes the material untextured; the writer then leaves out the texture
  // reference, whatever mask name was given. The texture pointer itself is not touched here.
  material->textured = name && *name;
  // Clearing all 32 bytes and then copying at most 31 keeps both names terminated, since strncpy
  // adds no terminator when it cuts a long name.
  std::memset(material->texName, 0, KIT_TEXTURE_NAME_SIZE);
  std::memset(material->texMask, 0, KIT_TEXTURE_NAME_SIZE);
  if (name) std::strncpy(material->texName, name, KIT_TEXTURE_NAME_SIZE - 1);
  if (maskName) std::strncpy(material->texMask, maskName, KIT_TEXTURE_NAME_SIZE - 1);
  // Packs the three settings into one word: linear (2) in the low byte, wrap (1) at bit 8 for U
  // and at bit 12 for V, which gives 0x1102.
  material->texFilter = KIT_FILTER_LINEAR | (KIT_ADDRESS_WRAP << 8) | (KIT_ADDRESS_WRAP << 12);
}
const char* Kit_MaterialGetTextureName(const KitMaterial* material) { return material->textured ? material->texName : ""; }
const u8* Kit_MaterialGetColor(const KitMaterial* material) { return material->color; }
void Kit_MaterialSetColor(KitMaterial* material, u8 r, u8 g, u8 b, u8 a) {
  material->color[0] = r;
  material->color[1] = g;
  material->color[2] = b;
  material->color[3] = a;
}

// MATERIAL {STRUCT {rgba, textured, ambient, specular, diffuse},
// [TEXTURE_REF {STRUCT {filter}, STRING name, STRING mask, EXTENSION}],
// EXTENSION}; the material chunk's header comes first.
KitMaterial* Kit_MaterialStreamRead(KitStream* stream, u32 outerEnd) {
  u32 length, structLength;
  if (!Kit_EnterChunk(stream, outerEnd, KIT_CHUNK_MATERIAL, &length, "material")) return nullptr;
  u32 end = Kit_ChunkEnd(stream, length);
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRUCT, &structLength, "material")) return nullptr;
  u32 structEnd = Kit_ChunkEnd(stream, structLength);
  // From here on the material exists, so each failing path below has to destroy it before
  // returning null.
  KitMaterial* m = Kit_MaterialCreate();
  u32 textured = 0;
  // The 20 bytes are 4 of colour, 4 of the textured flag and three 4-byte floats. The flag must be
  // 0 or 1, because it decides whether a texture reference chunk is expected next.
  if (structLength != 20 || Kit_StreamRead(stream, m->color, 4) != 4 || !Kit_StreamReadU32(stream, &textured) ||
      !Kit_StreamReadF32(stream, &m->ambient) || !Kit_StreamReadF32(stream, &m->specular) ||
      !Kit_StreamReadF32(stream, &m->diffuse) || !Kit_LeaveChunk(stream, structEnd, "material") || textured > 1) {
    Kit_Complain("material: description of %u bytes refused", structLength);
    Kit_MaterialDestroy(m);
    return nullptr;
  }
  if (textured) {
    u32 refLength, refStructLength;
    if (!Kit_EnterChunk(stream, end, KIT_CHUNK_TEXTURE_REF, &refLength, "texture reference")) {
      Kit_MaterialDestroy(m);
      return nullptr;
    }
    u32 refEnd = Kit_ChunkEnd(stream, refLength);
    // The chain stops at the first failure and leaves the result in ok, so one block further down
    // can report the refusal and release the material.
    int ok = Kit_EnterChunk(stream, refEnd, KIT_CHUNK_STRUCT, &refStructLength, "texture reference") &&
             refStructLength == 4 && Kit_StreamReadU32(stream, &m->texFilter) &&
             Kit_ReadString(stream, refEnd, m->texName, KIT_TEXTURE_NAME_SIZE, "texture name") &&
             Kit_ReadString(stream, refEnd, m->texMask, KIT_TEXTURE_NAME_SIZE, "texture mask name");
    // Keep the reference's extension chunk whole.
    u32 extStart = Kit_StreamTell(stream);
    KitChunkHeader h;
    // The room left is found by subtraction and compared with the length. Adding a huge length
    // from the file, such as 0xFFFFFFF0, to the position could wrap round in 32 bits and seem to
    // fit. The header h holds meaningful values only when ok is still set.
    ok = ok && refEnd - extStart >= KIT_CHUNK_HEADER_SIZE && Kit_StreamReadChunkHeader(stream, &h) &&
         h.type == KIT_CHUNK_EXTENSION && h.length <= refEnd - Kit_StreamTell(stream);
    if (ok) {
      // The header is rebuilt in little-endian order in front of the body, so texRefExt holds a
      // complete chunk. The writer can then put it out as one block with its version and build
      // fields preserved, and the texture plugins can parse it from memory below.
      m->texRefExt.resize(KIT_CHUNK_HEADER_SIZE + h.length);
      u8* p = m->texRefExt.data();
      WriteLE32(p, h.type);
      WriteLE32(p + 4, h.length);
      WriteLE32(p + 8, h.version);
      WriteLE32(p + 12, h.build);
      ok = Kit_StreamRead(stream, p + KIT_CHUNK_HEADER_SIZE, h.length) == h.length &&
           Kit_LeaveChunk(stream, refEnd, "texture reference");
    }
    if (!ok) {
      Kit_Complain("material: texture reference does not fit its chunk");
      Kit_MaterialDestroy(m);
      return nullptr;
    }
    m->textured = 1;
    // A texture that is not found is no error: the material keeps its names and textured flag, and
    // so writes back the same reference. A found texture arrives with a reference already added
    // for the caller. The material takes that one over, hence no further add here, and gives it up
    // when destroyed.
    m->texture = Kit_TextureRead(m->texName, m->texMask);
    if (m->texture) {
      // Registered texture plugins read their chunks into the texture.
      KitStream ext;
      // The extension was consumed from the main stream before any texture existed to receive it,
      // so the kept copy is read a second time through a memory stream.
      Kit_StreamInitMemory(&ext, m->texRefExt.data(), static_cast<u32>(m->texRefExt.size()));
      if (!KitExt_Read(&ext, ext.size, KIT_CLASS_TEXTURE, m->texture, 0)) {
        Kit_MaterialDestroy(m);
        return nullptr;
      }
      // This writes into the texture object itself, so when several materials resolve to one
      // shared texture, the filter of the material read last applies to all of them.
      m->texture->filterAddressing = m->texFilter;
    }
  }
  if (!KitExt_Read(stream, end, KIT_CLASS_MATERIAL, m) || !Kit_LeaveChunk(stream, end, "material")) {
    Kit_MaterialDestroy(m);
    return nullptr;
  }
  return m;
}

// Chunks are built from the inside out: the description goes into st, st is wrapped into body, and
// body is wrapped into the caller's stream. Each chunk's content is therefore complete before its
// header is written. The caller's stream is touched only by the last step, after the rest has
// succeeded, and the memory streams are closed on success and failure alike.
int Kit_MaterialStreamWrite(const KitMaterial* m, KitStream* stream) {
  KitStream* body = Kit_StreamOpenMemoryWrite();
  KitStream* st = Kit_StreamOpenMemoryWrite();
  int ok = Kit_StreamWrite(st, m->color, 4) && Kit_StreamWriteU32(st, m->textured ? 1 : 0) &&
           Kit_StreamWriteF32(st, m->ambient) && Kit_StreamWriteF32(st, m->specular) &&
           Kit_StreamWriteF32(st, m->diffuse) && Kit_WriteChunk(body, KIT_CHUNK_STRUCT, st);
  // The flag decides, not the texture pointer, so a material whose texture was named but not
  // loaded still writes its reference.
  if (ok && m->textured) {
    KitStream* ref = Kit_StreamOpenMemoryWrite();
    KitStream* refSt = Kit_StreamOpenMemoryWrite();
    ok = Kit_StreamWriteU32(refSt, m->texFilter) && Kit_WriteChunk(ref, KIT_CHUNK_STRUCT, refSt) &&
         Kit_WriteString(ref, m->texName) && Kit_WriteString(ref, m->texMask);
    // The reader insists on an extension chunk at the end of a texture reference, so a material
    // without a kept one gets an empty chunk. The kept bytes already include their header and are
    // written as they are.
    if (m->texRefExt.empty()) ok = ok && Kit_StreamWriteChunkHeader(ref, KIT_CHUNK_EXTENSION, 0);
    else ok = ok && Kit_StreamWrite(ref, m->texRefExt.data(), static_cast<u32>(m->texRefExt.size()));
    ok = ok && Kit_WriteChunk(body, KIT_CHUNK_TEXTURE_REF, ref);
    Kit_StreamClose(refSt);
    Kit_StreamClose(ref);
  }
  ok = ok && KitExt_Write(body, KIT_CLASS_MATERIAL, m) && Kit_WriteChunk(stream, KIT_CHUNK_MATERIAL, body);
  Kit_StreamClose(st);
  Kit_StreamClose(body);
  return ok;
}

// Appends the materials to out as they are read. On failure those already appended stay there with
// their references, and the caller must release them; GeometryRead does so by passing the
// geometry's own list and destroying the geometry.
int Kit_MaterialListRead(KitStream* stream, u32 outerEnd, std::vector<KitMaterial*>* out) {
  u32 length, structLength, count;
  if (!Kit_EnterChunk(stream, outerEnd, KIT_CHUNK_MATERIAL_LIST, &length, "material list")) return 0;
  u32 end = Kit_ChunkEnd(stream, length);
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRUCT, &structLength, "material list")) return 0;
  if (structLength != 4 || !Kit_StreamReadU32(stream, &count)) {
    Kit_Complain("material list: description refused");
    return 0;
  }
  // Each material needs at least three chunk headers: its own, its description's and its
  // extension's. This cheap lower bound refuses an absurd count before the loop starts; the exact
  // fit is checked as each material is read.
  if (count > (end - Kit_StreamTell(stream)) / (3 * KIT_CHUNK_HEADER_SIZE)) {
    Kit_Complain("material list: %u materials cannot fit %u bytes", count, length);
    return 0;
  }
  for (u32 i = 0; i < count; ++i) {
    KitMaterial* m = Kit_MaterialStreamRead(stream, end);
    if (!m) return 0;
    out->push_back(m);
  }
  return Kit_LeaveChunk(stream, end, "material list");
}

int Kit_MaterialListWrite(const std::vector<KitMaterial*>& materials, KitStream* stream) {
  KitStream* body = Kit_StreamOpenMemoryWrite();
  KitStream* st = Kit_StreamOpenMemoryWrite();
  int ok = Kit_StreamWriteU32(st, static_cast<u32>(materials.size())) && Kit_WriteChunk(body, KIT_CHUNK_STRUCT, st);
  for (const KitMaterial* m : materials) ok = ok && Kit_MaterialStreamWrite(m, body);
  ok = ok && Kit_WriteChunk(stream, KIT_CHUNK_MATERIAL_LIST, body);
  Kit_StreamClose(st);
  Kit_StreamClose(body);
  return ok;
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

KitGeometry* Kit_GeometryCreate(i32 numVertices, i32 numTriangles, i32 numTexCoordSets, u32 flags) {
  // The ranges are checked before anything is allocated. 65536 vertices is the most that the
  // 16-bit triangle corners can address, with 65535 as the highest index.
  if (numVertices < 0 || numVertices > static_cast<i32>(KIT_GEOMETRY_MAX_VERTICES) || numTriangles < 0 ||
      numTriangles > (1 << 24) || numTexCoordSets < 0 || numTexCoordSets > static_cast<i32>(KIT_GEOMETRY_MAX_TEXCOORD_SETS) ||
      (flags & ~KIT_GEOMETRY_FLAGS))
    return nullptr;
  KitGeometry* g = new KitGeometry{};
  g->flags = flags;
  g->numVertices = numVertices;
  g->numTriangles = numTriangles;
  g->numTexCoordSets = numTexCoordSets;
  size_t nv = static_cast<size_t>(numVertices);
  g->positions.assign(nv, KitV3{0, 0, 0});
  // Normals and colours get storage only when their flag is set. An empty array is what the
  // getters and the writer later take as the sign that the data is absent, so the flags and the
  // arrays must stay in step. Colours start as opaque white.
  if (flags & KIT_GEOMETRY_NORMALS) g->normals.assign(nv, KitV3{0, 0, 0});
  if (flags & KIT_GEOMETRY_PRELIT) g->colors.assign(nv * 4, 255);
  g->texCoords.assign(nv * 2 * static_cast<size_t>(numTexCoordSets), 0.0f);
  g->triangles.assign(static_cast<size_t>(numTriangles), KitTriangle{{0, 0, 0}, 0});
  g->refCount = 1;
  KitExt_Construct(g, KIT_CLASS_GEOMETRY, g);
  return g;
}

// Drops one reference; at 0 it drops one reference for each slot of the material list, so
// materials shared with other geometry survive.
void Kit_GeometryDestroy(KitGeometry* g) {
  if (!g || --g->refCount > 0) return;
  for (KitMaterial* m : g->materials) Kit_MaterialDestroy(m);
  KitExt_Destruct(g, g);
  delete g;
}

u32 Kit_GeometryGetFlags(const KitGeometry* g) { return g->flags; }
// The storage flags (colours, normals) stay as made.
void Kit_GeometrySetFlags(KitGeometry* g, u32 flags) {
  // The colour and normal arrays are allocated once, at creation, so their two flags may not
  // change afterwards: the file size worked out from the flags would no longer match the data
  // written. A geometry made with 0x08 and given 0x30 ends up with 0x28, since the normals bit is
  // dropped and the colours bit is kept. Unknown bits are masked off.
  u32 storage = KIT_GEOMETRY_PRELIT | KIT_GEOMETRY_NORMALS;
  g->flags = (flags & ~storage & KIT_GEOMETRY_FLAGS) | (g->flags & storage);
}
i32 Kit_GeometryGetNumVertices(const KitGeometry* g) { return g->numVertices; }
i32 Kit_GeometryGetNumTriangles(const KitGeometry* g) { return g->numTriangles; }
i32 Kit_GeometryGetNumTexCoordSets(const KitGeometry* g) { return g->numTexCoordSets; }
// Hands out the live array. The bounding sphere does not follow edits made through it until
// Kit_GeometryComputeBound runs.
KitV3* Kit_GeometryGetPositions(KitGeometry* g) { return g->positions.data(); }
KitV3* Kit_GeometryGetNormals(KitGeometry* g) { return g->normals.empty() ? nullptr : g->normals.data(); }
u8* Kit_GeometryGetColors(KitGeometry* g) { return g->colors.empty() ? nullptr : g->colors.data(); }
f32* Kit_GeometryGetTexCoords(KitGeometry* g, int set) {
  if (set < 0 || set >= g->numTexCoordSets) return nullptr;
  // The sets lie one after another, each two floats per vertex. With 10 vertices, set 1 begins at
  // float 20.
  return g->texCoords.data() + static_cast<size_t>(set) * 2 * static_cast<size_t>(g->numVertices);
}
KitTriangle* Kit_GeometryGetTriangles(KitGeometry* g) { return g->triangles.data(); }

// Takes the centre of the axis-aligned box round the vertices, then the distance to the farthest
// vertex as the radius. For (0,0,0), (4,0,0) and (0,2,0) the box centre is (2,1,0) and the radius
// is the root of 5, about 2.24. The sphere holds every vertex but need not be the smallest one. A
// geometry without vertices gets all zeros.
void Kit_GeometryComputeBound(KitGeometry* g) {
  if (g->positions.empty()) {
    g->bound[0] = g->bound[1] = g->bound[2] = g->bound[3] = 0;
    return;
  }
  KitV3 lo = g->positions[0], hi = lo;
  for (const KitV3& p : g->positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  KitV3 c = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  f32 r2 = 0;
  // Squared distances are compared, so one square root at the end is enough.
  for (const KitV3& p : g->positions) {
    f32 dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
    r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
  }
  g->bound[0] = c.x;
  g->bound[1] = c.y;
  g->bound[2] = c.z;
  g->bound[3] = std::sqrt(r2);
}
const f32* Kit_GeometryGetBound(const KitGeometry* g) { return g->bound; }

// The returned index is what a triangle's material field must hold. The list is not searched for
// duplicates: adding a material twice makes two slots and needs two references, because
// destruction drops one per slot.
int Kit_GeometryAddMaterial(KitGeometry* g, KitMaterial* m) {
  g->materials.push_back(m);
  return static_cast<int>(g->materials.size()) - 1;
}
int Kit_GeometryGetNumMaterials(const KitGeometry* g) { return static_cast<int>(g->materials.size()); }
KitMaterial* Kit_GeometryGetMaterial(const KitGeometry* g, int index) {
  return index >= 0 && index < Kit_GeometryGetNumMaterials(g) ? g->materials[static_cast<size_t>(index)] : nullptr;
}
// Walks the live list, so the callback must not add materials to this geometry; growing the vector
// would invalidate the loop.
void Kit_GeometryForAllMaterials(KitGeometry* g, KitMaterialFn fn, void* data) {
  for (KitMaterial* m : g->materials)
    if (!fn(m, data)) return;
}

namespace {

// Works out the exact byte size of a geometry description: four counts, four bound floats, 8 bytes
// per triangle, 12 per position and 8 per vertex and set, plus the optional arrays. Two triangles
// and four prelit vertices with one set give 32 + 16 + 48 + 32 + 16 = 144. The sums are 64-bit so
// that large counts from a file cannot wrap round and match a small length.
u64 GeometryStructSize(u32 flags, u64 nt, u64 nv, u64 sets) {
  u64 size = 16 + 16 + nt * 8 + nv * 12 + sets * nv * 8;
  if (flags & KIT_GEOMETRY_PRELIT) size += nv * 4;
  if (flags & KIT_GEOMETRY_NORMALS) size += nv * 12;
  return size;
}

// GEOMETRY {STRUCT {flags, triangles, vertices, sets, bound[4], colours,
// texture coordinates, triangles, positions, normals}, MATERIAL_LIST,
// EXTENSION}; the geometry chunk's header comes first.
KitGeometry* GeometryRead(KitStream* stream, u32 outerEnd) {
  u32 length, structLength, flags, nt, nv, sets;
  if (!Kit_EnterChunk(stream, outerEnd, KIT_CHUNK_GEOMETRY, &length, "geometry")) return nullptr;
  u32 end = Kit_ChunkEnd(stream, length);
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRUCT, &structLength, "geometry")) return nullptr;
  if (structLength < 32 || !Kit_StreamReadU32(stream, &flags) || !Kit_StreamReadU32(stream, &nt) ||
      !Kit_StreamReadU32(stream, &nv) || !Kit_StreamReadU32(stream, &sets)) {
    Kit_Complain("geometry: description cut short");
    return nullptr;
  }
  // The size must match exactly, which ties the triangle count to the chunk's length before any
  // array is allocated. It also keeps the count small enough for the signed casts in the call
  // below.
  if (nv > KIT_GEOMETRY_MAX_VERTICES || sets > KIT_GEOMETRY_MAX_TEXCOORD_SETS ||
      (flags & ~KIT_GEOMETRY_FLAGS) || GeometryStructSize(flags, nt, nv, sets) != structLength) {
    Kit_Complain("geometry: %u triangles, %u vertices, %u coordinate sets, flags 0x%X do not fit %u bytes", nt, nv, sets,
                 flags, structLength);
    return nullptr;
  }
  KitGeometry* g = Kit_GeometryCreate(static_cast<i32>(nv), static_cast<i32>(nt), static_cast<i32>(sets), flags);
  // The creator has its own triangle limit and can still return null, so g is tested first. The
  // bound is taken from the file, not recomputed.
  int ok = g && Kit_StreamReadF32s(stream, g->bound, 4);
  if (ok && (flags & KIT_GEOMETRY_PRELIT)) ok = Kit_StreamRead(stream, g->colors.data(), nv * 4) == nv * 4;
  if (ok) ok = Kit_StreamReadF32s(stream, g->texCoords.data(), static_cast<u32>(g->texCoords.size()));
  for (u32 i = 0; ok && i < nt; ++i) {
    KitTriangle& t = g->triangles[i];
    ok = Kit_StreamReadU16(stream, &t.v[0]) && Kit_StreamReadU16(stream, &t.v[1]) &&
         Kit_StreamReadU16(stream, &t.v[2]) && Kit_StreamReadU16(stream, &t.material);
    // Corners can be checked at once because the vertex count is known. Material indices have to
    // wait until the material list, which follows the description, has been read.
    if (ok && (t.v[0] >= nv || t.v[1] >= nv || t.v[2] >= nv)) {
      Kit_Complain("geometry: triangle %u names a vertex beyond %u", i, nv);
      ok = 0;
    }
  }
  if (ok) ok = Kit_StreamReadF32s(stream, &g->positions[0].x, nv * 3);
  if (ok && (flags & KIT_GEOMETRY_NORMALS)) ok = Kit_StreamReadF32s(stream, &g->normals[0].x, nv * 3);
  // Reads straight into the geometry's list, so a failure part-way leaves the materials where
  // Kit_GeometryDestroy will release them.
  ok = ok && Kit_MaterialListRead(stream, end, &g->materials);
  for (u32 i = 0; ok && i < nt; ++i)
    if (g->triangles[i].material >= g->materials.size()) {
      Kit_Complain("geometry: triangle %u names material %u of %zu", i, g->triangles[i].material, g->materials.size());
      ok = 0;
    }
  ok = ok && KitExt_Read(stream, end, KIT_CLASS_GEOMETRY, g) && Kit_LeaveChunk(stream, end, "geometry");
  if (!ok) {
    if (g) Kit_GeometryDestroy(g);
    return nullptr;
  }
  return g;
}

// Writes the arrays in the order GeometryRead takes them. Whether colours and normals go out
// depends on the arrays being filled, while the reader goes by the flags. As with materials, the
// output stream receives nothing until the whole body has been built.
int GeometryWrite(const KitGeometry* g, KitStream* stream) {
  KitStream* body = Kit_StreamOpenMemoryWrite();
  KitStream* st = Kit_StreamOpenMemoryWrite();
  int ok = Kit_StreamWriteU32(st, g->flags) && Kit_StreamWriteU32(st, static_cast<u32>(g->numTriangles)) &&
           Kit_StreamWriteU32(st, static_cast<u32>(g->numVertices)) &&
           Kit_StreamWriteU32(st, static_cast<u32>(g->numTexCoordSets)) && Kit_StreamWriteF32s(st, g->bound, 4);
  if (ok && !g->colors.empty()) ok = Kit_StreamWrite(st, g->colors.data(), static_cast<u32>(g->colors.size()));
  ok = ok && Kit_StreamWriteF32s(st, g->texCoords.data(), static_cast<u32>(g->texCoords.size()));
  for (const KitTriangle& t : g->triangles)
    ok = ok && Kit_StreamWriteU16(st, t.v[0]) && Kit_StreamWriteU16(st, t.v[1]) && Kit_StreamWriteU16(st, t.v[2]) &&
         Kit_StreamWriteU16(st, t.material);
  // Taking the address of the first position or normal needs at least one vertex.
  if (g->numVertices > 0) {
    ok = ok && Kit_StreamWriteF32s(st, &g->positions[0].x, static_cast<u32>(g->numVertices) * 3);
    if (!g->normals.empty()) ok = ok && Kit_StreamWriteF32s(st, &g->normals[0].x, static_cast<u32>(g->numVertices) * 3);
  }
  ok = ok && Kit_WriteChunk(body, KIT_CHUNK_STRUCT, st) && Kit_MaterialListWrite(g->materials, body) &&
       KitExt_Write(body, KIT_CLASS_GEOMETRY, g) && Kit_WriteChunk(stream, KIT_CHUNK_GEOMETRY, body);
  Kit_StreamClose(st);
  Kit_StreamClose(body);
  return ok;
}

// Lists a frame and then each child's subtree. A root with children A and B, where A has a child
// A1, gives root, A, A1, B. The place in this list becomes the frame's index in the file.
void CollectFrames(KitFrame* f, std::vector<KitFrame*>* out) {
  out->push_back(f);
  for (KitFrame* c = f->child; c; c = c->next) CollectFrames(c, out);
}

}  // namespace

// ---------------------------------------------------------------------------
// Atomics and clumps
// ---------------------------------------------------------------------------

KitAtomic* Kit_AtomicCreate() {
  KitAtomic* a = new KitAtomic{};
  a->flags = KIT_ATOMIC_RENDER | KIT_ATOMIC_COLLISION_TEST;
  KitExt_Construct(a, KIT_CLASS_ATOMIC, a);
  return a;
}

void KitDraw_FreeTank(KitAtomic* a);

// Unlinks the atomic from its clump before freeing it, so the clump keeps no dangling pointer. The
// geometry loses one reference and is freed only if that was the last; the frame is left alone.
void Kit_AtomicDestroy(KitAtomic* a) {
  if (!a) return;
  KitDraw_FreeTank(a);
  if (a->clump) {
    auto& v = a->clump->atomics;
    v.erase(std::remove(v.begin(), v.end(), a), v.end());
  }
  KitExt_Destruct(a, a);
  Kit_GeometryDestroy(a->geometry);
  delete a;
}

// As with textures, the new reference is counted before the old one is dropped, so setting the
// geometry the atomic already has cannot free it.
void Kit_AtomicSetGeometry(KitAtomic* a, KitGeometry* g) {
  if (g) ++g->refCount;
  KitGeometry* old = a->geometry;
  a->geometry = g;
  Kit_GeometryDestroy(old);
}
KitGeometry* Kit_AtomicGetGeometry(const KitAtomic* a) { return a->geometry; }
void Kit_AtomicSetFrame(KitAtomic* a, KitFrame* f) { a->frame = f; }
KitFrame* Kit_AtomicGetFrame(const KitAtomic* a) { return a->frame; }
void Kit_AtomicSetFlags(KitAtomic* a, u32 flags) { a->flags = flags; }
u32 Kit_AtomicGetFlags(const KitAtomic* a) { return a->flags; }
KitClump* Kit_AtomicGetClump(const KitAtomic* a) { return a->clump; }

KitClump* Kit_ClumpCreate() {
  KitClump* c = new KitClump{};
  KitExt_Construct(c, KIT_CLASS_CLUMP, c);
  return c;
}

// The atomics go before the frames they point at. The loop ends because each Kit_AtomicDestroy
// removes the atomic from this list, which relies on Kit_ClumpAddAtomic having set its clump
// pointer. The hierarchies made by the reader belong to the clump, while the frames merely point
// at them, so they are released here as well.
void Kit_ClumpDestroy(KitClump* c) {
  if (!c) return;
  if (c->world) Kit_WorldRemoveClump(c->world, c);
  while (!c->atomics.empty()) Kit_AtomicDestroy(c->atomics.back());
  KitExt_Destruct(c, c);
  Kit_FrameDestroyHierarchy(c->frame);
  for (KitHierarchy* h : c->readHierarchies) Kit_HierarchyDestroy(h);
  delete c;
}

void Kit_ClumpSetFrame(KitClump* c, KitFrame* f) { c->frame = f; }
KitFrame* Kit_ClumpGetFrame(const KitClump* c) { return c->frame; }
// An atomic belongs to at most one clump, so it first leaves the one it is in. Adding it again to
// the same clump moves it to the end of the list instead of entering it twice.
void Kit_ClumpAddAtomic(KitClump* c, KitAtomic* a) {
  if (a->clump) {
    auto& v = a->clump->atomics;
    v.erase(std::remove(v.begin(), v.end(), a), v.end());
  }
  c->atomics.push_back(a);
  a->clump = c;
}
int Kit_ClumpCountAtomics(const KitClump* c) { return static_cast<int>(c->atomics.size()); }
KitAtomic* Kit_ClumpGetAtomic(const KitClump* c, int index) {
  return index >= 0 && index < Kit_ClumpCountAtomics(c) ? c->atomics[static_cast<size_t>(index)] : nullptr;
}
KitWorld* Kit_ClumpGetWorld(const KitClump* c) { return c->world; }
void Kit_ClumpForAllAtomics(KitClump* c, KitAtomicFn fn, void* data) {
  // The walk runs over a copy, so the callback may destroy the atomic it is given or move it to
  // another clump. It must not destroy one that is still to come, because the copy would keep the
  // stale pointer.
  std::vector<KitAtomic*> copy = c->atomics;
  for (KitAtomic* a : copy)
    if (!fn(a, data)) return;
}

// CLUMP {STRUCT {atomics}, FRAME_LIST, GEOMETRY_LIST, ATOMIC..., EXTENSION}.
KitClump* Kit_ClumpStreamRead(KitStream* stream, u32 length) {
  if (length > Kit_StreamRemaining(stream)) {
    Kit_Complain("model: chunk of %u bytes does not fit the stream", length);
    return nullptr;
  }
  u32 end = Kit_ChunkEnd(stream, length);
  u32 len, numAtomics, numFrames, numGeometries;
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRUCT, &len, "model")) return nullptr;
  if (len != 4 || !Kit_StreamReadU32(stream, &numAtomics)) {
    Kit_Complain("model: description refused");
    return nullptr;
  }
  // Frames.
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_FRAME_LIST, &len, "frame list")) return nullptr;
  u32 frameListEnd = Kit_ChunkEnd(stream, len);
  if (!Kit_EnterChunk(stream, frameListEnd, KIT_CHUNK_STRUCT, &len, "frame list")) return nullptr;
  // A frame record is 52 bytes: 12 matrix floats and a parent index. Three frames thus need 3 * 52
  // + 4 = 160 bytes. The product is 64-bit so a huge count cannot wrap round, and zero frames are
  // refused because the clump needs a root.
  if (len < 4 || !Kit_StreamReadU32(stream, &numFrames) || numFrames == 0 ||
      static_cast<u64>(numFrames) * 52 + 4 != len) {
    Kit_Complain("frame list: frame count does not fit %u bytes", len);
    return nullptr;
  }
  // Created only once the frame count is accepted, so the returns above have nothing to release.
  // From here on failures clear ok and run down to the single clean-up at the end.
  KitClump* clump = Kit_ClumpCreate();
  std::vector<KitFrame*> frames;
  std::vector<KitGeometry*> geometries;
  int ok = 1;
  for (u32 i = 0; ok && i < numFrames; ++i) {
    KitFrame* f = Kit_FrameCreate();
    // The first frame becomes the clump's root at once, and each later frame is hung below it even
    // when its record is bad, so destroying the clump reaches all of them.
    if (i == 0) clump->frame = f;
    frames.push_back(f);
    i32 parent;
    ok = Kit_StreamReadF32s(stream, &f->matrix.right.x, 12) && Kit_StreamReadI32(stream, &parent);
    // Only the first frame may have no parent, and each other parent must come earlier in the
    // list. This ensures the parent already exists when it is looked up and rules out cycles.
    if (ok && (i == 0 ? parent != -1 : (parent < 0 || static_cast<u32>(parent) >= i))) {
      Kit_Complain("frame list: frame %u has parent %d", i, parent);
      ok = 0;
    }
    if (ok && i > 0) Kit_FrameAddChild(frames[static_cast<size_t>(parent)], f);
    else if (!ok && i > 0) Kit_FrameAddChild(frames[0], f);  // destroyed with the clump
  }
  // The file holds all frame records first and then one extension per frame in the same order,
  // hence a second loop.
  for (u32 i = 0; ok && i < numFrames; ++i) ok = KitExt_Read(stream, frameListEnd, KIT_CLASS_FRAME, frames[i]);
  ok = ok && Kit_LeaveChunk(stream, frameListEnd, "frame list");
  // Hierarchies the frames carry (the chunk stays with the frame, so the
  // model writes back as it was read).
  for (u32 i = 0; ok && i < numFrames; ++i) {
    u32 size = 0;
    const u8* body = Kit_GetRawExtension(KIT_CLASS_FRAME, frames[i], KIT_PLUGIN_ID_HIERARCHY, &size);
    if (!body) continue;
    // A body of any size other than 4 is turned into 0 nodes, so the range check below refuses it
    // together with bad counts.
    const u32 nodes = size == 4 ? ReadLE32(body) : 0;
    if (nodes < 1 || nodes > static_cast<u32>(KIT_HIERARCHY_MAX_NODES)) {
      Kit_Complain("frame %u: hierarchy chunk of %u bytes refused", i, size);
      ok = 0;
      break;
    }
    KitHierarchy* h = Kit_HierarchyCreate(static_cast<i32>(nodes));
    // The clump takes ownership before the frame gets its pointer, so a later failure frees the
    // hierarchy with the clump.
    clump->readHierarchies.push_back(h);
    Kit_FrameSetHierarchy(frames[i], h);
  }
  // Geometry.
  if (ok) ok = Kit_EnterChunk(stream, end, KIT_CHUNK_GEOMETRY_LIST, &len, "geometry list");
  u32 geomListEnd = ok ? Kit_ChunkEnd(stream, len) : 0;
  if (ok) ok = Kit_EnterChunk(stream, geomListEnd, KIT_CHUNK_STRUCT, &len, "geometry list") && len == 4 &&
               Kit_StreamReadU32(stream, &numGeometries);
  // A geometry holds at least four chunk headers, so this rough bound catches impossible counts
  // before the loop.
  if (ok && numGeometries > (geomListEnd - Kit_StreamTell(stream)) / (4 * KIT_CHUNK_HEADER_SIZE)) {
    Kit_Complain("geometry list: %u geometries cannot fit the chunk", numGeometries);
    ok = 0;
  }
  for (u32 i = 0; ok && i < numGeometries; ++i) {
    KitGeometry* g = GeometryRead(stream, geomListEnd);
    if (g) geometries.push_back(g);
    else ok = 0;
  }
  ok = ok && Kit_LeaveChunk(stream, geomListEnd, "geometry list");
  // The atomic count was read at the very start, but only now, past the frame and geometry lists,
  // is the space left for atomics known.
  if (ok && numAtomics > (end - Kit_StreamTell(stream)) / (3 * KIT_CHUNK_HEADER_SIZE)) {
    Kit_Complain("model: %u atomics cannot fit the chunk", numAtomics);
    ok = 0;
  }
  // Atomics.
  for (u32 i = 0; ok && i < numAtomics; ++i) {
    u32 atomicEnd, frameIndex, geometryIndex, flags;
    ok = Kit_EnterChunk(stream, end, KIT_CHUNK_ATOMIC, &len, "atomic");
    if (!ok) break;
    atomicEnd = Kit_ChunkEnd(stream, len);
    ok = Kit_EnterChunk(stream, atomicEnd, KIT_CHUNK_STRUCT, &len, "atomic") && len == 12 &&
         Kit_StreamReadU32(stream, &frameIndex) && Kit_StreamReadU32(stream, &geometryIndex) &&
         Kit_StreamReadU32(stream, &flags);
    if (ok && (frameIndex >= numFrames || geometryIndex >= numGeometries)) {
      Kit_Complain("atomic %u: frame %u of %u or geometry %u of %u", i, frameIndex, numFrames, geometryIndex,
                   numGeometries);
      ok = 0;
    }
    if (!ok) break;
    KitAtomic* a = Kit_AtomicCreate();
    a->frame = frames[frameIndex];
    a->flags = flags;
    // Adds a reference for this atomic on top of the one the reader holds. A geometry used by two
    // atomics reaches 3 here and falls to 2 when the reader lets go.
    Kit_AtomicSetGeometry(a, geometries[geometryIndex]);
    // Joining the clump before the extensions are read means a failure there releases the atomic
    // along with the clump.
    Kit_ClumpAddAtomic(clump, a);
    ok = KitExt_Read(stream, atomicEnd, KIT_CLASS_ATOMIC, a) && Kit_LeaveChunk(stream, atomicEnd, "atomic");
  }
  ok = ok && KitExt_Read(stream, end, KIT_CLASS_CLUMP, clump) && Kit_LeaveChunk(stream, end, "model");
  // Runs on success and failure alike. A geometry that no atomic names is destroyed here.
  for (KitGeometry* g : geometries) Kit_GeometryDestroy(g);  // the atomics hold their own references
  if (!ok) {
    Kit_Complain("model refused");
    Kit_ClumpDestroy(clump);
    return nullptr;
  }
  return clump;
}

// Refuses, before writing anything, a clump without a root frame or with an atomic that lacks a
// geometry or whose frame is not below the root, since the file could not express those links as
// indices.
int Kit_ClumpStreamWrite(const KitClump* clump, KitStream* stream) {
  if (!clump->frame) return 0;
  std::vector<KitFrame*> frames;
  CollectFrames(clump->frame, &frames);
  std::vector<KitGeometry*> geometries;
  for (KitAtomic* a : clump->atomics) {
    if (!a->geometry || std::find(frames.begin(), frames.end(), a->frame) == frames.end()) return 0;
    // Shared geometry is written once, in order of first use. Atomics using X, Y and X get the
    // geometry indices 0, 1 and 0, so the sharing survives a round trip.
    if (std::find(geometries.begin(), geometries.end(), a->geometry) == geometries.end())
      geometries.push_back(a->geometry);
  }
  KitStream* body = Kit_StreamOpenMemoryWrite();
  KitStream* st = Kit_StreamOpenMemoryWrite();
  int ok = Kit_StreamWriteU32(st, static_cast<u32>(clump->atomics.size())) && Kit_WriteChunk(body, KIT_CHUNK_STRUCT, st);
  // Frames: preorder, so a parent always comes before its children.
  KitStream* list = Kit_StreamOpenMemoryWrite();
  KitStream* lst = Kit_StreamOpenMemoryWrite();
  ok = ok && Kit_StreamWriteU32(lst, static_cast<u32>(frames.size()));
  for (KitFrame* f : frames) {
    i32 parent = -1;
    if (f->parent) parent = static_cast<i32>(std::find(frames.begin(), frames.end(), f->parent) - frames.begin());
    // A root's parent of -1 is stored as 0xFFFFFFFF, which the reader takes back as the signed
    // value -1.
    ok = ok && Kit_StreamWriteF32s(lst, &f->matrix.right.x, 12) && Kit_StreamWriteU32(lst, static_cast<u32>(parent));
  }
  ok = ok && Kit_WriteChunk(list, KIT_CHUNK_STRUCT, lst);
  for (KitFrame* f : frames) ok = ok && KitExt_Write(list, KIT_CLASS_FRAME, f);
  ok = ok && Kit_WriteChunk(body, KIT_CHUNK_FRAME_LIST, list);
  Kit_StreamClose(lst);
  Kit_StreamClose(list);
  // Geometry.
  KitStream* glist = Kit_StreamOpenMemoryWrite();
  KitStream* gst = Kit_StreamOpenMemoryWrite();
  ok = ok && Kit_StreamWriteU32(gst, static_cast<u32>(geometries.size())) && Kit_WriteChunk(glist, KIT_CHUNK_STRUCT, gst);
  for (KitGeometry* g : geometries) ok = ok && GeometryWrite(g, glist);
  ok = ok && Kit_WriteChunk(body, KIT_CHUNK_GEOMETRY_LIST, glist);
  Kit_StreamClose(gst);
  Kit_StreamClose(glist);
  // Atomics.
  for (KitAtomic* a : clump->atomics) {
    KitStream* ab = Kit_StreamOpenMemoryWrite();
    KitStream* ast = Kit_StreamOpenMemoryWrite();
    // Both look-ups succeed because the checks at the top found each atomic's frame and entered
    // its geometry in the list.
    u32 frameIndex = static_cast<u32>(std::find(frames.begin(), frames.end(), a->frame) - frames.begin());
    u32 geometryIndex = static_cast<u32>(std::find(geometries.begin(), geometries.end(), a->geometry) - geometries.begin());
    ok = ok && Kit_StreamWriteU32(ast, frameIndex) && Kit_StreamWriteU32(ast, geometryIndex) &&
         Kit_StreamWriteU32(ast, a->flags) && Kit_WriteChunk(ab, KIT_CHUNK_STRUCT, ast) &&
         KitExt_Write(ab, KIT_CLASS_ATOMIC, a) && Kit_WriteChunk(body, KIT_CHUNK_ATOMIC, ab);
    Kit_StreamClose(ast);
    Kit_StreamClose(ab);
  }
  ok = ok && KitExt_Write(body, KIT_CLASS_CLUMP, clump) && Kit_WriteChunk(stream, KIT_CHUNK_CLUMP, body);
  Kit_StreamClose(st);
  Kit_StreamClose(body);
  return ok;
}

// Reads the type from the kept extension chunk; a missing chunk or one shorter than 4 bytes counts
// as type 0.
u32 Kit_MaterialGetEffectType(const KitMaterial* material) {
  u32 size = 0;
  const u8* body = Kit_GetRawExtension(KIT_CLASS_MATERIAL, material, KIT_PLUGIN_ID_MATERIAL_EFFECTS, &size);
  return body && size >= 4 ? ReadLE32(body) : 0;
}

// Rewrites the chunk with the new type while preserving the coefficient behind it. Without a
// coefficient the chunk stays 4 bytes long, so none is invented. The old bytes are copied into the
// local buffer before the chunk is replaced, because old points into what is being replaced.
void Kit_MaterialSetEffectType(KitMaterial* material, u32 type) {
  u32 size = 0;
  const u8* old = Kit_GetRawExtension(KIT_CLASS_MATERIAL, material, KIT_PLUGIN_ID_MATERIAL_EFFECTS, &size);
  u8 body[8];
  WriteLE32(body, type);
  if (old && size >= 8) {
    std::memcpy(body + 4, old + 4, 4);
    Kit_SetRawExtension(KIT_CLASS_MATERIAL, material, KIT_PLUGIN_ID_MATERIAL_EFFECTS, body, 8);
  } else {
    Kit_SetRawExtension(KIT_CLASS_MATERIAL, material, KIT_PLUGIN_ID_MATERIAL_EFFECTS, body, 4);
  }
}

f32 Kit_MaterialGetEnvMapCoefficient(const KitMaterial* material) {
  u32 size = 0;
  const u8* body = Kit_GetRawExtension(KIT_CLASS_MATERIAL, material, KIT_PLUGIN_ID_MATERIAL_EFFECTS, &size);
  if (!body || size < 8) return 0.0f;
  const u32 bits = ReadLE32(body + 4);
  f32 value;
  // Copies the bit pattern instead of converting the number, so 0x3F000000 becomes 0.5.
  std::memcpy(&value, &bits, 4);
  return value;
}

void Kit_MaterialSetEnvMapCoefficient(KitMaterial* material, f32 coefficient) {
  u8 body[8];
  // The current type is fetched before the chunk is replaced, as both values share one chunk. The
  // result is 8 bytes long even if the chunk was shorter or absent.
  WriteLE32(body, Kit_MaterialGetEffectType(material));
  u32 bits;
  std::memcpy(&bits, &coefficient, 4);
  WriteLE32(body + 4, bits);
  Kit_SetRawExtension(KIT_CLASS_MATERIAL, material, KIT_PLUGIN_ID_MATERIAL_EFFECTS, body, 8);
}

// Either output pointer may be null when the caller wants just one factor.
void Kit_MaterialGetSurface(const KitMaterial* material, f32* ambient, f32* diffuse) {
  if (ambient) *ambient = material->ambient;
  if (diffuse) *diffuse = material->diffuse;
}

// Leaves the specular factor alone; it keeps its initial 1 or the value read from the file, and is
// written back with the others.
void Kit_MaterialSetSurface(KitMaterial* material, f32 ambient, f32 diffuse) {
  material->ambient = ambient;
  material->diffuse = diffuse;
}
