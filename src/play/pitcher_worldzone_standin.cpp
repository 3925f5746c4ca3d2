// Stand-in for the strike-zone units of a field point until the pitch
// records exist: the zone is the batter part's of the player in field slot
// 9 (the set-up's 3.917 to 1.833 ft when he has none); (0, 0) with nobody
// up.
#include "game/onfield.h"
#include "play/pitcher.h"
#include "play/roles.h"

namespace {
constexpr f32 PLATE_HALF_WIDTH = 0.7083333f;
}  // namespace

void Pitcher_WorldToZone(const Vec3& point, f32* u, f32* v) {
  const Player* batter = FieldSlot_GetPlayer(9);
  if (!batter) {
    *u = *v = 0.0f;
    return;
  }
  const f32 top = batter->batter ? batter->batter->zoneTop : BATTER_ZONE_TOP;
  const f32 bottom = batter->batter ? batter->batter->zoneBottom : BATTER_ZONE_BOTTOM;
  *u = 0.7071f * (point.x - point.y) / PLATE_HALF_WIDTH;
  *v = (point.z - (top + bottom) / 2.0f) / ((top - bottom) / 2.0f);
}
