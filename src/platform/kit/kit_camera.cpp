// Rasters, cameras, lights and worlds.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/kit/kit_collision.h"
#include "platform/kit/kit_local.h"

// A raster reports its life through these hooks: creation once its fields are set, destruction
// before it is freed, and a write when a writing lock or a palette lock ends.
void KitVram_OnCreate(KitRaster* r);
void KitVram_OnDestroy(KitRaster* r);
u8* KitVram_Pixels(KitRaster* r);
void KitVram_OnWrite(KitRaster* r);
int KitVram_MipLimit();
void KitDraw_BeginCamera(KitCamera* c);
void KitDraw_EndCamera(KitCamera* c);
int KitDraw_Clear(KitCamera* c, const u8 rgba[4], int flags);
int KitDraw_Show(KitCamera* c);

namespace {

// Bits per pixel for a format. The palette flags are tested first, so a PAL8 raster whose pixel
// format is 4444 counts as 8 bits, not 16.
int FormatDepth(int format) {
  if (format & KIT_RASTER_FORMAT_PAL8) return 8;
  if (format & KIT_RASTER_FORMAT_PAL4) return 4;
  switch (format & KIT_RASTER_FORMAT_PIXEL_MASK) {
    case KIT_RASTER_FORMAT_1555:
    case KIT_RASTER_FORMAT_565:
    case KIT_RASTER_FORMAT_4444: return 16;
    case KIT_RASTER_FORMAT_LUM8: return 8;
    case KIT_RASTER_FORMAT_888: return 24;
    default: return 32;
  }
}

// Each level halves both sides, never below 1. The round-up to whole bytes is over the entire
// level, not per row: 5 x 3 pixels at 4 bits are 60 bits, so 8 bytes.
u32 LevelSize(const KitRaster* r, int level) {
  u64 w = static_cast<u64>(std::max(1, r->width >> level));
  u64 h = static_cast<u64>(std::max(1, r->height >> level));
  return static_cast<u32>((w * h * static_cast<u64>(r->depth) + 7) / 8);
}

// Levels lie end to end, largest first. A 4 x 4 raster at 32 bits has levels of 64, 16 and 4
// bytes, so level 2 starts at 80; passing numLevels gives the total, 84, which Kit_RasterLock
// allocates.
u32 LevelOffset(const KitRaster* r, int level) {
  u32 off = 0;
  for (int i = 0; i < level; ++i) off += LevelSize(r, i);
  return off;
}

// Makes the six planes in world space with normals pointing out of the view, so a point is inside
// when its dot product with each normal does not exceed that plane's distance.
void BuildFrustum(KitCamera* c) {
  KitMatrix m;
  // The matrix is read once, here. A frame that moves later does not change the planes until a
  // setter or Kit_CameraBeginUpdate builds them again.
  if (c->frame) m = *Kit_FrameGetLTM(c->frame);
  else Kit_MatrixIdentity(&m);
  // The camera's setters and the start of its update each build the
  // planes, mostly from what the last build saw: that build stands.
  const KitCamera::FrustumInputs in{m, {c->viewWindow[0], c->viewWindow[1]}, c->nearClip, c->farClip};
  static_assert(sizeof in == sizeof(f32) * 16, "compared as bytes: no padding");
  // The flag covers the first call, when no earlier inputs exist to compare with.
  if (c->frustumBuilt && std::memcmp(&in, &c->frustumInputs, sizeof in) == 0) return;
  c->frustumInputs = in;
  c->frustumBuilt = true;
  auto dot = [](KitV3 a, KitV3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  // Here d is how far the plane lies from the camera along its normal. With an unrotated camera at
  // z = 5 and a far clip of 10, the far plane gets the normal (0, 0, 1) and the distance 15.
  auto plane = [&](KitV3 local, f32 d) {
    // local normal in camera axes (x right row, y up row, z at row)
    KitV3 n = {local.x * m.right.x + local.y * m.up.x + local.z * m.at.x,
               local.x * m.right.y + local.y * m.up.y + local.z * m.at.y,
               local.x * m.right.z + local.y * m.up.z + local.z * m.at.z};
    f32 len = std::sqrt(dot(n, n));
    // A matrix with collapsed axes can give a zero normal, which is left as it is rather than
    // divided by zero.
    if (len > 0) n = {n.x / len, n.y / len, n.z / len};
    return KitPlane{n, dot(n, m.pos) + d};
  };
  f32 wx = c->viewWindow[0], wy = c->viewWindow[1];
  c->planes[KIT_PLANE_FAR] = plane({0, 0, 1}, c->farClip);
  c->planes[KIT_PLANE_NEAR] = plane({0, 0, -1}, -c->nearClip);
  // The four side planes pass through the camera's position, hence the 0. This one bounds x <= wx
  // * z in camera axes: with wx = 1, a point at depth 10 is on the plane at x = 10. The other
  // three mirror it.
  c->planes[KIT_PLANE_LEFT] = plane({1, 0, -wx}, 0);
  c->planes[KIT_PLANE_RIGHT] = plane({-1, 0, -wx}, 0);
  c->planes[KIT_PLANE_TOP] = plane({0, 1, -wy}, 0);
  c->planes[KIT_PLANE_BOTTOM] = plane({0, -1, -wy}, 0);
}

template <typename T>
void Erase(std::vector<T*>& v, T* item) {
  // Drops every occurrence, keeps the order of the rest and does nothing when the item is absent.
  // The item itself is not freed.
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

}  // namespace

// ---------------------------------------------------------------------------
// Rasters
// ---------------------------------------------------------------------------

KitRaster* Kit_RasterCreate(i32 width, i32 height, i32 depth, int type) {
  if (width < 1 || height < 1 || width > KIT_RASTER_MAX_SIDE || height > KIT_RASTER_MAX_SIDE) return nullptr;
  int format = type & KIT_RASTER_FORMAT_MASK;
  int formatDepth = FormatDepth(format);
  // A depth of 0 asks for the format's own depth; any other value must agree with the format or
  // creation fails.
  if (depth == 0) depth = formatDepth;
  if (depth != formatDepth) return nullptr;
  KitRaster* r = new KitRaster{};
  r->width = width;
  r->height = height;
  r->depth = depth;
  r->type = type & KIT_RASTER_TYPE_MASK;
  r->format = format;
  r->numLevels = 1;
  if (format & KIT_RASTER_FORMAT_MIPMAP) {
    // The longer side sets the count, down to a side of 1: 8 x 2 goes 8, 4, 2, 1 and has four
    // levels. A positive limit from the video memory half can cut the chain short.
    int side = std::max(width, height);
    while (side > 1) {
      side >>= 1;
      ++r->numLevels;
    }
    int limit = KitVram_MipLimit();
    if (limit > 0 && r->numLevels > limit) r->numLevels = limit;
  }
  KitVram_OnCreate(r);
  // Done after the creation hook, so the caller's request has the last word on this field.
  if (type & KIT_RASTER_NO_TRANSFER_LIST) r->console.hasTransferList = 0;
  // Pixels are made on first lock: camera and depth rasters of the start-up
  // cost nothing until the drawing half uses them.
  return r;
}

KitRaster* Kit_RasterCreateSub(KitRaster* parent, i32 x, i32 y, i32 width, i32 height) {
  // The rectangle must lie wholly within the parent, since a lock turns x and y into an offset in
  // the parent's pixels without checking them again.
  if (!parent || x < 0 || y < 0 || width < 1 || height < 1 || x + width > parent->width ||
      y + height > parent->height)
    return nullptr;
  KitRaster* r = new KitRaster{};
  // A sub-raster has no pixels of its own. Locking and unlocking follow this pointer, so the
  // parent must outlive it.
  r->parent = parent;
  r->x = x;
  r->y = y;
  r->width = width;
  r->height = height;
  r->depth = parent->depth;
  r->type = parent->type;
  r->format = parent->format;
  r->numLevels = 1;
  KitVram_OnCreate(r);
  return r;
}

void Kit_RasterDestroy(KitRaster* raster) {
  if (!raster) return;
  // The hook still needs the raster's fields, so it runs before the delete.
  KitVram_OnDestroy(raster);
  delete raster;
}
i32 Kit_RasterGetWidth(const KitRaster* r) { return r->width; }
i32 Kit_RasterGetHeight(const KitRaster* r) { return r->height; }
i32 Kit_RasterGetDepth(const KitRaster* r) { return r->depth; }
int Kit_RasterGetType(const KitRaster* r) { return r->type; }
int Kit_RasterGetFormat(const KitRaster* r) { return r->format; }
KitRaster* Kit_RasterGetParent(const KitRaster* r) { return r->parent; }
i32 Kit_RasterGetOffsetX(const KitRaster* r) { return r->x; }
i32 Kit_RasterGetOffsetY(const KitRaster* r) { return r->y; }
int Kit_RasterGetNumLevels(const KitRaster* r) { return r->numLevels; }
u32 Kit_RasterGetLevelSize(const KitRaster* r, int level) {
  return level >= 0 && level < r->numLevels ? LevelSize(r, level) : 0;
}
u32 Kit_RasterGetPaletteSize(const KitRaster* r) {
  return KitRaster_PaletteEntries(r) * KitRaster_PaletteEntryBytes(r);
}

u8* Kit_RasterLock(KitRaster* raster, int level, int flags) {
  // One lock at a time: a second call fails until Kit_RasterUnlock. Rasters marked pixelsDropped
  // cannot be locked at all.
  if (!raster || raster->locked || level < 0 || level >= raster->numLevels || raster->pixelsDropped) return nullptr;
  // Bit 1 marks the raster as locked and bit 2 as possibly written. Flags of 0 count as a write,
  // giving 3; flags without KIT_LOCK_WRITE give 1.
  int mode = 1 | ((flags & KIT_LOCK_WRITE) || !flags ? 2 : 0);
  if (raster->parent) {
    KitRaster* p = raster->parent;
    // Only the sub-raster is marked, not its parent, so two sub-rasters of one parent can be
    // locked together.
    raster->locked = mode;
    u64 stride = Kit_RasterGetStride(p, 0);
    // Whole rows down, then pixels across. With a stride of 256 bytes and 32 bits per pixel, x =
    // 16 and y = 2 give 2 * 256 + 16 * 4 = 576.
    if (u8* v = KitVram_Pixels(p)) return v + stride * static_cast<u64>(raster->y) + static_cast<u64>(raster->x) * p->depth / 8;
    if (p->pixels.empty()) p->pixels.assign(LevelSize(p, 0), 0);
    return p->pixels.data() + stride * static_cast<u64>(raster->y) + static_cast<u64>(raster->x) * p->depth / 8;
  }
  raster->locked = mode;
  if (u8* v = KitVram_Pixels(raster)) return v;
  // All levels are allocated at once and zeroed, so locking another level later does not move the
  // pixels.
  if (raster->pixels.empty()) raster->pixels.assign(LevelOffset(raster, raster->numLevels), 0);
  return raster->pixels.data() + LevelOffset(raster, level);
}

void Kit_RasterUnlock(KitRaster* raster) {
  if (!raster) return;
  int wrote = raster->locked & 2;
  raster->locked = 0;
  // A write through a sub-raster is reported for the parent, which holds the pixels. Unlocking a
  // raster that was not locked reports nothing.
  if (wrote) KitVram_OnWrite(raster->parent ? raster->parent : raster);
}

u8* Kit_RasterLockPalette(KitRaster* raster, int) {
  // A null raster and a raster without palette entries both come out as size 0 and are refused.
  u32 size = raster ? Kit_RasterGetPaletteSize(raster) : 0;
  if (!size || raster->paletteLocked) return nullptr;
  if (raster->palette.empty()) raster->palette.assign(size, 0);
  // Kept apart from the pixel lock, so palette and pixels can be held at the same time.
  raster->paletteLocked = 1;
  return raster->palette.data();
}

void Kit_RasterUnlockPalette(KitRaster* raster) {
  if (!raster) return;
  raster->paletteLocked = 0;
  // The palette lock records no mode, so every unlock counts as a write.
  KitVram_OnWrite(raster);
}

// ---------------------------------------------------------------------------
// Cameras
// ---------------------------------------------------------------------------

KitCamera* Kit_CameraCreate() {
  KitCamera* c = new KitCamera{};
  c->viewWindow[0] = 1.0f;
  c->viewWindow[1] = 1.0f;
  c->nearClip = 0.05f;
  c->farClip = 10.0f;
  c->projection = 1;
  // Gives the planes valid contents before any setter has run, as if the camera sat at the origin.
  BuildFrustum(c);
  return c;
}

void Kit_CameraDestroy(KitCamera* camera) {
  if (!camera) return;
  // The world keeps a plain pointer to the camera, which must go before the memory does. An update
  // still open is ended next, while the camera is alive. The frame and rasters are left to their
  // owners.
  if (camera->world) Kit_WorldRemoveCamera(camera->world, camera);
  if (camera->inUpdate) KitDraw_EndCamera(camera);
  delete camera;
}

// Only stores the pointer. The planes follow the new frame at the next clip or view window change,
// or at Kit_CameraBeginUpdate.
void Kit_CameraSetFrame(KitCamera* camera, KitFrame* frame) { camera->frame = frame; }
KitFrame* Kit_CameraGetFrame(const KitCamera* camera) { return camera->frame; }
void Kit_CameraSetRaster(KitCamera* camera, KitRaster* raster) { camera->raster = raster; }
KitRaster* Kit_CameraGetRaster(const KitCamera* camera) { return camera->raster; }
void Kit_CameraSetZRaster(KitCamera* camera, KitRaster* raster) { camera->zRaster = raster; }
KitRaster* Kit_CameraGetZRaster(const KitCamera* camera) { return camera->zRaster; }
void Kit_CameraSetViewWindow(KitCamera* camera, f32 x, f32 y) {
  camera->viewWindow[0] = x;
  camera->viewWindow[1] = y;
  // Rebuilt at once, as in the clip setters, so plane queries and sphere tests work outside an
  // update.
  BuildFrustum(camera);
}
void Kit_CameraGetViewWindow(const KitCamera* camera, f32* x, f32* y) {
  if (x) *x = camera->viewWindow[0];
  if (y) *y = camera->viewWindow[1];
}
void Kit_CameraSetNearClip(KitCamera* camera, f32 distance) {
  camera->nearClip = distance;
  BuildFrustum(camera);
}
void Kit_CameraSetFarClip(KitCamera* camera, f32 distance) {
  camera->farClip = distance;
  BuildFrustum(camera);
}
f32 Kit_CameraGetNearClip(const KitCamera* camera) { return camera->nearClip; }
f32 Kit_CameraGetFarClip(const KitCamera* camera) { return camera->farClip; }

int Kit_CameraBeginUpdate(KitCamera* camera) {
  // Updates do not nest: a second begin without an end returns 0 and changes nothing.
  if (!camera || camera->inUpdate) return 0;
  // Picks up any movement of the frame since the last build, before the drawing half sees the
  // camera.
  BuildFrustum(camera);
  camera->inUpdate = 1;
  KitDraw_BeginCamera(camera);
  return 1;
}

int Kit_CameraEndUpdate(KitCamera* camera) {
  if (!camera || !camera->inUpdate) return 0;
  camera->inUpdate = 0;
  KitDraw_EndCamera(camera);
  return 1;
}

const KitPlane* Kit_CameraGetFrustumPlane(const KitCamera* camera, int index) {
  return index >= 0 && index < 6 ? &camera->planes[index] : nullptr;
}
const KitPlane* Kit_CameraGetFrustumPlanes(const KitCamera* camera) { return camera->planes; }

// Returns 0 when the sphere is wholly beyond some plane, 2 when it is wholly inside and 1
// otherwise. With radius 1, a signed distance of 1.5 gives 0, 0.5 gives 1 and -2 leaves 2. Near a
// corner the answer can be 1 for a sphere that misses the view, so 1 means "may be visible".
int Kit_CameraFrustumTestSphere(const KitCamera* camera, KitV3 c, f32 radius) {
  int result = 2;
  for (const KitPlane& p : camera->planes) {
    f32 s = c.x * p.normal.x + c.y * p.normal.y + c.z * p.normal.z - p.distance;
    if (s > radius) return 0;
    if (s > -radius) result = 1;
  }
  return result;
}

int Kit_CameraClear(KitCamera* camera, const u8 rgba[4], int flags) {
  if (!camera) return 0;
  // When the drawing half handles the clear, the stored pixels are not touched; the loops below
  // are the fallback for a 0.
  if (KitDraw_Clear(camera, rgba, flags)) return 1;
  auto fill = [](KitRaster* r, const u8* v) {
    if (!r) return;
    // A sub-raster clears only its own rectangle, addressed inside the parent's pixels.
    KitRaster* base = r->parent ? r->parent : r;
    if (base->pixels.empty()) return;  // never drawn into: nothing to clear
    // Whole bytes per pixel. The colour's bytes are copied in order without conversion, so a
    // 24-bit raster takes the first three.
    u32 bpp = static_cast<u32>(base->depth) / 8;
    for (i32 y = 0; y < r->height; ++y) {
      u8* row = base->pixels.data() + (static_cast<u64>(r->y + y) * base->width + r->x) * bpp;
      for (i32 x = 0; x < r->width; ++x)
        for (u32 b = 0; b < bpp; ++b) row[x * bpp + b] = v[b % 4];
    }
  };
  // All bits set is the largest unsigned value at any depth, so the clear puts every pixel at the
  // far end.
  static const u8 kFar[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // Bit 1 clears the colour raster and bit 2 the depth raster; 3 clears both. A missing raster is
  // skipped.
  if (flags & 1) fill(camera->raster, rgba);
  if (flags & 2) fill(camera->zRaster, kFar);
  return 1;
}

int Kit_CameraShowRaster(KitCamera* camera) {
  if (!camera || !camera->raster) return 0;
  KitDraw_Show(camera);
  return 1;
}
KitWorld* Kit_CameraGetWorld(const KitCamera* camera) { return camera->world; }

// ---------------------------------------------------------------------------
// Lights
// ---------------------------------------------------------------------------

KitLight* Kit_LightCreate(int type) {
  if (type != KIT_LIGHT_DIRECTIONAL && type != KIT_LIGHT_AMBIENT) return nullptr;
  // White, with no frame and in no world.
  return new KitLight{type, {1, 1, 1, 1}, nullptr, nullptr};
}
void Kit_LightDestroy(KitLight* light) {
  if (!light) return;
  // Leaves the world first, so its list does not keep a dangling pointer.
  if (light->world) Kit_WorldRemoveLight(light->world, light);
  delete light;
}
int Kit_LightGetType(const KitLight* light) { return light->type; }
void Kit_LightSetColor(KitLight* light, f32 r, f32 g, f32 b) {
  light->color[0] = r;
  light->color[1] = g;
  light->color[2] = b;
  light->color[3] = 1.0f;
}
const f32* Kit_LightGetColor(const KitLight* light) { return light->color; }
void Kit_LightSetFrame(KitLight* light, KitFrame* frame) { light->frame = frame; }
KitFrame* Kit_LightGetFrame(const KitLight* light) { return light->frame; }

// ---------------------------------------------------------------------------
// Worlds
// ---------------------------------------------------------------------------

KitWorld* Kit_WorldCreate(const f32 min[3], const f32 max[3]) {
  KitWorld* w = new KitWorld{};
  // The sector is a member of the world and reaches the triangles through this pointer, so a world
  // must stay at its address.
  w->sector.world = w;
  for (int i = 0; i < 3; ++i) {
    w->min[i] = min[i];
    w->max[i] = max[i];
  }
  KitExt_Construct(w, KIT_CLASS_WORLD, w);
  return w;
}

void Kit_WorldDestroy(KitWorld* world) {
  if (!world) return;
  // Cameras, clumps and lights are not owned: they only lose their link, so destroying one later
  // does not reach into the freed world. The materials are owned and go with it.
  for (KitCamera* c : world->cameras) c->world = nullptr;
  for (KitClump* c : world->clumps) c->world = nullptr;
  for (KitLight* l : world->lights) l->world = nullptr;
  for (KitMaterial* m : world->materials) Kit_MaterialDestroy(m);
  // The extension data is torn down while the world's own fields are still valid.
  KitExt_Destruct(world, world);
  delete world;
}

void Kit_WorldGetBox(const KitWorld* world, f32 min[3], f32 max[3]) {
  for (int i = 0; i < 3; ++i) {
    min[i] = world->min[i];
    max[i] = world->max[i];
  }
}

void Kit_WorldAddCamera(KitWorld* world, KitCamera* camera) {
  if (!world || !camera) return;
  // An object is in one world at a time. Adding it again to the same world takes it out first, so
  // it moves to the end of the list instead of appearing twice. Clumps and lights follow the same
  // rule.
  if (camera->world) Kit_WorldRemoveCamera(camera->world, camera);
  world->cameras.push_back(camera);
  camera->world = world;
}
void Kit_WorldRemoveCamera(KitWorld* world, KitCamera* camera) {
  if (!world || !camera) return;
  Erase(world->cameras, camera);
  // The link is cleared only if it names this world, so removing a camera from a world it is not
  // in leaves its real membership alone.
  if (camera->world == world) camera->world = nullptr;
}
void Kit_WorldAddClump(KitWorld* world, KitClump* clump) {
  if (!world || !clump) return;
  if (clump->world) Kit_WorldRemoveClump(clump->world, clump);
  world->clumps.push_back(clump);
  clump->world = world;
}
void Kit_WorldRemoveClump(KitWorld* world, KitClump* clump) {
  if (!world || !clump) return;
  // Later clumps move down by one, so an index used with Kit_WorldGetClump does not stay valid
  // across a removal.
  Erase(world->clumps, clump);
  if (clump->world == world) clump->world = nullptr;
}
void Kit_WorldAddLight(KitWorld* world, KitLight* light) {
  if (!world || !light) return;
  if (light->world) Kit_WorldRemoveLight(light->world, light);
  world->lights.push_back(light);
  light->world = world;
}
void Kit_WorldRemoveLight(KitWorld* world, KitLight* light) {
  if (!world || !light) return;
  Erase(world->lights, light);
  if (light->world == world) light->world = nullptr;
}
int Kit_WorldCountCameras(const KitWorld* world) { return static_cast<int>(world->cameras.size()); }
int Kit_WorldCountClumps(const KitWorld* world) { return static_cast<int>(world->clumps.size()); }
KitClump* Kit_WorldGetClump(const KitWorld* world, int index) {
  if (!world || index < 0 || static_cast<size_t>(index) >= world->clumps.size()) return nullptr;
  return world->clumps[static_cast<size_t>(index)];
}
int Kit_WorldCountLights(const KitWorld* world) { return static_cast<int>(world->lights.size()); }
void Kit_WorldSetFlags(KitWorld* world, u32 flags) { world->flags = flags; }
u32 Kit_WorldGetFlags(const KitWorld* world) { return world->flags; }
