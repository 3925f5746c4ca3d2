// The ballpark's collision sector, its markers and the collision queries.
#include <cmath>
#include <cstring>

#include "platform/kit/kit_collision.h"
#include "render/stadium.h"
#include "resource/resource.h"

namespace {

// The 18 markers: rewritten at every game set-up (live positions from the
// marker polygons, defaults otherwise); zero before the first; never saved.
StadiumMarker sMarkers[STADIUM_MARKER_COUNT] = {
    {"BENCH_HOMELEFT", 11, {80.0f, -50.0f, 0.0f}, 0, {}},         // STADIUM_MARKER_BENCH_HOMELEFT
    {"BENCH_HOMERIGHT", 12, {30.0f, -50.0f, 0.0f}, 0, {}},        // STADIUM_MARKER_BENCH_HOMERIGHT
    {"BENCH_AWAYLEFT", 13, {-50.0f, 30.0f, 0.0f}, 0, {}},         // STADIUM_MARKER_BENCH_AWAYLEFT
    {"BENCH_AWAYRIGHT", 14, {-50.0f, 80.0f, 0.0f}, 0, {}},        // STADIUM_MARKER_BENCH_AWAYRIGHT
    {"ONDECKCIRCLE_HOME", 15, {10.0f, -30.0f, 0.0f}, 0, {}},      // STADIUM_MARKER_ONDECK_HOME
    {"ONDECKCIRCLE_AWAY", 16, {-30.0f, 10.0f, 0.0f}, 0, {}},      // STADIUM_MARKER_ONDECK_AWAY
    {"DUGOUTSTEPS_HOME", 20, {50.0f, -35.0f, 0.0f}, 0, {}},       // STADIUM_MARKER_DUGOUTSTEPS_HOME
    {"DUGOUTSTEPS_AWAY", 21, {-35.0f, 50.0f, 0.0f}, 0, {}},       // STADIUM_MARKER_DUGOUTSTEPS_AWAY
    {"CAM_BOOTH", 50, {-43.0f, -44.0f, 63.5f}, 0, {}},            // 8
    {"CAM_RIGHTDUGOUT", 51, {94.5f, -36.3f, 3.3f}, 0, {}},        // 9
    {"CAM_LEFTDUGOUT", 52, {-35.6f, 95.5f, 3.3f}, 0, {}},         // 10
    {"CAM_1B", 53, {126.6f, -42.9f, 25.0f}, 0, {}},               // 11
    {"CAM_3B", 54, {-41.4f, 125.3f, 25.0f}, 0, {}},               // 12
    {"CAM_LEFTFOULLINE", 55, {0.3f, -44.4f, 25.0f}, 0, {}},       // 13
    {"CAM_RIGHTFOULLINE", 56, {-44.5f, 0.0f, 25.0f}, 0, {}},      // 14
    {"CAM_CENTERFIELD", 57, {262.5f, 290.0f, 32.5f}, 0, {}},      // STADIUM_MARKER_CAM_CENTERFIELD
    {"CAM_RIGHTFOULPOLE", 58, {324.1f, 0.5f, 25.0f}, 0, {}},      // 16
    {"CAM_LEFTFOULPOLE", 59, {0.5f, 335.0f, 25.0f}, 0, {}},       // 17
};
static_assert(sizeof(sMarkers) / sizeof(sMarkers[0]) == STADIUM_MARKER_COUNT);

// The collision sector and its surface words: kept by the set-up's visit
// of the collision world, forgotten with it; never saved.
KitWorldSector* sSector = nullptr;
// One word per polygon, indexed by the triangle index a hit reports. This is a pointer into the
// sector's data, so it has to be forgotten before the world goes away.
const u32* sSurfaces = nullptr;
// Bounds each lookup in the surface words.
i32 sPolygonCount = 0;

// Recent ground probes by the exact spot: a player standing still probes
// where he stands every few steps. A probe's answer depends on the spot and
// the collision sector alone; a new sector (or none) starts a new
// generation, which no kept answer belongs to. Never saved.
struct GroundMemo {
  // Zero, while the counter below starts at 1, so an unused slot is not taken for a kept answer at
  // spot (0, 0).
  u32 generation = 0;
  u32 x = 0, y = 0;  // the spot's bits
  StadiumQuery answer{};
};
// Tied to the shift by 26 in GroundProbe, which leaves 32 - 26 = 6 bits, or 0 to 63; change both
// together.
constexpr u32 kGroundSlots = 64;  // the top 6 bits of the spot's hash
GroundMemo sGround[kGroundSlots];
// Raising this makes all kept answers stale at once, without touching the slots.
u32 sGroundGeneration = 1;

// The name comes first in the table's rows but last in the initialiser, and friction goes before
// restitution.
#define SURFACE(name, friction, restitution) \
  { friction, restitution, name }
// A row's place is its surface number, so a row added or removed in the middle shifts the rest.
// Stadium_BounceBall softens the restitution by impact: grass gives back 0.68 of the speed into it
// at 10 ft/s, but 0.68 / 1.6 = 0.425 at 50 ft/s.
const StadiumSurfaceInfo kSurfaces[STADIUM_SURFACE_COUNT] = {
    SURFACE("Null", 0.0f, 1.0f),           SURFACE("Dirt", 0.018f, 0.68f),
    SURFACE("Grass", 0.02f, 0.68f),        SURFACE("Brick", 0.4f, 0.6f),
    SURFACE("Fence", 0.5f, 0.45f),         SURFACE("Pad", 0.5f, 0.45f),
    SURFACE("Ivy", 0.6f, 0.4f),            SURFACE("Crowd", 0.65f, 0.35f),
    SURFACE("HomeRun", 0.0f, 0.0f),        SURFACE("FoulPole", 0.25f, 0.7f),
    SURFACE("Camera", 0.0f, 0.0f),         SURFACE("BenchHomeLeft", 0.0f, 1.0f),
    SURFACE("BenchHomeRight", 0.0f, 1.0f), SURFACE("BenchHomeLeft", 0.0f, 1.0f),  // 13: the visitors' bench
    SURFACE("BenchHomeRight", 0.0f, 1.0f), SURFACE("OnDeckCircleHome", 0.0f, 1.0f),  // 14: the visitors' bench
    SURFACE("OnDeckCircleAway", 0.0f, 1.0f), SURFACE("BenchStandHeight", 0.0f, 0.0f),
    SURFACE("Shadow", 0.0f, 0.0f),         SURFACE("ThrowThrough", 0.25f, 0.7f),
    SURFACE("DugoutStepsHome", 0.0f, 1.0f), SURFACE("DugoutStepsAway", 0.0f, 1.0f),
    SURFACE("Invisible", 0.5f, 0.45f),     SURFACE("Temp23", 0.0f, 0.0f),
    SURFACE("Temp24", 0.0f, 0.0f),         SURFACE("Temp25", 0.0f, 0.0f),
    SURFACE("Temp26", 0.0f, 0.0f),         SURFACE("Temp27", 0.0f, 0.0f),
    SURFACE("Temp28", 0.0f, 0.0f),         SURFACE("Temp29", 0.0f, 0.0f),
    SURFACE("Audio1", 0.0f, 0.0f),         SURFACE("Audio2", 0.0f, 0.0f),
    SURFACE("Audio3", 0.0f, 0.0f),         SURFACE("Audio4", 0.0f, 0.0f),
    SURFACE("Audio5", 0.0f, 0.0f),         SURFACE("Audio6", 0.0f, 0.0f),
    SURFACE("Audio7", 0.0f, 0.0f),         SURFACE("Audio8", 0.0f, 0.0f),
    SURFACE("Audio9", 0.0f, 0.0f),         SURFACE("Audio10", 0.0f, 0.0f),
    SURFACE("Audio11", 0.0f, 0.0f),        SURFACE("Audio12", 0.0f, 0.0f),
    SURFACE("Temp42", 0.0f, 0.0f),         SURFACE("Temp43", 0.0f, 0.0f),
    SURFACE("Temp44", 0.0f, 0.0f),         SURFACE("Temp45", 0.0f, 0.0f),
    SURFACE("Temp46", 0.0f, 0.0f),         SURFACE("Temp47", 0.0f, 0.0f),
    SURFACE("Temp48", 0.0f, 0.0f),         SURFACE("Temp49", 0.0f, 0.0f),
    SURFACE("Booth", 0.0f, 0.0f),          SURFACE("Cam_RightDugout", 0.0f, 0.0f),
    SURFACE("Cam_LeftDugout", 0.0f, 0.0f), SURFACE("Cam_1B", 0.0f, 0.0f),
    SURFACE("Cam_3B", 0.0f, 0.0f),         SURFACE("Cam_LeftFoulLine", 0.0f, 0.0f),
    SURFACE("Cam_RightFoulLine", 0.0f, 0.0f), SURFACE("Cam_CenterField", 0.0f, 0.0f),
    SURFACE("Cam_RightFoulPole", 0.0f, 0.0f), SURFACE("Cam_LeftFoulPole", 0.0f, 0.0f),
    SURFACE("Cam_60", 0.0f, 0.0f),         SURFACE("Cam_61", 0.0f, 0.0f),
    SURFACE("Cam_62", 0.0f, 0.0f),         SURFACE("Cam_63", 0.0f, 0.0f),
    SURFACE("Cam_64", 0.0f, 0.0f),         SURFACE("Cam_65", 0.0f, 0.0f),
    SURFACE("Cam_66", 0.0f, 0.0f),         SURFACE("Cam_67", 0.0f, 0.0f),
    SURFACE("Cam_68", 0.0f, 0.0f),         SURFACE("Cam_69", 0.0f, 0.0f),
};
#undef SURFACE

// Each visit replaces the sector kept before, so in a world with several sectors the last one
// visited is used.
KitWorldSector* VisitSector(KitWorldSector* sector, void*) {
  Stadium_InitSector(sector);
  return sector;
}

// The common hit callback of every query.
KitCollTriangle* QueryHit(KitIntersection*, KitWorldSector*, KitCollTriangle* triangle, f32 distance, void* data) {
  // Every path returns the triangle, rejected or not; the choice between hits is made only by what
  // is written to the query.
  StadiumQuery* q = static_cast<StadiumQuery*>(data);
  const u8 surface = Stadium_GetTriangleSurface(triangle->index);
  // Shadows and dugout steps are passed over whatever the query's flags say; the three flags below
  // are the caller's choice.
  if (surface == STADIUM_SURFACE_SHADOW || surface == STADIUM_SURFACE_DUGOUT_STEPS_HOME ||
      surface == STADIUM_SURFACE_DUGOUT_STEPS_AWAY)
    return triangle;
  if (q->skipCamera && surface == STADIUM_SURFACE_CAMERA) return triangle;
  if (q->skipGround && (surface == STADIUM_SURFACE_DIRT || surface == STADIUM_SURFACE_GRASS)) return triangle;
  if (q->skipObjects && surface >= STADIUM_SURFACE_AUDIO_FIRST && surface <= STADIUM_SURFACE_AUDIO_LAST)
    return triangle;
  // Mode 0 keeps the nearest hit and mode 1 the farthest; another mode keeps nothing. With hits at
  // 0.4, 0.2 and 0.2, mode 0 ends with the first 0.2.
  const bool keep = q->mode == 0 ? distance < q->best : q->mode == 1 && distance > q->best;
  if (!keep) return triangle;  // ties keep the earlier triangle
  q->best = distance;
  q->surface = surface;
  q->normal[0] = triangle->normal.x;
  q->normal[1] = triangle->normal.y;
  q->normal[2] = triangle->normal.z;
  // The corners are copied by value, so they can be read after the walk; the wall ray takes the
  // wall's top from them.
  for (int i = 0; i < 3; ++i) {
    q->corner[i][0] = triangle->vertices[i]->x;
    q->corner[i][1] = triangle->vertices[i]->y;
    q->corner[i][2] = triangle->vertices[i]->z;
  }
  return triangle;
}

// Null until a sector is set up. The queries then return at once and leave the query as
// initialised, which reads as a miss.
KitWorld* CollisionWorld() { return sSector ? Kit_SectorGetWorld(sSector) : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// Set-up and markers
// ---------------------------------------------------------------------------

void Stadium_InitWorld() { Stadium_InitWorldFrom(Resource_GetBallparkWorld(Main_GetResources())); }

// Forgetting comes first, so a null world leaves no sector from the last game. The markers are
// reset here too, because Stadium_PlaceMarkers runs only when a sector is visited.
void Stadium_InitWorldFrom(KitWorld* world) {
  Stadium_ForgetWorld();
  for (StadiumMarker& m : sMarkers) {
    std::memcpy(m.pos, m.defaultPos, sizeof m.pos);
    m.found = 0;
  }
  if (world) Kit_WorldForAllSectors(world, VisitSector, nullptr);
}

// Clears the pointer, the words and the count together, so no lookup can pair one sector's words
// with another's count.
void Stadium_ForgetWorld() {
  ++sGroundGeneration;
  sSector = nullptr;
  sSurfaces = nullptr;
  sPolygonCount = 0;
}

// Starts a new generation itself, so putting one sector straight after another also drops the kept
// ground answers.
void Stadium_InitSector(KitWorldSector* sector) {
  ++sGroundGeneration;
  sSector = sector;
  sSurfaces = Kit_SectorGetUserDataArray(sector, 0);
  sPolygonCount = Kit_SectorGetNumPolygons(sector);
  Stadium_PlaceMarkers(sector);
}

// Resets the markers to their defaults first, so those with no polygon in this sector keep a
// usable position and found = 0.
void Stadium_PlaceMarkers(KitWorldSector* sector) {
  for (StadiumMarker& m : sMarkers) {
    std::memcpy(m.pos, m.defaultPos, sizeof m.pos);
    m.found = 0;
  }
  const i32 n = Kit_SectorGetNumPolygons(sector);
  const KitTriangle* polygons = Kit_SectorGetPolygons(sector);
  const KitV3* corners = Kit_SectorGetVertices(sector);
  const u32* words = Kit_SectorGetUserDataArray(sector, 0);
  // Without surface words no polygon can be matched, and the defaults stand.
  if (!words) return;
  for (i32 i = 0; i < n; ++i) {
    for (StadiumMarker& m : sMarkers) {
      // The whole word must equal the id here, whereas Stadium_GetTriangleSurface looks at its low
      // byte alone.
      if (words[i] != m.id) continue;
      // The centroid; a later polygon of the same id replaces an earlier one.
      const KitV3 &a = corners[polygons[i].v[0]], &b = corners[polygons[i].v[1]], &c = corners[polygons[i].v[2]];
      m.pos[0] = a.x * 0.3333333f + b.x * 0.3333333f + c.x * 0.3333333f;
      m.pos[1] = a.y * 0.3333333f + b.y * 0.3333333f + c.y * 0.3333333f;
      m.pos[2] = a.z * 0.3333333f + b.z * 0.3333333f + c.z * 0.3333333f;
      m.found = 1;
    }
  }
}

// Never returns null. The cast wraps the number to 0 to 255 first: -1 becomes 255 and falls back
// to marker 0, while 257 becomes 1.
const f32* Stadium_GetMarkerPosition(i32 marker) {
  const u32 i = static_cast<u8>(marker);
  return i < STADIUM_MARKER_COUNT ? sMarkers[i].pos : sMarkers[0].pos;
}

// Checks the number as given and returns null outside the range, so callers have to test the
// result.
const StadiumMarker* Stadium_GetMarker(i32 marker) {
  return marker >= 0 && marker < STADIUM_MARKER_COUNT ? &sMarkers[marker] : nullptr;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

const StadiumSurfaceInfo* Stadium_GetSurfaceInfo(u8 surface) {
  // A number past the table reads as row 0, which has no friction and full restitution.
  return &kSurfaces[surface < STADIUM_SURFACE_COUNT ? surface : 0];
}

// The starting best lies outside the 0 to 1 range of a line hit, so after a mode 0 query best <= 1
// means something was met. That test does not work for mode 1, where a miss stays at -9.99. Normal
// and corners are not set here and mean something only after a hit.
void Stadium_InitCollisionQuery(StadiumQuery* q, u8 mode, u32 skipCamera, u32 skipGround, u32 skipObjects) {
  q->mode = mode;
  q->skipCamera = skipCamera;
  q->skipGround = skipGround;
  q->skipObjects = skipObjects;
  q->best = mode == 0 ? 9.99f : -9.99f;
  q->surface = 0;
}

// The surface is the word's low byte: 0x102 gives 2. An index out of range, or no sector, gives 0,
// the null surface.
u8 Stadium_GetTriangleSurface(i32 polygon) {
  return sSurfaces && polygon >= 0 && polygon < sPolygonCount ? static_cast<u8>(sSurfaces[polygon]) : 0;
}

// The hit distance is a fraction of the way from the first point to the second, so callers scale
// it by the line's length. The query has to be initialised first, as best is both the start value
// and the result.
void Stadium_QueryLine(const f32 from[3], const f32 to[3], StadiumQuery* query) {
  KitWorld* world = CollisionWorld();
  if (!world) return;
  KitIntersection is{};
  is.type = KIT_INTERSECT_LINE;
  is.line = {{from[0], from[1], from[2]}, {to[0], to[1], to[2]}};
  Kit_WorldForAllIntersections(world, &is, QueryHit, query);
}

// The fielder push uses this only as a yes or no, to skip its sixteen wall rays when nothing is
// near.
void Stadium_QuerySphere(const f32 centre[3], StadiumQuery* query, f32 radius) {
  KitWorld* world = CollisionWorld();
  if (!world) return;
  KitIntersection is{};
  is.type = KIT_INTERSECT_SPHERE;
  is.sphere = {{centre[0], centre[1], centre[2]}, radius};
  Kit_WorldForAllIntersections(world, &is, QueryHit, query);
}

void Stadium_CastWallRay(const f32 p[3], StadiumWallHit* out, f32 heading) {
  // Ground is skipped because the ray runs low over the field and would otherwise meet a slope or
  // the mound before the wall.
  StadiumQuery q;
  Stadium_InitCollisionQuery(&q, 0, 1, 1, 1);
  // The ray starts 1 ft above the field whatever the height; it ends 1 ft above the given height.
  const f32 from[3] = {p[0], p[1], 1.0f};
  const f32 to[3] = {p[0] + STADIUM_WALL_RAY_LENGTH * std::cos(heading),
                     p[1] + STADIUM_WALL_RAY_LENGTH * std::sin(heading), p[2] + 1.0f};
  Stadium_QueryLine(from, to, &q);
  if (q.best <= 1.0f) {
    // The length is the ray's horizontal span, so this is a horizontal distance whatever the
    // slope: a best of 0.25 is a quarter of the length.
    out->distance = STADIUM_WALL_RAY_LENGTH * q.best;
    out->surface = q.surface;
    std::memcpy(out->normal, q.normal, sizeof out->normal);
    // The highest corner of the triangle that was hit, which need not be the top of the whole
    // wall.
    out->top = std::fmax(q.corner[0][2], std::fmax(q.corner[1][2], q.corner[2][2]));
  } else {
    // A miss reports the full length and leaves normal and top as the caller had them.
    out->distance = STADIUM_WALL_RAY_LENGTH;
    out->surface = 0;
  }
}

namespace {
// Answers from the kept probe when the spot and generation match; otherwise it casts a vertical
// line and keeps the result.
void GroundProbe(const f32 p[2], StadiumQuery* q) {
  u32 x, y;
  // The bits are compared rather than the values, so a spot matches only when exactly equal; 0.0
  // and -0.0 merely cost a second probe.
  std::memcpy(&x, &p[0], sizeof x);
  std::memcpy(&y, &p[1], sizeof y);
  // Different spots can share a slot, so both coordinates are checked before an answer is used,
  // and a new spot overwrites the old one.
  GroundMemo& m = sGround[(x * 0x9E3779B1u ^ y * 0x85EBCA77u) >> 26];
  if (m.generation == sGroundGeneration && m.x == x && m.y == y) {
    *q = m.answer;
    return;
  }
  *q = StadiumQuery{};
  // Camera and object surfaces are skipped, but anything else under the spot counts, not just dirt
  // and grass.
  Stadium_InitCollisionQuery(q, 0, 1, 0, 1);
  // Straight down from 20 ft above to 20 ft below field level; a surface outside that span is not
  // found.
  const f32 from[3] = {p[0], p[1], 20.0f};
  const f32 to[3] = {p[0], p[1], -20.0f};
  Stadium_QueryLine(from, to, q);
  // Misses are kept as well, so a spot with nothing under it is not probed again in this
  // generation.
  m.generation = sGroundGeneration;
  m.x = x;
  m.y = y;
  m.answer = *q;
}
}  // namespace

f32 Stadium_GetGroundHeight(const f32 p[2], u8* surface) {
  StadiumQuery q;
  GroundProbe(p, &q);
  const bool hit = q.best <= 1.0f;
  if (surface) *surface = hit ? q.surface : 0;
  // Turns the fraction of the 40 ft line back into a height: 0.5 gives 0 ft and 0.45 gives 2 ft. A
  // miss counts as level field at 0.
  return hit ? 20.0f - 40.0f * q.best : 0.0f;
}

void Stadium_GetGroundNormal(const f32 p[2], f32 normal[3], u8* surface) {
  StadiumQuery q;
  GroundProbe(p, &q);
  const bool hit = q.best <= 1.0f;
  if (surface) *surface = hit ? q.surface : 0;
  // A miss gives a normal straight up, matching the level field that Stadium_GetGroundHeight
  // reports there.
  normal[0] = hit ? q.normal[0] : 0.0f;
  normal[1] = hit ? q.normal[1] : 0.0f;
  normal[2] = hit ? q.normal[2] : 1.0f;
}

// Takes positions of the ball's centre and lowers both ends by the radius, so the path tested is
// that of its lowest point. Ground is not skipped: a path that dips into a slope is blocked too,
// and Stadium_BounceBall then leaves the ball at the contact.
int Stadium_IsPathBlocked(const f32 a[3], const f32 b[3]) {
  StadiumQuery q;
  Stadium_InitCollisionQuery(&q, 0, 1, 0, 1);
  const f32 from[3] = {a[0], a[1], a[2] - STADIUM_BALL_RADIUS};
  const f32 to[3] = {b[0], b[1], b[2] - STADIUM_BALL_RADIUS};
  Stadium_QueryLine(from, to, &q);
  // A surface met exactly at the end of the path, at 1.0, still blocks it.
  return q.best <= 1.0f;
}
