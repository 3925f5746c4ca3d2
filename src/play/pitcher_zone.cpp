// The pitcher's 5 x 5 zone grid.
#include "game/gameblock.h"
#include "play/pitcher.h"
#include "play/play.h"

i32 Pitcher_GetZoneCell(f32 u, f32 v) {
  // The inner cuts are a third of the half-zone each way from the middle.
  const i32 row = v > 1.0f ? 0 : v > 0.333f ? 1 : v > -0.333f ? 2 : v > -1.0f ? 3 : 4;
  const i32 column = u < -1.0f ? 0 : u < -0.333f ? 1 : u < 0.333f ? 2 : u < 1.0f ? 3 : 4;
  return row * 5 + column;
}

namespace {
// Row or column of the 9 x 9 location grid: the index of the first bound
// the value passes, else 8.
i32 LocationIndex(f32 value, const f32* bounds, bool above) {
  for (i32 i = 0; i < 8; ++i)
    if (above ? value > bounds[i] : value < bounds[i]) return i;
  return 8;
}
}  // namespace

i32 Pitcher_GetLocationCode(f32 u, f32 v, int mirror) {
  static const f32 kRows[8] = {1.7f, 1.4f, 1.0f, 0.333f, -0.333f, -1.0f, -1.7f, -2.0f};     // v above
  static const f32 kColumns[8] = {-1.7f, -1.4f, -1.0f, -0.333f, 0.333f, 1.0f, 1.7f, 2.0f};  // u below
  i32 row = LocationIndex(v, kRows, true);
  i32 column = LocationIndex(u, kColumns, false);
  if (mirror && Batter_IsLeftHanded()) column = 8 - column;
  return 9 * row + column;
}

i32 Pitcher_GetZoneCode(f32 u, f32 v) {
  if (u < -1.0f || u > 1.0f || v < -1.0f || v > 1.0f) return -1;
  i32 row = v > 0.6f ? 0 : v > 0.2f ? 1 : v > -0.2f ? 2 : v > -0.6f ? 3 : 4;
  i32 column = u < -0.6f ? 0 : u < -0.2f ? 1 : u < 0.2f ? 2 : u < 0.6f ? 3 : 4;
  return 5 * row + column;
}

void Pitcher_ResetPitchRecord(PitchRecord* record) { *record = PitchRecord{}; }
