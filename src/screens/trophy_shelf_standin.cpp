// Stand-in until the achievement screen exists: its first shelf point is
// selected.
#include "screens/trophy.h"

i32 TrophyRoom_GetShelf() { return 0; }
