// The pitcher's 5 x 5 zone grid.
#include "play/pitcher.h"

i32 Pitcher_GetZoneCell(f32 u, f32 v) {
  // The inner cuts are a third of the half-zone each way from the middle.
  const i32 row = v > 1.0f ? 0 : v > 0.333f ? 1 : v > -0.333f ? 2 : v > -1.0f ? 3 : 4;
  const i32 column = u < -1.0f ? 0 : u < -0.333f ? 1 : u < 0.333f ? 2 : u < 1.0f ? 3 : 4;
  return row * 5 + column;
}
