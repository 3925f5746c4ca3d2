// Stand-in for the commentary's nearest base until the commentary exists,
// with its rule: first, second, third and home tested in that order, a base
// replacing the best only when strictly nearer, starting from 10,000 ft.
#include <cmath>

#include "commentary/commentary.h"

namespace {
constexpr f32 kBases[4][3] = {{89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f}, {0.0f, 0.0f, 0.0f}};
constexpr f32 kFar = 10000.0f;
}  // namespace

i32 Comment_NearestBase(const Vec3& point, f32* distance) {
  i32 best = 0;
  f32 bestDistance = kFar;
  for (i32 i = 0; i < 4; ++i) {
    const f32 dx = point.x - kBases[i][0], dy = point.y - kBases[i][1], dz = point.z - kBases[i][2];
    const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < bestDistance) {
      bestDistance = d;
      best = i + 1;
    }
  }
  if (distance) *distance = bestDistance;
  return best;
}
