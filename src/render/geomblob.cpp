// The geometry-blob plugin (each geometry's prebuilt push-buffer meshes,
// read whole, checked, placed in the device address space and relocated)
// and the material ID plugin (name, ID and value of every material).
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/meshblob.h"
#include "render/pushbuf_interp.h"

namespace {

// Keeps two kinds of plugin data on kit objects: a relocatable mesh blob on each geometry and a
// small name, ID and value record on each material. GeomRead is the way in for a blob: it loads
// the chunk, has GeomBlob_Validate check its offsets, maps it for the device, and lets
// PushBuf_RelocateMeshTable turn the offsets into device addresses. GeomWrite runs the same
// relocation backwards on a copy, so streams carry offsets. The registration functions must run
// first, since the getters return null while the offsets below are still -1.
i32 sGeomOffset = -1;  // extension offsets; set at registration, live for the run
i32 sMatOffset = -1;

u32 Rd(const u8* blob, u32 at) { return ReadLE32(blob + at); }

// The sum is taken in 64 bits so that a large offset cannot wrap: 0xFFFFFFF0 plus 16 would be 0 in
// 32 bits and pass.
bool Fits(u32 at, u64 bytes, u32 size) { return static_cast<u64>(at) + bytes <= size; }

// Returns false so that a check can log and fail in one statement; in GeomBlob_Validate that
// becomes 0.
bool Refuse(const char* what, u32 value) {
  Sys_Printf("geometry blob refused: %s (0x%x)\n", what, value);
  return false;
}

// Offsets of a body's bone-index list (skinned packets).
u32 BoneListOffset(u32 v, u8 flags) {
  // Six bytes per vertex come first, then four per vertex with colours, or else three per vertex
  // with the count rounded up to 16. For 20 vertices that adds 120 + 80 = 200 or 120 + 96 = 216 to
  // the start of the positions.
  return PUSHBUF_MESH_POSITIONS + 6 * v + ((flags & PUSHBUF_MESH_HAS_COLOURS) ? 4 * v : 3 * ((v + 15) & ~15u));
}

// Checks one mesh's packet while its words are still offsets. Relocation and the getters do no
// bounds checks of their own, so whatever they follow has to be proved here or in
// GeomBlob_Validate.
bool CheckPacket(const u8* blob, u32 size, u32 packet, u32 body) {
  if ((packet & 15) || !Fits(packet, 16, size)) return Refuse("mesh packet outside the blob", packet);
  if (body != packet + 16) return Refuse("packet body not behind its tag", body);
  u64 tag = Rd(blob, packet) | static_cast<u64>(Rd(blob, packet + 4)) << 32;
  if (((tag >> 28) & 7) != 7) return Refuse("mesh packet tag is not an end tag", packet);
  // The low 16 bits of the tag count quadwords, so a count of 0x20 means a body of 512 bytes.
  u32 bodyBytes = static_cast<u32>(tag & 0xFFFF) * 16u;
  if (bodyBytes < PUSHBUF_MESH_POSITIONS || !Fits(body, bodyBytes, size)) return Refuse("packet body size", packet);
  const u8* p = blob + body;
  u32 v = p[PUSHBUF_MESH_VERTEX_COUNT];
  // Clamped to the same limit that relocation later writes back into the body, so both walk the
  // same descriptors.
  u32 batches = p[PUSHBUF_MESH_BATCH_COUNT] > PUSHBUF_MESH_MAX_BATCHES ? PUSHBUF_MESH_MAX_BATCHES
                                                                         : p[PUSHBUF_MESH_BATCH_COUNT];
  u8 flags = p[PUSHBUF_MESH_FLAGS];
  u32 need = BoneListOffset(v, flags);
  if (flags & PUSHBUF_MESH_SKINNED) {
    // The list starts with its own count byte, which must lie inside the body before it can be
    // read; hence >= here and > in the final size test.
    if (need >= bodyBytes) return Refuse("bone-index list outside the packet", packet);
    u32 count = p[need];
    if (count == 0) return Refuse("empty bone-index list", packet);
    need += 1 + count;
  }
  if (need > bodyBytes) return Refuse("packet shorter than its vertices", packet);
  for (u32 b = 0; b < batches; ++b) {
    // The first descriptor word packs the kind in bits 0-7, the vertex count in bits 16-23 and the
    // entry count in bits 24-31; the second is the chain's offset. For example 0x05140001 is kind
    // 1, 20 vertices, 5 entries.
    u32 lo = Rd(p, PUSHBUF_MESH_DESCRIPTORS + 8 * b), chain = Rd(p, PUSHBUF_MESH_DESCRIPTORS + 8 * b + 4);
    if ((lo & 0xFF) > PUSHBUF_REQ_DECODE_BATCH) return Refuse("batch kind", lo);
    if (((lo >> 16) & 0xFF) != v) return Refuse("batch vertex count", lo);
    if ((chain & 15) || !Fits(chain, 16, size)) return Refuse("batch chain outside the blob", chain);
    u64 ct = Rd(blob, chain) | static_cast<u64>(Rd(blob, chain + 4)) << 32;
    u32 e = static_cast<u32>(ct & 0xFFFF);
    if (((ct >> 28) & 7) != 7 || e != (lo >> 24) || !Fits(chain + 16, 16ull * e, size))
      return Refuse("batch entries", chain);
  }
  return true;
}

}  // namespace

// Works on a blob that still holds offsets, so it has to run before relocation. Each range is
// checked before anything inside it is read, and the first failure is logged and ends the check. A
// blob with no meshes can pass, but its list offsets must still fit.
int GeomBlob_Validate(const u8* blob, u32 size, u32 materialCount) {
  if (!blob || size < sizeof(GeomBlobHeader)) return Refuse("shorter than its header", size);
  u32 table = Rd(blob, 16);
  if ((table & 3) || !Fits(table, sizeof(MeshTableHeader), size)) return Refuse("mesh table outside the blob", table);
  u32 compCount = Rd(blob, table), comp = Rd(blob, table + 4), meshCount = Rd(blob, table + 8),
      meshes = Rd(blob, table + 12), spheres = Rd(blob, table + 28);
  if (meshCount > 0xFFFF) return Refuse("mesh count", meshCount);
  if (compCount > PUSHBUF_TRANSFORM_SLOTS) return Refuse("composition count", compCount);
  if ((comp & 3) || !Fits(comp, 48ull * compCount, size)) return Refuse("composition list outside the blob", comp);
  if ((meshes & 3) || !Fits(meshes, 56ull * meshCount, size)) return Refuse("mesh entries outside the blob", meshes);
  if ((spheres & 3) || !Fits(spheres, 16ull * meshCount, size)) return Refuse("spheres outside the blob", spheres);
  f32 scale = ReadLEF32(blob + table + 16);
  // Written as a negated comparison so that NaN is refused too; the upper limit also keeps out
  // infinity.
  if (!(scale > 0) || scale > 1e30f) return Refuse("decode scale", Rd(blob, table + 16));
  for (u32 c = 0; c < compCount; ++c) {
    const u8* e = blob + comp + 48 * c;
    for (u32 k = 0; k < 4; ++k) {
      f32 w = ReadLEF32(e + 16 + 4 * k);
      if (!(w >= -1e6f && w <= 1e6f)) return Refuse("composition weight", c);
    }
  }
  // The parts whose words relocation rewrites never overlap: the header,
  // the table, the lists and every packet (tag and body) lie apart, so each
  // stored address is moved exactly once and no offset is read after it
  // moved.
  std::vector<std::pair<u32, u32>> parts = {{0, 20}, {table, table + 32}};
  // Empty lists are left out because an empty range inside another part would count as an overlap:
  // {40, 40} sorted after {20, 52} fails, as 40 < 52.
  if (compCount) parts.push_back({comp, comp + 48 * compCount});
  if (meshCount) {
    parts.push_back({meshes, meshes + 56 * meshCount});
    parts.push_back({spheres, spheres + 16 * meshCount});
  }
  for (u32 m = 0; m < meshCount; ++m) {
    const u8* e = blob + meshes + 56 * m;
    if (ReadLE32(e) >= materialCount) return Refuse("material index", ReadLE32(e));
    u32 sphere = ReadLE32(e + 44);
    if (!Fits(sphere, 16, size)) return Refuse("mesh sphere outside the blob", sphere);
    u32 packet = ReadLE32(e + 48);
    if (!CheckPacket(blob, size, packet, ReadLE32(e + 52))) return 0;
    // Two meshes that share a packet give the same range twice and are refused below; otherwise
    // the packet's words would be moved once for each mesh.
    parts.push_back({packet, packet + 16 + (Rd(blob, packet) & 0xFFFF) * 16u});
  }
  std::sort(parts.begin(), parts.end());
  // After sorting by start, comparing neighbours is enough. Parts that only touch are accepted:
  // {0, 20} followed by {20, 52} passes.
  for (size_t i = 1; i < parts.size(); ++i)
    if (parts[i].first < parts[i - 1].second) return Refuse("parts of the blob overlap", parts[i].first);
  return 1;
}

// Adds the base to each stored offset, or takes it away again when negate is set. It needs a
// validated blob, and the reverse run needs the same base. With base 0x1000 a table offset of 20
// becomes 0x1014, and the reverse run subtracts first to find the table at 20 again.
void PushBuf_RelocateMeshTable(u8* blob, u32 base, int negate) {
  auto add = [&](u8* at) { WriteLE32(at, negate ? ReadLE32(at) - base : ReadLE32(at) + base); };
  // While relocating, offsets are read before their own field moves.
  u32 table = ReadLE32(blob + 16) - (negate ? base : 0);
  u32 meshCount = ReadLE32(blob + table + 8);
  u32 meshes = ReadLE32(blob + table + 12) - (negate ? base : 0);
  add(blob + 16);
  add(blob + table + 4);
  add(blob + table + 12);
  add(blob + table + 28);
  for (u32 m = 0; m < meshCount; ++m) {
    u8* e = blob + meshes + 56 * m;
    u32 packet = ReadLE32(e + 48) - (negate ? base : 0);
    add(e + 44);
    add(e + 48);
    add(e + 52);
    u8* p = blob + packet + 16;
    // The clamped count is stored, so the reverse run visits exactly the descriptors that were
    // moved.
    if (p[PUSHBUF_MESH_BATCH_COUNT] > PUSHBUF_MESH_MAX_BATCHES) p[PUSHBUF_MESH_BATCH_COUNT] = PUSHBUF_MESH_MAX_BATCHES;
    for (u32 b = 0; b < p[PUSHBUF_MESH_BATCH_COUNT]; ++b) add(p + PUSHBUF_MESH_DESCRIPTORS + 8 * b + 4);
    add(blob + packet + 4);
  }
}

// ---------------------------------------------------------------------------
// The geometry plugin
// ---------------------------------------------------------------------------

namespace {

// The mapping goes before the memory it refers to. Clearing the record leaves size, kind and
// address at 0, the state the other functions take as no blob.
void ReleaseBlob(GeomPluginData* d) {
  if (d->address) DevMem_Unmap(d->address);
  Kit_MemFree(d->raw);
  std::memset(d, 0, sizeof *d);
}

void* GeomConstruct(void* object, i32 offset, i32) {
  u8* ext = Kit_GetExtension(KIT_CLASS_GEOMETRY, object, offset);
  if (ext) std::memset(ext, 0, sizeof(GeomPluginData));
  return object;
}

void* GeomDestruct(void* object, i32 offset, i32) {
  u8* ext = Kit_GetExtension(KIT_CLASS_GEOMETRY, object, offset);
  if (ext) ReleaseBlob(reinterpret_cast<GeomPluginData*>(ext));
  return object;
}

// Copies nothing: the record owns its allocation and its device mapping, and two records with the
// same pointers would release both twice.
void* GeomCopy(void* dst, const void*, i32, i32) { return dst; }

// Returns null when the chunk cannot be read, but returns the stream for a mesh blob that is
// refused, so loading goes on without its meshes. A zero length leaves the present record as it
// is.
KitStream* GeomRead(KitStream* stream, i32 length, void* object, i32 offset, i32) {
  GeomPluginData* d = reinterpret_cast<GeomPluginData*>(Kit_GetExtension(KIT_CLASS_GEOMETRY, object, offset));
  if (!d) return nullptr;
  if (length == 0) return stream;
  if (length < static_cast<i32>(sizeof(GeomBlobHeader))) {
    Sys_Printf("geometry blob refused: a chunk of %d bytes has no header\n", length);
    return nullptr;
  }
  u8 header[20];
  if (Kit_StreamRead(stream, header, 20) != 20) return nullptr;
  u32 word = ReadLE32(header + 4);
  // The kind word may come in either byte order. A set top byte marks the swapped one: 0x02000000
  // becomes 2, while 2 stays as it is.
  if (word >> 24) word = __builtin_bswap32(word);
  u8 kind = static_cast<u8>(word);
  u32 size = static_cast<u32>(length);
  // The 31 spare bytes leave room to round the start up to 32 and still hold the whole blob; raw
  // keeps the pointer that must be freed.
  void* raw = Kit_MemAlloc(size + 31);
  if (!raw) return nullptr;
  u8* blob = reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(raw) + 31) & ~static_cast<uintptr_t>(31));
  std::memcpy(blob, header, 20);
  if (size > 20 && Kit_StreamRead(stream, blob + 20, size - 20) != size - 20) {
    Kit_MemFree(raw);
    return nullptr;
  }
  // The old blob is released only once the new one has been read in full, so a failed read leaves
  // the geometry unchanged.
  ReleaseBlob(d);
  d->size = size;
  d->raw = raw;
  d->blob = blob;
  d->kind = kind;
  if (kind == GEOMBLOB_KIND_MESHES) {
    // The packets are fetched by device address: check, map, relocate. A
    // blob that does not fit draws nothing (kind 0).
    KitGeometry* g = static_cast<KitGeometry*>(object);
    u32 address = 0;
    if (GeomBlob_Validate(blob, size, static_cast<u32>(Kit_GeometryGetNumMaterials(g))) &&
        (address = DevMem_Map(blob, size)) != 0) {
      d->address = address;
      PushBuf_RelocateMeshTable(blob, address, 0);
    } else {
      // Only the kind is cleared. Blob and size stay, so GeomWrite can still put out the bytes as
      // they were read.
      d->kind = 0;
    }
  }
  return stream;
}

KitStream* GeomWrite(KitStream* stream, i32, const void* object, i32 offset, i32) {
  const GeomPluginData* d =
      reinterpret_cast<const GeomPluginData*>(Kit_GetExtension(KIT_CLASS_GEOMETRY, const_cast<void*>(object), offset));
  if (!d || !d->size) return stream;
  // Without a mapping the blob was not relocated and still holds file offsets, so it goes out
  // directly.
  if (!d->address) return Kit_StreamWrite(stream, d->blob, d->size) ? stream : nullptr;
  // The file keeps offsets: write a copy with the addresses taken back.
  u8* copy = static_cast<u8*>(Kit_MemAlloc(d->size));
  if (!copy) return nullptr;
  std::memcpy(copy, d->blob, d->size);
  PushBuf_RelocateMeshTable(copy, d->address, 1);
  int ok = Kit_StreamWrite(stream, copy, d->size);
  Kit_MemFree(copy);
  return ok ? stream : nullptr;
}

// Reports the same byte count that GeomWrite puts out, 0 when there is no blob.
i32 GeomSize(const void* object, i32 offset, i32) {
  const u8* ext = Kit_GetExtension(KIT_CLASS_GEOMETRY, const_cast<void*>(object), offset);
  return ext ? static_cast<i32>(reinterpret_cast<const GeomPluginData*>(ext)->size) : 0;
}

}  // namespace

int RegisterGeometryBlobPlugin() {
  // The 32 bytes must hold a whole GeomPluginData, as construction and release clear that many.
  sGeomOffset = Kit_RegisterExtension(KIT_CLASS_GEOMETRY, 32, GEOMBLOB_PLUGIN_ID, GeomConstruct, GeomDestruct, GeomCopy);
  if (sGeomOffset < 0) return 0;
  return Kit_RegisterExtensionStream(KIT_CLASS_GEOMETRY, GEOMBLOB_PLUGIN_ID, GeomRead, GeomWrite, GeomSize) >= 0;
}

GeomPluginData* GeomBlob_Get(const KitGeometry* geometry) {
  if (!geometry || sGeomOffset < 0 || Kit_GetExtensionOffset(KIT_CLASS_GEOMETRY, GEOMBLOB_PLUGIN_ID) != sGeomOffset)
    return nullptr;
  return reinterpret_cast<GeomPluginData*>(
      Kit_GetExtension(KIT_CLASS_GEOMETRY, const_cast<KitGeometry*>(geometry), sGeomOffset));
}

u8 GeomBlob_GetKind(const KitGeometry* geometry) {
  const GeomPluginData* d = GeomBlob_Get(geometry);
  return d ? d->kind : 0;
}

// The header's table word is a device address by now, so the mapping's base is subtracted to reach
// it through the blob. The lists named in the returned table are device addresses as well and need
// the same subtraction.
const MeshTableHeader* GeomBlob_GetMeshTable(const KitGeometry* geometry, u32* address) {
  const GeomPluginData* d = GeomBlob_Get(geometry);
  if (!d || d->kind != GEOMBLOB_KIND_MESHES || !d->address) return nullptr;
  u32 table = ReadLE32(d->blob + 16);
  if (address) *address = table;
  return reinterpret_cast<const MeshTableHeader*>(d->blob + (table - d->address));
}

// ---------------------------------------------------------------------------
// The material ID plugin
// ---------------------------------------------------------------------------

namespace {

MatPluginData* MatData(void* material, i32 offset) {
  return reinterpret_cast<MatPluginData*>(Kit_GetExtension(KIT_CLASS_MATERIAL, material, offset));
}

void* MatConstruct(void* object, i32 offset, i32) {
  if (MatPluginData* d = MatData(object, offset)) {
    // Fifteen letters and the terminator fill the 16-byte name until a chunk replaces it.
    std::memcpy(d->name, "abcdefghijklmno", 16);
    d->id = 0;
    d->value = 1.0f;
  }
  return object;
}

void* MatDestruct(void* object, i32 offset, i32) {
  if (MatPluginData* d = MatData(object, offset)) {
    d->id = 0xFFFFFFFF;
    std::memset(d->name, 0, 16);
  }
  return object;
}

KitStream* MatRead(KitStream* stream, i32 length, void* object, i32 offset, i32) {
  MatPluginData* d = MatData(object, offset);
  u8 bytes[24];
  if (!d || length < 24 || Kit_StreamRead(stream, bytes, 24) != 24) {
    Sys_Printf("material ID chunk of %d bytes refused\n", length);
    return nullptr;
  }
  // Extra bytes of a longer chunk are skipped before the record is touched, so a failure here
  // leaves the old values.
  if (length > 24 && !Kit_StreamSkip(stream, static_cast<u32>(length - 24))) return nullptr;
  std::memcpy(d->name, bytes, 16);
  d->id = ReadLE32(bytes + 16);
  d->value = ReadLEF32(bytes + 20);
  return stream;
}

// Fields are packed one by one as little-endian, matching MatRead: name at 0, ID at 16, value at
// 20. MatSize must stay equal to these 24 bytes.
KitStream* MatWrite(KitStream* stream, i32, const void* object, i32 offset, i32) {
  const MatPluginData* d = MatData(const_cast<void*>(object), offset);
  if (!d) return nullptr;
  u8 bytes[24];
  std::memcpy(bytes, d->name, 16);
  WriteLE32(bytes + 16, d->id);
  WriteLEF32(bytes + 20, d->value);
  return Kit_StreamWrite(stream, bytes, 24) ? stream : nullptr;
}

i32 MatSize(const void*, i32, i32) { return 24; }

}  // namespace

// Returns the extension offset or -1, unlike the geometry registration, which returns 1 or 0.
i32 RegisterMaterialIdPlugin() {
  sMatOffset = Kit_RegisterExtension(KIT_CLASS_MATERIAL, 24, MATID_PLUGIN_ID, MatConstruct, MatDestruct, nullptr);
  if (sMatOffset < 0) return -1;
  if (Kit_RegisterExtensionStream(KIT_CLASS_MATERIAL, MATID_PLUGIN_ID, MatRead, MatWrite, MatSize) < 0) return -1;
  return sMatOffset;
}

MatPluginData* MatId_Get(const KitMaterial* material) {
  if (!material || sMatOffset < 0 || Kit_GetExtensionOffset(KIT_CLASS_MATERIAL, MATID_PLUGIN_ID) != sMatOffset)
    return nullptr;
  return MatData(const_cast<KitMaterial*>(material), sMatOffset);
}
