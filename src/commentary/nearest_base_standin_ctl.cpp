// Stand-in for the commentary's nearest base until the commentary exists:
// first, second, third and home tested in that order, a base replacing the
// best only when strictly nearer, none (0) beyond 10,000 ft.
#include <cmath>

#include "platform/types.h"

i32 Comment_NearestBase(const f32 point[3], f32* distance) {
  static constexpr f32 kBases[4][3] = {{89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  f32 best = 10000.0f;
  i32 base = 0;
  for (i32 n = 0; n < 4; ++n) {
    const f32 dx = point[0] - kBases[n][0], dy = point[1] - kBases[n][1], dz = point[2] - kBases[n][2];
    const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < best) {
      best = d;
      base = n + 1;
    }
  }
  if (distance) *distance = best;
  return base;
}
