// Models drawn through the push buffer: the game's skin plugin, the
// geometry-blob and material-ID plugins, and the mesh drawing that turns an
// atomic into push-buffer commands.
//
// Stored records (the geometry blob, docs/formats/meshblob.md) keep exact
// little-endian layouts; every address inside a stored blob is a 32-bit
// offset from the blob's first byte, and after loading a kind-2 blob holds
// device addresses (platform/kit/gs.h) in the same fields. The skin record
// lives in the device address space too, so a push-buffer command names it
// with a 32-bit address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/math.h"
#include "platform/types.h"
#include "render/pushbuf_look.h"

struct CPushBuffer;
struct KitAtomic;
struct KitGeometry;
struct KitHierarchy;
struct KitMaterial;
struct KitStream;
struct KitPipeline;
struct KitPipelineNode;
struct KitNodeParams;

// ---------------------------------------------------------------------------
// Plugin ids
// ---------------------------------------------------------------------------

inline constexpr u32 SKIN_PLUGIN_ID = 0x116;
inline constexpr u32 GEOMBLOB_PLUGIN_ID = 0x027A3EAD;
inline constexpr u32 MATID_PLUGIN_ID = 0x027A3E00;

// ---------------------------------------------------------------------------
// The geometry blob (kind 2: push-buffer meshes)
// ---------------------------------------------------------------------------

inline constexpr u8 GEOMBLOB_KIND_MESHES = 2;

struct GeomBlobHeader {
  u32 word0;      // carried through
  u32 kindWord;   // kind in the low byte (bytes reversed when the top byte is not 0)
  u32 word2;
  u32 word3;
  u32 meshTable;  // offset (address once relocated) of the mesh table header
};
static_assert(sizeof(GeomBlobHeader) == 20);
static_assert(offsetof(GeomBlobHeader, kindWord) == 4 && offsetof(GeomBlobHeader, meshTable) == 16);

struct MeshTableHeader {
  u32 compositionCount;  // entries of the composition list
  u32 composition;       // the composition list (48-byte entries)
  u32 meshCount;
  u32 meshes;            // the mesh entries (56 bytes each)
  f32 decodeScale;       // positions are integers of 1 / (16 x decode scale) model units
  u32 word5;             // not read
  u32 word6;             // not read
  u32 spheres;           // one {x, y, z, radius} per mesh, model units
};
static_assert(sizeof(MeshTableHeader) == 32);
static_assert(offsetof(MeshTableHeader, composition) == 4 && offsetof(MeshTableHeader, meshes) == 12 &&
              offsetof(MeshTableHeader, decodeScale) == 16 && offsetof(MeshTableHeader, spheres) == 28);

struct MeshEntry {
  u32 materialIndex;  // into the geometry's material list
  u32 vertexCount;    // the packet's vertices (informative)
  u8 reserved[36];
  u32 sphere;         // this mesh's bounding sphere (not read for drawing)
  u32 packet;         // the mesh's DMA packet (its tag qword)
  u32 body;           // the packet body (packet + 16)
};
static_assert(sizeof(MeshEntry) == 56);
static_assert(offsetof(MeshEntry, sphere) == 44 && offsetof(MeshEntry, packet) == 48 &&
              offsetof(MeshEntry, body) == 52);

// One transform slot of a skinned model: up to four bones and weights.
struct MeshCompositionEntry {
  u32 control;   // bits 0-1: weights - 1
  u16 bones[4];  // skin bone numbers
  u32 reserved0;
  f32 weights[4];
  u32 reserved1[4];
};
static_assert(sizeof(MeshCompositionEntry) == 48);
static_assert(offsetof(MeshCompositionEntry, bones) == 4 && offsetof(MeshCompositionEntry, weights) == 16);

struct MeshSphere {
  f32 x, y, z, radius;
};
static_assert(sizeof(MeshSphere) == 16);

// Packet body flags (render/pushbuf_interp.h has the body layout).
inline constexpr u8 MESH_FLAG_SPHERE_CULL = 0x01;
inline constexpr u8 MESH_FLAG_VERTEX_ALPHA = 0x02;

// Checks every offset, count and size of a stored kind-2 blob inside size
// bytes (header, table, entries, spheres, packets, batch descriptors and
// chains, composition and bone-index lists; material indexes below
// materialCount). -> 1, 0 with a message naming what does not fit.
int GeomBlob_Validate(const u8* blob, u32 size, u32 materialCount);
// Adds base to every stored address of a checked blob (subtracts it when
// negate is set, turning addresses back into offsets). A batch count above
// 3 becomes 3.
void PushBuf_RelocateMeshTable(u8* blob, u32 base, int negate);

// The geometry extension (32 bytes per geometry). Extension blocks are
// 4-byte aligned, so host pointers in them are packed.
struct __attribute__((packed, aligned(4))) GeomPluginData {
  u32 size;        // bytes of the blob (the chunk length)
  u32 address;     // the blob's device address, 0 none
  void* raw;       // the host allocation (size + 31 bytes)
  u8* blob;        // raw raised to 32 bytes
  u8 kind;
  u8 pad[7];
};
static_assert(sizeof(GeomPluginData) <= 32);

int RegisterGeometryBlobPlugin();
GeomPluginData* GeomBlob_Get(const KitGeometry* geometry);
// The geometry's kind (0 without a blob or the plugin).
u8 GeomBlob_GetKind(const KitGeometry* geometry);
// The relocated mesh table header, null without a kind-2 blob.
const MeshTableHeader* GeomBlob_GetMeshTable(const KitGeometry* geometry, u32* address);

// ---------------------------------------------------------------------------
// The material ID plugin
// ---------------------------------------------------------------------------

struct MatPluginData {
  char name[16];
  u32 id;  // byte 0: the part number
  f32 value;
};
static_assert(sizeof(MatPluginData) == 24);
static_assert(offsetof(MatPluginData, id) == 16 && offsetof(MatPluginData, value) == 20);

// -> the extension's offset, -1 when refused.
i32 RegisterMaterialIdPlugin();
// The material's extension, null when the plugin is not registered.
MatPluginData* MatId_Get(const KitMaterial* material);

// ---------------------------------------------------------------------------
// The skin plugin
// ---------------------------------------------------------------------------

// The skin record (one per skinned geometry), in the device address space:
// every array is a 32-bit device address.
struct SkinRecord {
  u32 boneCount;
  u32 usedBoneCount;
  u32 usedBones;         // u8 bone numbers
  u32 inverseMatrices;   // bone count x 16 f32 (rows), 16-byte aligned
  u32 maxWeights;        // 1-4
  u32 vertexIndices;     // u32 per vertex: four u8 bone numbers
  u32 vertexWeights;     // four f32 per vertex
  u32 serial;            // new for every record made (keys the inverse-bind cache)
  u32 boneLimit;
  u32 splitMeshCount;
  u32 runCount;
  u32 splitBlock;        // bone remap, split meshes (2 bytes each), runs (2 bytes each)
  u32 splitMeshTable;
  u32 runTable;
  u32 dataBlock;         // the allocation behind used bones, matrices, indices, weights
};
static_assert(sizeof(SkinRecord) == 60);
static_assert(offsetof(SkinRecord, inverseMatrices) == 12 && offsetof(SkinRecord, serial) == 28 &&
              offsetof(SkinRecord, dataBlock) == 56);

// Atomic extension: three words (host pointers, packed: extension blocks
// are 4-byte aligned).
// The player-appearance callback: for a material, 1 with the texture-cell
// offsets (u, v) of its part when the current look shows that part, else 0.
using SkinLookCallback = i32 (*)(const KitMaterial* material, f32 offsets[2]);
struct __attribute__((packed, aligned(4))) SkinAtomicData {
  KitHierarchy* hierarchy;
  void* setting;  // always null here
  SkinLookCallback lookCallback;
};

// Our chunk headers are 16 bytes: header, platform word, bone count.
inline constexpr u32 SKIN_NATIVE_CHUNK_SIZE = 24;
inline constexpr u32 SKIN_NATIVE_PLATFORM = 8;
inline constexpr u32 SKIN_ERROR_NATIVE_VERSION = 0x80000004;

int Skin_RegisterPlugin();
int Skin_GetPipelineMode();
KitPipeline* Skin_GetPipeline();
SkinRecord* Skin_GeometryGetSkin(const KitGeometry* geometry);
u32 Skin_GeometryGetSkinAddress(const KitGeometry* geometry);
KitGeometry* Skin_GeometrySetSkin(KitGeometry* geometry, SkinRecord* skin);
// Host view of the record's arrays.
const f32* Skin_GetInverseMatrices(const SkinRecord* skin);
const u8* Skin_GetUsedBones(const SkinRecord* skin);
const u32* Skin_GetVertexIndices(const SkinRecord* skin);
const f32* Skin_GetVertexWeights(const SkinRecord* skin);
const u8* Skin_GetSplitBlock(const SkinRecord* skin);
KitHierarchy* Skin_AtomicGetHierarchy(const KitAtomic* atomic);
void Skin_AtomicSetHierarchy(KitAtomic* atomic, KitHierarchy* hierarchy);
void Skin_AtomicSetLookCallback(KitAtomic* atomic, SkinLookCallback callback);
SkinAtomicData* Skin_AtomicGetData(const KitAtomic* atomic);
void Skin_SetAtomicPipeline(KitAtomic* atomic);
u32 Skin_GetAtomicPipelineType(const KitAtomic* atomic);
int SkinNode_Body(KitPipelineNode* node, const KitNodeParams* params);
// Pure helpers of the old forms (exposed for tests).
u32 Skin_FindMaxWeights(const f32* weights, u32 vertices);
u32 Skin_FindUsedBones(const u32* indices, const f32* weights, u32 maxWeights, u8* out, u32 vertices);

// ---------------------------------------------------------------------------
// Mesh drawing through the push buffer
// ---------------------------------------------------------------------------

struct AccessoryData {
  u32 key;          // device address of the mesh table (0 while building)
  u32 offsets;      // pool offset of the (u, v) f32 pairs, 0 none
  u32 visible;      // pool offset of the u16 visible mesh numbers
  u32 offsetIndex;  // pool offset of a u8 per visible mesh: 1-based offset index, 0 none
  u32 runs;         // pool offset of the texture runs
  u8 runCount;
  u8 visibleCount;
  u16 pad;
};
static_assert(sizeof(AccessoryData) == 24);
// {u32 texture: the geometry's material index of the run's first mesh,
// u8 first visible position, u8 count}
struct AccessoryRun {
  u32 texture;
  u8 first;
  u8 count;
  u16 pad;
};
static_assert(sizeof(AccessoryRun) == 8);
inline constexpr u32 ACCESSORY_POOL_HEADER = 60;  // used, size, count, 12 entry offsets
inline constexpr u32 ACCESSORY_CACHE = 12;

// The skin matrices for following skinned atomics (null map: the atomic's
// hierarchy's own matrices with the identity map).
void RpSkinSetHierarchyMatrices(const Mat4* matrices, const i32* matrixIndexMap);
void PushBuf_SetAccessoryPool(void* block, u32 size, int reset);
void PushBuf_ResetAccessoryPool();
// The whole of one atomic (opens and closes a batch of its own when none
// is open).
void PushBuf_DrawAtomic(KitAtomic* atomic);
int PushBuf_DrawAtomicNode(void* nodeData, KitAtomic** atomic);
int PushBuf_SetAtomicTransform(CPushBuffer* buffer, KitAtomic* atomic, const MeshTableHeader* table, u32 tableAddress);
void PushBuf_DrawRigidMeshes(CPushBuffer* buffer, KitAtomic* atomic, KitGeometry* geometry,
                             const MeshTableHeader* table);
void PushBuf_DrawAccessoryMeshes(CPushBuffer* buffer, KitGeometry* geometry, const MeshTableHeader* table,
                                 const AccessoryData* accessory);
// AccessoryData::allocate: the cached or new entry for the mesh table.
AccessoryData* Accessory_Allocate(u8* pool, KitGeometry* geometry, const MeshTableHeader* table, u32 tableAddress);
// Host bytes of a pool offset of the current pool.
u8* Accessory_PoolBytes(u32 offset);

// The material setter of the textures' side (materials and textures in
// the push buffer).
void PushBuf_SetMaterial(CPushBuffer* buffer, KitMaterial* material, int secondPass);

// Counters for tests.
struct MeshDrawStats {
  u64 atomics;           // PushBuf_DrawAtomic calls
  u64 hierarchyMatrices; // RpSkinSetHierarchyMatrices calls
  u64 meshes;            // draw-mesh commands written
  u64 culled;            // meshes skipped by the sphere test
  KitAtomic* lastAtomic;
};
const MeshDrawStats* PushBuf_GetMeshDrawStats();

// The interpreter's skin side: the inverse-bind cache and the bone
// palette (pushbuf_skin.cpp).
inline constexpr u32 SKIN_CACHE_SKINS = 42;
inline constexpr u32 SKIN_CACHE_BONES = 512;
// Empties the inverse-bind cache (tests and the fuzz target: what one draw
// cached would otherwise decide how the next is served).
void PushBuf_ClearSkinCache();
