// The season code's assembled teams (30 and 31): a side's team built from
// the league's players.
#pragma once

#include "platform/types.h"

// Assembles the side's (0 visitors, 1 home) team 30 or 31 into the game team
// database.
void AllStar_BuildSide(i32 side, i32 team);
