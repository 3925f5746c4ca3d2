// What only the scene layer's own files use: the object records, the
// extension blocks and the reading helpers.
#pragma once

#include <vector>

#include "platform/kit/kit_objects.h"

// An extension chunk kept as read.
struct KitRawChunk {
  u32 pluginId;
  std::vector<u8> body;
};

// The part every object with extensions shares: its extension block (sized
// by the class's registry when the object was made) and the chunks of
// plugins that were not registered.
struct KitExtObject {
  KitClass cls;
  u8* ext;
  u32 extSize;
  std::vector<KitRawChunk> raw;
};

// Makes and destroys the block (constructors and destructors run).
void KitExt_Construct(KitExtObject* object, KitClass cls, void* self);
void KitExt_Destruct(KitExtObject* object, void* self);
KitExtObject* KitExt_FromObject(KitClass cls, void* object);
const KitExtObject* KitExt_FromObject(KitClass cls, const void* object);
// Reads an extension chunk (its header next in the stream, inside end).
// -> 1, 0 with a message when it does not fit.
// keepRaw 0 drops the chunks of unregistered plugins.
int KitExt_Read(KitStream* stream, u32 end, KitClass cls, void* self, int keepRaw = 1);
// Writes the extension chunk of the object.
int KitExt_Write(KitStream* stream, KitClass cls, const void* self);

struct KitFrame : KitExtObject {
  KitMatrix matrix;
  KitMatrix ltm;
  KitFrame* parent;
  KitFrame* child;
  KitFrame* next;
  i32 dirty;
  KitHierarchy* hierarchy;  // carried by the frame (not owned)
};

struct KitRaster {
  KitRaster* parent;
  i32 x, y, width, height, depth;
  int type;
  int format;
  int numLevels;
  std::vector<u8> pixels;   // every level, level 0 first
  std::vector<u8> palette;
  int locked;
  int paletteLocked;
  KitRasterConsole console;  // the device's view of the raster
  // Video memory: camera and depth rasters always have it (vramFixed);
  // texture rasters while resident in the texture cache.
  int vramFixed;
  int resident;
  int cacheLocked;
  u32 vramAddress;  // words
  u64 cacheStamp;   // last use, for oldest-first eviction
  int pixelsDropped;
  int transferDirty;
  std::vector<u64> transferData;  // the images with their transfer headers
  std::vector<u8> transferRecords;
  u32 transferAddress;  // device address of transferData
};

// Palette entries (256, 16 or 0) and the bytes of one: a 1555 palettised
// raster has a 16-bit palette, the others a 32-bit one.
inline u32 KitRaster_PaletteEntries(const KitRaster* r) {
  if (r->format & KIT_RASTER_FORMAT_PAL8) return 256;
  if (r->format & KIT_RASTER_FORMAT_PAL4) return 16;
  return 0;
}
inline u32 KitRaster_PaletteEntryBytes(const KitRaster* r) {
  return (r->format & KIT_RASTER_FORMAT_PIXEL_MASK) == KIT_RASTER_FORMAT_1555 ? 2u : 4u;
}

struct KitCamera {
  KitFrame* frame;
  KitRaster* raster;
  KitRaster* zRaster;
  f32 viewWindow[2];
  f32 nearClip, farClip;
  KitPlane planes[6];
  KitWorld* world;
  int inUpdate;
  f32 viewOffset[2];
  int projection;      // 1 perspective, 2 parallel
  f32 zScale, zShift;  // device depth = shift + scale / camera z
  // What the planes were last built from (the frame's matrix, the window,
  // the clips): a build from the same bits makes the same planes.
  struct FrustumInputs {
    KitMatrix m;
    f32 window[2];
    f32 nearClip, farClip;
  } frustumInputs;
  bool frustumBuilt;
};

struct KitLight {
  int type;
  f32 color[4];
  KitFrame* frame;
  KitWorld* world;
};

struct KitTexture : KitExtObject {
  char name[KIT_TEXTURE_NAME_SIZE];
  char mask[KIT_TEXTURE_NAME_SIZE];
  KitRaster* raster;
  KitTexDictionary* dict;
  i32 refCount;
  u32 filterAddressing;
};

struct KitTexDictionary {
  std::vector<KitTexture*> textures;
};

struct KitMaterial : KitExtObject {
  KitTexture* texture;
  // The texture reference as read, kept so a model writes back what it
  // read even when the texture was not found.
  int textured;
  u32 texFilter;
  char texName[KIT_TEXTURE_NAME_SIZE];
  char texMask[KIT_TEXTURE_NAME_SIZE];
  std::vector<u8> texRefExt;  // the reference's extension chunk, header included
  u8 color[4];
  f32 ambient, specular, diffuse;
  i32 refCount;
};

struct KitGeometry : KitExtObject {
  u32 flags;
  i32 numVertices;
  i32 numTriangles;
  i32 numTexCoordSets;
  std::vector<KitV3> positions;
  std::vector<KitV3> normals;
  std::vector<u8> colors;
  std::vector<f32> texCoords;
  std::vector<KitTriangle> triangles;
  f32 bound[4];
  std::vector<KitMaterial*> materials;
  i32 refCount;
};

struct KitAtomic : KitExtObject {
  KitFrame* frame;
  KitGeometry* geometry;
  KitClump* clump;
  u32 flags;
  KitHierarchy* skinHierarchy;  // the skin's bone hierarchy (not owned)
  KitPipeline* pipeline;        // null: the default atomic pipeline
  struct KitPTank* ptank;       // particle tanks only (owned)
};

struct KitClump : KitExtObject {
  KitFrame* frame;
  std::vector<KitAtomic*> atomics;
  KitWorld* world;
  std::vector<KitHierarchy*> readHierarchies;  // made from the model's frame chunks (owned)
};

struct KitAnimation {
  u32 schemeId;
  u32 flags;
  f32 duration;
  std::vector<KitAnimKeyFrame> frames;
};

// The world's one sector: a view of the world's static geometry.
struct KitWorldSector {
  KitWorld* world;
};

// The collision grid over x and y, built with the static geometry: cell
// (i, j) lists its triangles in cellTriangles[cellStart[c] .. cellStart[c + 1])
// with c = j x cellsX + i, in ascending index.
struct KitCollisionGrid {
  i32 cellsX = 0;
  i32 cellsY = 0;
  f64 originX = 0.0;
  f64 originY = 0.0;
  f64 cellSize = 1.0;
  std::vector<u32> cellStart;
  std::vector<u32> cellTriangles;
  std::vector<f32> cellZ;         // per cell: lowest and highest z of its triangles
  std::vector<KitV3> normals;     // per triangle: unit normal, zero when degenerate
  std::vector<f32> boxes;         // per triangle: min x, y, z, max x, y, z
  std::vector<u32> stamp;         // per triangle: the last query that listed it
  u32 query = 0;
  std::vector<u32> candidates;    // the query's triangles (scratch)
  struct Hit {
    u32 index;
    f32 distance;
    KitV3 point;
  };
  std::vector<Hit> hits;          // the query's touches (scratch)
  int use = 1;
};

struct KitWorld : KitExtObject {
  f32 min[3];
  f32 max[3];
  std::vector<KitCamera*> cameras;
  std::vector<KitClump*> clumps;
  std::vector<KitLight*> lights;
  std::vector<KitV3> positions;
  std::vector<KitTriangle> triangles;
  std::vector<u32> userData;
  std::vector<KitMaterial*> materials;
  KitWorldSector sector;
  KitCollisionGrid grid;
  u32 flags = 0;
};

// Builds the grid and the triangle normals (kit_collision.cpp).
void KitColl_BuildGrid(KitWorld* world);

// ---------------------------------------------------------------------------
// Reading helpers
// ---------------------------------------------------------------------------

// Prints "kit: <what>" through the platform's console.
void Kit_Complain(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Reads a chunk header that must be of the type and lie inside end (an
// absolute stream position). -> 1 with the body length.
int Kit_EnterChunk(KitStream* stream, u32 end, u32 type, u32* length, const char* what);
// A chunk's body end: position + length, checked by Kit_EnterChunk.
inline u32 Kit_ChunkEnd(const KitStream* stream, u32 length) { return Kit_StreamTell(stream) + length; }
// Reads a string chunk into out (NUL-terminated, at most outSize - 1).
int Kit_ReadString(KitStream* stream, u32 end, char* out, u32 outSize, const char* what);
int Kit_WriteString(KitStream* stream, const char* text);
// Moves to end (skips what the reader did not use); 0 when past it.
int Kit_LeaveChunk(KitStream* stream, u32 end, const char* what);
// Writes a chunk whose body was written into a memory write stream.
int Kit_WriteChunk(KitStream* stream, u32 type, const KitStream* body);

// Material read/write shared by models and worlds.
KitMaterial* Kit_MaterialStreamRead(KitStream* stream, u32 end);
int Kit_MaterialStreamWrite(const KitMaterial* material, KitStream* stream);
// A material list chunk (header next). -> 1 with the materials appended.
int Kit_MaterialListRead(KitStream* stream, u32 end, std::vector<KitMaterial*>* out);
int Kit_MaterialListWrite(const std::vector<KitMaterial*>& materials, KitStream* stream);
