// Stand-in declaration until the All-Star teams exist.
#pragma once

#include "platform/types.h"

// Builds the All-Star team of the code (30 National, 31 American League)
// for the side (0 visitors, 1 home) of a simulated game.
void AllStar_BuildTeam(i32 side, i32 code);
