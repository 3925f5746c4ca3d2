// Character projected shadows: casters, slots, the texture renders and the
// projection onto the shadow world's ground triangles.
#include "render/shadows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "anim/anim.h"
#include "anim/character.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_collision.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/drawskin.h"
#include "render/frame.h"
#include "render/pushbuf.h"
#include "render/render.h"
#include "render/gamerender.h"

namespace {

// ---------------------------------------------------------------------------
// The system block: emptied by ShadowSys_Init and ShadowSys_Shutdown (the
// in-game resources' load and release); never saved.
// ---------------------------------------------------------------------------
ShadowSystem sSys;
u32 sSavedAlphaTest = 0;  // the kit's alpha-test word around a caster render

// Textures of frames not drawn. Such a frame's renders are recorded by the
// device instead of rasterized (the caster draw, its state changes and the
// clear all still happen), and a shadow's recording is drawn into its
// texture when a drawn frame first samples it. A later render of the same
// shadow clears the texture and replaces the recording, so of all the
// renders between two drawn frames only each texture's last one is
// rasterized, and the texture holds what rendering every frame leaves.
// Emptied by ShadowSys_Init and ShadowSys_Shutdown; never saved.
GsRecording sRecorded[SHADOW_OBJECTS];
bool sRecordedDue[SHADOW_OBJECTS] = {};
bool sRecordRenders = false;  // set for the update of a frame not drawn

constexpr f32 FEET_TO_KIT = 30.48f;
constexpr f32 TARGET_RADIUS = 115.824f;     // 3.8 ft
constexpr f32 CASTER_LIFT_FEET = 3.0f;      // the caster's point: 3 ft above its feet
constexpr f32 FAR_AWAY = 1e10f;
constexpr f32 NEW_CASTER_PRIORITY = 1e37f;
constexpr i32 RENDERS_PER_FRAME = 2;        // besides newly assigned casters
constexpr f32 FACING_LIMIT = -0.35f;        // normal . light direction at most this: faces the light
constexpr f32 RECEIVER_LIFT = 2.0f;         // units a receiver triangle is raised against depth fighting
constexpr f32 GROUND_QUAD_HEIGHT = 5.0f;
constexpr f32 RECOLLECT_DISTANCE_SQ = 100.0f;  // 10 units
constexpr i32 GROUND_QUAD_LIMIT = 150;
constexpr u32 CASTER_ALPHA_TEST = 0x7ED;    // alpha test on, pass when alpha > 126, keep on fail
constexpr u64 SHADOW_TEXA = 0x80ull << 32;  // 16-bit texels: alpha bit 0 -> 0, 1 -> 0x80 (full)
constexpr u8 STATE_BENCH_SEATED = 32;
constexpr u8 STATE_BENCH_IDLE = 36;
constexpr u8 STATE_SLOWED = 35;

// ---------------------------------------------------------------------------
// Vectors
// ---------------------------------------------------------------------------

KitV3 V(f32 x, f32 y, f32 z) { return KitV3{x, y, z}; }
KitV3 Sub(KitV3 a, KitV3 b) { return V(a.x - b.x, a.y - b.y, a.z - b.z); }
KitV3 Scale(KitV3 a, f32 s) { return V(a.x * s, a.y * s, a.z * s); }
f32 Dot(KitV3 a, KitV3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
KitV3 Cross(KitV3 a, KitV3 b) { return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
KitV3 Normalise(KitV3 a) {
  const f32 len = std::sqrt(Dot(a, a));
  return len > 0.0f ? Scale(a, 1.0f / len) : a;
}
KitV3 FromArray(const f32 a[3]) { return V(a[0], a[1], a[2]); }
void ToArray(KitV3 v, f32 out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
// A field point (feet, z up) in kit units.
KitV3 FeetToKit(f32 x, f32 y, f32 z) { return V(FEET_TO_KIT * x, FEET_TO_KIT * z, -FEET_TO_KIT * y); }


bool SphereMeetsTriangle(KitV3 centre, f32 radius, KitV3 a, KitV3 b, KitV3 c) {
  const KitV3 d = Sub(Kit_ClosestPointOnTriangle(centre, a, b, c), centre);
  return Dot(d, d) <= radius * radius;
}

// ---------------------------------------------------------------------------
// Rasters and cameras
// ---------------------------------------------------------------------------

int SizeIndex(i32 size) {
  switch (size) {
    case 32: return 0;
    case 64: return 1;
    case 128: return 2;
    case 256: return 3;
    default: return -1;
  }
}

// A size x size 16-bit (1-5-5-5) camera raster; the kit places it in video
// memory locked for its life, with no copy in main memory. Null when it
// could not be made or found no room in video memory.
KitRaster* MakeShadowRaster(i32 size) {
  KitRaster* r = Kit_RasterCreate(size, size, 16, KIT_RASTER_CAMERA | KIT_RASTER_FORMAT_1555);
  if (r && Kit_RasterGetVramAddress(r) < 0) {
    Kit_RasterDestroy(r);
    r = nullptr;
  }
  return r;
}

// The shared parallel-projection camera of a size (no depth raster).
KitCamera* PooledCamera(i32 size) {
  const int i = SizeIndex(size);
  if (i < 0) return nullptr;
  if (!sSys.pooledCameras[i]) {
    KitCamera* camera = Kit_CameraCreate();
    KitFrame* frame = camera ? Kit_FrameCreate() : nullptr;
    if (!frame) {
      if (camera) Kit_CameraDestroy(camera);
      return nullptr;
    }
    Kit_CameraSetFrame(camera, frame);
    Kit_CameraSetProjection(camera, KIT_PROJECTION_PARALLEL);
    sSys.pooledCameras[i] = camera;
  }
  return sSys.pooledCameras[i];
}

KitRaster* PooledFilterRaster(i32 size) {
  const int i = SizeIndex(size);
  if (i < 0) return nullptr;
  if (!sSys.pooledFilterRasters[i]) sSys.pooledFilterRasters[i] = MakeShadowRaster(size);
  return sSys.pooledFilterRasters[i];
}

void DestroyShadowRasters(ProjectedShadow* s) {
  Kit_RasterDestroy(s->half);
  Kit_RasterDestroy(s->main);
  s->half = s->main = s->result = nullptr;
}

// Writes GS registers through the kit's packet (A+D), played at once so a
// push-buffer batch that follows draws under them.
void WriteRegisters(const u64 (*pairs)[2], u32 count) {
  u64* q = Kit_PacketOpenRoom(count + 1);
  if (!q) return;
  q[0] = GifTag(count, 1, 0, 0, GIF_PACKED, 1);
  q[1] = GIF_AD;
  for (u32 i = 0; i < count; ++i) {
    q[2 + 2 * i] = pairs[i][0];
    q[3 + 2 * i] = pairs[i][1];
  }
  Kit_DmaFlush();
}

u64 Scissor(const KitRaster* r, i32 inset) {
  const i32 x = Kit_RasterGetOffsetX(r), y = Kit_RasterGetOffsetY(r);
  const i32 w = Kit_RasterGetWidth(r), h = Kit_RasterGetHeight(r);
  return static_cast<u64>(x + inset) | static_cast<u64>(x + w - 1 - inset) << 16 | static_cast<u64>(y + inset) << 32 |
         static_cast<u64>(y + h - 1 - inset) << 48;
}

// ---------------------------------------------------------------------------
// Slots
// ---------------------------------------------------------------------------

ShadowSlotPool* PoolA() { return &sSys.pools[0]; }
ShadowSlotPool* PoolB() { return &sSys.pools[1]; }
ShadowSlotPool* PoolForPlace(i32 place) { return place < SHADOW_POOL_A_SLOTS ? PoolA() : PoolB(); }

void ReturnSlot(ShadowCaster* c) {
  ShadowSlot* slot = c->slot;
  if (!slot) return;
  ShadowSlotPool* pool = slot->pool;
  slot->caster = nullptr;
  c->slot = nullptr;
  if (pool && pool->freeCount < pool->capacity) pool->freeStack[pool->freeCount++] = slot;
}

ShadowSlot* TakeSlot(ShadowSlotPool* pool) {
  if (!pool->freeCount) return nullptr;
  return pool->freeStack[--pool->freeCount];
}

// Every slot free; the top of the stack is slot 0.
void FreeAllSlots(ShadowSlotPool* pool) {
  pool->freeCount = pool->capacity;
  for (u16 i = 0; i < pool->capacity; ++i) {
    pool->slots[i].caster = nullptr;
    pool->freeStack[i] = &pool->slots[pool->capacity - 1 - i];
  }
}

void MakePool(ShadowSlotPool* pool, ShadowSlot* slots, ShadowSlot** stack, u16 capacity) {
  pool->capacity = capacity;
  pool->slots = slots;
  pool->freeStack = stack;
  for (u16 i = 0; i < capacity; ++i) slots[i] = ShadowSlot{pool, nullptr, nullptr};
  FreeAllSlots(pool);
}

ProjectedShadow* ShadowObject(i32 index) {
  return index >= 0 && index < sSys.shadowCount ? &sSys.shadows[index] : nullptr;
}

// ---------------------------------------------------------------------------
// Casters
// ---------------------------------------------------------------------------

CharModel* ModelOf(CharBody* ch) { return ch->model ? ch->model : &ch->modelData; }

// The number that picks the pitcher out: a player's field slot, a base
// coach's or an umpire's own number.
i32 RoleIndex(const CharBody* ch) {
  if (!ch->owner) return -1;
  if (ch->kind == PLAYER_KIND_UMPIRE) return static_cast<const Umpire*>(ch->owner)->number;
  const Player* p = static_cast<const Player*>(ch->owner);
  if (ch->kind == PLAYER_KIND_PLAYER) return p->fieldSlot;
  return p->index & 0xFF;
}

bool IsBatter(const CharBody* ch) {
  return ch->kind == PLAYER_KIND_PLAYER && ch->owner &&
         static_cast<const Player*>(ch->owner)->fieldSlot == FIELDSLOT_BATTER;
}

bool HasAnimation(CharBody* ch) {
  const AnimSeq* seq = ModelOf(ch)->drawSkin.sequencer;
  return seq && seq->current && seq->current->motionId != -1;
}

KitV3 LiftedPoint(const CharBody* ch) {
  return FeetToKit(ch->position[0], ch->position[1], ch->position[2] + CASTER_LIFT_FEET);
}

// The point the shadow is centred on: the body's root bone while it is shown
// and moving, else the point 3 ft above its feet.
KitV3 CasterTarget(CharBody* ch) {
  const u8 state = ch->actionState;
  if (ch->visible && state != CHAR_STATE_INACTIVE && state != STATE_BENCH_SEATED && state != STATE_BENCH_IDLE) {
    f32 bone[3];
    Char_GetBonePosition(ch, CHAR_BONE_ROOT, bone);
    return FeetToKit(bone[0], bone[1], bone[2]);
  }
  return LiftedPoint(ch);
}

// ---------------------------------------------------------------------------
// Lights and projection
// ---------------------------------------------------------------------------

// A point light's shadow fades with distance, more steeply beyond 65 % of
// its range; a directional light keeps its own intensity.
u8 LightIntensity(const ShadowLight* light, KitV3 target) {
  if (light->kind == SHADOW_LIGHT_DIRECTIONAL) return light->intensity;
  const f32 d = std::sqrt(Dot(Sub(target, FromArray(light->vector)), Sub(target, FromArray(light->vector))));
  const f32 k = light->range > 0.0f ? static_cast<f32>(light->intensity) / light->range : 0.0f;
  i32 value = static_cast<i32>(static_cast<f32>(light->intensity) - k * d);
  const f32 knee = std::trunc(0.65f * light->range);
  if (d > knee) value = static_cast<i32>(static_cast<f32>(value) - k * (d - knee));
  if (value >= 256) value = 255;
  if (value < light->minimum) value = 0;
  return static_cast<u8>(std::max(value, 0));
}

void BindLight(ProjectedShadow* s, const ShadowLight* light, KitV3 target) {
  s->light = light;
  if (light && light->kind != SHADOW_LIGHT_DIRECTIONAL) s->intensity = LightIntensity(light, target);
}

// The shadow camera looks along the light at the target from 2 r back, with
// an r x r parallel window; the texture matrix maps a world point to u, v in
// 0..1 across that window and w along the light.
void SetUpProjection(ProjectedShadow* s, KitV3 target, f32 r) {
  const ShadowLight* light = s->light;
  const KitV3 d = light->kind == SHADOW_LIGHT_DIRECTIONAL ? Normalise(FromArray(light->vector))
                                                          : Normalise(Sub(target, FromArray(light->vector)));
  KitV3 axis = V(1, 0, 0);
  const f32 ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  if (ay < ax && ay <= az) axis = V(0, 1, 0);
  else if (az < ax && az < ay) axis = V(0, 0, 1);
  const KitV3 right = Normalise(Sub(axis, Scale(d, Dot(axis, d))));
  const KitV3 dxr = Cross(d, right);
  KitMatrix frame;
  frame.right = Scale(dxr, -1.0f);
  frame.up = right;
  frame.at = d;
  frame.pos = Sub(target, Scale(d, 2.0f * r));
  if (s->camera) {
    if (KitFrame* f = Kit_CameraGetFrame(s->camera)) {
      *Kit_FrameGetMatrix(f) = frame;
      Kit_FrameUpdateObjects(f);
    }
    Kit_CameraSetFarClip(s->camera, 4.0f * r);
    Kit_CameraSetNearClip(s->camera, 0.001f * r);
    Kit_CameraSetViewWindow(s->camera, r, r);
  }
  // Inverse of the (orthonormal) frame, then scale (-0.5 / r, -0.5 / r, 1),
  // then translate (0.5, 0.5, 0).
  const f32 k = -0.5f / r;
  KitMatrix& m = s->projection;
  m.right = V(frame.right.x * k, frame.up.x * k, frame.at.x);
  m.up = V(frame.right.y * k, frame.up.y * k, frame.at.y);
  m.at = V(frame.right.z * k, frame.up.z * k, frame.at.z);
  m.pos = V(-Dot(frame.pos, frame.right) * k + 0.5f, -Dot(frame.pos, frame.up) * k + 0.5f, -Dot(frame.pos, frame.at));
  ToArray(d, s->lightDirection);
  ToArray(target, s->target);
  s->targetRadius = r;
  ToArray(V(target.x, target.y - r, target.z), s->receiverCentre);
  s->receiverRadius = 1.5f * r;
}

// ---------------------------------------------------------------------------
// Filters (no game shadow selects them)
// ---------------------------------------------------------------------------

// Draws src over the whole of dst with one quad: no blend, no depth,
// bilinear, coordinates offset by half a destination texel.
void FilterQuad(KitCamera* camera, KitRaster* dst, KitRaster* src) {
  if (!camera || !dst || !src) return;
  KitRaster* saved = Kit_CameraGetRaster(camera);
  Kit_CameraSetRaster(camera, dst);
  if (Kit_CameraBeginUpdate(camera)) {
    Kit_RenderStateSet(KIT_RS_ZTEST, 0);
    Kit_RenderStateSet(KIT_RS_ZWRITE, 0);
    Kit_RenderStateSet(KIT_RS_SRC_BLEND, 2);
    Kit_RenderStateSet(KIT_RS_DEST_BLEND, 1);
    Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 2);
    Kit_RenderStateSet(KIT_RS_TEXTURE_RASTER, reinterpret_cast<KitStateValue>(src));
    const f32 w = static_cast<f32>(Kit_RasterGetWidth(dst)), h = static_cast<f32>(Kit_RasterGetHeight(dst));
    const f32 du = 0.5f / w, dv = 0.5f / h;
    KitIm2DVertex q[4] = {{0, 0, 1, 1, {255, 255, 255, 255}, du, dv},
                          {w, 0, 1, 1, {255, 255, 255, 255}, 1 + du, dv},
                          {w, h, 1, 1, {255, 255, 255, 255}, 1 + du, 1 + dv},
                          {0, h, 1, 1, {255, 255, 255, 255}, du, 1 + dv}};
    Kit_Im2DRenderPrimitive(KIT_PRIM_TRI_FAN, q, 4);
    Kit_RenderStateSet(KIT_RS_TEXTURE_RASTER, 0);
    Kit_RenderStateSet(KIT_RS_ZTEST, 1);
    Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
    Kit_RenderStateSet(KIT_RS_SRC_BLEND, 5);
    Kit_RenderStateSet(KIT_RS_DEST_BLEND, 6);
    Kit_CameraEndUpdate(camera);
  }
  Kit_CameraSetRaster(camera, saved);
}

void ApplyFilters(ProjectedShadow* s) {
  if ((s->options & SHADOW_OPT_DOWNSAMPLE) && s->half) FilterQuad(s->filterCamera, s->half, s->main);
  for (u8 pass = 0; pass < s->filterPasses; ++pass) {
    FilterQuad(s->filterCamera, s->filterRaster, s->result);
    FilterQuad(s->filterCamera, s->result, s->filterRaster);
  }
}

// ---------------------------------------------------------------------------
// One caster's texture
// ---------------------------------------------------------------------------

void RenderCaster(ShadowCaster* c, u32 frame) {
  CharBody* ch = c->character;
  const KitV3 target = CasterTarget(ch);
  c->lastRenderFrame = frame;
  // Lights nearest first (directional lights reach everywhere: distance 0).
  i32 order[8] = {};
  f32 dist[8] = {};
  const i32 n = std::min<i32>(sSys.lightCount, 8);
  for (i32 i = 0; i < n; ++i) {
    order[i] = i;
    const ShadowLight& l = sSys.lights[i];
    const KitV3 d = Sub(target, FromArray(l.vector));
    dist[i] = l.kind == SHADOW_LIGHT_DIRECTIONAL ? 0.0f : Dot(d, d);
  }
  for (i32 pass = 0; pass + 1 < n; ++pass)
    for (i32 i = 0; i + 1 < n - pass; ++i)
      if (dist[order[i + 1]] < dist[order[i]]) std::swap(order[i], order[i + 1]);
  ProjectedShadow* s = c->slot ? c->slot->shadow : nullptr;
  if (!s) return;
  const size_t index = static_cast<size_t>(s - sSys.shadows);
  sRecordedDue[index] = false;  // the clear below overwrites whatever it held
  Kit_CameraSetRaster(s->camera, s->main);
  s->lastRenderFrame = frame;
  static const u8 kClear[4] = {0, 0, 255, 0};
  Kit_CameraClear(s->camera, kClear, 1);
  if (n <= 0) return;  // no light: the texture stays empty
  BindLight(s, &sSys.lights[order[0]], target);
  if (s->light->minimum < s->intensity) {
    SetUpProjection(s, target, TARGET_RADIUS);
    // Filters sample the texture at once, so a filtered one is drawn now.
    GsRecording* rec = &sRecorded[index];
    bool record = sRecordRenders && !s->filterPasses && !(s->options & SHADOW_OPT_DOWNSAMPLE);
    if (record) {
      Kit_DmaFlush();  // what the kit still holds is not part of this render
      record = Gs_RecordBegin(rec) != 0;
    }
    Shadow_BeginCasterRender(s);
    CharPass_DrawShadowCaster(ch, 1);
    Shadow_EndCasterRender(s);
    if (record) {
      Kit_DmaFlush();
      Gs_RecordEnd();
      // A silhouette that read other memory must see it as it is now.
      if (Gs_RecordReadsMemory(rec))
        Gs_RecordPlay(rec);
      else
        sRecordedDue[index] = true;
    }
  }
  ApplyFilters(s);
}

// ---------------------------------------------------------------------------
// Receiver triangles
// ---------------------------------------------------------------------------

KitV3 Project(const ProjectedShadow* s, KitV3 p) { return Kit_MatrixTransformPoint(&s->projection, p); }

i16 TexCoord(f32 t) {
  const f32 v = std::trunc(t * 256.0f);
  return static_cast<i16>(std::clamp(v, -32768.0f, 32767.0f));
}

// Projects the corners; a triangle wholly off one side of the texture or
// wholly behind the shadow camera is dropped.
void AddTriangle(ProjectedShadow* s, const KitV3 corners[3]) {
  if (s->vertexCount >= static_cast<u32>(SHADOW_MAX_VERTICES)) return;
  KitV3 uvw[3];
  for (int i = 0; i < 3; ++i) uvw[i] = Project(s, corners[i]);
  auto all = [&](auto test) { return test(uvw[0]) && test(uvw[1]) && test(uvw[2]); };
  if (all([](KitV3 p) { return p.x < 0.0f; }) || all([](KitV3 p) { return p.x > 1.0f; }) ||
      all([](KitV3 p) { return p.y < 0.0f; }) || all([](KitV3 p) { return p.y > 1.0f; }) ||
      all([](KitV3 p) { return p.z < 0.0f; }))
    return;
  for (int i = 0; i < 3; ++i)
    s->vertices[s->vertexCount++] = ShadowVertex{corners[i].x, corners[i].y, corners[i].z, TexCoord(uvw[i].x),
                                                 TexCoord(uvw[i].y)};
}

void AddGroundQuad(ProjectedShadow* s) {
  const f32 h = 1.5f * s->targetRadius;
  const f32 cx = s->receiverCentre[0], cz = s->receiverCentre[2], y = GROUND_QUAD_HEIGHT;
  const KitV3 a = V(cx - h, y, cz - h), b = V(cx + h, y, cz - h), c = V(cx + h, y, cz + h), d = V(cx - h, y, cz + h);
  const KitV3 first[3] = {a, b, c}, second[3] = {a, c, d};
  if (s->vertexCount < static_cast<u32>(GROUND_QUAD_LIMIT)) AddTriangle(s, first);
  if (s->vertexCount < static_cast<u32>(GROUND_QUAD_LIMIT)) AddTriangle(s, second);
}

// The ground model's triangles that meet the receiver sphere and face the
// light, in a fixed order: clumps as added to the world, atomics in clump
// order, triangles in geometry order.
void CollectWorldTriangles(ProjectedShadow* s, KitWorld* world) {
  const KitV3 centre = FromArray(s->receiverCentre);
  const f32 radius = s->receiverRadius;
  const KitV3 light = FromArray(s->lightDirection);
  const int clumps = Kit_WorldCountClumps(world);
  for (int ci = 0; ci < clumps; ++ci) {
    KitClump* clump = Kit_WorldGetClump(world, ci);
    const int atomics = clump ? Kit_ClumpCountAtomics(clump) : 0;
    for (int ai = 0; ai < atomics; ++ai) {
      KitAtomic* atomic = Kit_ClumpGetAtomic(clump, ai);
      KitGeometry* g = atomic ? Kit_AtomicGetGeometry(atomic) : nullptr;
      if (!g) continue;
      KitFrame* frame = Kit_AtomicGetFrame(atomic);
      KitMatrix identity;
      Kit_MatrixIdentity(&identity);
      const KitMatrix* ltm = frame ? Kit_FrameGetLTM(frame) : &identity;
      const KitV3* pos = Kit_GeometryGetPositions(g);
      const KitTriangle* tris = Kit_GeometryGetTriangles(g);
      const i32 nv = Kit_GeometryGetNumVertices(g), nt = Kit_GeometryGetNumTriangles(g);
      if (!pos || !tris) continue;
      for (i32 t = 0; t < nt; ++t) {
        if (s->vertexCount >= static_cast<u32>(SHADOW_MAX_VERTICES)) return;
        KitV3 w[3];
        bool bad = false;
        for (int k = 0; k < 3; ++k) {
          const u16 vi = tris[t].v[k];
          if (vi >= nv) bad = true;
          else w[k] = Kit_MatrixTransformPoint(ltm, pos[vi]);
        }
        if (bad || !SphereMeetsTriangle(centre, radius, w[0], w[1], w[2])) continue;
        const KitV3 normal = Normalise(Cross(Sub(w[1], w[0]), Sub(w[2], w[0])));
        if (Dot(normal, light) > FACING_LIMIT) continue;
        for (KitV3& p : w) p.y += RECEIVER_LIFT;
        AddTriangle(s, w);
      }
    }
  }
}

// Gathers the receiver triangles again once the target moved 10 units,
// otherwise only recomputes their texture coordinates.
void FollowTarget(ProjectedShadow* s, KitWorld* world) {
  const KitV3 target = FromArray(s->target);
  const KitV3 moved = Sub(target, FromArray(s->collectedAt));
  if (Dot(moved, moved) <= RECOLLECT_DISTANCE_SQ && s->vertexCount > 0) {
    for (u32 i = 0; i < s->vertexCount; ++i) {
      ShadowVertex& v = s->vertices[i];
      const KitV3 uvw = Project(s, V(v.x, v.y, v.z));
      v.u = TexCoord(uvw.x);
      v.v = TexCoord(uvw.y);
    }
  } else {
    ToArray(target, s->collectedAt);
    s->vertexCount = 0;
    AddGroundQuad(s);
    if (world) CollectWorldTriangles(s, world);
  }
}

// Every assigned shadow follows its caster: re-projected at the caster's
// new place when its texture was not rendered this frame, its receivers
// followed; drawn when asked.
void FollowCasters(KitWorld* world, u32 frame, bool draw) {
  for (i32 i = 0; i < sSys.visibleCount; ++i) {
    ShadowCaster* c = sSys.visible[i];
    ProjectedShadow* s = c->slot ? c->slot->shadow : nullptr;
    if (!s) continue;
    const KitV3 target = CasterTarget(c->character);
    if (c->lastRenderFrame != frame) {
      if (sSys.lightCount <= 0) continue;
      BindLight(s, &sSys.lights[0], target);
      if (s->light->kind == SHADOW_LIGHT_DIRECTIONAL) s->intensity = s->light->intensity;
      SetUpProjection(s, target, TARGET_RADIUS);
    }
    if (!s->light) continue;  // never projected
    if (draw)
      Shadow_Draw(s, world);
    else
      FollowTarget(s, world);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------

const ShadowSystem* ShadowSys_Get() { return &sSys; }

void ShadowSys_Init() {
  if (sSys.initialised) ShadowSys_Shutdown();
  std::memset(static_cast<void*>(&sSys), 0, sizeof sSys);
  for (bool& due : sRecordedDue) due = false;
  ShadowSys_Create();
  sSys.initialised = 1;
}

void ShadowSys_Create() {
  sSys.shadowCount = 0;
  for (i32 i = 0; i < SHADOW_OBJECTS; ++i) {
    if (!Shadow_Create(&sSys.shadows[i], i < SHADOW_POOL_A_SLOTS ? SHADOW_OPT_128 : SHADOW_OPT_64, 0.28f)) break;
    ++sSys.shadowCount;
  }
  MakePool(PoolA(), sSys.slotsA, sSys.freeA, SHADOW_POOL_A_SLOTS);
  MakePool(PoolB(), sSys.slotsB, sSys.freeB, SHADOW_POOL_B_SLOTS);
}

void ShadowSys_Shutdown() {
  for (ProjectedShadow& s : sSys.shadows) DestroyShadowRasters(&s);
  for (int i = 0; i < 4; ++i) {
    Kit_RasterDestroy(sSys.pooledFilterRasters[i]);
    if (KitCamera* camera = sSys.pooledCameras[i]) {
      KitFrame* frame = Kit_CameraGetFrame(camera);
      Kit_CameraDestroy(camera);
      if (frame) Kit_FrameDestroy(frame);
    }
  }
  std::memset(static_cast<void*>(&sSys), 0, sizeof sSys);
  for (i32 i = 0; i < SHADOW_OBJECTS; ++i) {
    sRecordedDue[i] = false;
    sRecorded[i] = GsRecording{};
  }
}

i32 Shadow_Create(ProjectedShadow* s, u32 options, f32 intensity) {
  std::memset(static_cast<void*>(s), 0, sizeof *s);
  s->options = options;
  s->intensity = static_cast<u8>(std::clamp(std::trunc(255.0f * intensity), 0.0f, 255.0f));
  switch (options & SHADOW_OPT_FILTER_MASK) {
    case 0x40: s->filterPasses = 4; break;
    case 0x30: s->filterPasses = 3; break;
    case 0x20: s->filterPasses = 2; break;
    case 0x10: s->filterPasses = 1; break;
    default: s->filterPasses = 0; break;
  }
  const i32 size = kShadowSizeTable[options & SHADOW_OPT_SIZE_MASK];
  s->main = MakeShadowRaster(size);
  if (!s->main) return 0;
  i32 resultSize = size;
  s->result = s->main;
  if (options & SHADOW_OPT_DOWNSAMPLE) {
    resultSize = size / 2;
    s->half = MakeShadowRaster(resultSize);
    if (!s->half) {
      DestroyShadowRasters(s);
      return 0;
    }
    s->result = s->half;
  }
  if ((options & SHADOW_OPT_DOWNSAMPLE) || s->filterPasses) {
    s->filterRaster = PooledFilterRaster(resultSize);
    s->filterCamera = PooledCamera(resultSize);
    if (!s->filterRaster || !s->filterCamera) {
      DestroyShadowRasters(s);
      return 0;
    }
  }
  s->camera = PooledCamera(size);
  if (!s->camera) {
    DestroyShadowRasters(s);
    return 0;
  }
  s->created = 1;
  return 1;
}

void ShadowSys_SetLights(const ShadowLight* lights, i32 count) {
  sSys.lights = lights;
  sSys.lightCount = lights ? std::max(count, 0) : 0;
  if (!PoolA()->slots) return;  // not made: nothing to bind
  const i32 m = std::min(sSys.lightCount, 1);
  for (ShadowCaster& c : sSys.casters) c.slot = nullptr;
  for (i32 k = 0; k < SHADOW_POOL_A_SLOTS; ++k) sSys.slotsA[k].shadow = m ? ShadowObject(k * m) : nullptr;
  for (i32 k = 0; k < SHADOW_POOL_B_SLOTS; ++k) sSys.slotsB[k].shadow = ShadowObject(SHADOW_POOL_A_SLOTS * m + k);
  FreeAllSlots(PoolA());
  FreeAllSlots(PoolB());
}

// ---------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------

void ShadowSys_Update(u32 frame) {
  if (!sSys.initialised) return;
  // 1. The caster table: one record per figure of the character list.
  if (sSys.casterCount == 0) {
    const i32 n = std::min(Char_GetCount(), SHADOW_CASTERS);
    for (i32 i = 0; i < n; ++i) sSys.casters[i] = ShadowCaster{1, 0, FAR_AWAY, Char_Get(i), nullptr};
    sSys.casterCount = n;
  }
  // 2. Visible casters, nearest to the camera first.
  KitCamera* camera = Render_GetHolderCamera(Render_GetCameraHolder(0));
  KitV3 eye = V(0, 0, 0);
  if (camera)
    if (KitFrame* f = Kit_CameraGetFrame(camera)) eye = Kit_FrameGetLTM(f)->pos;
  sSys.visibleCount = 0;
  for (i32 i = 0; i < sSys.casterCount; ++i) {
    ShadowCaster* c = &sSys.casters[i];
    CharBody* ch = c->character;
    const u8 state = ch ? ch->actionState : 0;
    if (ch && ch->active && !ch->cameraHidden && state != CHAR_STATE_INACTIVE && state != STATE_BENCH_SEATED &&
        ModelOf(ch)->updatedThisFrame) {
      if (!HasAnimation(ch)) continue;  // neither listed nor giving up its slot this frame
      const KitV3 p = LiftedPoint(ch);
      if (camera && Kit_CameraFrustumTestSphere(camera, p, TARGET_RADIUS) != 0) {
        const KitV3 d = Sub(p, eye);
        c->distanceSq = Dot(d, d);
        sSys.visible[sSys.visibleCount++] = c;
        continue;
      }
    }
    ReturnSlot(c);
  }
  std::stable_sort(sSys.visible, sSys.visible + sSys.visibleCount,
                   [](const ShadowCaster* a, const ShadowCaster* b) { return a->distanceSq < b->distanceSq; });
  // 3. Slots: the three nearest from pool A, the next five from pool B.
  for (i32 i = 0; i < sSys.visibleCount; ++i) {
    ShadowCaster* c = sSys.visible[i];
    if (c->slot && (i >= SHADOW_OBJECTS || c->slot->pool != PoolForPlace(i))) ReturnSlot(c);
  }
  if (PoolA()->freeCount + PoolB()->freeCount > 0) {
    for (i32 i = 0; i < sSys.visibleCount; ++i) {
      ShadowCaster* c = sSys.visible[i];
      if (c->slot) continue;
      ShadowSlot* slot = TakeSlot(PoolForPlace(i));
      if (!slot) break;
      slot->caster = c;
      c->slot = slot;
      c->isNew = 1;
      c->lastRenderFrame = 0;
      if (slot->shadow) slot->shadow->vertexCount = 0;
    }
  }
  // 4. Priorities: growing with the time since the last render, falling
  // with distance.
  struct Pick {
    ShadowCaster* caster;
    f32 priority;
  };
  Pick picks[SHADOW_CASTERS];
  i32 count = 0;
  for (i32 i = 0; i < sSys.visibleCount; ++i) {
    ShadowCaster* c = sSys.visible[i];
    if (!c->slot) continue;
    const i32 age = static_cast<i32>(frame - c->lastRenderFrame);
    if (age <= 0 && !c->isNew) continue;
    f32 priority;
    if (c->isNew) {
      priority = NEW_CASTER_PRIORITY;
    } else {
      const i64 weight = std::max<i64>(static_cast<i64>(c->distanceSq + 32768.0f) >> 16, 1);
      priority = static_cast<f32>(age) * static_cast<f32>(age) / static_cast<f32>(weight);
      const CharBody* ch = c->character;
      if (ch->actionState == STATE_BENCH_SEATED) {
        priority *= 0.05f;
      } else {
        if (ch->actionState == STATE_SLOWED) priority *= 0.35f;
        if (RoleIndex(ch) == 0) priority *= 2.5f;
        if (age > 60) priority += 100000.0f;
      }
    }
    picks[count++] = Pick{c, priority};
  }
  // 5. Highest first; newly assigned casters always, then up to two in all.
  std::stable_sort(picks, picks + count, [](const Pick& a, const Pick& b) { return a.priority > b.priority; });
  i32 processed = 0;
  for (i32 i = 0; i < count; ++i) {
    ShadowCaster* c = picks[i].caster;
    const bool wasNew = c->isNew != 0;
    c->isNew = 0;
    ++processed;
    RenderCaster(c, frame);
    if (!wasNew && processed >= RENDERS_PER_FRAME) break;
  }
}

void ShadowSys_UpdateNotDrawn(u32 frame) {
  sRecordRenders = true;
  ShadowSys_Update(frame);
  sRecordRenders = false;
}

void ShadowSys_DrawRecorded() {
  Kit_DmaFlush();
  for (i32 i = 0; i < SHADOW_OBJECTS; ++i) {
    if (!sRecordedDue[i]) continue;
    sRecordedDue[i] = false;
    Gs_RecordPlay(&sRecorded[i]);
  }
}

void Shadow_BeginCasterRender(ProjectedShadow* s) {
  Kit_CameraBeginUpdate(s->camera);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 0);
  Kit_RenderStateSet(KIT_RS_ZTEST, 0);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, 5);
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, 6);
  Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &sSavedAlphaTest);
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, CASTER_ALPHA_TEST);
  const u64 regs[2][2] = {{1, GS_FBA_1}, {Scissor(s->main, 1), GS_SCISSOR_1}};
  WriteRegisters(regs, 2);
}

void Shadow_EndCasterRender(ProjectedShadow* s) {
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
  Kit_RenderStateSet(KIT_RS_ZTEST, 1);
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, sSavedAlphaTest);
  const u64 regs[2][2] = {{0, GS_FBA_1}, {Scissor(s->main, 0), GS_SCISSOR_1}};
  WriteRegisters(regs, 2);
  Kit_CameraEndUpdate(s->camera);
}

void CharPass_DrawShadowCaster(CharBody* character, i32 shadowFlag) {
  if (!character) return;
  DrawSkin* skin = &ModelOf(character)->drawSkin;
  skin->ownerFlag = 1;  // the model leaves head and hands out
  gRenderBatchOpen = 1;
  PushBuf_BeginBatch();
  PushBuf_SetOption(PUSHBUF_OPTION_TEXTURES_DISABLED, reinterpret_cast<void*>(uintptr_t{1}));
  CharPass_DrawChar(character, shadowFlag);
  const bool bat = IsBatter(character);
  if (bat) Bat_DrawSwingTrail(&gGameBats[0]);
  PushBuf_SetOption(PUSHBUF_OPTION_TEXTURES_DISABLED, nullptr);
  skin->ownerFlag = 0;
  gRenderBatchOpen = 0;
  PushBuf_EndBatch();  // played at once: the texture is complete before it is sampled
  if (bat) Bat_SetBonePositions(&gGameBats[0]);
}

void ShadowSys_Draw(KitWorld* world, i32, KitLight*, u32 frame) {
  if (!sSys.initialised) return;
  ShadowSys_DrawRecorded();
  const int saved[] = {KIT_RS_VERTEX_ALPHA, KIT_RS_TEXTURE_FILTER, KIT_RS_SRC_BLEND, KIT_RS_DEST_BLEND};
  KitStateValue values[4] = {};
  for (int i = 0; i < 4; ++i) Kit_RenderStateGet(saved[i], &values[i]);
  u32 dither = 0;
  Kit_ConsoleStateGet(KIT_CONSOLE_DITHER, &dither);
  Kit_RenderStateSet(KIT_RS_VERTEX_ALPHA, 1);
  Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 2);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, 1);   // zero
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, 6);  // inverse source alpha: the picture times 1 - shadow alpha
  Kit_RenderStateSet(KIT_RS_TEXTURE_ADDRESS, 3);
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, 0);
  // The textures' alpha bit: clear gives no shadow, set the full shadow.
  const u64 texa = Gs_ReadRegister(GS_TEXA);
  const u64 shadowTexa[1][2] = {{SHADOW_TEXA, GS_TEXA}};
  WriteRegisters(shadowTexa, 1);
  FollowCasters(world, frame, true);
  for (int i = 0; i < 4; ++i) Kit_RenderStateSet(saved[i], values[i]);
  Kit_RenderStateSet(KIT_RS_TEXTURE_ADDRESS, 1);
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, dither);
  const u64 restore[1][2] = {{texa, GS_TEXA}};
  WriteRegisters(restore, 1);
}

void ShadowSys_Follow(KitWorld* world, u32 frame) {
  if (sSys.initialised) FollowCasters(world, frame, false);
}

void Shadow_Draw(ProjectedShadow* s, KitWorld* world) {
  KitRaster* texture = s->result;
  FollowTarget(s, world);
  if (!s->vertexCount) return;
  Kit_RenderStateSet(KIT_RS_ZWRITE, 0);
  KitIm3DVertex verts[SHADOW_MAX_VERTICES];
  const u8 level = s->intensity;
  for (u32 i = 0; i < s->vertexCount; ++i) {
    const ShadowVertex& v = s->vertices[i];
    verts[i] = KitIm3DVertex{V(v.x, v.y, v.z), {level, level, level, level}, static_cast<f32>(v.u) / 256.0f,
                             static_cast<f32>(v.v) / 256.0f};
  }
  Kit_RenderStateSet(KIT_RS_TEXTURE_RASTER, reinterpret_cast<KitStateValue>(texture));
  if (Kit_Im3DTransform(verts, static_cast<i32>(s->vertexCount), nullptr, KIT_IM3D_TEXTURED)) {
    Kit_Im3DRenderPrimitive(KIT_PRIM_TRI_LIST);
    Kit_Im3DEnd();
  }
  Kit_RenderStateSet(KIT_RS_TEXTURE_RASTER, 0);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
}
