// Stand-in for the batter part's strike-zone heights and bats-left-now
// flag, until the batter's role record exists: every batter has the zone
// and side a test sets, by default the zone of a batter of body scale 1,
// batting right-handed.
#include "play/pitcher.h"
#include "play/pitcher_local.h"
#include "play/play.h"

namespace {
// Set by tests only; never saved.
f32 sTop = PITCHER_ZONE_TOP;
f32 sBottom = PITCHER_ZONE_BOTTOM;
int sLeft = 0;
}  // namespace

void Batter_GetZoneHeights(const Player*, f32* top, f32* bottom) {
  *top = sTop;
  *bottom = sBottom;
}

void Batter_StandInSetZone(f32 top, f32 bottom) {
  sTop = top;
  sBottom = bottom;
}

int Batter_IsLeftHanded() { return sLeft; }
void Batter_StandInSetLeftHanded(int left) { sLeft = left; }
