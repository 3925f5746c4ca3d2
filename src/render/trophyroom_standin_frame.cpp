// Stand-in for the trophy room's draw until the room exists: nothing is
// drawn.
#include "render/gamerender.h"

void TrophyRoom_Draw() {}
