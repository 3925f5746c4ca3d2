// The strike-zone units and the cell grids of a pitch location.
#include "game/gameblock.h"
#include "play/pitcher.h"
#include "game/onfield.h"
#include "play/play.h"
#include "play/roles.h"

namespace {

inline constexpr f32 kHalfSqrt2 = 0.7071f;  // the stored 1/sqrt 2, not the exact one

// Middle and half height of the current batter's zone; false when no batter
// is up. Without a batter the zone of a batter of scale 1 is used.
bool BatterZone(f32* middle, f32* half) {
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  f32 top = BATTER_ZONE_TOP, bottom = BATTER_ZONE_BOTTOM;
  if (batter && batter->batter) {
    top = batter->batter->zoneTop;
    bottom = batter->batter->zoneBottom;
  }
  *middle = (top + bottom) / 2.0f;
  *half = (top - bottom) / 2.0f;
  return batter != nullptr;
}

// Row or column of the 9 x 9 location grid: the index of the first bound
// the value passes, else 8.
i32 LocationIndex(f32 value, const f32* bounds, bool above) {
  for (i32 i = 0; i < 8; ++i)
    if (above ? value > bounds[i] : value < bounds[i]) return i;
  return 8;
}

}  // namespace

void Pitcher_WorldToZone(const Vec3& point, f32* u, f32* v) {
  f32 middle, half;
  if (!BatterZone(&middle, &half)) {
    *u = 0.0f;
    *v = 0.0f;
    return;
  }
  *u = kHalfSqrt2 * (point.x - point.y) / PITCHER_PLATE_HALF_WIDTH;
  *v = (point.z - middle) / half;
}

void Pitcher_ZoneToWorld(Vec3* point, f32 u, f32 v, f32 depth) {
  f32 middle, half;
  BatterZone(&middle, &half);
  const f32 across = kHalfSqrt2 * u * PITCHER_PLATE_HALF_WIDTH;
  point->x = depth + across;
  point->y = depth - across;
  point->z = middle + v * half;
}

void Pitcher_ScaleZoneByMargin(f32 u, f32 v, f32* uOut, f32* vOut, f32 marginX, f32 marginY) {
  f32 middle, half;
  BatterZone(&middle, &half);
  *uOut = u * (1.0f + marginX / PITCHER_PLATE_HALF_WIDTH);
  *vOut = v * (1.0f + marginY / half);
}

i32 Pitcher_GetZoneCell(f32 u, f32 v) {
  // The inner cuts are 0.333 of the half-zone each way from the middle.
  const i32 row = v > 1.0f ? 0 : v > 0.333f ? 1 : v > -0.333f ? 2 : v > -1.0f ? 3 : 4;
  const i32 column = u < -1.0f ? 0 : u < -0.333f ? 1 : u < 0.333f ? 2 : u < 1.0f ? 3 : 4;
  return row * 5 + column;
}

i32 Pitcher_GetWorldZoneCell(const Vec3& point) {
  f32 u, v;
  Pitcher_WorldToZone(point, &u, &v);
  return Pitcher_GetZoneCell(u, v);
}

i32 Pitcher_GetStrikeCell5(f32 u, f32 v) {
  if (v > 1.0f || v < -1.0f || u > 1.0f || u < -1.0f) return -1;
  const i32 row = v > 0.6f ? 0 : v > 0.2f ? 1 : v > -0.2f ? 2 : v > -0.6f ? 3 : 4;
  const i32 column = u < -0.6f ? 0 : u < -0.2f ? 1 : u < 0.2f ? 2 : u < 0.6f ? 3 : 4;
  return 5 * row + column;
}

i32 Pitcher_GetLocationCell9(f32 u, f32 v, int mirror) {
  // The grid has a cut at 1.4 above the zone and at -1.4 left of it, but
  // none below or to the right: row 6 spans v -1.0..-1.7 and column 6 u
  // 1.0..1.7.
  static const f32 kRows[8] = {1.7f, 1.4f, 1.0f, 0.333f, -0.333f, -1.0f, -1.7f, -2.0f};     // v above
  static const f32 kColumns[8] = {-1.7f, -1.4f, -1.0f, -0.333f, 0.333f, 1.0f, 1.7f, 2.0f};  // u below
  const i32 row = LocationIndex(v, kRows, true);
  i32 column = LocationIndex(u, kColumns, false);
  if (mirror && Batter_IsLeftHanded()) column = 8 - column;
  return 9 * row + column;
}

void Pitcher_ResetPitchRecord(PitchRecord* record) { *record = PitchRecord{}; }
