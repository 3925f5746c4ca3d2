// Stand-in until the achievement screen exists: its first shelf point is
// selected unless a test selects another.
#include "screens/trophy.h"

namespace {
i32 sShelf = 0;
}  // namespace

i32 TrophyRoom_GetShelf() { return sShelf; }
void TrophyRoom_StandInSetShelf(i32 shelf) { sShelf = shelf; }
