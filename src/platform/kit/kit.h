// Our own scene layer in place of the console's graphics kit: the engine
// lifecycle, video modes, frames, rasters, cameras, worlds and lights.
// Streams and file formats are in kit_stream.h, textures, models and
// animations in kit_objects.h. Units: centimetres, y up; matrices are row
// vectors (a point p maps to p.x right + p.y up + p.z at + pos).
//
// Objects live in the host's heap (the "kit's own memory"), never in the
// game heap, so popping a game-heap mark never takes a kit object with it.
#pragma once

#include "platform/types.h"

struct KitWorld;
struct KitCamera;
struct KitRaster;
struct KitFrame;
struct KitLight;
struct KitTexture;
struct KitClump;

// ---------------------------------------------------------------------------
// Engine lifecycle: init -> open -> start, undone by stop -> close -> term.
// Every step answers 1, or 0 when called out of order.
// ---------------------------------------------------------------------------

// Extensions (kit_objects.h) may be registered only between init and open.
int Kit_EngineInit(u32 resourceArenaSize);
int Kit_EngineOpen(void* display);
// Runs the engine extensions' constructors.
int Kit_EngineStart();
// Runs the engine extensions' destructors.
int Kit_EngineStop();
int Kit_EngineClose();
// Forgets every registered extension and the texture look-up state (the
// current dictionary, the find and read callbacks, the image path).
int Kit_EngineTerm();
// 0 none, 1 initialised, 2 opened, 3 started.
int Kit_EngineGetState();
// Empties the resource arena (instanced data the kit caches); nothing is
// cached by this layer yet, so only the flush count moves.
void Kit_ResourceArenaFlush();
u32 Kit_ResourceArenaGetFlushCount();

// The last error a plugin reported: its plugin id and code (0, 0 none).
void Kit_ErrorSet(u32 pluginId, u32 code);
void Kit_ErrorGet(u32* pluginId, u32* code);

// Memory through the kit (the host heap). Free of null does nothing.
void* Kit_MemAlloc(u32 size);
void Kit_MemFree(void* block);

// Video modes. Modes 0 and 60 (the program's) are both the one picture,
// 640 x 448, not exclusive; any other number is refused.
inline constexpr u32 KIT_VIDEO_MODE_EXCLUSIVE = 1;  // full screen
inline constexpr int KIT_VIDEO_MODE_PROGRAM = 60;
int Kit_VideoModeSet(int mode);
int Kit_VideoModeGet();
struct KitVideoMode {
  i32 width;
  i32 height;
  u32 flags;
};
int Kit_VideoModeGetInfo(int mode, KitVideoMode* out);

// Plugins the start-up attaches. -> 1, 0 on failure.
enum KitPluginId {
  KIT_PLUGIN_PIPELINE_DELIVERY,
  KIT_PLUGIN_FILE_SYSTEM,
  KIT_PLUGIN_WORLD,
  KIT_PLUGIN_HIERARCHICAL_ANIM,
  KIT_PLUGIN_COLLISION,
  KIT_PLUGIN_USER_DATA,
  KIT_PLUGIN_MATERIAL_EFFECTS,
  KIT_PLUGIN_PARTICLE_TANK,
  KIT_PLUGIN_COUNT,
};
int Kit_AttachPlugin(KitPluginId plugin, u32 parameter);
int Kit_IsPluginAttached(KitPluginId plugin);

// ---------------------------------------------------------------------------
// Vectors and matrices
// ---------------------------------------------------------------------------

struct KitV3 {
  f32 x, y, z;
};

struct KitMatrix {
  KitV3 right;
  KitV3 up;
  KitV3 at;
  KitV3 pos;
};

// How a transform meets the frame's present matrix.
enum KitCombine {
  KIT_COMBINE_REPLACE = 0,
  KIT_COMBINE_BEFORE = 1,  // the new transform applies first
  KIT_COMBINE_AFTER = 2,   // the new transform applies after the present one
};

void Kit_MatrixIdentity(KitMatrix* m);
// out = a then b (a point goes through a, then through b). out may alias.
void Kit_MatrixMultiply(KitMatrix* out, const KitMatrix* a, const KitMatrix* b);
// Rotation of `degrees` about a unit axis.
void Kit_MatrixRotation(KitMatrix* out, const KitV3* axis, f32 degrees);
// Point through the matrix.
KitV3 Kit_MatrixTransformPoint(const KitMatrix* m, KitV3 p);

// ---------------------------------------------------------------------------
// Frames: a matrix relative to the parent and the world matrix derived from
// the chain of parents.
// ---------------------------------------------------------------------------

KitFrame* Kit_FrameCreate();  // identity, no parent
// Detaches the frame from its parent; its children become roots.
void Kit_FrameDestroy(KitFrame* frame);
// Destroys the frame and every frame below it.
void Kit_FrameDestroyHierarchy(KitFrame* frame);
KitMatrix* Kit_FrameGetMatrix(KitFrame* frame);
// The frame's world matrix (every parent's matrix applied after).
const KitMatrix* Kit_FrameGetLTM(KitFrame* frame);
void Kit_FrameSetIdentity(KitFrame* frame);
void Kit_FrameTransform(KitFrame* frame, const KitMatrix* m, KitCombine combine);
void Kit_FrameTranslate(KitFrame* frame, KitV3 v, KitCombine combine);
void Kit_FrameRotate(KitFrame* frame, KitV3 axis, f32 degrees, KitCombine combine);
void Kit_FrameScale(KitFrame* frame, KitV3 s, KitCombine combine);
// Re-normalises the rotation rows (removes drift and scale).
void Kit_FrameOrthoNormalize(KitFrame* frame);
// Marks the frame and its objects changed (world matrices recomputed).
void Kit_FrameUpdateObjects(KitFrame* frame);
// Moves child under parent (away from any other parent first).
void Kit_FrameAddChild(KitFrame* parent, KitFrame* child);
void Kit_FrameRemoveChild(KitFrame* child);
KitFrame* Kit_FrameGetParent(const KitFrame* frame);
KitFrame* Kit_FrameGetRoot(KitFrame* frame);
// Calls fn for each direct child in order; a null return stops the walk.
using KitFrameFn = KitFrame* (*)(KitFrame* frame, void* data);
void Kit_FrameForAllChildren(KitFrame* frame, KitFrameFn fn, void* data);
int Kit_FrameCount(KitFrame* root);  // the frame and all below it

// ---------------------------------------------------------------------------
// Rasters: pixel rectangles. A sub-raster shows a rectangle of its parent.
// ---------------------------------------------------------------------------

inline constexpr int KIT_RASTER_NORMAL = 0;
inline constexpr int KIT_RASTER_ZBUFFER = 1;
inline constexpr int KIT_RASTER_CAMERA = 2;
inline constexpr int KIT_RASTER_TEXTURE = 4;
inline constexpr int KIT_RASTER_TYPE_MASK = 0x7;

// Pixel formats, or'ed into the type argument of Kit_RasterCreate.
inline constexpr int KIT_RASTER_FORMAT_DEFAULT = 0x0000;
inline constexpr int KIT_RASTER_FORMAT_1555 = 0x0100;
inline constexpr int KIT_RASTER_FORMAT_565 = 0x0200;
inline constexpr int KIT_RASTER_FORMAT_4444 = 0x0300;
inline constexpr int KIT_RASTER_FORMAT_LUM8 = 0x0400;
inline constexpr int KIT_RASTER_FORMAT_8888 = 0x0500;
inline constexpr int KIT_RASTER_FORMAT_888 = 0x0600;
inline constexpr int KIT_RASTER_FORMAT_PIXEL_MASK = 0x0F00;
// Palettised rasters: 8-bit indices and 256 entries, or 4-bit and 16. The
// entries are 32-bit RGBA, or 16-bit 1555 (red in the low bits, alpha bit
// 15) when the pixel format is 1555.
inline constexpr int KIT_RASTER_FORMAT_PAL8 = 0x2000;
inline constexpr int KIT_RASTER_FORMAT_PAL4 = 0x4000;
inline constexpr int KIT_RASTER_FORMAT_MIPMAP = 0x8000;
inline constexpr int KIT_RASTER_FORMAT_MASK = 0xFF00;
inline constexpr i32 KIT_RASTER_MAX_SIDE = 4096;

// depth 0 takes the format's depth (32 for camera and depth rasters).
// Null for a side outside 1..4096 or a depth that does not fit the format.
KitRaster* Kit_RasterCreate(i32 width, i32 height, i32 depth, int type);
KitRaster* Kit_RasterCreateSub(KitRaster* parent, i32 x, i32 y, i32 width, i32 height);
void Kit_RasterDestroy(KitRaster* raster);  // null ignored
i32 Kit_RasterGetWidth(const KitRaster* raster);
i32 Kit_RasterGetHeight(const KitRaster* raster);
i32 Kit_RasterGetDepth(const KitRaster* raster);
int Kit_RasterGetType(const KitRaster* raster);
int Kit_RasterGetFormat(const KitRaster* raster);
KitRaster* Kit_RasterGetParent(const KitRaster* raster);
i32 Kit_RasterGetOffsetX(const KitRaster* raster);
i32 Kit_RasterGetOffsetY(const KitRaster* raster);
// Mip levels (1 without the mipmap format; down to 1 x 1 with it).
int Kit_RasterGetNumLevels(const KitRaster* raster);
// Bytes of one level's pixels: width x height x depth / 8 of that level.
u32 Kit_RasterGetLevelSize(const KitRaster* raster, int level);
// Palette bytes of palettised rasters: 2^depth entries of 4 bytes (2 with
// the 1555 pixel format); 0 for other rasters.
u32 Kit_RasterGetPaletteSize(const KitRaster* raster);
inline constexpr int KIT_LOCK_READ = 1;
inline constexpr int KIT_LOCK_WRITE = 2;
// Pixels of a level (a sub-raster: its parent's level 0). Null for a bad
// level or a raster already locked.
u8* Kit_RasterLock(KitRaster* raster, int level, int flags);
void Kit_RasterUnlock(KitRaster* raster);
u8* Kit_RasterLockPalette(KitRaster* raster, int flags);
void Kit_RasterUnlockPalette(KitRaster* raster);

// ---------------------------------------------------------------------------
// Cameras: a frame, a raster, a depth raster, a view window and clip planes.
// ---------------------------------------------------------------------------

// Frustum planes, in this order; normals point out of the view.
enum KitFrustumPlane {
  KIT_PLANE_FAR = 0,
  KIT_PLANE_NEAR = 1,
  KIT_PLANE_LEFT = 2,
  KIT_PLANE_RIGHT = 3,
  KIT_PLANE_TOP = 4,
  KIT_PLANE_BOTTOM = 5,
};
struct KitPlane {
  KitV3 normal;
  f32 distance;  // normal . point for points on the plane
};

// View window (1, 1), near 0.05, far 10, no frame, no rasters.
KitCamera* Kit_CameraCreate();
// Destroys the camera only: frame and rasters are the caller's.
void Kit_CameraDestroy(KitCamera* camera);
void Kit_CameraSetFrame(KitCamera* camera, KitFrame* frame);
KitFrame* Kit_CameraGetFrame(const KitCamera* camera);
void Kit_CameraSetRaster(KitCamera* camera, KitRaster* raster);
KitRaster* Kit_CameraGetRaster(const KitCamera* camera);
void Kit_CameraSetZRaster(KitCamera* camera, KitRaster* raster);
KitRaster* Kit_CameraGetZRaster(const KitCamera* camera);
// Half-extents of the view window at distance 1.
void Kit_CameraSetViewWindow(KitCamera* camera, f32 x, f32 y);
void Kit_CameraGetViewWindow(const KitCamera* camera, f32* x, f32* y);
void Kit_CameraSetNearClip(KitCamera* camera, f32 distance);
void Kit_CameraSetFarClip(KitCamera* camera, f32 distance);
f32 Kit_CameraGetNearClip(const KitCamera* camera);
f32 Kit_CameraGetFarClip(const KitCamera* camera);
// Begin takes the frame's world matrix and builds the frustum; drawing goes
// between begin and end. -> 1, 0 when already begun (or not begun, end).
int Kit_CameraBeginUpdate(KitCamera* camera);
int Kit_CameraEndUpdate(KitCamera* camera);
// The plane as last built (begin update or a change of view window or clip
// planes).
const KitPlane* Kit_CameraGetFrustumPlane(const KitCamera* camera, int index);
// All six planes of the frustum, in index order.
const KitPlane* Kit_CameraGetFrustumPlanes(const KitCamera* camera);
// 0 outside, 1 crossing a plane, 2 inside.
int Kit_CameraFrustumTestSphere(const KitCamera* camera, KitV3 centre, f32 radius);
// Clears the camera's raster and/or depth raster (flags 1 image, 2 depth).
int Kit_CameraClear(KitCamera* camera, const u8 rgba[4], int flags);
// Shows the raster on the display; the window half of the layer draws it.
int Kit_CameraShowRaster(KitCamera* camera);
KitWorld* Kit_CameraGetWorld(const KitCamera* camera);

// ---------------------------------------------------------------------------
// Lights: directional (along the frame's at axis) and ambient.
// ---------------------------------------------------------------------------

inline constexpr int KIT_LIGHT_DIRECTIONAL = 1;
inline constexpr int KIT_LIGHT_AMBIENT = 2;
KitLight* Kit_LightCreate(int type);  // null for another type
void Kit_LightDestroy(KitLight* light);
int Kit_LightGetType(const KitLight* light);
void Kit_LightSetColor(KitLight* light, f32 r, f32 g, f32 b);
const f32* Kit_LightGetColor(const KitLight* light);  // r, g, b, a
void Kit_LightSetFrame(KitLight* light, KitFrame* frame);
KitFrame* Kit_LightGetFrame(const KitLight* light);

// ---------------------------------------------------------------------------
// Worlds: an axis-aligned box in centimetres holding cameras, clumps and
// lights, and optionally static collision geometry (kit_objects.h).
// ---------------------------------------------------------------------------

KitWorld* Kit_WorldCreate(const f32 min[3], const f32 max[3]);
// Takes the world's cameras, clumps and lights out of it (they stay) and
// destroys the world and its static geometry. Null ignored.
void Kit_WorldDestroy(KitWorld* world);
void Kit_WorldGetBox(const KitWorld* world, f32 min[3], f32 max[3]);
void Kit_WorldAddCamera(KitWorld* world, KitCamera* camera);
void Kit_WorldRemoveCamera(KitWorld* world, KitCamera* camera);
void Kit_WorldAddClump(KitWorld* world, KitClump* clump);
void Kit_WorldRemoveClump(KitWorld* world, KitClump* clump);
void Kit_WorldAddLight(KitWorld* world, KitLight* light);
void Kit_WorldRemoveLight(KitWorld* world, KitLight* light);
int Kit_WorldCountCameras(const KitWorld* world);
int Kit_WorldCountClumps(const KitWorld* world);
int Kit_WorldCountLights(const KitWorld* world);
// The world's flags word: 0x08 prelit, 0x20 lit, 0x40 modulate material
// colour (kept for the renderer; this layer's drawing does not read it).
void Kit_WorldSetFlags(KitWorld* world, u32 flags);
u32 Kit_WorldGetFlags(const KitWorld* world);

// ---------------------------------------------------------------------------
// Texture look-up callbacks (texture objects: kit_objects.h)
// ---------------------------------------------------------------------------

// Reading a texture by name: the kit first asks the find callback (by
// default: the current dictionary), then the read callback (by default
// none), then its own reader: "{folder}{name}.tex" along the image path,
// then the current dictionary's texture of that name (so with a find
// callback that finds nothing, image files win over the dictionary, and a
// model read while its dictionary is current still takes its textures).
using KitTextureReadFn = KitTexture* (*)(const char* name, const char* maskName);
using KitTextureFindFn = KitTexture* (*)(const char* name);
KitTextureReadFn Kit_TextureGetReadCallback();
void Kit_TextureSetReadCallback(KitTextureReadFn fn);
KitTextureFindFn Kit_TextureGetFindCallback();
void Kit_TextureSetFindCallback(KitTextureFindFn fn);  // null restores the default

// ---------------------------------------------------------------------------
// Console fields of rasters and the texture cache in video memory
// (docs/device.md). Texture rasters are laid out for the device when they
// are created: level 0 at the raster's base, each further level at the next
// 64-word block, the palette at the next 2,048-word page. Camera and depth
// rasters live in video memory from creation (the first 640 x 448 camera
// raster at page 0, the first depth raster at page 140; others in the
// cache, locked for their life).
// ---------------------------------------------------------------------------

// Raster type flag: a texture raster without a prebuilt transfer list.
inline constexpr int KIT_RASTER_NO_TRANSFER_LIST = 0x10000;

struct KitRasterConsole {
  u64 tex0;           // TBP0 bits 0-13, TBW 14-19, PSM 20-25, TW, TH, TCC, TFX, CBP 37-50, CPSM, CSM, CSA, CLD
  u32 paletteOffset;  // 64-word blocks from the base to the palette
  u32 tex1Word;       // low word of TEX1 (level count - 1 in bits 2-4)
  u64 miptbp1;        // levels 1-3: base (blocks, from the raster's base) and width
  u64 miptbp2;        // levels 4-6
  u32 pixelBytes;
  u32 paletteBytes;
  u32 vramSize;  // words of video memory the raster takes
  u16 k;         // mipmap K kept for the device (TEX1 bits 32-43)
  u8 paletteLayoutV1;
  u8 hasTransferList;
};
// Sizes of one transfer record of a prebuilt transfer list: four
// quadwords; the third holds BITBLTBUF (destination base relative to the
// raster's base) and register 0x50, the fourth the DMA ref tag of the
// image (its transfer header and pixels) in the device address space.
inline constexpr u32 KIT_TRANSFER_RECORD_SIZE = 64;

KitRasterConsole* Kit_RasterGetConsole(KitRaster* raster);
const KitRasterConsole* Kit_RasterGetConsoleConst(const KitRaster* raster);
u64 Kit_RasterGetTex0(const KitRaster* raster);
void Kit_RasterSetTex0(KitRaster* raster, u64 tex0);
// Bytes between the rows of a locked level (the device's row pitch for
// rasters in video memory).
u32 Kit_RasterGetStride(const KitRaster* raster, int level);
// The prebuilt transfer list (rebuilt when pixels changed): count records
// of KIT_TRANSFER_RECORD_SIZE bytes, null when the raster keeps none. The
// pixels of every level go as one image (a record per 512 KB), the palette
// as one more (docs/device.md).
const u8* Kit_RasterGetTransferList(KitRaster* raster, u32* count);
// Frees the main-memory pixels and transfer list of a raster held locked in
// video memory. -> 1 dropped, 0 (nothing changed) otherwise.
int Kit_RasterDropPixels(KitRaster* raster);
int Kit_RasterHasPixels(const KitRaster* raster);
// Most mip levels a mipmapped raster is created with (0: down to 1 x 1).
void Kit_RasterSetMipLevelLimit(int levels);
int Kit_RasterGetMipLevelLimit();
// Word address in video memory, or -1 when the raster has none now.
i64 Kit_RasterGetVramAddress(const KitRaster* raster);

// Cache start in words: page 280 until moved.
u32 Kit_TexCacheGetStart();
// Moves the start (rounded up to 2,048 words). -> 1, 0 when it would not
// leave room for what is locked above it or lies past video memory.
// Residents below the new start are forgotten.
int Kit_TexCacheMoveStart(u32 words);
// Uploads the raster when it is not resident (evicting unlocked residents
// oldest first) and marks it used; flush adds a texture flush. -> 1, 0
// when it cannot be placed or has no pixels to upload.
int Kit_TexCacheMakeResident(KitRaster* raster, int flush);
// Resident and kept (never evicted) until unlocked. -> 1, 0 when refused.
int Kit_TexCacheLockRaster(KitRaster* raster);
void Kit_TexCacheUnlockRaster(KitRaster* raster);
// Forgets every unlocked resident (their video memory may be overwritten).
void Kit_TexCacheForgetResidency();
int Kit_TexCacheIsResident(const KitRaster* raster);
int Kit_TexCacheIsLocked(const KitRaster* raster);
// While suspended the cache uploads nothing (make resident answers 0).
void Kit_TexCacheSuspend(int suspended);
// The TEX0 of the texture's raster once resident; 0 for a null texture or
// one that cannot be made resident.
u64 Kit_TextureGetResidentTex0(KitTexture* texture);
