// What only the pitcher's files use.
#pragma once

#include "platform/types.h"

struct Player;

// The batter's strike-zone top and bottom, ft (the batter part's fields).
void Batter_GetZoneHeights(const Player* batter, f32* top, f32* bottom);
// Test controls of the stand-ins of the batter's zone and side (removed
// with them).
void Batter_StandInSetZone(f32 top, f32 bottom);
void Batter_StandInSetLeftHanded(int left);
