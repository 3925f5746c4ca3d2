// Stand-in for the strike-zone units of a field point until the pitch
// records exist: the batter's zone is the set-up's 3.917 to 1.833 ft
// (body scale 1) while field slot 9 holds a player, else (0, 0).
#include "game/game.h"
#include "play/pitcher.h"

namespace {
constexpr f32 ZONE_TOP = 3.917f;
constexpr f32 ZONE_BOTTOM = 1.833f;
constexpr f32 PLATE_HALF_WIDTH = 0.7083333f;
}  // namespace

void Pitcher_WorldToZone(const Vec3& point, f32* u, f32* v) {
  if (!FieldSlot_GetPlayer(9)) {
    *u = *v = 0.0f;
    return;
  }
  const f32 middle = (ZONE_TOP + ZONE_BOTTOM) / 2.0f;
  const f32 half = (ZONE_TOP - ZONE_BOTTOM) / 2.0f;
  *u = 0.7071f * (point.x - point.y) / PLATE_HALF_WIDTH;
  *v = (point.z - middle) / half;
}
