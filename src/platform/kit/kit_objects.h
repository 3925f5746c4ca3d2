// Scene-layer objects that come from files: textures and dictionaries,
// materials, geometry, atomics, clumps, animations and world geometry, the
// extension registries the game's plugins hook into, and the readers and
// writers of the layer's file formats (docs/formats/).
//
// Reading rules every reader keeps: every count, length and index read is
// checked against its chunk and the stream; what does not fit is refused
// with a message and nothing is returned. Extension chunks of plugins that
// are not registered are kept as read and written back byte for byte.
#pragma once

#include "platform/kit/kit.h"
#include "platform/kit/kit_stream.h"

struct KitTexDictionary;
struct KitMaterial;
struct KitGeometry;
struct KitAtomic;
struct KitAnimation;
struct KitPipeline;

// ---------------------------------------------------------------------------
// Extension registries
// ---------------------------------------------------------------------------

enum KitClass {
  KIT_CLASS_ENGINE,
  KIT_CLASS_FRAME,
  KIT_CLASS_ATOMIC,
  KIT_CLASS_CLUMP,
  KIT_CLASS_GEOMETRY,
  KIT_CLASS_MATERIAL,
  KIT_CLASS_TEXTURE,
  KIT_CLASS_WORLD,
  KIT_CLASS_COUNT,
};

// The callbacks get the object (KitTexture* etc.; null for the engine), the
// extension's offset in the object's extension block and its size.
using KitExtCtor = void* (*)(void* object, i32 offset, i32 size);
using KitExtDtor = void* (*)(void* object, i32 offset, i32 size);
using KitExtCopy = void* (*)(void* dst, const void* src, i32 offset, i32 size);
// Reads `length` bytes of the plugin's chunk body. -> the stream, null on failure.
using KitExtRead = KitStream* (*)(KitStream* stream, i32 length, void* object, i32 offset, i32 size);
using KitExtWrite = KitStream* (*)(KitStream* stream, i32 length, const void* object, i32 offset, i32 size);
// Bytes the write callback will write; 0 or less writes no chunk.
using KitExtGetSize = i32 (*)(const void* object, i32 offset, i32 size);
// Runs after every object of the class is read, chunk or not. -> 1 ok.
using KitExtAlways = int (*)(void* object, i32 offset, i32 size);

// -> the extension's offset in every object's block, -1 when the engine is
// not between init and open, objects of the layer exist, or the id is
// taken in the class.
i32 Kit_RegisterExtension(KitClass cls, i32 size, u32 pluginId, KitExtCtor ctor, KitExtDtor dtor, KitExtCopy copy);
// -> the offset, -1 when the plugin is not registered in the class.
i32 Kit_RegisterExtensionStream(KitClass cls, u32 pluginId, KitExtRead read, KitExtWrite write,
                                KitExtGetSize getSize);
i32 Kit_RegisterExtensionAlways(KitClass cls, u32 pluginId, KitExtAlways always);
i32 Kit_GetExtensionOffset(KitClass cls, u32 pluginId);
// The engine's extension block (valid between start and stop).
u8* Kit_EngineGetExtension(i32 offset);
// An object's extension bytes at offset (null for a bad offset). The
// object's class must match cls.
u8* Kit_GetExtension(KitClass cls, void* object, i32 offset);
// Extension chunks kept as read (plugins not registered). -> body or null.
const u8* Kit_GetRawExtension(KitClass cls, const void* object, u32 pluginId, u32* size);
// Adds (or replaces) a kept chunk; the builders use it. -> 1.
int Kit_SetRawExtension(KitClass cls, void* object, u32 pluginId, const void* data, u32 size);
int Kit_CountRawExtensions(KitClass cls, const void* object);
// Objects of the layer alive now (with extension blocks).
int Kit_CountLiveObjects();

// ---------------------------------------------------------------------------
// Textures and dictionaries
// ---------------------------------------------------------------------------

inline constexpr u32 KIT_TEXTURE_NAME_SIZE = 32;
// Filter and addressing, packed: filter in bits 0-7, U addressing 8-11,
// V addressing 12-15.
inline constexpr u32 KIT_FILTER_NEAREST = 1;
inline constexpr u32 KIT_FILTER_LINEAR = 2;
inline constexpr u32 KIT_ADDRESS_WRAP = 1;
inline constexpr u32 KIT_ADDRESS_MIRROR = 2;
inline constexpr u32 KIT_ADDRESS_CLAMP = 3;

// A texture over a raster (which it owns), reference count 1.
KitTexture* Kit_TextureCreate(KitRaster* raster);
// Drops one reference; at 0 the texture leaves its dictionary and is
// destroyed with its raster.
void Kit_TextureDestroy(KitTexture* texture);
KitTexture* Kit_TextureAddRef(KitTexture* texture);
i32 Kit_TextureGetRefCount(const KitTexture* texture);
const char* Kit_TextureGetName(const KitTexture* texture);
const char* Kit_TextureGetMaskName(const KitTexture* texture);
void Kit_TextureSetName(KitTexture* texture, const char* name);  // cut to 31 characters
void Kit_TextureSetMaskName(KitTexture* texture, const char* name);
KitRaster* Kit_TextureGetRaster(const KitTexture* texture);
// Replaces the raster (the old one is not destroyed). -> texture.
KitTexture* Kit_TextureSetRaster(KitTexture* texture, KitRaster* raster);
u32 Kit_TextureGetFilterAddressing(const KitTexture* texture);
void Kit_TextureSetFilterAddressing(KitTexture* texture, u32 value);
KitTexDictionary* Kit_TextureGetDictionary(const KitTexture* texture);

// A texture by name for a model: refused (null, with a message) when the
// name is empty, absolute, holds a drive letter or device (':') or a ".."
// component; otherwise the find callback, the read callback, then this
// layer's reader along the image path ("{dir}{name}.tex", each holding one
// native texture). A found texture gets one more reference.
KitTexture* Kit_TextureRead(const char* name, const char* maskName);
int Kit_TextureNameIsSafe(const char* name);
// The ";"-separated list of folders searched by the layer's reader.
void Kit_ImageSetPath(const char* path);
const char* Kit_ImageGetPath();

KitTexDictionary* Kit_TexDictCreate();
// Drops the dictionary's reference to each of its textures (textures that
// others still hold stay alive, outside any dictionary).
void Kit_TexDictDestroy(KitTexDictionary* dict);
// Moves the texture into dict (out of any other); the dictionary takes over
// the caller's reference.
void Kit_TexDictAddTexture(KitTexDictionary* dict, KitTexture* texture);
void Kit_TexDictRemoveTexture(KitTexture* texture);
// Case-insensitive name look-up.
KitTexture* Kit_TexDictFindTexture(const KitTexDictionary* dict, const char* name);
int Kit_TexDictCount(const KitTexDictionary* dict);
KitTexture* Kit_TexDictGetTexture(const KitTexDictionary* dict, int index);
using KitTextureFn = KitTexture* (*)(KitTexture* texture, void* data);
void Kit_TexDictForAllTextures(KitTexDictionary* dict, KitTextureFn fn, void* data);
void Kit_TexDictSetCurrent(KitTexDictionary* dict);
KitTexDictionary* Kit_TexDictGetCurrent();

// Native texture: the chunk body after its header (length bytes).
KitTexture* Kit_TextureStreamReadNative(KitStream* stream, u32 length);
int Kit_TextureStreamWriteNative(const KitTexture* texture, KitStream* stream);  // header + body
KitTexDictionary* Kit_TexDictStreamRead(KitStream* stream, u32 length);
int Kit_TexDictStreamWrite(const KitTexDictionary* dict, KitStream* stream);

// ---------------------------------------------------------------------------
// Materials, geometry, atomics, clumps
// ---------------------------------------------------------------------------

KitMaterial* Kit_MaterialCreate();  // white, untextured, reference count 1
void Kit_MaterialDestroy(KitMaterial* material);  // drops one reference
KitMaterial* Kit_MaterialAddRef(KitMaterial* material);
KitTexture* Kit_MaterialGetTexture(const KitMaterial* material);
// Adds a reference to the new texture and drops the material's reference to
// the old one. -> material.
KitMaterial* Kit_MaterialSetTexture(KitMaterial* material, KitTexture* texture);
// The texture reference written for the material, without a texture (the
// builders name textures that live in another file).
void Kit_MaterialSetTextureName(KitMaterial* material, const char* name, const char* maskName);
// The reference as read or set ("" when untextured).
const char* Kit_MaterialGetTextureName(const KitMaterial* material);
const u8* Kit_MaterialGetColor(const KitMaterial* material);  // r, g, b, a
// Material-effects type (bit 1: environment map), kept as the material's
// extension chunk of plugin KIT_PLUGIN_ID_MATERIAL_EFFECTS (a u32).
inline constexpr u32 KIT_PLUGIN_ID_MATERIAL_EFFECTS = 0x120;
inline constexpr u32 KIT_MATERIAL_EFFECT_ENVMAP = 0x2;
u32 Kit_MaterialGetEffectType(const KitMaterial* material);
void Kit_MaterialSetEffectType(KitMaterial* material, u32 type);
// The environment map's coefficient (how strongly the reflection adds), the
// f32 after the type in the same chunk; 0 when the chunk holds none.
f32 Kit_MaterialGetEnvMapCoefficient(const KitMaterial* material);
// Keeps the type (writing the chunk with type 0 when there was none).
void Kit_MaterialSetEnvMapCoefficient(KitMaterial* material, f32 coefficient);
// Surface factors for lighting (1 when made).
void Kit_MaterialGetSurface(const KitMaterial* material, f32* ambient, f32* diffuse);
void Kit_MaterialSetSurface(KitMaterial* material, f32 ambient, f32 diffuse);
void Kit_MaterialSetColor(KitMaterial* material, u8 r, u8 g, u8 b, u8 a);

inline constexpr u32 KIT_GEOMETRY_PRELIT = 0x08;    // per-vertex colours
inline constexpr u32 KIT_GEOMETRY_NORMALS = 0x10;   // per-vertex normals
inline constexpr u32 KIT_GEOMETRY_LIT = 0x20;       // lit by the scene lights
inline constexpr u32 KIT_GEOMETRY_MODULATE = 0x40;  // vertex colours times the material colour
// Drawn from data a plugin keeps (the kit instances nothing of it); the
// skin plugin then keeps only the bone count.
inline constexpr u32 KIT_GEOMETRY_PREINSTANCED = 0x01000000;
inline constexpr u32 KIT_GEOMETRY_FLAGS = 0x01000078;
inline constexpr u32 KIT_GEOMETRY_MAX_VERTICES = 65536;
inline constexpr u32 KIT_GEOMETRY_MAX_TEXCOORD_SETS = 8;

struct KitTriangle {
  u16 v[3];
  u16 material;  // index into the geometry's material list
};

// Reference count 1. Null when a count is out of range.
KitGeometry* Kit_GeometryCreate(i32 numVertices, i32 numTriangles, i32 numTexCoordSets, u32 flags);
void Kit_GeometryDestroy(KitGeometry* geometry);  // drops one reference
u32 Kit_GeometryGetFlags(const KitGeometry* geometry);
void Kit_GeometrySetFlags(KitGeometry* geometry, u32 flags);
i32 Kit_GeometryGetNumVertices(const KitGeometry* geometry);
i32 Kit_GeometryGetNumTriangles(const KitGeometry* geometry);
i32 Kit_GeometryGetNumTexCoordSets(const KitGeometry* geometry);
KitV3* Kit_GeometryGetPositions(KitGeometry* geometry);
KitV3* Kit_GeometryGetNormals(KitGeometry* geometry);   // null without KIT_GEOMETRY_NORMALS
u8* Kit_GeometryGetColors(KitGeometry* geometry);       // 4 per vertex; null without PRELIT
f32* Kit_GeometryGetTexCoords(KitGeometry* geometry, int set);  // 2 per vertex
KitTriangle* Kit_GeometryGetTriangles(KitGeometry* geometry);
// Recomputes the bounding sphere from the positions.
void Kit_GeometryComputeBound(KitGeometry* geometry);
const f32* Kit_GeometryGetBound(const KitGeometry* geometry);  // x, y, z, radius
// Appends (taking over the caller's reference). -> index.
int Kit_GeometryAddMaterial(KitGeometry* geometry, KitMaterial* material);
int Kit_GeometryGetNumMaterials(const KitGeometry* geometry);
KitMaterial* Kit_GeometryGetMaterial(const KitGeometry* geometry, int index);
using KitMaterialFn = KitMaterial* (*)(KitMaterial* material, void* data);
// A null return stops the walk.
void Kit_GeometryForAllMaterials(KitGeometry* geometry, KitMaterialFn fn, void* data);

inline constexpr u32 KIT_ATOMIC_COLLISION_TEST = 0x01;
inline constexpr u32 KIT_ATOMIC_RENDER = 0x04;

KitAtomic* Kit_AtomicCreate();  // no frame or geometry, flags render + collision
// Destroys the atomic and drops its geometry reference (not its frame).
void Kit_AtomicDestroy(KitAtomic* atomic);
void Kit_AtomicSetGeometry(KitAtomic* atomic, KitGeometry* geometry);  // adds a reference
KitGeometry* Kit_AtomicGetGeometry(const KitAtomic* atomic);
void Kit_AtomicSetFrame(KitAtomic* atomic, KitFrame* frame);
KitFrame* Kit_AtomicGetFrame(const KitAtomic* atomic);
void Kit_AtomicSetFlags(KitAtomic* atomic, u32 flags);
u32 Kit_AtomicGetFlags(const KitAtomic* atomic);
KitClump* Kit_AtomicGetClump(const KitAtomic* atomic);

KitClump* Kit_ClumpCreate();  // no frame, no atomics
// Takes the clump out of its world and destroys its atomics and its frame
// hierarchy.
void Kit_ClumpDestroy(KitClump* clump);
void Kit_ClumpSetFrame(KitClump* clump, KitFrame* frame);
KitFrame* Kit_ClumpGetFrame(const KitClump* clump);
void Kit_ClumpAddAtomic(KitClump* clump, KitAtomic* atomic);
int Kit_ClumpCountAtomics(const KitClump* clump);
KitAtomic* Kit_ClumpGetAtomic(const KitClump* clump, int index);
KitWorld* Kit_ClumpGetWorld(const KitClump* clump);
using KitAtomicFn = KitAtomic* (*)(KitAtomic* atomic, void* data);
// In list order; a null return stops the walk.
void Kit_ClumpForAllAtomics(KitClump* clump, KitAtomicFn fn, void* data);

// Clump: the chunk body after its header (length bytes).
KitClump* Kit_ClumpStreamRead(KitStream* stream, u32 length);
int Kit_ClumpStreamWrite(const KitClump* clump, KitStream* stream);  // header + body

// ---------------------------------------------------------------------------
// Animations: key frames of rotation (quaternion x, y, z, w) and
// translation per node, each naming the previous key frame of its node.
// ---------------------------------------------------------------------------

struct KitAnimKeyFrame {
  f32 time;
  f32 rotation[4];
  f32 translation[3];
  i32 previous;  // index of the node's previous key frame, -1 for a node's first
};

KitAnimation* Kit_AnimationCreate(u32 schemeId, i32 numFrames, u32 flags, f32 duration);
void Kit_AnimationDestroy(KitAnimation* animation);
u32 Kit_AnimationGetScheme(const KitAnimation* animation);
u32 Kit_AnimationGetFlags(const KitAnimation* animation);
f32 Kit_AnimationGetDuration(const KitAnimation* animation);
i32 Kit_AnimationGetNumFrames(const KitAnimation* animation);
KitAnimKeyFrame* Kit_AnimationGetFrames(KitAnimation* animation);
KitAnimation* Kit_AnimationStreamRead(KitStream* stream, u32 length);
int Kit_AnimationStreamWrite(const KitAnimation* animation, KitStream* stream);

// ---------------------------------------------------------------------------
// World geometry (".bsp"): static triangles with a material and a 32-bit
// user value (surface code) per triangle.
// ---------------------------------------------------------------------------

// Replaces the world's static geometry (positions and triangles copied;
// the world takes over the material references) and builds its collision
// grid (kit_collision.h). 0, the world unchanged, when a triangle names a
// vertex or material that is not there or a corner is not finite.
int Kit_WorldSetGeometry(KitWorld* world, const KitV3* positions, i32 numVertices, const KitTriangle* triangles,
                         const u32* userData, i32 numTriangles, KitMaterial* const* materials, i32 numMaterials);
i32 Kit_WorldGetNumVertices(const KitWorld* world);
i32 Kit_WorldGetNumTriangles(const KitWorld* world);
const KitV3* Kit_WorldGetPositions(const KitWorld* world);
const KitTriangle* Kit_WorldGetTriangles(const KitWorld* world);
const u32* Kit_WorldGetUserData(const KitWorld* world);
int Kit_WorldGetNumMaterials(const KitWorld* world);
KitMaterial* Kit_WorldGetMaterial(const KitWorld* world, int index);
KitWorld* Kit_WorldStreamRead(KitStream* stream, u32 length);
int Kit_WorldStreamWrite(const KitWorld* world, KitStream* stream);

// ---------------------------------------------------------------------------
// Hierarchies: the bone hierarchy of a skinned model. A frame may carry one
// (found by walking a clump's frames); it is attached to the frame that
// places it, has a current animation and time, and atomics name it as
// their skin's hierarchy. The creator owns it; frames and atomics only
// point at it.
// ---------------------------------------------------------------------------

struct KitHierarchy;
inline constexpr u32 KIT_HIERARCHY_LOCAL_SPACE = 0x4000;  // matrices in local space

KitHierarchy* Kit_HierarchyCreate(i32 numNodes);
void Kit_HierarchyDestroy(KitHierarchy* hierarchy);  // null ignored
i32 Kit_HierarchyGetNumNodes(const KitHierarchy* hierarchy);
u32 Kit_HierarchyGetFlags(const KitHierarchy* hierarchy);
void Kit_HierarchySetFlags(KitHierarchy* hierarchy, u32 flags);
// The frame that places the hierarchy (null detaches).
void Kit_HierarchyAttach(KitHierarchy* hierarchy, KitFrame* frame);
KitFrame* Kit_HierarchyGetFrame(const KitHierarchy* hierarchy);
// Installs the standard key-frame callbacks in the hierarchy's interpolator.
void Kit_HierarchySetStandardKeyFrames(KitHierarchy* hierarchy);
int Kit_HierarchyHasStandardKeyFrames(const KitHierarchy* hierarchy);
// The animation becomes current at time 0.
void Kit_HierarchySetCurrentAnim(KitHierarchy* hierarchy, KitAnimation* animation);
KitAnimation* Kit_HierarchyGetCurrentAnim(const KitHierarchy* hierarchy);
f32 Kit_HierarchyGetCurrentTime(const KitHierarchy* hierarchy);
// The hierarchy a frame carries (set by the model's builder), or null.
void Kit_FrameSetHierarchy(KitFrame* frame, KitHierarchy* hierarchy);
KitHierarchy* Kit_FrameGetHierarchy(const KitFrame* frame);
// The hierarchy of an atomic's skin, whether or not its geometry is skinned.
void Kit_AtomicSetSkinHierarchy(KitAtomic* atomic, KitHierarchy* hierarchy);
KitHierarchy* Kit_AtomicGetSkinHierarchy(const KitAtomic* atomic);
// A model file's frame whose extension holds the hierarchy chunk (plugin
// KIT_PLUGIN_ID_HIERARCHY, body: u32 node count 1-256) carries, once read,
// a hierarchy of that many nodes, owned by the clump read.
inline constexpr u32 KIT_PLUGIN_ID_HIERARCHY = 0x11E;
inline constexpr i32 KIT_HIERARCHY_MAX_NODES = 256;
// Frames walked: the first hierarchy found depth first (a frame, then its
// children, then its siblings) from the clump's root frame, or null.
KitHierarchy* Kit_ClumpFindHierarchy(KitClump* clump);

// The key-frame player. Node n plays the n-th chain of the current
// animation: the n-th key frame whose previous is -1, then each first later
// key frame naming the last as its previous. Between two key frames of a
// chain the rotation is slerped and the translation interpolated; before
// the first and after the last the nearest is held. Attaching maps the
// nodes to the frames below the attach frame, depth first; updating the
// matrices then writes each node's matrix into its frame, so the atomics
// on those frames follow.
inline constexpr u32 KIT_HIERARCHY_UPDATE_LOCAL = 0x1000;  // flags the callers set; the player always updates
inline constexpr u32 KIT_HIERARCHY_UPDATE_LTM = 0x2000;
// Held to 0 .. the animation's duration.
void Kit_HierarchySetCurrentTime(KitHierarchy* hierarchy, f32 time);
// Forward or backward by a non-negative step, wrapping round the
// animation's duration (the kit's looping clock).
void Kit_HierarchyAddTime(KitHierarchy* hierarchy, f32 dt);
void Kit_HierarchySubTime(KitHierarchy* hierarchy, f32 dt);
// Poses every node at the current time.
void Kit_HierarchyUpdateMatrices(KitHierarchy* hierarchy);
// The nodes' matrices as last updated (relative to their parents);
// identity when made.
const KitMatrix* Kit_HierarchyGetMatrices(const KitHierarchy* hierarchy);
KitFrame* Kit_HierarchyGetNodeFrame(const KitHierarchy* hierarchy, i32 node);
